#include "vcl/win32/controls.h"

#include "vcl/choice.h"
#include "vcl/rules.h"
#include "vcl/texts.h"
#include "vcl/win32/accessible.h"
#include "vcl/win32/application.h"
#include "vcl/win32/form.h"
#include "vcl/win32/native.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>

namespace vcl {

namespace {

// Our windows and their objects, looked up on every message: kept in the
// process, where a window property would be a request to the system each time.
std::unordered_map<HWND, TWinControl *> &Objects()
{
    // Built at the first call, so it exists however early a control is made. The pointers are not
    // owned: an entry goes when its window gets WM_NCDESTROY or its object is destroyed.
    static std::unordered_map<HWND, TWinControl *> objects;
    return objects;
}

// The native controls' messages reach their object first.
LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // There is no object once the entry has been erased, yet a window can still get messages after
    // that; they take the system's default handling.
    TWinControl *control = TWinControl::FromHandle(window);
    if (!control)
        return DefWindowProcW(window, message, wParam, lParam);
    return control->Receive(message, wParam, lParam);
}

// One font object per family, height and weight, kept for the whole run.
HFONT FontFor(const TFont &font)
{
    static std::map<std::tuple<std::string, int, bool>, HFONT> fonts;
    // A new key enters the map with a null handle, which is what the test below looks for. If
    // CreateFontW fails, the null stays and the next call tries again. Controls share these
    // handles and must not delete them.
    HFONT &handle = fonts[{font.family, font.pixels, font.bold}];
    if (!handle) {
        const std::wstring family = WideFromUtf8(font.family);
        // A negative height asks for the height of the characters themselves, without the leading
        // a positive one would include. Width 0 lets the system choose it to suit the height.
        handle = CreateFontW(-font.pixels, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                             FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, family.c_str());
    }
    return handle;
}

} // namespace

