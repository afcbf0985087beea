// The platform layer's shared part, without any window: the key rules and the
// form's keyboard over a small synthetic control list, the form's bookkeeping
// over a synthetic backend, the check and radio semantics, the program's
// frame and the texts it forms.

#include "vcl/choice.h"
#include "vcl/form_base.h"
#include "vcl/form_keys.h"
#include "vcl/form_list.h"
#include "vcl/program.h"
#include "vcl/rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using vcl::Command;
using vcl::FormKeys;
using vcl::rules::Key;
using vcl::rules::Kind;

// The backend's side of the program frame and of a form, recorded: a
// synthetic backend whose controls are plain records and whose application
// object notes what the frame asks of it.
namespace {
std::vector<std::string> reported; // the error boxes' texts
std::vector<std::string> lastResort;
int formsDestroyed = 0;
int terminated = 0;
std::vector<std::string> carried; // what a form asked of its controls, in order

struct FakeControl
{
    std::string name;
    Kind kind;
    FakeControl *parent = nullptr;
    std::u16string caption;
    bool canFocus = true;
    bool checked = false;
    std::function<void()> onClick;
};

// The platform's window a form is: nothing of its own here.
struct FakeWindow
{
};

class FakeForm : public vcl::FormBase<FakeForm, FakeControl, FakeWindow>
{
public:
    using FormBase::Carry;
    using FormBase::ForgetControls;
    using FormBase::Keys;
    using FormBase::LetterCommand;
    // A key pressed with the focus where the form says it is.
    bool Press(const Key &key) { return Carry(KeyCommand(key, focus)); }

    FakeControl *focus = nullptr;
    bool hidden = false;

private:
    friend class vcl::FormBase<FakeForm, FakeControl, FakeWindow>;
    static Kind KindOf(const FakeControl *c) { return c->kind; }
    static FakeControl *ParentOf(const FakeControl *c) { return c->parent; }
    static bool CanTakeFocus(const FakeControl *c) { return c->canFocus; }
    static bool IsChecked(const FakeControl *c) { return c->checked; }
    static std::u16string MarkedCaption(const FakeControl *c) { return c->caption; }
    FakeControl *FocusedControl() const { return focus; }
    void FocusBy(FakeControl *c, const Command &command)
    {
        const char *way = command.what == Command::FocusAndClick ? "letter"
                          : command.forward                      ? "forward"
                                                                 : "back";
        carried.push_back("focus " + c->name + " " + way);
        focus = c;
    }
    static void Select(FakeControl *c)
    {
        carried.push_back("select " + c->name);
        c->checked = true;
    }
    static void ClickControl(FakeControl *c)
    {
        carried.push_back("click " + c->name);
        if (c->onClick)
            c->onClick();
    }
    void HideForm() { hidden = true; }
};

class FakeApplication : public vcl::FormList<FakeForm>
{
public:
    void HandleException(const std::exception &e) override
    {
        reported.push_back(vcl::ErrorBoxText(e));
    }
    void Terminate() override { ++terminated; }
    void DestroyForms() override
    {
        ++formsDestroyed;
        FormList::DestroyForms();
    }
};

FakeApplication application;
} // namespace

namespace vcl::backend {
void ShowLastResortError(const std::exception &e)
{
    lastResort.push_back(LastResortText(e));
}
} // namespace vcl::backend

