#include "vcl/web/application.h"

#include "vcl/line_edit.h"
#include "vcl/rules.h"
#include "vcl/texts.h"
#include "vcl/web/dom.h"
#include "vcl/web/form.h"

#include <emscripten.h>

#include <string>

namespace vcl {

TApplication Application;

namespace {

void Box(std::string_view caption, std::string_view text, bool error)
{
    vclweb_box(std::string(caption).c_str(), std::string(text).c_str(), error ? 1 : 0,
               std::string(texts::kOk).c_str());
}

// A click or a selection a key calls for, as one number the page hands back
// to vclweb_carry: the control's element, whether the key moved forward,
// and what is to happen. 0 and 1 stay the answers of a key that goes on or
// is done.
constexpr int kForward = 8, kElement = 16;
static_assert(Command::FocusAndClick < kForward);

int CommandCode(const Command &command, int element)
{
    return element * kElement + (command.forward ? kForward : 0) + command.what;
}

// A pasted text as the field keeps it, until the page has read it.
std::u16string pastedLine;

// A field's menu as the page lays it out, until the page has read it.
std::string fieldMenu;

// The page's name for a field's command: the editing command the browser
// carries out for it, or the page's own ("paste", "copyAll").
std::string_view PageName(FieldCommand command)
{
    switch (command) {
    case FieldCommand::Undo:
        return "undo";
    case FieldCommand::Redo:
        return "redo";
    case FieldCommand::Cut:
        return "cut";
    case FieldCommand::Copy:
        return "copy";
    case FieldCommand::Paste:
        return "paste";
    case FieldCommand::Delete:
        return "delete";
    case FieldCommand::SelectAll:
        return "selectAll";
    case FieldCommand::CopyAll:
        break;
    }
    return "copyAll";
}

} // namespace

void TApplication::Run()
{
    if (!MainForm())
        return;
    MainForm()->Show();
    // The browser's loop takes over; the program's objects live on.
    emscripten_exit_with_live_runtime();
}

void TApplication::Terminate()
{
    if (terminated_)
        return;
    terminated_ = true;
    if (MainForm())
        MainForm()->Hide();
    vclweb_ended();
}

void TApplication::ShowException(const std::exception &e)
{
    Box(Title(), ErrorBoxText(e), true);
}

void ShowMessage(std::string_view text)
{
    Box(Application.Title(), text, false);
}

namespace backend {

void ShowLastResortError(const std::exception &e)
{
    vclweb_report(std::string(texts::kApplicationError).c_str(), LastResortText(e).c_str());
}

} // namespace backend

int RunProgram(int, char *[], const std::function<void()> &steps)
{
    vclweb_set_texts(std::string(texts::kApplicationError).c_str(),
                     std::string(texts::kPasteTooLong).c_str(), std::string(texts::kOk).c_str());
    return RunSteps(steps);
}

} // namespace vcl

