/*
 * Predicts, as plain data, what a window of edits, buttons and check boxes shows after each thing
 * a user does to it. The constructor fills a table of controls and the walk that Tab follows;
 * Click, Press, Type, Paste and Drop then change the shared focus, caret, selection and texts. A
 * click ends in a handler, which reads fields with Parse, computes in Ext and writes back with
 * Format. Faults and refused focus leave a handler as exceptions and become queued boxes, which
 * TakeBoxes hands over. Keys whose effect the platform decides change nothing at once: they are
 * noted in pending_ and settled by AcceptPlatformEdit.
 */
#include "window_model.h"

#include "figures_model.h"

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>
#include <utility>

namespace model {

namespace {

// SetFocus on a control that cannot take it: the error box says so.
struct CannotFocus
{
};

// The text of the error box wherever a CannotFocus is caught: in RunClick, and in the radio button
// paths that call SetRadio without it.
const char *const kCannotFocus = "Una ventana invisible o desactivada no puede recibir el foco.";

std::u16string FromLatin1(const std::string &text)
{
    std::u16string out;
    // The step through unsigned char matters where char is signed: byte 0xE9 would otherwise be
    // sign-extended to 0xFFE9 instead of becoming U+00E9.
    for (char c : text)
        out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

// Changes a to z and leaves every other character as it is, accented letters included, so those
// match an access letter only in the same case.
char16_t Upper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// The character after the last '&' that is not "&&".
char16_t AccessLetter(const std::string &caption)
{
    // Zero stands for "no access letter"; OfferAccessKey refuses it, so controls without one never
    // match. A '&' at the very end of a caption has nothing after it and is ignored.
    char16_t letter = 0;
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] != '&')
            letter = Upper(static_cast<char16_t>(caption[i + 1]));
        // Steps over the character just examined, so "&&" is used up as a pair: in "&&A" the
        // second '&' does not make 'A' an access letter.
        ++i;
    }
    return letter;
}

} // namespace

