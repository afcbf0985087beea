#pragma once

// What the window must show after each thing a user does, worked out from its
// behaviour as a user sees it: the 72 controls with their texts, enabled and
// checked states, the focus, and the boxes opened. It knows the controls by
// name and kind only, and computes the figures with the independent
// arithmetic of figures_model.h; it shares no code with the program.
//
// Where the caret of an edit lands is the platform's business (a mouse click
// into a text, the caret-moving keys): the driver tells the model with
// SetCaret, and the model works out every text from there.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace model {

enum class Kind { GroupBox, Label, Edit, LabeledEdit, Button, CheckBox, RadioButton };

// A box as the user saw it: an error box (a fault, its text with a period) or
// the message box (the text as the handler passed it).
struct Box
{
    bool error;
    std::string text; // UTF-8
    bool operator==(const Box &) const = default;
};

enum class Key {
    Tab,
    Backtab,
    Left,
    Right,
    Up,
    Down,
    Home,
    Space,
    Return,
    Escape,
    Backspace,
    Delete,
    Character, // a letter, digit or sign key: the character it types
};

enum Modifier : unsigned { kShift = 1, kControl = 2, kAlt = 4 };

class Window
{
public:
    Window();

    // Looking at it.
    int Count() const { return static_cast<int>(controls_.size()); }
    int Find(std::string_view name) const; // -1 when there is no such control
    const std::string &Name(int control) const { return At(control).name; }
    Kind KindOf(int control) const { return At(control).kind; }
    bool Enabled(int control) const { return At(control).enabled; }
    bool Checked(int control) const { return At(control).checked; }
    const std::u16string &Text(int control) const { return At(control).text; }
    int Focus() const { return focus_; } // -1: no control holds it
    bool Closed() const { return closed_; }
    // The boxes opened since the last call.
    std::vector<Box> TakeBoxes();

    // Doing things to it.
    void Click(int control); // the left button pressed and released over its middle
    void SetCaret(std::size_t position, std::size_t anchor); // in the focused edit
    void Press(Key key, unsigned modifiers, char16_t character = 0);
    void Type(char16_t character); // as an input method delivers it, no key code
    // An input method's commit into the focused edit: its characters typed
    // one by one.
    void Commit(const std::u16string &text);
    void Paste(const std::u16string &clipboard); // Ctrl+V in the focused edit
    // A text dropped on the focused edit keeps what a paste keeps, put in
    // where the mouse let it go: where the platform's field puts it, which
    // the driver tells by the caret it leaves after it.
    void Drop(const std::u16string &dropped, std::size_t caretAfter);
    // A key held down: its press, then each auto-repeat as a press that
    // clicks no button and offers no access letter (Tab, the arrows and an
    // edit's typing and deleting go on). Space clicks what it clicks once,
    // as it is released.
    void Hold(Key key, unsigned modifiers, char16_t character, int repeats);
    // True after a key whose effect on the text the platform's field decides:
    // Ctrl+Backspace and Ctrl+Delete remove a word (where a word ends is the
    // platform's), Alt+Backspace undoes, Ctrl+Space types a space on one
    // platform and nothing on another. The driver then hands over what the
    // field shows; it is accepted when it is the text less one stretch that
    // touches the caret or the selection, for an undo one of the field's
    // earlier texts, and for Ctrl+Space the text as it was or with a space
    // over the selection.
    bool AwaitsPlatformEdit() const { return pending_.kind != Pending::None; }
    bool AcceptPlatformEdit(const std::u16string &actual);

private:
    struct Control
    {
        std::string name;
        Kind kind;
        int parent; // -1: the window
        int tabOrder; // -1: not in any order (labels)
        std::string caption;
        bool enabled;
        bool checked = false;
        std::u16string text;
        void (Window::*onClick)() = nullptr;
        // The texts it showed since a handler last wrote it (an undo goes back
        // to one of them; writing the text starts the field's undo anew).
        std::unordered_set<std::size_t> earlier;
    };
    struct Pending
    {
        enum { None, Word, Undo, Space } kind = None;
        std::u16string before;
        std::size_t caret = 0, anchor = 0;
    };

    const Control &At(int i) const { return controls_[static_cast<std::size_t>(i)]; }
    Control &At(int i) { return controls_[static_cast<std::size_t>(i)]; }
    int Id(std::string_view name) const;

    // Platform rules.
    bool CanFocus(int control) const;
    bool IsTabStop(int control) const;
    bool IsEdit(int control) const;
    void FocusBy(int control, bool keyboard); // keyboard entry selects an edit's text
    void SetFocus(std::string_view name); // the handlers' SetFocus: may fault
    void SetEnabled(std::string_view name, bool enabled);
    void SetText(std::string_view name, const std::string &latin1);
    std::string FieldText(std::string_view name) const; // as the handlers read it
    void SetRadio(int control, bool checked);
    void SetRadio(std::string_view name, bool checked) { SetRadio(Id(name), checked); }
    void ShowMessage(const char *text);
    void RunClick(int control); // runs OnClick, reporting a fault in the error box
    void Activate(); // the window active again after a box: focus if none has it
    void SelectNext(bool forward);
    void MoveAmongSiblings(bool forward);
    bool OfferAccessKey(char16_t letter);
    void ClickButton(int control);
    void Insert(const std::u16string &text);
    void EraseSelection();
    void Remember(int control); // keeps the text for an undo, before it changes
    bool HasSelection() const { return caret_ != anchor_; }

    // The handlers.
    void B_salirClick();
    void CB_datosCelulaClick();
    void B_limpiarClick();
    void B_calcularClick();
    void B_calcular2Click();
    void Cb_temperaturasClick();
    void RB_centigradosClick();
    void RB_kelvinClick();
    void RB_farenheitClick();
    void B_convertirClick();
    void CB_superficieClick();
    void RB_m2Click();
    void RB_Cm2Click();
    void RB_mm2Click();
    void B_calcularSuperficieClick();
    void B_convertirSuperficieClick();
    void SelectUnit(const char *field, const char *other1, const char *other2);

    std::vector<Control> controls_;
    std::vector<int> depthFirst_; // group boxes and their content, by tab order
    int focus_ = -1;
    std::size_t caret_ = 0, anchor_ = 0; // in the focused edit
    bool closed_ = false;
    std::vector<Box> boxes_;
    Pending pending_;
    bool repeating_ = false; // a held key's repeat
};

} // namespace model
