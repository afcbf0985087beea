#include "vcl/win32/edit.h"

#include "vcl/program.h"
#include "vcl/win32/accessible.h"
#include "vcl/win32/application.h"
#include "vcl/win32/form.h"
#include "vcl/win32/native.h"

#include <algorithm>
#include <functional>

namespace vcl {

namespace {

const wchar_t kEditClass[] = L"Quenvaro.Edit";

void RegisterEditClass()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpszClassName = kEditClass;
    RegisterClassExW(&wc);
    registered = true;
}

bool Down(int key)
{
    return GetKeyState(key) < 0;
}

// The system field's timer while a selection is dragged past an edge: the
// caret goes on a character each tick, the mouse still or not.
constexpr UINT_PTR kDragTimer = 1;
constexpr UINT kDragInterval = 100; // milliseconds

// The clipboard's text, a NUL within it included (the paste rule shows it):
// every character its memory holds, less the NULs that end it.
class SystemClipboard final : public FieldClipboard
{
public:
    explicit SystemClipboard(const TWinControl *field) : field_(field) { }
    std::u16string Text() override
    {
        std::u16string text;
        if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(field_->Handle()))
            return text;
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
            if (auto *chars = static_cast<const char16_t *>(GlobalLock(data))) {
                std::u16string_view all(chars, GlobalSize(data) / sizeof(char16_t));
                text = all.substr(0, all.find_last_not_of(u'\0') + 1);
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return text;
    }
    void SetText(std::u16string_view text) override { CopyWideToClipboard(AsWide(text)); }

private:
    const TWinControl *field_;
};

// The system's theme, where one is active: the few entries the border needs,
// looked up once. Without the library or a theme the field keeps the classic
// sunken edge.
struct Theme
{
    using Open = HANDLE(WINAPI *)(HWND, LPCWSTR);
    using Close = HRESULT(WINAPI *)(HANDLE);
    using Draw = HRESULT(WINAPI *)(HANDLE, HDC, int, int, const RECT *, const RECT *);
    Open open = nullptr;
    Close close = nullptr;
    Draw draw = nullptr;
};

const Theme &ThemeLibrary()
{
    static const Theme theme = [] {
        Theme t;
        if (HMODULE library = LoadLibraryW(L"uxtheme.dll")) {
            auto entry = [library](const char *name) {
                return reinterpret_cast<void (*)()>(GetProcAddress(library, name));
            };
            t.open = reinterpret_cast<Theme::Open>(entry("OpenThemeData"));
            t.close = reinterpret_cast<Theme::Close>(entry("CloseThemeData"));
            t.draw = reinterpret_cast<Theme::Draw>(entry("DrawThemeBackground"));
        }
        return t;
    }();
    return theme;
}

// The theme's border of an edit field without scroll bars, by its state.
constexpr int kEditBorderPart = 6;
constexpr int kBorderNormal = 1, kBorderFocused = 3, kBorderDisabled = 4;

} // namespace

TEdit::TEdit(TWinControl *parent)
    : TWinControl(parent), clipboard_(std::make_unique<SystemClipboard>(this))
{
    RegisterEditClass();
    DeferHandle(kEditClass, WS_CHILD | WS_TABSTOP, WS_EX_CLIENTEDGE);
}

TEdit::~TEdit()
{
    if (theme_)
        ThemeLibrary().close(theme_);
}

void TEdit::Created()
{
    OpenTheme();
}

void TEdit::OpenTheme()
{
    const Theme &library = ThemeLibrary();
    if (theme_)
        library.close(theme_);
    theme_ = library.open && library.close && library.draw ? library.open(Handle(), L"Edit")
                                                           : nullptr;
}

std::wstring TEdit::WideText() const
{
    return std::wstring(AsWide(field_.Text()));
}

void TEdit::SetText(std::string_view text)
{
    Edit([&] { field_.SetText(rules::FromFieldText(text)); });
}

void TEdit::Select(std::size_t anchor, std::size_t caret)
{
    Edit([&] { field_.Select(anchor, caret); });
}

template<typename Action>
void TEdit::Edit(Action action)
{
    const unsigned long revision = field_.Revision();
    const std::size_t caret = field_.Caret(), anchor = field_.Anchor(), first = field_.FirstShown();
    action();
    const bool changed = field_.Revision() != revision;
    const bool moved = field_.Caret() != caret;
    const bool selected = moved || field_.Anchor() != anchor;
    if (!HasHandle() || !(changed || selected || field_.FirstShown() != first))
        return;
    if (changed || moved)
        field_.KeepCaretShown(TextWidth(),
                              [this](std::size_t from, int width) { return Extents(from, width); });
    InvalidateRect(Handle(), nullptr, TRUE);
    PlaceCaret();
    // What the system's field tells a screen reader, and the caret's move,
    // which not every version of the system reports from its caret itself.
    if (changed)
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, Handle(), OBJID_CLIENT, CHILDID_SELF);
    if (selected)
        NotifyWinEvent(EVENT_OBJECT_TEXTSELECTIONCHANGED, Handle(), OBJID_CLIENT, CHILDID_SELF);
    if (moved && GetFocus() == Handle())
        NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, Handle(), OBJID_CARET, CHILDID_SELF);
}