Window::Window()
{
    using W = Window;
    // One line of the table below. A parent of nullptr puts the control on the window itself, a
    // tab of -1 keeps it out of the Tab walk, and a null onClick means that a click runs no
    // handler.
    struct Row
    {
        const char *name;
        Kind kind;
        const char *parent;
        int tab;
        const char *caption;
        bool enabled;
        void (W::*onClick)();
    };
    constexpr Kind G = Kind::GroupBox, L = Kind::Label, E = Kind::Edit, LE = Kind::LabeledEdit,
                   B = Kind::Button, C = Kind::CheckBox, R = Kind::RadioButton;
    // The controls in creation order, each parent's in the order it creates them.
    const Row rows[] = {
            {"GB_SCT", G, nullptr, 0, "", true, nullptr},
            {"L_Isc", L, "GB_SCT", -1, "", true, nullptr},
            {"L_Voc", L, "GB_SCT", -1, "", true, nullptr},
            {"L_Vm", L, "GB_SCT", -1, "", true, nullptr},
            {"l_Im", L, "GB_SCT", -1, "", true, nullptr},
            {"L_eficiencia", L, "GB_SCT", -1, "", true, nullptr},
            {"Label4", L, "GB_SCT", -1, "", true, nullptr},
            {"E_Voc", E, "GB_SCT", 1, "", false, nullptr},
            {"E_Isc", E, "GB_SCT", 0, "", false, nullptr},
            {"E_Vm", E, "GB_SCT", 2, "", false, nullptr},
            {"E_Im", E, "GB_SCT", 3, "", false, nullptr},
            {"E_eficiencia", E, "GB_SCT", 4, "", false, nullptr},
            {"E_TONC", E, "GB_SCT", 5, "", false, nullptr},
            {"GB_datosCelula", G, nullptr, 1, "", true, nullptr},
            {"F_factorforma", L, "GB_datosCelula", -1, "", true, nullptr},
            {"L_tempCelula", L, "GB_datosCelula", -1, "", true, nullptr},
            {"L_areaCelula", L, "GB_datosCelula", -1, "", true, nullptr},
            {"L_pm", L, "GB_datosCelula", -1, "", true, nullptr},
            {"L_Rm", L, "GB_datosCelula", -1, "", true, nullptr},
            {"E_FF", E, "GB_datosCelula", 0, "", false, nullptr},
            {"E_Tc", E, "GB_datosCelula", 1, "", false, nullptr},
            {"E_Ac", E, "GB_datosCelula", 2, "", false, nullptr},
            {"E_Pm", E, "GB_datosCelula", 3, "", false, nullptr},
            {"E_Rm", E, "GB_datosCelula", 4, "", false, nullptr},
            {"GB_DatosAmbientales", G, nullptr, 2, "", true, nullptr},
            {"L_TempAmbiente", L, "GB_DatosAmbientales", -1, "", true, nullptr},
            {"L_irradiancia", L, "GB_DatosAmbientales", -1, "", true, nullptr},
            {"E_Ta", E, "GB_DatosAmbientales", 1, "", false, nullptr},
            {"E_irradiancia", E, "GB_DatosAmbientales", 0, "", false, nullptr},
            {"B_calcular", B, nullptr, 3, "&CALCULAR DATOS SCT", false, &W::B_calcularClick},
            {"CB_datosCelula", C, nullptr, 5, "Introducir datos conocidos", true,
             &W::CB_datosCelulaClick},
            {"B_salir", B, nullptr, 6, "&SALIR", true, &W::B_salirClick},
            {"GB_temperaturas", G, nullptr, 7, "", true, nullptr},
            {"L_centigrados", L, "GB_temperaturas", -1, "", false, nullptr},
            {"L_kelvin", L, "GB_temperaturas", -1, "", false, nullptr},
            {"L_farenheit", L, "GB_temperaturas", -1, "", false, nullptr},
            {"E_centigrados", E, "GB_temperaturas", 0, "", false, nullptr},
            {"E_kelvin", E, "GB_temperaturas", 1, "", false, nullptr},
            {"E_farenheit", E, "GB_temperaturas", 2, "", false, nullptr},
            {"B_convertir", B, "GB_temperaturas", 3, "C&ONVERTIR", false, &W::B_convertirClick},
            {"Cb_temperaturas", C, "GB_temperaturas", 4, "", true, &W::Cb_temperaturasClick},
            {"RB_farenheit", R, "GB_temperaturas", 7, "", false, &W::RB_farenheitClick},
            {"RB_centigrados", R, "GB_temperaturas", 5, "", false, &W::RB_centigradosClick},
            {"RB_kelvin", R, "GB_temperaturas", 6, "", false, &W::RB_kelvinClick},
            {"B_calcular2", B, nullptr, 4, "C&ALCULAR DATOS IRRADIANCIA G", false,
             &W::B_calcular2Click},
            {"Gb_conciciones2", G, nullptr, 8, "", true, nullptr},
            {"L_Isc2", L, "Gb_conciciones2", -1, "", true, nullptr},
            {"L_Voc2", L, "Gb_conciciones2", -1, "", true, nullptr},
            {"L_TCelula2", L, "Gb_conciciones2", -1, "", true, nullptr},
            {"L_pmp2", L, "Gb_conciciones2", -1, "", true, nullptr},
            {"L_eficiencia2", L, "Gb_conciciones2", -1, "", true, nullptr},
            {"E_Tc2", E, "Gb_conciciones2", 0, "", false, nullptr},
            {"E_Voc2", E, "Gb_conciciones2", 1, "", false, nullptr},
            {"E_Isc2", E, "Gb_conciciones2", 2, "", false, nullptr},
            {"E_pmp2", E, "Gb_conciciones2", 3, "", false, nullptr},
            {"E_eficiencia2", E, "Gb_conciciones2", 4, "", false, nullptr},
            {"B_limpiar", B, nullptr, 9, "&LIMPIAR DATOS", false, &W::B_limpiarClick},
            {"GB_superficie", G, nullptr, 10, "", true, nullptr},
            {"L_m2", L, "GB_superficie", -1, "", false, nullptr},
            {"L_cm2", L, "GB_superficie", -1, "", false, nullptr},
            {"L_mm2", L, "GB_superficie", -1, "", false, nullptr},
            {"E_m2", E, "GB_superficie", 0, "", false, nullptr},
            {"E_cm2", E, "GB_superficie", 1, "", false, nullptr},
            {"E_mm2", E, "GB_superficie", 2, "", false, nullptr},
            {"B_convertirSuperficie", B, "GB_superficie", 3, "C&onvertir", false,
             &W::B_convertirSuperficieClick},
            {"CB_superficie", C, "GB_superficie", 4, "", true, &W::CB_superficieClick},
            {"RB_mm2", R, "GB_superficie", 7, "", false, &W::RB_mm2Click},
            {"RB_m2", R, "GB_superficie", 5, "", false, &W::RB_m2Click},
            {"RB_Cm2", R, "GB_superficie", 6, "", false, &W::RB_Cm2Click},
            {"LE_largo", LE, "GB_superficie", 8, "", false, nullptr},
            {"LE_ancho", LE, "GB_superficie", 9, "", false, nullptr},
            {"B_calcularSuperficie", B, "GB_superficie", 10, "&Superficie", false,
             &W::B_calcularSuperficieClick},
    };
    // Id(r.parent) searches the controls added so far, so a group box must stand above its
    // children in the table; otherwise Id throws. The position in the table becomes the control's
    // number everywhere else.
    for (const Row &r : rows) {
        controls_.push_back({r.name,
                             r.kind,
                             r.parent ? Id(r.parent) : -1,
                             r.tab,
                             r.caption,
                             r.enabled,
                             false,
                             {},
                             r.onClick,
                             {}});
    }
    // The Tab cycle's walk: the window's children by tab order, each group
    // box followed by its own children by tab order.
    auto byTab = [this](int parent) {
        // Labels drop out here through their tab order of -1. In GB_SCT, E_Voc is created before
        // E_Isc but has tab order 1 against 0, so the walk visits E_Isc first.
        std::vector<int> children;
        for (int i = 0; i < Count(); ++i)
            if (At(i).parent == parent && At(i).tabOrder >= 0)
                children.push_back(i);
        // A stable sort keeps creation order between siblings that share a tab order.
        std::stable_sort(children.begin(), children.end(),
                         [this](int a, int b) { return At(a).tabOrder < At(b).tabOrder; });
        return children;
    };
    // The walk goes two levels deep, which is as deep as the table nests. At the start the edits
    // and B_calcular are disabled, so the first stop that can take the focus is CB_datosCelula.
    for (int top : byTab(-1)) {
        depthFirst_.push_back(top);
        if (At(top).kind == Kind::GroupBox)
            for (int inner : byTab(top))
                depthFirst_.push_back(inner);
    }
    // Shown and activated: the first tab stop takes the focus.
    Activate();
}

// Compares names exactly, case included, and returns -1 when there is no such control; Id is the
// variant for names that must exist.
int Window::Find(std::string_view name) const
{
    for (int i = 0; i < Count(); ++i)
        if (At(i).name == name)
            return i;
    return -1;
}

int Window::Id(std::string_view name) const
{
    const int i = Find(name);
    // A misspelled name is a mistake in the caller, not something the window does: RunClick does
    // not catch logic_error, so it never turns into a box.
    if (i < 0)
        throw std::logic_error("no control named " + std::string(name));
    return i;
}

// Swapping with an empty vector clears the queue in the same step, so each box is handed over
// once.
std::vector<Box> Window::TakeBoxes()
{
    std::vector<Box> taken;
    taken.swap(boxes_);
    return taken;
}

// ---- Platform rules -------------------------------------------------------

bool Window::CanFocus(int control) const
{
    // Looks at the control and its parent only, not at its kind: a label or group box can pass,
    // and callers that must skip those also ask IsTabStop.
    const Control &c = At(control);
    return c.enabled && (c.parent < 0 || At(c.parent).enabled);
}

bool Window::IsEdit(int control) const
{
    // The test for a negative number comes first so that callers can pass focus_ as it is, also
    // when nothing holds the focus.
    return control >= 0
           && (At(control).kind == Kind::Edit || At(control).kind == Kind::LabeledEdit);
}

