// The Windows program on a screen of another resolution: started from the
// path given on a system that reports `dpi` pixels per inch, its client area
// and its controls stand where the window's scale puts them. The scale is
// T / 13, T the reference font's height there (13 pixels at 96 per inch:
// 16 at 120, 20 at 144, 26 at 192), and every edge is multiplied by it to the
// nearest pixel. The expected figures are worked out by hand from the form's
// table, not by the program's arithmetic. Exit status 0 when all of it holds.
//   dpi_test quenvaro.exe dpi

#include "probe.h"

#include <cstdio>
#include <string>

using probe::Check;

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace {

struct Rect
{
    long left, top, width, height;
    bool operator==(const Rect &) const = default;
};

std::string Show(const Rect &r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", "
           + std::to_string(r.width) + " x " + std::to_string(r.height) + ")";
}

// Client size, B_salir and GB_SCT in the window, E_Isc in GB_SCT.
struct Expected
{
    int dpi;
    long clientWidth, clientHeight;
    Rect salir, groupBox, isc;
};

constexpr Expected kExpected[] = {
        {96, 726, 574, {420, 429, 105, 23}, {376, 16, 329, 217}, {19, 35, 81, 22}},
        {120, 894, 706, {517, 528, 129, 28}, {463, 20, 405, 267}, {23, 43, 100, 27}},
        {144, 1117, 883, {646, 660, 162, 35}, {578, 25, 507, 333}, {29, 54, 125, 34}},
        {192, 1452, 1148, {840, 858, 210, 46}, {752, 32, 658, 434}, {38, 70, 162, 44}},
};

// A child of `parent` by its text (FindWindowEx looks at direct children only).
HWND Child(HWND parent, const wchar_t *className, const wchar_t *text)
{
    return FindWindowExW(parent, nullptr, className, text);
}

// A window's place relative to the client area of `within`.
Rect PlaceIn(HWND w, HWND within)
{
    RECT r;
    GetWindowRect(w, &r);
    POINT topLeft{r.left, r.top};
    ScreenToClient(within, &topLeft);
    return {topLeft.x, topLeft.y, r.right - r.left, r.bottom - r.top};
}

// The client size and the three controls' places at `e`'s scale.
void CheckScale(HWND w, const Expected &e, const std::string &when)
{
    RECT client;
    GetClientRect(w, &client);
    Check(client.right == e.clientWidth && client.bottom == e.clientHeight,
          "its client area is " + std::to_string(e.clientWidth) + " x "
                  + std::to_string(e.clientHeight) + when + " (it is "
                  + std::to_string(client.right) + " x " + std::to_string(client.bottom) + ")");
    const HWND salir = Child(w, L"Button", L"&SALIR");
    const HWND groupBox = Child(w, L"Button", L" STANDAR CONDITIONS TEST");
    Check(salir && PlaceIn(salir, w) == e.salir,
          "\"&SALIR\" stands at " + Show(e.salir) + when + " (at " + Show(PlaceIn(salir, w)) + ")");
    Check(groupBox && PlaceIn(groupBox, w) == e.groupBox,
          "its group box at " + Show(e.groupBox) + when + " (at " + Show(PlaceIn(groupBox, w))
                  + ")");
    // Isc is the field of the group box that stands highest.
    HWND isc = nullptr;
    for (HWND c = Child(groupBox, probe::kFieldClass, nullptr); c;
         c = FindWindowExW(groupBox, c, probe::kFieldClass, nullptr))
        if (!isc || PlaceIn(c, groupBox).top < PlaceIn(isc, groupBox).top)
            isc = c;
    Check(isc && PlaceIn(isc, groupBox) == e.isc,
          "Isc in it at " + Show(e.isc) + when + " (at " + Show(PlaceIn(isc, groupBox)) + ")");
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: dpi_test quenvaro.exe dpi\n");
        return 2;
    }
    const int dpi = _wtoi(argv[2]);
    const Expected *e = nullptr;
    for (const Expected &candidate : kExpected)
        if (candidate.dpi == dpi)
            e = &candidate;
    if (!e) {
        std::fprintf(stderr, "dpi_test: no figures for %d pixels per inch\n", dpi);
        return 2;
    }
    HDC screen = GetDC(nullptr);
    const int reported = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    Check(reported == dpi, "the system reports " + std::to_string(dpi)
                                   + " pixels per inch (it says " + std::to_string(reported) + ")");

    PROCESS_INFORMATION process = probe::Start(argv[1]);
    const HWND window = probe::WaitForWindow(process.dwProcessId, L"Quenvaro.Form", nullptr);
    Check(window != nullptr, "the window opens");
    if (HWND w = window) {
        Sleep(300);
        CheckScale(w, *e, "");
        // Moved to a screen of another resolution, as Windows tells the
        // window: drawn at that one's scale.
        for (const Expected &other : kExpected) {
            if (other.dpi == dpi)
                continue;
            RECT outer;
            GetWindowRect(w, &outer);
            RECT suggested{outer.left, outer.top, outer.left + 100, outer.top + 100};
            SendMessageW(w, WM_DPICHANGED, MAKEWPARAM(other.dpi, other.dpi),
                         reinterpret_cast<LPARAM>(&suggested));
            CheckScale(w, other, " after a move to " + std::to_string(other.dpi) + " per inch");
        }
        PostMessageW(w, WM_CLOSE, 0, 0);
    }
    DWORD exitCode = 0;
    Check(probe::Ended(process, exitCode), "closing the window ends the program");
    return probe::Result();
}
