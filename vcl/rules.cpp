/*
 * Pure functions that answer keyboard, focus and caption questions from a plain list of controls,
 * keeping no state between calls. Controls are named by their index in that list, and -1 stands
 * for no control. A key goes through Dispatch first; its answer tells which question comes next:
 * NextTabStop over the walk DepthFirst built, NextSibling, or AccessKeyTaker. Both focus moves
 * share one wrapping search and differ in whether the starting control may be the answer. The
 * caption functions read '&' marks by the same pairing, so letter, place and shown text agree.
 */
#include "rules.h"

#include <algorithm>

namespace vcl::rules {

namespace {

// A negative tab order leaves a control out. Equal tab orders keep creation order, since the
// indices go in ascending and the sort is stable.
std::vector<int> ChildrenByTabOrder(std::span<const Control> controls, int parent)
{
    std::vector<int> children;
    for (int i = 0; i < static_cast<int>(controls.size()); ++i)
        if (controls[static_cast<std::size_t>(i)].parent == parent
            && controls[static_cast<std::size_t>(i)].tabOrder >= 0)
            children.push_back(i);
    std::stable_sort(children.begin(), children.end(), [&controls](int a, int b) {
        return controls[static_cast<std::size_t>(a)].tabOrder
               < controls[static_cast<std::size_t>(b)].tabOrder;
    });
    return children;
}

// A group of radio buttons with none checked offers Tab no stop. NextSibling doesn't ask this, so
// the arrow keys still reach an unchecked one.
bool IsTabStop(const Control &c)
{
    switch (c.kind) {
    case Kind::GroupBox:
    case Kind::Label:
        return false;
    case Kind::RadioButton:
        return c.checked;
    default:
        return true;
    }
}

// The first index of `order` after (or before) `from`'s place that passes,
// wrapping, `from` itself last; from -1 the walk starts at an end.
template<typename Passes>
int Step(std::span<const int> order, int from, bool forward, bool includeFrom, Passes passes)
{
    // Signed, because a backward walk goes below zero before it is wrapped.
    const auto n = static_cast<long>(order.size());
    if (n == 0)
        return -1;
    const auto at = std::find(order.begin(), order.end(), from);
    // When `from` is absent the start lies just outside the range, so the first step lands on
    // index 0 going forward or n - 1 going backward.
    const long start = at == order.end() ? (forward ? -1 : n) : at - order.begin();
    // With `from` present, n steps come back to it last, while n - 1 stop just short of it.
    const long steps = at == order.end() || includeFrom ? n : n - 1;
    for (long step = 1; step <= steps; ++step) {
        // The remainder of a negative number is negative in C++, hence the second + n: with n = 4,
        // start 0 and one step back, -1 % 4 + 4 gives 3.
        const long i = ((start + (forward ? step : -step)) % n + n) % n;
        if (passes(order[static_cast<std::size_t>(i)]))
            return order[static_cast<std::size_t>(i)];
    }
    return -1;
}

} // namespace

// Goes two levels deep: a group box inside another is listed, but its own children are not.
std::vector<int> DepthFirst(std::span<const Control> controls)
{
    std::vector<int> walk;
    for (int top : ChildrenByTabOrder(controls, -1)) {
        walk.push_back(top);
        if (controls[static_cast<std::size_t>(top)].kind == Kind::GroupBox)
            for (int inner : ChildrenByTabOrder(controls, top))
                walk.push_back(inner);
    }
    return walk;
}

// The focused control is tried last, so a sole tab stop gets itself back instead of -1.
int NextTabStop(std::span<const Control> controls, std::span<const int> walk, int focus,
                bool forward)
{
    return Step(walk, focus, forward, true, [&controls](int i) {
        const Control &c = controls[static_cast<std::size_t>(i)];
        return IsTabStop(c) && c.canFocus;
    });
}

int NextSibling(std::span<const Control> controls, int focus, bool forward)
{
    if (focus < 0)
        return -1;
    const std::vector<int> siblings
            = ChildrenByTabOrder(controls, controls[static_cast<std::size_t>(focus)].parent);
    // Step would start from an end for a control it can't find; one outside the tab order has no
    // neighbours, so the arrow goes nowhere.
    if (std::find(siblings.begin(), siblings.end(), focus) == siblings.end())
        return -1;
    // The focused control is no candidate: alone among its siblings it gives -1, and a lone radio
    // button is not selected anew.
    return Step(siblings, focus, forward, false,
                [&controls](int i) { return controls[static_cast<std::size_t>(i)].canFocus; });
}

int AccessKeyTaker(std::span<const Control> controls, char16_t letter)
{
    letter = Upper(letter);
    auto takes = [&](int i) {
        const Control &c = controls[static_cast<std::size_t>(i)];
        // Controls without an access letter hold 0, so a key without a letter would otherwise
        // match them.
        return letter != 0 && c.accessLetter == letter && c.canFocus;
    };
    const int n = static_cast<int>(controls.size());
    for (int top = 0; top < n; ++top) {
        const Control &c = controls[static_cast<std::size_t>(top)];
        if (c.parent != -1)
            continue;
        // A group box's own letter is never tested; it only passes the offer to its children.
        if (c.kind != Kind::GroupBox) {
            if (takes(top))
                return top;
            continue;
        }
        // Two passes over the children: a label created after a button with the same letter still
        // wins.
        for (bool labels : {true, false})
            for (int inner = 0; inner < n; ++inner)
                if (controls[static_cast<std::size_t>(inner)].parent == top
                    && (controls[static_cast<std::size_t>(inner)].kind == Kind::Label) == labels
                    && takes(inner))
                    return inner;
    }
    return -1;
}

namespace {

KeyAction DispatchPress(const Key &key, const Kind *focus)
{
    const bool inEdit = focus && *focus == Kind::Edit;
    switch (key.name) {
    case Key::Tab:
    case Key::Backtab:
        if (key.control || key.alt)
            return KeyAction::Nothing; // Ctrl+Tab does nothing
        // Backtab counts as backward whatever the shift state, as does Tab with shift.
        return key.name == Key::Tab && !key.shift ? KeyAction::TabForward : KeyAction::TabBackward;
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
        if (inEdit && !key.alt)
            return KeyAction::PassOn; // the caret moves
        if (!focus || key.alt)
            return KeyAction::Nothing;
        return key.name == Key::Right || key.name == Key::Down ? KeyAction::ArrowForward
                                                               : KeyAction::ArrowBackward;
    case Key::Return:
        return focus && *focus == Kind::Button ? KeyAction::ClickFocusedButton
                                               : KeyAction::Nothing; // no default button
    case Key::Escape:
        return KeyAction::Nothing; // no cancel button
    case Key::Other:
        break;
    }
    // The order of the tests from here matters: Ctrl+Alt must be caught before Alt alone, or AltGr
    // characters would be taken as access letters.
    if (key.letter == 0)
        return KeyAction::PassOn;
    // Ctrl+Alt is how Windows reports AltGr: the platform types whatever
    // character the keyboard gives with it, and no button is clicked.
    if (key.alt && key.control)
        return KeyAction::PassOn;
    if (key.alt)
        return KeyAction::OfferAccessLetterOnly; // Alt+letter never types
    if (key.control || inEdit)
        return KeyAction::PassOn; // in an edit field the letter is typed
    return KeyAction::OfferAccessLetter;
}

} // namespace

KeyAction Dispatch(const Key &key, const Kind *focus)
{
    const KeyAction action = DispatchPress(key, focus);
    // Only clicks are held back on repeat; a held Tab or arrow keeps moving the focus.
    const bool clicks = action == KeyAction::ClickFocusedButton
                        || action == KeyAction::OfferAccessLetter
                        || action == KeyAction::OfferAccessLetterOnly;
    return key.repeat && clicks ? KeyAction::Nothing : action;
}

char16_t AccessLetter(std::u16string_view caption)
{
    char16_t letter = 0;
    // Stops one short of the end, so a trailing '&' marks nothing and caption[i + 1] stays in
    // range.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            letter = Upper(caption[i + 1]); // of several marks, the last counts
        ++i; // "&&" shows one '&' and marks nothing
    }
    return letter;
}