bool Window::IsTabStop(int control) const
{
    switch (At(control).kind) {
    case Kind::GroupBox:
    case Kind::Label:
        return false;
    case Kind::RadioButton:
        // Tab enters a set of radio buttons at the checked one and passes over the set when none
        // is checked; the arrow keys reach the others.
        return At(control).checked;
    default:
        return true;
    }
}

void Window::FocusBy(int control, bool keyboard)
{
    // Focusing the control that already has the focus changes nothing, so its caret and selection
    // survive.
    if (focus_ == control)
        return;
    focus_ = control;
    caret_ = anchor_ = 0;
    if (IsEdit(control) && keyboard) { // entering by keyboard selects the whole text
        // With "123" in the field the anchor goes to 0 and the caret to 3, so the next character
        // typed replaces the whole text.
        anchor_ = 0;
        caret_ = At(control).text.size();
    }
}

// Throws before anything has changed if the control or its parent is disabled, so a handler must
// enable a field before focusing it. The move counts as one by keyboard and selects the field's
// text.
void Window::SetFocus(std::string_view name)
{
    const int control = Id(name);
    if (!CanFocus(control))
        throw CannotFocus{};
    FocusBy(control, true);
}

void Window::SetEnabled(std::string_view name, bool enabled)
{
    const int control = Id(name);
    if (At(control).enabled == enabled)
        return;
    // Disabling the focused control leaves focus_ at -1 until something calls Activate or sets the
    // focus; it does not move on by itself.
    At(control).enabled = enabled;
    if (!enabled && focus_ == control)
        focus_ = -1; // no control holds the focus now
}

void Window::SetText(std::string_view name, const std::string &latin1)
{
    const int control = Id(name);
    std::u16string text = FromLatin1(latin1);
    // Writing the same text again is no change: caret, selection and the remembered texts all
    // stay.
    if (At(control).text == text)
        return;
    // Texts remembered before a write by the program no longer count as undo results;
    // AcceptPlatformEdit looks them up in this set.
    At(control).earlier.clear();
    At(control).text = std::move(text);
    if (focus_ == control)
        caret_ = anchor_ = 0; // a written text shows its start
}

std::string Window::FieldText(std::string_view name) const
{
    std::string out;
    // A character beyond Latin-1 becomes '?' rather than its low byte: U+0131 cut to a byte would
    // be 0x31, the digit 1.
    for (char16_t c : At(Id(name)).text)
        out += c <= 0xFF ? static_cast<char>(c) : '?';
    return out;
}

// Checks or unchecks one radio button. Nothing happens if it is already in that state, and
// unchecking runs no handler.
void Window::SetRadio(int control, bool checked)
{
    Control &radio = At(control);
    if (radio.checked == checked)
        return;
    radio.checked = checked;
    if (!checked)
        return;
    // The siblings are cleared directly, without their handlers, and before this button's handler
    // runs, so the handler finds exactly one button of the group checked.
    for (int i = 0; i < Count(); ++i)
        if (i != control && At(i).kind == Kind::RadioButton && At(i).parent == radio.parent)
            At(i).checked = false;
    // Called without RunClick, so an exception passes to the caller: inside a check box's handler
    // it reaches that handler's RunClick, while Click and MoveAmongSiblings catch CannotFocus
    // themselves.
    if (radio.onClick)
        (this->*radio.onClick)();
}

void Window::Activate()
{
    // A focus that can still stand is left alone, selection included. If the focused control was
    // disabled, focus_ is -1 and SelectNext starts from the beginning of the walk.
    if (focus_ < 0 || !CanFocus(focus_))
        SelectNext(true);
}

// Queues the box and returns at once, with false marking it as a message and not an error. The
// handler goes on as if the box had been answered, so a SetFocus after this call has the last word
// on the focus.
void Window::ShowMessage(const char *text)
{
    boxes_.push_back({false, text});
    Activate();
}

void Window::RunClick(int control)
{
    // Whatever a handler did before it threw stays done: fields already written keep their new
    // text, and only the remaining steps are lost.
    try {
        if (At(control).onClick)
            (this->*At(control).onClick)();
    } catch (const FaultRaised &f) {
        boxes_.push_back({true, ErrorBoxText(f.fault)});
        Activate();
    } catch (const CannotFocus &) {
        boxes_.push_back({true, kCannotFocus});
        Activate();
    }
}

// The path for access keys, Enter and Space. It does not test whether the button is enabled:
// callers pass one that has the focus or has passed CanFocus.
void Window::ClickButton(int control)
{
    RunClick(control); // the focus stays where it is
}

void Window::SelectNext(bool forward)
{
    const auto n = static_cast<long>(depthFirst_.size());
    const auto at = std::find(depthFirst_.begin(), depthFirst_.end(), focus_);
    // With no focus the start lies just outside the walk, so the first step lands on entry 0 going
    // forward and on entry n - 1 going back.
    const long start = at == depthFirst_.end() ? (forward ? -1 : n) : at - depthFirst_.begin();
    // Going up to n steps can come full circle to the focused control itself, which FocusBy then
    // leaves as it was. An empty walk skips the loop and so never divides by zero.
    for (long step = 1; step <= n; ++step) {
        // The remainder of a negative number is negative in C++, hence the added n: from entry 0
        // one step back with n = 5, -1 % 5 is -1, plus 5 is 4, the last entry.
        const long i = ((start + (forward ? step : -step)) % n + n) % n;
        const int w = depthFirst_[static_cast<std::size_t>(i)];
        if (IsTabStop(w) && CanFocus(w)) {
            FocusBy(w, true);
            return;
        }
    }
}

// Needs a focused control, because it reads that control's parent. Siblings come in tab order, and
// radio buttons count whether checked or not, unlike in SelectNext.
void Window::MoveAmongSiblings(bool forward)
{
    std::vector<int> siblings;
    for (int w : depthFirst_)
        if (At(w).parent == At(focus_).parent)
            siblings.push_back(w);
    const auto n = static_cast<long>(siblings.size());
    const long at = std::find(siblings.begin(), siblings.end(), focus_) - siblings.begin();
    // Stops one short of n, so the search never returns to the control it started from; if no
    // sibling can take the focus, nothing moves.
    for (long step = 1; step < n; ++step) {
        const int w
                = siblings[static_cast<std::size_t>(((at + (forward ? step : -step)) % n + n) % n)];
        if (!CanFocus(w))
            continue;
        FocusBy(w, true);
        if (At(w).kind == Kind::RadioButton) { // reached by the arrows, selected as if clicked
            try {
                // The button's handler may carry the focus further: Right from RB_centigrados
                // reaches RB_kelvin, whose handler enables E_kelvin and leaves the focus there.
                SetRadio(w, true);
            } catch (const CannotFocus &) {
                boxes_.push_back({true, kCannotFocus});
                Activate();
            }
        }
        return;
    }
}

