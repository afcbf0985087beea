#include "vcl/win32/application.h"

#include "vcl/texts.h"
#include "vcl/win32/form.h"
#include "vcl/win32/native.h"

namespace vcl {

TApplication Application;

namespace {

HHOOK buttonHook = nullptr;
HHOOK repeatHook = nullptr;

// The box's one button speaks Spanish whatever the system's language.
LRESULT CALLBACK SpanishButton(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        auto box = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        GetClassNameW(box, className, 16);
        if (std::wstring_view(className) == L"#32770")
            SetDlgItemTextW(box, IDOK, WideFromUtf8(texts::kOk).c_str());
    }
    return CallNextHookEx(buttonHook, code, wParam, lParam);
}

// A held key's repeats never reach the box: only a press made while it is
// open answers it, as a held key clicks a button only once (the repeats of
// Enter that opened the box would close it at once). Its release goes on.
LRESULT CALLBACK DropRepeats(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == MSGF_DIALOGBOX) {
        const MSG &msg = *reinterpret_cast<const MSG *>(lParam);
        const bool press = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN
                           || msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
        if (press && (msg.lParam & (LPARAM{1} << 30))) // the key was already down
            return TRUE;
    }
    return CallNextHookEx(repeatHook, code, wParam, lParam);
}

// The system's message box, modal for the whole program, with one button;
// the focus goes back where it was once it is closed.
void Box(const std::wstring &text, const std::wstring &caption, UINT icon)
{
    HWND owner = GetActiveWindow();
    if (!owner && Application.MainForm())
        owner = Application.MainForm()->Handle();
    HWND focus = GetFocus();
    HHOOK outer = buttonHook, outerRepeats = repeatHook;
    buttonHook = SetWindowsHookExW(WH_CBT, SpanishButton, nullptr, GetCurrentThreadId());
    repeatHook = SetWindowsHookExW(WH_MSGFILTER, DropRepeats, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | icon | MB_APPLMODAL);
    UnhookWindowsHookEx(repeatHook);
    UnhookWindowsHookEx(buttonHook);
    buttonHook = outer;
    repeatHook = outerRepeats;
    if (focus && IsWindow(focus) && IsWindowEnabled(focus) && IsWindowVisible(focus))
        ::SetFocus(focus);
}

} // namespace

std::string TApplication::Title() const
{
    if (!title_.empty())
        return title_;
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring_view name(path);
    name = name.substr(name.find_last_of(L"\\/") + 1);
    return Utf8FromWide(name.substr(0, name.rfind(L'.')));
}

void TApplication::Handle(void *message)
{
    MSG &msg = *static_cast<MSG *>(message);
    // Bit 29 of a key message: Alt was held.
    const bool alt = (msg.lParam & (LPARAM{1} << 29)) != 0;
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN
        || (msg.message == WM_SYSCHAR && alt)) {
        auto *form = dynamic_cast<TForm *>(TWinControl::FromHandle(GetAncestor(msg.hwnd, GA_ROOT)));
        if (form && IsWindowEnabled(form->Handle())) {
            if (msg.message == WM_SYSCHAR) {
                if (form->PreProcessSystemCharacter(static_cast<wchar_t>(msg.wParam)))
                    return;
            } else if (form->PreProcessKey(msg.wParam, msg.lParam)) {
                // The system still sees a key the window took while Alt was
                // held: otherwise it takes the release of Alt for Alt pressed
                // alone, and the window menu eats the next key.
                if (msg.message == WM_SYSKEYDOWN && alt)
                    DefWindowProcW(form->Handle(), WM_SYSKEYDOWN, msg.wParam, msg.lParam);
                return;
            }
        }
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void TApplication::Run()
{
    if (!MainForm())
        return;
    MainForm()->Show();
    MSG msg;
    while (!terminated_) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            terminated_ = true;
            break;
        }
        Handle(&msg);
    }
}

void TApplication::ProcessMessages()
{
    MSG msg;
    while (!terminated_ && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            break;
        }
        Handle(&msg);
    }
}

void TApplication::Terminate()
{
    // Queued like any message, so what is already queued is handled first.
    // A menu open meanwhile (a field's) is closed: some systems' menu loops
    // take the request to end for themselves and stay open.
    terminationAsked_ = true;
    EndMenu();
    PostQuitMessage(0);
}

void TApplication::RenewTermination()
{
    // A menu's loop ends on the request and may keep it: the window would
    // stay open with nothing left to close it.
    if (terminationAsked_ && !terminated_)
        PostQuitMessage(0);
}

void TApplication::DestroyForms()
{
    FormList::DestroyForms();
    terminated_ = false;
    terminationAsked_ = false;
}

void TApplication::HandleException(const std::exception &e)
{
    // A pressed button is released before the box opens.
    if (HWND captured = GetCapture()) {
        ReleaseCapture();
        SendMessageW(captured, BM_SETSTATE, FALSE, 0);
    }
    ShowException(e);
}

void TApplication::ShowException(const std::exception &e)
{
    Box(WideFromUtf8(ErrorBoxText(e)), WideFromUtf8(Title()), MB_ICONERROR);
}

void ShowMessage(std::string_view text)
{
    Box(WideFromUtf8(text), WideFromUtf8(Application.Title()), 0);
}

namespace backend {

void ShowLastResortError(const std::exception &e)
{
    Box(WideFromUtf8(LastResortText(e)), WideFromUtf8(texts::kApplicationError), MB_ICONERROR);
}

} // namespace backend

int RunProgram(int /*argc*/, char * /*argv*/[], const std::function<void()> &steps)
{
    return RunSteps(steps);
}

} // namespace vcl
