/*
 * Answers a request for a window's accessible object by wrapping the system's own object in one
 * that replaces a few answers: the name, the description and, for an editable text, the role and
 * value. AccessibleObject gets the entry points from Loaded, has the system create its object,
 * gives that to a NamedObject and turns the wrapper into a message result. The wrapper is
 * reference counted and may live on after the call, so it holds its own copies of the texts. A
 * failure at any of these stages gives 0.
 */
#include "vcl/win32/accessible.h"

#include <objbase.h>
#include <oleacc.h>

namespace vcl {

namespace {

// A library that did not load and a name it does not export both give null, so one test in
// Complete covers both.
template<typename Function>
Function Entry(HMODULE library, const char *name)
{
    // Through a function type without parameters, which any function
    // pointer converts to and from without a warning.
    return library ? reinterpret_cast<Function>(
                   reinterpret_cast<void (*)()>(GetProcAddress(library, name)))
                   : nullptr;
}

// The four entry points of the system's accessibility and COM libraries the
// answer needs, loaded once, on the first request.
struct Libraries
{
    // decltype takes only the type from the system headers and never evaluates the name, so these
    // members do not tie the program to the libraries at link time.
    decltype(&CoInitializeEx) coInitializeEx = nullptr;
    decltype(&SysAllocString) sysAllocString = nullptr;
    decltype(&CreateStdAccessibleObject) createStdAccessibleObject = nullptr;
    decltype(&LresultFromObject) lresultFromObject = nullptr;

    // All or nothing: a single missing entry point makes Loaded return null, so its callers need
    // not test the pointers one by one.
    bool Complete() const
    {
        return coInitializeEx && sysAllocString && createStdAccessibleObject && lresultFromObject;
    }
};

// The static is filled on the first call only, and a failure is remembered too: later calls return
// null without trying again. The libraries are not freed, because wrappers still held by an asker
// go on using sysAllocString.
const Libraries *Loaded()
{
    static const Libraries libraries = [] {
        Libraries l;
        l.coInitializeEx
                = Entry<decltype(&CoInitializeEx)>(LoadLibraryW(L"ole32.dll"), "CoInitializeEx");
        l.sysAllocString
                = Entry<decltype(&SysAllocString)>(LoadLibraryW(L"oleaut32.dll"), "SysAllocString");
        const HMODULE oleacc = LoadLibraryW(L"oleacc.dll");
        l.createStdAccessibleObject
                = Entry<decltype(&CreateStdAccessibleObject)>(oleacc, "CreateStdAccessibleObject");
        l.lresultFromObject = Entry<decltype(&LresultFromObject)>(oleacc, "LresultFromObject");
        // Handing an object to another process needs COM on this thread,
        // the window's; it stays on to the end of the program.
        if (l.Complete())
            l.coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        return l;
    }();
    return libraries.Complete() ? &libraries : nullptr;
}

// A request names its target by a number, and CHILDID_SELF (0) is the window itself. A child such
// as 3, or a variant of another type, is not the window and goes to the system's object.
bool Self(const VARIANT &child)
{
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The system's object of the window, everything asked of it passed on but
// the name and the description of the window itself.
class NamedObject final : public IAccessible
{
public:
    // Takes over the caller's reference to system without adding one; the destructor gives it
    // back. The caller must not release system afterwards.
    NamedObject(IAccessible *system, std::wstring name, std::wstring description, HWND editableText,
                decltype(&SysAllocString) allocate)
        : system_(system), name_(std::move(name)), description_(std::move(description)),
          editableText_(editableText), allocate_(allocate)
    { }

    // A copy would release the same system_ reference a second time.
    NamedObject(const NamedObject &) = delete;
    NamedObject &operator=(const NamedObject &) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        // These three must lead to the wrapper. Passed on, they would hand out the system's
        // object, and the replaced texts would be lost to the asker.
        if (IsEqualIID(iid, __uuidof(IUnknown)) || IsEqualIID(iid, __uuidof(IDispatch))
            || IsEqualIID(iid, __uuidof(IAccessible))) {
            *object = static_cast<IAccessible *>(this);
            // The pointer handed out carries a reference of its own, which the asker releases.
            AddRef();
            return S_OK;
        }
        // What else the system's object offers (its window, its children).
        return system_->QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The new count is kept in a local because references_ is gone after the delete. From a
        // count of 2, the first Release returns 1 and the second deletes the object and returns 0.
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override
    {
        return system_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo **info) override
    {
        return system_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR *names, UINT count, LCID locale,
                                            DISPID *ids) override
    {
        return system_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS *parameters, VARIANT *result, EXCEPINFO *exception,
                                     UINT *argumentError) override
    {
        return system_->Invoke(id, iid, locale, flags, parameters, result, exception,
                               argumentError);
    }

    // IAccessible: the two texts of the window itself ...
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        // Both conditions matter: a child element must not take the window's name, and an empty
        // name leaves the answer to the system.
        return Self(child) && !name_.empty() ? Copy(name_, name)
                                             : system_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        return Self(child) && !description_.empty()
                       ? Copy(description_, description)
                       : system_->get_accDescription(child, description);
    }

    // ... and the rest as the system answers it.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override
    {
        return system_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long *count) override
    {
        // The count, the children and their numbers all come from the system's object, so they
        // agree with each other; the wrapper keeps no list of its own.
        return system_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **object) override
    {
        return system_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        // For an editable text the value is fetched from the window at each request. The buffer
        // has one place more than the length, for the closing null, and is then cut to what was
        // really copied: "abc" has length 3, a buffer of 4 and a final size of 3. If the window is
        // gone, both calls give 0 and the value is an empty string.
        if (editableText_ && Self(child)) {
            // Read when asked: the object may outlive the window.
            std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(editableText_)) + 1,
                              L'\0');
            text.resize(static_cast<std::size_t>(
                    GetWindowTextW(editableText_, text.data(), static_cast<int>(text.size()))));
            return Copy(text, value);
        }
        return system_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        // A null role is not written through but goes on to the system's object.
        if (editableText_ && Self(child) && role) {
            // The type must be set along with the number, since the asker reads the variant by its
            // vt.
            role->vt = VT_I4;
            role->lVal = ROLE_SYSTEM_TEXT;
            return S_OK;
        }
        return system_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        // Not replaced even for an editable text: the state is the system's answer.
        return system_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR *help) override
    {
        return system_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT child, long *topic) override
    {
        return system_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR *shortcut) override
    {
        return system_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *child) override
    {
        return system_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *children) override
    {
        return system_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        return system_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        return system_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long *left, long *top, long *width, long *height,
                                          VARIANT child) override
    {
        return system_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT *end) override
    {
        return system_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT *child) override
    {
        return system_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return system_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        // name_ does not change here, so a non-empty program name is still what get_accName
        // answers for the window.
        return system_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return system_->put_accValue(child, value);
    }

private:
    // Private, so the object can only live on the heap and end through Release.
    ~NamedObject() { system_->Release(); }

