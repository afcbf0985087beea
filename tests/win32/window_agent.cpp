// The Windows window under test, run under Wine and driven from outside: the
// behaviour suite's Windows driver sends it one command per line on standard
// input and reads one answer line per command. It does each action to the
// real Win32 window as the system would deliver it (messages to the control,
// the keyboard state of the modifiers) and reports what the window shows.
//
//   R              a fresh window, shown and active          -> ok
//   N              the controls' names, in creation order    -> names...
//   A answer       how boxes are closed from now on (0..4)   -> ok
//   B              the boxes shown since the last B          -> n, then a line per box
//   C control      a click in the middle of the control      -> ok
//   P key mods ch  a key with modifiers                      -> ok
//   T ch           a character typed                         -> ok
//   V hex          a paste (Ctrl+V) of the text              -> ok
//   I hex composed an input method's commit of the text       -> ok
//   D hex          a drop of the text: the fields take none  -> none
//   H key mods ch n a key held: its press, n repeats, release -> ok
//   S              closed focus, then per control: enabled checked label caret anchor text
// Texts travel as hexadecimal: UTF-16 units (4 digits each) for field texts,
// UTF-8 bytes for captions and box texts (behaviour/wire.h).

#include "behaviour/wire.h"
#include "forms/parametros_celula/parametros_celula.h"
#include "model/window_model.h"
#include "vcl/application.h"
#include "vcl/win32/native.h"

#include <cstdio>
#include <cstring>
#include <cwctype>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using vcl::Application;

namespace {

// The keys and modifiers as the suite names them.
using model::kAlt;
using model::kControl;
using model::kShift;
using Key = model::Key;

wire::BoxAnswer answer = wire::BoxAnswer::Enter;
std::vector<std::string> boxes;
std::set<HWND> answered;
HHOOK boxHook = nullptr;

std::wstring WindowText(HWND w)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
            GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
    return text;
}

void SetModifiers(unsigned modifiers)
{
    BYTE state[256];
    GetKeyboardState(state);
    auto set = [&state](std::initializer_list<int> keys, bool down) {
        for (int k : keys)
            state[k] = down ? 0x80 : 0;
    };
    set({VK_SHIFT, VK_LSHIFT}, (modifiers & kShift) != 0);
    set({VK_CONTROL, VK_LCONTROL}, (modifiers & kControl) != 0);
    set({VK_MENU, VK_LMENU}, (modifiers & kAlt) != 0);
    SetKeyboardState(state);
}

// Every box is read once, as it opens, and answered as asked.
LRESULT CALLBACK WatchBoxes(int code, WPARAM wParam, LPARAM lParam)
{
    // Alt+Space and Alt alone open the window's system menu, which waits for
    // the mouse or a key: the user closes it again at once.
    if (code == HCBT_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU)
        return 1;
    if (code == HCBT_ACTIVATE) {
        auto box = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        GetClassNameW(box, className, 16);
        if (std::wstring_view(className) == L"#32770" && answered.insert(box).second) {
            SetModifiers(0);
            std::string text, icon = "0", buttons;
            HWND button = nullptr;
            for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
                GetClassNameW(c, className, 16);
                const std::wstring_view kind(className);
                if (!(GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE)) // the box itself is not shown yet
                    continue;
                if (kind == L"Static" || kind == L"STATIC") {
                    if (GetWindowLongW(c, GWL_STYLE) & SS_ICON) {
                        auto shown = reinterpret_cast<HICON>(SendMessageW(c, STM_GETICON, 0, 0));
                        if (shown) // the system's box keeps an empty place for no icon
                            icon = shown == LoadIconW(nullptr, IDI_ERROR) ? "1" : "2";
                    } else if (text.empty()) {
                        text = vcl::Utf8FromWide(WindowText(c));
                    }
                } else if (kind == L"Button" || kind == L"BUTTON") {
                    buttons += (buttons.empty() ? "" : ",")
                               + wire::HexBytes(vcl::Utf8FromWide(WindowText(c)));
                    button = c;
                }
            }
            boxes.push_back(wire::HexBytes(vcl::Utf8FromWide(WindowText(box))) + " "
                            + wire::HexBytes(text) + " " + icon + " "
                            + (buttons.empty() ? "-" : buttons));
            switch (answer) {
            case wire::BoxAnswer::ClickButton:
                PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
                PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
                break;
            case wire::BoxAnswer::Enter:
                PostMessageW(button, WM_KEYDOWN, VK_RETURN, 1);
                PostMessageW(button, WM_KEYUP, VK_RETURN, 0xC0000001);
                break;
            case wire::BoxAnswer::Escape:
                PostMessageW(button, WM_KEYDOWN, VK_ESCAPE, 1);
                PostMessageW(button, WM_KEYUP, VK_ESCAPE, 0xC0000001);
                break;
            case wire::BoxAnswer::Space:
                PostMessageW(button, WM_KEYDOWN, VK_SPACE, 1);
                PostMessageW(button, WM_KEYUP, VK_SPACE, 0xC0000001);
                break;
            case wire::BoxAnswer::CloseBox:
                PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
            }
        }
    }
    return CallNextHookEx(boxHook, code, wParam, lParam);
}

