/*
 * Turns a seed into lists of plain action records, plays each list on the driven window and on its
 * model, and reports the first point where the two part. RandomActions draws a whole list before
 * anything runs, Session::Run then plays it step by step, and Shrink replays ever shorter lists
 * through the same Session. That works because Run starts both sides afresh and an action carries
 * its own seed for any inner choice. Controls are known by their place in the driver's name list,
 * and Session translates that place to the model's own number. Several tables are read by fixed
 * index, so the order of their entries is part of the code.
 */
#include "random_user.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

namespace behaviour {

namespace {

// Kind here is the kind of action; the kind of a control is model::Kind and is written with its
// namespace throughout.
enum class Kind { Click, Key, Hold, Type, Commit, Paste, Drop, Fill, Use };

// The whole uses a user makes of the window, each a run of clicks and typing.
const char *const kUses[]
        = {"the STC calculation",
           "both calculations",
           "the clear button",
           "a temperature conversion",
           "an area calculation",
           "an area conversion",
           "a clear by its letter from the button under G, then Tab or Shift+Tab"};

// One key as both sides are told of it. Keys that are not character keys carry 0 as their
// character, Space included.
struct KeyStroke
{
    model::Key key;
    char16_t character; // what a character key types (lower case)
    const char *name;
};

// The order matters: kKeyS, kHeldKeys and the literal indexes 0 (Tab), 10 (A) and 12 (L) further
// down point into this table. An entry put in the middle would silently change which keys those
// are. RandomActions draws from the table's full size, so even an entry at the end changes the
// list a given seed yields.
const KeyStroke kKeys[] = {
        {model::Key::Tab, 0, "Tab"},        {model::Key::Backtab, 0, "Backtab"},
        {model::Key::Left, 0, "Left"},      {model::Key::Right, 0, "Right"},
        {model::Key::Up, 0, "Up"},          {model::Key::Down, 0, "Down"},
        {model::Key::Space, 0, "Space"},    {model::Key::Return, 0, "Return"},
        {model::Key::Escape, 0, "Esc"},     {model::Key::Backspace, 0, "Backspace"},
        {model::Key::Character, u'a', "A"}, {model::Key::Character, u'c', "C"},
        {model::Key::Character, u'l', "L"}, {model::Key::Character, u'o', "O"},
        {model::Key::Character, u's', "S"}, {model::Key::Character, u'x', "X"},
        {model::Key::Character, u'5', "5"}, {model::Key::Character, u'.', "."},
        {model::Key::Delete, 0, "Del"},     {model::Key::Home, 0, "Home"},
};
// The place of S in kKeys, by which RandomActions makes the key that ends the session rare.
constexpr int kKeyS = 14;

// The keys a user holds down (by their place in kKeys): all but Escape, S
// (which ends the session) and Home.
const int kHeldKeys[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 15, 16, 17, 18};

// Holds indexes and seeds, not live objects, so a list can be copied, cut and replayed. Fill and
// Use make their inner choices from a generator seeded with their own text value, so removing the
// actions before them does not change what they choose.
struct Action
{
    Kind kind;
    // For Fill this is the section, 0 to 2, and for Use the place in kUses.
    int target; // the control clicked (Click, and Type and Paste click a field first)
    int key; // index into kKeys (Key, Hold)
    int text; // index into the corpus (Type, Commit, Paste, Drop), or a seed (Fill, Use)
    // Ignored for a drop, which Perform never lets replace a selection.
    bool replace; // select the field's text first, so the typing replaces it
    // Bits of model::kControl, kAlt and kShift; read for Key and Hold.
    unsigned modifiers;
    int repeats; // a held key's auto-repeats (Hold); a commit shown composed first (Commit)
    BoxAnswer answer; // how boxes opened by this action are answered
};

// Two stretches of this list have a fixed meaning. The first 12 entries, "17" to "-40", are the
// usual numbers that the pick(12) and n = 12 draws choose from, and the last four are the long
// texts that TypedCount leaves out. New texts belong between them.
const std::vector<std::u16string> &Corpus()
{
    // Built once, on the first call, so references into it stay valid and an index means the same
    // text throughout the run.
    static const std::vector<std::u16string> texts = [] {
        std::vector<std::u16string> t
                = {u"17", u"3", u"20", u"3.4", u"15", u"318", u"800", u"298", u"0", u"-0", u"1",
                   u"-40", u"100", u"273", u"32", u"212", u"0.75", u"  0.75", u" 51.00", u".",
                   u"5.", u".5", u"-.5", u"e5", u"1e308", u"1e309", u"1e400", u"-1e400", u"1e5000",
                   u"1e5120", u"-1e9999", u"1e-400", u"1e-320", u"1.7976931348623157e308",
                   u"1.7976931348623159e308", u"2.5e200", u"1e200", u"1e303", u"1e307", u"12,5",
                   u"2,5", u"  ", u" ", u"12 ", u" 12", u"\t5", u"5\t", u"abc", u"12.5x", u"1e",
                   u"1e+", u"+", u"-", u"+-5", u"1.2.3", u"ñandú", u"Ωμέγα", u"数字", u"298 K",
                   u"0x10", u"1_000", u"inf", u"NaN", u"+Inf", u" 1.0E+0040", u"9.995", u"0.005",
                   u"0.015", u"1.005", u"-0.001",
                   // Several lines: a single-line field keeps the first.
                   u"12\n34", u"5\r\n6", u"\n7",
                   u"8\u2028"
                   u"9"};
        // Beside a number: a byte-order mark, a NUL, other control
        // characters (C1 among them), which a key of some layout, an input
        // method or the clipboard may bring.
        t.push_back(u"\uFEFF4.5");
        // The length 3 is given because a string built from the pointer alone would end at the
        // NUL. The literal is in two pieces because "\05" in one piece would be read as a single
        // octal escape.
        t.push_back(std::u16string(u"5\0"
                                   u"5",
                                   3));
        t.push_back(u"4\u00855\x7F");
        t.push_back(u"\u009B7\u00A0");
        // From here on each text is exactly 100,000 characters, for example "0." and 99,998 zeros.
        // TypedCount counts on these four being the last.
        t.push_back(std::u16string(100000, u'9'));
        t.push_back(u"0." + std::u16string(99998, u'0'));
        t.push_back(std::u16string(50000, u'1') + std::u16string(50000, u'x'));
        t.push_back(std::u16string(100000, u' '));
        return t;
    }();
    return texts;
}

// The texts of the corpus that are typed as well as pasted: the last four,
// 100,000 characters long, are pasted or dropped only.
std::size_t TypedCount()
{
    return Corpus().size() - 4;
}

// Keeps a report readable: up to 24 UTF-16 units are quoted whole, longer texts as their first 20
// units and the full length. The text of 100,000 nines becomes twenty nines followed by
// ...(100000).
std::string Shown(const std::u16string &text)
{
    return '"'
           + (text.size() > 24
                      ? Utf8(text.substr(0, 20)) + "...(" + std::to_string(text.size()) + ")"
                      : Utf8(text))
           + '"';
}

// The order is fixed whatever the bits: kShift and kAlt together give "Alt+Shift+", and 0 gives an
// empty string.
std::string ModifierNames(unsigned m)
{
    return std::string(m & model::kControl ? "Ctrl+" : "") + (m & model::kAlt ? "Alt+" : "")
           + (m & model::kShift ? "Shift+" : "");
}

// Both kinds hold a text the user can edit, so the text comparison, the caret and the choice of
// fields treat them alike.
bool IsEdit(model::Kind k)
{
    return k == model::Kind::Edit || k == model::Kind::LabeledEdit;
}

// Runs a list of actions on a fresh window and on the model of it side by
// side; returns the first difference between them.
class Session
{
public:
    // names_ and ids_ run in parallel: place i in both is the same control, named by the driver
    // and looked up by that name in the model. The driver is kept by reference and must outlive
    // the session.
    explicit Session(WindowDriver &driver) : driver_(driver)
    {
        names_ = driver_.ControlNames();
        for (const std::string &name : names_)
            ids_.push_back(model_.Find(name));
    }

