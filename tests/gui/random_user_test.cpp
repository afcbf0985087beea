// A seeded random user: clicks on any control (enabled or not), keys, access
// letters, typed and pasted texts good and bad, and every box answered in one
// of the ways a user can. After every action the window must still keep the
// rules it promises. On a failure the test prints the seed and the shortest
// list of actions it could find that still fails.
//
//   QUENVARO_RANDOM_ACTIONS  number of actions (default 20000)
//   QUENVARO_RANDOM_SEED     seed (default: a fixed one, so CI runs repeat)

#include "core/decimal_text.h"
#include "gui_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

namespace {

enum class Kind { Click, Key, Type, Paste, Fill, Use };

// The whole uses a user makes of the window, each a run of clicks and typing.
const char *const kUses[]
        = {"the STC calculation",      "both calculations",   "the clear button",
           "a temperature conversion", "an area calculation", "an area conversion"};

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

std::set<QString> AllowedMessages()
{
    return {"Introduzca los datos necesarios",
            "Introduzca datos válidos",
            "Introduzca el valor de temperatura conocido",
            "Introduzca un valor de temperatura válido",
            "Introduzca valores adecuados",
            "Introduzca un valor de superficie válido",
            "Introduzca el valor de superficie en metros cuadrados",
            "Introduzca el valor de superficie en centímetros cuadrados",
            "Introduzca el valor de superficie en milímetros cuadrados"};
}

std::set<QString> AllowedFaults()
{
    return {"Operación de coma flotante no válida.", "División de coma flotante por cero.",
            "Desbordamiento de coma flotante."};
}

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

// Runs a list of actions on a fresh window; returns the first broken rule.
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
        auto &f = *form_;
        controls_ = AllControls(f);
        fields_.clear();
        for (QWidget *w : controls_)
            if (auto *edit = dynamic_cast<vcl::TEdit *>(w))
                fields_.push_back(edit);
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
        for (vcl::TEdit *f : fields_)
            texts.push_back(f->text());
        return texts;
    }

    std::optional<std::string> Step(const Action &a)
    {
        boxes_.answer = a.answer;
        boxes_.seen.clear();
        const std::vector<QString> before = FieldTexts();
        lastClick_ = {before, 0};
        try {
            Perform(a);
        } catch (const std::exception &e) {
            return std::string("an exception reached the caller: ") + e.what();
        }
        auto broken = Check();
        const std::vector<QString> after = FieldTexts();
        for (std::size_t i = 0; i < after.size(); ++i)
            if (after[i] != before[i] && !fields_[i]->isEnabled())
                ++resultsWritten[fields_[i]->objectName()];
        if (!form_->isVisible()) // "&SALIR" ends the program: the next user starts anew
            Restart();
        return broken;
    }

    void Perform(const Action &a)
    {
        TF_parametrosCelula &f = *form_;
        QWidget *focus = QApplication::focusWidget();
        switch (a.kind) {
        case Kind::Click: {
            QWidget *w = controls_[static_cast<std::size_t>(a.target)];
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
            break;
        }
        case Kind::Key:
            QTest::keyClick(focus ? focus : &f, static_cast<Qt::Key>(kKeys[a.key]), a.modifiers);
            break;
        case Kind::Fill: {
            // A user entering a whole section's data, mostly good numbers.
            std::mt19937 choice(static_cast<unsigned>(a.text));
            for (vcl::TEdit *field : Section(a.target)) {
                QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
                if (QApplication::focusWidget() != field)
                    continue;
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                const std::size_t n = choice() % 10 == 0 ? Corpus().size() - 4 : 12;
                TypeText(field, Corpus()[choice() % n]);
            }
            break;
        }
        case Kind::Use:
            Use(a);
            break;
        case Kind::Type:
        case Kind::Paste: {
            QWidget *field = controls_[static_cast<std::size_t>(a.target)];
            QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, field->rect().center());
            focus = QApplication::focusWidget();
            if (a.replace && dynamic_cast<QLineEdit *>(focus))
                QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            const QString &text = Corpus()[static_cast<std::size_t>(a.text)];
            if (a.kind == Kind::Type) {
                TypeText(focus, text);
            } else if (dynamic_cast<QLineEdit *>(focus)) {
                QGuiApplication::clipboard()->setText(text);
                QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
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
        auto click = [](QWidget *w) {
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        };
        auto press = [&](QWidget *button) {
            lastClick_ = {FieldTexts(), boxes_.seen.size()};
            click(button);
        };
        auto on = [&](vcl::TCheckBox *sectionSwitch) {
            if (!sectionSwitch->Checked())
                click(sectionSwitch);
        };
        auto fill = [&](std::initializer_list<vcl::TEdit *> fields) {
            for (vcl::TEdit *field : fields) {
                click(field);
                if (QApplication::focusWidget() != field)
                    continue;
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                const std::size_t n = choice() % 10 == 0 ? Corpus().size() - 4 : 12;
                TypeText(field, Corpus()[choice() % n]);
            }
        };
        const int unit = static_cast<int>(choice() % 3);
        ++usesMade[kUses[a.target]];
        switch (a.target) {
        case 0:
        case 1:
            on(f.CB_datosCelula);
            fill({f.E_Isc, f.E_Voc, f.E_Vm, f.E_Im, f.E_eficiencia});
            press(f.B_calcular);
            if (a.target == 1) {
                fill({f.E_TONC, f.E_irradiancia, f.E_Ta});
                press(f.B_calcular2);
            }
            break;
        case 2:
            on(f.CB_datosCelula);
            press(f.B_limpiar);
            break;
        case 3:
            on(f.Cb_temperaturas);
            click(std::array{f.RB_centigrados, f.RB_kelvin, f.RB_farenheit}[unit]);
            fill({std::array{f.E_centigrados, f.E_kelvin, f.E_farenheit}[unit]});
            press(f.B_convertir);
            break;
        case 4:
            on(f.CB_superficie);
            click(std::array{f.RB_m2, f.RB_Cm2, f.RB_mm2}[unit]);
            fill({f.LE_largo, f.LE_ancho});
            press(f.B_calcularSuperficie);
            break;
        default:
            on(f.CB_superficie);
            click(std::array{f.RB_m2, f.RB_Cm2, f.RB_mm2}[unit]);
            fill({std::array<vcl::TEdit *, 3>{f.E_m2, f.E_cm2, f.E_mm2}[unit]});
            press(f.B_convertirSuperficie);
            break;
        }
    }

    // Into an edit field, key by key, until the focus leaves it (a tab in the
    // text moves it on). Characters beyond ASCII arrive as text without a key
    // code, as an input method delivers them.
    static void TypeText(QWidget *target, const QString &text)
    {
        for (QChar c : text) {
            if (!dynamic_cast<QLineEdit *>(target) || QApplication::focusWidget() != target)
                return;
            if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
                QTest::keyClick(target, static_cast<char>(c.unicode()));
            else if (c == u'\t')
                QTest::keyClick(target, Qt::Key_Tab);
            else
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }

    std::optional<std::string> Check()
    {
        TF_parametrosCelula &f = *form_;
        if (QWidget *focus = QApplication::focusWidget();
            focus && focus->window() == &f && !(focus->isEnabled() && focus->isVisible()))
            return "the focus is on " + focus->objectName().toStdString()
                   + ", which cannot take it";

        auto section
                = [](bool on, std::initializer_list<vcl::TRadioButton *> units,
                     std::initializer_list<vcl::TEdit *> fields) -> std::optional<std::string> {
            if (!on)
                return std::nullopt;
            int selected = 0;
            auto field = fields.begin();
            for (vcl::TRadioButton *unit : units) {
                selected += unit->Checked();
                if ((*field)->isEnabled() != unit->Checked())
                    return (*field)->objectName().toStdString() + " enabled does not follow "
                           + unit->objectName().toStdString();
                ++field;
            }
            if (selected != 1)
                return std::to_string(selected) + " unit selectors selected";
            return std::nullopt;
        };
        if (auto b
            = section(f.Cb_temperaturas->Checked(), {f.RB_centigrados, f.RB_kelvin, f.RB_farenheit},
                      {f.E_centigrados, f.E_kelvin, f.E_farenheit}))
            return "temperatures: " + *b;
        if (auto b = section(f.CB_superficie->Checked(), {f.RB_m2, f.RB_Cm2, f.RB_mm2},
                             {f.E_m2, f.E_cm2, f.E_mm2}))
            return "surfaces: " + *b;

        static const std::set<QString> messages = AllowedMessages();
        static const std::set<QString> faults = AllowedFaults();
        // Only the last handler's message counts for what it changed: a whole
        // use types into fields before it presses its button.
        bool userError = false;
        std::size_t seenIndex = 0;
        for (const SeenBox &box : boxes_.seen) {
            if (box.caption != QStringLiteral("Quenvaro"))
                return "a box captioned " + box.caption.toStdString();
            const bool isError = box.icon == QMessageBox::Critical;
            if (isError ? !faults.contains(box.text) : !messages.contains(box.text))
                return "a box with the text \"" + box.text.toStdString() + '"';
            if (box.buttons.size() != 1 || box.buttons[0] != QStringLiteral("Aceptar"))
                return "a box without its one button \"Aceptar\"";
            userError = userError || (!isError && seenIndex++ >= lastClick_.boxesBefore);
            ++boxCounts[box.text];
        }
        const std::vector<QString> &before = lastClick_.fields;
        if (userError && FieldTexts() != before) {
            std::string changed;
            const std::vector<QString> after = FieldTexts();
            for (std::size_t i = 0; i < after.size(); ++i)
                if (after[i] != before[i])
                    changed += ' ' + fields_[i]->objectName().toStdString() + " \""
                               + before[i].left(20).toStdString() + "\" -> \""
                               + after[i].left(20).toStdString() + '"';
            return "a handler that stopped on \"" + boxes_.seen.back().text.toStdString()
                   + "\" changed a field:" + changed;
        }

        static const QRegularExpression fixed(QStringLiteral(R"(^ *-?\d+\.\d\d$)"));
        static const QRegularExpression scientific(QStringLiteral(R"(^ ?[ -]\d\.\dE[+-]\d{4}$)"));
        static const QRegularExpression special(QStringLiteral(R"(^  [+-]Inf$|^   Nan$)"));
        for (vcl::TEdit *result : {f.E_FF, f.E_Tc, f.E_Ac, f.E_Pm, f.E_Rm, f.E_Tc2, f.E_Voc2,
                                   f.E_Isc2, f.E_pmp2, f.E_eficiencia2}) {
            const QString t = result->text();
            if (t.isEmpty() || (result == f.E_Tc && t == QStringLiteral("298")))
                continue;
            if (t.size() < 6
                || !(fixed.match(t).hasMatch() || scientific.match(t).hasMatch()
                     || special.match(t).hasMatch()))
                return result->objectName().toStdString() + " holds \"" + t.toStdString() + '"';
        }
        return std::nullopt;
    }

    // The fields and the boxes seen before an action's last click.
    struct BeforeClick
    {
        std::vector<QString> fields;
        std::size_t boxesBefore;
    };
    BeforeClick lastClick_;
    BoxAnswerer boxes_;
    std::unique_ptr<TF_parametrosCelula> form_;
    std::vector<QWidget *> controls_;
    std::vector<vcl::TEdit *> fields_;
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
            a.kind = pick(50) == 0 ? Kind::Paste : Kind::Type;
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
            FAIL() << *broken << "\nseed " << seed << " episode " << episode << " (seed "
                   << seed + episode << "), action " << failedAt << " of " << n << "\nshortest ("
                   << shortest.size() << " actions):" << list.str();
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
