#include "vcl/web/controls.h"

#include "vcl/choice.h"
#include "vcl/exceptions.h"
#include "vcl/rules.h"
#include "vcl/texts.h"
#include "vcl/web/dom.h"
#include "vcl/web/form.h"

#include <algorithm>
#include <string>

namespace vcl {

TWinControl::TWinControl(const char *kind, TWinControl *parent)
    : element_(vclweb_create(kind, parent ? parent->element_ : 0)), parent_(parent)
{
    if (parent_)
        parent_->children_.push_back(this);
}

// Children are deleted from here, so each must be made with new. The loop ends only because a
// child's destructor takes it off this list.
TWinControl::~TWinControl()
{
    // The last made goes first; each child leaves its parent's list.
    while (!children_.empty())
        delete children_.back();
    if (parent_)
        std::erase(parent_->children_, this);
    // By now the children have destroyed their own elements.
    vclweb_destroy(element_);
}

// Null when the topmost control is not a form, and also while a form's children are being deleted
// here, when its TForm part is already gone.
TForm *TWinControl::Form()
{
    TWinControl *top = this;
    while (top->parent_)
        top = top->parent_;
    return dynamic_cast<TForm *>(top);
}

bool TWinControl::EnabledWithParents() const
{
    for (const TWinControl *c = this; c; c = c->parent_)
        if (!c->enabled_)
            return false;
    return true;
}

void TWinControl::ShowEnabled()
{
    // The page gets both the state that counts, parents included, and the control's own. Children
    // are shown anew because theirs depends on this one; their own flags stay, so enabling a group
    // box again brings each back as it was.
    vclweb_set_enabled(element_, EnabledWithParents(), enabled_);
    for (TWinControl *child : children_)
        child->ShowEnabled();
}

void TWinControl::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // The page takes the focus away from a control it disables: Tab then
    // starts over from the first stop.
    ShowEnabled();
}

void TWinControl::SetFocus()
{
    SetFocusTo(this);
}

void TWinControl::SetName(std::string_view name)
{
    name_ = name;
    vclweb_set_name(element_, name_.c_str());
}

void TWinControl::SetFont(const TFont &font)
{
    font_ = font;
    vclweb_set_font(element_, font.family, font.pixels, font.bold ? 1 : 0);
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    vclweb_set_bounds(element_, left, top, width, height);
}

// The control must not be null. One whose topmost parent is not a form on show can never take the
// focus.
bool CanFocus(const TWinControl *control)
{
    if (!control->EnabledWithParents())
        return false;
    const TWinControl *top = control;
    while (top->Parent())
        top = top->Parent();
    const auto *form = dynamic_cast<const TForm *>(top);
    return form && form->Showing();
}

void SetFocusTo(TWinControl *control)
{
    if (!CanFocus(control))
        throw EInvalidOperation(std::string(texts::kCannotFocus));
    if (vclweb_focused() == control->Element())
        return;
    vclweb_focus(control->Element(), dynamic_cast<TEdit *>(control) != nullptr);
}

void SetControlEnabled(TWinControl *control, bool enabled)
{
    control->SetEnabled(enabled);
}

void SetAccessibleText(TWinControl *control, std::string_view name, std::string_view description)
{
    vclweb_set_accessible(control->Element(), std::string(name).c_str(),
                          std::string(description).c_str());
}

void CopyToClipboard(std::string_view text)
{
    vclweb_copy_text(std::string(text).c_str());
}