    // Writes failedAt only when an action fails, so a caller's earlier value survives a passing
    // run. A null failedAt means the caller does not want the place.
    std::optional<std::string> Run(const std::vector<Action> &actions, std::size_t *failedAt)
    {
        // Without a fresh start a list's outcome would depend on what ran before it, and the
        // shorter lists tried by Shrink would prove nothing.
        Restart();
        for (std::size_t i = 0; i < actions.size(); ++i) {
            if (auto broken = Step(actions[i])) {
                if (failedAt)
                    *failedAt = i;
                return broken;
            }
        }
        return std::nullopt;
    }

    const std::vector<std::string> &Names() const { return names_; }
    // An unknown name gives names_.size(), one past the last control, so the names passed in must
    // be ones the driver lists.
    int Index(const char *name) const
    {
        return static_cast<int>(std::find(names_.begin(), names_.end(), name) - names_.begin());
    }
    // Takes the driver's index, not the model's number.
    model::Kind KindOf(int control) const { return model_.KindOf(ids_[Size(control)]); }

    // These three totals are not cleared by Restart: they add up over all runs of the session, the
    // replays made by Shrink among them.
    std::map<std::string, int> boxes;
    std::map<std::string, int> resultsWritten;
    std::map<std::string, int> uses;

private:
    static std::size_t Size(int i) { return static_cast<std::size_t>(i); }

