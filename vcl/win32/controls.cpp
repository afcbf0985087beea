/*
 * Each control holds its text, bounds, font and state in its own fields and gets a system window
 * later, when Realize builds one from them. Realize also enters the window in one map from handle
 * to object and puts ControlProc in front of the window's own procedure, so messages reach the
 * object first and what it leaves alone ends in DefaultProc. A native child reports a click to its
 * parent's window, and WindowProc passes that on to the child's Notify. Bounds are kept in design
 * units and turned into pixels by Native, so a change of scale needs Rescale, parent before child.
 * The edit field has no native control behind it: its text, selection, scrolling, undo and
 * painting are all done here.
 */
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

// The field text of a wide text: a character outside Latin-1 reads as '?'.
std::string Latin1(std::wstring_view text)
{
    // One byte for each UTF-16 unit, so positions in both texts agree: U+00E9 becomes the byte
    // 0xE9, U+20AC becomes '?', and a character stored as a surrogate pair becomes two of them.
    std::string out(text.size(), '?');
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] <= 0xFF)
            out[i] = static_cast<char>(text[i]);
    return out;
}

std::wstring FromLatin1(std::string_view text)
{
    std::wstring out(text.size(), L'\0');
    // Through unsigned char, because a plain char may be signed: the byte 0xE9 would then widen to
    // 0xFFE9 instead of 0x00E9.
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<unsigned char>(text[i]);
    return out;
}

