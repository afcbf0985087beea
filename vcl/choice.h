#pragma once

// What Checked means for a check box and a radio button, and what a click on
// one does, the same on every platform. A backend's control gives
// `Checked()`, `DrawCheckMark(bool)` (the state shown, no handler run) and
// `OnClick`; for radio buttons the backend lists the others of the same parent.

namespace vcl::choice {

// A check box's state set by code or by a click: OnClick runs when it changes.
template<typename CheckBox>
void SetCheckBox(CheckBox &box, bool checked)
{
    if (checked == box.Checked())
        return;
    box.DrawCheckMark(checked);
    if (box.OnClick)
        box.OnClick();
}

// A user's click or Space on a check box toggles it.
template<typename CheckBox>
void ClickCheckBox(CheckBox &box)
{
    SetCheckBox(box, !box.Checked());
}

// A radio button set to true clears the others of its parent without running
// their handlers, then runs its own OnClick, nested in the assignment. Setting
// the value it already has, or false, runs nothing. `forEachSibling(f)` calls
// f with every other radio button of the same parent.
template<typename RadioButton, typename ForEachSibling>
void SetRadioButton(RadioButton &radio, bool checked, ForEachSibling forEachSibling)
{
    if (checked == radio.Checked())
        return;
    if (checked)
        forEachSibling([](RadioButton &other) { other.DrawCheckMark(false); });
    radio.DrawCheckMark(checked);
    if (checked && radio.OnClick)
        radio.OnClick();
}

} // namespace vcl::choice