namespace {

// A window as small as shows every rule:
//   0 button "&Uno" (tab 0)          4 group box (tab 2)
//   1 edit (tab 1)                   5   label "&Dos" (outside the cycle)
//   2 check box "&Tres" (tab 4)      6   radio (tab 1)      7 radio (tab 0)
//   3 button "&Salir" (tab 3)        8   edit (tab 2)
// Its Tab cycle: 0 1 4[7 6 8] 3 2.
class SmallForm : public testing::Test
{
protected:
    SmallForm()
    {
        const struct
        {
            Kind kind;
            int parent, tabOrder;
            char16_t letter;
        } rows[] = {
                {Kind::Button, -1, 0, u'U'},   {Kind::Edit, -1, 1, 0},
                {Kind::CheckBox, -1, 4, u'T'}, {Kind::Button, -1, 3, u'S'},
                {Kind::GroupBox, -1, 2, 0},    {Kind::Label, 4, -1, u'D'},
                {Kind::RadioButton, 4, 1, 0},  {Kind::RadioButton, 4, 0, 0},
                {Kind::Edit, 4, 2, 0},
        };
        for (const auto &row : rows) {
            keys.Add(row.kind, row.parent, row.tabOrder);
            live.push_back({true, false, row.letter});
        }
        live[7].checked = true;
        keys.FinishCreation();
    }

    Command Press(Key::Name name, int focus, bool shift = false, bool control = false,
                  bool alt = false, char16_t letter = 0, bool repeat = false) const
    {
        return keys.OnKey(Key{name, letter, shift, control, alt, repeat}, focus, live);
    }
    Command Letter(char16_t letter, int focus, bool alt = false, bool control = false) const
    {
        return Press(Key::Other, focus, false, control, alt, letter);
    }