// The clipboard's text, a NUL within it included (the paste rule shows it):
// every character its memory holds, less the NULs that end it.
std::wstring ClipboardText(HWND owner)
{
    std::wstring text;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto *chars = static_cast<const wchar_t *>(GlobalLock(data))) {
            // The block can be larger than the text put in it, so its size gives an upper bound
            // and the NULs at the end are cut off next.
            std::wstring_view all(chars, GlobalSize(data) / sizeof(wchar_t));
            // With nothing but NULs the search gives npos, and npos + 1 wraps to 0, which leaves
            // an empty text.
            text = all.substr(0, all.find_last_not_of(L'\0') + 1);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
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
    const std::wstring wide = WideFromUtf8(text);
    TForm *main = Application.MainForm();
    if (!OpenClipboard(main ? main->Handle() : nullptr))
        return;
    // Must come before SetClipboardData: it drops what other formats held and hands the clipboard
    // to the window it was opened for.
    EmptyClipboard();
    // The format is ended by a NUL, which is copied with the text: "ab" takes (2 + 1) * 2 = 6
    // bytes.
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    // The clipboard takes movable memory only, which is why it has to be locked to be written and
    // unlocked before it is handed over.
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void *chars = GlobalLock(memory)) {
            std::memcpy(chars, wide.c_str(), bytes);
            GlobalUnlock(memory);
            // Once this succeeds the memory belongs to the system and must not be freed here;
            // after a failure it is still ours.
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
    // For a control lParam is its window and the high word of wParam the notification code. From a
    // menu lParam is 0, finds no object, and the message goes on to the default handling.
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
        // Captions on the face colour of the window and its frames; a
        // disabled field keeps the colour of a field.
        auto dc = reinterpret_cast<HDC>(wParam);
        // A window without an object gives a null pointer here, which the cast passes through as
        // "not a field".
        const bool field = dynamic_cast<TEdit *>(FromHandle(reinterpret_cast<HWND>(lParam)));
        const int background = field ? COLOR_WINDOW : COLOR_BTNFACE;
        SetBkColor(dc, GetSysColor(background));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        // The brush belongs to the system and is not to be deleted. It has the colour set as the
        // text's background above, so no box shows around the letters.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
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
        // Goes on to the default handling, which a native control needs to show its focus. The
        // test against this keeps a form from recording itself as its own active control.
        break;
    case WM_NCDESTROY: {
        // The last message a window gets. The default handling runs first because it needs
        // handle_; clearing it afterwards keeps the destructor from destroying the window a second
        // time.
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
    // Leaves early so that a field already being edited keeps its caret and selection instead of
    // having all its text selected.
    if (control->Focused())
        return;
    ::SetFocus(control->Handle());
    // Entered by the keyboard or by the program: a field's whole text is selected.
    if (dynamic_cast<TEdit *>(control))
        SendMessageW(control->Handle(), EM_SETSEL, 0, -1);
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

namespace {

const wchar_t kEditClass[] = L"Quenvaro.Edit";

void RegisterEditClass()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // Without this style the system sends no WM_LBUTTONDBLCLK, and a double click would not select
    // a word.
    wc.style = CS_DBLCLKS;
    // The class does nothing by itself. Realize puts ControlProc in front, and DefWindowProcW
    // becomes what DefaultProc calls for the messages the field leaves alone.
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpszClassName = kEditClass;
    RegisterClassExW(&wc);
    registered = true;
}

bool IsBlank(wchar_t c)
{
    // 0xA0 is the no-break space, which counts as a gap between words here.
    return c == L' ' || c == L'\t' || c == 0xA0;
}

bool Down(int key)
{
    // The high bit of the result means the key is down, which makes it negative. The state is that
    // of the message being handled, so it matches the keystroke even if the key has been released
    // since.
    return GetKeyState(key) < 0;
}

} // namespace

TEdit::TEdit(TWinControl *parent) : TWinControl(parent)
{
    RegisterEditClass();
    DeferHandle(kEditClass, WS_CHILD | WS_TABSTOP, WS_EX_CLIENTEDGE);
}

// Callers see '?' for a character outside Latin-1, but text_ keeps the character itself, and
// copying from the field gives it back whole.
std::string TEdit::Text() const
{
    return Latin1(text_);
}

void TEdit::SetText(std::string_view text)
{
    std::wstring next = FromLatin1(text);
    // Setting the text it already has keeps the caret, the selection, the scroll position and the
    // undo step.
    if (next == text_)
        return;
    text_ = std::move(next);
    canUndo_ = typing_ = false;
    // A result wider than its field shows its leading digits.
    caret_ = anchor_ = first_ = 0;
    if (HasHandle()) {
        InvalidateRect(Handle(), nullptr, TRUE);
        PlaceCaret();
    }
}

void TEdit::Select(std::size_t anchor, std::size_t caret)
{
    anchor_ = std::min(anchor, text_.size());
    caret_ = std::min(caret, text_.size());
    ShowCaret();
}

std::wstring TEdit::Selected() const
{
    // The anchor stays where a selection began and the caret is its moving end, so either may be
    // the larger. Equal, they select nothing.
    const std::size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    return text_.substr(from, to - from);
}

void TEdit::Replace(std::wstring_view inserted, bool typing)
{
    // Nothing to insert and nothing to remove: the stored undo step must survive this.
    if (inserted.empty() && !HasSelection())
        return;
    // Characters typed one after another are undone together.
    if (!(typing && typing_ && !HasSelection())) {
        // Saved at the first character of a run only. Typing "abc" stores the state before "a",
        // and one Undo removes all three. Moving the caret, pasting or typing over a selection
        // ends the run.
        undo_ = {text_, caret_, anchor_};
        canUndo_ = true;
    }
    typing_ = typing;
    const std::size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    text_.replace(from, to - from, inserted);
    // The caret lands after the new text: in "abcd" with 1 to 3 selected, inserting "X" gives
    // "aXd" and caret 2.
    caret_ = anchor_ = from + inserted.size();
    ShowCaret();
}

void TEdit::Undo()
{
    if (!canUndo_)
        return;
    // As the system's field: undoing again redoes.
    State now{text_, caret_, anchor_};
    text_ = std::move(undo_.text);
    anchor_ = std::min(undo_.anchor, text_.size());
    caret_ = std::min(undo_.caret, text_.size());
    // The current state takes the place of the one restored, so there is a single step that swaps
    // back and forth. Clearing typing_ makes the next typed character store a state of its own.
    undo_ = std::move(now);
    typing_ = false;
    ShowCaret();
}

void TEdit::Copy() const
{
    if (HasSelection())
        CopyToClipboard(Utf8FromWide(Selected()));
}

void TEdit::Cut()
{
    if (!HasSelection())
        return;
    // Copied first, since Replace removes the selection along with the text.
    Copy();
    Replace({});
}

void TEdit::PasteLine()
{
    const std::wstring text = ClipboardText(Handle());
    if (text.empty())
        return;
    // Passed without the typing flag, so a paste is an undo step of its own.
    Replace(AsWide(rules::PastedLine(AsUtf16(text))));
}

// Goes back over blanks first, then over the word before them. In "ab  cd", 6 leads to 4 and 4
// leads to 0.
std::size_t TEdit::WordLeft(std::size_t from) const
{
    while (from > 0 && IsBlank(text_[from - 1]))
        --from;
    while (from > 0 && !IsBlank(text_[from - 1]))
        --from;
    return from;
}

// The mirror of WordLeft stops after the blanks, at the start of the next word: in "ab  cd", 0
// leads to 4.
std::size_t TEdit::WordRight(std::size_t from) const
{
    while (from < text_.size() && !IsBlank(text_[from]))
        ++from;
    while (from < text_.size() && IsBlank(text_[from]))
        ++from;
    return from;
}

void TEdit::MoveCaret(std::size_t to, bool extend)
{
    // Not checked against the text's length: callers pass a position from 0 to text_.size().
    caret_ = to;
    if (!extend)
        anchor_ = to;
    typing_ = false;
    ShowCaret();
}

void TEdit::KeyDown(unsigned key)
{
    const bool shift = Down(VK_SHIFT), control = Down(VK_CONTROL);
    const std::size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    switch (key) {
    case VK_LEFT:
    // With a single line, Up and Down act as Left and Right.
    case VK_UP:
        if (control)
            MoveCaret(WordLeft(caret_), shift);
        else if (HasSelection() && !shift)
            MoveCaret(from, false);
        else
            MoveCaret(caret_ > 0 ? caret_ - 1 : 0, shift);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        if (control)
            MoveCaret(WordRight(caret_), shift);
        else if (HasSelection() && !shift)
            MoveCaret(to, false);
        else
            MoveCaret(std::min(caret_ + 1, text_.size()), shift);
        break;
    case VK_HOME:
        MoveCaret(0, shift);
        break;
    case VK_END:
        MoveCaret(text_.size(), shift);
        break;
    case VK_BACK:
        if (!HasSelection()) {
            if (caret_ == 0)
                break;
            // Turns the character or word before the caret into a selection for Replace to remove.
            // In "abc" with the caret at 3 the anchor becomes 2, leaving "ab". The test for 0
            // above keeps the unsigned subtraction from wrapping.
            anchor_ = control ? WordLeft(caret_) : caret_ - 1;
        }
        Replace({});
        break;
    case VK_DELETE:
        if (shift && !control) {
            Cut(); // with no selection, nothing
            break;
        }
        if (!HasSelection()) {
            if (caret_ == text_.size())
                break;
            anchor_ = control ? WordRight(caret_) : caret_ + 1;
        }
        Replace({});
        break;
    case VK_INSERT:
        if (control && !shift)
            Copy();
        else if (shift && !control)
            PasteLine();
        break;
    default:
        break;
    }
}

int TEdit::Margin() const
{
    const int scale = Form() ? Form()->ScaleT() : TForm::kDesignScaleT;
    return MulDiv(2, scale, TForm::kDesignScaleT);
}

int TEdit::LineHeight() const
{
    HDC dc = GetDC(Handle());
    HGDIOBJ old = SelectObject(dc, FontHandle());
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
    return static_cast<int>(metrics.tmHeight);
}

int TEdit::TextTop() const
{
    RECT client;
    GetClientRect(Handle(), &client);
    // Centres the line in the field, (21 - 16) / 2 = 2 for instance, and starts at the top if the
    // field is lower than the line.
    return std::max(0, (static_cast<int>(client.bottom) - LineHeight()) / 2);
}

// Element i is the distance in pixels from the start of character `from` to the end of character
// from + i, so the width of a stretch is the difference of two elements.
std::vector<int> TEdit::Extents(std::size_t from, int width) const
{
    // Every character is at least a pixel wide: no more than `width` + 1 of
    // them can show, however long the text.
    const std::size_t count = std::min(text_.size() - std::min(from, text_.size()),
                                       static_cast<std::size_t>(std::max(width, 0)) + 1);
    std::vector<int> extents(count);
    if (count == 0)
        return extents;
    HDC dc = GetDC(Handle());
    HGDIOBJ old = SelectObject(dc, FontHandle());
    SIZE size;
    // The limit of 0 is ignored because no count of fitting characters is asked for: all the
    // extents are filled in.
    GetTextExtentExPointW(dc, text_.data() + from, static_cast<int>(count), 0, nullptr,
                          extents.data(), &size);
    SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
    return extents;
}

std::size_t TEdit::CharAt(int x) const
{
    RECT client;
    GetClientRect(Handle(), &client);
    const int offset = x - Margin();
    if (offset <= 0)
        return first_ > 0 && x < 0 ? first_ - 1 : first_;
    const std::vector<int> extents
            = Extents(first_, std::max(offset, static_cast<int>(client.right)));
    // The boundary nearest the pointer.
    for (std::size_t i = 0; i < extents.size(); ++i) {
        const int left = i > 0 ? extents[i - 1] : 0;
        // A character from 10 to 18 is split at 14: offset 13 gives the position before it, 14 the
        // one after it.
        if (offset < (left + extents[i]) / 2)
            return first_ + i;
    }
    return first_ + extents.size();
}

// Chooses first_, the first character drawn, so that the caret lies inside the field, and then
// repaints. Every change of text or caret that may scroll the field ends here.
void TEdit::ShowCaret()
{
    if (!HasHandle()) {
        first_ = 0;
        return;
    }
    RECT client;
    GetClientRect(Handle(), &client);
    const int width = std::max(1, static_cast<int>(client.right) - 2 * Margin());
    // The text may have become shorter than the old scroll position.
    first_ = std::min(first_, text_.size());
    if (caret_ < first_) {
        // Moving left past the edge: up to a third of the field before the
        // caret comes into view.
        const std::size_t back = std::min<std::size_t>(caret_, width / 3 + 1);
        const std::vector<int> extents = Extents(caret_ - back, width);
        std::size_t shown = back;
        while (shown > 0
               && extents[back - 1] - (shown < back ? extents[back - shown - 1] : 0) > width / 3)
            --shown;
        first_ = caret_ - shown;
    } else {
        const std::vector<int> extents = Extents(first_, width);
        const std::size_t offset = caret_ - first_;
        // The first test also guards the second: a caret beyond the measured characters has no
        // extent to look up, and is out of view anyway.
        if (offset > extents.size() || (offset > 0 && extents[offset - 1] > width)) {
            // The caret past the right edge: the characters before it that
            // fit in the field show, ending at the caret.
            const std::size_t back = std::min<std::size_t>(caret_, width + 1);
            const std::vector<int> before = Extents(caret_ - back, width + 1);
            std::size_t start = 0;
            // Drops characters from the left until the rest fits. With 10-pixel characters, a
            // width of 90 and the caret at 12, 120 pixels shrink to 90 at start 3, so characters 3
            // to 11 show.
            while (start < back && before[back - 1] - (start ? before[start - 1] : 0) > width)
                ++start;
            first_ = caret_ - back + start;
        }
    }
    InvalidateRect(Handle(), nullptr, TRUE);
    PlaceCaret();
}

void TEdit::PlaceCaret()
{
    // The system has one caret for all the windows of a thread, and it is this field's only while
    // the field has the focus.
    if (!HasHandle() || GetFocus() != Handle())
        return;
    int x = Margin();
    if (caret_ > first_) {
        RECT client;
        GetClientRect(Handle(), &client);
        const std::vector<int> extents = Extents(first_, static_cast<int>(client.right));
        const std::size_t offset = std::min(caret_ - first_, extents.size());
        x += offset > 0 ? extents[offset - 1] : 0;
    }
    SetCaretPos(x, TextTop());
}

void TEdit::Paint()
{
    PAINTSTRUCT ps;
    // BeginPaint also marks the window as up to date; without it and the matching EndPaint,
    // WM_PAINT would come again and again.
    HDC dc = BeginPaint(Handle(), &ps);
    RECT client;
    GetClientRect(Handle(), &client);
    const bool enabled = IsWindowEnabled(Handle()) != FALSE;
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ old = SelectObject(dc, FontHandle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    const int margin = Margin(), top = TextTop();
    const std::vector<int> extents = Extents(first_, static_cast<int>(client.right));
    RECT area{margin, 0, client.right - margin, client.bottom};
    if (!extents.empty())
        ExtTextOutW(dc, margin, top, ETO_CLIPPED, &area, text_.data() + first_,
                    static_cast<UINT>(extents.size()), nullptr);
    // The selection, on the highlight colour while the field has the focus.
    const std::size_t from = std::max(std::min(caret_, anchor_), first_);
    const std::size_t to = std::min(std::max(caret_, anchor_), first_ + extents.size());
    if (from < to && GetFocus() == Handle()) {
        const int left = margin + (from > first_ ? extents[from - first_ - 1] : 0);
        const int right = margin + extents[to - first_ - 1];
        RECT selection{left, 0, std::min(right, static_cast<int>(area.right)), client.bottom};
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        // Drawn over the plain text already there; the opaque fill hides the letters beneath.
        ExtTextOutW(dc, left, top, ETO_CLIPPED | ETO_OPAQUE, &selection, text_.data() + from,
                    static_cast<UINT>(to - from), nullptr);
    }
    SelectObject(dc, old);
    EndPaint(Handle(), &ps);
}

LRESULT TEdit::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // painted whole in WM_PAINT
    case WM_GETDLGCODE:
        // Asks for characters and arrow keys but not for Tab, which stays free to move between
        // controls. The last flag says that the field understands EM_SETSEL.
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case WM_SETFONT:
        InvalidateRect(Handle(), nullptr, TRUE);
        return 0;
    case WM_SIZE:
        // A narrower field may have lost sight of its caret.
        ShowCaret();
        return 0;
    case WM_ENABLE:
        InvalidateRect(Handle(), nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
        // Made anew each time the focus arrives and destroyed when it leaves, since it is shared
        // by the thread's windows. It must be created before it can be placed and shown.
        CreateCaret(Handle(), nullptr, 1, LineHeight());
        PlaceCaret();
        ::ShowCaret(Handle());
        InvalidateRect(Handle(), nullptr, TRUE);
        break; // the form hears of it too
    case WM_KILLFOCUS:
        DestroyCaret();
        dragging_ = false;
        InvalidateRect(Handle(), nullptr, TRUE);
        return 0;
    // The system field's messages for its text and selection.
    case WM_SETTEXT:
        SetText(Latin1(lParam ? reinterpret_cast<const wchar_t *>(lParam) : L""));
        return TRUE;
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(text_.size());
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam)
            return 0;
        // The count in wParam includes the closing NUL: room for 5 gets 4 characters of "abcdef".
        // The test for 0 above keeps the subtraction from wrapping.
        const std::size_t n = std::min<std::size_t>(text_.size(), wParam - 1);
        auto *out = reinterpret_cast<wchar_t *>(lParam);
        std::copy_n(text_.data(), n, out);
        out[n] = L'\0';
        return static_cast<LRESULT>(n);
    }
    case EM_GETSEL: {
        const auto from = static_cast<DWORD>(std::min(caret_, anchor_));
        const auto to = static_cast<DWORD>(std::max(caret_, anchor_));
        if (wParam)
            *reinterpret_cast<DWORD *>(wParam) = from;
        if (lParam)
            *reinterpret_cast<DWORD *>(lParam) = to;
        // Both ends have to fit in 16 bits each, so they stop at 65535; the pointers, either of
        // which may be null, receive the full values.
        return MAKELRESULT(std::min<DWORD>(from, 0xFFFF), std::min<DWORD>(to, 0xFFFF));
    }
    case EM_SETSEL: {
        const auto start = static_cast<int>(wParam), end = static_cast<int>(lParam);
        if (start < 0) {
            anchor_ = caret_; // no selection
        } else {
            anchor_ = std::min<std::size_t>(start, text_.size());
            // An end below 0 means the end of the text, so 0 and -1 select everything with the
            // caret last, as SetFocusTo does.
            caret_ = end < 0 ? text_.size() : std::min<std::size_t>(end, text_.size());
        }
        typing_ = false;
        ShowCaret();
        return 0;
    }
    case EM_REPLACESEL:
        Replace(lParam ? reinterpret_cast<const wchar_t *>(lParam) : L"");
        return 0;
    case EM_CANUNDO:
        return canUndo_;
    case EM_UNDO:
    case WM_UNDO:
        Undo();
        return TRUE;
    case EM_SCROLLCARET:
        ShowCaret();
        return 0;
    case EM_SETLIMITTEXT:
        return 0; // no limit
    case EM_CHARFROMPOS:
        return static_cast<LRESULT>(std::min<std::size_t>(CharAt(GET_X_LPARAM(lParam)), 0xFFFF));
    case WM_COPY:
        Copy();
        return 0;
    case WM_CUT:
        Cut();
        return 0;
    case WM_CLEAR:
        Replace({});
        return 0;
    case WM_PASTE:
        PasteLine();
        return 0;
    case WM_KEYDOWN:
        KeyDown(static_cast<unsigned>(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_BACK) { // Alt+Backspace undoes, as in the system's field
            Undo();
            return 0;
        }
        break;
    // Ctrl with a letter arrives as the letter's place in the alphabet: V is 22, or 0x16.
    // Ctrl+Backspace arrives as 0x7F after KeyDown has already deleted the word, and must not type
    // anything.
    case WM_CHAR: {
        const auto c = static_cast<wchar_t>(wParam);
        switch (c) {
        case 0x01: // Ctrl+A
            Select(0, text_.size());
            return 0;
        case 0x03: // Ctrl+C
            Copy();
            return 0;
        case 0x16: // Ctrl+V
            PasteLine();
            return 0;
        case 0x18: // Ctrl+X
            Cut();
            return 0;
        case 0x1A: // Ctrl+Z
            Undo();
            return 0;
        default:
            break;
        }
        // Control characters type nothing (Backspace is a key). A character
        // typed with Ctrl types nothing either (Ctrl+Space would type a
        // space); with Alt too it is AltGr, which types the key's third sign.
        if (c < L' ' || (c >= 0x7F && c < 0xA0) || (Down(VK_CONTROL) && !Down(VK_MENU)))
            return 0;
        Replace(std::wstring_view(&c, 1), true);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != Handle())
            ::SetFocus(Handle()); // a click only places the caret
        const std::size_t at = CharAt(GET_X_LPARAM(lParam));
        if (message == WM_LBUTTONDBLCLK) {
            // The word under the pointer, with the blanks after it.
            std::size_t start = at;
            while (start > 0 && !IsBlank(text_[start - 1]))
                --start;
            // In "ab cd" a double click at 1 selects 0 to 3, "ab" and its blank.
            Select(start, WordRight(at));
            return 0;
        }
        MoveCaret(at, (wParam & MK_SHIFT) != 0);
        dragging_ = true;
        // With the mouse captured, moves outside the field still arrive and go on extending the
        // selection.
        SetCapture(Handle());
        return 0;
    }
    case WM_MOUSEMOVE:
        if (dragging_ && (wParam & MK_LBUTTON))
            MoveCaret(CharAt(GET_X_LPARAM(lParam)), true);
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (dragging_) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back here at once. If
            // the capture was lost to another window, there is none of ours to release.
            dragging_ = false;
            if (GetCapture() == Handle())
                ReleaseCapture();
        }
        return 0;
    case WM_RBUTTONDOWN:
        // Takes the focus but leaves the selection alone, so the menu that follows can cut or copy
        // it.
        if (GetFocus() != Handle())
            ::SetFocus(Handle());
        return 0;
    case WM_CONTEXTMENU: {
        int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        if (x == -1 && y == -1) { // from the keyboard: at the field
            RECT r;
            GetWindowRect(Handle(), &r);
            x = r.left + 4;
            y = r.bottom;
        }
        ShowContextMenu(x, y);
        return 0;
    }
    case WM_GETOBJECT:
        // A screen reader asks: an editable text under the field's name,
        // its value the text.
        if (static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
            std::wstring name = WideFromUtf8(AccessibleName());
            // A name given by the program comes first; the label's caption stands in when there is
            // none.
            if (auto *labelled = dynamic_cast<TLabeledEdit *>(this); labelled && name.empty()) {
                const std::wstring caption = WideFromUtf8(labelled->EditLabel()->Caption());
                name = AsWide(rules::ShownCaption(AsUtf16(caption)));
            }
            if (const LRESULT object = AccessibleObject(
                        Handle(), wParam, name, WideFromUtf8(AccessibleDescription()), true))
                return object;
        }
        break;
    default:
        break;
    }
    return TWinControl::WindowProc(message, wParam, lParam);
}