    void Restart()
    {
        // ids_ is kept although the model is replaced, which relies on a new model::Window
        // numbering its controls as the last one did. An old diverged_ message left standing would
        // fail the first action of the next run.
        driver_.Restart();
        model_ = model::Window();
        diverged_.clear();
    }

    // One action and its check. The box answer is set first because boxes opened during the action
    // are answered with it, and the texts are read beforehand so that changes can be counted
    // afterwards.
    std::optional<std::string> Step(const Action &a)
    {
        driver_.SetBoxAnswer(a.answer);
        const std::vector<std::u16string> before = Texts();
        Perform(a);
        // PressKey found a text the model could not accept, so the two sides no longer agree and a
        // full comparison would only bury that message.
        if (!diverged_.empty())
            return diverged_;
        auto broken = Compare();
        const std::vector<std::u16string> after = Texts();
        // A result is recognised as a text that changed in a field that is disabled after the
        // action. A field that was emptied counts too; a change in an enabled field does not.
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (after[i] != before[i] && !driver_.Enabled(static_cast<int>(i)))
                ++resultsWritten[names_[i]];
        if (model_.Closed()) { // "&SALIR" ends the program: the next user starts anew
            // A difference already found by Compare takes precedence over this one.
            if (!broken && !driver_.Closed())
                broken = "the window stayed open after \"&SALIR\"";
            // The rest of the list goes on with a new window and a new model.
            Restart();
        }
        return broken;
    }

    // Has one entry per control so that the places match names_. Controls without an editable text
    // stay empty, and so does everything once the window is closed, which is then not asked.
    std::vector<std::u16string> Texts() const
    {
        std::vector<std::u16string> texts(names_.size());
        if (!driver_.Closed())
            for (std::size_t i = 0; i < names_.size(); ++i)
                if (IsEdit(KindOf(static_cast<int>(i))))
                    texts[i] = driver_.Text(static_cast<int>(i));
        return texts;
    }

    // Translates the model's focus into the driver's index, or -1 when nothing has the focus.
    int ModelFocusIndex() const
    {
        const auto at = std::find(ids_.begin(), ids_.end(), model_.Focus());
        return model_.Focus() < 0 ? -1 : static_cast<int>(at - ids_.begin());
    }

    bool FocusIsEdit() const
    {
        return model_.Focus() >= 0 && IsEdit(model_.KindOf(model_.Focus()));
    }

    // The caret where the platform put it, in the focused edit.
    void SyncCaret()
    {
        // The caret is copied from the window into the model and not compared. It is copied only
        // while both agree which edit has the focus; if they disagree, Compare reports the focus
        // instead.
        const int focus = ModelFocusIndex();
        if (focus >= 0 && FocusIsEdit() && driver_.Focus() == focus) {
            const Caret c = driver_.CaretOf(focus);
            model_.SetCaret(c.position, c.anchor);
        }
    }

    // Disabled controls are clicked as well, since the model must also predict that case. A click
    // in an edit puts the caret where the platform chooses, so the model has to be told.
    void ClickOn(int control)
    {
        driver_.Click(control);
        model_.Click(ids_[Size(control)]);
        if (IsEdit(KindOf(control)))
            SyncCaret();
    }

    // Sends the key to both sides, then settles what the model cannot foresee. For some edits the
    // model waits for the platform's result: it is shown the window's text and accepts or refuses
    // it, and a refusal is left in diverged_ for Step to return.
    void PressKey(const KeyStroke &k, unsigned modifiers)
    {
        // Read before the key is sent, because the key itself may move the focus.
        const bool inEdit = FocusIsEdit();
        driver_.Press(k.key, modifiers, k.character);
        model_.Press(k.key, modifiers, k.character);
        const bool platformEdit = model_.AwaitsPlatformEdit();
        if (platformEdit) {
            const int focus = ModelFocusIndex();
            const std::u16string before = model_.Text(model_.Focus());
            const std::u16string actual = driver_.Text(focus);
            if (!model_.AcceptPlatformEdit(actual))
                diverged_ = "the key's edit is neither a word removed at the caret nor an undo: "
                            + Shown(before) + " became " + Shown(actual);
        }
        const bool caretKey = k.key == model::Key::Left || k.key == model::Key::Right
                              || k.key == model::Key::Up || k.key == model::Key::Down
                              || k.key == model::Key::Home;
        // The caret is taken over only after keys whose effect on it is the platform's choice. An
        // arrow pressed outside an edit has no caret to copy.
        if (inEdit && (platformEdit || caretKey))
            SyncCaret();
    }

