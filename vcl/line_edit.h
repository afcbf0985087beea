#pragma once

// The single-line field's rules, decided once for every backend: the field
// text (single-byte characters), what a typed text leaves in a field, the
// text with its caret, selection and one step of undo, the editing keys, the
// word under a point, what shows of a long text, and the field's context menu.
// A backend keeps the window: it draws what this says shows, measures the
// font, reaches the clipboard and tells the screen reader. No GUI library here.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

namespace rules {

// The field text of a field's characters: one single-byte character per
// character, Latin-1, so that a character outside it reads as one '?' (a
// character beyond U+FFFF, two UTF-16 units, is one character too):
//   u"1.5" -> "1.5"     u"25\u00BA" -> "25\xBA"     u"\u20AC" -> "?"     u"\U0001F600" -> "?"
std::string FieldText(std::u16string_view text);
// The characters a field shows for a field text: each byte its Latin-1 character.
std::u16string FromFieldText(std::string_view text);

// What a field keeps of a typed text (a key's character, or what an input
// method commits, of any length): the text as its characters would type one
// by one, where a control character (C0, DEL, C1) types nothing. At the
// keyboard those are keys (Backspace, Tab, Enter, Escape, Ctrl with a letter),
// not text; so a commit with a line break types its lines joined, as the same
// keys typed one after another do. Every other character types, a
// byte-order mark and the Unicode line separators among them (a paste, one
// text from elsewhere, keeps its first line instead):
//   u"7" -> u"7"     u"\r" -> u""     u"25\r99" -> u"2599"     u"\u0085" -> u""
//   u"a\tb" -> u"ab"     u"\uFEFF4" -> u"\uFEFF4"
std::u16string TypedText(std::u16string_view text);
// The same over a text in place: the kept units moved to its start, and
// their number.
std::size_t KeepTyped(std::span<char16_t> text);

} // namespace rules

// What a field does with the clipboard: the backend's.
class FieldClipboard
{
public:
    virtual ~FieldClipboard() = default;
    virtual std::u16string Text() = 0;
    virtual void SetText(std::u16string_view text) = 0;
};

// The commands of a field, from its keys and its context menu.
enum class FieldCommand { Undo, Redo, Cut, Copy, Paste, Delete, SelectAll, CopyAll };

// A field's text, caret and selection, and its one step of undo, as the
// system's single-line field keeps them. Positions are UTF-16 units and stand
// only between characters: a character beyond U+FFFF is moved over, selected
// and deleted whole.
//
// Undo. The step is a place in the text, what was inserted there and what
// was removed from there. A change joins the step when it touches it, however
// the caret moved in between: text inserted at either end of what the step
// inserted, or where it removed; text removed right after what the step
// removed (Delete) or right before it (Backspace), while the step inserted
// nothing. So a run of typing, or of deletions, and typing over a selection,
// are undone whole. Any other change begins a new step. Undo takes out what
// the step inserted, puts back what it removed, selected, and becomes the
// step that redoes it: undoing again redoes. Writing the text by code
// forgets the step.
class LineEdit
{
public:
    // The pixel offsets of the characters from `from` on, each from the left
    // of character `from`, as the window's font draws them: extents[i] is the
    // right edge of unit from + i. As many as can show in `width` pixels
    // (each character is at least one pixel wide).
    using Measure = std::function<std::vector<int>(std::size_t from, int width)>;

    const std::u16string &Text() const { return text_; }
    std::size_t Caret() const { return caret_; }
    std::size_t Anchor() const { return anchor_; }
    std::size_t SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    std::size_t SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    bool HasSelection() const { return caret_ != anchor_; }
    std::u16string_view Selected() const;
    // The first unit shown of a text longer than its field.
    std::size_t FirstShown() const { return first_; }
    bool CanUndo() const { return undoInserted_ > 0 || !undoRemoved_.empty(); }
    // Counts the changes of the text, so that a window can tell a change
    // from a move of the caret.
    unsigned long Revision() const { return revision_; }

    // The text written by code: shown from its start, no selection, no undo.
    // False when it is the text already there.
    bool SetText(std::u16string text);
    // Selects from `anchor` to `caret`, each clamped to the text and to a
    // character's start.
    void Select(std::size_t anchor, std::size_t caret);
    void SelectAll() { Select(0, text_.size()); }
    // The caret to `to`, the selection extended from the anchor or not.
    void MoveCaret(std::size_t to, bool extend);

    // A typed text, by rules::TypedText, over the selection; extends a run of
    // typing. False when it changed nothing.
    bool Type(std::u16string_view typed);
    // A pasted or dropped text, by rules::PastedLine, over the selection.
    bool Paste(std::u16string_view pasted);
    // The selection replaced by a text as it is (the field's message for it).
    bool ReplaceSelection(std::u16string_view text);
    bool Undo();
    bool Do(FieldCommand command, FieldClipboard &clipboard);

