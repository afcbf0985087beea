#pragma once

// The bookkeeping every backend's form shares: its controls in creation
// order, the state they show the keyboard (vcl/form_keys.h) as a key comes,
// the keyboard's commands carried out, Tab from code, closing, and the
// entries the form adds to its fields' menus. No GUI library here.
//
// A backend's form derives from FormBase<TForm, its control class, the class
// its form is a window of>, which derives from the last (one line of bases:
// a form is still one object of its platform's kind), and gives what only
// its platform knows (FormBase may be made a friend):
//   static rules::Kind KindOf(const Control *);        by the control's class
//   static Control *ParentOf(const Control *);         its group box, or the form
//   static bool CanTakeFocus(const Control *);         enabled and shown, parents too
//   static bool IsChecked(const Control *);            of a check box or radio button
//   static std::u16string MarkedCaption(const Control *);  with its '&' marks, of a
//                                                      button, check box or radio button
//   Control *FocusedControl() const;                   null for none
//   void FocusBy(Control *, const Command &);          for Focus, Select, FocusAndClick
//   static void Select(Control *);                     a radio button's SetChecked(true)
//   static void ClickControl(Control *);               as the user's click
//   void HideForm();                                   Close of a form not the main one
// A backend that does more when a control is registered or creation ends
// hides RegisterControl or FinishCreation with its own, which calls these.

#include "vcl/face.h"
#include "vcl/form_keys.h"
#include "vcl/program.h"
#include "vcl/rules.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vcl {

template<typename Form, typename Control, typename Window>
class FormBase : public Window
{
public:
    // Closing the application's main form ends the program, once the
    // messages already queued are handled; any other form is hidden.
    void Close()
    {
        TApplicationBase *application = CurrentApplication();
        if (application && application->IsMainForm(&Self()))
            application->Terminate(); // the window stays until the loop takes the request
        else
            Self().HideForm();
    }

    // Records the next control in creation order, within its parent.
    void RegisterControl(Control *control, int tabOrder)
    {
        keys_.Add(Form::KindOf(control), IndexOf(Form::ParentOf(control)), tabOrder);
        controls_.push_back(control);
    }
    void FinishCreation() { keys_.FinishCreation(); }

    // Tab (forward) or Shift+Tab from the control holding the focus.
    void SelectNext(bool forward)
    {
        Carry(keys_.OnTab(IndexOf(Self().FocusedControl()), forward, Live()));
    }

    const std::vector<TMenuItem> &FieldMenuItems() const { return fieldMenuItems_; }
    void SetFieldMenuItems(std::vector<TMenuItem> items) { fieldMenuItems_ = std::move(items); }

    // The controls in creation order.
    const std::vector<Control *> &Controls() const { return controls_; }
    // A control's place in creation order; -1 for the form and strangers.
    int IndexOf(const Control *control) const
    {
        const auto at = std::find(controls_.begin(), controls_.end(), control);
        return at == controls_.end() ? -1 : static_cast<int>(at - controls_.begin());
    }

protected:
    using Window::Window;

    // What the keyboard makes of a key with `focus` holding the focus (null
    // for none), and of an access letter.
    Command KeyCommand(const rules::Key &key, const Control *focus) const
    {
        return keys_.OnKey(key, IndexOf(focus), Live());
    }
    Command LetterCommand(char16_t letter) const { return keys_.OnAccessLetter(letter, Live()); }

    // Carries out what the keyboard decided: false when the key goes on to
    // the focused control. A handler it runs is guarded: its exception is
    // reported, and the key counts as handled.
    bool Carry(const Command &command)
    {
        if (command.what == Command::PassOn)
            return false;
        if (command.what == Command::Handled || command.control < 0
            || command.control >= static_cast<int>(controls_.size()))
            return true;
        Control *c = controls_[static_cast<std::size_t>(command.control)];
        const Command::What what = command.what;
        if (what != Command::Click) // a button clicked by its letter leaves the focus
            Self().FocusBy(c, command);
        if (what == Command::Select || what == Command::Click || what == Command::FocusAndClick)
            Guarded([c, what] {
                if (what == Command::Select)
                    Form::Select(c);
                else
                    Form::ClickControl(c);
            });
        return true;
    }

    const FormKeys &Keys() const { return keys_; }
    // The form is going: what it still hears of its controls' last moments
    // finds none of them.
    void ForgetControls()
    {
        controls_.clear();
        keys_ = FormKeys();
    }

private:
    Form &Self() { return static_cast<Form &>(*this); }
    const Form &Self() const { return static_cast<const Form &>(*this); }

    // The controls' state as a key comes: only a check box or radio button
    // has a mark, and only a button, check box or radio button an access
    // letter (a label's or a frame's caption takes none).
    std::vector<FormKeys::Live> Live() const
    {
        std::vector<FormKeys::Live> live;
        live.reserve(controls_.size());
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            const Control *c = controls_[i];
            const rules::Kind kind = keys_.KindOf(static_cast<int>(i));
            const bool choice = kind == rules::Kind::CheckBox || kind == rules::Kind::RadioButton;
            const bool lettered = choice || kind == rules::Kind::Button;
            live.push_back({Form::CanTakeFocus(c), choice && Form::IsChecked(c),
                            lettered ? rules::AccessLetter(Form::MarkedCaption(c)) : u'\0'});
        }
        return live;
    }

    std::vector<Control *> controls_;
    FormKeys keys_;
    std::vector<TMenuItem> fieldMenuItems_;
};

// ClickControl for a backend whose button, check box and radio button have
// no click in common: the click of the class the control is of (the keyboard
// clicks nothing else).
template<typename Button, typename CheckBox, typename RadioButton, typename Control>
void ClickChoice(Control *control)
{
    if (auto *button = dynamic_cast<Button *>(control))
        button->Click();
    else if (auto *check = dynamic_cast<CheckBox *>(control))
        check->Click();
    else if (auto *radio = dynamic_cast<RadioButton *>(control))
        radio->Click();
}

} // namespace vcl
