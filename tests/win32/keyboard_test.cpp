// The Windows program's keyboard and focus as a user meets them, through keys
// pressed on the X server's keyboard into the real program (the path given):
//   - after Alt+letter the next Tab moves the focus (the window is not left
//     in menu mode, where the Tab would be eaten and Down open the window menu);
//   - on the Spanish keyboard AltGr types its characters into a field, and
//     Ctrl+Alt+letter, which is what AltGr sends, clicks no button: "&SALIR"
//     does not close the window from a field;
//   - the focused field keeps the focus, and its text its caret, when the
//     window is minimised and restored, and when another window is activated
//     and the program's again;
//   - Enter on "&CALCULAR DATOS SCT" with a field empty opens the box, the
//     key's repeats leave it open, and a press of its own closes it.
// Exit status 0 when all of that holds.

#include "probe.h"
// After windows.h, whose types they use.
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

using probe::Check;

namespace {

// Waits up to five seconds for a condition.
bool Eventually(const std::function<bool()> &condition)
{
    for (int i = 0; i < 500; ++i) {
        if (condition())
            return true;
        Sleep(10);
    }
    return condition();
}

HWND Focus(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

// The name a screen reader reads for a control.
std::wstring NameOf(HWND control)
{
    std::wstring name;
    IAccessible *object = nullptr;
    if (control
        && SUCCEEDED(AccessibleObjectFromWindow(control, OBJID_CLIENT, __uuidof(IAccessible),
                                                reinterpret_cast<void **>(&object)))
        && object) {
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR text = nullptr;
        if (SUCCEEDED(object->get_accName(self, &text)) && text)
            name = text;
        SysFreeString(text);
        object->Release();
    }
    return name;
}

std::wstring TextOf(HWND control)
{
    wchar_t text[256] = {};
    SendMessageW(control, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return text;
}

// Runs a program of the machine Wine runs on (xdotool, setxkbmap) and waits
// for it.
void RunOnHost(std::wstring command)
{
    command = L"Z:\\usr\\bin\\" + command;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::printf("FAILED: cannot run %ls\n", command.c_str());
        std::exit(1);
    }
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    Sleep(150);
}

// Keys pressed on the X server's keyboard, as a user presses them (xdotool's
// key names: "alt+l", "Tab"): Wine turns them into the program's input as
// it does a person's, Alt's menu rules and all.
void Keys(const std::wstring &keys)
{
    RunOnHost(L"xdotool key --delay 40 " + keys);
}

// Characters typed with the keys the keyboard layout gives them, AltGr too.
void Type(const std::wstring &text)
{
    RunOnHost(L"xdotool type --delay 40 \"" + text + L"\"");
}

const wchar_t kIsc[] = L"(Isc) Intensidad de cortocircuito";

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: keyboard_test quenvaro.exe\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The Spanish keyboard, on which AltGr types '@', '#', '|' and '€'; Wine
    // takes the layout from the X server when the program starts.
    RunOnHost(L"setxkbmap es");
    PROCESS_INFORMATION process = probe::Start(argv[1]);
    HWND w = probe::WaitForWindow(process.dwProcessId, L"Quenvaro.Form", nullptr);
    Check(w != nullptr, "the window opens");
    if (w) {
        Check(Eventually([&] { return NameOf(Focus(w)) == L"Introducir datos conocidos"; }),
              "the focus starts on \"Introducir datos conocidos\"");
        Keys(L"space"); // the module's fields on, the focus in Isc
        Check(Eventually([&] { return NameOf(Focus(w)) == kIsc; }),
              "Space there puts the focus in Isc");
        const HWND isc = Focus(w);
        Type(L"@#|\u20AC5");
        Check(TextOf(isc) == L"@#|\u20AC5",
              "AltGr types '@', '#', '|' and '\u20AC' into the field");

        Keys(L"alt+l"); // "&LIMPIAR DATOS": the fields emptied, the focus stays
        Check(Eventually([&] { return TextOf(isc).empty(); }) && Focus(w) == isc,
              "Alt+L empties the fields and leaves the focus in Isc");
        Keys(L"Tab");
        const HWND next = Focus(w);
        Check(next != nullptr && next != isc, "the next Tab moves the focus on");
        Keys(L"Down");
        Check(probe::WaitForWindow(process.dwProcessId, L"#32768", nullptr, 300) == nullptr
                      && Focus(w) == next,
              "Down then opens no window menu");

        Keys(L"ctrl+alt+s"); // AltGr+S
        Sleep(300);
        Check(IsWindowVisible(w) && Focus(w) == next, "Ctrl+Alt+S (AltGr+S) clicks no \"&SALIR\"");

        Keys(L"1 2");
        const std::wstring typed = TextOf(next);
        PostMessageW(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        Check(Eventually([&] { return IsIconic(w) != FALSE; }), "the window minimises");
        PostMessageW(w, WM_SYSCOMMAND, SC_RESTORE, 0);
        Check(Eventually([&] { return !IsIconic(w) && Focus(w) == next; }),
              "restored, the focus is back in the field it was in");
        Keys(L"3");
        Check(TextOf(next) == typed + L"3", "and what is typed next goes after its text");

        // Another window activated, then the program's again.
        HWND other = CreateWindowExW(0, L"STATIC", L"Otra", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                     200, 100, nullptr, nullptr, nullptr, nullptr);
        SetForegroundWindow(other);
        Check(Eventually([&] { return GetForegroundWindow() == other; }),
              "another window takes the activation");
        SetForegroundWindow(w);
        Check(Eventually([&] { return GetForegroundWindow() == w && Focus(w) == next; }),
              "activated again, the focus is back in the field");
        DestroyWindow(other);

        SetForegroundWindow(w); // back from the window just gone
        Eventually([&] { return GetForegroundWindow() == w && Focus(w) == next; });
        for (int i = 0; i < 20 && NameOf(Focus(w)) != L"CALCULAR DATOS SCT"; ++i)
            Keys(L"Tab");
        Check(NameOf(Focus(w)) == L"CALCULAR DATOS SCT", "Tab reaches \"&CALCULAR DATOS SCT\"");
        Keys(L"Return");
        auto boxOpen = [&] {
            return probe::WaitForWindow(process.dwProcessId, L"#32770", nullptr, 1) != nullptr;
        };
        Check(Eventually(boxOpen), "Enter there opens the box");
        // The key held: its repeats, each a press with the key already down,
        // as the system delivers them to the box's button.
        const HWND button = Focus(w);
        for (int i = 0; i < 10; ++i)
            PostMessageW(button, WM_KEYDOWN, VK_RETURN, 1 | (LPARAM{1} << 30));
        Sleep(300);
        Check(boxOpen(), "the held key's repeats leave it open");
        PostMessageW(button, WM_KEYUP, VK_RETURN, 1 | (LPARAM{3} << 30));
        PostMessageW(button, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageW(button, WM_KEYUP, VK_RETURN, 1 | (LPARAM{3} << 30));
        Check(Eventually([&] { return !boxOpen(); }), "a press of its own closes it");
        PostMessageW(w, WM_CLOSE, 0, 0);
    }
    DWORD exitCode = 0;
    Check(probe::Ended(process, exitCode), "closing the window ends the program");
    CoUninitialize();
    return probe::Result();
}