    // The string made here belongs to the asker, who frees it. It is allocated with the system's
    // function because a BSTR has to come from that allocator; a null result means memory ran out.
    HRESULT Copy(const std::wstring &text, BSTR *out) const
    {
        if (!out)
            return E_POINTER;
        *out = allocate_(text.c_str());
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    // Starts at 1 for the creator, which AccessibleObject gives up at its end.
    LONG references_ = 1;
    IAccessible *system_;
    std::wstring name_, description_;
    // Serves as flag and handle in one: when set, role and value are answered here.
    HWND editableText_; // null for any other control
    decltype(&SysAllocString) allocate_;
};

} // namespace

LRESULT AccessibleObject(HWND window, WPARAM wParam, const std::wstring &name,
                         const std::wstring &description, bool editableText)
{
    const Libraries *libraries = Loaded();
    if (!libraries)
        return 0;
    IAccessible *system = nullptr;
    // On success system holds one reference, which passes to the NamedObject below; on failure
    // there is nothing to release.
    if (FAILED(libraries->createStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                    reinterpret_cast<void **>(&system)))
        || !system)
        return 0;
    auto *named = new NamedObject(system, name, description, editableText ? window : nullptr,
                                  libraries->sysAllocString);
    // The system takes its own reference for the asker; ours goes here.
    const LRESULT result = libraries->lresultFromObject(__uuidof(IAccessible), wParam, named);
    // If the system took a reference, the wrapper lives on until the asker lets go. If it did not,
    // the count falls from 1 to 0 here, and the wrapper goes together with the system's object.
    named->Release();
    // An error comes back as a negative number, E_INVALIDARG for example, and must not reach the
    // asker as if it were an object; it becomes 0.
    return result < 0 ? 0 : result;
}

} // namespace vcl
