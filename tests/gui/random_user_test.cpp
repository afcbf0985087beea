// A seeded random user: clicks on any control (enabled or not), keys, access
// letters, typed and pasted texts good and bad, whole uses of each calculation
// and tool, and every box answered in one of the ways a user can. Each thing
// it does is done to the model of the window too (tests/model), and after
// every action the window must show what the model says: every text, every
// enabled and checked state, the focus and the boxes. On a difference the test
// prints the seed and the shortest list of actions it could find that still
// differs.
//
//   QUENVARO_RANDOM_ACTIONS  number of actions (default 20000)
//   QUENVARO_RANDOM_SEED     seed (default: a fixed one, so CI runs repeat)

#include "gui_fixture.h"
#include "model/window_model.h"

#include <QClipboard>
#include <QGuiApplication>

#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <sstream>

namespace {

enum class Kind { Click, Key, Type, Paste, Fill, Use };

// The whole uses a user makes of the window, each a run of clicks and typing.
const char *const kUses[]
        = {"the STC calculation",
           "both calculations",
           "the clear button",
           "a temperature conversion",
           "an area calculation",
           "an area conversion",
           "a clear by its letter from the button under G, then Tab or Shift+Tab"};

struct Action
{
    Kind kind;
    int target; // the control clicked (Click, and Type and Paste click a field first)
    int key; // index into kKeys (Key)
    int text; // index into the corpus (Type, Paste)
    bool replace; // select the field's text first, so the typing replaces it
    Qt::KeyboardModifiers modifiers;
    Answer answer; // how boxes opened by this action are answered
};

const std::vector<QString> &Corpus()
{
    static const std::vector<QString> texts = [] {
        std::vector<QString> t = {
                "17",
                "3",
                "20",
                "3.4",
                "15",
                "318",
                "800",
                "298",
                "0",
                "-0",
                "1",
                "-40",
                "100",
                "273",
                "32",
                "212",
                "0.75",
                "  0.75",
                " 51.00",
                ".",
                "5.",
                ".5",
                "-.5",
                "e5",
                "1e308",
                "1e309",
                "1e400",
                "-1e400",
                "1e5000",
                "1e5120",
                "-1e9999",
                "1e-400",
                "1e-320",
                "1.7976931348623157e308",
                "1.7976931348623159e308",
                "2.5e200",
                "1e200",
                "1e303",
                "1e307",
                "12,5",
                "2,5",
                "  ",
                " ",
                "12 ",
                " 12",
                "\t5",
                "5\t",
                "abc",
                "12.5x",
                "1e",
                "1e+",
                "+",
                "-",
                "+-5",
                "1.2.3",
                "ñandú",
                "Ωμέγα",
                "数字",
                "298 K",
                "0x10",
                "1_000",
                "inf",
                "NaN",
                "+Inf",
                " 1.0E+0040",
                "9.995",
                "0.005",
                "0.015",
                "1.005",
                "-0.001",
                // Several lines: a single-line field keeps the first.
                "12\n34",
                "5\r\n6",
                "\n7",
                "8\u2028"
                "9",
        };
        t.push_back(QString(100000, u'9'));
        t.push_back(QStringLiteral("0.") + QString(99998, u'0'));
        t.push_back(QString(50000, u'1') + QString(50000, u'x'));
        t.push_back(QString(100000, u' '));
        return t;
    }();
    return texts;
}

const int kKeys[]
        = {Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Up,
           Qt::Key_Down, Qt::Key_Space,   Qt::Key_Return, Qt::Key_Escape, Qt::Key_Backspace,
           Qt::Key_A,    Qt::Key_C,       Qt::Key_L,      Qt::Key_O,      Qt::Key_S,
           Qt::Key_X,    Qt::Key_5,       Qt::Key_Period, Qt::Key_Delete, Qt::Key_Home};

std::string Describe(const Action &a, const std::vector<QWidget *> &controls)
{
    std::ostringstream out;
    switch (a.kind) {
    case Kind::Click:
        out << "click " << controls[static_cast<std::size_t>(a.target)]->objectName().toStdString();
        break;
    case Kind::Key:
        out << "key " << QKeySequence(kKeys[a.key] | a.modifiers).toString().toStdString();
        break;
    case Kind::Type:
    case Kind::Paste: {
        const QString &t = Corpus()[static_cast<std::size_t>(a.text)];
        out << "click " << controls[static_cast<std::size_t>(a.target)]->objectName().toStdString()
            << (a.kind == Kind::Type ? " and type \"" : " and paste \"")
            << (t.size() > 20 ? t.left(10).toStdString() + "...(" + std::to_string(t.size()) + ")"
                              : t.toStdString())
            << '"';
        break;
    }
    case Kind::Fill:
        out << "fill the fields of section " << a.target << " (choice " << a.text << ')';
        break;
    case Kind::Use:
        out << "use " << kUses[a.target] << " (choice " << a.text << ')';
        break;
    }
    out << " [box answer " << static_cast<int>(a.answer) << ']';
    return out.str();
}

// The model's name for a key of kKeys, and the character it types.
model::Key ModelKey(int key)
{
    switch (key) {
    case Qt::Key_Tab:
        return model::Key::Tab;
    case Qt::Key_Backtab:
        return model::Key::Backtab;
    case Qt::Key_Left:
        return model::Key::Left;
    case Qt::Key_Right:
        return model::Key::Right;
    case Qt::Key_Up:
        return model::Key::Up;
    case Qt::Key_Down:
        return model::Key::Down;
    case Qt::Key_Home:
        return model::Key::Home;
    case Qt::Key_Space:
        return model::Key::Space;
    case Qt::Key_Return:
        return model::Key::Return;
    case Qt::Key_Escape:
        return model::Key::Escape;
    case Qt::Key_Backspace:
        return model::Key::Backspace;
    case Qt::Key_Delete:
        return model::Key::Delete;
    default:
        return model::Key::Character;
    }
}

unsigned ModelModifiers(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? model::kShift : 0u)
           | (m & Qt::ControlModifier ? model::kControl : 0u)
           | (m & Qt::AltModifier ? model::kAlt : 0u);
}

