// The program's field under Wine beside the system's single-line field: the
// same keys to both, the same text and selection after them (undo of whole
// runs and the system field's editing keys among them); what a screen reader
// is told (the events a listener hooked with SetWinEventHook hears); a
// selection dragged past the edge going on while the mouse stays still; and a
// character beyond U+FFFF moved and deleted whole, where the system field
// under Wine goes by halves.

#include "vcl/form.h"
#include "vcl/win32/native.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Handles what is queued and returns once the queue is empty, without waiting for more.
// TranslateMessage matters here: it turns a posted key press into the WM_CHAR that the same loop
// then picks up.
void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Posted key messages leave the thread's key state as it was, so code asking GetKeyState for
// Shift, Ctrl or Alt would see them up. The 0x80 bit marks a key as down; the general and the
// left-hand code are set together so that they agree.
void SetModifiers(bool shift, bool control, bool alt)
{
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = state[VK_LSHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = state[VK_LCONTROL] = control ? 0x80 : 0;
    state[VK_MENU] = state[VK_LMENU] = alt ? 0x80 : 0;
    SetKeyboardState(state);
}

std::wstring TextOf(HWND w)
{
    // One more than the length, for the terminating null that GetWindowTextW writes; its return
    // value leaves the null out, so the resize cuts it off again.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(w)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
            GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A field's text with its selection: "ab[cd]" (the selection in brackets).
std::string Shown(HWND w)
{
    const std::wstring text = TextOf(w);
    DWORD from = 0, to = 0;
    SendMessageW(w, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    std::string out;
    // Runs one position past the last character so that a bracket at the end of the text is
    // written too. The '[' test comes first, which makes a bare caret read "[]": "ab" with 2, 2
    // gives "ab[]".
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == from)
            out += '[';
        if (i == to)
            out += ']';
        if (i == text.size())
            break;
        // Goes by UTF-16 units, so the halves of a surrogate pair show separately and a caret
        // between them would be seen.
        if (text[i] >= 0x20 && text[i] < 0x7F) {
            out += static_cast<char>(text[i]);
        } else {
            char hex[12];
            std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(text[i]));
            out += hex;
        }
    }
    return out;
}

// One step: a key ("Left", "S-Left", "C-Del", "C-Z", "C-Space"...) or "t:"
// text typed, character by character.
void Step(HWND w, const std::string &step)
{
    if (step.rfind("t:", 0) == 0) {
        for (char c : step.substr(2)) {
            // Through unsigned char, since a negative char would widen into a wrong character
            // code.
            PostMessageW(w, WM_CHAR, static_cast<unsigned char>(c), 1);
            Pump();
        }
        return;
    }
    std::string name = step;
    bool shift = false, control = false, alt = false;
    // Strips one prefix a turn: "S-C-Right" sets shift, then control, and stops at "Right", whose
    // second character is no dash.
    while (name.size() > 2 && name[1] == '-') {
        shift |= name[0] == 'S';
        control |= name[0] == 'C';
        alt |= name[0] == 'A';
        name.erase(0, 2);
    }
    const struct
    {
        const char *name;
        UINT key;
    } keys[] = {{"Left", VK_LEFT}, {"Right", VK_RIGHT}, {"Home", VK_HOME},  {"End", VK_END},
                {"BS", VK_BACK},   {"Del", VK_DELETE},  {"Ins", VK_INSERT}, {"Space", VK_SPACE}};
    // The virtual key of a letter is the code of its capital, so "C-Z" must be written with a
    // capital Z.
    UINT key = name.size() == 1 ? static_cast<UINT>(name[0]) : 0;
    for (const auto &k : keys)
        if (name == k.name)
            key = k.key;
    // An unknown key name fails the test and leaves Step alone; the caller goes on with its next
    // step.
    ASSERT_NE(key, 0u) << step;
    SetModifiers(shift, control, alt);
    const UINT scan = MapVirtualKeyW(key, MAPVK_VK_TO_VSC);
    // The arrows, Home, End, Ins and Del carry the extended bit, which tells them from the same
    // keys on the numeric keypad.
    const bool extended = key != VK_BACK && key != VK_SPACE && name.size() > 1;
    // Repeat count 1, the scan code from bit 16, extended at bit 24, Alt at bit 29. Left, scan
    // code 0x4B, gives 0x014B0001.
    const LPARAM data = 1 | (static_cast<LPARAM>(scan) << 16) | (extended ? 1 << 24 : 0)
                        | (alt ? 1 << 29 : 0);
    PostMessageW(w, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, data);
    Pump();
    // Bits 30 and 31 say that the key was down and is now going up.
    PostMessageW(w, alt ? WM_SYSKEYUP : WM_KEYUP, key, data | (LPARAM{3} << 30));
    Pump();
    // Released only after both messages are handled, as the key state is read during the handling;
    // the next step starts with no modifier held.
    SetModifiers(false, false, false);
}