namespace {

// The marks are single units in UTF-16 and UTF-8 alike: one walk serves both.
template<typename Char>
std::basic_string<Char> Shown(std::basic_string_view<Char> caption)
{
    std::basic_string<Char> shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // The increment runs only on a '&', stepping to the character it introduces, which is then
        // copied as it is: "R&&D" gives "R&D", and a lone '&' at the end is dropped.
        if (caption[i] == Char('&') && ++i == caption.size())
            break;
        shown += caption[i];
    }
    return shown;
}

} // namespace

std::u16string ShownCaption(std::u16string_view caption)
{
    return Shown(caption);
}

std::string ShownCaption(std::string_view caption)
{
    return Shown(caption);
}

char16_t Upper(char16_t c)
{
    // 0xF7 is the division sign, not a letter. 0xFF is left out because its capital lies outside
    // the single-byte range.
    const bool small = (c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
    return small ? static_cast<char16_t>(c - 0x20) : c;
}

int AccessLetterPlace(std::u16string_view caption)
{
    int place = -1, shown = 0;
    // A mark and its character advance `i` by two but `shown` by one: in "R&&D&x" the x is at
    // index 5 and its place is 3.
    for (std::size_t i = 0; i < caption.size(); ++i, ++shown) {
        if (caption[i] != u'&')
            continue;
        if (++i == caption.size())
            break;
        if (caption[i] != u'&')
            place = shown; // of several marks, the last counts
    }
    return place;
}

std::u16string PastedLine(std::u16string_view text)
{
    const auto end = std::find_if(text.begin(), text.end(), [](char16_t c) {
        return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
    });
    std::u16string line(text.substr(0, static_cast<std::size_t>(end - text.begin())));
    // Done after the cut, and for one mark only; a byte-order mark further in is kept.
    if (!line.empty() && line.front() == u'\uFEFF')
        line.erase(0, 1);
    // Line breaks are already cut off, so none turns into U+FFFD. Each replacement is one unit for
    // one, leaving the length unchanged.
    for (char16_t &c : line)
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            c = u'\uFFFD';
    return line;
}

std::string ErrorBoxText(std::string_view message)
{
    // Codes compared as unsigned: letters, digits and accented letters take
    // the period; '.', a blank, control characters and "!" to "-" do not. In
    // UTF-8 a character beyond ASCII ends in a byte of 0x80 or more, so the
    // last byte decides as the last character would.
    std::string text(message);
    // Without the cast, a platform with signed char would see accented endings as negative and
    // skip their period. An empty message stays empty.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

Place Centred(int screenWidth, int screenHeight, int outerWidth, int outerHeight)
{
    // A 601-pixel height on a 1080 screen gives 479 / 2 = 239; a 1000-pixel width on an 800 screen
    // gives -100, raised to 0 so the top left corner stays visible.
    return {std::max(0, (screenWidth - outerWidth) / 2),
            std::max(0, (screenHeight - outerHeight) / 2)};
}

} // namespace vcl::rules
