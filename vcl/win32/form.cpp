#include "vcl/win32/form.h"

#include "vcl/win32/application.h"
#include "vcl/win32/native.h"

#include <algorithm>
#include <cwctype>

namespace vcl {

namespace {

bool Down(int virtualKey)
{
    return GetKeyState(virtualKey) < 0;
}

// The letter, digit or sign a key stands for, upper case; 0 for none.
char16_t LetterOf(std::uintptr_t virtualKey)
{
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return static_cast<char16_t>(virtualKey);
    const UINT c = MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_CHAR) & 0x7FFF;
    if (c <= L' ' || c == 0x7F)
        return u'\0';
    return static_cast<char16_t>(std::towupper(static_cast<wint_t>(c)));
}

rules::Key RulesKey(std::uintptr_t virtualKey)
{
    rules::Key::Name name = rules::Key::Other;
    const bool shift = Down(VK_SHIFT);
    switch (virtualKey) {
    case VK_TAB:
        name = shift ? rules::Key::Backtab : rules::Key::Tab;
        break;
    case VK_LEFT:
        name = rules::Key::Left;
        break;
    case VK_RIGHT:
        name = rules::Key::Right;
        break;
    case VK_UP:
        name = rules::Key::Up;
        break;
    case VK_DOWN:
        name = rules::Key::Down;
        break;
    case VK_RETURN:
        name = rules::Key::Return;
        break;
    case VK_ESCAPE:
        name = rules::Key::Escape;
        break;
    default:
        break;
    }
    return {name, LetterOf(virtualKey), shift, Down(VK_CONTROL), Down(VK_MENU)};
}

const wchar_t kFormClass[] = L"Quenvaro.Form";

// The window class of forms: the program's icon MAINICON in both sizes.
void RegisterFormClass()
{
    static bool registered = false;
    if (registered)
        return;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.hIcon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                             GetSystemMetrics(SM_CXICON),
                                             GetSystemMetrics(SM_CYICON), 0));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFormClass;
    RegisterClassExW(&wc);
    registered = true;
}

constexpr DWORD kFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// The pixels per inch of the screen as the system reports them to the program.
unsigned SystemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<unsigned>(dpi) : 96;
}

// Asked of the system where it has the question (Windows 10 from 1607 on,
// Wine), so that the program still starts on older versions.
template<typename Function>
Function FromUser32(const char *name)
{
    return reinterpret_cast<Function>(
            reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// The pixels per inch of the screen a window stands on.
unsigned WindowDpi(HWND window)
{
    static const auto getDpiForWindow = FromUser32<UINT(WINAPI *)(HWND)>("GetDpiForWindow");
    const UINT dpi = getDpiForWindow ? getDpiForWindow(window) : 0;
    return dpi > 0 ? dpi : SystemDpi();
}

// The outer rectangle of a window around a client rectangle, at a resolution.
void AdjustForDpi(RECT &r, DWORD style, unsigned dpi)
{
    static const auto adjustForDpi = FromUser32<BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT)>(
            "AdjustWindowRectExForDpi");
    if (!adjustForDpi || !adjustForDpi(&r, style, FALSE, 0, dpi))
        AdjustWindowRectEx(&r, style, FALSE, 0);
}

// The reference font's height at a resolution: 13 pixels at 96 per inch.
int ScaleTFor(unsigned dpi)
{
    return MulDiv(TForm::kDesignScaleT, static_cast<int>(dpi), 96);
}

} // namespace

TForm::TForm() : FormBase(nullptr), dpi_(SystemDpi())
{
    scaleT_ = ScaleTFor(dpi_);
    RegisterFormClass();
    // Made with its first control, once its caption, size and place are known.
    DeferHandle(kFormClass, kFrameStyle | WS_MINIMIZEBOX);
    SetVisible(false);
}

void TForm::Created()
{
    // The window's own icons too, which the taskbar and task switcher ask for.
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, GetClassLongPtrW(Handle(), GCLP_HICON));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, GetClassLongPtrW(Handle(), GCLP_HICONSM));
    // Made on a screen of another resolution than the system's.
    if (const unsigned dpi = WindowDpi(Handle()); dpi != dpi_)
        ChangeDpi(dpi, nullptr);
}