void TEdit::ShowContextMenu(int screenX, int screenY)
{
    HMENU menu = CreatePopupMenu();
    std::vector<std::function<void()>> commands;
    auto add = [&](std::string_view caption, bool enabled, std::function<void()> onClick) {
        // Stored before the item is added, so the item's number is its index plus 1. Zero is left
        // to mean that nothing was chosen.
        commands.push_back(std::move(onClick));
        AppendMenuW(menu, MF_STRING | (enabled ? 0 : MF_GRAYED), commands.size(),
                    WideFromUtf8(caption).c_str());
    };
    const bool empty = TextIsEmpty();
    if (CanFocus(this)) {
        const bool selection = HasSelection();
        add(texts::kUndo, canUndo_, [this] { Undo(); });
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        add(texts::kCut, selection, [this] { Cut(); });
        add(texts::kCopy, selection, [this] { Copy(); });
        add(texts::kPaste, IsClipboardFormatAvailable(CF_UNICODETEXT) != 0,
            [this] { PasteLine(); });
        add(texts::kDelete, selection, [this] { Replace({}); });
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        add(texts::kSelectAll, !empty && Selected().size() < text_.size(),
            [this] { Select(0, text_.size()); });
    } else {
        // A disabled field cannot be selected: its copy takes the whole text.
        add(texts::kCopy, !empty, [this] { CopyToClipboard(Utf8FromWide(text_)); });
    }
    if (TForm *form = Form(); form && !form->FieldMenuItems().empty()) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        for (const TMenuItem &item : form->FieldMenuItems())
            add(item.caption, true, item.onClick);
    }
    HWND owner = Form() ? Form()->Handle() : Handle();
    // TPM_RETURNCMD makes the call return the chosen number instead of sending WM_COMMAND to the
    // owner. It runs a message loop of its own until the menu closes.
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                         screenX, screenY, 0, owner, nullptr));
    DestroyMenu(menu);
    Application.RenewTermination(); // closed while the menu was open
    if (chosen > 0 && chosen <= commands.size())
        Guarded(commands[chosen - 1]);
}

