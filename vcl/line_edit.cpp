/*
 * Keeps the UTF-16 text of a single-line field with its caret, selection and scroll position,
 * leaving the measuring of characters to the caller. Keys and menu commands come in through OnKey
 * and Do, typed and pasted text through Type and Paste; their edits meet in Replace, which also
 * keeps the single undo step, while SetText and Undo change the text themselves. Positions count
 * UTF-16 units and are rounded by Boundary so that the caret does not split a surrogate pair.
 * Replace leaves the scroll position alone, so KeepCaretShown has to follow an edit. FieldMenu
 * stands apart and works only from the state it is given.
 */
#include "line_edit.h"

#include "rules.h"
#include "texts.h"

#include <algorithm>

namespace vcl {

namespace {

bool IsHigh(char16_t c)
{
    return c >= 0xD800 && c < 0xDC00;
}
bool IsLow(char16_t c)
{
    return c >= 0xDC00 && c < 0xE000;
}
// Tab and line breaks lie below 0x20, so KeepTyped drops them; the second range is DEL and the C1
// controls.
bool IsControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}
bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0xA0;
}

} // namespace

namespace rules {

std::string FieldText(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1]))
            ++i; // one character, one '?'
        out += c <= 0xFF ? static_cast<char>(c) : '?';
    }
    return out;
}

std::u16string FromFieldText(std::string_view text)
{
    std::u16string out(text.size(), u'\0');
    // The cast keeps bytes from 0x80 up from being sign-extended where char is signed: 0xF1
    // becomes U+00F1, not U+FFF1.
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<unsigned char>(text[i]);
    return out;
}

std::u16string TypedText(std::u16string_view text)
{
    std::u16string kept(text);
    kept.resize(KeepTyped(kept));
    return kept;
}

// Compacts in place: the write position never passes the read position, so no unread character is
// overwritten. Returns the new length; what lies beyond it is leftover that the caller cuts off,
// as TypedText does.
std::size_t KeepTyped(std::span<char16_t> text)
{
    std::size_t kept = 0;
    for (char16_t c : text)
        if (!IsControl(c))
            text[kept++] = c;
    return kept;
}

} // namespace rules