TForm::~TForm()
{
    // The controls go first, children before their group boxes; nothing the
    // window's last messages look at refers to them any more.
    lastFocus_ = nullptr;
    ForgetControls();
    while (!owned_.empty())
        owned_.pop_back();
}

void TForm::SetCaption(std::string_view caption)
{
    caption_ = caption;
    SetNativeText(WideFromUtf8(caption));
}

void TForm::SetFixedClientSize(int width, int height, bool minimizeBox)
{
    clientWidth_ = width;
    clientHeight_ = height;
    frameStyle_ = kFrameStyle | (minimizeBox ? WS_MINIMIZEBOX : 0);
    int outerWidth = 0, outerHeight = 0;
    OuterSize(dpi_, outerWidth, outerHeight);
    // Sized and placed centred in one go; shown there later.
    const rules::Place place = rules::Centred(
            GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), outerWidth, outerHeight);
    centred_ = true;
    if (!HasHandle()) {
        style_ = frameStyle_;
        left_ = place.left;
        top_ = place.top;
        width_ = outerWidth;
        height_ = outerHeight;
        return;
    }
    SetWindowLongPtrW(Handle(), GWL_STYLE, static_cast<LONG_PTR>(frameStyle_));
    SetWindowPos(Handle(), nullptr, place.left, place.top, outerWidth, outerHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TForm::OuterSize(unsigned dpi, int &width, int &height) const
{
    RECT r{0, 0, MulDiv(clientWidth_, scaleT_, kDesignScaleT),
           MulDiv(clientHeight_, scaleT_, kDesignScaleT)};
    AdjustForDpi(r, frameStyle_, dpi);
    width = r.right - r.left;
    height = r.bottom - r.top;
}

void TForm::ChangeDpi(unsigned dpi, const int *leftTop)
{
    dpi_ = dpi;
    scaleT_ = ScaleTFor(dpi);
    // Parents come before their children in creation order: a control that
    // takes its parent's font finds it already at the new scale.
    for (TWinControl *c : Controls())
        c->Rescale();
    int outerWidth = 0, outerHeight = 0;
    OuterSize(dpi, outerWidth, outerHeight);
    width_ = outerWidth;
    height_ = outerHeight;
    if (leftTop) {
        left_ = leftTop[0];
        top_ = leftTop[1];
    }
    if (HasHandle()) {
        SetWindowPos(Handle(), nullptr, left_, top_, outerWidth, outerHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE | (leftTop ? 0 : SWP_NOMOVE));
        // The frame is the system's: where it is not yet drawn at the new
        // scale, the client area still gets exactly the scale's size.
        RECT client;
        GetClientRect(Handle(), &client);
        const int wantWidth = MulDiv(clientWidth_, scaleT_, kDesignScaleT);
        const int wantHeight = MulDiv(clientHeight_, scaleT_, kDesignScaleT);
        if (client.right != wantWidth || client.bottom != wantHeight) {
            width_ = outerWidth + wantWidth - static_cast<int>(client.right);
            height_ = outerHeight + wantHeight - static_cast<int>(client.bottom);
            SetWindowPos(Handle(), nullptr, 0, 0, width_, height_,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        }
        InvalidateRect(Handle(), nullptr, TRUE);
    }
}

void TForm::CentreOnScreen()
{
    RECT outer;
    GetWindowRect(Handle(), &outer);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const rules::Place place = rules::Centred(screenWidth, screenHeight, outer.right - outer.left,
                                              outer.bottom - outer.top);
    SetWindowPos(Handle(), nullptr, place.left, place.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::Show()
{
    if (!shownOnce_) {
        shownOnce_ = true;
        if (!centred_)
            CentreOnScreen();
    }
    visible_ = true;
    ShowWindow(Handle(), SW_SHOW); // shown and activated in one step
    SetForegroundWindow(Handle());
    UpdateWindow(Handle());
}

void TForm::RegisterControl(TWinControl *control, int tabOrder)
{
    FormBase::RegisterControl(control, tabOrder);
    owned_.emplace_back(control);
    control->Handle(); // made now, as described, in creation order
}

rules::Kind TForm::KindOf(const TWinControl *control)
{
    return KindByClass<TGroupBox, TLabel, TEdit, TCheckBox, TRadioButton>(control);
}

bool TForm::IsChecked(const TWinControl *control)
{
    if (auto *check = dynamic_cast<const TCheckBox *>(control))
        return check->Checked();
    return static_cast<const TRadioButton *>(control)->Checked();
}

std::u16string TForm::MarkedCaption(const TWinControl *control)
{
    std::string caption;
    if (auto *button = dynamic_cast<const TButton *>(control))
        caption = button->Caption();
    else if (auto *check = dynamic_cast<const TCheckBox *>(control))
        caption = check->Caption();
    return std::u16string(AsUtf16(WideFromUtf8(caption)));
}

TWinControl *TForm::FocusedControl() const
{
    TWinControl *focus = FromHandle(GetFocus());
    return focus && focus != this && focus->Form() == this ? focus : nullptr;
}

void TForm::Select(TWinControl *control)
{
    static_cast<TRadioButton *>(control)->SetChecked(true);
}

void TForm::ClickControl(TWinControl *control)
{
    ClickChoice<TButton, TCheckBox, TRadioButton>(control);
}

bool TForm::PreProcessKey(std::uintptr_t virtualKey, std::intptr_t keyData)
{
    rules::Key k = RulesKey(virtualKey);
    k.repeat = (keyData & (1 << 30)) != 0; // the key was already down
    // An access letter with Alt is offered when the system turns the key
    // into its character (PreProcessSystemCharacter), as dialogs do: the
    // letter is then the keyboard layout's, and the system sees the key, so
    // that releasing Alt is not taken for Alt pressed alone.
    if (k.name == rules::Key::Other && k.letter != 0 && k.alt && !k.control && !k.repeat)
        return false;
    bool handled = true;
    Guarded([&] { handled = Carry(KeyCommand(k, FocusedControl())); });
    return handled;
}

bool TForm::PreProcessSystemCharacter(wchar_t character)
{
    // Alt+Space opens the window menu; with Ctrl too it is AltGr, which
    // types (and never reaches here as a system character).
    if (character == L' ' || Down(VK_CONTROL))
        return false;
    if (character < L' ' || character == 0x7F)
        return true;
    const auto letter = static_cast<char16_t>(std::towupper(static_cast<wint_t>(character)));
    // A letter no control takes does nothing, not even the system's beep.
    Guarded([&] { Carry(LetterCommand(letter)); });
    return true;
}

bool TForm::ShowFieldMenuAt(int screenX, int screenY)
{
    const POINT p{screenX, screenY};
    for (TWinControl *c : Controls()) {
        auto *field = dynamic_cast<TEdit *>(c);
        if (!field || CanFocus(field) || !IsWindowVisible(field->Handle()))
            continue;
        RECT r;
        GetWindowRect(field->Handle(), &r);
        if (PtInRect(&r, p)) {
            field->ShowContextMenu(screenX, screenY);
            return true;
        }
    }
    return false;
}

void TForm::Activated()
{
    // Back to the control that had the focus, or the first tab stop.
    if (lastFocus_ && IndexOf(lastFocus_) >= 0 && CanFocus(lastFocus_)) {
        ::SetFocus(lastFocus_->Handle());
        return;
    }
    Guarded([this] { SelectNext(true); });
}

LRESULT TForm::WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        // The control to go back to is known from its own focus messages:
        // when the window is minimised the system takes the focus away
        // before it reports the deactivation.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) // not minimised
            Activated();
        return 0;
    case WM_CLOSE:
        Guarded([this] { Close(); });
        return 0;
    case WM_DPICHANGED: {
        // Moved to a screen of another resolution: drawn at its scale, where
        // the system suggests.
        const auto *suggested = reinterpret_cast<const RECT *>(lParam);
        const int leftTop[2] = {suggested->left, suggested->top};
        ChangeDpi(HIWORD(wParam), leftTop);
        return 0;
    }
    default:
        break;
    }
    return TWinControl::WindowProc(message, wParam, lParam);
}

} // namespace vcl
