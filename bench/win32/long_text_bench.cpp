// Long texts in a field of the Windows window, under Wine: how long a paste
// takes until the window is idle again (drawn included), and a click on a
// section's button with such a field. Beside it, the same paste into a bare
// system EDIT control, the field the window drew with before.
//   tools/wine-run.sh build/windows/bench/win32/long_text_bench.exe [characters ...]
//   (default 10000 30000 100000 1000000 10000000; the system EDIT only to 100000)

#include "forms/parametros_celula/parametros_celula.h"
#include "vcl/application.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Until nothing is left to do: every message handled and every window drawn.
void Idle(HWND window)
{
    for (;;) {
        UpdateWindow(window);
        MSG msg;
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// A number the convert click reads digit by digit: zeros, then a five.
std::string Number(long n)
{
    return std::string(static_cast<std::size_t>(n - 1), '0') + '5';
}

void MeasureWindow(long n)
{
    TF_parametrosCelula form;
    form.Show();
    Idle(form.Handle());
    form.Cb_temperaturas->SetChecked(true);
    Idle(form.Handle());
    vcl::CopyToClipboard(Number(n));
    form.E_centigrados->SetFocus();
    Idle(form.Handle());

    auto start = Clock::now();
    SendMessageW(form.E_centigrados->Handle(), WM_CHAR, 0x16, 0); // Ctrl+V
    Idle(form.Handle());
    const double paste = Since(start);

    start = Clock::now();
    form.B_convertir->Click();
    Idle(form.Handle());
    const double click = Since(start);

    if (form.E_kelvin->Text() != "278.00")
        std::fprintf(stderr, "unexpected conversion: %s\n", form.E_kelvin->Text().c_str());
    std::printf("%9ld chars: window's field: paste to idle %9.1f ms, convert click %7.1f ms\n", n,
                paste, click);
    std::fflush(stdout);
}

void MeasureSystemEdit(long n)
{
    HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                WS_OVERLAPPED | WS_VISIBLE | ES_AUTOHSCROLL, 100, 100, 120, 40,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    Idle(edit);
    const std::string digits = Number(n);
    const std::wstring text(digits.begin(), digits.end());
    const auto start = Clock::now();
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    Idle(edit);
    std::printf("%9ld chars: system EDIT:    paste to idle %9.1f ms\n", n, Since(start));
    std::fflush(stdout);
    DestroyWindow(edit);
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    vcl::Application.SetTitle("Quenvaro");
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::wcstol(argv[i], nullptr, 10));
    if (sizes.empty())
        sizes = {10'000, 30'000, 100'000, 1'000'000, 10'000'000};
    for (long n : sizes) {
        MeasureWindow(n);
        if (n <= 100'000)
            MeasureSystemEdit(n);
    }
    return 0;
}