// Gives the letter to the first control that takes it and reports whether one did. Disabled
// controls are passed over: 'O' belongs to both B_convertir and B_convertirSuperficie, and the
// second gets it only while the first is disabled.
bool Window::OfferAccessKey(char16_t letter)
{
    letter = Upper(letter);
    auto takes = [&](int w) {
        return AccessLetter(At(w).caption) == letter && letter != 0 && CanFocus(w);
    };
    auto take = [&](int w) {
        if (At(w).kind == Kind::Button) {
            ClickButton(w);
        } else { // a check box or radio button: focused and clicked
            // The focus moves before Click so that it counts as a move by keyboard; Click's own
            // FocusBy then finds it in place and does nothing.
            FocusBy(w, true);
            Click(w);
        }
    };
    // Goes through the window's children in creation order, not tab order, and enters each group
    // box where it stands. B_salir is created before GB_superficie, so 'S' goes to B_salir and not
    // to B_calcularSuperficie.
    for (int top = 0; top < Count(); ++top) {
        if (At(top).parent != -1)
            continue;
        if (At(top).kind != Kind::GroupBox) {
            if (takes(top)) {
                take(top);
                return true;
            }
            continue;
        }
        // Two passes over a group: its labels first, then its other controls.
        for (bool labels : {true, false})
            for (int inner = 0; inner < Count(); ++inner)
                if (At(inner).parent == top && (At(inner).kind == Kind::Label) == labels
                    && takes(inner)) {
                    take(inner);
                    return true;
                }
    }
    return false;
}

// ---- What the user does ---------------------------------------------------

void Window::Click(int control)
{
    // The same test as for the focus, so a control in a disabled group takes no click either.
    if (closed_ || !CanFocus(control))
        return; // a disabled control takes no click
    switch (At(control).kind) {
    case Kind::GroupBox:
    case Kind::Label:
        return;
    case Kind::Edit:
    case Kind::LabeledEdit:
        // In a field that already has the focus a click drops the selection; in any other field
        // FocusBy puts the caret at 0 with nothing selected.
        if (focus_ == control)
            anchor_ = caret_; // the click places the caret; SetCaret says where
        FocusBy(control, false);
        return;
    case Kind::Button:
        FocusBy(control, false);
        RunClick(control);
        return;
    case Kind::CheckBox:
        FocusBy(control, false);
        // The mark changes before the handler runs, because the handlers of the check boxes read
        // it to tell on from off.
        At(control).checked = !At(control).checked;
        RunClick(control);
        return;
    case Kind::RadioButton:
        FocusBy(control, false);
        try {
            // Clicking the checked button again moves the focus to it but runs no handler, since
            // SetRadio sees no change.
            SetRadio(control, true);
        } catch (const CannotFocus &) {
            boxes_.push_back({true, kCannotFocus});
            Activate();
        }
        return;
    }
}

// Takes both positions as given. They must lie within the focused field's text, because the string
// calls in EraseSelection and Insert throw on a position past its end.
void Window::SetCaret(std::size_t position, std::size_t anchor)
{
    caret_ = position;
    anchor_ = anchor;
}

// Must be called before the text changes. It keeps just a hash, which is enough for the one
// question asked later: did this text ever stand in the field?
void Window::Remember(int control)
{
    At(control).earlier.insert(std::hash<std::u16string>{}(At(control).text));
}

// Needs a focused edit. The selection may run either way: in "1234" with caret 1 and anchor 3,
// "23" goes and both end at 1. With nothing selected the text and caret stay as they are.
void Window::EraseSelection()
{
    Remember(focus_);
    std::u16string &text = At(focus_).text;
    const std::size_t from = std::min(caret_, anchor_);
    const std::size_t to = std::max(caret_, anchor_);
    text.erase(from, to - from);
    caret_ = anchor_ = from;
}

void Window::Insert(const std::u16string &inserted)
{
    if (!IsEdit(focus_))
        return;
    EraseSelection();
    // The second call remembers the text after the selection went and before the new text came,
    // since an undo may stop there too: typing 4 over a selected "123" remembers both "123" and
    // the empty text.
    Remember(focus_);
    At(focus_).text.insert(caret_, inserted);
    caret_ += inserted.size();
    anchor_ = caret_;
}

// Puts a character straight into the focused edit, with no access letters and no shortcuts; those
// belong to Press. Insert ignores it when the focus is elsewhere.
void Window::Type(char16_t character)
{
    // A control character (a line break among them) types nothing.
    const bool control = character < 0x20 || (character >= 0x7F && character < 0xA0);
    if (!closed_ && !control)
        Insert(std::u16string(1, character));
}

// Goes one character at a time, so each gets its own remembered text and control characters drop
// out singly: "1\n2" commits as "12", while pasting it gives "1".
void Window::Commit(const std::u16string &text)
{
    for (char16_t c : text)
        Type(c);
}

namespace {

// A single-line field keeps what stands before the first line break, less a
// byte-order mark at its start; it shows any other control character as the
// replacement character.
std::u16string PastedLine(const std::u16string &text)
{
    // Without a line break the result is npos, and substr then takes the whole text.
    const std::size_t end = text.find_first_of(u"\n\r\u2028\u2029");
    std::u16string line = text.substr(0, end);
    if (line.starts_with(u'\uFEFF'))
        line.erase(0, 1);
    // Runs after the cut, so line breaks are already gone; a tab, for instance, becomes U+FFFD.
    std::replace_if(
            line.begin(), line.end(),
            [](char16_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }, u'\uFFFD');
    return line;
}

} // namespace