    FormKeys keys;
    std::vector<FormKeys::Live> live;
};

constexpr Command kPassOn{Command::PassOn};
constexpr Command kHandled{Command::Handled};
Command Focus(int control, bool forward = true)
{
    return {Command::Focus, control, forward};
}

TEST_F(SmallForm, TheTabCycleWalksGroupBoxesInPlaceByTabOrder)
{
    EXPECT_EQ(keys.TabCycle(), (std::vector<int>{0, 1, 7, 6, 8, 3, 2}));
    // Forward and back from every place; the unselected radio button 6 is no
    // stop, and the walk wraps.
    const struct
    {
        int from, forward, backward;
    } steps[] = {{-1, 0, 2}, {0, 1, 2}, {1, 7, 0}, {7, 8, 1}, {6, 8, 7},
                 {8, 3, 7},  {3, 2, 8}, {2, 0, 3}, {4, 7, 1}};
    for (const auto &s : steps) {
        EXPECT_EQ(Press(Key::Tab, s.from), Focus(s.forward, true)) << "from " << s.from;
        EXPECT_EQ(Press(Key::Backtab, s.from, true), Focus(s.backward, false)) << "from " << s.from;
        EXPECT_EQ(Press(Key::Tab, s.from, true), Focus(s.backward, false)) << "Shift+Tab";
    }
}

TEST_F(SmallForm, TabSkipsWhatCannotTakeTheFocusAndCtrlTabDoesNothing)
{
    live[1].canFocus = false; // a disabled edit
    live[4].canFocus = false; // a disabled group box: its controls with it
    for (int i : {5, 6, 7, 8})
        live[static_cast<std::size_t>(i)].canFocus = false;
    EXPECT_EQ(Press(Key::Tab, 0), Focus(3));
    EXPECT_EQ(Press(Key::Tab, 0, false, true), kHandled);
    EXPECT_EQ(Press(Key::Tab, 0, false, false, true), kHandled);
    for (auto &l : live)
        l.canFocus = false;
    EXPECT_EQ(Press(Key::Tab, -1), kHandled);
    EXPECT_EQ(keys.OnTab(-1, true, live), kHandled);
}

TEST_F(SmallForm, ArrowKeysMoveAmongSiblingsAndSelectARadioButton)
{
    const struct
    {
        Key::Name key;
        int from;
        Command expected;
    } cases[] = {
            {Key::Right, 0, Focus(1)}, // from a button to the next sibling, an edit
            {Key::Down, 3, Focus(2)},
            {Key::Up, 0, Focus(2, false)}, // wrapping back to the last sibling
            {Key::Left, 4, Focus(1, false)}, // from a group box among the window's
            {Key::Down, 7, {Command::Select, 6, true}}, // radio to radio selects it
            {Key::Up, 7, Focus(8, false)},
            {Key::Right, 1, kPassOn}, // an edit's caret moves
            {Key::Left, 8, kPassOn},
            {Key::Down, -1, kHandled}, // no focus: nothing
    };
    for (const auto &c : cases)
        EXPECT_EQ(Press(c.key, c.from), c.expected) << "key " << c.key << " from " << c.from;
    // Alt with an arrow does nothing, in an edit too.
    EXPECT_EQ(Press(Key::Right, 1, false, false, true), kHandled);
    EXPECT_EQ(Press(Key::Right, 0, false, false, true), kHandled);
}

TEST_F(SmallForm, AccessLettersGoToTheFirstTakerInCreationOrder)
{
    const struct
    {
        char16_t letter;
        int focus;
        bool alt;
        Command expected;
    } cases[] = {
            {u'U', 2, false, {Command::Click, 0}}, // a button: the focus stays
            {u'u', 2, false, {Command::Click, 0}}, // either case
            {u'T', 0, false, {Command::FocusAndClick, 2}}, // a check box takes the focus
            {u'S', 1, false, kPassOn}, // typed in an edit
            {u'S', 1, true, {Command::Click, 3}}, // with Alt, from an edit too
            {u'D', 0, false, kHandled}, // a label's letter: taken, nothing done
            {u'X', 0, false, kPassOn}, // nobody's
            {u'X', 0, true, kHandled}, // Alt+letter never types
    };
    for (const auto &c : cases)
        EXPECT_EQ(Letter(c.letter, c.focus, c.alt), c.expected)
                << static_cast<char>(c.letter) << " alt " << c.alt;
    live[3].canFocus = false; // a disabled button does not take its letter
    EXPECT_EQ(Letter(u'S', 0, true), kHandled);
    EXPECT_EQ(keys.OnAccessLetter(u'S', live), kPassOn);
}

TEST_F(SmallForm, EnterClicksOnlyAButtonAndAltGrAlwaysTypes)
{
    EXPECT_EQ(Press(Key::Return, 3), (Command{Command::Click, 3}));
    EXPECT_EQ(Press(Key::Return, 1), kHandled); // no default button
    EXPECT_EQ(Press(Key::Return, 2), kHandled);
    EXPECT_EQ(Press(Key::Escape, 0), kHandled); // no cancel button
    // Ctrl+Alt is AltGr on Windows: '@' or '€' typed, never a letter offered.
    EXPECT_EQ(Letter(u'U', 1, true, true), kPassOn);
    EXPECT_EQ(Letter(u'U', 0, true, true), kPassOn);
    EXPECT_EQ(Letter(u'U', 0, false, true), kPassOn); // Ctrl+letter: the control's
}

TEST_F(SmallForm, AHeldKeyClicksOnceWhenFirstPressed)
{
    EXPECT_EQ(Press(Key::Return, 3, false, false, false, 0, true), kHandled);
    EXPECT_EQ(Press(Key::Other, 2, false, false, false, u'U', true), kHandled);
    EXPECT_EQ(Press(Key::Other, 2, false, false, true, u'S', true), kHandled);
    // Held keys that move or type go on repeating.
    EXPECT_EQ(Press(Key::Tab, 0, false, false, false, 0, true), Focus(1));
    EXPECT_EQ(Press(Key::Other, 1, false, false, false, u'7', true), kPassOn);
}

// The small window above on the synthetic backend: the form records its
// controls itself, asks each for its state as a key comes, and carries the
// keyboard's commands out through the backend.
class SmallBackendForm : public testing::Test
{
protected:
    SmallBackendForm()
    {
        const struct
        {
            Kind kind;
            int parent, tabOrder;
            const char16_t *caption;
        } rows[] = {
                {Kind::Button, -1, 0, u"&Uno"},     {Kind::Edit, -1, 1, u""},
                {Kind::CheckBox, -1, 4, u"&Tres"},  {Kind::Button, -1, 3, u"&Salir"},
                {Kind::GroupBox, -1, 2, u"&Marco"}, {Kind::Label, 4, -1, u"&Dos"},
                {Kind::RadioButton, 4, 1, u""},     {Kind::RadioButton, 4, 0, u""},
                {Kind::Edit, 4, 2, u"&Campo"},
        };
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            FakeControl &c = controls[i];
            c.name = std::to_string(i);
            c.kind = rows[i].kind;
            c.parent = rows[i].parent < 0 ? nullptr : &controls[rows[i].parent];
            c.caption = rows[i].caption;
            form.RegisterControl(&c, rows[i].tabOrder);
        }
        controls[7].checked = true;
        form.FinishCreation();
        carried.clear();
        reported.clear();
    }

