// What a field does with text beyond typing: pasted and dropped text, the
// context menu with its copies, and long results.

#include "gui_fixture.h"
#include "vcl/line_edit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStyleHints>

#include <fstream>
#include <string>

namespace {

class FieldTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        Click(form->CB_datosCelula); // the module fields open
        QGuiApplication::clipboard()->clear();
    }

    // Asks for the field's context menu as the window does on a right click
    // (QTest's own clicks go to the widget directly and ask for none), runs
    // `inMenu` while it is open and closes it. Returns whether it opened.
    bool WithContextMenu(QWidget *field, const std::function<void(QMenu *)> &inMenu)
    {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                opened = true;
                inMenu(menu);
                menu->close();
            }
        });
        const QPoint at = field->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
        QApplication::sendEvent(field, &request);
        return opened;
    }

    // The module's data at standard test conditions, typed as a user does.
    void TypeModule(const char *vm, const char *im, const char *voc, const char *isc,
                    const char *efficiency)
    {
        Type(form->E_Vm, QString::fromLatin1(vm));
        Type(form->E_Im, QString::fromLatin1(im));
        Type(form->E_Voc, QString::fromLatin1(voc));
        Type(form->E_Isc, QString::fromLatin1(isc));
        Type(form->E_eficiencia, QString::fromLatin1(efficiency));
    }

    static QAction *Action(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
};

struct PastedText
{
    std::string clipboard; // UTF-8
    std::string kept; // the field's text (a character beyond Latin-1 reads '?')
};

class PasteAndDrop : public FieldTest, public testing::WithParamInterface<PastedText>
{
};

// A value copied from a spreadsheet cell or a terminal comes with a line
// break; the field keeps what stands before the first one, whichever way
// the text arrives, without a leading byte-order mark, and shows any other
// control character as the replacement character.
TEST_P(PasteAndDrop, KeepWhatStandsBeforeTheFirstLineBreak)
{
    const PastedText c = GetParam();
    const QString pasted
            = QString::fromUtf8(c.clipboard.data(), static_cast<qsizetype>(c.clipboard.size()));

    QGuiApplication::clipboard()->setText(pasted);
    Type(form->E_Isc, QString());
    QTest::keyClick(form->E_Isc, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->E_Isc->Text(), c.kept) << "Ctrl+V";

    Type(form->E_Voc, QString());
    EXPECT_TRUE(WithContextMenu(form->E_Voc, [](QMenu *menu) {
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String("edit-paste"))
                a->trigger();
    }));
    EXPECT_EQ(form->E_Voc->Text(), c.kept) << "the menu's paste";

    Type(form->E_Vm, QString());
    QMimeData data;
    data.setText(pasted);
    const QPoint at = form->E_Vm->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->E_Vm, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->E_Vm, &drop);
    EXPECT_EQ(form->E_Vm->Text(), c.kept) << "a drop";
}

INSTANTIATE_TEST_SUITE_P(Texts, PasteAndDrop,
                         testing::Values(PastedText{"9.1\n", "9.1"}, PastedText{"9.1\r\n7", "9.1"},
                                         PastedText{"12.5\r", "12.5"},
                                         PastedText{"3e2\u2028x", "3e2"},
                                         PastedText{" 4.25", " 4.25"}, PastedText{"\n9", ""},
                                         PastedText{"\xEF\xBB\xBF"
                                                    "4.5",
                                                    "4.5"},
                                         PastedText{std::string("5\0"
                                                                "5",
                                                                3),
                                                    "5?5"},
                                         PastedText{"1\t2\x7F", "1?2?"}));

