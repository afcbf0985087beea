/*
 * Runs the keyboard, the focus, closing and placement of a top-level Qt window. Controls are
 * registered first, then FinishCreation fixes the depth-first walk that Tab follows; arrow keys
 * and access letters read the registration list directly. An event filter on the whole application
 * sees key presses before the target widget does and passes them to HandleKey, whose true result
 * keeps them from that widget. Show, paint, move and activation events drive the centring and the
 * first focus, and a close request from the window system ends in Close.
 */
#include "form.h"

#include "application.h"
#include "controls.h"
#include "style.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace vcl {

namespace {

bool IsLabel(const QWidget *w)
{
    return dynamic_cast<const QLabel *>(w) != nullptr;
}

bool IsGroupBox(const QWidget *w)
{
    return dynamic_cast<const QGroupBox *>(w) != nullptr;
}

bool IsEdit(const QWidget *w)
{
    return dynamic_cast<const QLineEdit *>(w) != nullptr;
}

// Asked at each Tab press, because a radio button's answer changes with its state: Tab stops at
// the checked one and passes over the rest. Group boxes stay in the walk but are refused here.
bool IsTabStop(const QWidget *w)
{
    if (IsLabel(w) || IsGroupBox(w))
        return false;
    if (auto *radio = dynamic_cast<const QRadioButton *>(w))
        return radio->isChecked();
    return true;
}

// Reads the key code first, since Alt or Ctrl can change or empty the text of a key event; Qt's
// codes for A to Z and 0 to 9 equal their characters. The text serves for other characters, so "ñ"
// gives "Ñ". A key without a single printable character, such as F1, gives a null QChar.
QChar LetterOf(const QKeyEvent *key)
{
    if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
        return QChar(key->key());
    if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
        return QChar(key->key());
    const QString text = key->text();
    return text.size() == 1 && text[0].isPrint() ? text[0].toUpper() : QChar();
}

} // namespace

TForm::TForm() : QWidget(nullptr, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setPalette(ReadableDisabledColours(QApplication::palette(this)));
    // The filter sits on the application, so it also receives events of other windows; eventFilter
    // compares window() with this form to leave those alone.
    qApp->installEventFilter(this);
}

TForm::~TForm()
{
    qApp->removeEventFilter(this);
}

// A form that is not the main one is only hidden, so it keeps its controls and shownOnce_, and
// showing it again does not centre it again.
void TForm::Close()
{
    if (Application.MainForm() == this)
        Application.Terminate(); // the window stays until the loop takes the request
    else
        hide();
}

// The order of calls matters: it settles equal tab orders and decides which control is offered an
// access letter first. A negative tabOrder keeps a control out of Tab and the arrow keys, but not
// out of the access letters.
void TForm::RegisterControl(QWidget *control, int tabOrder)
{
    created_.push_back({control, tabOrder});
}

std::vector<QWidget *> TForm::SiblingsInTabOrder(QWidget *parent) const
{
    std::vector<Entry> siblings;
    for (const Entry &e : created_)
        if (e.control->parentWidget() == parent && e.tabOrder >= 0)
            siblings.push_back(e);
    // The sort must be stable so that equal tab orders keep their creation order: A with 2, B with
    // 0, C with 0 and D with -1 give B, C, A.
    std::stable_sort(siblings.begin(), siblings.end(),
                     [](const Entry &a, const Entry &b) { return a.tabOrder < b.tabOrder; });
    std::vector<QWidget *> result;
    for (const Entry &e : siblings)
        result.push_back(e.control);
    return result;
}

// Lists each child of the form, a group box being followed at once by its own children; it goes no
// deeper than that. Call it after the last RegisterControl, because Tab uses this stored list and
// would not see a later control.
void TForm::FinishCreation()
{
    depthFirst_.clear();
    for (QWidget *child : SiblingsInTabOrder(this)) {
        depthFirst_.push_back(child);
        if (IsGroupBox(child))
            for (QWidget *inner : SiblingsInTabOrder(child))
                depthFirst_.push_back(inner);
    }
    // Qt's own chain in the same order, for its choice of a focus on activation.
    const std::vector<QWidget *> cycle = TabCycle();
    // Each call links one neighbouring pair, so a cycle of no or one control needs none.
    for (std::size_t i = 1; i < cycle.size(); ++i)
        QWidget::setTabOrder(cycle[i - 1], cycle[i]);
}