    // The backend's record of what one key did, and whether the key stopped.
    std::vector<std::string> Pressed(Key::Name name, int focus, bool shift = false,
                                     bool alt = false, char16_t letter = 0)
    {
        carried.clear();
        form.focus = focus < 0 ? nullptr : &controls[static_cast<std::size_t>(focus)];
        stopped = form.Press(Key{name, letter, shift, false, alt});
        return carried;
    }

    using Log = std::vector<std::string>;
    FakeControl controls[9];
    FakeForm form;
    bool stopped = false;
};

TEST_F(SmallBackendForm, ControlsStandInCreationOrderWithinTheirParents)
{
    ASSERT_EQ(form.Controls().size(), 9U);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(form.Controls()[static_cast<std::size_t>(i)], &controls[i]);
        EXPECT_EQ(form.IndexOf(&controls[i]), i);
    }
    FakeControl stranger;
    EXPECT_EQ(form.IndexOf(&stranger), -1);
    EXPECT_EQ(form.IndexOf(nullptr), -1); // the form itself
    // Each control within the group box it was registered in: the walk
    // takes the frame's children in its place, and the arrows stay among them.
    EXPECT_EQ(form.Keys().TabCycle(), (std::vector<int>{0, 1, 7, 6, 8, 3, 2}));
    EXPECT_EQ(Pressed(Key::Down, 7), (Log{"focus 6 forward", "select 6"}));
    EXPECT_EQ(Pressed(Key::Up, 6), (Log{"focus 7 back", "select 7"}));
}

TEST_F(SmallBackendForm, EachCommandIsCarriedOutByTheBackendInItsOrder)
{
    const struct
    {
        Key::Name name;
        int focus;
        bool shift, alt;
        char16_t letter;
        bool stops;
        Log expected;
    } cases[] = {
            {Key::Tab, 0, false, false, 0, true, {"focus 1 forward"}},
            {Key::Tab, 1, true, false, 0, true, {"focus 0 back"}},
            {Key::Tab, 1, false, false, 0, true, {"focus 7 forward"}}, // the selected radio only
            {Key::Left, 3, false, false, 0, true, {"focus 4 back"}}, // a frame among its siblings
            {Key::Right, 7, false, false, 0, true, {"focus 6 forward", "select 6"}},
            {Key::Left, 7, false, false, 0, true, {"focus 8 back"}}, // radio to field: no select
            {Key::Other, 1, false, true, u'U', true, {"click 0"}}, // the focus stays in the edit
            {Key::Other, 0, false, false, u'T', true, {"focus 2 letter", "click 2"}},
            {Key::Return, 3, false, false, 0, true, {"click 3"}},
            {Key::Escape, 3, false, false, 0, true, {}},
            {Key::Other, 1, false, false, u'S', false, {}}, // typed in the edit
            {Key::Left, 1, false, false, 0, false, {}}, // the edit's caret
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Pressed(c.name, c.focus, c.shift, c.alt, c.letter), c.expected)
                << "key " << c.name << " from " << c.focus;
        EXPECT_EQ(stopped, c.stops) << "key " << c.name << " from " << c.focus;
    }
    EXPECT_TRUE(reported.empty());
}