    // Into the focused field, character by character, until the focus leaves it.
    void TypeText(int field, const std::u16string &text)
    {
        // The focus is checked on both sides before each character, as a character may move it. If
        // the tab in "\t5" takes the focus away, the 5 is not typed into the next control.
        for (char16_t c : text) {
            if (ModelFocusIndex() != field || driver_.Focus() != field)
                return;
            driver_.Type(c);
            // The driver gets the bare character, but the model tells keys from other input.
            // Characters from 0x20 to 0x7e are key presses, with the space as the Space key, and a
            // tab is the Tab key. Others, such as ñ or U+007F, go through Type.
            if (c >= 0x20 && c < 0x7f)
                model_.Press(c == u' ' ? model::Key::Space : model::Key::Character, 0, c);
            else if (c == u'\t')
                model_.Press(model::Key::Tab, 0);
            else
                model_.Type(c);
        }
    }

    // Clicks a field, selects its text and types one of the usual numbers
    // (now and then any text of the corpus).
    void FillField(int field, std::mt19937 &choice)
    {
        ClickOn(field);
        // A field that did not take the focus, such as a disabled one, is left alone, and no
        // number is drawn for it.
        if (ModelFocusIndex() != field)
            return;
        PressKey(kKeys[10], model::kControl); // Ctrl+A
        // One draw picks the range and the next the text. A first draw of 7 keeps the 12 usual
        // numbers, and a second of 29 then picks entry 29 % 12 = 5, "318". A first draw of 20
        // opens the whole typed range.
        const std::size_t n = choice() % 10 == 0 ? TypedCount() : 12;
        TypeText(field, Corpus()[choice() % n]);
    }

    // Accepts 0, 1 and, for anything else, the third section; the fields come back in the order
    // they are filled.
    std::vector<int> Section(int which) const
    {
        std::vector<const char *> names;
        switch (which) {
        case 0:
            names = {"E_Isc",        "E_Voc",  "E_Vm",          "E_Im",
                     "E_eficiencia", "E_TONC", "E_irradiancia", "E_Ta"};
            break;
        case 1:
            names = {"E_centigrados", "E_kelvin", "E_farenheit"};
            break;
        default:
            names = {"LE_largo", "LE_ancho", "E_m2", "E_cm2", "E_mm2"};
            break;
        }
        std::vector<int> fields;
        for (const char *n : names)
            fields.push_back(Index(n));
        return fields;
    }

    // Each branch does the thing to the window and then to the model. Nothing is returned:
    // differences show in diverged_ or in the Compare that follows.
    void Perform(const Action &a)
    {
        switch (a.kind) {
        case Kind::Click:
            ClickOn(a.target);
            break;
        case Kind::Key:
            PressKey(kKeys[a.key], a.modifiers);
            break;
        case Kind::Fill: {
            // A user entering a whole section's data, mostly good numbers.
            std::mt19937 choice(static_cast<unsigned>(a.text));
            // The section is not switched on first, unlike in Use, so fields that do not take the
            // focus are passed over.
            for (int field : Section(a.target))
                FillField(field, choice);
            break;
        }
        case Kind::Use:
            Use(a);
            break;
        case Kind::Hold: {
            const KeyStroke &k = kKeys[a.key];
            // The press and its repeats are one action, compared only after the last. SyncCaret
            // can follow unconditionally because it does nothing unless an edit has the focus.
            driver_.Hold(k.key, a.modifiers, k.character, a.repeats);
            model_.Hold(k.key, a.modifiers, k.character, a.repeats);
            SyncCaret();
            break;
        }
        case Kind::Type:
        case Kind::Commit:
        case Kind::Paste:
        case Kind::Drop: {
            ClickOn(a.target);
            if (!FocusIsEdit())
                break;
            // The text goes to the edit that has the focus after the click, which need not be
            // a.target.
            const int focus = ModelFocusIndex();
            // A drop lands where the mouse lets go, over no selection.
            if (a.replace && a.kind != Kind::Drop)
                PressKey(kKeys[10], model::kControl);
            const std::u16string &text = Corpus()[Size(a.text)];
            if (a.kind == Kind::Type) {
                TypeText(focus, text);
            } else if (a.kind == Kind::Commit) {
                // Only the driver is told whether the text is composed first: the composition must
                // make no difference to the outcome, so the model sees the same commit either way.
                driver_.Commit(text, a.repeats != 0);
                model_.Commit(text);
            } else if (a.kind == Kind::Paste) {
                driver_.Paste(text);
                model_.Paste(text);
            } else if (driver_.Drop(text)) {
                // A drop the window refuses is kept from the model. For one it takes, the place is
                // read from the window's caret afterwards.
                model_.Drop(text, driver_.CaretOf(focus).position);
                SyncCaret();
            }
            break;
        }
        }
    }

