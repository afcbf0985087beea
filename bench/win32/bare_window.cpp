// The floor for the Windows program's start-up: a bare Win32 window of the
// same frame and client size with 72 native controls of the same classes
// (groups, labels, fields, buttons, check boxes, radio buttons) in the
// window's three fonts, and nothing else: no form, no rules, no layer. It
// carries the program's manifest, so its controls are the same common
// controls.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

int main()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_CLOSE) {
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcW(w, m, wp, lp);
    };
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"Bare";
    RegisterClassExW(&wc);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    RECT r{0, 0, 726, 574};
    AdjustWindowRectEx(&r, style, FALSE, 0);
    HWND window = CreateWindowExW(0, L"Bare", L"Bare", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                  r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance,
                                  nullptr);
    // The window's three fonts: Arial bold, 11, 13 and 15 pixels.
    auto arial = [](int pixels) {
        return CreateFontW(-pixels, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                           L"Arial");
    };
    HFONT fonts[] = {arial(11), arial(13), arial(15)};
    // 7 groups, 26 labels, 25 fields, 7 buttons, 3 check boxes, 6 radio buttons.
    struct Kind
    {
        const wchar_t *cls;
        DWORD style;
        DWORD exStyle;
        int count;
    } kinds[] = {{L"BUTTON", BS_GROUPBOX, 0, 7},
                 {L"STATIC", SS_LEFT, 0, 26},
                 {L"EDIT", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 25},
                 {L"BUTTON", BS_PUSHBUTTON, 0, 7},
                 {L"BUTTON", BS_CHECKBOX, 0, 3},
                 {L"BUTTON", BS_RADIOBUTTON, 0, 6}};
    int n = 0;
    for (const Kind &k : kinds)
        for (int i = 0; i < k.count; ++i, ++n) {
            HWND c = CreateWindowExW(k.exStyle, k.cls, L"Control", WS_CHILD | WS_VISIBLE | k.style,
                                     8 + (n % 6) * 118, 8 + (n / 6) * 46, 110, 22, window, nullptr,
                                     instance, nullptr);
            HFONT font = k.cls[0] == L'S' ? fonts[1 + i % 2] : fonts[0];
            SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
