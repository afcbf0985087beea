#pragma once

// What the behaviour suite needs of a real window, whatever platform draws it:
// a driver per backend does the user's actions to the real controls and reads
// back what the window shows. Controls are numbered as ControlNames() lists
// them (the order in which the form class declares them).

#include "model/window_model.h"

#include <string>
#include <vector>

namespace behaviour {

// How an open box is closed.
enum class BoxAnswer { ClickButton, Enter, Escape, Space, CloseBox };

// A box as it was shown.
struct ShownBox
{
    std::string caption;
    std::string text; // UTF-8
    enum Icon { None, Error, Other } icon;
    std::vector<std::string> buttons;
};

// Where the caret stands in an edit, and the other end of the selection.
struct Caret
{
    std::size_t position;
    std::size_t anchor;
};

// A control's text as UTF-8, for messages and comparisons.
inline std::string Utf8(const std::u16string &text)
{
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

class WindowDriver
{
public:
    virtual ~WindowDriver() = default;

    // A fresh window, shown and active.
    virtual void Restart() = 0;
    virtual std::vector<std::string> ControlNames() const = 0;

    // Every box that opens from now on is answered so, and kept.
    virtual void SetBoxAnswer(BoxAnswer answer) = 0;
    virtual std::vector<ShownBox> TakeBoxes() = 0;

    // What a user does: a click in the middle of a control, a key with
    // modifiers (model::Modifier bits) on the focused control or the window,
    // a character typed into the focused field by a key (printable ASCII by
    // its key, a tab by the Tab key, any other by a key whose text it is, as
    // a keyboard layout or a dead key gives it), and a paste (Ctrl+V) of a
    // text put on the clipboard.
    virtual void Click(int control) = 0;
    virtual void Press(model::Key key, unsigned modifiers, char16_t character) = 0;
    virtual void Type(char16_t character) = 0;
    virtual void Paste(const std::u16string &text) = 0;
    // An input method's commit of a whole text into the focused field; with
    // `composed`, shown as a composition first where the platform's input
    // methods compose.
    virtual void Commit(const std::u16string &text, bool composed) = 0;
    // A text dragged from elsewhere and dropped in the middle of the focused
    // field: false where the window's fields take no drop.
    virtual bool Drop(const std::u16string &text) = 0;
    // A key held down: its press, `repeats` auto-repeats, its release.
    virtual void Hold(model::Key key, unsigned modifiers, char16_t character, int repeats) = 0;

    // What the window shows.
    virtual bool Closed() const = 0;
    virtual bool Enabled(int control) const = 0; // the control's own flag
    virtual bool Checked(int control) const = 0; // check boxes and radio buttons
    virtual std::u16string Text(int control) const = 0; // edit fields
    virtual bool LabelEnabled(int control) const = 0; // a labelled edit's label
    virtual int Focus() const = 0; // -1: no control of the window holds it
    virtual Caret CaretOf(int control) const = 0; // edit fields
};

} // namespace behaviour