void Window::Paste(const std::u16string &clipboard)
{
    if (closed_ || !IsEdit(focus_))
        return;
    const std::u16string line = PastedLine(clipboard);
    // An empty line still goes on when something is selected, because the paste then deletes the
    // selection: "\n5" pasted over a selected "12" leaves an empty field.
    if (line.empty() && !HasSelection())
        return;
    Insert(line);
}

void Window::Drop(const std::u16string &dropped, std::size_t caretAfter)
{
    if (closed_ || !IsEdit(focus_))
        return;
    const std::u16string line = PastedLine(dropped);
    if (line.empty())
        return;
    // Over nothing selected: the driver drops on a field it clicked into.
    const std::size_t at = caretAfter >= line.size() ? caretAfter - line.size() : 0;
    // The insertion point is worked back from where the caret ended: "12" dropped with the caret
    // at 5 afterwards went in at 3. Caret and anchor are set together so that Insert finds no
    // selection to remove, and the cap keeps them inside the text.
    caret_ = anchor_ = std::min(at, At(focus_).text.size());
    Insert(line);
}

void Window::Hold(Key key, unsigned modifiers, char16_t character, int repeats)
{
    // Space clicks a button, check box or radio button when it is released:
    // its repeats go nowhere before that.
    const bool onRelease = key == Key::Space && focus_ >= 0
                           && (At(focus_).kind == Kind::Button || At(focus_).kind == Kind::CheckBox
                               || At(focus_).kind == Kind::RadioButton);
    // What Space does was settled before this call because the press may move the focus: on
    // CB_datosCelula it goes to E_Isc, and a later test would take the repeats for spaces typed
    // there.
    Press(key, modifiers, character);
    if (onRelease)
        return;
    // While this is set, Press lets neither Enter nor an access letter act again. Other keys
    // repeat as usual: Tab moves on and characters are typed again.
    repeating_ = true;
    for (int i = 0; i < repeats; ++i)
        Press(key, modifiers, character);
    repeating_ = false;
}

// Tries the meanings of a key in a fixed order: moving the focus, Enter, access letters, then the
// focused control's own keys. An edit without Alt gets its letters because the access step passes
// it by.
void Window::Press(Key key, unsigned modifiers, char16_t character)
{
    if (closed_)
        return;
    const bool shift = modifiers & kShift, control = modifiers & kControl, alt = modifiers & kAlt;
    const bool inEdit = IsEdit(focus_);
    switch (key) {
    case Key::Tab:
    case Key::Backtab:
        if (!control && !alt)
            SelectNext(key == Key::Tab && !shift);
        return; // Ctrl+Tab does nothing
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
        if (focus_ >= 0 && !inEdit && !alt)
            MoveAmongSiblings(key == Key::Right || key == Key::Down);
        return; // in an edit the caret moves (SetCaret says where)
    case Key::Return:
        // Enter works only on a focused button, once per press; in an edit or on a check box it
        // does nothing.
        if (focus_ >= 0 && At(focus_).kind == Kind::Button && !repeating_)
            ClickButton(focus_);
        return; // no default button
    case Key::Escape:
        return; // no cancel button
    default:
        break;
    }
    // An access letter: with Alt anywhere, alone outside an edit field; never
    // with Ctrl+Alt, which is AltGr on Windows.
    const char16_t letter = key == Key::Character ? character : key == Key::Space ? u' ' : 0;
    if (letter != 0 && !(alt && control)) {
        if (alt) {
            // With Alt the key ends here whether or not a control took the letter, so Alt with a
            // letter never types into an edit.
            if (!repeating_)
                OfferAccessKey(letter);
            return;
        }
        // A repeat offers no letter and goes no further (Space clicks nothing).
        if (!control && !inEdit && (repeating_ || OfferAccessKey(letter)))
            return;
    }
    // Access letters work without a focus, but everything below reads the focused control.
    if (focus_ < 0)
        return;
    // The focused control's own keys.
    switch (At(focus_).kind) {
    case Kind::Edit:
    case Kind::LabeledEdit:
        break;
    case Kind::Button:
        // Space gets this far because it was offered as an access letter first and no caption has
        // a space after its '&'.
        if (key == Key::Space)
            ClickButton(focus_);
        return;
    case Kind::CheckBox:
        if (key == Key::Space) {
            // Does what Click does for a check box, without moving the focus, which is already
            // here.
            At(focus_).checked = !At(focus_).checked;
            RunClick(focus_);
        }
        return;
    case Kind::RadioButton:
        if (key == Key::Space)
            Click(focus_);
        return;
    default:
        return;
    }
    std::u16string &text = At(focus_).text;
    if (alt) { // an edit takes no key with Alt, but Alt+Backspace undoes
        // The model does not know how far one undo goes back. It notes the state before the key
        // and leaves the text alone until AcceptPlatformEdit is given the result.
        if (key == Key::Backspace)
            pending_ = {Pending::Undo, text, caret_, anchor_};
        return;
    }
    switch (key) {
    case Key::Character:
    case Key::Space:
        if (!control) {
            // Shift types a letter key's capital, as on any keyboard.
            const bool capital = shift && letter >= u'a' && letter <= u'z';
            // Lower and upper case lie 0x20 apart: 'b' is 0x62 and 'B' is 0x42. Digits and signs
            // are typed as given, with or without Shift.
            Insert(std::u16string(1, capital ? static_cast<char16_t>(letter - 0x20) : letter));
        } else if (character == u'a') { // select all
            anchor_ = 0;
            caret_ = text.size();
        } else if (character == u'x' && HasSelection()) { // cut
            // A cut shows here just as the removed text; what reaches the clipboard is not kept.
            EraseSelection();
        } else if (key == Key::Space) {
            // Ctrl+Space types a space in the Windows field, as in the
            // system's, and nothing in the others.
            pending_ = {Pending::Space, text, caret_, anchor_};
        }
        return;
    case Key::Backspace:
    case Key::Delete:
        if (control) {
            // How much a word removal takes is the platform's choice, so the text stays unchanged
            // for now.
            pending_ = {Pending::Word, text, caret_, anchor_};
            return;
        }
        // A selection goes as a whole with either key. Without one, a key pressed at the end it
        // works towards does nothing and remembers nothing.
        if (HasSelection()) {
            EraseSelection();
        } else if (key == Key::Backspace && caret_ > 0) {
            Remember(focus_);
            // The caret steps back first and the character it then stands before is erased: in
            // "123" with the caret at 3, index 2 goes and the caret stays at 2.
            text.erase(--caret_, 1);
            anchor_ = caret_;
        } else if (key == Key::Delete && !shift && caret_ < text.size()) {
            Remember(focus_);
            text.erase(caret_, 1);
        }
        return;
    default:
        return; // Home moves the caret
    }
}