std::vector<QWidget *> TForm::TabCycle() const
{
    std::vector<QWidget *> cycle;
    std::copy_if(depthFirst_.begin(), depthFirst_.end(), std::back_inserter(cycle),
                 [](QWidget *w) { return !IsGroupBox(w); });
    return cycle;
}

void TForm::SelectNext(bool forward)
{
    const auto n = static_cast<std::ptrdiff_t>(depthFirst_.size());
    if (n == 0)
        return;
    const auto at = std::find(depthFirst_.begin(), depthFirst_.end(), focusWidget());
    // With no focused control in the walk, the start lies just outside it: -1 forward makes the
    // first step land on 0, and n backward makes it land on n - 1.
    std::ptrdiff_t start = at == depthFirst_.end() ? (forward ? -1 : n) : at - depthFirst_.begin();
    for (std::ptrdiff_t step = 1; step <= n; ++step) {
        // The remainder can be negative in C++, hence the added n: from 0 backward among 4
        // controls, -1 % 4 is -1, and (-1 + 4) % 4 is 3. Step n comes back to the start, so a lone
        // tab stop is found again.
        const std::ptrdiff_t i = ((start + (forward ? step : -step)) % n + n) % n;
        QWidget *w = depthFirst_[static_cast<std::size_t>(i)];
        if (IsTabStop(w) && CanFocus(w)) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// Unlike SelectNext it does not ask IsTabStop, so the arrow keys can reach an unchecked radio
// button or a group box. A control registered with a negative tab order is not in the list, and
// the focus then stays put.
void TForm::MoveAmongSiblings(QWidget *from, bool forward)
{
    const std::vector<QWidget *> siblings = SiblingsInTabOrder(from->parentWidget());
    const auto n = static_cast<std::ptrdiff_t>(siblings.size());
    const auto at = std::find(siblings.begin(), siblings.end(), from);
    if (at == siblings.end())
        return;
    for (std::ptrdiff_t step = 1; step < n; ++step) {
        // Adding n twice keeps the sum positive before the remainder: from 0 of 3 backward, the
        // first step gives (0 - 1 + 6) % 3 = 2.
        const std::ptrdiff_t i = ((at - siblings.begin()) + (forward ? step : -step) + n * 2) % n;
        QWidget *w = siblings[static_cast<std::size_t>(i)];
        if (!CanFocus(w))
            continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // The focus has already moved, so code run by SetChecked finds this radio button focused.
        if (auto *radio = dynamic_cast<TRadioButton *>(w))
            Guarded([radio] { radio->SetChecked(true); });
        return;
    }
}

// The first control in creation order that has the letter and can take the focus wins; a disabled
// one is passed over, so a later control with the same letter can still take it. Returns whether
// one was found.
bool TForm::OfferAccessKey(QChar letter)
{
    auto takes = [letter](QWidget *w) {
        QString caption;
        if (auto *button = dynamic_cast<QAbstractButton *>(w))
            caption = button->text();
        return !caption.isEmpty() && AccessLetter(caption) == letter.toUpper() && CanFocus(w);
    };
    auto take = [](QWidget *w) {
        if (auto *button = dynamic_cast<TButton *>(w)) {
            button->click(); // the focus stays where it is
        } else if (auto *other = dynamic_cast<QAbstractButton *>(w)) {
            other->setFocus(Qt::ShortcutFocusReason);
            other->click();
        }
    };
    for (const Entry &top : created_) {
        // A control inside a group box is skipped here and tried when its group box comes up, so
        // the search follows the form's top level.
        if (top.control->parentWidget() != this)
            continue;
        if (!IsGroupBox(top.control)) {
            if (takes(top.control)) {
                take(top.control);
                return true;
            }
            continue;
        }
        // Inside a group box: its labels first, then its other controls.
        for (bool labels : {true, false})
            for (const Entry &inner : created_)
                if (inner.control->parentWidget() == top.control && IsLabel(inner.control) == labels
                    && takes(inner.control)) {
                    take(inner.control);
                    return true;
                }
    }
    return false;
}

// True means the key is used up, even when nothing happened; false lets Qt deliver it to the
// widget as usual.
bool TForm::HandleKey(QKeyEvent *key)
{
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    QWidget *focus = focusWidget();
    // focusWidget() also remembers a child while the window is inactive; only a child that really
    // holds the focus counts.
    if (focus && !focus->hasFocus())
        focus = nullptr;

    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Qt usually reports Shift+Tab as Key_Backtab, but Key_Tab with Shift goes backward too.
        if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            SelectNext(key->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        return true; // Ctrl+Tab does nothing
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (focus && IsEdit(focus) && !(mods & Qt::AltModifier))
            return false; // the caret moves
        if (focus && !(mods & Qt::AltModifier))
            MoveAmongSiblings(focus, key->key() == Qt::Key_Right || key->key() == Qt::Key_Down);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Holding Enter down clicks once, since the repeated presses are ignored. The cast gives
        // null when nothing is focused.
        if (auto *button = dynamic_cast<TButton *>(focus); button && !key->isAutoRepeat())
            button->click();
        return true; // there is no default button
    case Qt::Key_Escape:
        return true; // there is no cancel button
    default:
        break;
    }

    const QChar letter = LetterOf(key);
    if (letter.isNull())
        return false;
    if (mods & Qt::AltModifier) {
        OfferAccessKey(letter);
        return true; // Alt+letter never types
    }
    // Combinations such as Ctrl+C go on to the focused field.
    if (mods & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    if (focus && IsEdit(focus))
        return false; // in an edit field the letter is typed
    // A character that no control claims goes on to the focused widget, which is how Space still
    // presses a focused button.
    return OfferAccessKey(letter);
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
    // Qt hands a key to the native window object before the widget, and the cast drops that first
    // pass so the key is not handled twice. While a modal window is open its keys are left to it.
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target || target->window() != this || QApplication::activeModalWidget())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep Qt's shortcut machinery out of Alt+letter: the form handles it.
        if (key->modifiers() & Qt::AltModifier && !LetterOf(key).isNull()) {
            // Accepting the override makes Qt send the same key again as an ordinary KeyPress,
            // which then reaches HandleKey.
            event->accept();
            return true;
        }
        return false;
    }
    bool handled = false;
    Guarded([&] { handled = HandleKey(key); });
    return handled;
}

void TForm::FocusFirstIfNone()
{
    QWidget *focus = focusWidget();
    if (!focus || !CanFocus(focus))
        SelectNext(true);
}

bool TForm::event(QEvent *event)
{
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        FocusFirstIfNone();
    // The frame can become known at any of these events, so each one tries again; once the
    // centring has succeeded the call returns at once.
    if (event->type() == QEvent::Paint || event->type() == QEvent::WindowActivate
        || event->type() == QEvent::Move)
        CentreOnceTheFrameIsKnown();
    return result;
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    CentreOnScreen();
}

// On a 1920 by 1080 screen an outer size of 406 by 330 gives left 757 and top 375; if that screen
// begins at x 1920, the window goes to 2677. The lower bound of 0 keeps the top left corner of an
// oversized window on the screen.
void TForm::CentreOnScreen()
{
    // Centred by the outer size with the frame.
    if (QScreen *s = screen()) {
        const QRect screenRect = s->geometry();
        const QSize outer = frameGeometry().size();
        const int left = std::max(0, (screenRect.width() - outer.width()) / 2);
        const int top = std::max(0, (screenRect.height() - outer.height()) / 2);
        move(screenRect.x() + left, screenRect.y() + top);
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
        // Set before moving, because the move can raise another Move event that comes back here.
        centredWithFrame_ = true;
        CentreOnScreen();
    }
}

// Ignoring the event stops Qt from hiding the window itself, so Close alone decides what happens.
void TForm::closeEvent(QCloseEvent *event)
{
    // The close box, Alt+F4 and the window menu: the same path as Close.
    event->ignore();
    Close();
}

} // namespace vcl
