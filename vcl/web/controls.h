#pragma once

// The controls of the platform layer (vcl/face.h) as elements of the page.
// Each control keeps its own state (enabled flag, check mark, caption); the
// page shows it and reports what the user does.

#include "vcl/face.h"

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TForm;

// The base every control shares, and the form itself.
class TWinControl
{
public:
    TWinControl(const TWinControl &) = delete;
    TWinControl &operator=(const TWinControl &) = delete;
    virtual ~TWinControl();

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    void SetFocus();
    void SetName(std::string_view name);
    const std::string &Name() const { return name_; }
    void SetFont(const TFont &font);
    const TFont &Font() const { return font_; }
    // Place and outer size, relative to the parent.
    virtual void SetBounds(int left, int top, int width, int height);

    int Element() const { return element_; }
    TWinControl *Parent() const { return parent_; }
    const std::vector<TWinControl *> &Children() const { return children_; }
    // Enabled, and so are all its parents (the form also shown).
    bool EnabledWithParents() const;
    TForm *Form();

protected:
    TWinControl(const char *kind, TWinControl *parent);
    // The page's element shows the state the control and its parents give it.
    virtual void ShowEnabled();

    std::string caption_;

private:
    int element_;
    TWinControl *parent_;
    std::vector<TWinControl *> children_;
    bool enabled_ = true;
    std::string name_;
    TFont font_{nullptr, 0, false};
};

// True when the control can hold the keyboard focus: enabled and shown, and so
// are all its parents.
bool CanFocus(const TWinControl *control);
// A control's SetFocus and SetEnabled (vcl/face.h), for a control of any kind.
void SetFocusTo(TWinControl *control);
void SetControlEnabled(TWinControl *control, bool enabled);
void SetAccessibleText(TWinControl *control, std::string_view name,
                       std::string_view description = {});
void CopyToClipboard(std::string_view text);

// The program's texts (UTF-8) as the page's (UTF-16), and back.
std::u16string Utf16(std::string_view utf8);
std::string Utf8(std::u16string_view units);
// A control's caption shown by the page: its text without the access marks,
// the letter underlined (rules::ShownCaption, rules::AccessLetterPlace).
void ShowCaption(int element, std::string_view caption);

class TLabel : public TWinControl
{
public:
    explicit TLabel(TWinControl *parent);
    std::string Caption() const { return caption_; }
    // Sizes itself to the caption.
    void SetCaption(std::string_view caption);
    void SetBounds(int left, int top, int width, int height) override;
    int Height() const;
};

// The single-line field: the page's text input keeps its text, caret,
// selection and undo.
class TEdit : public TWinControl
{
public:
    explicit TEdit(TWinControl *parent);
    std::string Text() const;
    bool TextIsEmpty() const;
    void SetText(std::string_view text);
    // The text as the page holds it, UTF-16.
    std::u16string WideText() const;

protected:
    TEdit(const char *kind, TWinControl *parent);
};

class TLabeledEdit : public TEdit
{
public:
    explicit TLabeledEdit(TWinControl *parent);
    TLabel *EditLabel() const { return label_; }
    void SetLabelCaption(std::string_view caption);
    void SetBounds(int left, int top, int width, int height) override;

protected:
    void ShowEnabled() override;

private:
    void PlaceLabel();
    static constexpr int kLabelSpacing = 3;
    TLabel *label_;
    int left_ = 0, top_ = 0;
};

class TButton : public TWinControl
{
public:
    explicit TButton(TWinControl *parent);
    void SetCaption(std::string_view caption);
    const std::string &Caption() const { return caption_; }
    TNotifyEvent OnClick;
    // A click, by the mouse, Space, Enter or the access letter.
    void Click();
};

// Check boxes and radio buttons (vcl/choice.h).
class TChoice : public TWinControl
{
public:
    void SetCaption(std::string_view caption);
    const std::string &Caption() const { return caption_; }
    bool Checked() const { return checked_; }
    // The state shown; no handler runs.
    void DrawCheckMark(bool checked);
    TNotifyEvent OnClick;

protected:
    using TWinControl::TWinControl;

private:
    bool checked_ = false;
};

class TCheckBox : public TChoice
{
public:
    explicit TCheckBox(TWinControl *parent);
    void SetChecked(bool checked);
    // A user's click or Space.
    void Click();
};

class TRadioButton : public TChoice
{
public:
    explicit TRadioButton(TWinControl *parent);
    void SetChecked(bool checked);
    void Click() { SetChecked(true); }
};

class TGroupBox : public TWinControl
{
public:
    explicit TGroupBox(TWinControl *parent);
    void SetCaption(std::string_view caption);
};

using TObject = TWinControl;

} // namespace vcl
