/*
 * Drives a real Qt window for the behaviour suite by sending it synthesised mouse, key,
 * input-method and drop events, then reading its state back. Restart builds the window and fills
 * the control list, so it comes before the calls that act on the window or read it. Controls are
 * named by their index, and Focus answers with a position in that same list. Keyboard input goes
 * to whichever widget holds the focus at that moment, while message boxes gather in boxes_ until
 * TakeBoxes hands them over.
 */
#include "qt_driver.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>

void QtDriver::Restart()
{
    // The old window is destroyed first; assigning alone would build the new one while the old
    // still existed.
    form_.reset();
    form_ = std::make_unique<TF_parametrosCelula>();
    form_->show();
    form_->activateWindow();
    // Qt reports no focus widget until a window is active, so keys sent earlier would miss their
    // field. A timeout records a failure but does not stop the set-up.
    if (!QTest::qWaitForWindowActive(form_.get()))
        ADD_FAILURE() << "the window did not become active";
    // These pointers belong to the window just built, so the list has to be refilled with every
    // new one.
    controls_ = AllControls(*form_);
    boxes_.seen.clear();
}

// Uses a temporary window that is never shown, so the names can be had before Restart. AllControls
// gives the order here as well, so name i belongs to control i.
std::vector<std::string> QtDriver::ControlNames() const
{
    TF_parametrosCelula form;
    std::vector<std::string> names;
    for (QWidget *w : AllControls(form))
        names.push_back(w->objectName().toStdString());
    return names;
}

void QtDriver::SetBoxAnswer(behaviour::BoxAnswer answer)
{
    boxes_.answer = answer;
}

std::vector<behaviour::ShownBox> QtDriver::TakeBoxes()
{
    std::vector<behaviour::ShownBox> shown;
    for (const SeenBox &b : boxes_.seen) {
        // Critical and NoIcon have their own values; another icon, such as Warning, becomes Other.
        behaviour::ShownBox s{b.caption.toStdString(),
                              b.text.toStdString(),
                              b.icon == QMessageBox::Critical ? behaviour::ShownBox::Error
                              : b.icon == QMessageBox::NoIcon ? behaviour::ShownBox::None
                                                              : behaviour::ShownBox::Other,
                              {}};
        for (const QString &button : b.buttons)
            s.buttons.push_back(button.toStdString());
        shown.push_back(s);
    }
    // Emptied so that the next call returns only boxes that opened after this one.
    boxes_.seen.clear();
    return shown;
}

QWidget *QtDriver::KeyTarget() const
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus : form_.get();
}