std::string Shown(const std::u16string &text)
{
    const QString t = QString::fromStdU16String(text);
    return '"'
           + (t.size() > 24 ? t.left(20).toStdString() + "...(" + std::to_string(t.size()) + ")"
                            : t.toStdString())
           + '"';
}

// Runs a list of actions on a fresh window and on the model of it side by
// side; returns the first difference between them.
class Session
{
public:
    std::optional<std::string> Run(const std::vector<Action> &actions, std::size_t *failedAt)
    {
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

    std::vector<QWidget *> Controls() const { return controls_; }
    std::map<QString, int> boxCounts; // what the user was told, for the report
    std::map<QString, int> resultsWritten; // results shown, by field
    std::map<std::string, int> usesMade; // whole uses, by kind

private:
    void Restart()
    {
        form_.reset();
        form_ = std::make_unique<TF_parametrosCelula>();
        form_->show();
        form_->activateWindow();
        if (!QTest::qWaitForWindowActive(form_.get()))
            ADD_FAILURE() << "the window did not become active";
        model_ = model::Window();
        controls_ = AllControls(*form_);
        ids_.clear();
        for (QWidget *w : controls_)
            ids_[w] = model_.Find(w->objectName().toStdString());
        boxes_.seen.clear();
        diverged_.clear();
    }

    int Id(QWidget *w) const { return w ? ids_.at(w) : -1; }
    QWidget *Widget(int id) const
    {
        for (const auto &[w, i] : ids_)
            if (i == id)
                return w;
        return nullptr;
    }

    std::vector<vcl::TEdit *> Section(int which) const
    {
        TF_parametrosCelula &f = *form_;
        switch (which) {
        case 0:
            return {f.E_Isc,        f.E_Voc,  f.E_Vm,          f.E_Im,
                    f.E_eficiencia, f.E_TONC, f.E_irradiancia, f.E_Ta};
        case 1:
            return {f.E_centigrados, f.E_kelvin, f.E_farenheit};
        default:
            return {f.LE_largo, f.LE_ancho, f.E_m2, f.E_cm2, f.E_mm2};
        }
    }

    std::vector<QString> FieldTexts() const
    {
        std::vector<QString> texts;
        for (QWidget *w : controls_)
            if (auto *edit = dynamic_cast<vcl::TEdit *>(w))
                texts.push_back(edit->text());
        return texts;
    }

    std::optional<std::string> Step(const Action &a)
    {
        boxes_.answer = a.answer;
        boxes_.seen.clear();
        const std::vector<QString> before = FieldTexts();
        try {
            Perform(a);
        } catch (const std::exception &e) {
            return std::string("an exception reached the caller: ") + e.what();
        }
        if (!diverged_.empty())
            return diverged_;
        auto broken = Compare();
        const std::vector<QString> after = FieldTexts();
        std::size_t field = 0;
        for (QWidget *w : controls_)
            if (auto *edit = dynamic_cast<vcl::TEdit *>(w)) {
                if (after[field] != before[field] && !edit->isEnabled())
                    ++resultsWritten[edit->objectName()];
                ++field;
            }
        if (model_.Closed()) { // "&SALIR" ends the program: the next user starts anew
            if (!broken && form_->isVisible())
                broken = "the window stayed open after \"&SALIR\"";
            Restart();
        }
        return broken;
    }

    // The caret where the platform put it, in the focused edit.
    void SyncCaret()
    {
        if (auto *edit = dynamic_cast<QLineEdit *>(QApplication::focusWidget());
            edit && model_.Focus() == Id(edit)) {
            const auto caret = static_cast<std::size_t>(edit->cursorPosition());
            std::size_t anchor = caret;
            if (edit->hasSelectedText()) {
                const auto start = static_cast<std::size_t>(edit->selectionStart());
                const auto length = static_cast<std::size_t>(edit->selectionLength());
                anchor = caret == start ? start + length : start;
            }
            model_.SetCaret(caret, anchor);
        }
    }

    void ClickOn(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        model_.Click(Id(w));
        if (dynamic_cast<QLineEdit *>(w))
            SyncCaret();
    }

    void PressKey(int key, Qt::KeyboardModifiers modifiers)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : form_.get(), static_cast<Qt::Key>(key), modifiers);
        const model::Key k = ModelKey(key);
        char16_t c = 0;
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            c = static_cast<char16_t>(u'a' + (key - Qt::Key_A));
        else if (k == model::Key::Character)
            c = static_cast<char16_t>(key); // the digit and the point are their own codes
        const bool inEdit = model_.Focus() >= 0
                            && (model_.KindOf(model_.Focus()) == model::Kind::Edit
                                || model_.KindOf(model_.Focus()) == model::Kind::LabeledEdit);
        model_.Press(k, ModelModifiers(modifiers), c);
        const bool platformEdit = model_.AwaitsPlatformEdit();
        if (platformEdit) {
            auto *edit = dynamic_cast<QLineEdit *>(Widget(model_.Focus()));
            const std::u16string before = model_.Text(model_.Focus());
            if (!edit || !model_.AcceptPlatformEdit(edit->text().toStdU16String()))
                diverged_ = "the key's edit is neither a word removed at the caret nor an undo: "
                            + Shown(before) + " became "
                            + (edit ? Shown(edit->text().toStdU16String()) : "(no field)");
        }
        if (inEdit
            && (platformEdit || k == model::Key::Left || k == model::Key::Right
                || k == model::Key::Up || k == model::Key::Down || k == model::Key::Home))
            SyncCaret();
    }

    // Into the focused edit field, key by key, until the focus leaves it (a
    // tab in the text moves it on). Characters beyond ASCII arrive as text
    // without a key code, as an input method delivers them.
    void TypeText(int field, const QString &text)
    {
        QWidget *target = Widget(field);
        for (QChar c : text) {
            if (model_.Focus() != field || QApplication::focusWidget() != target)
                return;
            if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
                QTest::keyClick(target, static_cast<char>(c.unicode()));
                model_.Press(c == u' ' ? model::Key::Space : model::Key::Character, 0, c.unicode());
            } else if (c == u'\t') {
                QTest::keyClick(target, Qt::Key_Tab);
                model_.Press(model::Key::Tab, 0);
            } else {
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
                model_.Type(c.unicode());
            }
        }
    }

    // Clicks a field, selects its text and types one of the usual numbers
    // (now and then any text of the corpus).
    void FillField(vcl::TEdit *field, std::mt19937 &choice)
    {
        ClickOn(field);
        if (model_.Focus() != Id(field))
            return;
        PressKey(Qt::Key_A, Qt::ControlModifier);
        const std::size_t n = choice() % 10 == 0 ? Corpus().size() - 4 : 12;
        TypeText(Id(field), Corpus()[choice() % n]);
    }

    void Perform(const Action &a)
    {
        switch (a.kind) {
        case Kind::Click:
            ClickOn(controls_[static_cast<std::size_t>(a.target)]);
            break;
        case Kind::Key:
            PressKey(kKeys[a.key], a.modifiers);
            break;
        case Kind::Fill: {
            // A user entering a whole section's data, mostly good numbers.
            std::mt19937 choice(static_cast<unsigned>(a.text));
            for (vcl::TEdit *field : Section(a.target))
                FillField(field, choice);
            break;
        }
        case Kind::Use:
            Use(a);
            break;
        case Kind::Type:
        case Kind::Paste: {
            QWidget *field = controls_[static_cast<std::size_t>(a.target)];
            ClickOn(field);
            const int focus = model_.Focus();
            const bool edit = focus >= 0
                              && (model_.KindOf(focus) == model::Kind::Edit
                                  || model_.KindOf(focus) == model::Kind::LabeledEdit);
            if (!edit)
                break;
            if (a.replace)
                PressKey(Qt::Key_A, Qt::ControlModifier);
            const QString &text = Corpus()[static_cast<std::size_t>(a.text)];
            if (a.kind == Kind::Type) {
                TypeText(focus, text);
            } else {
                QGuiApplication::clipboard()->setText(text);
                QTest::keyClick(Widget(focus), Qt::Key_V, Qt::ControlModifier);
                model_.Paste(text.toStdU16String());
            }
            break;
        }
        }
    }

    // A whole use: the section switched on if it is off, the fields it reads
    // filled (mostly with good numbers), its button pressed.
    void Use(const Action &a)
    {
        TF_parametrosCelula &f = *form_;
        std::mt19937 choice(static_cast<unsigned>(a.text));
        auto on = [&](vcl::TCheckBox *sectionSwitch) {
            if (!model_.Checked(Id(sectionSwitch)))
                ClickOn(sectionSwitch);
        };
        auto fill = [&](std::initializer_list<vcl::TEdit *> fields) {
            for (vcl::TEdit *field : fields)
                FillField(field, choice);
        };
        const int unit = static_cast<int>(choice() % 3);
        ++usesMade[kUses[a.target]];
        switch (a.target) {
        case 0:
        case 1:
            on(f.CB_datosCelula);
            fill({f.E_Isc, f.E_Voc, f.E_Vm, f.E_Im, f.E_eficiencia});
            ClickOn(f.B_calcular);
            if (a.target == 1) {
                fill({f.E_TONC, f.E_irradiancia, f.E_Ta});
                ClickOn(f.B_calcular2);
            }
            break;
        case 2:
            on(f.CB_datosCelula);
            ClickOn(f.B_limpiar);
            break;
        case 3:
            on(f.Cb_temperaturas);
            ClickOn(std::array{f.RB_centigrados, f.RB_kelvin, f.RB_farenheit}[unit]);
            fill({std::array{f.E_centigrados, f.E_kelvin, f.E_farenheit}[unit]});
            ClickOn(f.B_convertir);
            break;
        case 4:
            on(f.CB_superficie);
            ClickOn(std::array{f.RB_m2, f.RB_Cm2, f.RB_mm2}[unit]);
            fill({f.LE_largo, f.LE_ancho});
            ClickOn(f.B_calcularSuperficie);
            break;
        case 5:
            on(f.CB_superficie);
            ClickOn(std::array{f.RB_m2, f.RB_Cm2, f.RB_mm2}[unit]);
            fill({std::array<vcl::TEdit *, 3>{f.E_m2, f.E_cm2, f.E_mm2}[unit]});
            ClickOn(f.B_convertirSuperficie);
            break;
        default:
            // Clearing disables the button that holds the focus: none holds it
            // then, and the keyboard starts over from the ends of the cycle.
            on(f.CB_datosCelula);
            ClickOn(f.B_calcular2);
            PressKey(Qt::Key_L, choice() % 2 ? Qt::AltModifier : Qt::NoModifier);
            PressKey(Qt::Key_Tab, choice() % 2 ? Qt::ShiftModifier : Qt::NoModifier);
            break;
        }
    }

    // The window against the model: every control's state and text, the
    // focus, and the boxes the action opened.
    std::optional<std::string> Compare()
    {
        std::vector<model::Box> expected = model_.TakeBoxes();
        std::ostringstream out;
        const std::size_t boxes = std::max(expected.size(), boxes_.seen.size());
        for (std::size_t i = 0; i < boxes; ++i) {
            const std::string want
                    = i < expected.size()
                              ? (expected[i].error ? "error box " : "message ") + expected[i].text
                              : "no box";
            std::string got = "no box";
            if (i < boxes_.seen.size()) {
                const SeenBox &b = boxes_.seen[i];
                ++boxCounts[b.text];
                const bool error = b.icon == QMessageBox::Critical;
                got = (error                           ? "error box "
                       : b.icon == QMessageBox::NoIcon ? "message "
                                                       : "box ")
                      + b.text.toStdString();
                if (b.caption != QStringLiteral("Quenvaro") || b.buttons.size() != 1
                    || b.buttons[0] != QStringLiteral("Aceptar"))
                    got += " (captioned \"" + b.caption.toStdString() + "\", buttons "
                           + b.buttons.join(u',').toStdString() + ')';
            }
            if (want != got)
                out << "\n  box " << i + 1 << ": expected " << want << ", shown " << got;
        }
        if (model_.Closed())
            return out.str().empty() ? std::nullopt : std::optional(out.str().substr(3));
        for (QWidget *w : controls_) {
            const int id = Id(w);
            const std::string &name = model_.Name(id);
            const bool enabled = !w->testAttribute(Qt::WA_ForceDisabled);
            if (enabled != model_.Enabled(id))
                out << "\n  " << name
                    << (model_.Enabled(id) ? " should be enabled" : " should be disabled");
            if (auto *box = dynamic_cast<QAbstractButton *>(w);
                box && box->isCheckable() && box->isChecked() != model_.Checked(id))
                out << "\n  " << name
                    << (model_.Checked(id) ? " should be checked" : " should be unchecked");
            if (auto *edit = dynamic_cast<vcl::TEdit *>(w)) {
                const std::u16string shown = edit->text().toStdU16String();
                if (shown != model_.Text(id))
                    out << "\n  " << name << " shows " << Shown(shown) << ", expected "
                        << Shown(model_.Text(id));
            }
            if (auto *labelled = dynamic_cast<vcl::TLabeledEdit *>(w);
                labelled && labelled->EditLabel()->isEnabled() != model_.Enabled(id))
                out << "\n  the label of " << name << " does not follow its edit";
        }
        QWidget *focus = QApplication::focusWidget();
        if (focus && focus->window() != form_.get())
            focus = nullptr;
        if (Id(focus) != model_.Focus())
            out << "\n  the focus is on " << FocusName(focus) << ", expected on "
                << (model_.Focus() < 0 ? std::string("(none)") : model_.Name(model_.Focus()));
        if (out.str().empty())
            return std::nullopt;
        out << "\n  module fields:";
        for (const char *name : {"E_Vm", "E_Im", "E_Voc", "E_Isc", "E_eficiencia", "E_TONC",
                                 "E_irradiancia", "E_Ta", "E_FF", "E_Ac"})
            out << ' ' << name << '=' << Shown(model_.Text(model_.Find(name)));
        return "the window differs from what the user should see:" + out.str();
    }

    BoxAnswerer boxes_;
    std::unique_ptr<TF_parametrosCelula> form_;
    model::Window model_;
    std::vector<QWidget *> controls_;
    std::map<QWidget *, int> ids_;
    std::string diverged_;
};