// What the page calls.
extern "C" {

// A key pressed on the page, by the DOM's names for it: 0 when it goes on
// to the focused element, 1 when the form handled it; any other number is a
// click or a selection to hand as it is to vclweb_carry, which may wait for
// a box (this call may not).
EMSCRIPTEN_KEEPALIVE int vclweb_key(int element, const char *key, const char *code, int shift,
                                    int control, int alt, int repeat)
{
    vcl::TWinControl *target = nullptr;
    vcl::TForm *form = vcl::TForm::OfElement(element, &target);
    if (!form && vcl::Application.MainForm() && vcl::Application.MainForm()->Showing())
        form = vcl::Application.MainForm();
    if (!form || vcl::Application.Terminated())
        return 0;
    const vcl::Command command
            = form->OnKey(vcl::PageKey(key, code, shift != 0, control != 0, alt != 0, repeat != 0));
    switch (command.what) {
    case vcl::Command::PassOn:
        // An Alt key the window leaves alone goes no further either: on the
        // desktop it would reach nothing outside the window, here it would
        // take the browser back, forward or home. AltGr (Ctrl+Alt) types.
        return alt && !control ? 1 : 0;
    case vcl::Command::Handled:
        return 1;
    default:
        return vcl::CommandCode(
                command, form->Controls()[static_cast<std::size_t>(command.control)]->Element());
    }
}

EMSCRIPTEN_KEEPALIVE int vclweb_carry(int code)
{
    const auto what = static_cast<vcl::Command::What>(code % vcl::kForward);
    vcl::TWinControl *control = nullptr;
    vcl::TForm *form = vcl::TForm::OfElement(code / vcl::kElement, &control);
    if (!form || !control
        || (what != vcl::Command::Select && what != vcl::Command::Click
            && what != vcl::Command::FocusAndClick))
        return 0;
    form->Carry({what, form->IndexOf(control), (code & vcl::kForward) != 0});
    return 0;
}

// A click on a button, check box or radio button.
EMSCRIPTEN_KEEPALIVE int vclweb_click(int element)
{
    vcl::TWinControl *control = nullptr;
    if (!vcl::TForm::OfElement(element, &control) || !control || !vcl::CanFocus(control))
        return 0;
    vcl::Guarded([control] { vcl::TForm::ClickControl(control); });
    return 0;
}

// What a field keeps of a pasted or dropped text, given as its UTF-16 units
// and their number (any length, NUL included): the number of units kept,
// which vclweb_pasted_units gives until vclweb_pasted_done; -1 when there is
// no memory for it.
EMSCRIPTEN_KEEPALIVE int vclweb_pasted_line(const char16_t *text, std::size_t length)
{
    try {
        vcl::pastedLine = vcl::rules::PastedLine({text, length});
    } catch (const std::bad_alloc &) {
        vcl::pastedLine = {};
        return -1;
    }
    return static_cast<int>(vcl::pastedLine.size());
}

// What a field keeps of a typed text (a key's character, or what an input
// method commits), given as its UTF-16 units and their number: the kept
// units, moved to the start, and their number. The rule only leaves
// characters out, so as many kept as typed is the text whole.
EMSCRIPTEN_KEEPALIVE int vclweb_typed_text(char16_t *text, std::size_t length)
{
    return static_cast<int>(vcl::rules::KeepTyped({text, length}));
}

EMSCRIPTEN_KEEPALIVE const char16_t *vclweb_pasted_units()
{
    return vcl::pastedLine.data();
}

EMSCRIPTEN_KEEPALIVE int vclweb_pasted_done()
{
    vcl::pastedLine = {};
    return 0;
}

// The caption of the program's boxes, for a box the page shows itself.
EMSCRIPTEN_KEEPALIVE const char *vclweb_title()
{
    static std::string title;
    title = vcl::Application.Title();
    return title.c_str();
}

// The context menu of a field (its element), by the shared table for the
// page, as the page finds the field (the page keeps no history it could
// tell, and may or may not read the clipboard), then its form's own
// entries: one line each (UTF-8), "-" for a separator, else the command's
// name for the page ("form" for each of the form's, in their order), a tab,
// 1 or 0 for enabled, a tab, the place of the access letter in the caption
// as shown (-1 for none, as vclweb_set_caption's), a tab and that caption.
EMSCRIPTEN_KEEPALIVE const char *vclweb_field_menu(int element, int enabled, int selection,
                                                   int allSelected, int empty, int clipboard)
{
    vcl::TForm *form = vcl::TForm::OfElement(element, nullptr);
    const vcl::FieldMenuState state{enabled != 0,     false,      false,         selection != 0,
                                    allSelected != 0, empty != 0, clipboard != 0};
    std::string &menu = vcl::fieldMenu;
    menu.clear();
    auto entry = [](std::string_view name, bool on, std::string_view caption) {
        std::string &m = vcl::fieldMenu;
        m.append(m.empty() ? "" : "\n").append(name).append(on ? "\t1\t" : "\t0\t");
        // The letter's place in decimal, -1 for none.
        int place = vcl::rules::AccessLetterPlace(vcl::Utf16(caption));
        if (place < 0) {
            m.append("-1");
        } else {
            char digits[12];
            int count = 0;
            do
                digits[count++] = static_cast<char>('0' + place % 10);
            while ((place /= 10) > 0);
            while (count > 0)
                m.push_back(digits[--count]);
        }
        m.append("\t").append(vcl::rules::ShownCaption(caption));
    };
    for (const vcl::FieldMenuEntry &e : vcl::FieldMenu(vcl::MenuPlatform::Web, state)) {
        if (e.separator)
            menu.append(menu.empty() ? "-" : "\n-");
        else
            entry(vcl::PageName(e.command), e.enabled, e.caption);
    }
    if (form && !form->FieldMenuItems().empty()) {
        menu.append("\n-");
        for (const vcl::TMenuItem &item : form->FieldMenuItems())
            entry("form", true, item.caption);
    }
    return menu.c_str();
}

// An entry of the form's own in a field's context menu.
EMSCRIPTEN_KEEPALIVE int vclweb_menu_item(int index)
{
    vcl::TForm *form = vcl::Application.MainForm();
    if (!form || index < 0 || index >= static_cast<int>(form->FieldMenuItems().size()))
        return 0;
    vcl::Guarded(form->FieldMenuItems()[static_cast<std::size_t>(index)].onClick);
    return 0;
}

// The page has come back to the front: with no control focused, the first
// tab stop takes the focus.
EMSCRIPTEN_KEEPALIVE int vclweb_activated()
{
    vcl::TForm *form = vcl::Application.MainForm();
    if (form && form->Showing() && !vcl::Application.Terminated() && !form->FocusedControl())
        form->SelectNext(true);
    return 0;
}

// The end of the program, once the handler that asked for it is over.
EMSCRIPTEN_KEEPALIVE int vclweb_end()
{
    vcl::Application.DestroyForms();
    return 0;
}
}
