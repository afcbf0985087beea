/*
 * Decides what a key press does to a form without touching any widget: it takes the key, the
 * focused index and the controls' current state, and returns a Command for the caller to carry
 * out. Controls are known by their index in the order of Add. FinishCreation must follow the last
 * Add and precede the first Tab, which uses the stored walk; the current state is joined to the
 * fixed data afresh whenever a rule needs it.
 */
#include "vcl/form_keys.h"

#include <cassert>

namespace vcl {

void FormKeys::Add(rules::Kind kind, int parent, int tabOrder)
{
    controls_.push_back({kind, parent, tabOrder});
}

void FormKeys::FinishCreation()
{
    // The walk depends on kinds, parents and tab orders alone.
    const std::vector<Live> any(controls_.size(), Live{true, false, u'\0'});
    walk_ = rules::DepthFirst(Snapshot(any));
}

rules::Kind FormKeys::KindOf(int control) const
{
    return controls_[static_cast<std::size_t>(control)].kind;
}

// Unchecked radio buttons stay in this list, as it looks only at the kind.
std::vector<int> FormKeys::TabCycle() const
{
    std::vector<int> cycle;
    for (int i : walk_)
        if (KindOf(i) != rules::Kind::GroupBox)
            cycle.push_back(i);
    return cycle;
}

// Pairs the two lists by index, so the caller must give one Live per control, in the order of Add.
std::vector<rules::Control> FormKeys::Snapshot(std::span<const Live> live) const
{
    assert(live.size() == controls_.size());
    std::vector<rules::Control> controls;
    controls.reserve(controls_.size());
    for (std::size_t i = 0; i < controls_.size(); ++i)
        controls.push_back({controls_[i].kind, controls_[i].parent, controls_[i].tabOrder,
                            live[i].canFocus, live[i].checked, live[i].accessLetter});
    return controls;
}

Command FormKeys::OnTab(int focus, bool forward, std::span<const Live> live) const
{
    const int next = rules::NextTabStop(Snapshot(live), walk_, focus, forward);
    // With no stop to go to, the key still counts as handled and the focus stays.
    return next < 0 ? Command{Command::Handled} : Command{Command::Focus, next, forward};
}

Command FormKeys::OnArrow(int focus, bool forward, std::span<const Live> live) const
{
    const int next = rules::NextSibling(Snapshot(live), focus, forward);
    if (next < 0)
        return {Command::Handled};
    // A radio button reached by an arrow key is selected as if clicked.
    const bool radio = KindOf(next) == rules::Kind::RadioButton;
    return {radio ? Command::Select : Command::Focus, next, forward};
}

// PassOn tells OnKey that nobody took the letter, which differs from Handled, where a control took
// it without effect.
Command FormKeys::OnAccessLetter(char16_t letter, std::span<const Live> live) const
{
    const int taker = rules::AccessKeyTaker(Snapshot(live), letter);
    if (taker < 0)
        return {Command::PassOn};
    switch (KindOf(taker)) {
    case rules::Kind::Button:
        return {Command::Click, taker}; // the focus stays where it is
    case rules::Kind::CheckBox:
    case rules::Kind::RadioButton:
        return {Command::FocusAndClick, taker};
    default:
        return {Command::Handled}; // taken, by a control that has nothing to do with it
    }
}

Command FormKeys::OnKey(const rules::Key &key, int focus, std::span<const Live> live) const
{
    // A negative focus means none. Label is then only a filler, since Dispatch receives a null
    // pointer instead.
    const rules::Kind focusKind = focus >= 0 ? KindOf(focus) : rules::Kind::Label;
    switch (rules::Dispatch(key, focus >= 0 ? &focusKind : nullptr)) {
    case rules::KeyAction::PassOn:
        return {Command::PassOn};
    case rules::KeyAction::Nothing:
        return {Command::Handled};
    case rules::KeyAction::TabForward:
        return OnTab(focus, true, live);
    case rules::KeyAction::TabBackward:
        return OnTab(focus, false, live);
    case rules::KeyAction::ArrowForward:
        return OnArrow(focus, true, live);
    case rules::KeyAction::ArrowBackward:
        return OnArrow(focus, false, live);
    case rules::KeyAction::ClickFocusedButton:
        return {Command::Click, focus};
    case rules::KeyAction::OfferAccessLetter:
        return OnAccessLetter(key.letter, live);
    // A letter that nobody takes is used up here, whereas the case above lets it pass on.
    case rules::KeyAction::OfferAccessLetterOnly: {
        const Command taken = OnAccessLetter(key.letter, live);
        return taken.what == Command::PassOn ? Command{Command::Handled} : taken;
    }
    }
    return {Command::PassOn};
}

} // namespace vcl