// ---------------------------------------------------------------------------

TLabeledEdit::TLabeledEdit(TWinControl *parent)
    : TEdit(parent), label_(std::make_unique<TLabel>(parent))
{ }

void TLabeledEdit::Created()
{
    TEdit::Created(); // nothing of its own: the label is made beside it
    label_->Handle(); // made beside its edit
}

void TLabeledEdit::SetLabelCaption(std::string_view caption)
{
    label_->SetName(Name() + "_EditLabel");
    // The font goes to the label before the caption, because the caption is measured with it, and
    // the label is placed after both.
    if (FontHandle())
        label_->SetFontHandle(FontHandle());
    label_->SetCaption(caption);
    PlaceLabel();
}

void TLabeledEdit::SetEnabled(bool enabled)
{
    TEdit::SetEnabled(enabled);
    label_->SetEnabled(enabled);
}

void TLabeledEdit::SetVisible(bool visible)
{
    TEdit::SetVisible(visible);
    label_->SetVisible(visible);
}

void TLabeledEdit::SetBounds(int left, int top, int width, int height)
{
    TEdit::SetBounds(left, top, width, height);
    PlaceLabel();
}

void TLabeledEdit::PlaceLabel()
{
    // Works upwards from the field's top edge in pixels: a label 15 high over a field at 60 starts
    // at 45 less the spacing. It has to be called again whenever the field moves or the label's
    // size changes.
    label_->SetNativeBounds(Left(), Top() - label_->Height() - kLabelSpacing, label_->Width(),
                            label_->Height());
}

void TLabeledEdit::Rescale()
{
    // The label's place depends on the field's new position and on its own new size, so it is
    // placed after both are rescaled.
    TEdit::Rescale();
    label_->Rescale();
    PlaceLabel();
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
