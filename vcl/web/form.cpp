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
        for (TWinControl *c : form->created_)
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

void TForm::Close()
{
    if (Application.MainForm() == this)
        Application.Terminate();
    else
        Hide();
}

void TForm::SetCaption(std::string_view caption)
{
    caption_ = caption;
    vclweb_set_caption(Element(), caption_.c_str());
}

void TForm::SetFieldMenuItems(std::vector<TMenuItem> items)
{
    fieldMenuItems_ = std::move(items);
    std::string edit, form;
    for (std::string_view text : {texts::kUndo, texts::kRedo, texts::kCut, texts::kCopy,
                                  texts::kPaste, texts::kDelete, texts::kSelectAll})
        edit += std::string(text) + '\n';
    edit.pop_back();
    for (const TMenuItem &item : fieldMenuItems_)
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
    keys_.Add(KindByClass<TGroupBox, TLabel, TEdit, TCheckBox, TRadioButton>(control),
              IndexOf(control->Parent()), tabOrder);
    vclweb_registered(control->Element(), static_cast<int>(created_.size()), tabOrder);
    created_.push_back(control);
}

void TForm::FinishCreation()
{
    keys_.FinishCreation();
}

int TForm::IndexOf(const TWinControl *control) const
{
    const auto at = std::find(created_.begin(), created_.end(), control);
    return at == created_.end() ? -1 : static_cast<int>(at - created_.begin());
}

TWinControl *TForm::FocusedControl() const
{
    const int focused = vclweb_focused();
    for (TWinControl *c : created_)
        if (c->Element() == focused)
            return c;
    return nullptr;
}

std::vector<FormKeys::Live> TForm::Live() const
{
    std::vector<FormKeys::Live> live;
    live.reserve(created_.size());
    for (const TWinControl *c : created_) {
        const auto *choice = dynamic_cast<const TChoice *>(c);
        const auto *button = dynamic_cast<const TButton *>(c);
        const std::string *caption = choice   ? &choice->Caption()
                                     : button ? &button->Caption()
                                              : nullptr;
        live.push_back({CanFocus(c), choice && choice->Checked(),
                        caption ? rules::AccessLetter(Utf16(*caption)) : u'\0'});
    }
    return live;
}

void TForm::SelectNext(bool forward)
{
    Carry(keys_.OnTab(IndexOf(FocusedControl()), forward, Live()));
}

bool TForm::OnKey(const rules::Key &key, Command &pending)
{
    const Command command = keys_.OnKey(key, IndexOf(FocusedControl()), Live());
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

void TForm::Carry(const Command &command)
{
    TWinControl *c
            = command.control >= 0 ? created_[static_cast<std::size_t>(command.control)] : nullptr;
    switch (command.what) {
    case Command::PassOn:
    case Command::Handled:
        break;
    case Command::Focus:
        // Entering a field by the keyboard selects its text.
        vclweb_focus(c->Element(), dynamic_cast<TEdit *>(c) != nullptr);
        break;
    case Command::Select:
        vclweb_focus(c->Element(), 0);
        Guarded([c] { static_cast<TRadioButton *>(c)->SetChecked(true); });
        break;
    case Command::Click:
        Guarded([c] { static_cast<TButton *>(c)->Click(); });
        break;
    case Command::FocusAndClick:
        vclweb_focus(c->Element(), 0);
        Guarded([c] {
            if (auto *check = dynamic_cast<TCheckBox *>(c))
                check->Click();
            else
                static_cast<TRadioButton *>(c)->Click();
        });
        break;
    }
}

} // namespace vcl