std::wstring WideFromUtf8(std::string_view text)
{
    if (text.empty())
        return {};
    // Called twice, first to measure and then to fill. The length is passed explicitly, so a NUL
    // inside the text is converted like any character and no terminator is counted. A length of 0
    // would be an error to the system, hence the early return above.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

std::string Utf8FromWide(std::wstring_view text)
{
    if (text.empty())
        return {};
    // Measured and filled in the same two steps as WideFromUtf8, with the empty text again kept
    // away from the call.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

void CopyToClipboard(std::string_view text)
{
    CopyWideToClipboard(WideFromUtf8(text));
}

void CopyWideToClipboard(std::wstring_view text)
{
    const std::wstring wide(text);
    TForm *main = Application.MainForm();
    if (!OpenClipboard(main ? main->Handle() : nullptr))
        return;
    EmptyClipboard();
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void *chars = GlobalLock(memory)) {
            std::memcpy(chars, wide.c_str(), bytes);
            GlobalUnlock(memory);
            if (!SetClipboardData(CF_UNICODETEXT, memory))
                GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

// ---------------------------------------------------------------------------

TWinControl::TWinControl(TWinControl *parent) : parent_(parent) { }

TWinControl::~TWinControl()
{
    // Null if the window was never made, or if WM_NCDESTROY has already cleared it because the
    // parent's window went first.
    if (handle_) {
        // Out of the map and back to its native procedure before DestroyWindow, which sends
        // messages: they must not reach an object half destroyed, and the native control still
        // needs them to release what it holds.
        Objects().erase(handle_);
        if (nativeProc_)
            SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(nativeProc_));
        // A child goes with its parent; the form destroys its own window.
        if (!parent_ || parent_->handle_)
            DestroyWindow(handle_);
    }
}

TWinControl *TWinControl::FromHandle(NativeWindow handle)
{
    const auto found = Objects().find(handle);
    return found == Objects().end() ? nullptr : found->second;
}

// Climbs to the control with no parent. The result is null if that one is not a form, so callers
// test it, and those that need a scale fall back to the design scale.
TForm *TWinControl::Form() const
{
    const TWinControl *c = this;
    while (c->parent_)
        c = c->parent_;
    return const_cast<TForm *>(dynamic_cast<const TForm *>(c));
}

void TWinControl::DeferHandle(const wchar_t *className, unsigned long style, unsigned long exStyle)
{
    className_ = className;
    // Visibility and the enabled state are kept in visible_ and enabled_, and Realize adds their
    // bits from there. Left in the style, they could contradict the fields.
    style_ = style & ~static_cast<unsigned long>(WS_VISIBLE | WS_DISABLED);
    exStyle_ = exStyle;
}

void TWinControl::Realize()
{
    // Made in one go where it stands, with its text and state: each later
    // change would be another round of messages.
    HWND parent = parent_ ? parent_->Handle() : nullptr;
    const DWORD style = style_ | (visible_ ? WS_VISIBLE : 0) | (enabled_ ? 0 : WS_DISABLED);
    const NativeRect r = Native();
    handle_ = CreateWindowExW(exStyle_, className_, text_.c_str(), style, r.left, r.top, r.width,
                              r.height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Thrown before the map or the procedure is touched, so a failed creation leaves handle_ null
    // and nothing to undo.
    if (!handle_)
        throw Exception(std::string(texts::kCannotCreateWindow));
    // Entered in the map before ControlProc is installed, so that the first message through it
    // already finds its object. Messages sent during CreateWindowExW went to the window class's
    // own procedure and did not reach the object.
    Objects()[handle_] = this;
    nativeProc_ = reinterpret_cast<void *>(
            SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc)));
    // A control given no font takes its parent's handle as it is at this moment. A later change of
    // the parent's font reaches it through Rescale.
    if (!font_ && parent_)
        font_ = parent_->font_;
    SendMessageW(handle_, WM_SETFONT,
                 reinterpret_cast<WPARAM>(font_ ? static_cast<HGDIOBJ>(font_)
                                                : GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
    // Last, when the handle, the map entry and the font are in place: derived controls use it to
    // send state set before the window existed, such as a check mark.
    Created();
}

// The text is kept even without a window, for Realize to create the window with and for a label to
// be measured by.
void TWinControl::SetNativeText(std::wstring text)
{
    text_ = std::move(text);
    if (handle_)
        SetWindowTextW(handle_, text_.c_str());
}

void TWinControl::SetFontHandle(HFONT__ *font)
{
    font_ = font;
    // Redrawn at once only where it shows: a window being built is drawn once, when shown.
    if (handle_)
        SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), IsWindowVisible(handle_));
}

// Keeps the font in design units and derives the real one from it, so repeated changes of scale do
// not add up rounding errors. At one and a half times the design scale, 13 pixels give MulDiv(13,
// 3, 2) = 20.
void TWinControl::SetFont(const TFont &font)
{
    designFont_ = font;
    const int scale = Form() ? Form()->ScaleT() : TForm::kDesignScaleT;
    SetFontHandle(
            FontFor({font.family, MulDiv(font.pixels, scale, TForm::kDesignScaleT), font.bold}));
}

// A control with a font of its own scales that; one without takes its parent's current handle. The
// parent must therefore be rescaled first, or the child picks up the old size.
void TWinControl::Rescale()
{
    if (designFont_.family)
        SetFont(designFont_);
    else if (parent_ && parent_->font_)
        SetFontHandle(parent_->font_);
    ApplyBounds();
}

TWinControl::NativeRect TWinControl::Native() const
{
    // A window without a parent, and bounds given in pixels, are used as they stand.
    if (!parent_ || native_)
        return {left_, top_, width_, height_};
    // Each edge to the nearest pixel at the form's scale, so that controls
    // that touch at 96 pixels per inch still touch.
    const int scale = Form() ? Form()->ScaleT() : TForm::kDesignScaleT;
    auto scaled = [scale](int v) {
        return MulDiv(v, scale, TForm::kDesignScaleT);
    };
    const int left = scaled(left_), top = scaled(top_);
    // The place still follows the scale, but the size was measured in pixels with a font already
    // scaled, and scaling it again would make it too large.
    if (nativeSize_)
        return {left, top, width_, height_};
    // The size is the distance between the scaled edges, not the scaled size. At one and a half
    // times the design scale, a control at 5 with width 5 runs from 8 to 15, so it is 7 wide and
    // its neighbour at 10 starts at 15. Scaling the width alone would give 8 and an overlap of one
    // pixel.
    return {left, top, scaled(left_ + width_) - left, scaled(top_ + height_) - top};
}

// Left, Top, Width and Height answer in pixels at the current scale, not in the units passed to
// SetBounds. Feeding them back into SetBounds would scale them twice.
int TWinControl::Left() const
{
    return Native().left;
}
int TWinControl::Top() const
{
    return Native().top;
}
int TWinControl::Width() const
{
    return Native().width;
}
int TWinControl::Height() const
{
    return Native().height;
}

void TWinControl::ApplyBounds()
{
    // Without a window there is nothing to move, as Realize reads the bounds itself. A window
    // without a parent is not moved from here either.
    if (!handle_ || !parent_)
        return;
    const NativeRect r = Native();
    SetWindowPos(handle_, nullptr, r.left, r.top, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT TWinControl::DefaultProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // The procedure Realize replaced gives a native control its look and behaviour. It has to be
    // called through CallWindowProcW, since the stored value may be a handle and not a plain
    // address.
    if (nativeProc_)
        return CallWindowProcW(reinterpret_cast<WNDPROC>(nativeProc_), handle_, message, wParam,
                               lParam);
    return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT TWinControl::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (message) {
    case WM_COMMAND:
        // A child's notification, to the child's own object.
        if (TWinControl *child = FromHandle(reinterpret_cast<HWND>(lParam));
            child && child->parent_ == this) {
            child->Notify(HIWORD(wParam));
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // Captions on the face colour of the window and its frames.
        auto dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_CONTEXTMENU:
        // A disabled field gets no mouse input: its menu opens from here.
        if (TForm *form = Form();
            form && form->ShowFieldMenuAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
            return 0;
        break;
    case WM_GETOBJECT:
        // A screen reader asks: the control under the name the program gave it.
        if (static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)
            && (!accessibleName_.empty() || !accessibleDescription_.empty()))
            if (const LRESULT object
                = AccessibleObject(handle_, wParam, WideFromUtf8(accessibleName_),
                                   WideFromUtf8(accessibleDescription_)))
                return object;
        break;
    case WM_SETFOCUS:
        // The form remembers its active control, to give it the focus back
        // when the window is activated or restored again.
        if (TForm *form = Form(); form && form != this)
            form->ControlFocused(this);
        break;
    case WM_NCDESTROY: {
        const LRESULT result = DefaultProc(message, wParam, lParam);
        Objects().erase(handle_);
        handle_ = nullptr;
        return result;
    }
    default:
        break;
    }
    return DefaultProc(message, wParam, lParam);
}

void TWinControl::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    // Stored before the window is looked at, so a control disabled before its creation is created
    // disabled.
    enabled_ = enabled;
    // A disabled window must not keep the focus (not every version of the
    // system takes it away): no control keeps it.
    if (!handle_)
        return;
    if (!enabled) {
        HWND focus = GetFocus();
        // IsChild covers a container whose inner control has the focus. The form is told as well,
        // or it would give the focus back to a disabled control at its next activation.
        if (focus && (focus == handle_ || IsChild(handle_, focus))) {
            ::SetFocus(nullptr);
            if (TForm *form = Form())
                form->ControlFocused(nullptr);
        }
    }
    EnableWindow(handle_, enabled_);
}

void TWinControl::SetVisible(bool visible)
{
    visible_ = visible;
    // SW_SHOWNA shows the window without activating it, so the focus stays where it is.
    if (handle_)
        ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // Back to design units for both place and size: pixels from an earlier SetNativeBounds or
    // SetNativeSize no longer count.
    native_ = nativeSize_ = false;
    ApplyBounds();
}

void TWinControl::SetNativeBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // Native then returns these values unscaled, so after a change of scale the caller has to
    // compute and set them again, as TLabeledEdit::PlaceLabel does.
    native_ = true;
    ApplyBounds();
}

void TWinControl::SetNativeSize(int width, int height)
{
    width_ = width;
    height_ = height;
    // Fixes the size in pixels and leaves the place as it was, in design units unless
    // SetNativeBounds had set it.
    nativeSize_ = true;
    ApplyBounds();
}

void TWinControl::SetFocus()
{
    SetFocusTo(this);
}

bool TWinControl::Focused() const
{
    return handle_ && GetFocus() == handle_;
}

void TWinControl::SetAccessibleText(std::string_view name, std::string_view description)
{
    accessibleName_ = name;
    accessibleDescription_ = description;
}

// A control inside a disabled or hidden container can't take the focus even if its own flags allow
// it, so the whole chain of parents is checked.
bool CanFocus(const TWinControl *control)
{
    for (const TWinControl *c = control; c; c = c->Parent())
        if (!c->Enabled() || !c->Visible())
            return false;
    return true;
}

void SetFocusTo(TWinControl *control)
{
    if (!CanFocus(control))
        throw EInvalidOperation(std::string(texts::kCannotFocus));
    if (control->Focused())
        return;
    ::SetFocus(control->Handle());
    // Entered by the keyboard or by the program: a field's whole text is selected.
    if (auto *field = dynamic_cast<TEdit *>(control))
        field->Select(0, std::wstring::npos);
}

// ---------------------------------------------------------------------------

TLabel::TLabel(TWinControl *parent) : TWinControl(parent)
{
    DeferHandle(L"STATIC", WS_CHILD | SS_LEFT);
}

void TLabel::SetCaption(std::string_view caption)
{
    caption_ = caption;
    // Stored before FitCaption, which measures the stored text.
    SetNativeText(WideFromUtf8(caption));
    FitCaption();
}

void TLabel::SetBounds(int left, int top, int width, int height)
{
    TWinControl::SetBounds(left, top, width, height);
    FitCaption();
}

void TLabel::FitCaption()
{
    if (caption_.empty())
        return; // sized once it has a caption
    // Measured on a memory device context of the screen's kind, kept for the
    // whole run: the label need not exist yet.
    static HDC measure = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(measure, FontHandle() ? static_cast<HGDIOBJ>(FontHandle())
                                                     : GetStockObject(DEFAULT_GUI_FONT));
    RECT r{0, 0, 0, 0};
    // Calculates the rectangle and draws nothing. An & marks the next letter and takes no width,
    // just as the static control draws it: "&Name" measures the same as "Name".
    DrawTextW(measure, StoredText().c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    // The context outlives this call, so the font must not stay selected in it.
    SelectObject(measure, old);
    const int width = static_cast<int>(r.right - r.left);
    const int height = static_cast<int>(r.bottom - r.top);
    if (width != Width() || height != Height())
        SetNativeSize(width, height); // the text's own size, at the font's scale
}

void TLabel::Rescale()
{
    // The font has to be at the new scale before the caption is measured with it.
    TWinControl::Rescale();
    FitCaption();
}

// ---------------------------------------------------------------------------

TButton::TButton(TWinControl *parent) : TWinControl(parent)
{
    DeferHandle(L"BUTTON", WS_CHILD | BS_PUSHBUTTON);
}

void TButton::SetCaption(std::string_view caption)
{
    caption_ = caption;
    SetNativeText(WideFromUtf8(caption));
}

void TButton::Click()
{
    if (OnClick)
        Guarded(OnClick);
}

void TButton::Notify(unsigned short code)
{
    if (code == BN_CLICKED)
        Click();
}

TCheckBox::TCheckBox(TWinControl *parent) : TWinControl(parent)
{
    // The plain style, not the automatic one: the system reports the click but does not change the
    // mark, which changes when DrawCheckMark is called. TRadioButton relies on the same.
    DeferHandle(L"BUTTON", WS_CHILD | BS_CHECKBOX);
}

void TCheckBox::Created()
{
    // Brings the window up to a state set before it existed, when DrawCheckMark could only record
    // it.
    SendMessageW(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::SetCaption(std::string_view caption)
{
    caption_ = caption;
    SetNativeText(WideFromUtf8(caption));
}

void TCheckBox::DrawCheckMark(bool checked)
{
    checked_ = checked;
    if (HasHandle())
        SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCheckBox::SetChecked(bool checked)
{
    choice::SetCheckBox(*this, checked);
}

void TCheckBox::Click()
{
    choice::ClickCheckBox(*this);
}

void TCheckBox::Notify(unsigned short code)
{
    if (code == BN_CLICKED)
        Guarded([this] { Click(); });
}

TRadioButton::TRadioButton(TWinControl *parent) : TWinControl(parent)
{
    DeferHandle(L"BUTTON", WS_CHILD | BS_RADIOBUTTON);
}

void TRadioButton::Created()
{
    SendMessageW(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::DrawCheckMark(bool checked)
{
    checked_ = checked;
    if (HasHandle())
        SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetChecked(bool checked)
{
    // The function passed in applies `clear` to the form's other radio buttons with the same
    // parent, so buttons in different group boxes form separate groups. Outside a form it does
    // nothing.
    choice::SetRadioButton(*this, checked, [this](auto clear) {
        if (TForm *form = Form())
            for (TWinControl *c : form->Controls())
                if (auto *other = dynamic_cast<TRadioButton *>(c);
                    other && other != this && other->Parent() == Parent())
                    clear(*other);
    });
}

void TRadioButton::Notify(unsigned short code)
{
    // A click, Space, or the focus arriving on it: select, never clear.
    if (code == BN_CLICKED)
        Guarded([this] { Click(); });
}

TGroupBox::TGroupBox(TWinControl *parent) : TWinControl(parent)
{
    // Its controls are its children: it must not paint over them.
    DeferHandle(L"BUTTON", WS_CHILD | WS_CLIPCHILDREN | BS_GROUPBOX);
}

void TGroupBox::SetCaption(std::string_view caption)
{
    caption_ = caption;
    SetNativeText(WideFromUtf8(caption));
}

LRESULT TGroupBox::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // The system's group box paints its frame and caption only: as the parent
    // of its controls it also fills the space between them.
    if (message == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(Handle(), &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_BTNFACE));
        // Nonzero tells the system that the background is done. WS_CLIPCHILDREN keeps the fill
        // above off the controls inside.
        return 1;
    }
    return TWinControl::WindowProc(message, wParam, lParam);
}

} // namespace vcl