class Fields : public testing::Test
{
protected:
    void SetUp() override
    {
        form.SetFixedClientSize(400, 100, true);
        ours = new vcl::TEdit(&form);
        ours->SetBounds(8, 8, 81, 22);
        form.RegisterControl(ours, 0);
        form.FinishCreation();
        form.Show();
        system = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                                 WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 200, 8, 81, 22,
                                 form.Handle(), nullptr, nullptr, nullptr);
        // The same font in fields of the same size, so that neither differs from the other by its
        // text's width.
        SendMessageW(system, WM_SETFONT, SendMessageW(ours->Handle(), WM_GETFONT, 0, 0), FALSE);
        Pump();
    }

    // The field with a text and a selection, nothing to undo.
    void Start(HWND w, const wchar_t *text, int from, int to)
    {
        ::SetFocus(w);
        // The order counts: a new text resets the selection, so the selection follows it, and the
        // undo buffer is emptied last so that C-Z cannot reach back past the start.
        SetWindowTextW(w, text);
        SendMessageW(w, EM_SETSEL, static_cast<WPARAM>(from), to);
        SendMessageW(w, EM_EMPTYUNDOBUFFER, 0, 0);
        Pump();
    }

    vcl::TForm form;
    vcl::TEdit *ours = nullptr;
    HWND system = nullptr;
};

TEST_F(Fields, TheSameKeysLeaveTheSameTextAndSelectionInBoth)
{
    // No expected results stand here: what the system's field shows after the steps is the
    // expectation. A case with from above to, such as 3, 1, hands the selection over backwards.
    const struct
    {
        const wchar_t *text;
        int from, to;
        std::vector<std::string> steps;
    } cases[] = {
            {L"12 34", 2, 2, {"C-Del"}},
            {L"12 34", 2, 2, {"S-Del"}},
            {L"12 34", 1, 3, {"S-Del"}},
            {L"12 34", 1, 3, {"C-S-Del"}},
            {L"12", 2, 2, {"C-Space"}},
            {L"abcd", 4, 4, {"BS", "BS", "BS", "C-Z"}},
            {L"abcd", 0, 0, {"Del", "Del", "Del", "C-Z"}},
            {L"", 0, 0, {"t:x", "Left", "t:y", "C-Z"}},
            {L"", 0, 0, {"t:x", "Left", "t:y", "C-Z", "C-Z"}},
            {L"12", 2, 2, {"t:3", "BS", "C-Z"}},
            {L"12", 2, 2, {"BS", "t:3", "C-Z"}},
            {L"abcd", 2, 2, {"BS", "Del", "C-Z"}},
            {L"abcd", 4, 4, {"BS", "Left", "BS", "C-Z"}},
            {L"1", 1, 1, {"t:2", "Home", "t:00", "C-Z"}},
            {L"abcd", 1, 3, {"t:xy", "C-Z"}},
            {L"abcd", 1, 3, {"C-X", "C-Z"}},
            {L"abcd", 2, 2, {"t:x", "Del", "C-Z"}},
            {L"ab", 2, 2, {"t:c", "C-Z", "t:d", "C-Z"}},
            {L"12 34  56", 8, 8, {"C-Left", "C-Left", "S-C-Right"}},
            {L"12 34  56", 1, 1, {"C-Right", "S-End", "Left"}},
            {L"abc", 1, 1, {"S-Right", "S-Right", "Right", "S-Home"}},
            {L"abc", 0, 3, {"C-C", "End", "C-V", "S-Ins"}},
            {L"abcd", 1, 3, {"Left"}},
            {L"abcd", 3, 1, {"Right"}},
            {L"abc", 1, 2, {"C-Ins", "Home", "S-Ins"}},
    };
    for (const auto &c : cases) {
        std::string steps;
        for (const std::string &s : c.steps)
            steps += " " + s;
        // Both fields share the clipboard, so they take turns: the whole run in the system's
        // field, then the same run from the same start in ours.
        Start(system, c.text, c.from, c.to);
        for (const std::string &s : c.steps)
            Step(system, s);
        Start(ours->Handle(), c.text, c.from, c.to);
        for (const std::string &s : c.steps)
            Step(ours->Handle(), s);
        EXPECT_EQ(Shown(ours->Handle()), Shown(system))
                << "from \"" << vcl::Utf8FromWide(c.text) << "\" by" << steps;
    }
}

// Global because a WinEvent callback gets no pointer of the caller's.
std::vector<std::pair<DWORD, LONG>> heard; // event, object
HWND listenedTo = nullptr;

void CALLBACK Listen(HWINEVENTHOOK, DWORD event, HWND w, LONG object, LONG, DWORD, DWORD)
{
    if (w == listenedTo)
        heard.emplace_back(event, object);
}

