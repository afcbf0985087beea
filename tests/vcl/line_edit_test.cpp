// The single-line field's rules without a window: the field text, what a typed
// text leaves, the editing keys and the undo of whole runs, the word under a
// point, what shows of a long text, and the context menu of each platform.
// A field is written with its caret as '|' and, where a selection is, its
// anchor as '[': "ab[cd|" has "cd" selected with the caret at the end.

#include "vcl/line_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using vcl::FieldCommand;
using vcl::LineEdit;
using vcl::MenuPlatform;

namespace {

// A character beyond U+FFFF (two UTF-16 units) and a letter beyond Latin-1.
constexpr char16_t kSmile[] = u"\U0001F600";

LineEdit Field(std::u16string_view marked)
{
    std::u16string text;
    std::size_t caret = 0, anchor = std::u16string::npos;
    for (char16_t c : marked) {
        if (c == u'|')
            caret = text.size();
        else if (c == u'[')
            anchor = text.size();
        else
            text += c;
    }
    LineEdit field;
    field.SetText(text);
    field.Select(anchor == std::u16string::npos ? caret : anchor, caret);
    return field;
}

std::u16string Marked(const LineEdit &field)
{
    std::u16string out;
    for (std::size_t i = 0; i <= field.Text().size(); ++i) {
        if (i == field.Anchor() && field.HasSelection())
            out += u'[';
        if (i == field.Caret())
            out += u'|';
        if (i < field.Text().size())
            out += field.Text()[i];
    }
    return out;
}

std::string Show(std::u16string_view text)
{
    std::string out;
    for (char16_t c : text)
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[12];
            std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(c));
            out += hex;
        }
    return out;
}

class Clipboard : public vcl::FieldClipboard
{
public:
    std::u16string Text() override { return text; }
    void SetText(std::u16string_view t) override { text = t; }
    std::u16string text;
};

// One step of a case: a key ("Left", with "S-", "C-", "A-" for Shift, Ctrl
// and Alt; "C-Z" a letter with Ctrl), "t:" text typed, "m:N" the caret moved
// to N by a click, "v:" text pasted by the window.
void Apply(LineEdit &field, Clipboard &clipboard, std::u16string_view step)
{
    if (step.starts_with(u"t:")) {
        field.Type(step.substr(2));
        return;
    }
    if (step.starts_with(u"v:")) {
        field.Paste(step.substr(2));
        return;
    }
    if (step.starts_with(u"m:")) {
        field.MoveCaret(static_cast<std::size_t>(step[2] - u'0'), false);
        return;
    }
    bool shift = false, control = false, alt = false;
    while (step.size() > 2 && step[1] == u'-') {
        shift |= step[0] == u'S';
        control |= step[0] == u'C';
        alt |= step[0] == u'A';
        step.remove_prefix(2);
    }
    const struct
    {
        std::u16string_view name;
        LineEdit::Key key;
    } keys[] = {{u"Left", LineEdit::Key::Left},    {u"Right", LineEdit::Key::Right},
                {u"Up", LineEdit::Key::Up},        {u"Down", LineEdit::Key::Down},
                {u"Home", LineEdit::Key::Home},    {u"End", LineEdit::Key::End},
                {u"BS", LineEdit::Key::Backspace}, {u"Del", LineEdit::Key::Delete},
                {u"Ins", LineEdit::Key::Insert}};
    for (const auto &k : keys)
        if (step == k.name) {
            field.OnKey(k.key, shift, control, alt, clipboard);
            return;
        }
    ASSERT_EQ(step.size(), 1u) << "unknown step " << Show(step);
    field.OnKey(LineEdit::Key::Letter, shift, control, alt, clipboard, step[0]);
}

struct Case
{
    std::u16string before;
    std::vector<std::u16string> steps;
    std::u16string after;
    std::u16string clipboard = u"clip";
};

void Check(const Case &c)
{
    LineEdit field = Field(c.before);
    Clipboard clipboard;
    clipboard.text = u"clip";
    std::string steps;
    for (const std::u16string &step : c.steps) {
        Apply(field, clipboard, step);
        steps += " " + Show(step);
    }
    EXPECT_EQ(Show(Marked(field)), Show(c.after)) << Show(c.before) << " then" << steps;
    EXPECT_EQ(Show(clipboard.text), Show(c.clipboard)) << Show(c.before) << " then" << steps;
}

