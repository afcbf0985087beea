#include "vcl/web/form.h"

#include "vcl/program.h"
#include "vcl/rules.h"
#include "vcl/texts.h"
#include "vcl/web/application.h"
#include "vcl/web/dom.h"

#include <algorithm>

namespace vcl {

namespace {

std::vector<TForm *> forms;

} // namespace

TForm::TForm() : TWinControl(dom::Form, nullptr)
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
    caption_ = caption;
    vclweb_set_caption(Element(), caption_.c_str());
}

void TForm::SetFieldMenuItems(std::vector<TMenuItem> items)
{
    FormBase::SetFieldMenuItems(std::move(items));
    std::string edit, form;
    for (std::string_view text : {texts::kUndo, texts::kRedo, texts::kCut, texts::kCopy,
                                  texts::kPaste, texts::kDelete, texts::kSelectAll})
        edit += std::string(text) + '\n';
    edit.pop_back();
    for (const TMenuItem &item : FieldMenuItems())
        form += (form.empty() ? "" : "\n") + item.caption;
    vclweb_set_menu_texts(edit.c_str(), form.c_str());
}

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

bool TForm::OnKey(const rules::Key &key, Command &pending)
{
    const Command command = KeyCommand(key, FocusedControl());
    switch (command.what) {
    case Command::PassOn:
        return false;
    case Command::Handled:
    case Command::Focus:
        Carry(command);
        return true;
    default:
        pending = command;
        return true;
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
    if (auto *button = dynamic_cast<TButton *>(control))
        button->Click();
    else if (auto *check = dynamic_cast<TCheckBox *>(control))
        check->Click();
    else if (auto *radio = dynamic_cast<TRadioButton *>(control))
        radio->Click();
}

} // namespace vcl