// What a key or an input method types goes by the shared typed-text rule:
// a control character types nothing, every other character types, a soft
// hyphen (which the stock field leaves out) among them.
TEST_F(FieldTest, KeysAndAnInputMethodTypeWhatTheTypedTextRuleKeeps)
{
    const struct
    {
        const char16_t *typed;
        const char *kept;
    } cases[] = {
            {u"5", "15"},         {u"\u0085", "1"},     {u"\u009F", "1"},
            {u"\u00AD", "1\xAD"}, {u"25\r99", "12599"}, {u"\uFEFF", "1?"},
    };
    for (const auto &c : cases) {
        // As the units stand: a conversion would take a leading U+FEFF for a byte-order mark.
        const QString typed(reinterpret_cast<const QChar *>(c.typed),
                            static_cast<qsizetype>(std::char_traits<char16_t>::length(c.typed)));
        Type(form->E_Isc, QStringLiteral("1"));
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QApplication::sendEvent(form->E_Isc, &key);
        EXPECT_EQ(form->E_Isc->Text(), c.kept) << "a key typing " << typed.toStdString();

        Type(form->E_Voc, QStringLiteral("1"));
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QApplication::sendEvent(form->E_Voc, &commit);
        EXPECT_EQ(form->E_Voc->Text(), c.kept) << "an input method's " << typed.toStdString();
    }
}

// The entries, their order, access letters and states are the shared table's.
TEST_F(FieldTest, TheMenuIsTheSharedTablesForQt)
{
    Type(form->E_Isc, QStringLiteral("3.4"));
    form->E_Isc->setSelection(0, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    const vcl::FieldMenuState state{true, form->E_Isc->isUndoAvailable(), false, true, false, false,
                                    true};
    QStringList expected, shown;
    for (const vcl::FieldMenuEntry &e : vcl::FieldMenu(vcl::MenuPlatform::Qt, state))
        expected << (e.separator ? QStringLiteral("|")
                                 : QString::fromUtf8(e.caption.data(),
                                                     static_cast<qsizetype>(e.caption.size()))
                                           + (e.enabled ? "" : "~"));
    EXPECT_TRUE(WithContextMenu(form->E_Isc, [&](QMenu *menu) {
        for (QAction *a : menu->actions())
            shown << (a->isSeparator() ? QStringLiteral("|")
                                       : a->text() + (a->isEnabled() ? "" : "~"));
    }));
    shown = shown.mid(0, expected.size()); // then the form's own entries
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(expected.contains(QStringLiteral("&Rehacer~")));
}

TEST_F(FieldTest, AResultFieldStaysDisabledAndItsMenuCopiesItsWholeText)
{
    Put(form->E_FF, "  0.75");
    ASSERT_FALSE(form->E_FF->isEnabled());
    QStringList entries;
    EXPECT_TRUE(WithContextMenu(form->E_FF, [&](QMenu *menu) {
        for (QAction *a : menu->actions())
            if (!a->isSeparator())
                entries << a->text();
        Action(menu, QStringLiteral("&Copiar"))->trigger();
    }));
    EXPECT_EQ(entries, (QStringList{QStringLiteral("&Copiar"),
                                    QStringLiteral("Copiar todos los &resultados del módulo")}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("  0.75"));
    EXPECT_FALSE(form->E_FF->isEnabled());
    EXPECT_FALSE(form->E_FF->hasFocus());
}

TEST_F(FieldTest, AnInputFieldsMenuHasTheEditCommandsAndTheResultsEntry)
{
    Type(form->E_Isc, QStringLiteral("3.4"));
    QStringList names;
    EXPECT_TRUE(WithContextMenu(form->E_Isc, [&](QMenu *menu) {
        for (QAction *a : menu->actions())
            names << a->objectName();
        EXPECT_NE(Action(menu, QStringLiteral("Copiar todos los &resultados del módulo")), nullptr);
    }));
    for (const char *command : {"edit-cut", "edit-copy", "edit-paste", "select-all"})
        EXPECT_TRUE(names.contains(QLatin1String(command))) << command;
}

TEST_F(FieldTest, CopyingEveryResultGivesOneLabelTabValueLinePerResult)
{
    CalculateWorkedExample();

    EXPECT_TRUE(WithContextMenu(form->E_pmp2, [&](QMenu *menu) {
        Action(menu, QStringLiteral("Copiar todos los &resultados del módulo"))->trigger();
    }));
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "(FF) Factor de forma\t0.75\n"
              "(Tc) Temperatura de Célula (ºK)\t298\n"
              "(Ac) Área (m2)\t0.34\n"
              "(Pm) Máxima Potencia (W)\t51.00\n"
              "(Rm) Resistencia  para PMP\t5.67\n"
              "(Tc2) Tª Célula (ºK)\t323.00\n"
              "(Voc2) Tensión (V)\t19.94\n"
              "(Isc2) Intensidad cortocircuito (A)\t2.72\n"
              "(Pm2) Máxima Potencia (W)\t40.68\n"
              "Eficiencia con G  (%)\t14.96\n");
    // Nothing was changed by copying: the results are still where they were.
    EXPECT_EQ(form->E_pmp2->Text(), " 40.68");
    EXPECT_FALSE(form->E_pmp2->isEnabled());
}

TEST_F(FieldTest, AResultWiderThanItsFieldShowsItsLeadingDigits)
{
    TypeModule("123456789", "3e20", "20", "3.4", "15");
    Click(form->B_calcular);
    for (vcl::TEdit *f : {form->E_FF, form->E_Pm, form->E_Ac}) {
        ASSERT_GT(f->fontMetrics().horizontalAdvance(f->text()), f->width()) << FocusName(f);
        // The caret, where the field's view starts, is before the first digit.
        EXPECT_EQ(f->cursorPosition(), 0) << FocusName(f);
        EXPECT_LT(f->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 8) << FocusName(f);
    }
}

} // namespace