TF_parametrosCelula *Form()
{
    return F_parametrosCelula;
}

bool Closed()
{
    return !Form() || Application.Terminated() || !IsWindowVisible(Form()->Handle());
}

// The messages of an action, and of whatever it sets off, until none is left.
void Settle()
{
    Application.ProcessMessages();
}

// A key's press (`repeat`: an auto-repeat, the key already down) or its
// release, to whatever holds the focus then.
void PostKey(UINT virtualKey, unsigned modifiers, bool down, bool repeat)
{
    HWND target = GetFocus();
    if (!target)
        target = Form()->Handle();
    const bool system = (modifiers & kAlt) || !GetFocus();
    const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    const LPARAM context = (modifiers & kAlt) ? (1 << 29) : 0;
    const LPARAM was = down && !repeat ? 0 : (1u << 30);
    if (down)
        PostMessageW(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey,
                     1 | (static_cast<LPARAM>(scan) << 16) | context | was);
    else
        PostMessageW(target, system ? WM_SYSKEYUP : WM_KEYUP, virtualKey,
                     1 | (static_cast<LPARAM>(scan) << 16) | context | was | (1u << 31));
}

void SendKey(UINT virtualKey, unsigned modifiers)
{
    SetModifiers(modifiers);
    PostKey(virtualKey, modifiers, true, false);
    PostKey(virtualKey, modifiers, false, false);
    Settle();
    SetModifiers(0);
}

// Each message delivered before the next, as the system hands a held key's
// repeats to whatever has the focus when each comes (a box the press opened).
void HoldKey(UINT virtualKey, unsigned modifiers, int repeats)
{
    SetModifiers(modifiers);
    PostKey(virtualKey, modifiers, true, false);
    Settle();
    for (int i = 0; i < repeats; ++i) {
        PostKey(virtualKey, modifiers, true, true);
        Settle();
    }
    PostKey(virtualKey, modifiers, false, false);
    Settle();
    SetModifiers(0);
}

UINT VirtualKeyOf(Key key, wchar_t character)
{
    switch (key) {
    case Key::Tab:
    case Key::Backtab:
        return VK_TAB;
    case Key::Left:
        return VK_LEFT;
    case Key::Right:
        return VK_RIGHT;
    case Key::Up:
        return VK_UP;
    case Key::Down:
        return VK_DOWN;
    case Key::Home:
        return VK_HOME;
    case Key::Space:
        return VK_SPACE;
    case Key::Return:
        return VK_RETURN;
    case Key::Escape:
        return VK_ESCAPE;
    case Key::Backspace:
        return VK_BACK;
    case Key::Delete:
        return VK_DELETE;
    default:
        return LOBYTE(VkKeyScanW(character));
    }
}

void Restart()
{
    Application.DestroyForms();
    F_parametrosCelula = nullptr;
    answered.clear();
    boxes.clear();
    Application.CreateForm(F_parametrosCelula);
    Form()->Show();
    for (int i = 0; i < 200 && GetForegroundWindow() != Form()->Handle(); ++i) {
        Settle();
        Sleep(5);
    }
    Settle();
}