std::u16string Utf16(std::string_view utf8)
{
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char32_t code = c;
        int more = 0;
        // The lead byte gives the first bits and how many bytes follow. For E2 82 AC the code
        // grows from 2 to 0x82 to 0x20AC.
        if (c >= 0xF0) {
            code = c & 0x07;
            more = 3;
        } else if (c >= 0xE0) {
            code = c & 0x0F;
            more = 2;
        } else if (c >= 0xC0) {
            code = c & 0x1F;
            more = 1;
        }
        // The bound stops a character cut off at the end of the text from reading past it.
        for (; more > 0 && i + 1 < utf8.size(); --more)
            code = (code << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F);
        // Codes beyond 16 bits become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
        // gives 0xD83D and 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::string Utf8(std::u16string_view units)
{
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // Only a high half followed by a low half is joined, and the index then moves past both; a
        // half on its own is written below as a three-byte code.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00
            && units[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        // The size of the code sets the number of bytes, each after the first carrying six bits:
        // 0xE9 becomes C3 A9.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void ShowCaption(int element, std::string_view caption)
{
    vclweb_set_caption(element, rules::ShownCaption(caption).c_str(),
                       rules::AccessLetterPlace(Utf16(caption)));
}

// Labels

TLabel::TLabel(TWinControl *parent) : TWinControl(dom::Label, parent) { }

void TLabel::SetCaption(std::string_view caption)
{
    caption_ = caption;
    ShowCaption(Element(), caption_);
}

void TLabel::SetBounds(int left, int top, int, int)
{
    // The caption gives the size.
    TWinControl::SetBounds(left, top, -1, -1);
}

int TLabel::Height() const
{
    // Asked of the page each time and not remembered, since the caption and font can change it.
    return vclweb_label_height(Element());
}

// Fields

TEdit::TEdit(TWinControl *parent) : TWinControl(dom::Edit, parent) { }

std::u16string TEdit::WideText() const
{
    // Most of the work is done by one call with room for 64 units. The call returns the full
    // length even when the room is too small, so a text of 100 units is fetched again with room
    // for 100.
    std::u16string text(64, u'\0');
    std::size_t length = vclweb_get_text(Element(), text.data(), text.size());
    if (length > text.size()) {
        text.resize(length);
        length = vclweb_get_text(Element(), text.data(), text.size());
    }
    text.resize(length);
    return text;
}

std::string TEdit::Text() const
{
    // The field text is single-byte: a character outside Latin-1 reads as '?'.
    const std::u16string wide = WideText();
    // One byte stands for each UTF-16 unit, so a character made of a surrogate pair reads as two
    // '?'.
    std::string text(wide.size(), '?');
    for (std::size_t i = 0; i < wide.size(); ++i)
        if (wide[i] <= 0xFF)
            text[i] = static_cast<char>(wide[i]);
    return text;
}

bool TEdit::TextIsEmpty() const
{
    char16_t unit;
    // With room for 0 units only the returned length matters.
    return vclweb_get_text(Element(), &unit, 0) == 0;
}

void TEdit::SetText(std::string_view text)
{
    if (Text() == text)
        return; // writing the text that is there changes nothing, caret included
    // The length goes along because a string_view need not end in a null.
    vclweb_set_text(Element(), text.data(), text.size());
}

// The label is a child of the same parent, not of the field, so it can stand outside the field's
// bounds, and it is the parent that deletes it.
TLabeledEdit::TLabeledEdit(TWinControl *parent) : TEdit(parent), label_(new TLabel(parent)) { }

void TLabeledEdit::SetLabelCaption(std::string_view caption)
{
    // The label copies the field's name and font as they are at this moment, so both are to be set
    // before the caption.
    label_->SetName(Name() + "_EditLabel");
    if (Font().family)
        label_->SetFont(Font());
    label_->SetCaption(caption);
    // The new font or caption may have changed the label's height, on which its place depends.
    PlaceLabel();
}

void TLabeledEdit::SetBounds(int left, int top, int width, int height)
{
    TEdit::SetBounds(left, top, width, height);
    // Remembered so that a caption set later can place the label again.
    left_ = left;
    top_ = top;
    PlaceLabel();
}

void TLabeledEdit::ShowEnabled()
{
    TEdit::ShowEnabled();
    // The label follows the field's own flag only; the parents they share reach the label through
    // its own place in the tree.
    if (label_->Enabled() != Enabled())
        label_->SetEnabled(Enabled());
}

void TLabeledEdit::PlaceLabel()
{
    // The label's bottom edge ends kLabelSpacing above the field: a field at 100 with a label 13
    // high puts the label at 87 less that spacing.
    label_->SetBounds(left_, top_ - label_->Height() - kLabelSpacing, -1, -1);
}

// Buttons

TButton::TButton(TWinControl *parent) : TWinControl(dom::Button, parent) { }

void TButton::SetCaption(std::string_view caption)
{
    caption_ = caption;
    ShowCaption(Element(), caption_);
}

void TButton::Click()
{
    if (OnClick)
        OnClick();
}

// Check boxes and radio buttons

void TChoice::SetCaption(std::string_view caption)
{
    caption_ = caption;
    ShowCaption(Element(), caption_);
}

// Records and shows the mark without running any handler.
void TChoice::DrawCheckMark(bool checked)
{
    checked_ = checked;
    vclweb_set_checked(Element(), checked ? 1 : 0);
}

TCheckBox::TCheckBox(TWinControl *parent) : TChoice(dom::CheckBox, parent) { }

void TCheckBox::SetChecked(bool checked)
{
    choice::SetCheckBox(*this, checked);
}

void TCheckBox::Click()
{
    choice::ClickCheckBox(*this);
}

TRadioButton::TRadioButton(TWinControl *parent) : TChoice(dom::RadioButton, parent) { }

void TRadioButton::SetChecked(bool checked)
{
    // The radio buttons of one parent form a group, so a radio button needs a parent, and those in
    // different group boxes do not affect each other. This button is left out of the ones offered
    // for clearing.
    choice::SetRadioButton(*this, checked, [this](auto &&clear) {
        for (TWinControl *sibling : Parent()->Children())
            if (auto *radio = dynamic_cast<TRadioButton *>(sibling); radio && radio != this)
                clear(*radio);
    });
}

TGroupBox::TGroupBox(TWinControl *parent) : TWinControl(dom::GroupBox, parent) { }

void TGroupBox::SetCaption(std::string_view caption)
{
    caption_ = caption;
    ShowCaption(Element(), caption_);
}

} // namespace vcl