namespace {

long ResidentKib()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// A long text pasted into a field is kept whole, and costs nothing once it is
// gone: no undo history of its characters, no blinking caret redrawing it
// while it holds the focus, and its memory given back when it is emptied.
TEST_F(FieldTest, ALongTextIsKeptWholeAndItsCostEndsWithIt)
{
    constexpr qsizetype kLength = 2'000'000;
    const QString digits = QString(kLength - 1, u'0') + u'5';
    QStyleHints *hints = QGuiApplication::styleHints();
    const int flashTime = hints->cursorFlashTime();
    Click(form->Cb_temperaturas); // the Celsius field takes the focus
    ASSERT_EQ(Focused(), form->E_centigrados);
    QTest::qWait(50);
    [[maybe_unused]] const long before = ResidentKib();

    QGuiApplication::clipboard()->setText(digits + QStringLiteral("\n"));
    QTest::keyClick(form->E_centigrados, Qt::Key_V, Qt::ControlModifier);
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(form->E_centigrados->text(), digits);
    EXPECT_FALSE(form->E_centigrados->isUndoAvailable());
    EXPECT_EQ(hints->cursorFlashTime(), 0) << "the caret blinks over a long text";

    Click(form->B_convertir);
    EXPECT_EQ(form->E_kelvin->Text(), "278.00");
    EXPECT_EQ(hints->cursorFlashTime(), flashTime) << "the caret stays still elsewhere";

    Click(form->E_centigrados);
    QTest::keyClick(form->E_centigrados, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->E_centigrados, Qt::Key_Delete);
    EXPECT_TRUE(form->E_centigrados->text().isEmpty());
    EXPECT_EQ(hints->cursorFlashTime(), flashTime);
    QTest::qWait(50);
#if !defined(__SANITIZE_ADDRESS__) && !defined(QUENVARO_UNDER_EMULATOR)
    // The sanitizer's allocator keeps what is freed, and under qemu the
    // resident memory is the emulator's, which keeps what the program gives
    // back; measured natively, without the sanitizer.
    EXPECT_LT(ResidentKib() - before, 50 * 1024) << "KiB kept after the field was emptied";
#endif
}

} // namespace