bool TEdit::KeyDown(unsigned key, bool alt)
{
    LineEdit::Key name;
    switch (key) {
    case VK_LEFT:
        name = LineEdit::Key::Left;
        break;
    case VK_RIGHT:
        name = LineEdit::Key::Right;
        break;
    case VK_UP:
        name = LineEdit::Key::Up;
        break;
    case VK_DOWN:
        name = LineEdit::Key::Down;
        break;
    case VK_HOME:
        name = LineEdit::Key::Home;
        break;
    case VK_END:
        name = LineEdit::Key::End;
        break;
    case VK_BACK:
        name = LineEdit::Key::Backspace;
        break;
    case VK_DELETE:
        name = LineEdit::Key::Delete;
        break;
    case VK_INSERT:
        name = LineEdit::Key::Insert;
        break;
    default:
        return false;
    }
    bool taken = false;
    Edit([&] { taken = field_.OnKey(name, Down(VK_SHIFT), Down(VK_CONTROL), alt, *clipboard_); });
    return taken;
}

bool TEdit::Character(wchar_t c)
{
    // Ctrl with a letter arrives as its control character, whatever the
    // keyboard's layout puts the letter on.
    char16_t letter = 0;
    switch (c) {
    case 0x01:
        letter = u'A';
        break;
    case 0x03:
        letter = u'C';
        break;
    case 0x16:
        letter = u'V';
        break;
    case 0x18:
        letter = u'X';
        break;
    case 0x1A:
        letter = u'Z';
        break;
    default:
        break;
    }
    if (letter) {
        Edit([&] {
            field_.OnKey(LineEdit::Key::Letter, Down(VK_SHIFT), true, false, *clipboard_, letter);
        });
        return true;
    }
    // Any other character goes by the typed-text rule: a control character
    // (Backspace and Enter among them) types nothing; a character typed with
    // Ctrl (a space) or with AltGr types as the system's field types it.
    const char16_t typed = static_cast<char16_t>(c);
    Edit([&] { field_.Type(std::u16string_view(&typed, 1)); });
    return true;
}

void TEdit::MouseDown(int x, bool shift, bool twice)
{
    if (GetFocus() != Handle())
        ::SetFocus(Handle()); // a click only places the caret
    const auto measure = [this](std::size_t from, int width) {
        return Extents(from, width);
    };
    const std::size_t at = field_.PositionAt(x - Margin(), TextWidth(), measure);
    if (twice) {
        const LineEdit::Span word = field_.WordAt(at);
        Select(word.from, word.to);
        return;
    }
    Edit([&] { field_.MoveCaret(at, shift); });
    dragging_ = true;
    dragX_ = x;
    SetCapture(Handle());
    SetTimer(Handle(), kDragTimer, kDragInterval, nullptr);
}

void TEdit::Drag(int x, bool tick)
{
    dragX_ = x;
    const int offset = x - Margin(), width = TextWidth();
    Edit([&] {
        // Past an edge the caret waits there; each tick of the timer takes
        // it a character on, and the text scrolls with it.
        if (tick && offset < 0)
            field_.MoveCaret(field_.Previous(std::min(field_.Caret(), field_.FirstShown())), true);
        else if (tick && offset > width)
            field_.MoveCaret(field_.Next(field_.Caret()), true);
        else if (!tick)
            field_.MoveCaret(
                    field_.PositionAt(std::clamp(offset, 0, width), width,
                                      [this](std::size_t from, int w) { return Extents(from, w); }),
                    true);
    });
}

void TEdit::EndDrag()
{
    if (!dragging_)
        return;
    dragging_ = false;
    KillTimer(Handle(), kDragTimer);
    if (GetCapture() == Handle())
        ReleaseCapture();
}

int TEdit::Margin() const
{
    const int scale = Form() ? Form()->ScaleT() : TForm::kDesignScaleT;
    return MulDiv(2, scale, TForm::kDesignScaleT);
}

int TEdit::TextWidth() const
{
    RECT client;
    GetClientRect(Handle(), &client);
    return std::max(1, static_cast<int>(client.right) - 2 * Margin());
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
    return std::max(0, (static_cast<int>(client.bottom) - LineHeight()) / 2);
}