TEST(FieldText, IsOneSingleByteCharacterPerCharacter)
{
    const struct
    {
        std::u16string_view shown;
        std::string text;
    } cases[] = {
            {u"1.5e3", "1.5e3"},
            {u"25\u00BA \u00FF", "25\xBA \xFF"},
            {u"\u0100\u20AC", "??"},
            {kSmile, "?"}, // one character, two units
            {u"1\U0001F600\U0001F6002", "1??2"},
            {u"\xD83D"
             u"5",
             "?5"}, // a lone half
            {u"5\xDE00", "5?"},
            {std::u16string_view(u"\0\u0085", 2), std::string("\0\x85", 2)},
            {u"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vcl::rules::FieldText(c.shown), c.text) << Show(c.shown);
    std::string every;
    for (int b = 0; b < 256; ++b)
        every += static_cast<char>(b);
    EXPECT_EQ(vcl::rules::FieldText(vcl::rules::FromFieldText(every)), every);
    EXPECT_EQ(vcl::rules::FromFieldText("\xBA"), u"\u00BA");
}

TEST(TypedText, TypesEachCharacterButTheControlCharacters)
{
    const struct
    {
        std::u16string_view typed, kept;
    } cases[] = {
            {u"7", u"7"},
            {u"\r", u""},
            {u"\b", u""},
            {u"\x01", u""}, // Ctrl+A's character
            {u"\x1F", u""},
            {u"\x7F", u""},
            {u"\u0080", u""}, // C1
            {u"\u0085", u""},
            {u"\u009F", u""},
            {u" ", u" "},
            {u"\u00A0", u"\u00A0"}, // the first character past C1 types
            {u"\u00AD", u"\u00AD"},
            {u"25\r99", u"2599"}, // an input method's commit: its keys one by one
            {u"25\r\n99", u"2599"},
            {u"1\u20282", u"1\u20282"}, // a character, which a key may type
            {u"\uFEFF4", u"\uFEFF4"},
            {u"a\tb\u0090c", u"abc"},
            {kSmile, kSmile},
            {u"\uFFFD", u"\uFFFD"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Show(vcl::rules::TypedText(c.typed)), Show(c.kept)) << Show(c.typed);
}

TEST(LineEdit, ArrowsHomeAndEndMoveByCharacterWordAndSelection)
{
    const Case cases[] = {
            {u"ab|c", {u"Left"}, u"a|bc"},
            {u"|abc", {u"Left"}, u"|abc"},
            {u"ab|c", {u"Right", u"Right"}, u"abc|"},
            {u"ab|c", {u"Up"}, u"a|bc"},
            {u"ab|c", {u"Down"}, u"abc|"},
            {u"ab|c", {u"S-Left", u"S-Left"}, u"|ab[c"},
            {u"a[bc|d", {u"Left"}, u"ab|cd"}, // over a selection: from the caret
            {u"a[bc|d", {u"Right"}, u"abcd|"},
            {u"a|bc[d", {u"Right"}, u"ab|cd"},
            {u"a|bc[d", {u"Left"}, u"|abcd"},
            {u"a[bc|d", {u"S-Left"}, u"a[b|cd"},
            {u"12 34  5|6", {u"C-Left"}, u"12 34  |56"},
            {u"12 34  |56", {u"C-Left"}, u"12 |34  56"},
            {u"1|2 34  56", {u"C-Right"}, u"12 |34  56"},
            {u"12 |34  56", {u"C-Right", u"C-Right"}, u"12 34  56|"},
            {u"12 3|4", {u"C-S-Left"}, u"12 |3[4"},
            {u"1\u00A0|2", {u"C-Left"}, u"|1\u00A02"}, // a no-break space parts words
            {u"ab|c", {u"Home"}, u"|abc"},
            {u"ab|c", {u"S-Home"}, u"|ab[c"},
            {u"a|bc", {u"S-End"}, u"a[bc|"},
            {u"a[b|c", {u"End"}, u"abc|"},
            {u"ab|c", {u"C-A"}, u"[abc|"},
            {u"|", {u"Left", u"Right", u"C-Left", u"C-Right", u"End"}, u"|"},
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(LineEdit, BackspaceDeleteAndTheClipboardKeys)
{
    const Case cases[] = {
            {u"ab|c", {u"BS"}, u"a|c"},
            {u"|abc", {u"BS"}, u"|abc"},
            {u"a[bc|d", {u"BS"}, u"a|d"},
            {u"12 34|", {u"C-BS"}, u"12 |"},
            {u"ab|c", {u"Del"}, u"ab|"},
            {u"abc|", {u"Del"}, u"abc|"},
            {u"a|bc[d", {u"Del"}, u"a|d"},
            {u"1|2 34", {u"C-Del"}, u"1|"}, // the rest of the text
            {u"a[bc|d", {u"C-Del"}, u"a|d"},
            {u"ab|c", {u"S-Del"}, u"a|c"}, // nothing selected: the character before
            {u"a[bc|d", {u"S-Del"}, u"a|d", u"bc"}, // a selection: cut
            {u"a[bc|d", {u"C-S-Del"}, u"a[bc|d"},
            {u"a[bc|d", {u"C-Ins"}, u"a[bc|d", u"bc"},
            {u"a[bc|d", {u"S-Ins"}, u"aclip|d"},
            {u"a|d", {u"C-V"}, u"aclip|d"},
            {u"a[bc|d", {u"C-C"}, u"a[bc|d", u"bc"},
            {u"a|bc", {u"C-C"}, u"a|bc"}, // nothing selected: the clipboard stays
            {u"a[bc|d", {u"C-X"}, u"a|d", u"bc"},
            {u"a|bc", {u"C-X"}, u"a|bc"},
            {u"a|b", {u"Ins", u"Home"}, u"|ab"},
            {u"a|b", {u"A-Z"}, u"a|b"}, // Alt with a letter is the form's
    };
    for (const Case &c : cases)
        Check(c);
}

TEST(LineEdit, ACharacterBeyondTheBasicPlaneMovesAndGoesWhole)
{
    const std::u16string s(kSmile);
    const std::u16string smiled = u"a" + s + u"|b";
    const std::u16string before = u"a|" + s + u"b";
    const Case cases[] = {
            {smiled, {u"Left"}, before},
            {before, {u"Right"}, smiled},
            {smiled, {u"BS"}, u"a|b"},
            {before, {u"Del"}, u"a|b"},
            {before, {u"S-Right"}, u"a[" + s + u"|b"},
            {smiled, {u"S-Del"}, u"a|b"},
            {u"|b", {u"t:" + s, u"t:x"}, s + u"x|b"},
    };
    for (const Case &c : cases)
        Check(c);
    // A position inside the pair stands before it.
    LineEdit field = Field(u"a" + s);
    field.Select(2, 2);
    EXPECT_EQ(field.Caret(), 1u);
    field.Select(0, 2);
    EXPECT_EQ(field.Selected(), u"a");
}

TEST(LineEdit, TypingAndPastingGoThroughTheirRules)
{
    const Case cases[] = {
            {u"1|", {u"t:5"}, u"15|"},
            {u"1[23|4", {u"t:x"}, u"1x|4"},
            {u"1|", {u"t:\r", u"t:\x01", u"t:\u0085"}, u"1|"},
            {u"1|", {u"t:25\r99"}, u"12599|"},
            {u"|", {u"v:9.1\r\n7"}, u"9.1|"},
            {u"|", {u"v:\uFEFF4\u00855"}, u"4\uFFFD5|"},
            {u"1[23|4", {u"v:\r\n"}, u"1|4"}, // an empty line still replaces the selection
            {u"1|4", {u"v:\n"}, u"1|4"},
    };
    for (const Case &c : cases)
        Check(c);
    LineEdit field;
    EXPECT_FALSE(field.Type(u"\t"));
    EXPECT_TRUE(field.Type(u"8"));
    EXPECT_FALSE(field.Paste(u""));
}

TEST(LineEdit, UndoGivesBackAWholeRunAndUndoingAgainRedoesIt)
{
    // Each as the system's single-line field does it, what comes back selected.
    const Case cases[] = {
            {u"|", {u"t:1", u"t:2", u"t:3", u"C-Z"}, u"|"},
            {u"|", {u"t:x", u"Left", u"t:y", u"C-Z"}, u"|"}, // at either end of the run
            {u"|", {u"t:x", u"Left", u"t:y", u"C-Z", u"C-Z"}, u"[yx|"}, // undone again: redone
            {u"1|", {u"t:2", u"Home", u"t:0", u"t:0", u"C-Z"}, u"|12"}, // apart: a step of its own
            {u"ab|", {u"t:c", u"Left", u"Left", u"Left", u"t:0", u"C-Z"}, u"|abc"},
            {u"abcd|", {u"BS", u"BS", u"BS", u"C-Z"}, u"a[bcd|"},
            {u"|abcd", {u"Del", u"Del", u"Del", u"C-Z"}, u"[abc|d"},
            {u"ab|cd", {u"BS", u"Del", u"C-Z"}, u"a[bc|d"},
            {u"ab|cd", {u"BS", u"Left", u"Del", u"C-Z"}, u"[ab|cd"},
            {u"abcd|", {u"BS", u"Left", u"BS", u"C-Z"}, u"a[b|c"}, // apart: the last only
            {u"abcd|", {u"BS", u"BS", u"C-Z", u"C-Z"}, u"ab|"},
            {u"12|", {u"t:3", u"BS", u"C-Z"}, u"12[3|"}, // a deletion begins a step
            {u"abc|", {u"t:x", u"BS", u"BS", u"C-Z"}, u"ab[cx|"},
            {u"12|", {u"BS", u"t:3", u"C-Z"}, u"1[2|"}, // typed where it deleted: one step
            {u"ab|cd", {u"t:x", u"Del", u"C-Z"}, u"abx[c|d"},
            {u"1|", {u"v:22", u"v:33", u"C-Z"}, u"1|"}, // pastes join as typing does
            {u"1|", {u"t:2", u"v:33", u"C-Z"}, u"1|"},
            {u"a[bc|d", {u"t:x", u"t:y", u"C-Z"}, u"a[bc|d"}, // the selection comes back
            {u"a[bc|d", {u"C-X", u"C-Z"}, u"a[bc|d", u"bc"},
            {u"ab|", {u"t:c", u"C-Z"}, u"ab|"},
            {u"ab|", {u"t:c", u"C-Z", u"t:d", u"C-Z"}, u"ab[c|"},
            {u"ab|", {u"t:c", u"A-BS"}, u"ab|"},
            {u"ab|", {u"BS", u"A-BS"}, u"a[b|"}, // Alt+Backspace undoes, deleting nothing
            {u"ab|", {u"C-Z"}, u"ab|"}, // nothing to undo
    };
    for (const Case &c : cases)
        Check(c);
    LineEdit field;
    field.Type(u"5");
    EXPECT_TRUE(field.CanUndo());
    EXPECT_TRUE(field.SetText(u"7"));
    EXPECT_FALSE(field.CanUndo()); // writing by code forgets it
    EXPECT_FALSE(field.SetText(u"7"));
}

TEST(LineEdit, TheWordUnderAPointAndTheRevisionOfChanges)
{
    LineEdit field = Field(u"12 34  56|");
    const struct
    {
        std::size_t at;
        LineEdit::Span word;
    } cases[] = {{0, {0, 3}}, {1, {0, 3}}, {4, {3, 7}}, {6, {6, 7}}, {8, {7, 9}}, {9, {7, 9}}};
    for (const auto &c : cases)
        EXPECT_EQ(field.WordAt(c.at), c.word) << "at " << c.at;
    const unsigned long revision = field.Revision();
    Clipboard clipboard;
    field.OnKey(LineEdit::Key::Left, false, false, false, clipboard);
    field.Do(FieldCommand::Copy, clipboard);
    EXPECT_EQ(field.Revision(), revision); // moves and copies change no text
    field.OnKey(LineEdit::Key::Backspace, false, false, false, clipboard);
    const unsigned long deleted = field.Revision();
    EXPECT_GT(deleted, revision);
    field.Undo();
    EXPECT_GT(field.Revision(), deleted); // an undo changes the text too
}

// Every character 5 pixels wide; as many as the contract asks for.
std::vector<int> FivePixels(const LineEdit &field, std::size_t from, int width)
{
    const std::size_t count = std::min(field.Text().size() - std::min(from, field.Text().size()),
                                       static_cast<std::size_t>(std::max(width, 0)) + 1);
    std::vector<int> extents(count);
    for (std::size_t i = 0; i < count; ++i)
        extents[i] = 5 * static_cast<int>(i + 1);
    return extents;
}

TEST(LineEdit, ALongTextScrollsToKeepTheCaretShownAndAPointFindsItsBoundary)
{
    LineEdit field;
    field.SetText(std::u16string(100, u'7')); // 500 pixels in a field of 50
    const LineEdit::Measure measure = [&field](std::size_t from, int width) {
        return FivePixels(field, from, width);
    };
    // A walk of the caret, each step from where the last one left the field.
    const std::pair<std::size_t, std::size_t> walk[] = {
            {10, 0}, // the caret at the right edge still shows
            {11, 1}, // past it: the ten before the caret show
            {100, 90}, {50, 47}, // left past the edge: up to a third of the field before it
            {2, 0},    {60, 50}, {55, 50},
    };
    for (const auto &[caret, first] : walk) {
        field.MoveCaret(caret, false);
        field.KeepCaretShown(50, measure);
        EXPECT_EQ(field.FirstShown(), first) << "caret " << caret;
    }
    // A point: the nearest boundary from the first shown.
    field.MoveCaret(0, false);
    field.KeepCaretShown(50, measure);
    const std::pair<int, std::size_t> points[]
            = {{-3, 0}, {0, 0}, {1, 0}, {2, 1}, {11, 2}, {12, 3}, {49, 10}, {900, 100}};
    for (const auto &[x, at] : points)
        EXPECT_EQ(field.PositionAt(x, 50, measure), at) << "x " << x;
    field.SetText(u"a" + std::u16string(kSmile));
    EXPECT_EQ(field.PositionAt(8, 50, measure), 1u); // never inside a pair
}

std::string Menu(MenuPlatform platform, const vcl::FieldMenuState &state)
{
    std::string out;
    for (const vcl::FieldMenuEntry &e : vcl::FieldMenu(platform, state)) {
        out += out.empty() ? "" : " ";
        out += e.separator ? std::string("|") : std::string(e.caption) + (e.enabled ? "" : "~");
    }
    return out;
}

TEST(FieldMenu, OneTableWithThePlatformsDifferencesStated)
{
    using vcl::FieldMenuState;
    const FieldMenuState fresh{true, false, false, false, false, false, true};
    const FieldMenuState selected{true, true, true, true, false, false, false};
    const FieldMenuState all{true, false, false, true, true, false, true};
    const FieldMenuState empty{true, false, false, false, true, true, false};
    const struct
    {
        MenuPlatform platform;
        FieldMenuState state;
        std::string menu; // '~' marks a disabled entry
    } cases[] = {
            {MenuPlatform::Win32, fresh,
             "&Deshacer~ | Cor&tar~ &Copiar~ &Pegar &Eliminar~ | Seleccionar &todo"},
            {MenuPlatform::Qt, fresh,
             "&Deshacer~ &Rehacer~ | Cor&tar~ &Copiar~ &Pegar &Eliminar~ | Seleccionar &todo"},
            {MenuPlatform::Web, fresh,
             "&Deshacer &Rehacer | Cor&tar~ &Copiar~ &Pegar &Eliminar~ | Seleccionar &todo"},
            {MenuPlatform::Win32, selected,
             "&Deshacer | Cor&tar &Copiar &Pegar~ &Eliminar | Seleccionar &todo"},
            {MenuPlatform::Qt, selected,
             "&Deshacer &Rehacer | Cor&tar &Copiar &Pegar~ &Eliminar | Seleccionar &todo"},
            {MenuPlatform::Web, selected,
             "&Deshacer &Rehacer | Cor&tar &Copiar &Pegar~ &Eliminar | Seleccionar &todo"},
            {MenuPlatform::Win32, all,
             "&Deshacer~ | Cor&tar &Copiar &Pegar &Eliminar | Seleccionar &todo~"},
            {MenuPlatform::Qt, empty,
             "&Deshacer~ &Rehacer~ | Cor&tar~ &Copiar~ &Pegar~ &Eliminar~ | Seleccionar &todo~"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Menu(c.platform, c.state), c.menu) << static_cast<int>(c.platform);
    // Disabled: a copy of the whole text, on every platform, while there is one.
    for (MenuPlatform p : {MenuPlatform::Qt, MenuPlatform::Win32, MenuPlatform::Web}) {
        EXPECT_EQ(Menu(p, {false, true, true, false, false, false, true}), "&Copiar");
        EXPECT_EQ(Menu(p, {false, true, true, false, true, true, true}), "&Copiar~");
        EXPECT_EQ(vcl::FieldMenu(p, {false, false, false, false, false, false, false})[0].command,
                  FieldCommand::CopyAll);
    }
}

TEST(FieldMenu, ItsCommandsDoWhatTheirCaptionsSay)
{
    Clipboard clipboard;
    LineEdit field = Field(u"1[23|4");
    field.Do(FieldCommand::Copy, clipboard);
    EXPECT_EQ(clipboard.text, u"23");
    field.Do(FieldCommand::Delete, clipboard);
    EXPECT_EQ(Marked(field), u"1|4");
    field.Do(FieldCommand::Undo, clipboard);
    EXPECT_EQ(Marked(field), u"1[23|4");
    field.Do(FieldCommand::Cut, clipboard);
    EXPECT_EQ(Marked(field), u"1|4");
    clipboard.text = u"9\r\n9";
    field.Do(FieldCommand::Paste, clipboard);
    EXPECT_EQ(Marked(field), u"19|4");
    field.Do(FieldCommand::SelectAll, clipboard);
    EXPECT_EQ(Marked(field), u"[194|");
    field.Select(1, 1);
    field.Do(FieldCommand::CopyAll, clipboard);
    EXPECT_EQ(clipboard.text, u"194");
    EXPECT_FALSE(field.Do(FieldCommand::Redo, clipboard));
}

} // namespace