TEST_F(SmallBackendForm, TheKeyboardSeesEachControlAsItIsWhenTheKeyComes)
{
    // Only a button, check box or radio button takes a letter: the label's
    // "&Dos", the frame's "&Marco" and the field's "&Campo" mark nothing.
    // With the focus on a button, a letter nobody takes goes on.
    for (char16_t letter : {u'D', u'M', u'C'}) {
        EXPECT_EQ(Pressed(Key::Other, 0, false, false, letter), Log{}) << char(letter);
        EXPECT_FALSE(stopped) << char(letter);
    }
    // The caption as it is now, its last mark counting; "&&" marks nothing.
    controls[0].caption = u"&A&Bien";
    EXPECT_EQ(Pressed(Key::Other, 1, false, true, u'A'), Log{});
    EXPECT_EQ(Pressed(Key::Other, 1, false, true, u'B'), Log{"click 0"});
    controls[0].caption = u"&&Hola";
    EXPECT_EQ(Pressed(Key::Other, 1, false, true, u'H'), Log{});
    // A control that cannot take the focus now is passed by.
    controls[3].canFocus = false;
    EXPECT_EQ(Pressed(Key::Other, 1, false, true, u'S'), Log{});
    EXPECT_EQ(Pressed(Key::Tab, 2, true), Log{"focus 8 back"});
    // The selection as it is now: Tab reaches the radio button checked since.
    controls[7].checked = false;
    controls[6].checked = true;
    EXPECT_EQ(Pressed(Key::Tab, 1), Log{"focus 6 forward"});
}

TEST_F(SmallBackendForm, AHandlerThatThrowsIsReportedAndTheKeyStopsThere)
{
    controls[0].onClick = [] {
        throw vcl::EInvalidOperation("Sin foco");
    };
    controls[2].onClick = [] {
        throw vcl::EInvalidOperation("Marca");
    };
    EXPECT_EQ(Pressed(Key::Other, 1, false, true, u'U'), Log{"click 0"});
    EXPECT_TRUE(stopped);
    EXPECT_EQ(Pressed(Key::Other, 1, false, true, u'T'), (Log{"focus 2 letter", "click 2"}));
    EXPECT_TRUE(stopped);
    EXPECT_EQ(reported, (std::vector<std::string>{"Sin foco.", "Marca."}));
}

TEST_F(SmallBackendForm, SelectNextGoesOnFromTheFocusAndAccessLettersFromAnywhere)
{
    form.focus = nullptr;
    form.SelectNext(true);
    form.SelectNext(true);
    EXPECT_EQ(carried, (Log{"focus 0 forward", "focus 1 forward"}));
    carried.clear();
    form.SelectNext(false);
    form.SelectNext(false); // from 0, wrapping
    EXPECT_EQ(carried, (Log{"focus 0 back", "focus 2 back"}));
    carried.clear();
    EXPECT_TRUE(form.Carry(form.LetterCommand(u'S')));
    EXPECT_EQ(carried, Log{"click 3"});
    EXPECT_FALSE(form.Carry(form.LetterCommand(u'Z'))); // nobody's: it goes on
    for (FakeControl &c : controls)
        c.canFocus = false;
    carried.clear();
    form.SelectNext(true); // none can take the focus
    EXPECT_EQ(carried, Log{});
    // Once the form forgets its controls, nothing it hears reaches them.
    form.ForgetControls();
    EXPECT_TRUE(form.Controls().empty());
    ASSERT_EQ(form.Keys().Count(), 0);
    EXPECT_EQ(form.IndexOf(&controls[0]), -1);
    form.focus = nullptr;
    form.SelectNext(true);
    EXPECT_EQ(carried, Log{});
}