    // The editing keys. Letters stand for themselves with Ctrl (A, C, V, X, Z).
    enum class Key { Left, Right, Up, Down, Home, End, Backspace, Delete, Insert, Letter };
    // What a key does in the field (the system single-line field's keys):
    //   Left/Right (Up/Down alike) a character from the caret, with Ctrl a
    //   word; Home/End; Shift extends the selection, and without it the
    //   selection goes.
    //   Backspace/Delete a character or the selection; with Ctrl the word
    //   before / the rest of the text after the caret. Shift+Delete cuts
    //   the selection, or with none deletes the character before the caret.
    //   Ctrl+Insert copies, Shift+Insert pastes. Alt+Backspace undoes.
    //   Ctrl+A selects all, Ctrl+C copies, Ctrl+V pastes, Ctrl+X cuts, Ctrl+Z undoes.
    // False for a key the field does not take.
    bool OnKey(Key key, bool shift, bool control, bool alt, FieldClipboard &clipboard,
               char16_t letter = 0);

    // The word under a position and the blanks after it, as a double click selects.
    struct Span
    {
        std::size_t from, to;
        bool operator==(const Span &) const = default;
    };
    Span WordAt(std::size_t at) const;
    // Where the caret goes for a point `x` pixels right of the text's left
    // edge in a field `width` pixels wide: the nearest boundary; left of
    // the edge, the character before the first shown.
    std::size_t PositionAt(int x, int width, const Measure &measure) const;
    // Scrolls so that the caret shows in a field `width` pixels wide: moving
    // left past the edge brings up to a third of the field into view before
    // the caret; past the right edge, the characters that fit end at the caret.
    void KeepCaretShown(int width, const Measure &measure);

    // The character boundaries next to a position.
    std::size_t Previous(std::size_t at) const;
    std::size_t Next(std::size_t at) const;
    std::size_t WordLeft(std::size_t from) const;
    std::size_t WordRight(std::size_t from) const;

private:
    // Every change of the text: the units [from, to) replaced by `inserted`,
    // the caret after it.
    void Replace(std::size_t from, std::size_t to, std::u16string_view inserted);
    bool DeleteRange(std::size_t from, std::size_t to);
    std::size_t Boundary(std::size_t at) const; // clamped, never inside a pair

    std::u16string text_;
    std::size_t caret_ = 0, anchor_ = 0;
    std::size_t first_ = 0;
    // The undo step: at undoAt_, undoInserted_ units inserted, undoRemoved_ removed.
    std::size_t undoAt_ = 0, undoInserted_ = 0;
    std::u16string undoRemoved_;
    unsigned long revision_ = 0;
};

// The field's context menu, one table for every platform.
enum class MenuPlatform { Qt, Win32, Web };

// What a field can do when its menu opens.
struct FieldMenuState
{
    bool enabled; // the field can take the focus
    bool canUndo, canRedo;
    bool selection; // some text is selected
    bool allSelected; // the whole text is, or it is empty
    bool empty;
    // The clipboard holds text; on the page, which is not told what it
    // holds until it reads it, the page may read it.
    bool clipboardText;
};

// One entry of the menu: a command, or a separator (`command` unused).
struct FieldMenuEntry
{
    bool separator;
    FieldCommand command;
    std::string_view caption; // '&' marks its access letter (vcl/texts.h)
    bool enabled;
};

// The menu of a field on a platform, in order, separators included; the form's
// own entries follow it. While the field is enabled:
//   Deshacer   while there is a step to undo (on the page: always, as the
//              browser keeps the history and does not tell the page)
//   Rehacer    on Qt while there is a step to redo, on the page always; not
//              on Windows, whose field undoes its one step again instead
//   --
//   Cortar, Copiar   while text is selected
//   Pegar      while the clipboard holds text (on the page: while the page
//              may read the clipboard)
//   Eliminar   while text is selected
//   --
//   Seleccionar todo   while some of a text is not selected
// While disabled, the field cannot be selected: Copiar alone, of the whole
// text (CopyAll), while it is not empty.
// The entries of one menu, held in place (no more than the table's rows).
class FieldMenuEntries
{
public:
    static constexpr std::size_t kCapacity = 9;

    const FieldMenuEntry *begin() const { return entries_; }
    const FieldMenuEntry *end() const { return entries_ + size_; }
    std::size_t size() const { return size_; }
    const FieldMenuEntry &operator[](std::size_t i) const { return entries_[i]; }
    void Add(const FieldMenuEntry &entry) { entries_[size_++] = entry; }

private:
    FieldMenuEntry entries_[kCapacity] = {};
    std::size_t size_ = 0;
};

FieldMenuEntries FieldMenu(MenuPlatform platform, const FieldMenuState &state);

} // namespace vcl