std::u16string_view LineEdit::Selected() const
{
    return std::u16string_view(text_).substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

// Clamps to the text and steps back from the middle of a surrogate pair: with a pair at 3 and 4,
// position 4 becomes 3. A lone half counts as a character of its own.
std::size_t LineEdit::Boundary(std::size_t at) const
{
    at = std::min(at, text_.size());
    if (at > 0 && at < text_.size() && IsLow(text_[at]) && IsHigh(text_[at - 1]))
        --at;
    return at;
}

std::size_t LineEdit::Previous(std::size_t at) const
{
    at = Boundary(at);
    if (at == 0)
        return 0;
    // One unit back may land between the halves of a pair, and Boundary then takes the second
    // step: with a pair at 3 and 4, 5 leads to 3.
    return Boundary(at - 1);
}

std::size_t LineEdit::Next(std::size_t at) const
{
    at = Boundary(at);
    if (at == text_.size())
        return at;
    return IsHigh(text_[at]) && at + 1 < text_.size() && IsLow(text_[at + 1]) ? at + 2 : at + 1;
}

// Skips blanks first, then the word before them: in "uno dos " position 8 leads to 4. WordRight
// goes the other way round, word first and then blanks, so it also stops at the start of a word:
// in "uno dos" position 0 leads to 4.
std::size_t LineEdit::WordLeft(std::size_t from) const
{
    from = Boundary(from);
    while (from > 0 && IsBlank(text_[from - 1]))
        --from;
    while (from > 0 && !IsBlank(text_[from - 1]))
        --from;
    return from;
}

std::size_t LineEdit::WordRight(std::size_t from) const
{
    from = Boundary(from);
    while (from < text_.size() && !IsBlank(text_[from]))
        ++from;
    while (from < text_.size() && IsBlank(text_[from]))
        ++from;
    return from;
}

bool LineEdit::SetText(std::u16string text)
{
    // Setting the same text keeps the caret, the scroll position and the undo step, and does not
    // count as a revision.
    if (text == text_)
        return false;
    text_ = std::move(text);
    // A result wider than its field shows its leading digits.
    caret_ = anchor_ = first_ = 0;
    undoAt_ = undoInserted_ = 0;
    undoRemoved_.clear();
    ++revision_;
    return true;
}

void LineEdit::Select(std::size_t anchor, std::size_t caret)
{
    anchor_ = Boundary(anchor);
    caret_ = Boundary(caret);
}

void LineEdit::MoveCaret(std::size_t to, bool extend)
{
    caret_ = Boundary(to);
    if (!extend)
        anchor_ = caret_;
}

// Needs from <= to, both within the text. The undo step says that the undoInserted_ units at
// undoAt_ took the place of undoRemoved_. Edits that continue the last one extend that step;
// others start a new one, and the older step is lost.
void LineEdit::Replace(std::size_t from, std::size_t to, std::u16string_view inserted)
{
    if (from < to) {
        // A view into text_, so it has to be copied into the undo step before the erase below.
        const std::u16string_view removed = std::u16string_view(text_).substr(from, to - from);
        if (undoInserted_ == 0 && !undoRemoved_.empty() && from == undoAt_) {
            undoRemoved_ += removed; // Delete again
        } else if (undoInserted_ == 0 && !undoRemoved_.empty() && to == undoAt_) {
            undoRemoved_.insert(0, removed); // Backspace again
            undoAt_ = from;
        } else {
            undoAt_ = from;
            undoRemoved_ = removed;
        }
        undoInserted_ = 0;
        text_.erase(from, to - from);
    }
    if (!inserted.empty()) {
        // An insertion at the start or end of the step's own insertion joins it, so typing "a",
        // "b", "c" in a row is undone at once. A replaced selection joins too, as the removal
        // above has just set undoAt_ to from.
        const bool touches
                = from == undoAt_ || (undoInserted_ > 0 && from == undoAt_ + undoInserted_);
        if (touches && CanUndo()) {
            undoAt_ = std::min(undoAt_, from);
        } else {
            undoAt_ = from;
            undoInserted_ = 0;
            undoRemoved_.clear();
        }
        undoInserted_ += inserted.size();
        text_.insert(from, inserted);
    }
    caret_ = anchor_ = from + inserted.size();
    ++revision_;
}

bool LineEdit::DeleteRange(std::size_t from, std::size_t to)
{
    if (from >= to)
        return false;
    Replace(from, to, {});
    return true;
}

// When nothing typed is kept, the selection stays; ReplaceSelection, by contrast, deletes the
// selection when given an empty text.
bool LineEdit::Type(std::u16string_view typed)
{
    const std::u16string kept = rules::TypedText(typed);
    if (kept.empty())
        return false;
    Replace(SelectionStart(), SelectionEnd(), kept);
    return true;
}

bool LineEdit::Paste(std::u16string_view pasted)
{
    return ReplaceSelection(rules::PastedLine(pasted));
}

bool LineEdit::ReplaceSelection(std::u16string_view text)
{
    if (text.empty() && !HasSelection())
        return false;
    Replace(SelectionStart(), SelectionEnd(), text);
    return true;
}

// Swaps the two sides of the step, so a second call redoes it. If "abc" was typed over "xy" at 4,
// the first call brings back "xy", selects 4 to 6 and keeps "abc" as the removed text; the next
// puts "abc" back.
bool LineEdit::Undo()
{
    if (!CanUndo())
        return false;
    std::u16string inserted = text_.substr(undoAt_, undoInserted_);
    text_.replace(undoAt_, undoInserted_, undoRemoved_);
    // What comes back is selected; the step now redoes what was undone.
    anchor_ = undoAt_;
    caret_ = undoAt_ + undoRemoved_.size();
    undoInserted_ = undoRemoved_.size();
    undoRemoved_ = std::move(inserted);
    first_ = std::min(first_, text_.size());
    ++revision_;
    return true;
}

// Returns whether the text changed, not whether the command did anything: copying and selecting
// give false.
bool LineEdit::Do(FieldCommand command, FieldClipboard &clipboard)
{
    switch (command) {
    case FieldCommand::Undo:
        return Undo();
    case FieldCommand::Redo:
        return false; // the one step is redone by undoing it again
    case FieldCommand::Cut:
        if (!HasSelection())
            return false;
        // Must come before the deletion, which leaves no selection to copy.
        clipboard.SetText(Selected());
        return DeleteRange(SelectionStart(), SelectionEnd());
    case FieldCommand::Copy:
        if (HasSelection())
            clipboard.SetText(Selected());
        return false;
    case FieldCommand::Paste:
        return Paste(clipboard.Text());
    case FieldCommand::Delete:
        return DeleteRange(SelectionStart(), SelectionEnd());
    case FieldCommand::SelectAll:
        SelectAll();
        return false;
    case FieldCommand::CopyAll:
        if (!text_.empty())
            clipboard.SetText(text_);
        return false;
    }
    return false;
}

// Returns whether the key is used up, even if it changed nothing, such as Left at the start of the
// text. On false the caller still has the key to deal with.
bool LineEdit::OnKey(Key key, bool shift, bool control, bool alt, FieldClipboard &clipboard,
                     char16_t letter)
{
    switch (key) {
    case Key::Left:
    case Key::Up:
        // Moves from the caret even when there is a selection: without Shift, the selection is
        // dropped and the caret ends one step from where it was, not at the selection's edge.
        MoveCaret(control ? WordLeft(caret_) : Previous(caret_), shift);
        return true;
    case Key::Right:
    case Key::Down:
        MoveCaret(control ? WordRight(caret_) : Next(caret_), shift);
        return true;
    case Key::Home:
        MoveCaret(0, shift);
        return true;
    case Key::End:
        MoveCaret(text_.size(), shift);
        return true;
    case Key::Backspace:
        if (alt) {
            Undo();
            return true;
        }
        if (HasSelection())
            DeleteRange(SelectionStart(), SelectionEnd());
        else
            DeleteRange(control ? WordLeft(caret_) : Previous(caret_), caret_);
        return true;
    case Key::Delete:
        // The order of these tests matters: Shift with Ctrl does nothing, Shift cuts a selection
        // or else deletes the character before the caret, and Ctrl counts only when nothing is
        // selected.
        if (shift && control)
            return true;
        if (shift && HasSelection()) {
            Do(FieldCommand::Cut, clipboard);
        } else if (shift) {
            DeleteRange(Previous(caret_), caret_);
        } else if (HasSelection()) {
            DeleteRange(SelectionStart(), SelectionEnd());
        } else {
            // With Ctrl, the rest of the text.
            DeleteRange(caret_, control ? text_.size() : Next(caret_));
        }
        return true;
    case Key::Insert:
        if (control && !shift)
            Do(FieldCommand::Copy, clipboard);
        else if (shift && !control)
            Do(FieldCommand::Paste, clipboard);
        return true;
    case Key::Letter:
        break;
    }
    // Ctrl with Alt is refused as well, since many keyboard layouts report AltGr that way.
    if (!control || alt)
        return false;
    switch (rules::Upper(letter)) {
    case u'A':
        Do(FieldCommand::SelectAll, clipboard);
        return true;
    case u'C':
        Do(FieldCommand::Copy, clipboard);
        return true;
    case u'V':
        Do(FieldCommand::Paste, clipboard);
        return true;
    case u'X':
        Do(FieldCommand::Cut, clipboard);
        return true;
    case u'Z':
        Do(FieldCommand::Undo, clipboard);
        return true;
    default:
        return false;
    }
}

// The span takes in the blanks after the word: in "uno dos tres" position 5 gives 4 to 8.
LineEdit::Span LineEdit::WordAt(std::size_t at) const
{
    std::size_t start = Boundary(at);
    while (start > 0 && !IsBlank(text_[start - 1]))
        --start;
    return {start, WordRight(at)};
}

std::size_t LineEdit::PositionAt(int x, int width, const Measure &measure) const
{
    if (x <= 0)
        return first_;
    const std::vector<int> extents = measure(first_, std::max(x, width));
    // The boundary nearest the pointer.
    for (std::size_t i = 0; i < extents.size(); ++i) {
        const int left = i > 0 ? extents[i - 1] : 0;
        // Each half of a character belongs to its nearer edge. With extents 10 and 20, x = 14 is
        // left of the middle of the second character (15) and gives first_ + 1, while x = 15 gives
        // first_ + 2.
        if (x < (left + extents[i]) / 2)
            return Boundary(first_ + i);
    }
    return Boundary(first_ + extents.size());
}

void LineEdit::KeepCaretShown(int width, const Measure &measure)
{
    width = std::max(width, 1);
    // An edit may have left first_ beyond the end of the text or inside a pair.
    first_ = Boundary(first_);
    if (caret_ < first_) {
        // Scrolling back leaves up to a third of the field before the caret. With width 90,
        // characters of 10 pixels and the caret at 50, shown falls from 31 to 3 and first_ becomes
        // 47. The indexing needs measure to give an entry for each of the `back` characters.
        const std::size_t back
                = std::min<std::size_t>(caret_, static_cast<std::size_t>(width / 3) + 1);
        const std::vector<int> extents = measure(caret_ - back, width);
        std::size_t shown = back;
        while (shown > 0
               && extents[back - 1] - (shown < back ? extents[back - shown - 1] : 0) > width / 3)
            --shown;
        first_ = Boundary(caret_ - shown);
        return;
    }
    const std::vector<int> extents = measure(first_, width);
    const std::size_t offset = caret_ - first_;
    // Fewer extents than offset means that the caret lies beyond what was measured, so it counts
    // as out of sight.
    if (offset <= extents.size() && (offset == 0 || extents[offset - 1] <= width))
        return;
    // The caret past the right edge: the characters before it that fit in
    // the field show, ending at the caret.
    const std::size_t back = std::min<std::size_t>(caret_, static_cast<std::size_t>(width) + 1);
    // Looking back width + 1 characters is enough to overfill the field if each takes at least a
    // pixel. With width 90, characters of 10 pixels and the caret at 50, start stops at 41 and the
    // nine characters before the caret show.
    const std::vector<int> before = measure(caret_ - back, width + 1);
    std::size_t start = 0;
    while (start < back && before[back - 1] - (start ? before[start - 1] : 0) > width)
        ++start;
    first_ = caret_ - back + start;
    // Boundary would step back and bring in a character that does not fit, so the start moves
    // forward past the pair instead.
    if (first_ != Boundary(first_))
        ++first_; // half a character never shows
}

// A disabled field gets the single entry that copies its whole text, enabled unless the text is
// empty. Otherwise the rows come in table order, and those Absent on the platform are left out:
// Win32 has no Redo row.
FieldMenuEntries FieldMenu(MenuPlatform platform, const FieldMenuState &state)
{
    // When an entry is enabled on each platform; Absent where it is not in the menu.
    enum class When { Absent, Always, CanUndo, CanRedo, Selection, ClipboardText, NotAllSelected };
    struct Row
    {
        bool separator;
        FieldCommand command;
        std::string_view caption;
        When qt, win32, web;
    };
    static constexpr Row kRows[] = {
            {false, FieldCommand::Undo, texts::kUndo, When::CanUndo, When::CanUndo, When::Always},
            {false, FieldCommand::Redo, texts::kRedo, When::CanRedo, When::Absent, When::Always},
            {true, {}, {}, When::Always, When::Always, When::Always},
            {false, FieldCommand::Cut, texts::kCut, When::Selection, When::Selection,
             When::Selection},
            {false, FieldCommand::Copy, texts::kCopy, When::Selection, When::Selection,
             When::Selection},
            {false, FieldCommand::Paste, texts::kPaste, When::ClipboardText, When::ClipboardText,
             When::ClipboardText},
            {false, FieldCommand::Delete, texts::kDelete, When::Selection, When::Selection,
             When::Selection},
            {true, {}, {}, When::Always, When::Always, When::Always},
            {false, FieldCommand::SelectAll, texts::kSelectAll, When::NotAllSelected,
             When::NotAllSelected, When::NotAllSelected},
    };
    static_assert(std::size(kRows) <= FieldMenuEntries::kCapacity);
    FieldMenuEntries menu;
    if (!state.enabled) {
        menu.Add({false, FieldCommand::CopyAll, texts::kCopy, !state.empty});
        return menu;
    }
    // Whether each When holds now, in When's order (Absent: never shown).
    const bool holds[] = {false,
                          true,
                          state.canUndo,
                          state.canRedo,
                          state.selection,
                          state.clipboardText,
                          !state.empty && !state.allSelected};
    for (const Row &row : kRows) {
        const When when = platform == MenuPlatform::Qt      ? row.qt
                          : platform == MenuPlatform::Win32 ? row.win32
                                                            : row.web;
        if (when == When::Absent)
            continue;
        // The enumerator's value is the index, so a new When needs its condition at the same place
        // in holds.
        const bool enabled = holds[static_cast<int>(when)];
        menu.Add({row.separator, row.command, row.caption, enabled});
    }
    return menu;
}

} // namespace vcl