    // A whole use: the section switched on if it is off, the fields it reads
    // filled (mostly with good numbers), its button pressed.
    void Use(const Action &a)
    {
        std::mt19937 choice(static_cast<unsigned>(a.text));
        // Clicks only if the model has the switch unchecked; a click on a checked one would turn
        // the section off.
        auto on = [&](const char *sectionSwitch) {
            if (!model_.Checked(model_.Find(sectionSwitch)))
                ClickOn(Index(sectionSwitch));
        };
        auto fill = [&](std::initializer_list<const char *> fields) {
            for (const char *field : fields)
                FillField(Index(field), choice);
        };
        auto click = [&](const char *name) {
            ClickOn(Index(name));
        };
        // Drawn for every use, even those without units, so it is always the first draw. One value
        // picks both the selector and its field: 1 gives RB_kelvin and E_kelvin.
        const std::size_t unit = choice() % 3;
        ++uses[kUses[a.target]];
        // The case numbers are places in kUses; a use added there needs its case here, or it falls
        // into the default.
        switch (a.target) {
        case 0:
        case 1:
            on("CB_datosCelula");
            fill({"E_Isc", "E_Voc", "E_Vm", "E_Im", "E_eficiencia"});
            click("B_calcular");
            if (a.target == 1) {
                fill({"E_TONC", "E_irradiancia", "E_Ta"});
                click("B_calcular2");
            }
            break;
        case 2:
            on("CB_datosCelula");
            click("B_limpiar");
            break;
        case 3:
            on("Cb_temperaturas");
            click(std::array{"RB_centigrados", "RB_kelvin", "RB_farenheit"}[unit]);
            fill({std::array{"E_centigrados", "E_kelvin", "E_farenheit"}[unit]});
            click("B_convertir");
            break;
        case 4:
            on("CB_superficie");
            click(std::array{"RB_m2", "RB_Cm2", "RB_mm2"}[unit]);
            fill({"LE_largo", "LE_ancho"});
            click("B_calcularSuperficie");
            break;
        case 5:
            on("CB_superficie");
            click(std::array{"RB_m2", "RB_Cm2", "RB_mm2"}[unit]);
            fill({std::array{"E_m2", "E_cm2", "E_mm2"}[unit]});
            click("B_convertirSuperficie");
            break;
        default:
            // Clearing disables the button that holds the focus: none holds it
            // then, and the keyboard starts over from the ends of the cycle.
            on("CB_datosCelula");
            click("B_calcular2");
            // An odd draw holds Alt with the letter, an even one presses it alone.
            PressKey(kKeys[12], choice() % 2 ? model::kAlt : 0u); // L
            // An odd draw goes backwards, as Tab with Shift and not as the separate Backtab key.
            PressKey(kKeys[0], choice() % 2 ? model::kShift : 0u); // Tab
            break;
        }
    }