TEST_F(Fields, AScreenReaderHearsOfEveryChangeOfTextSelectionAndCaret)
{
    Start(ours->Handle(), L"12", 2, 2);
    listenedTo = ours->Handle();
    // The range between the two constants also takes in EVENT_OBJECT_VALUECHANGE. Out of context,
    // events reach Listen while this thread fetches messages, so without Pump nothing would be
    // heard.
    const HWINEVENTHOOK hook
            = SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_TEXTSELECTIONCHANGED,
                              nullptr, Listen, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    const std::pair<DWORD, LONG> value{EVENT_OBJECT_VALUECHANGE, OBJID_CLIENT};
    const std::pair<DWORD, LONG> selection{EVENT_OBJECT_TEXTSELECTIONCHANGED, OBJID_CLIENT};
    const std::pair<DWORD, LONG> caret{EVENT_OBJECT_LOCATIONCHANGE, OBJID_CARET};
    using Heard = std::vector<std::pair<DWORD, LONG>>;
    // The steps build on each other: "12" becomes "123", Left and Del make it "12" again with the
    // caret still at 2. Right after S-Home must stop short of the end, since the first End is
    // still expected to be heard.
    const struct
    {
        std::string step;
        Heard expected;
    } cases[] = {
            {"t:3", {value, selection, caret}},
            {"Left", {selection, caret}},
            {"Del", {value}}, // the caret stays
            {"S-Home", {selection, caret}},
            {"Right", {selection, caret}},
            {"End", {selection, caret}},
            {"End", {}}, // already there
            {"C-Z", {value, selection, caret}}, // what comes back selected
    };
    for (const auto &c : cases) {
        heard.clear();
        Step(ours->Handle(), c.step);
        // Gives the events time to arrive before the second Pump delivers them.
        Sleep(20);
        Pump();
        // Compares the order as well, and an event too many fails as much as one missing.
        EXPECT_EQ(heard, c.expected) << c.step;
    }
    heard.clear();
    ours->SetText("7"); // by the program: shown from its start
    Sleep(20);
    Pump();
    EXPECT_EQ(heard, (Heard{value, selection, caret}));
    UnhookWinEvent(hook);
}

TEST_F(Fields, ASelectionDraggedPastTheEdgeGoesOnWhileTheMouseStaysStill)
{
    // Far wider than the 81 pixel field, so there is text left to scroll to beyond its edge.
    Start(ours->Handle(), std::wstring(200, L'7').c_str(), 0, 0);
    const HWND w = ours->Handle();
    PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 10));
    PostMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ours->Width() + 30, 10));
    Pump();
    // Taken after the one move outside, so that whatever is gained from here on comes without the
    // mouse.
    const std::size_t reached = ours->CaretPosition();
    // No more mouse messages: the field's timer takes the caret on.
    for (int i = 0; i < 500 && ours->CaretPosition() < reached + 3; ++i) {
        Sleep(10);
        Pump();
    }
    EXPECT_GE(ours->CaretPosition(), reached + 3);
    EXPECT_EQ(ours->AnchorPosition(), 0u);
    PostMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(ours->Width() + 30, 10));
    Pump();
    const std::size_t released = ours->CaretPosition();
    // Time in which a timer still running after the release would move the caret on.
    Sleep(300);
    Pump();
    EXPECT_EQ(ours->CaretPosition(), released) << "released, the selection stays";
}

TEST_F(Fields, ACharacterBeyondTheBasicPlaneIsMovedOverAndDeletedWhole)
{
    const HWND w = ours->Handle();
    Start(w, L"", 0, 0);
    // 0xD83D and 0xDE00 are the two halves of U+1F600. They arrive as two WM_CHAR messages, and
    // all four units are queued before the one Pump.
    for (wchar_t c : {L'a', wchar_t(0xD83D), wchar_t(0xDE00), L'b'})
        PostMessageW(w, WM_CHAR, c, 1);
    Pump();
    EXPECT_EQ(Shown(w), "a\\uD83D\\uDE00b[]");
    Step(w, "Left");
    // The first Left goes from 4 to 3, over the b; this one from 3 to 1, over both halves.
    Step(w, "Left");
    EXPECT_EQ(Shown(w), "a[]\\uD83D\\uDE00b");
    Step(w, "S-Right");
    EXPECT_EQ(Shown(w), "a[\\uD83D\\uDE00]b");
    Step(w, "Left");
    Step(w, "Right");
    EXPECT_EQ(Shown(w), "a\\uD83D\\uDE00[]b");
    // One press takes both units, 3 back to 1.
    Step(w, "BS");
    EXPECT_EQ(Shown(w), "a[]b");
    EXPECT_EQ(ours->Text(), "ab");
    // Undo must bring back both halves: a lone one would not make up the character again.
    Step(w, "C-Z");
    EXPECT_EQ(ours->Text(), "a?b") << "one character outside Latin-1, one '?'";
}

} // namespace
