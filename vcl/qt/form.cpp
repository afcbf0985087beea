#include "vcl/qt/form.h"

#include "vcl/qt/application.h"
#include "vcl/qt/controls.h"
#include "vcl/qt/keyboard.h"
#include "vcl/qt/style.h"
#include "vcl/rules.h"

#include <QAbstractButton>

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace vcl {

namespace {

// The letter, digit or sign a key stands for, upper case; 0 for none.
char16_t LetterOf(const QKeyEvent *key)
{
    // Qt's codes for A to Z and 0 to 9 equal their characters, so the code serves even where the
    // text does not: Ctrl+A has the text U+0001 but still gives 'A' here.
    if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
        return static_cast<char16_t>(key->key());
    if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
        return static_cast<char16_t>(key->key());
    // Other keys count by the single printable character they type, so ä gives Ä, while Escape or
    // a key without text gives 0.
    const QString text = key->text();
    return text.size() == 1 && text[0].isPrint() ? text[0].toUpper().unicode() : u'\0';
}

rules::Key RulesKey(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    rules::Key::Name name = rules::Key::Other;
    switch (key->key()) {
    case Qt::Key_Tab:
        name = rules::Key::Tab;
        break;
    // Qt reports Shift+Tab as a key of its own, not as Tab with Shift.
    case Qt::Key_Backtab:
        name = rules::Key::Backtab;
        break;
    case Qt::Key_Left:
        name = rules::Key::Left;
        break;
    case Qt::Key_Right:
        name = rules::Key::Right;
        break;
    case Qt::Key_Up:
        name = rules::Key::Up;
        break;
    case Qt::Key_Down:
        name = rules::Key::Down;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        name = rules::Key::Return;
        break;
    case Qt::Key_Escape:
        name = rules::Key::Escape;
        break;
    default:
        break;
    }
    // Control and Meta share one flag. The repeat flag comes from the keyboard guard when it is
    // installed, not straight from the event.
    return {name,
            LetterOf(key),
            (mods & Qt::ShiftModifier) != 0,
            (mods & (Qt::ControlModifier | Qt::MetaModifier)) != 0,
            (mods & Qt::AltModifier) != 0,
            IsAutoRepeat(key)};
}

} // namespace

TForm::TForm() : FormBase(nullptr, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setPalette(ReadableDisabledColours(QApplication::palette(this)));
    qApp->installEventFilter(this);
}

TForm::~TForm()
{
    // Filtering ends while created_ and keys_, which the filter reads, still exist.
    qApp->removeEventFilter(this);
}

void TForm::SetName(std::string_view name)
{
    setObjectName(FromUtf8(name));
}

void TForm::SetCaption(std::string_view caption)
{
    setWindowTitle(FromUtf8(caption));
}

// Call this before the form is shown, because setWindowFlags hides a visible window.
// CustomizeWindowHint drops the default buttons, so there is no maximize box. The size excludes
// the frame.
void TForm::SetFixedClientSize(int width, int height, bool minimizeBox)
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (minimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    setWindowFlags(flags);
    setFixedSize(width, height);
}

rules::Kind TForm::KindOf(const QWidget *control)
{
    return KindByClass<QGroupBox, QLabel, QLineEdit, QCheckBox, QRadioButton>(control);
}

bool TForm::IsChecked(const QWidget *control)
{
    return static_cast<const QAbstractButton *>(control)->isChecked();
}

std::u16string TForm::MarkedCaption(const QWidget *control)
{
    return std::u16string(ToUtf16(static_cast<const QAbstractButton *>(control)->text()));
}

void TForm::FinishCreation()
{
    FormBase::FinishCreation();
    // Qt's own chain in the same order, for its choice of a focus on activation.
    const std::vector<int> cycle = Keys().TabCycle();
    for (std::size_t i = 1; i < cycle.size(); ++i)
        QWidget::setTabOrder(Controls()[static_cast<std::size_t>(cycle[i - 1])],
                             Controls()[static_cast<std::size_t>(cycle[i])]);
}

void TForm::FocusBy(QWidget *control, const Command &command)
{
    // By Tab or an arrow key as Qt's own keys would (entering a field so
    // selects its text); by an access letter as Qt's shortcuts.
    if (command.what == Command::FocusAndClick)
        control->setFocus(Qt::ShortcutFocusReason);
    else
        control->setFocus(command.forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void TForm::Select(QWidget *control)
{
    static_cast<TRadioButton *>(control)->SetChecked(true);
}

void TForm::ClickControl(QWidget *control)
{
    static_cast<QAbstractButton *>(control)->click();
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu) {
        // A disabled field gets no input events, so its menu opens from here;
        // an enabled one opens its own.
        auto *field = dynamic_cast<TEdit *>(watched);
        if (!field || field->window() != this || field->isEnabled())
            return false;
        field->ShowContextMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target || target->window() != this || QApplication::activeModalWidget())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep Qt's shortcut machinery out of Alt+letter: the form handles it.
        if (key->modifiers() & Qt::AltModifier && LetterOf(key) != 0) {
            event->accept();
            return true;
        }
        return false;
    }
    // The control holding the focus now: none while the window is not active.
    QWidget *focus = focusWidget() && focusWidget()->hasFocus() ? focusWidget() : nullptr;
    bool handled = false;
    Guarded([&] { handled = Carry(KeyCommand(RulesKey(key), focus)); });
    return handled;
}

void TForm::FocusFirstIfNone()
{
    // A remembered control may have been disabled or hidden since; the focus then moves on to the
    // next one.
    QWidget *focus = focusWidget();
    if (!focus || !CanFocus(focus))
        SelectNext(true);
}

bool TForm::event(QEvent *event)
{
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        FocusFirstIfNone();
    if (event->type() == QEvent::Paint || event->type() == QEvent::WindowActivate
        || event->type() == QEvent::Move)
        CentreOnceTheFrameIsKnown();
    return result;
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing centres, so a form hidden and shown again keeps its place.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    CentreOnScreen();
}

void TForm::CentreOnScreen()
{
    // Centred by the outer size with the frame.
    if (QScreen *s = screen()) {
        // The screen's whole area, whose origin need not be 0: on a second screen starting at x =
        // 1920, a left of 400 becomes 2320.
        const QRect screenRect = s->geometry();
        const QSize outer = frameGeometry().size();
        const rules::Place place = rules::Centred(screenRect.width(), screenRect.height(),
                                                  outer.width(), outer.height());
        move(screenRect.x() + place.left, screenRect.y() + place.top);
    }
}

void TForm::CentreOnceTheFrameIsKnown()
{
    // A window manager adds its frame only once the window is mapped, after
    // the first centring: the first time the frame is known, centre again by
    // the outer size. Without a window manager there is no frame to wait for.
    if (!shownOnce_ || centredWithFrame_ || !windowHandle())
        return;
    if (!windowHandle()->frameMargins().isNull()) {
        // Set before centring, because the move sends a Move event that leads back here through
        // event.
        centredWithFrame_ = true;
        CentreOnScreen();
    }
}

void TForm::closeEvent(QCloseEvent *event)
{
    // The close box, Alt+F4 and the window menu: the same path as Close.
    event->ignore();
    // With the event ignored, Qt does not hide the window itself, and Close alone decides between
    // hiding and ending.
    Close();
}

} // namespace vcl
