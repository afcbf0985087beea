// The Windows program as a user starts it: quenvaro.exe (the path given, or
// the target of the shortcut given, as the Start menu or the desktop opens it) opens
// one window titled "Quenvaro" with a 726 x 574 client area, a fixed frame with
// the minimise box and no maximise box, centred on the screen; its file carries version 1.0.8.71;
// a screen reader, asking from its own process, reads each field and switch
// under the name the program gives it and a button under its caption;
// closing the window, also while a field's menu is open, ends the process
// with exit code 0. Exit status 0 when all of that holds.

#include "vcl/rules.h"

#include "probe.h"
// After windows.h, whose types they use.
#include <oleacc.h>
#include <shobjidl.h>

#include <cstdio>
#include <map>
#include <string>

using probe::Check;

namespace {

std::string FileVersion(const std::wstring &path)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    std::string data(size, '\0');
    if (!size || !GetFileVersionInfoW(path.c_str(), 0, size, data.data()))
        return "none";
    VS_FIXEDFILEINFO *info = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&info), &length))
        return "none";
    return std::to_string(HIWORD(info->dwFileVersionMS)) + "."
           + std::to_string(LOWORD(info->dwFileVersionMS)) + "."
           + std::to_string(HIWORD(info->dwFileVersionLS)) + "."
           + std::to_string(LOWORD(info->dwFileVersionLS));
}

struct Spoken
{
    std::wstring name, description;
};

std::wstring Take(BSTR text)
{
    std::wstring taken = text ? text : L"";
    SysFreeString(text);
    return taken;
}

BOOL CALLBACK Ask(HWND w, LPARAM data)
{
    IAccessible *object = nullptr;
    if (SUCCEEDED(AccessibleObjectFromWindow(w, OBJID_CLIENT, __uuidof(IAccessible),
                                             reinterpret_cast<void **>(&object)))
        && object) {
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr, description = nullptr;
        object->get_accName(self, &name);
        object->get_accDescription(self, &description);
        reinterpret_cast<std::multimap<std::wstring, std::wstring> *>(data)->emplace(
                Take(name), Take(description));
        object->Release();
    }
    return TRUE;
}

// What a screen reader reads for every control of the window: name and
// description, by name.
std::multimap<std::wstring, std::wstring> Read(HWND window)
{
    std::multimap<std::wstring, std::wstring> read;
    EnumChildWindows(window, Ask, reinterpret_cast<LPARAM>(&read));
    return read;
}

bool Reads(const std::multimap<std::wstring, std::wstring> &read, const std::wstring &name,
           const std::wstring &description)
{
    const auto [first, last] = read.equal_range(name);
    for (auto i = first; i != last; ++i)
        if (i->second == description)
            return true;
    return false;
}

// The program a shortcut (.lnk) starts, as the shell reads it; empty when it
// cannot be read.
std::wstring ShortcutTarget(const std::wstring &shortcut)
{
    std::wstring target;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW *link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void **>(&link)))) {
        IPersistFile *file = nullptr;
        if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file)))) {
            wchar_t path[MAX_PATH] = {};
            if (SUCCEEDED(file->Load(shortcut.c_str(), STGM_READ))
                && SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0)))
                target = path;
            file->Release();
        }
        link->Release();
    }
    CoUninitialize();
    return target;
}

BOOL CALLBACK FindField(HWND w, LPARAM data)
{
    wchar_t className[16] = {};
    GetClassNameW(w, className, 16);
    if (_wcsicmp(className, probe::kFieldClass) != 0)
        return TRUE;
    *reinterpret_cast<HWND *>(data) = w;
    return FALSE;
}

// Opens the context menu of a field of the window, as a right click does;
// true once the menu shows.
bool OpenFieldMenu(HWND window, DWORD process)
{
    HWND field = nullptr;
    EnumChildWindows(window, FindField, reinterpret_cast<LPARAM>(&field));
    if (!field)
        return false;
    RECT r;
    GetWindowRect(field, &r);
    PostMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    return probe::WaitForWindow(process, L"#32768", nullptr, 5000) != nullptr;
}

bool EndsWith(const std::wstring &text, const std::wstring &end)
{
    return text.size() >= end.size()
           && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: real_program_test quenvaro.exe|shortcut.lnk\n");
        return 2;
    }
    std::wstring program = argv[1];
    if (EndsWith(program, L".lnk")) {
        program = ShortcutTarget(argv[1]);
        std::printf("the shortcut starts %ls\n", program.c_str());
        Check(GetFileAttributesW(program.c_str()) != INVALID_FILE_ATTRIBUTES,
              "the shortcut's target exists");
    }
    Check(FileVersion(program) == "1.0.8.71", "the file's version is 1.0.8.71");

    PROCESS_INFORMATION process = probe::Start(program);
    const ULONGLONG started = GetTickCount64();
    const HWND window = probe::WaitForWindow(process.dwProcessId, nullptr, L"Quenvaro");
    Check(window != nullptr, "a window titled \"Quenvaro\" opens");
    if (window) {
        std::printf("window shown %llu ms after the start\n", GetTickCount64() - started);
        HWND w = window;
        RECT client, outer;
        GetClientRect(w, &client);
        GetWindowRect(w, &outer);
        Check(client.right == 726 && client.bottom == 574, "its client area is 726 x 574");
        const LONG_PTR style = GetWindowLongPtrW(w, GWL_STYLE);
        Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) && (style & WS_MINIMIZEBOX)
                      && !(style & WS_MAXIMIZEBOX) && !(style & WS_THICKFRAME),
              "fixed frame: title bar, system menu, minimise box, no maximise box, no sizing");
        const vcl::rules::Place centre
                = vcl::rules::Centred(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                      outer.right - outer.left, outer.bottom - outer.top);
        Check(outer.left == centre.left && outer.top == centre.top,
              "it stands centred on the screen");
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        const auto read = Read(w);
        std::printf("a screen reader reads %zu controls\n", read.size());
        Check(Reads(read, L"(Isc) Intensidad de cortocircuito", L""),
              "a field is read under the text of its label");
        Check(Reads(read, L"(Pm) Máxima Potencia (W)", L"Resultado calculado, solo lectura"),
              "a result field is read with its label's text and as a computed, read-only result");
        Check(Reads(read, L"TEMPERATURAS, activar", L"Activar temperaturas"),
              "a switch without a caption is read by its frame's caption, and as what it switches "
              "on");
        Check(Reads(read, L"Largo", L""), "a labelled edit's field is read under its label");
        Check(Reads(read, L"SALIR", L""), "a button is read under its caption");
        CoUninitialize();
        // The close request comes while a field's menu is open, and is honoured.
        Check(OpenFieldMenu(w, process.dwProcessId), "a field's context menu opens");
        PostMessageW(w, WM_CLOSE, 0, 0);
    }
    DWORD exitCode = 0;
    const bool ended = probe::Ended(process, exitCode);
    Check(ended && exitCode == 0, "closing the window ends the process with exit code 0");
    return probe::Result();
}
