#pragma once

#include "vcl/form_keys.h"
#include "vcl/web/controls.h"

#include <vector>

namespace vcl {

// The form (vcl/face.h) as a block of the page at its client size. The page
// is its frame: the form's caption is the page's title.
class TForm : public TWinControl
{
public:
    TForm();
    ~TForm() override;

    void Close();
    void SetCaption(std::string_view caption);
    void SetFixedClientSize(int width, int height, bool minimizeBox);
    void RegisterControl(TWinControl *control, int tabOrder);
    void FinishCreation();
    void SelectNext(bool forward);
    const std::vector<TMenuItem> &FieldMenuItems() const { return fieldMenuItems_; }
    void SetFieldMenuItems(std::vector<TMenuItem> items);

    void Show();
    void Hide();
    bool Showing() const { return shown_; }
    const std::vector<TWinControl *> &Controls() const { return created_; }
    // The control holding the focus, or null.
    TWinControl *FocusedControl() const;

    // A key the page reports: false when it goes on to the focused element;
    // a click or a selection it calls for waits in `pending` for Carry.
    bool OnKey(const rules::Key &key, Command &pending);
    // Carries out a command (a handler it runs may wait for a box).
    void Carry(const Command &command);
    // The form of a page element, or null.
    static TForm *OfElement(int element, TWinControl **control);

private:
    int IndexOf(const TWinControl *control) const; // -1 for the form and strangers
    std::vector<FormKeys::Live> Live() const;

    std::vector<TWinControl *> created_;
    FormKeys keys_;
    std::vector<TMenuItem> fieldMenuItems_;
    int width_ = 0, height_ = 0;
    bool shown_ = false;
};

} // namespace vcl
