// The Windows program's start-up and end through the Win32 backend, in
// process: a normal run ends with exit code 0 and destroys the forms; a
// failure before the message loop shows the last-resort box, captioned
// "Error de la aplicación" with the exception's class and message and the
// error icon, and gives exit code 1; an exception escaping a handler shows
// the error box with the period rule and the program goes on.

#include "forms/parametros_celula/parametros_celula.h"
#include "vcl/application.h"
#include "vcl/win32/native.h"

#include <cstdio>
#include <string>
#include <vector>

using vcl::Application;

namespace {

int failures = 0;

void Check(bool ok, const std::string &what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok)
        ++failures;
}

struct Box
{
    std::string caption, text;
    bool errorIcon;
};
std::vector<Box> boxes;
HHOOK hook = nullptr;

std::string TextOf(HWND w)
{
    wchar_t text[512] = {};
    GetWindowTextW(w, text, 512);
    return vcl::Utf8FromWide(text);
}

// Reads each box as it opens and closes it with Enter.
LRESULT CALLBACK CloseBoxes(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        auto box = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        GetClassNameW(box, className, 16);
        if (std::wstring_view(className) == L"#32770") {
            Box b{TextOf(box), {}, false};
            for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                GetClassNameW(c, className, 16);
                if (_wcsicmp(className, L"Static") != 0)
                    continue;
                if (GetWindowLongW(c, GWL_STYLE) & SS_ICON) {
                    auto icon = reinterpret_cast<HICON>(SendMessageW(c, STM_GETICON, 0, 0));
                    b.errorIcon = b.errorIcon || icon == LoadIconW(nullptr, IDI_ERROR);
                } else if (b.text.empty()) {
                    b.text = TextOf(c);
                }
            }
            boxes.push_back(b);
            PostMessageW(GetDlgItem(box, IDOK), WM_KEYDOWN, VK_RETURN, 1);
        }
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

} // namespace

int main(int argc, char *argv[])
{
    hook = SetWindowsHookExW(WH_CBT, CloseBoxes, nullptr, GetCurrentThreadId());

    // A normal run: the window opens, "&SALIR" ends the loop.
    int code = vcl::RunProgram(argc, argv, [] {
        Application.SetTitle("Quenvaro");
        Application.CreateForm(F_parametrosCelula);
        PostMessageW(F_parametrosCelula->B_salir->Handle(), BM_CLICK, 0, 0);
        Application.Run();
    });
    Check(code == 0, "a normal end gives exit code 0");
    Check(Application.MainForm() == nullptr, "the forms are destroyed at the end");
    Check(boxes.empty(), "no box on a normal run");

    // A failure before the message loop.
    boxes.clear();
    code = vcl::RunProgram(argc, argv, [] { throw vcl::EInvalidOperation("Sin ventana"); });
    Check(code == 1, "a failure at start-up gives exit code 1");
    Check(boxes.size() == 1 && boxes[0].caption == "Error de la aplicación"
                  && boxes[0].text == "EInvalidOperation: Sin ventana" && boxes[0].errorIcon,
          "the last-resort box names the exception's class and message, with the error icon");

    // An exception escaping a handler: the error box, and the program goes on.
    boxes.clear();
    code = vcl::RunProgram(argc, argv, [] {
        Application.SetTitle("Quenvaro");
        Application.CreateForm(F_parametrosCelula);
        vcl::Guarded([] { throw quenvaro::EZeroDivide(); });
        vcl::Guarded([] { throw quenvaro::Exception("Termina en punto."); });
        PostMessageW(F_parametrosCelula->B_salir->Handle(), BM_CLICK, 0, 0);
        Application.Run();
    });
    Check(code == 0, "a handler's exception does not end the program");
    Check(boxes.size() == 2 && boxes[0].caption == "Quenvaro"
                  && boxes[0].text == "División de coma flotante por cero." && boxes[0].errorIcon
                  && boxes[1].text == "Termina en punto.",
          "the error box: application title, the message with the period rule, the error icon");

    UnhookWindowsHookEx(hook);
    return failures == 0 ? 0 : 1;
}
