#pragma once

// The rules of the platform layer that do not depend on the platform: where
// Tab, Shift+Tab and the arrow keys move the focus, which control takes an
// access letter, what a key does before the focused control sees it, and the
// texts the layer forms (a caption as shown, a pasted line, the error box's
// period). Each backend describes its window's controls and keys in these
// terms and carries out the answer with its own controls. No GUI library here.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcl::rules {

enum class Kind { GroupBox, Label, Edit, Button, CheckBox, RadioButton };

// What the rules need to know of one control. A window's controls are listed
// in creation order; `parent` is the index of the group box that holds the
// control, or -1 for the window itself.
struct Control
{
    Kind kind;
    int parent;
    int tabOrder; // among its parent's controls; -1 outside the Tab cycle (labels)
    bool canFocus; // enabled and shown, within parents that are enabled and shown
    bool checked; // a radio button's selection
    char16_t accessLetter; // as AccessLetter gives it, 0 for none
};

// The walk of the Tab cycle: the window's children by tab order, each group
// box followed by its own children by tab order (the group boxes stay in the
// walk: the arrow keys can reach them, and Tab goes on from them).
std::vector<int> DepthFirst(std::span<const Control> controls);

// Where Tab (forward) or Shift+Tab moves the focus from `focus` (-1 for no
// control): the next control of the walk that is a tab stop and can take the
// focus, wrapping around; -1 when there is none. Tab stops are the edit
// fields, buttons and check boxes, and a radio button only while selected.
int NextTabStop(std::span<const Control> controls, std::span<const int> walk, int focus,
                bool forward);

// Where an arrow key moves the focus: the next (Right, Down) or previous
// (Left, Up) control of the same parent in tab order that can take the focus,
// wrapping around; -1 when there is none. A radio button so reached is to be
// selected as if clicked.
int NextSibling(std::span<const Control> controls, int focus, bool forward);

// The control that takes an access letter: the window's children in creation
// order, a group box offering the letter to its labels first and then to its
// other controls; the first whose letter matches, without regard to case, and
// that can take the focus. -1 when none takes it.
int AccessKeyTaker(std::span<const Control> controls, char16_t letter);

// A key as the window receives it, before the focused control does.
struct Key
{
    enum Name { Tab, Backtab, Left, Right, Up, Down, Return, Escape, Other } name;
    char16_t letter; // the letter, digit or sign it stands for (upper case); 0 for none
    bool shift, control, alt;
    bool repeat = false; // the key's auto-repeat, while it is held
};

// What the window does with a key.
enum class KeyAction {
    PassOn, // the focused control handles it (an edit types, a button presses...)
    Nothing, // swallowed
    TabForward,
    TabBackward,
    ArrowForward,
    ArrowBackward,
    ClickFocusedButton,
    OfferAccessLetter, // offer the key's letter; pass the key on if nobody takes it
    OfferAccessLetterOnly, // offer it; the key goes no further (Alt+letter)
};

// `focus` is the kind of the focused control, or null for none. Ctrl+Alt with
// a letter is AltGr on Windows and passes on: it never offers an access letter.
// A held key clicks a button or offers its letter once, when first pressed.
KeyAction Dispatch(const Key &key, const Kind *focus);

// Upper case for the single-byte letters a caption or a key can hold (the
// access letters are compared so); any other character stays as it is.
char16_t Upper(char16_t c);

// The character after a caption's last '&' that is not "&&", in upper case
// (the single-byte letters, accented ones included).
char16_t AccessLetter(std::u16string_view caption);

// A caption as shown: its access marks taken out ("&&" shows one '&').
std::u16string ShownCaption(std::u16string_view caption);
std::string ShownCaption(std::string_view caption); // the same, of a UTF-8 caption
// Where AccessLetter's letter stands in the shown caption, in UTF-16 units;
// -1 for none: "C&ONVERTIR" -> 1, "R&&D" -> -1, "&a&b" -> 1.
int AccessLetterPlace(std::u16string_view caption);

// What a single-line field keeps of a pasted or dropped text: everything before
// the first line break (LF, CR, or the Unicode line and paragraph separators),
// less a byte-order mark at its start, which marks how the text was stored
// and is no part of it. Every other control character (NUL, tab, the other
// C0 and C1 codes, DEL), which a field would hide or cut the text at, becomes
// the replacement character U+FFFD, which it shows and no number holds:
//   "9.1\r\n7" -> "9.1"     "\uFEFF4.5" -> "4.5"     "5\0" "5" -> "5\uFFFD5"
std::u16string PastedLine(std::u16string_view text);

// The error box's text: the message (UTF-8) with a period appended unless its
// last character, as an unsigned code, is '.' or below.
std::string ErrorBoxText(std::string_view message);

// Where a window of an outer size goes to stand centred on a screen: each
// quotient truncated, and 0 where the window is larger than the screen.
struct Place
{
    int left, top;
};
Place Centred(int screenWidth, int screenHeight, int outerWidth, int outerHeight);

} // namespace vcl::rules
