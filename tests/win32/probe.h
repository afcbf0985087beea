#pragma once

// What the Windows tests that look at the real program from another process
// share: a line per check, the program started and ended, its windows found.

#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace probe {

// The window class of the program's fields.
inline constexpr wchar_t kFieldClass[] = L"Quenvaro.Edit";

inline int failures = 0;

// Prints "ok: what" or "FAILED: what"; a failure makes Result() 1.
inline void Check(bool ok, const std::string &what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok)
        ++failures;
}

inline int Result()
{
    return failures == 0 ? 0 : 1;
}

// Starts the program at `path`; ends the test with status 1 when it cannot.
inline PROCESS_INFORMATION Start(const std::wstring &path)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + path + L"\"";
    if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::printf("FAILED: cannot start the program\n");
        std::exit(1);
    }
    return process;
}

struct WindowSearch
{
    DWORD process;
    const wchar_t *className; // null: any
    const wchar_t *title; // null: any
    HWND found;
};

inline BOOL CALLBACK MatchWindow(HWND w, LPARAM data)
{
    auto *s = reinterpret_cast<WindowSearch *>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    wchar_t className[64] = {}, title[64] = {};
    GetClassNameW(w, className, 64);
    GetWindowTextW(w, title, 64);
    if (owner == s->process && IsWindowVisible(w)
        && (!s->className || std::wcscmp(className, s->className) == 0)
        && (!s->title || std::wcscmp(title, s->title) == 0)) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

// A shown top-level window of the process, by class and title (null for
// any), waited for up to `milliseconds`; null when none shows.
inline HWND WaitForWindow(DWORD process, const wchar_t *className, const wchar_t *title,
                          int milliseconds = 30000)
{
    WindowSearch s{process, className, title, nullptr};
    const ULONGLONG start = GetTickCount64();
    while (!s.found && GetTickCount64() - start < static_cast<ULONGLONG>(milliseconds)) {
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&s));
        if (!s.found)
            Sleep(10);
    }
    return s.found;
}

// Waits up to 30 seconds for the process to end, then ends it; true when it
// ended by itself, its exit code in `exitCode`.
inline bool Ended(PROCESS_INFORMATION &process, DWORD &exitCode)
{
    const bool ended = WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0;
    exitCode = 259; // still active
    GetExitCodeProcess(process.hProcess, &exitCode);
    if (!ended)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ended;
}

} // namespace probe