std::vector<Action> RandomActions(std::uint64_t seed, std::size_t count,
                                  const std::vector<QWidget *> &controls)
{
    std::mt19937_64 rng(seed);
    auto pick = [&rng](std::size_t n) {
        return static_cast<int>(rng() % static_cast<std::uint64_t>(n));
    };
    // Where a user mostly goes: the fields, the buttons, the switches and the
    // unit selectors; "&SALIR" (which ends the session) seldom.
    std::vector<int> buttons, fields;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QWidget *w = controls[i];
        if (dynamic_cast<QLineEdit *>(w))
            fields.push_back(static_cast<int>(i));
        if (dynamic_cast<QAbstractButton *>(w) && w->objectName() != QStringLiteral("B_salir"))
            buttons.push_back(static_cast<int>(i));
    }
    const Answer answers[]
            = {Answer::ClickButton, Answer::Enter, Answer::Escape, Answer::Space, Answer::CloseBox};
    const std::size_t usual = Corpus().size() - 4; // the last four are 100,000 characters long
    std::vector<Action> actions;
    actions.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Action a{};
        a.answer = answers[pick(5)];
        const int roll = pick(1000);
        if (roll < 5) { // anything at all, "&SALIR" and the labels included
            a.kind = Kind::Click;
            a.target = pick(controls.size());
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
        } else if (roll < 800) {
            a.kind = Kind::Key;
            a.key = pick(std::size(kKeys));
            const int m = pick(20);
            a.modifiers = m < 14   ? Qt::NoModifier
                          : m < 17 ? Qt::AltModifier
                          : m < 19 ? Qt::ShiftModifier
                                   : Qt::ControlModifier;
            if (kKeys[a.key] == Qt::Key_S && pick(20) != 0)
                a.key = 0; // "&SALIR" seldom
        } else {
            a.kind = pick(10) == 0 ? Kind::Paste : Kind::Type;
            a.target = fields[static_cast<std::size_t>(pick(fields.size()))];
            a.replace = pick(4) != 0;
            a.text = a.kind == Kind::Paste ? pick(Corpus().size())
                     : pick(3) == 0        ? pick(usual)
                                           : pick(12); // mostly good numbers
        }
        actions.push_back(a);
    }
    return actions;
}

