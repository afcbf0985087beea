// Start-up of the Windows program against the bare window, side by side:
//   startup_bench program.exe title bare.exe title [rounds]
// Each round starts one then the other (the order alternating), takes the
// time from the start to its window shown and the process's peak working
// set, and closes it. Prints the medians and their ratios.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Search
{
    DWORD process;
    const wchar_t *title;
    HWND found;
};

BOOL CALLBACK Find(HWND w, LPARAM data)
{
    auto *s = reinterpret_cast<Search *>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    wchar_t title[64] = {};
    GetWindowTextW(w, title, 64);
    if (owner == s->process && IsWindowVisible(w) && std::wstring(title) == s->title) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

struct Run
{
    double ms;
    double mib;
};

Run Once(const std::wstring &program, const wchar_t *title)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION p{};
    std::wstring command = L"\"" + program + L"\"";
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &p))
        return {-1, -1};
    Search s{p.dwProcessId, title, nullptr};
    while (!s.found) {
        EnumWindows(Find, reinterpret_cast<LPARAM>(&s));
        if (!s.found)
            Sleep(1);
    }
    QueryPerformanceCounter(&now);
    Sleep(200); // settled
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(p.hProcess, &memory, sizeof memory);
    PostMessageW(s.found, WM_CLOSE, 0, 0);
    WaitForSingleObject(p.hProcess, 10000);
    CloseHandle(p.hThread);
    CloseHandle(p.hProcess);
    return {1000.0 * static_cast<double>(now.QuadPart - start.QuadPart)
                    / static_cast<double>(frequency.QuadPart),
            static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0)};
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 5)
        return 2;
    const int rounds = argc > 5 ? _wtoi(argv[5]) : 15;
    std::vector<double> ms[2], mib[2];
    for (int i = 0; i < rounds; ++i)
        for (int k = 0; k < 2; ++k) {
            const int which = (i % 2) ? 1 - k : k;
            const Run r = Once(argv[1 + 2 * which], argv[2 + 2 * which]);
            ms[which].push_back(r.ms);
            mib[which].push_back(r.mib);
        }
    std::printf("program: %.0f ms to the window, %.1f MiB peak working set\n", Median(ms[0]),
                Median(mib[0]));
    std::printf("bare:    %.0f ms to the window, %.1f MiB peak working set\n", Median(ms[1]),
                Median(mib[1]));
    std::printf("ratio:   %.2fx time, %.2fx memory (%d rounds each)\n",
                Median(ms[0]) / Median(ms[1]), Median(mib[0]) / Median(mib[1]), rounds);
    return 0;
}