    // The window against the model: every control's state and text, the
    // focus, and the boxes the action opened.
    std::optional<std::string> Compare()
    {
        // The boxes are taken before anything else, as they must be compared even when the action
        // closed the window.
        const std::vector<model::Box> expected = model_.TakeBoxes();
        const std::vector<ShownBox> shown = driver_.TakeBoxes();
        std::ostringstream out;
        // Runs to the longer of the two lists, so a missing or surplus box shows as well. With one
        // expected and two shown, box 2 reads "expected no box".
        for (std::size_t i = 0; i < std::max(expected.size(), shown.size()); ++i) {
            const std::string want
                    = i < expected.size()
                              ? (expected[i].error ? "error box " : "message ") + expected[i].text
                              : "no box";
            std::string got = "no box";
            if (i < shown.size()) {
                const ShownBox &b = shown[i];
                ++boxes[b.text];
                // An icon that is neither error nor none gives "box ", which no expected text
                // begins with, so it is always a difference.
                got = (b.icon == ShownBox::Error  ? "error box "
                       : b.icon == ShownBox::None ? "message "
                                                  : "box ")
                      + b.text;
                // A wrong caption or set of buttons is appended to the text shown, which makes it
                // unequal to the expected one and names the cause.
                if (b.caption != "Quenvaro" || b.buttons != std::vector<std::string>{"Aceptar"}) {
                    got += " (captioned \"" + b.caption + "\", buttons";
                    for (const std::string &button : b.buttons)
                        got += " \"" + button + '"';
                    got += ')';
                }
            }
            if (want != got)
                out << "\n  box " << i + 1 << ": expected " << want << ", shown " << got;
        }
        // Once the model is closed there are no controls left to compare. substr(3) drops the line
        // break and two spaces that open the first entry.
        if (model_.Closed())
            return out.str().empty() ? std::nullopt : std::optional(out.str().substr(3));
        // Collects every difference instead of stopping at the first, since several together often
        // show the cause. c is the driver's index and id the model's number of the same control.
        for (std::size_t i = 0; i < names_.size(); ++i) {
            const int c = static_cast<int>(i);
            const int id = ids_[i];
            const std::string &name = names_[i];
            if (driver_.Enabled(c) != model_.Enabled(id))
                out << "\n  " << name
                    << (model_.Enabled(id) ? " should be enabled" : " should be disabled");
            const model::Kind kind = model_.KindOf(id);
            if ((kind == model::Kind::CheckBox || kind == model::Kind::RadioButton)
                && driver_.Checked(c) != model_.Checked(id))
                out << "\n  " << name
                    << (model_.Checked(id) ? " should be checked" : " should be unchecked");
            if (IsEdit(kind) && driver_.Text(c) != model_.Text(id))
                out << "\n  " << name << " shows " << Shown(driver_.Text(c)) << ", expected "
                    << Shown(model_.Text(id));
            // The label is held to the model's state of its edit, as the model keeps none for the
            // label itself here.
            if (kind == model::Kind::LabeledEdit && driver_.LabelEnabled(c) != model_.Enabled(id))
                out << "\n  the label of " << name << " does not follow its edit";
        }
        // The driver has to report "no focus" as exactly -1, the value ModelFocusIndex gives, or
        // the two would be taken as different.
        const int focus = driver_.Focus();
        if (focus != ModelFocusIndex())
            out << "\n  the focus is on " << (focus < 0 ? "(none)" : names_[Size(focus)])
                << ", expected on "
                << (model_.Focus() < 0 ? std::string("(none)") : model_.Name(model_.Focus()));
        if (out.str().empty())
            return std::nullopt;
        // Added only after the check for an empty report, because these values are background and
        // not differences. They are the model's texts, not the window's.
        out << "\n  module fields:";
        for (const char *name : {"E_Vm", "E_Im", "E_Voc", "E_Isc", "E_eficiencia", "E_TONC",
                                 "E_irradiancia", "E_Ta", "E_FF", "E_Ac"})
            out << ' ' << name << '=' << Shown(model_.Text(model_.Find(name)));
        return "the window differs from what the user should see:" + out.str();
    }