// Compares the text the real field shows with what the last noted key could have produced, takes
// it over if it fits, and returns whether it does. With nothing noted the answer is false.
bool Window::AcceptPlatformEdit(const std::u16string &actual)
{
    // Taking the note out at once means it can justify one change only.
    const Pending pending = std::exchange(pending_, Pending{});
    // Where a word ends, and how a word removal meets a selection, are the
    // platform's: one stretch removed at the caret or the selection is right.
    if (pending.kind == Pending::None || !IsEdit(focus_))
        return false;
    const std::u16string &before = pending.before;
    const std::size_t from = std::min(pending.caret, pending.anchor);
    const std::size_t to = std::max(pending.caret, pending.anchor);
    // An unchanged text fits every kind of key, since the platform may do nothing with it.
    bool fits = actual == before;
    if (pending.kind == Pending::Space) {
        fits = fits || actual == before.substr(0, from) + u' ' + before.substr(to);
    } else if (pending.kind == Pending::Undo) {
        // Any text remembered since the program last wrote the field is accepted, not just the
        // latest one.
        fits = fits || At(focus_).earlier.contains(std::hash<std::u16string>{}(actual));
    } else if (actual.size() < before.size()) {
        // One stretch gone, touching the caret or the selection. Among equal
        // characters ("000" less one "0") the stretch may start anywhere from
        // `first` to `last`.
        const std::size_t removed = before.size() - actual.size();
        // For "12 34" with the caret at 5 and "12 " found, removed is 2 and the common start gives
        // last = 3. The stretch ends at 3 + 2 = 5, where the caret was, so it fits.
        std::size_t last = 0;
        while (last < actual.size() && actual[last] == before[last])
            ++last;
        // In "000" less one "0", last is 2 and this loop walks first back to 0, so a caret
        // anywhere in the text is accepted.
        std::size_t first = last;
        while (first > 0 && before[first - 1] == before[first - 1 + removed])
            --first;
        // What follows the removed stretch must be unchanged; otherwise more than one stretch
        // differs and the text does not fit.
        const std::u16string_view tail(before.data() + last + removed, actual.size() - last);
        fits = tail == std::u16string_view(actual).substr(last) && first <= to
               && last + removed >= from;
    }
    if (fits && actual != before) {
        // The text is taken over but caret_ and anchor_ keep their old values, so SetCaret must
        // follow before the next edit: 5 lies past the end of a text shortened to "12 ".
        Remember(focus_);
        At(focus_).text = actual;
    }
    return fits;
}

// ---- The handlers, as the window's user sees them work ----------------------

void Window::B_salirClick()
{
    // From here on Click, Press, Type, Paste and Drop return without doing anything.
    closed_ = true;
}

void Window::CB_datosCelulaClick()
{
    const bool on = At(Id("CB_datosCelula")).checked;
    // Must come before SetFocus, which throws on a disabled field; the rest of the handler would
    // then be skipped.
    SetEnabled("E_Isc", on);
    if (on) {
        SetFocus("E_Isc");
        SetEnabled("B_calcular", true);
        SetEnabled("B_limpiar", true);
    } else {
        SetEnabled("B_calcular", false);
        // B_calcular2 is switched off here but not on above: it becomes available when
        // B_calcularClick has worked out its figures.
        SetEnabled("B_calcular2", false);
        SetEnabled("B_limpiar", false);
    }
    for (const char *f :
         {"E_Voc", "E_eficiencia", "E_Vm", "E_Im", "E_Ta", "E_irradiancia", "E_TONC"})
        SetEnabled(f, on);
}

void Window::B_limpiarClick()
{
    // Covers the fields of the cell calculator, results included; the temperature and surface
    // sections keep their texts.
    for (const char *f : {"E_Isc", "E_Voc", "E_eficiencia", "E_Pm", "E_FF", "E_Tc", "E_Vm", "E_Im",
                          "E_Ta", "E_irradiancia", "E_Ac", "E_TONC", "E_Rm", "E_Tc2", "E_Voc2",
                          "E_Isc2", "E_eficiencia2", "E_pmp2"})
        SetText(f, "");
    // B_calcular2Click reads E_FF and E_Ac, which have just been emptied, so B_calcularClick must
    // run again first.
    SetEnabled("B_calcular2", false);
}

namespace {

// A run's fields read in order: presence first, then each parsed in turn.
template<std::size_t N>
bool Read(const std::array<const char *, N> &fields, std::array<double, N> &values,
          const std::function<std::string(const char *)> &text, const char **unreadable,
          bool *missing)
{
    // Every field is checked for presence before any is parsed, so an empty last field is reported
    // even when the first one holds letters.
    for (const char *f : fields)
        if (text(f).empty()) {
            *missing = true;
            return false;
        }
    for (std::size_t i = 0; i < N; ++i) {
        // The order of the array decides which unreadable field is named. An overflow in Parse
        // leaves as FaultRaised and ends the whole handler.
        const Parsed p = Parse(text(fields[i]));
        if (p.errorPos != 0) {
            *unreadable = fields[i];
            return false;
        }
        values[i] = p.value;
    }
    return true;
}

} // namespace