void Click(int index)
{
    vcl::TWinControl *c = Form()->Controls()[static_cast<std::size_t>(index)];
    // A disabled control takes no click; nor does a label or a frame, which
    // let the mouse through to the window.
    if (!vcl::CanFocus(c) || dynamic_cast<vcl::TLabel *>(c) || dynamic_cast<vcl::TGroupBox *>(c))
        return;
    const LPARAM at = MAKELPARAM(c->Width() / 2, c->Height() / 2);
    PostMessageW(c->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(c->Handle(), WM_LBUTTONUP, 0, at);
    Settle();
}

void SetClipboard(const std::wstring &text)
{
    if (!OpenClipboard(nullptr))
        return;
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

std::string State()
{
    std::ostringstream out;
    const std::vector<vcl::TWinControl *> &controls = Form()->Controls();
    int focus = -1;
    if (vcl::TWinControl *f = Form()->FocusedControl())
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (controls[i] == f)
                focus = static_cast<int>(i);
    out << (Closed() ? 1 : 0) << ' ' << focus;
    for (vcl::TWinControl *c : controls) {
        bool checked = false, labelEnabled = false;
        DWORD caret = 0, anchor = 0;
        std::wstring text;
        if (auto *check = dynamic_cast<vcl::TCheckBox *>(c))
            checked = check->Checked();
        if (auto *radio = dynamic_cast<vcl::TRadioButton *>(c))
            checked = radio->Checked();
        if (auto *labelled = dynamic_cast<vcl::TLabeledEdit *>(c))
            labelEnabled = labelled->EditLabel()->Enabled();
        if (auto *edit = dynamic_cast<vcl::TEdit *>(c)) {
            text = edit->WideText();
            caret = static_cast<DWORD>(edit->CaretPosition());
            anchor = static_cast<DWORD>(edit->AnchorPosition());
        }
        out << ' ' << (c->Enabled() ? 1 : 0) << ' ' << (checked ? 1 : 0) << ' '
            << (labelEnabled ? 1 : 0) << ' ' << caret << ' ' << anchor << ' '
            << wire::HexUnits(text);
    }
    return out.str();
}

} // namespace

int main()
{
    Application.SetTitle("Quenvaro");
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    boxHook = SetWindowsHookExW(WH_CBT, WatchBoxes, nullptr, GetCurrentThreadId());
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        char command = 0;
        in >> command;
        std::string reply = "ok";
        switch (command) {
        case wire::command::kRestart:
            Restart();
            break;
        case wire::command::kNames:
            if (!Form())
                Restart();
            reply = "names";
            for (vcl::TWinControl *c : Form()->Controls())
                reply += " " + c->Name();
            break;
        case wire::command::kBoxAnswer: {
            int a = 0;
            in >> a;
            answer = static_cast<wire::BoxAnswer>(a);
            break;
        }
        case wire::command::kBoxes:
            reply = std::to_string(boxes.size());
            for (const std::string &b : boxes)
                reply += "\n" + b;
            boxes.clear();
            break;
        case wire::command::kClick: {
            int control = 0;
            in >> control;
            Click(control);
            break;
        }
        case wire::command::kPress:
        case wire::command::kHold: {
            int key = 0, repeats = 0;
            unsigned modifiers = 0, character = 0;
            in >> key >> modifiers >> character;
            if (command == wire::command::kHold)
                in >> repeats;
            const auto name = static_cast<Key>(key);
            if (name == Key::Backtab)
                modifiers |= kShift;
            // A letter key by its letter, Shift as asked; a sign by the key
            // that types that sign, with Shift only where the layout needs it.
            const bool letter = std::iswalpha(static_cast<wint_t>(character)) && character < 0x80;
            if (name == Key::Character && !letter) {
                const bool shifted = HIBYTE(VkKeyScanW(static_cast<wchar_t>(character))) & 1;
                modifiers = (modifiers & ~unsigned{kShift}) | (shifted ? unsigned{kShift} : 0u);
            }
            const UINT virtualKey = VirtualKeyOf(
                    name, static_cast<wchar_t>(letter ? std::towupper(character) : character));
            if (command == wire::command::kHold)
                HoldKey(virtualKey, modifiers, repeats);
            else
                SendKey(virtualKey, modifiers);
            break;
        }
        case wire::command::kType: {
            unsigned character = 0;
            in >> character;
            if (character == '\t') {
                SendKey(VK_TAB, 0);
            } else if (character >= 0x20 && character < 0x7F) {
                const SHORT scan = VkKeyScanW(static_cast<wchar_t>(character));
                SendKey(LOBYTE(scan), (HIBYTE(scan) & 1) ? unsigned{kShift} : 0u);
            } else if (HWND focus = GetFocus()) {
                PostMessageW(focus, WM_CHAR, character, 1);
                Settle();
            }
            break;
        }
        case wire::command::kPaste: {
            std::string hex;
            in >> hex;
            SetClipboard(wire::UnitsFromHex<std::wstring>(hex));
            SendKey('V', kControl);
            break;
        }
        case wire::command::kCommit: {
            // Without a composition window of its own, a window is handed an
            // input method's result a character at a time (WM_IME_CHAR, which
            // the system turns into WM_CHAR).
            std::string hex;
            in >> hex;
            for (wchar_t c : wire::UnitsFromHex<std::wstring>(hex))
                if (HWND focus = GetFocus()) {
                    PostMessageW(focus, WM_IME_CHAR, c, 1);
                    Settle();
                }
            break;
        }
        case wire::command::kDrop:
            reply = "none"; // the system's single-line field takes no dropped text either
            break;
        case wire::command::kState:
            reply = State();
            break;
        default:
            reply = "?";
            break;
        }
        std::cout << reply << '\n' << std::flush;
    }
    UnhookWindowsHookEx(boxHook);
    Application.DestroyForms();
    return 0;
}