void QtDriver::Click(int control)
{
    QWidget *w = At(control);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

namespace {

// A text as its units stand: a conversion would take a leading U+FEFF for a
// byte-order mark and drop it.
QString Units(const std::u16string &text)
{
    // Passing the size keeps embedded null characters, and QString copies the units, so the source
    // need not outlive the result.
    return QString(reinterpret_cast<const QChar *>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

// A key of the suite as Qt's key code and modifiers.
Qt::Key CodeOf(model::Key key, char16_t character)
{
    Qt::Key code = Qt::Key_unknown;
    switch (key) {
    case model::Key::Tab:
        code = Qt::Key_Tab;
        break;
    case model::Key::Backtab:
        code = Qt::Key_Backtab;
        break;
    case model::Key::Left:
        code = Qt::Key_Left;
        break;
    case model::Key::Right:
        code = Qt::Key_Right;
        break;
    case model::Key::Up:
        code = Qt::Key_Up;
        break;
    case model::Key::Down:
        code = Qt::Key_Down;
        break;
    case model::Key::Home:
        code = Qt::Key_Home;
        break;
    case model::Key::Space:
        code = Qt::Key_Space;
        break;
    case model::Key::Return:
        code = Qt::Key_Return;
        break;
    case model::Key::Escape:
        code = Qt::Key_Escape;
        break;
    case model::Key::Backspace:
        code = Qt::Key_Backspace;
        break;
    case model::Key::Delete:
        code = Qt::Key_Delete;
        break;
    // For example 'v' (0x76) becomes 0x56, which is Qt::Key_V.
    case model::Key::Character:
        // Letter keys by their upper-case code, digits and signs by their own.
        code = static_cast<Qt::Key>(character >= u'a' && character <= u'z' ? character - 0x20
                                                                           : character);
        break;
    }
    return code;
}

Qt::KeyboardModifiers ModifiersOf(unsigned modifiers)
{
    Qt::KeyboardModifiers m;
    if (modifiers & model::kShift)
        m |= Qt::ShiftModifier;
    if (modifiers & model::kControl)
        m |= Qt::ControlModifier;
    if (modifiers & model::kAlt)
        m |= Qt::AltModifier;
    return m;
}

// The text a key gives, as a keyboard gives it: Shift types a letter's capital.
QString TextOf(model::Key key, unsigned modifiers, char16_t character)
{
    switch (key) {
    case model::Key::Character:
        return QString(QChar((modifiers & model::kShift) && character >= u'a' && character <= u'z'
                                     ? character - 0x20
                                     : character));
    case model::Key::Space:
        return QStringLiteral(" ");
    case model::Key::Return:
        return QStringLiteral("\r");
    case model::Key::Tab:
        return QStringLiteral("\t");
    case model::Key::Backspace:
        return QStringLiteral("\b");
    case model::Key::Delete:
        return QString(QChar(0x7F));
    case model::Key::Escape:
        return QString(QChar(0x1B));
    // Arrows, Home and Backtab carry no text.
    default:
        return {};
    }
}

} // namespace

void QtDriver::Press(model::Key key, unsigned modifiers, char16_t character)
{
    const Qt::Key code = CodeOf(key, character);
    const Qt::KeyboardModifiers m = ModifiersOf(modifiers);
    // keyClick takes no text and makes its own from the key code, so a shifted letter is sent with
    // its text spelled out: 'a' (0x61) goes as "A" (0x41).
    if (key == model::Key::Character && (modifiers & model::kShift) && character >= u'a'
        && character <= u'z') {
        // Shift types the capital, as a keyboard does.
        QTest::sendKeyEvent(QTest::Click, KeyTarget(), code, QString(QChar(character - 0x20)), m);
        return;
    }
    QTest::keyClick(KeyTarget(), code, m);
}

// Printable ASCII goes through QTest's char overload and Tab as a real key. Anything else, such as
// U+00F1, travels as the text of an unknown key, because that overload takes only ASCII.
void QtDriver::Type(char16_t c)
{
    QWidget *target = KeyTarget();
    if (c >= 0x20 && c < 0x7f)
        QTest::keyClick(target, static_cast<char>(c));
    else if (c == u'\t')
        QTest::keyClick(target, Qt::Key_Tab);
    else
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(QChar(c)),
                            Qt::NoModifier);
}

// Replaces the clipboard's contents and leaves the text there afterwards.
void QtDriver::Paste(const std::u16string &text)
{
    QGuiApplication::clipboard()->setText(Units(text));
    QTest::keyClick(KeyTarget(), Qt::Key_V, Qt::ControlModifier);
}

void QtDriver::Commit(const std::u16string &text, bool composed)
{
    const QString committed = Units(text);
    // A composed text first appears as preedit, which is not yet part of the field's text; the
    // commit event then puts the final string in its place.
    if (composed) {
        QInputMethodEvent composing(committed, {});
        QApplication::sendEvent(KeyTarget(), &composing);
    }
    QInputMethodEvent commit;
    commit.setCommitString(committed);
    QApplication::sendEvent(KeyTarget(), &commit);
}

bool QtDriver::Drop(const std::u16string &text)
{
    // Looked up once so that enter, move and drop all reach the same widget. The events only point
    // to the mime data, which therefore has to live until the last is sent.
    QWidget *target = KeyTarget();
    QMimeData data;
    data.setText(Units(text));
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Means that the events were sent, whether or not the widget accepted them.
    return true;
}

void QtDriver::Hold(model::Key key, unsigned modifiers, char16_t character, int repeats)
{
    // Each event to whatever holds the focus when it comes: a Tab held on
    // moves on from where the last one went.
    const Qt::Key code = CodeOf(key, character);
    const Qt::KeyboardModifiers m = ModifiersOf(modifiers);
    const QString text = TextOf(key, modifiers, character);
    QTest::simulateEvent(KeyTarget(), true, code, m, text, false);
    // Each repeat is a release and a press, both flagged as auto-repeat, between one real press
    // and one real release. Two repeats give six events, three of them presses; zero gives a plain
    // click.
    for (int i = 0; i < repeats; ++i) {
        QTest::simulateEvent(KeyTarget(), false, code, m, text, true);
        QTest::simulateEvent(KeyTarget(), true, code, m, text, true);
    }
    QTest::simulateEvent(KeyTarget(), false, code, m, text, false);
}

bool QtDriver::Closed() const
{
    return !form_->isVisible();
}

bool QtDriver::Enabled(int control) const
{
    // This attribute marks a control disabled in its own right. isEnabled() would also be false
    // for a control whose parent is disabled.
    return !At(control)->testAttribute(Qt::WA_ForceDisabled);
}

bool QtDriver::Checked(int control) const
{
    auto *button = dynamic_cast<QAbstractButton *>(At(control));
    return button && button->isChecked();
}

std::u16string QtDriver::Text(int control) const
{
    auto *edit = dynamic_cast<QLineEdit *>(At(control));
    return edit ? edit->text().toStdU16String() : std::u16string();
}

// Unlike Enabled, this is the label's effective state, parents included; a control without such a
// label gives false.
bool QtDriver::LabelEnabled(int control) const
{
    auto *labelled = dynamic_cast<vcl::TLabeledEdit *>(At(control));
    return labelled && labelled->EditLabel()->isEnabled();
}

int QtDriver::Focus() const
{
    QWidget *focus = QApplication::focusWidget();
    const auto at = std::find(controls_.begin(), controls_.end(), focus);
    // The result is -1 when nothing has the focus or when a widget outside the list has it, such
    // as a message box's button.
    return at == controls_.end() ? -1 : static_cast<int>(at - controls_.begin());
}

// The control must be a line edit. Without a selection both values are the cursor position, since
// selectionStart() would be -1.
behaviour::Caret QtDriver::CaretOf(int control) const
{
    auto *edit = dynamic_cast<QLineEdit *>(At(control));
    const auto caret = static_cast<std::size_t>(edit->cursorPosition());
    if (!edit->hasSelectedText())
        return {caret, caret};
    const auto start = static_cast<std::size_t>(edit->selectionStart());
    const auto length = static_cast<std::size_t>(edit->selectionLength());
    // The second value is the selection's other end. With 3 characters selected from 2, a caret at
    // 2 gives 5 and a caret at 5 gives 2.
    return {caret, caret == start ? start + length : start};
}