void Window::B_calcularClick()
{
    const std::array<const char *, 5> fields = {"E_Vm", "E_Im", "E_Voc", "E_Isc", "E_eficiencia"};
    std::array<double, 5> v{};
    const char *unreadable = nullptr;
    bool missing = false;
    if (!Read(
                fields, v, [this](const char *f) { return FieldText(f); }, &unreadable, &missing)) {
        ShowMessage(missing ? "Introduzca los datos necesarios" : "Introduzca datos válidos");
        // The focus is set after the box. An empty field sends it to E_Isc whichever one is empty;
        // an unreadable one gets it itself.
        SetFocus(missing ? "E_Isc" : unreadable);
        return;
    }
    const auto [vm, im, voc, isc, efficiency] = v;
    // Each Store rounds to a double, and ff and ac go on from the rounded pm. With vm 0.5, im 8,
    // voc 0.6, isc 8.5 and efficiency 16, pm is 4, rm 0.0625, ff about 0.784 and ac 0.025.
    const double pm = (Ext(vm) * Ext(im)).Store();
    const double rm = (Ext(vm) / Ext(im)).Store();
    const double ff = (Ext(pm) / (Ext(voc) * Ext(isc))).Store();
    const double ac = (Ext(pm) / (Ext(efficiency) * Ext(10.0))).Store();
    // Writing starts once all four figures exist, so a fault such as im = 0 leaves the old results
    // in place.
    SetText("E_FF", Format(ff, 6, 2));
    SetText("E_Pm", Format(pm, 6, 2));
    SetText("E_Rm", Format(rm, 6, 2));
    SetText("E_Ac", Format(ac, 6, 2));
    SetText("E_Tc", "298");
    SetEnabled("B_calcular2", true);
}

void Window::B_calcular2Click()
{
    const std::array<const char *, 5> fields
            = {"E_Ta", "E_TONC", "E_irradiancia", "E_Voc", "E_Isc"};
    std::array<double, 5> v{};
    const char *unreadable = nullptr;
    bool missing = false;
    if (!Read(
                fields, v, [this](const char *f) { return FieldText(f); }, &unreadable, &missing)) {
        ShowMessage(missing ? "Introduzca los datos necesarios" : "Introduzca datos válidos");
        SetFocus(missing ? "E_Isc" : unreadable);
        return;
    }
    const auto [ta, tonc, g, voc, isc] = v;
    // With tonc 320, g 1000 and ta 293 this gives 27 / 800 * 1000 + 293 = 326.75.
    const double tc2 = ((Ext(tonc) - Ext(293.0)) / Ext(800.0) * Ext(g) + Ext(ta)).Store();
    // Each figure is written before the next is worked out, so a later fault leaves the earlier
    // ones showing: with g = 0, isc2 and pm2 are 0, and the efficiency ends as 0 / 0 with four
    // fields already written.
    SetText("E_Tc2", Format(tc2, 6, 2));
    // Uses tc2 itself, not its two printed decimals: 326.75 is 28.75 above 298, which takes
    // 0.066125 off voc. The factor is the extended value nearest to 0.0023, which a double
    // constant would not give.
    const double voc2 = (Ext(voc) - (Ext(tc2) - Ext(298.0)) * Ext::Nearest("0.0023")).Store();
    SetText("E_Voc2", Format(voc2, 6, 2));
    const double isc2 = (Ext(g) / Ext(1000.0) * Ext(isc)).Store();
    SetText("E_Isc2", Format(isc2, 6, 2));
    // Read back from the field, so it has the two decimals shown there: a ratio of 0.784 counts as
    // 0.78. The same holds for ac below.
    const double ff = Parse(FieldText("E_FF")).value;
    const double pm2 = (Ext(isc2) * Ext(voc2) * Ext(ff)).Store();
    SetText("E_pmp2", Format(pm2, 6, 2));
    const double ac = Parse(FieldText("E_Ac")).value;
    const double efficiency = (Ext(pm2) / (Ext(g) * Ext(ac)) * Ext(100.0)).Store();
    SetText("E_eficiencia2", Format(efficiency, 6, 2));
}

// Enables the field before focusing it, and moves the focus before disabling the other two, so a
// focused field is never switched off and the focus never falls to -1.
void Window::SelectUnit(const char *field, const char *other1, const char *other2)
{
    SetEnabled(field, true);
    SetFocus(field);
    SetEnabled(other1, false);
    SetEnabled(other2, false);
}

void Window::Cb_temperaturasClick()
{
    if (At(Id("Cb_temperaturas")).checked) {
        for (const char *c : {"L_kelvin", "L_centigrados", "L_farenheit", "B_convertir",
                              "RB_centigrados", "RB_kelvin", "RB_farenheit"})
            SetEnabled(c, true);
        // Runs RB_centigradosClick, which enables E_centigrados and focuses it; the two lines
        // after it then find nothing to change.
        SetRadio("RB_centigrados", true);
        SetEnabled("E_centigrados", true);
        SetFocus("E_centigrados");
        return;
    }
    for (const char *c : {"E_centigrados", "E_farenheit", "E_kelvin", "L_kelvin", "L_centigrados",
                          "L_farenheit", "B_convertir"})
        SetEnabled(c, false);
    for (const char *f : {"E_centigrados", "E_farenheit", "E_kelvin"})
        SetText(f, "");
    for (const char *r : {"RB_centigrados", "RB_kelvin", "RB_farenheit"})
        SetEnabled(r, false);
    // Unchecking runs no handler, so no field is enabled again. It also matters for the next time:
    // SetRadio does nothing on a button still checked, and the handler of RB_centigrados would not
    // run.
    for (const char *r : {"RB_centigrados", "RB_kelvin", "RB_farenheit"})
        SetRadio(r, false);
}

void Window::RB_centigradosClick()
{
    SelectUnit("E_centigrados", "E_kelvin", "E_farenheit");
}

void Window::RB_kelvinClick()
{
    SelectUnit("E_kelvin", "E_centigrados", "E_farenheit");
}

void Window::RB_farenheitClick()
{
    SelectUnit("E_farenheit", "E_kelvin", "E_centigrados");
}