TEST(FormBase, ClosingTheMainFormEndsTheProgramAnyOtherIsHidden)
{
    terminated = 0;
    FakeForm *main = nullptr, *other = nullptr;
    application.CreateForm(main);
    application.CreateForm(other);
    ASSERT_EQ(application.MainForm(), main);
    other->Close();
    EXPECT_TRUE(other->hidden);
    EXPECT_EQ(terminated, 0);
    main->Close();
    EXPECT_FALSE(main->hidden); // it stays until the loop takes the request
    EXPECT_EQ(terminated, 1);
    application.DestroyForms();
    EXPECT_EQ(application.MainForm(), nullptr);
    // A form of no application's is only hidden.
    FakeForm alone;
    alone.Close();
    EXPECT_TRUE(alone.hidden);
    EXPECT_EQ(terminated, 1);
}

TEST(Rules, CaptionsLettersAndPastedLines)
{
    using vcl::rules::AccessLetter;
    EXPECT_EQ(AccessLetter(u"&CALCULAR"), u'C');
    EXPECT_EQ(AccessLetter(u"C&ONVERTIR"), u'O');
    EXPECT_EQ(AccessLetter(u"R&&D"), u'\0');
    EXPECT_EQ(AccessLetter(u"&a&b"), u'B'); // the last mark counts
    EXPECT_EQ(AccessLetter(u"&\u00e9"), u'\u00c9');
    EXPECT_EQ(AccessLetter(u"fin&"), u'\0');
    EXPECT_EQ(vcl::rules::ShownCaption(u"&SALIR && m\u00e1s&"), u"SALIR & m\u00e1s");
    EXPECT_EQ(vcl::rules::ShownCaption(std::string_view("C&ONVERTIR && m\xc3\xa1s&")),
              "CONVERTIR & m\xc3\xa1s");
    // The letter's place in the shown caption, where the page underlines it.
    const std::pair<const char16_t *, int> places[] = {
            {u"&CALCULAR", 0},  {u"C&ONVERTIR", 1},   {u"R&&D", -1},      {u"&a&b", 1},
            {u"a&&&b", 2},      {u"&&&&x&y", 3},      {u"fin&", -1},      {u"", -1},
            {u"m\u00e1s&t", 3}, {u"\U0001F600&x", 2}, {u"sin marca", -1},
    };
    for (const auto &[caption, place] : places) {
        EXPECT_EQ(vcl::rules::AccessLetterPlace(caption), place) << place;
        // The letter standing there is the caption's access letter.
        const std::u16string shown = vcl::rules::ShownCaption(caption);
        if (place >= 0) {
            EXPECT_EQ(AccessLetter(u"&" + shown.substr(static_cast<std::size_t>(place), 1)),
                      AccessLetter(caption))
                    << place;
        }
    }

    using vcl::rules::PastedLine;
    EXPECT_EQ(PastedLine(u"9.1\r\n7"), u"9.1");
    EXPECT_EQ(PastedLine(u"\uFEFF4.5"), u"4.5");
    EXPECT_EQ(PastedLine(std::u16string(u"5\0"
                                        u"5",
                                        3)),
              u"5\uFFFD5");
    EXPECT_EQ(PastedLine(u"1\u20282"), u"1");
    EXPECT_EQ(PastedLine(u"a\tb\u0085c\u007f"), u"a\uFFFDb\uFFFDc\uFFFD");
}

TEST(Rules, ErrorBoxTextAppendsAPeriodByTheUnsignedRule)
{
    const std::pair<const char *, const char *> cases[] = {
            {"División de coma flotante por cero", "División de coma flotante por cero."},
            {"Fin.", "Fin."},
            {"Fin)", "Fin)"},
            {"Fin!", "Fin!"},
            {"Fin ", "Fin "},
            {"Fin-", "Fin-"},
            {"", ""},
            {"Valor 7", "Valor 7."},
            {"Canción", "Canción."},
            {"a/", "a/."},
            {"Fin\t", "Fin\t"},
    };
    for (const auto &[message, shown] : cases)
        EXPECT_EQ(vcl::rules::ErrorBoxText(message), shown) << message;
}

