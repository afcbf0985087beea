#pragma once

#include "vcl/form_base.h"
#include "vcl/web/controls.h"

#include <string>
#include <vector>

namespace vcl {

// The form (vcl/face.h) as a block of the page at its client size. The page
// is its frame: the form's caption is the page's title.
class TForm : public FormBase<TForm, TWinControl, TWinControl>
{
public:
    TForm();
    ~TForm() override;

    void SetCaption(std::string_view caption);
    void SetFixedClientSize(int width, int height, bool minimizeBox);
    void RegisterControl(TWinControl *control, int tabOrder);

    void Show();
    void Hide();
    bool Showing() const { return shown_; }
    // The control holding the focus, or null.
    TWinControl *FocusedControl() const;

    // A key the page reports: PassOn when it goes on to the focused element,
    // Handled once done; a click or a selection it calls for is returned for
    // Carry, which may wait for a box.
    Command OnKey(const rules::Key &key);
    using FormBase::Carry;
    // The form of a page element, or null.
    static TForm *OfElement(int element, TWinControl **control);
    // A click on a button, check box or radio button, as the user's.
    static void ClickControl(TWinControl *control);

private:
    friend class FormBase<TForm, TWinControl, TWinControl>;
    static rules::Kind KindOf(const TWinControl *control);
    static TWinControl *ParentOf(const TWinControl *control) { return control->Parent(); }
    static bool CanTakeFocus(const TWinControl *control) { return CanFocus(control); }
    static bool IsChecked(const TWinControl *control);
    static std::u16string MarkedCaption(const TWinControl *control);
    void FocusBy(TWinControl *control, const Command &command);
    static void Select(TWinControl *control);
    void HideForm() { Hide(); }

    int width_ = 0, height_ = 0;
    bool shown_ = false;
};

// A key as the page names it (the DOM's `key` and `code`), as the form's
// keyboard reads it: the letter, digit or sign of its text in upper case,
// or where the text is no single character (with Alt or Control held, a
// dead key) the letter or digit of the key's place.
rules::Key PageKey(std::string_view key, std::string_view code, bool shift, bool control, bool alt,
                   bool repeat);

} // namespace vcl