// The shortest failing list found by removing chunks while it still fails.
std::vector<Action> Shrink(Session &session, std::vector<Action> actions)
{
    std::size_t failedAt = actions.size() - 1;
    if (session.Run(actions, &failedAt))
        actions.resize(failedAt + 1);
    for (std::size_t chunk = actions.size() / 2; chunk >= 1; chunk /= 2) {
        for (std::size_t start = 0; start + chunk <= actions.size();) {
            std::vector<Action> candidate(actions.begin(),
                                          actions.begin() + static_cast<long>(start));
            candidate.insert(candidate.end(), actions.begin() + static_cast<long>(start + chunk),
                             actions.end());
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

std::uint64_t EnvNumber(const char *name, std::uint64_t fallback)
{
    const QByteArray v = qgetenv(name);
    bool ok = false;
    const std::uint64_t n = v.toULongLong(&ok);
    return ok ? n : fallback;
}

TEST(RandomUser, KeepsEveryRuleThroughTwentyThousandActions)
{
    const std::uint64_t seed = EnvNumber("QUENVARO_RANDOM_SEED", 20261216);
    const std::size_t total = EnvNumber("QUENVARO_RANDOM_ACTIONS", 20000);
    constexpr std::size_t kEpisode = 2500; // a fresh window now and then
    const auto started = std::chrono::steady_clock::now();
    Session session;
    session.Run({}, nullptr);
    std::size_t done = 0;
    for (std::uint64_t episode = 0; done < total; ++episode) {
        const std::size_t n = std::min(kEpisode, total - done);
        const std::vector<Action> actions = RandomActions(seed + episode, n, session.Controls());
        std::size_t failedAt = 0;
        if (auto broken = session.Run(actions, &failedAt)) {
            const std::vector<Action> shortest = Shrink(session, actions);
            std::ostringstream list;
            for (const Action &a : shortest)
                list << "\n  " << Describe(a, session.Controls());
            const std::string shortBroken = session.Run(shortest, nullptr).value_or("(passes)");
            FAIL() << *broken << "\nseed " << seed << " episode " << episode << " (seed "
                   << seed + episode << "), action " << failedAt << " of " << n << "\nshortest ("
                   << shortest.size() << " actions):" << list.str()
                   << "\nwhich ends in: " << shortBroken;
        }
        done += n;
    }
    const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("random user: %zu actions, seed %llu, %.1f s\n", done,
                static_cast<unsigned long long>(seed), seconds);
    for (const auto &[text, count] : session.boxCounts)
        std::printf("  %6d x %s\n", count, text.toUtf8().constData());
    for (const auto &[field, count] : session.resultsWritten)
        std::printf("  %6d results in %s\n", count, field.toUtf8().constData());
    for (const auto &[use, count] : session.usesMade)
        std::printf("  %6d x %s\n", count, use.c_str());
}

} // namespace