    WindowDriver &driver_;
    model::Window model_;
    std::vector<std::string> names_;
    std::vector<int> ids_; // the model's number of each control
    // Set by PressKey, returned by Step and cleared only by Restart.
    std::string diverged_;
};

// Gives enough to repeat the action by hand. Fill and Use show their seed as "choice", from which
// their inner draws follow; a held key reads like "hold Shift+Left for 3 repeats".
std::string Describe(const Action &a, const std::vector<std::string> &names)
{
    std::ostringstream out;
    switch (a.kind) {
    case Kind::Click:
        out << "click " << names[static_cast<std::size_t>(a.target)];
        break;
    case Kind::Key:
        out << "key " << ModifierNames(a.modifiers) << kKeys[a.key].name;
        break;
    case Kind::Hold:
        out << "hold " << ModifierNames(a.modifiers) << kKeys[a.key].name << " for " << a.repeats
            << " repeats";
        break;
    case Kind::Type:
    case Kind::Commit:
    case Kind::Paste:
    case Kind::Drop:
        out << "click " << names[static_cast<std::size_t>(a.target)]
            << (a.kind == Kind::Type     ? " and type "
                : a.kind == Kind::Commit ? (a.repeats ? " and commit composed " : " and commit ")
                : a.kind == Kind::Paste  ? " and paste "
                                         : " and drop ")
            << Shown(Corpus()[static_cast<std::size_t>(a.text)]);
        break;
    case Kind::Fill:
        out << "fill the fields of section " << a.target << " (choice " << a.text << ')';
        break;
    case Kind::Use:
        out << "use " << kUses[a.target] << " (choice " << a.text << ')';
        break;
    }
    // Printed as the number of the BoxAnswer enumerator.
    out << " [box answer " << static_cast<int>(a.answer) << ']';
    return out.str();
}

// The list depends only on the seed, the count and the session's controls, not on what the window
// does. Draws are taken in order from one generator, so one added or removed anywhere changes all
// that follow and an old seed no longer repeats its failure.
std::vector<Action> RandomActions(std::uint64_t seed, std::size_t count, const Session &session)
{
    std::mt19937_64 rng(seed);
    // Gives 0 to n - 1, and n must not be 0. The plain remainder keeps a seed's list the same
    // across standard libraries, which the standard's distributions do not promise.
    auto pick = [&rng](std::size_t n) {
        return static_cast<int>(rng() % static_cast<std::uint64_t>(n));
    };
    // Where a user mostly goes: the fields, the buttons, the switches and the
    // unit selectors; "&SALIR" (which ends the session) seldom.
    std::vector<int> buttons, fields;
    const std::size_t controls = session.Names().size();
    for (std::size_t i = 0; i < controls; ++i) {
        const model::Kind k = session.KindOf(static_cast<int>(i));
        if (IsEdit(k))
            fields.push_back(static_cast<int>(i));
        // "B_salir" is left out here, so a click reaches it only through the rare draw among all
        // controls.
        if ((k == model::Kind::Button || k == model::Kind::CheckBox
             || k == model::Kind::RadioButton)
            && session.Names()[i] != "B_salir")
            buttons.push_back(static_cast<int>(i));
    }
    const BoxAnswer answers[] = {BoxAnswer::ClickButton, BoxAnswer::Enter, BoxAnswer::Escape,
                                 BoxAnswer::Space, BoxAnswer::CloseBox};
    const std::size_t usual = TypedCount();
    std::vector<Action> actions;
    actions.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Zeroes the fields that the chosen kind does not set.
        Action a{};
        a.answer = answers[pick(5)];
        // Out of 1000: 5 clicks on anything, 395 ordinary clicks, 50 fills, 250 whole uses, 80
        // keys, 20 held keys and 200 texts.
        const int roll = pick(1000);
        if (roll < 5) { // anything at all, "&SALIR" and the labels included
            a.kind = Kind::Click;
            a.target = pick(controls);
        } else if (roll < 400) {
            a.kind = Kind::Click;
            const std::vector<int> &among = pick(3) == 0 ? fields : buttons;
            a.target = among[static_cast<std::size_t>(pick(among.size()))];
        } else if (roll < 450) {
            a.kind = Kind::Fill;
            a.target = pick(3);
            a.text = pick(1 << 20);
        } else if (roll < 700) {
            // Whole uses, so that every calculation and tool runs often.
            a.kind = Kind::Use;
            a.target = pick(std::size(kUses));
            a.text = pick(1 << 20);
        } else if (roll < 780) {
            a.kind = Kind::Key;
            a.key = pick(std::size(kKeys));
            // Of 20 draws, 14 press the key alone, 3 with Alt, 2 with Shift and 1 with Ctrl.
            const int m = pick(20);
            a.modifiers = m < 14   ? 0u
                          : m < 17 ? model::kAlt
                          : m < 19 ? model::kShift
                                   : model::kControl;
            // S becomes Tab 19 times in 20. With 20 keys to draw from, it stays about once in 400
            // key actions.
            if (a.key == kKeyS && pick(20) != 0)
                a.key = 0; // "&SALIR" seldom
        } else if (roll < 800) {
            // A key held down until it repeats: Shift with the arrows, Tab
            // and the letter keys, Alt with the letter keys.
            a.kind = Kind::Hold;
            a.key = kHeldKeys[pick(std::size(kHeldKeys))];
            a.repeats = 1 + pick(6);
            const model::Key key = kKeys[a.key].key;
            const int m = pick(10);
            // A draw that does not suit the key falls back to no modifier: 9 with C gives Alt+C,
            // but 9 with Left gives Left alone. Ctrl is never held.
            a.modifiers = m == 8 && key != model::Key::Backspace && key != model::Key::Delete
                                          && key != model::Key::Space
                                  ? model::kShift
                          : m == 9 && key == model::Key::Character ? model::kAlt
                                                                   : 0u;
        } else {
            // Of 20 draws, 2 paste, 1 drops, 2 commit and 15 type.
            const int how = pick(20);
            a.kind = how < 2   ? Kind::Paste
                     : how < 3 ? Kind::Drop
                     : how < 5 ? Kind::Commit
                               : Kind::Type;
            a.target = fields[static_cast<std::size_t>(pick(fields.size()))];
            a.replace = pick(4) != 0;
            a.repeats = a.kind == Kind::Commit ? pick(2) : 0; // composed first
            // The long texts can be drawn only for a paste or a drop. Typing and committing take
            // any other text one time in three and otherwise one of the first 12.
            a.text = a.kind == Kind::Paste || a.kind == Kind::Drop ? pick(Corpus().size())
                     : pick(3) == 0                                ? pick(usual)
                                    : pick(12); // mostly good numbers
        }
        actions.push_back(a);
    }
    return actions;
}

// The shortest failing list found by removing chunks while it still fails.
std::vector<Action> Shrink(Session &session, std::vector<Action> actions)
{
    // The list must not be empty; the caller passes one that has just failed.
    std::size_t failedAt = actions.size() - 1;
    // Nothing after the failing action can matter, so it is cut off first. If the replay passes,
    // the list stays whole.
    if (session.Run(actions, &failedAt))
        actions.resize(failedAt + 1);
    // The chunk is halved down to single actions. Say 8 actions fail at index 6 because of that
    // action alone: the list is cut to 7, chunks of 3 remove the first three and the next three,
    // and one action remains.
    for (std::size_t chunk = actions.size() / 2; chunk >= 1; chunk /= 2) {
        for (std::size_t start = 0; start + chunk <= actions.size();) {
            std::vector<Action> candidate(actions.begin(),
                                          actions.begin() + static_cast<long>(start));
            candidate.insert(candidate.end(), actions.begin() + static_cast<long>(start + chunk),
                             actions.end());
            // Any difference counts, not just the one first found. After a removal start stays
            // put, because the next chunk has moved into that place; it advances only when the
            // chunk turned out to be needed or nothing would be left.
            if (!candidate.empty() && session.Run(candidate, &failedAt)) {
                candidate.resize(failedAt + 1);
                actions = candidate;
            } else {
                start += chunk;
            }
        }
        if (chunk == 1)
            break;
    }
    return actions;
}

} // namespace

