#pragma once

// The keyboard of a form, decided once for every backend: the form's controls
// as registered, the walk of its Tab cycle, and for each key the one command
// the backend carries out with its own controls. No GUI library here.

#include "vcl/rules.h"

#include <span>
#include <vector>

namespace vcl {

// What a form does with a key, an access letter or a step of the Tab cycle.
struct Command
{
    enum What {
        PassOn, // the focused control handles the key
        Handled, // nothing more happens
        Focus, // the focus moves to `control`
        Select, // the focus moves to the radio button `control`, which is selected
        Click, // the button `control` is clicked; the focus stays where it is
        FocusAndClick, // the check box or radio button `control` takes the focus and a click
    } what;
    int control = -1;
    bool forward = true; // Focus and Select: the move went forward (Tab, Right, Down)

    bool operator==(const Command &) const = default;
};

// The kind of a backend's control, told by its class: the backend names its
// classes for a group box, label, edit, check box and radio button; any
// other control is a button.
template<typename GroupBox, typename Label, typename Edit, typename CheckBox, typename RadioButton,
         typename Control>
rules::Kind KindByClass(const Control *c)
{
    if (dynamic_cast<const GroupBox *>(c))
        return rules::Kind::GroupBox;
    if (dynamic_cast<const Label *>(c))
        return rules::Kind::Label;
    if (dynamic_cast<const Edit *>(c))
        return rules::Kind::Edit;
    if (dynamic_cast<const CheckBox *>(c))
        return rules::Kind::CheckBox;
    if (dynamic_cast<const RadioButton *>(c))
        return rules::Kind::RadioButton;
    return rules::Kind::Button;
}

// A form's controls in creation order, as the keyboard rules see them.
class FormKeys
{
public:
    // What the backend reports of a control as a key comes.
    struct Live
    {
        bool canFocus; // enabled and shown, within parents that are enabled and shown
        bool checked; // a radio button's selection
        char16_t accessLetter; // of its caption, by rules::AccessLetter; 0 for none
    };

    // Records the next control; `parent` is the index of its group box (-1
    // for the window), tabOrder < 0 for a control outside the Tab cycle.
    void Add(rules::Kind kind, int parent, int tabOrder);
    // Once every control is added: the walk of the Tab cycle.
    void FinishCreation();

    int Count() const { return static_cast<int>(controls_.size()); }
    rules::Kind KindOf(int control) const;
    // The Tab cycle as listed (group boxes left out), whether or not each
    // control can take the focus now.
    std::vector<int> TabCycle() const;

    // A key pressed in the form, the control `focus` holding the focus (-1
    // for none); `live` has one entry per control.
    Command OnKey(const rules::Key &key, int focus, std::span<const Live> live) const;
    // An access letter offered to the form's controls: PassOn when none takes it.
    Command OnAccessLetter(char16_t letter, std::span<const Live> live) const;
    // Tab (forward) or Shift+Tab from `focus`: Focus, or Handled when no
    // control can take the focus.
    Command OnTab(int focus, bool forward, std::span<const Live> live) const;

private:
    struct Registered
    {
        rules::Kind kind;
        int parent;
        int tabOrder;
    };
    std::vector<rules::Control> Snapshot(std::span<const Live> live) const;
    Command OnArrow(int focus, bool forward, std::span<const Live> live) const;

    std::vector<Registered> controls_;
    std::vector<int> walk_; // group boxes and their content, by tab order
};

} // namespace vcl