std::vector<int> TEdit::Extents(std::size_t from, int width) const
{
    // Every character is at least a pixel wide: no more than `width` + 1 of
    // them can show, however long the text.
    const std::u16string &text = field_.Text();
    const std::size_t count = std::min(text.size() - std::min(from, text.size()),
                                       static_cast<std::size_t>(std::max(width, 0)) + 1);
    std::vector<int> extents(count);
    if (count == 0)
        return extents;
    HDC dc = GetDC(Handle());
    HGDIOBJ old = SelectObject(dc, FontHandle());
    SIZE size;
    GetTextExtentExPointW(dc, AsWide(text).data() + from, static_cast<int>(count), 0, nullptr,
                          extents.data(), &size);
    SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
    return extents;
}

void TEdit::PlaceCaret()
{
    if (!HasHandle() || GetFocus() != Handle())
        return;
    int x = Margin();
    if (const std::size_t first = field_.FirstShown(); field_.Caret() > first) {
        RECT client;
        GetClientRect(Handle(), &client);
        const std::vector<int> extents = Extents(first, static_cast<int>(client.right));
        const std::size_t offset = std::min(field_.Caret() - first, extents.size());
        x += offset > 0 ? extents[offset - 1] : 0;
    }
    SetCaretPos(x, TextTop());
}

void TEdit::Paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    RECT client;
    GetClientRect(Handle(), &client);
    const bool enabled = IsWindowEnabled(Handle()) != FALSE;
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ old = SelectObject(dc, FontHandle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    const int margin = Margin(), top = TextTop();
    const std::size_t first = field_.FirstShown();
    const std::vector<int> extents = Extents(first, static_cast<int>(client.right));
    const wchar_t *text = AsWide(field_.Text()).data();
    RECT area{margin, 0, client.right - margin, client.bottom};
    if (!extents.empty())
        ExtTextOutW(dc, margin, top, ETO_CLIPPED, &area, text + first,
                    static_cast<UINT>(extents.size()), nullptr);
    // The selection, on the highlight colour while the field has the focus.
    const std::size_t from = std::max(field_.SelectionStart(), first);
    const std::size_t to = std::min(field_.SelectionEnd(), first + extents.size());
    if (from < to && GetFocus() == Handle()) {
        const int left = margin + (from > first ? extents[from - first - 1] : 0);
        const int right = margin + extents[to - first - 1];
        RECT selection{left, 0, std::min(right, static_cast<int>(area.right)), client.bottom};
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        ExtTextOutW(dc, left, top, ETO_CLIPPED | ETO_OPAQUE, &selection, text + from,
                    static_cast<UINT>(to - from), nullptr);
    }
    SelectObject(dc, old);
    EndPaint(Handle(), &ps);
}

void TEdit::PaintBorder()
{
    // The theme's border over the frame, the client area left out.
    HDC dc = GetWindowDC(Handle());
    RECT outer, client;
    GetWindowRect(Handle(), &outer);
    GetClientRect(Handle(), &client);
    POINT origin{0, 0};
    ClientToScreen(Handle(), &origin);
    const int dx = origin.x - outer.left, dy = origin.y - outer.top;
    OffsetRect(&outer, -outer.left, -outer.top);
    ExcludeClipRect(dc, dx, dy, dx + client.right, dy + client.bottom);
    const int state = !IsWindowEnabled(Handle()) ? kBorderDisabled
                      : GetFocus() == Handle()   ? kBorderFocused
                                                 : kBorderNormal;
    ThemeLibrary().draw(theme_, dc, kEditBorderPart, state, &outer, nullptr);
    ReleaseDC(Handle(), dc);
}