RandomUserReport RunRandomUser(WindowDriver &driver, std::uint64_t seed, std::size_t total)
{
    constexpr std::size_t kEpisode = 2500; // a fresh window now and then
    RandomUserReport report;
    Session session(driver);
    // A total of 6000 runs as 2500, 2500 and 1000 actions with seeds s, s + 1 and s + 2. A failure
    // in a later episode can therefore be repeated directly by giving the sum as the seed. A total
    // of 0 runs nothing and reports no difference.
    for (std::uint64_t episode = 0; report.actions < total; ++episode) {
        const std::size_t n = std::min(kEpisode, total - report.actions);
        const std::vector<Action> actions = RandomActions(seed + episode, n, session);
        std::size_t failedAt = 0;
        if (auto broken = session.Run(actions, &failedAt)) {
            const std::vector<Action> shortest = Shrink(session, actions);
            std::ostringstream out;
            out << *broken << "\nseed " << seed << " episode " << episode << " (seed "
                << seed + episode << "), action " << failedAt << " of " << n << "\nshortest ("
                << shortest.size() << " actions):";
            for (const Action &a : shortest)
                out << "\n  " << Describe(a, session.Names());
            // Replays the shortest list for its own difference, which may not be the one at the
            // top of the report. "(passes)" means the failure did not repeat.
            out << "\nwhich ends in: " << session.Run(shortest, nullptr).value_or("(passes)");
            report.difference = out.str();
            break;
        }
        // Reached only by an episode without a difference, so a failing one is not counted.
        report.actions += n;
    }
    report.boxes = session.boxes;
    report.resultsWritten = session.resultsWritten;
    report.uses = session.uses;
    return report;
}

namespace {

// The value must be a decimal number to its very end: "50x" and "abc" give the fallback, as does
// an unset or empty variable.
std::uint64_t EnvNumber(const char *name, std::uint64_t fallback)
{
    const char *v = std::getenv(name);
    if (!v || !*v)
        return fallback;
    char *end = nullptr;
    const std::uint64_t n = std::strtoull(v, &end, 10);
    return *end == '\0' ? n : fallback;
}

// The maps are sorted by their text, so the lines come in the same order on every run. The seed is
// cast because the type behind std::uint64_t differs between platforms while %llu does not.
void PrintReport(const RandomUserReport &report, std::uint64_t seed, double seconds)
{
    std::printf("random user: %zu actions, seed %llu, %.1f s\n", report.actions,
                static_cast<unsigned long long>(seed), seconds);
    for (const auto &[text, count] : report.boxes)
        std::printf("  %6d x %s\n", count, text.c_str());
    for (const auto &[field, count] : report.resultsWritten)
        std::printf("  %6d results in %s\n", count, field.c_str());
    for (const auto &[use, count] : report.uses)
        std::printf("  %6d x %s\n", count, use.c_str());
}

} // namespace

std::optional<std::string> RunRandomUserAsSet(WindowDriver &driver, std::size_t defaultActions)
{
    const std::uint64_t seed = EnvNumber("QUENVARO_RANDOM_SEED", 20261216);
    const std::size_t total = EnvNumber("QUENVARO_RANDOM_ACTIONS", defaultActions);
    // A steady clock, so that a change of the system time during the run cannot distort the
    // seconds printed.
    const auto started = std::chrono::steady_clock::now();
    const RandomUserReport report = RunRandomUser(driver, seed, total);
    if (!report.difference)
        PrintReport(
                report, seed,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    return report.difference;
}

} // namespace behaviour
