#include "vcl/web/form.h"

#include "vcl/program.h"
#include "vcl/rules.h"
#include "vcl/texts.h"
#include "vcl/web/application.h"
#include "vcl/web/dom.h"

#include <algorithm>
#include <utility>

namespace vcl {

namespace {

// The forms alive now, not owned: the constructor adds each one and the destructor takes it out.
std::vector<TForm *> forms;

} // namespace

TForm::TForm() : FormBase(dom::Form, nullptr)
{
    forms.push_back(this);
}

TForm::~TForm()
{
    std::erase(forms, this);
}

TForm *TForm::OfElement(int element, TWinControl **control)
{
    for (TForm *form : forms) {
        for (TWinControl *c : form->Controls())
            if (c->Element() == element) {
                if (control)
                    *control = c;
                return form;
            }
        if (form->Element() == element) {
            if (control)
                *control = nullptr;
            return form;
        }
    }
    return nullptr;
}

void TForm::SetCaption(std::string_view caption)
{
    // A title shows its caption as it stands.
    caption_ = caption;
    vclweb_set_caption(Element(), caption_.c_str(), -1);
}

// Only stored here: the page gets the size with the next Show.
void TForm::SetFixedClientSize(int width, int height, bool)
{
    // The page has no minimise box: the browser's window or tab has its own.
    width_ = width;
    height_ = height;
}

void TForm::Show()
{
    shown_ = true;
    vclweb_show_form(Element(), width_, height_);
    // Focus already on one of the form's controls stays there. Otherwise SelectNext starts from
    // index -1, that is, from no control.
    if (!FocusedControl())
        SelectNext(true);
}

void TForm::Hide()
{
    shown_ = false;
    vclweb_hide_form(Element());
}

void TForm::RegisterControl(TWinControl *control, int tabOrder)
{
    vclweb_registered(control->Element(), static_cast<int>(Controls().size()), tabOrder);
    FormBase::RegisterControl(control, tabOrder);
}

TWinControl *TForm::FocusedControl() const
{
    const int focused = vclweb_focused();
    for (TWinControl *c : Controls())
        if (c->Element() == focused)
            return c;
    return nullptr;
}

rules::Kind TForm::KindOf(const TWinControl *control)
{
    return KindByClass<TGroupBox, TLabel, TEdit, TCheckBox, TRadioButton>(control);
}

bool TForm::IsChecked(const TWinControl *control)
{
    return static_cast<const TChoice *>(control)->Checked();
}

std::u16string TForm::MarkedCaption(const TWinControl *control)
{
    if (auto *choice = dynamic_cast<const TChoice *>(control))
        return Utf16(choice->Caption());
    return Utf16(static_cast<const TButton *>(control)->Caption());
}

Command TForm::OnKey(const rules::Key &key)
{
    const Command command = KeyCommand(key, FocusedControl());
    switch (command.what) {
    case Command::Handled:
    case Command::Focus:
        Carry(command);
        return {Command::Handled};
    default:
        return command;
    }
}

void TForm::FocusBy(TWinControl *control, const Command &command)
{
    // Entering a field by the keyboard selects its text.
    vclweb_focus(control->Element(),
                 command.what == Command::Focus && dynamic_cast<TEdit *>(control) != nullptr);
}

void TForm::Select(TWinControl *control)
{
    static_cast<TRadioButton *>(control)->SetChecked(true);
}

void TForm::ClickControl(TWinControl *control)
{
    ClickChoice<TButton, TCheckBox, TRadioButton>(control);
}

rules::Key PageKey(std::string_view key, std::string_view code, bool shift, bool control, bool alt,
                   bool repeat)
{
    using Name = rules::Key::Name;
    static constexpr std::pair<std::string_view, Name> names[] = {
            {"Tab", Name::Tab},       {"ArrowLeft", Name::Left}, {"ArrowRight", Name::Right},
            {"ArrowUp", Name::Up},    {"ArrowDown", Name::Down}, {"Enter", Name::Return},
            {"Escape", Name::Escape},
    };
    Name name = Name::Other;
    for (const auto &[page, ours] : names)
        if (key == page)
            name = ours;
    if (name == Name::Tab && shift)
        name = Name::Backtab;
    char16_t letter = 0;
    if (const std::u16string text = Utf16(key); text.size() == 1 && text[0] >= u' ')
        letter = rules::Upper(text[0]);
    else if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        letter = static_cast<char16_t>(code[3]);
    else if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        letter = static_cast<char16_t>(code[5]);
    return {name, letter, shift, control, alt, repeat};
}

} // namespace vcl