TEST(Rules, AWindowStandsCentredOrAtTheCorner)
{
    const struct
    {
        int sw, sh, w, h, left, top;
    } cases[] = {{1024, 768, 742, 613, 141, 77},
                 {1025, 769, 742, 613, 141, 78},
                 {700, 500, 742, 613, 0, 0}};
    for (const auto &c : cases) {
        const auto place = vcl::rules::Centred(c.sw, c.sh, c.w, c.h);
        EXPECT_EQ(place.left, c.left);
        EXPECT_EQ(place.top, c.top);
    }
}

// A check box or radio button as the shared semantics see it.
struct Choice
{
    bool checked = false;
    int clicks = 0;
    std::function<void()> OnClick;
    bool Checked() const { return checked; }
    void DrawCheckMark(bool c) { checked = c; }
};

TEST(Choice, ACheckBoxRunsItsHandlerOnlyWhenItsStateChanges)
{
    Choice box;
    box.OnClick = [&box] {
        ++box.clicks;
    };
    vcl::choice::SetCheckBox(box, false);
    EXPECT_EQ(box.clicks, 0);
    vcl::choice::SetCheckBox(box, true);
    EXPECT_TRUE(box.checked);
    EXPECT_EQ(box.clicks, 1);
    vcl::choice::ClickCheckBox(box);
    EXPECT_FALSE(box.checked);
    EXPECT_EQ(box.clicks, 2);
}

TEST(Choice, ARadioButtonClearsItsSiblingsSilentlyThenRunsItsOwnHandler)
{
    Choice radios[3];
    std::vector<std::string> log;
    for (int i = 0; i < 3; ++i)
        radios[i].OnClick = [&, i] {
            // Nested in the assignment: the others are already clear.
            log.push_back(std::to_string(i) + (radios[0].checked ? "1" : "0")
                          + (radios[1].checked ? "1" : "0") + (radios[2].checked ? "1" : "0"));
        };
    auto set = [&](int i, bool checked) {
        vcl::choice::SetRadioButton(radios[i], checked, [&](auto clear) {
            for (int j = 0; j < 3; ++j)
                if (j != i)
                    clear(radios[j]);
        });
    };
    set(0, true);
    set(2, true);
    set(2, true); // already so: nothing
    set(2, false); // cleared by code: no handler
    set(1, false);
    EXPECT_EQ(log, (std::vector<std::string>{"0100", "2001"}));
    EXPECT_FALSE(radios[0].checked || radios[1].checked || radios[2].checked);
}

TEST(Program, GuardedReportsAnExceptionAndStopsTheHandler)
{
    reported.clear();
    bool after = false;
    vcl::Guarded([&] {
        throw vcl::EInvalidOperation("No");
        after = true; // never reached
    });
    vcl::Guarded([] { throw std::runtime_error("fuera de rango"); });
    vcl::Guarded([] { throw 7; });
    vcl::Guarded([] {});
    EXPECT_FALSE(after);
    EXPECT_EQ(reported,
              (std::vector<std::string>{"No.", "fuera de rango.", "Excepción desconocida."}));
}

TEST(Program, StartUpFailsWithTheLastResortReportAndCodeOne)
{
    lastResort.clear();
    formsDestroyed = 0;
    EXPECT_EQ(vcl::RunSteps([] {}), 0);
    EXPECT_EQ(vcl::RunSteps([] { throw vcl::EInvalidOperation("Sin ventana"); }), 1);
    EXPECT_EQ(lastResort, (std::vector<std::string>{"EInvalidOperation: Sin ventana"}));
    EXPECT_EQ(formsDestroyed, 2); // the forms go either way
    EXPECT_EQ(vcl::ClassNameOf(quenvaro::EZeroDivide()), "EZeroDivide");
    EXPECT_EQ(vcl::MessageOf(quenvaro::EZeroDivide()), "División de coma flotante por cero");
}

} // namespace