LRESULT TEdit::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // painted whole in WM_PAINT
    case WM_NCPAINT:
        if (!theme_)
            break; // the classic sunken edge
        PaintBorder();
        return 0;
    case WM_THEMECHANGED:
        OpenTheme();
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case WM_SETFONT:
        InvalidateRect(Handle(), nullptr, TRUE);
        return 0;
    case WM_SIZE:
        Edit([this] {
            field_.KeepCaretShown(TextWidth(), [this](std::size_t from, int width) {
                return Extents(from, width);
            });
        });
        return 0;
    case WM_ENABLE:
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        return 0;
    case WM_SETFOCUS:
        CreateCaret(Handle(), nullptr, 1, LineHeight());
        PlaceCaret();
        ::ShowCaret(Handle());
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        break; // the form hears of it too
    case WM_KILLFOCUS:
        DestroyCaret();
        EndDrag();
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        return 0;
    // The system field's messages for its text, selection and edit commands.
    case WM_SETTEXT:
        SetText(rules::FieldText(
                AsUtf16(lParam ? reinterpret_cast<const wchar_t *>(lParam) : L"")));
        return TRUE;
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(field_.Text().size());
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam)
            return 0;
        const std::size_t n = std::min<std::size_t>(field_.Text().size(), wParam - 1);
        auto *out = reinterpret_cast<wchar_t *>(lParam);
        std::copy_n(AsWide(field_.Text()).data(), n, out);
        out[n] = L'\0';
        return static_cast<LRESULT>(n);
    }
    case EM_GETSEL: {
        const auto from = static_cast<DWORD>(field_.SelectionStart());
        const auto to = static_cast<DWORD>(field_.SelectionEnd());
        if (wParam)
            *reinterpret_cast<DWORD *>(wParam) = from;
        if (lParam)
            *reinterpret_cast<DWORD *>(lParam) = to;
        return MAKELRESULT(std::min<DWORD>(from, 0xFFFF), std::min<DWORD>(to, 0xFFFF));
    }
    case EM_SETSEL: {
        const auto start = static_cast<int>(wParam), end = static_cast<int>(lParam);
        if (start < 0)
            Select(field_.Caret(), field_.Caret()); // no selection
        else
            Select(static_cast<std::size_t>(start),
                   end < 0 ? field_.Text().size() : static_cast<std::size_t>(end));
        return 0;
    }
    case EM_REPLACESEL:
        Edit([&] {
            field_.ReplaceSelection(
                    AsUtf16(lParam ? reinterpret_cast<const wchar_t *>(lParam) : L""));
        });
        return 0;
    case EM_CANUNDO:
        return field_.CanUndo();
    case EM_UNDO:
    case WM_UNDO:
        Edit([this] { field_.Undo(); });
        return TRUE;
    case WM_COPY:
        Edit([this] { field_.Do(FieldCommand::Copy, *clipboard_); });
        return 0;
    case WM_CUT:
        Edit([this] { field_.Do(FieldCommand::Cut, *clipboard_); });
        return 0;
    case WM_CLEAR:
        Edit([this] { field_.Do(FieldCommand::Delete, *clipboard_); });
        return 0;
    case WM_PASTE:
        Edit([this] { field_.Do(FieldCommand::Paste, *clipboard_); });
        return 0;
    case WM_KEYDOWN:
        KeyDown(static_cast<unsigned>(wParam), false);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_BACK && KeyDown(VK_BACK, true)) // Alt+Backspace undoes
            return 0;
        break;
    case WM_CHAR:
        Character(static_cast<wchar_t>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        MouseDown(GET_X_LPARAM(lParam), (wParam & MK_SHIFT) != 0, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        if (dragging_ && (wParam & MK_LBUTTON))
            Drag(GET_X_LPARAM(lParam), false);
        return 0;
    case WM_TIMER:
        if (wParam != kDragTimer)
            break;
        if (dragging_)
            Drag(dragX_, true);
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        EndDrag();
        return 0;
    case WM_RBUTTONDOWN:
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
    const FieldMenuState state{CanFocus(this),
                               field_.CanUndo(),
                               false,
                               field_.HasSelection(),
                               field_.Selected().size() == field_.Text().size(),
                               field_.Text().empty(),
                               IsClipboardFormatAvailable(CF_UNICODETEXT) != 0};
    HMENU menu = CreatePopupMenu();
    std::vector<std::function<void()>> commands;
    auto add = [&](std::string_view caption, bool enabled, std::function<void()> onClick) {
        commands.push_back(std::move(onClick));
        AppendMenuW(menu, MF_STRING | (enabled ? 0 : MF_GRAYED), commands.size(),
                    WideFromUtf8(caption).c_str());
    };
    for (const FieldMenuEntry &entry : FieldMenu(MenuPlatform::Win32, state)) {
        if (entry.separator)
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else
            add(entry.caption, entry.enabled, [this, command = entry.command] {
                Edit([&] { field_.Do(command, *clipboard_); });
            });
    }
    if (TForm *form = Form(); form && !form->FieldMenuItems().empty()) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        for (const TMenuItem &item : form->FieldMenuItems())
            add(item.caption, true, item.onClick);
    }
    HWND owner = Form() ? Form()->Handle() : Handle();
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
    TEdit::Created();
    label_->Handle(); // made beside its edit
}

void TLabeledEdit::SetLabelCaption(std::string_view caption)
{
    label_->SetName(Name() + "_EditLabel");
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
    label_->SetNativeBounds(Left(), Top() - label_->Height() - kLabelSpacing, label_->Width(),
                            label_->Height());
}

void TLabeledEdit::Rescale()
{
    TEdit::Rescale();
    label_->Rescale();
    PlaceLabel();
}

} // namespace vcl