void Window::B_convertirClick()
{
    struct Row
    {
        const char *unit, *known, *first, *second;
    };
    const Row rows[] = {{"RB_centigrados", "E_centigrados", "E_kelvin", "E_farenheit"},
                        {"RB_kelvin", "E_kelvin", "E_centigrados", "E_farenheit"},
                        {"RB_farenheit", "E_farenheit", "E_centigrados", "E_kelvin"}};
    const Ext factor = Ext::Nearest("1.8");
    // At most one radio button of the group is checked, so at most one row does any work.
    for (const Row &r : rows) {
        if (!At(Id(r.unit)).checked)
            continue;
        const std::string text = FieldText(r.known);
        if (text.empty()) {
            ShowMessage("Introduzca el valor de temperatura conocido");
            SetFocus(r.known);
            continue;
        }
        const Parsed p = Parse(text);
        if (p.errorPos != 0) {
            ShowMessage("Introduzca un valor de temperatura válido");
            SetFocus(r.known);
            continue;
        }
        double first = 0, second = 0;
        // The string_view makes this a comparison of the names' characters, not of two pointers.
        if (r.known == std::string_view("E_centigrados")) {
            // Worked figures: 25 in E_centigrados gives 298 and 77, 300 in E_kelvin gives 27 and
            // 80.6, and 212 in E_farenheit gives 100 and 373.
            first = (Ext(p.value) + Ext(273.0)).Store();
            second = (factor * Ext(p.value) + Ext(32.0)).Store();
        } else if (r.known == std::string_view("E_kelvin")) {
            first = (Ext(p.value) - Ext(273.0)).Store();
            // The second figure starts from the first as rounded to a double, not from the
            // extended value, which can change its last bits.
            second = (factor * Ext(first) + Ext(32.0)).Store();
        } else {
            first = ((Ext(p.value) - Ext(32.0)) / factor).Store();
            second = (Ext(first) + Ext(273.0)).Store();
        }
        SetText(r.first, Format(first, 6, 2));
        SetText(r.second, Format(second, 6, 2));
    }
}

void Window::CB_superficieClick()
{
    // The three unit fields are not in this list, because SelectUnit enables and disables them as
    // the radio buttons change.
    const char *const section[] = {"B_convertirSuperficie",
                                   "B_calcularSuperficie",
                                   "LE_largo",
                                   "LE_ancho",
                                   "L_m2",
                                   "L_cm2",
                                   "L_mm2",
                                   "RB_m2",
                                   "RB_Cm2",
                                   "RB_mm2"};
    if (At(Id("CB_superficie")).checked) {
        for (const char *c : section)
            SetEnabled(c, true);
        // RB_m2Click runs inside this call and focuses E_m2, so the SetFocus on LE_largo has to
        // come after it to win.
        SetRadio("RB_m2", true);
        SetFocus("LE_largo");
        return;
    }
    for (const char *c : section)
        SetEnabled(c, false);
    for (const char *r : {"RB_m2", "RB_Cm2", "RB_mm2"})
        SetRadio(r, false);
    for (const char *f : {"LE_largo", "LE_ancho", "E_m2", "E_cm2", "E_mm2"})
        SetText(f, "");
}

void Window::RB_m2Click()
{
    SelectUnit("E_m2", "E_cm2", "E_mm2");
}

void Window::RB_Cm2Click()
{
    SelectUnit("E_cm2", "E_m2", "E_mm2");
}

void Window::RB_mm2Click()
{
    SelectUnit("E_mm2", "E_m2", "E_cm2");
}

void Window::B_calcularSuperficieClick()
{
    const std::string length = FieldText("LE_largo");
    const std::string width = FieldText("LE_ancho");
    if (length.empty() || width.empty()) {
        // An empty length or width moves the focus without any box, unlike an unreadable one.
        SetFocus("LE_largo");
        return;
    }
    // Both texts are parsed before either is judged, so an overflow in the width raises its fault
    // even when the length is unreadable.
    const Parsed l = Parse(length);
    const Parsed w = Parse(width);
    if (l.errorPos != 0 || w.errorPos != 0) {
        ShowMessage("Introduzca valores adecuados");
        SetFocus("LE_largo");
        return;
    }
    const std::string area = Format((Ext(w.value) * Ext(l.value)).Store(), 6, 2);
    // The area goes unconverted into the checked unit's field: 2.5 by 4 gives 10.00 there, ready
    // for B_convertirSuperficieClick to read as the known value.
    for (auto [unit, field] :
         {std::pair{"RB_m2", "E_m2"}, std::pair{"RB_Cm2", "E_cm2"}, std::pair{"RB_mm2", "E_mm2"}})
        if (At(Id(unit)).checked)
            SetText(field, area);
}

void Window::B_convertirSuperficieClick()
{
    // One line per unit: its radio button, the field read, the text shown when that is empty, and
    // the two fields written, each with a factor, whether to divide by it, and the decimals to
    // print.
    struct Row
    {
        const char *unit, *known, *missing, *first, *second;
        double firstFactor;
        bool firstDivides;
        int firstDecimals;
        double secondFactor;
        bool secondDivides;
        int secondDecimals;
    };
    const Row rows[] = {
            {"RB_m2", "E_m2", "Introduzca el valor de superficie en metros cuadrados", "E_cm2",
             "E_mm2", 10000, false, 2, 1000000, false, 2},
            {"RB_Cm2", "E_cm2", "Introduzca el valor de superficie en centímetros cuadrados",
             "E_m2", "E_mm2", 10000, true, 6, 100, false, 2},
            {"RB_mm2", "E_mm2", "Introduzca el valor de superficie en milímetros cuadrados",
             "E_cm2", "E_m2", 100, true, 6, 1000000, true, 8},
    };
    for (const Row &r : rows) {
        if (!At(Id(r.unit)).checked)
            continue;
        const std::string text = FieldText(r.known);
        if (text.empty()) {
            ShowMessage(r.missing);
            SetFocus(r.known);
            continue;
        }
        const Parsed p = Parse(text);
        if (p.errorPos != 0) {
            ShowMessage("Introduzca un valor de superficie válido");
            SetFocus(r.known);
            continue;
        }
        // Both results come from this one value and not from each other: 250 in E_cm2 gives 250 /
        // 10000 = 0.025 for E_m2 and 250 * 100 = 25000 for E_mm2.
        const Ext known(p.value);
        // Dividing by 10000 rounds once; multiplying by 0.0001 would start from a factor that has
        // no exact binary form.
        const double first
                = (r.firstDivides ? known / Ext(r.firstFactor) : known * Ext(r.firstFactor))
                          .Store();
        const double second
                = (r.secondDivides ? known / Ext(r.secondFactor) : known * Ext(r.secondFactor))
                          .Store();
        SetText(r.first, Format(first, 6, r.firstDecimals));
        SetText(r.second, Format(second, 6, r.secondDecimals));
    }
}

} // namespace model
