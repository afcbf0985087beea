#include "vcl/qt/controls.h"

#include "vcl/choice.h"
#include "vcl/line_edit.h"
#include "vcl/qt/application.h"
#include "vcl/qt/form.h"
#include "vcl/qt/style.h"
#include "vcl/rules.h"
#include "vcl/texts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStyleHints>
#include <QTimer>

#include <algorithm>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vcl {

bool CanFocus(const QWidget *control)
{
    return control->isEnabled() && control->isVisible();
}

void SetControlEnabled(QWidget *control, bool enabled)
{
    if (enabled == !control->testAttribute(Qt::WA_ForceDisabled))
        return;
    // Qt would hand the focus on to the next control; here nothing keeps it.
    if (!enabled && control->window()->focusWidget() == control)
        control->clearFocus();
    control->setEnabled(enabled);
}

void SetFocusTo(QWidget *control)
{
    if (!CanFocus(control))
        throw EInvalidOperation(std::string(texts::kCannotFocus));
    if (control->window()->focusWidget() == control && control->hasFocus())
        return;
    // A keyboard-like reason: entering an edit field this way selects its text.
    control->setFocus(Qt::TabFocusReason);
}

void SetControlName(QWidget *control, std::string_view name)
{
    control->setObjectName(FromUtf8(name));
}

void SetControlFont(QWidget *control, const TFont &font)
{
    control->setFont(WindowsFont(QString::fromLatin1(font.family), font.pixels, font.bold));
}

void SetAccessibleText(QWidget *control, std::string_view name, std::string_view description)
{
    control->setAccessibleName(FromUtf8(name));
    if (!description.empty())
        control->setAccessibleDescription(FromUtf8(description));
}

TLabel::TLabel(QWidget *parent) : TControl<QLabel>(parent)
{
    setTextFormat(Qt::PlainText);
}

void TLabel::SetCaption(const QString &caption)
{
    setText(caption);
    // One line of text: its advance by the font's height, each rounded up, as
    // QLabel's own size hint gives them; that hint lays the text out for
    // wrapping, which costs a fifth of start-up.
    const QFontMetricsF metrics(font());
    resize(static_cast<int>(std::ceil(metrics.horizontalAdvance(caption))),
           static_cast<int>(std::ceil(metrics.height())));
}

TEdit::TEdit(QWidget *parent) : TControl<QLineEdit>(parent)
{
    // A field holds any length of text.
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, [this] { TrackLongText(); });
}

namespace {
void HoldLongText(bool held);
} // namespace

TEdit::~TEdit()
{
    if (quietCaret_)
        QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
    if (heldLongText_)
        HoldLongText(false);
}

void TEdit::focusOutEvent(QFocusEvent *event)
{
    TControl<QLineEdit>::focusOutEvent(event);
    TrackLongText();
}

std::string TEdit::Text() const
{
    return rules::FieldText(ToUtf16(text()));
}

void TEdit::SetText(std::string_view text)
{
    const QString next = FromUtf16(rules::FromFieldText(text));
    if (next == this->text())
        return;
    setText(next);
    // A result wider than its field shows its leading digits, not its tail;
    // a disabled field cannot be scrolled to them.
    setCursorPosition(0);
}

QString PastedLine(const QString &text)
{
    return FromUtf16(rules::PastedLine(ToUtf16(text)));
}

QString TypedText(const QString &text)
{
    return FromUtf16(rules::TypedText(ToUtf16(text)));
}

void CopyToClipboard(const QString &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    if (clipboard->supportsSelection())
        clipboard->setText(text, QClipboard::Selection);
}

void TEdit::PasteLine(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    const QString line = PastedLine(QGuiApplication::clipboard()->text(mode));
    if (line.isEmpty() && !hasSelectedText())
        return;
    Insert(line);
}

void TEdit::Insert(const QString &text)
{
    if (text.size() < kLongText && selectionLength() < kLongText)
        insert(text);
    else
        ReplaceSelection(text);
}

void TEdit::ReplaceSelection(const QString &with)
{
    // One replacement of the whole text: the field's own editing keeps every
    // character it inserts or removes in its undo history, tens of bytes
    // each, for as long as the window lives. A long text is not undone.
    const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype end = start + selectionLength();
    const QString current = text();
    setText(current.first(start) + with + current.sliced(end));
    setCursorPosition(static_cast<int>(start + with.size()));
}

namespace {

// A long text's line is laid out in buffers of hundreds of megabytes, made
// anew on every change of the text or of its selection. Taken fresh from the
// system each time, every page of them is faulted in and cleared again, which
// is most of the cost; kept in the heap they are reused. So while any field
// holds a long text the allocator keeps large blocks in its heap; once none
// does, it hands them back as it frees them, and what is already free goes
// back too: the allocator would otherwise keep it for the process's lifetime.
void HoldLongText(bool held)
{
#if defined(__GLIBC__)
    static int holders = 0;
    holders += held ? 1 : -1;
    if (held && holders == 1) {
        constexpr int kLarge = 1 << 30;
        mallopt(M_MMAP_THRESHOLD, kLarge);
        mallopt(M_TRIM_THRESHOLD, kLarge);
    } else if (!held && holders == 0) {
        constexpr int kUsual = 128 * 1024; // the allocator's own starting values
        mallopt(M_MMAP_THRESHOLD, kUsual);
        mallopt(M_TRIM_THRESHOLD, kUsual);
        // Deferred as well, so that the field's own buffers are released first.
        malloc_trim(0);
        QTimer::singleShot(0, [] { malloc_trim(0); });
    }
#else
    (void)held;
#endif
}

} // namespace

void TEdit::TrackLongText()
{
    // The caret's blinking redraws the field, and a field redraws its whole
    // line: with a long text in the focused field the program would never be
    // idle. Such a field's caret stays on instead. When a long text is gone,
    // the memory it took goes back.
    QStyleHints *hints = QGuiApplication::styleHints();
    const bool quiet = hasFocus() && text().size() >= kLongText;
    if (quiet && !quietCaret_) {
        flashTime_ = hints->cursorFlashTime();
        hints->setCursorFlashTime(0);
    } else if (!quiet && quietCaret_) {
        hints->setCursorFlashTime(flashTime_);
    }
    quietCaret_ = quiet;
    const bool longText = text().size() >= kLongText;
    if (longText != heldLongText_)
        HoldLongText(longText);
    heldLongText_ = longText;
}

void TEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        PasteLine(QClipboard::Clipboard);
        event->accept();
        return;
    }
    // A key that types (without Ctrl, Alt or Meta) types what the shared
    // rule keeps of its text; one that types only control characters is a
    // key of the field's own (Backspace, Delete, Enter).
    const QString typed = event->text();
    const bool types
            = !typed.isEmpty()
              && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (types && !isReadOnly()) {
        if (const QString kept = TypedText(typed); !kept.isEmpty()) {
            Insert(kept);
            event->accept();
            return;
        }
    }
    // A long selection deleted or cut goes in one replacement.
    if (!isReadOnly() && selectionLength() >= kLongText) {
        const bool removes = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace
                             || event->matches(QKeySequence::Cut);
        if (removes) {
            if (event->matches(QKeySequence::Cut))
                CopyToClipboard(selectedText());
            ReplaceSelection(QString());
            event->accept();
            return;
        }
    }
    TControl<QLineEdit>::keyPressEvent(event);
}

void TEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // An input method's commit goes by the typed-text rule too.
    const QString kept = TypedText(event->commitString());
    if (kept == event->commitString()) {
        TControl<QLineEdit>::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    TControl<QLineEdit>::inputMethodEvent(&filtered);
    event->setAccepted(filtered.isAccepted());
}

void TEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the X11 selection.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        PasteLine(QClipboard::Selection);
        event->accept();
        return;
    }
    TControl<QLineEdit>::mouseReleaseEvent(event);
}

void TEdit::dropEvent(QDropEvent *event)
{
    const QMimeData *dropped = event->mimeData();
    const QString line = PastedLine(dropped->text());
    if (!dropped->hasText() || line == dropped->text()) {
        TControl<QLineEdit>::dropEvent(event);
        return;
    }
    // The same drop, carrying only what a field keeps of it.
    QMimeData first;
    first.setText(line);
    QDropEvent cut(event->position(), event->possibleActions(), &first, event->buttons(),
                   event->modifiers(), event->type());
    cut.setDropAction(event->dropAction());
    TControl<QLineEdit>::dropEvent(&cut);
    event->setDropAction(cut.dropAction());
    event->setAccepted(cut.isAccepted());
}

void TEdit::contextMenuEvent(QContextMenuEvent *event)
{
    ShowContextMenu(event->globalPos());
    event->accept();
}

void TEdit::ShowContextMenu(const QPoint &globalPos)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const FieldMenuState state{Enabled() && isEnabled(),
                               isUndoAvailable(),
                               isRedoAvailable(),
                               hasSelectedText(),
                               selectionLength() == text().size(),
                               text().isEmpty(),
                               !clipboard->text().isEmpty()};
    QMenu menu;
    for (const FieldMenuEntry &entry : FieldMenu(MenuPlatform::Qt, state)) {
        if (entry.separator) {
            menu.addSeparator();
            continue;
        }
        // Named as the platform names the edit commands.
        static constexpr const char *kNames[]
                = {"edit-undo",  "edit-redo",   "edit-cut",   "edit-copy",
                   "edit-paste", "edit-delete", "select-all", "edit-copy"};
        QAction *action = menu.addAction(FromUtf8(entry.caption));
        action->setObjectName(QLatin1String(kNames[static_cast<int>(entry.command)]));
        action->setEnabled(entry.enabled);
        connect(action, &QAction::triggered, this, [this, command = entry.command] {
            switch (command) {
            case FieldCommand::Undo:
                undo();
                break;
            case FieldCommand::Redo:
                redo();
                break;
            case FieldCommand::Cut:
                cut();
                break;
            case FieldCommand::Copy:
                copy();
                break;
            case FieldCommand::Paste:
                PasteLine(QClipboard::Clipboard);
                break;
            case FieldCommand::Delete:
                del();
                break;
            case FieldCommand::SelectAll:
                selectAll();
                break;
            case FieldCommand::CopyAll: // a disabled field cannot be selected
                CopyToClipboard(text());
                break;
            }
        });
    }
    if (auto *form = dynamic_cast<TForm *>(window()); form && !form->FieldMenuItems().empty()) {
        menu.addSeparator();
        for (const TMenuItem &item : form->FieldMenuItems())
            connect(menu.addAction(FromUtf8(item.caption)), &QAction::triggered, this,
                    [onClick = item.onClick] { Guarded(onClick); });
    }
    menu.exec(globalPos);
}

void TEdit::focusInEvent(QFocusEvent *event)
{
    TrackLongText(); // before the field starts its caret
    TControl<QLineEdit>::focusInEvent(event);
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        selectAll();
        break;
    default: // a click places the caret; coming back to the window keeps the selection
        break;
    }
}

TLabeledEdit::TLabeledEdit(QWidget *parent) : TEdit(parent), label_(new TLabel(parent))
{
    label_->setEnabled(Enabled());
}

void TLabeledEdit::SetLabelCaption(std::string_view caption)
{
    label_->setObjectName(objectName() + QStringLiteral("_EditLabel"));
    label_->setFont(font());
    label_->SetCaption(caption);
    PlaceLabel();
}

void TLabeledEdit::setVisible(bool visible)
{
    TEdit::setVisible(visible);
    label_->setVisible(visible);
}

void TLabeledEdit::moveEvent(QMoveEvent *event)
{
    TEdit::moveEvent(event);
    PlaceLabel();
}

void TLabeledEdit::resizeEvent(QResizeEvent *event)
{
    TEdit::resizeEvent(event);
    PlaceLabel();
}

void TLabeledEdit::changeEvent(QEvent *event)
{
    TEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        label_->SetEnabled(Enabled());
}

void TLabeledEdit::PlaceLabel()
{
    label_->move(x(), y() - label_->height() - kLabelSpacing);
}

TButton::TButton(QWidget *parent) : TControl<QPushButton>(parent)
{
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (OnClick)
            Guarded(OnClick);
    });
}

void TButton::SetCaption(const QString &caption)
{
    setText(caption);
    setShortcut(QKeySequence()); // the form handles access letters itself
    FitCaption();
}

void TButton::resizeEvent(QResizeEvent *event)
{
    TControl<QPushButton>::resizeEvent(event);
    FitCaption();
}

QString ShownCaption(const QString &caption)
{
    return QString::fromStdU16String(rules::ShownCaption(ToUtf16(caption)));
}

void TButton::FitCaption()
{
    // The frame's line and two clear pixels on each side of the caption.
    constexpr double kInset = 3;
    constexpr double kTightest = -1.0; // letter spacing in pixels, no tighter
    QFont f = font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QString shown = ShownCaption(text());
    const double room = width() - 2 * kInset;
    const double advance = QFontMetricsF(f).horizontalAdvance(shown);
    if (advance > room && shown.size() > 1)
        f.setLetterSpacing(
                QFont::AbsoluteSpacing,
                std::max(kTightest, (room - advance) / static_cast<double>(shown.size() - 1)));
    if (f != font() || f.letterSpacing() != font().letterSpacing())
        setFont(f);
}

TCheckBox::TCheckBox(QWidget *parent) : TControl<QCheckBox>(parent) { }

void TCheckBox::SetCaption(const QString &caption)
{
    setText(caption);
    setShortcut(QKeySequence());
}

void TCheckBox::SetChecked(bool checked)
{
    choice::SetCheckBox(*this, checked);
}

void TCheckBox::nextCheckState()
{
    Guarded([this] { choice::ClickCheckBox(*this); });
}

namespace {

// The window keeps its radio buttons' exclusivity itself (Qt's own would not
// let it clear all three of a frame), and Qt names a checkable button that is
// not auto-exclusive a check box: to a screen reader it is still a radio
// button, checked or not, that a press selects.
class RadioButtonAccessible : public QAccessibleWidget
{
public:
    explicit RadioButtonAccessible(TRadioButton *radio)
        : QAccessibleWidget(radio, QAccessible::RadioButton)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Radio()->isChecked();
        return state;
    }
    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (Radio()->isEnabled())
            names.prepend(toggleAction());
        return names;
    }
    void doAction(const QString &action) override
    {
        if ((action == toggleAction() || action == pressAction()) && Radio()->isEnabled())
            Radio()->click();
        else
            QAccessibleWidget::doAction(action);
    }

    static QAccessibleInterface *Make(const QString &, QObject *object)
    {
        auto *radio = dynamic_cast<TRadioButton *>(object);
        return radio ? new RadioButtonAccessible(radio) : nullptr;
    }

private:
    TRadioButton *Radio() const { return static_cast<TRadioButton *>(widget()); }
};

} // namespace

TRadioButton::TRadioButton(QWidget *parent) : TControl<QRadioButton>(parent)
{
    static const bool accessible
            = (QAccessible::installFactory(&RadioButtonAccessible::Make), true);
    (void)accessible;
    setAutoExclusive(false);
    setFocusPolicy(Qt::ClickFocus);
}

void TRadioButton::DrawCheckMark(bool checked)
{
    setChecked(checked);
    setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
}

void TRadioButton::SetChecked(bool checked)
{
    choice::SetRadioButton(*this, checked, [this](auto clear) {
        for (QObject *sibling : parent()->children())
            if (auto *radio = dynamic_cast<TRadioButton *>(sibling); radio && radio != this)
                clear(*radio);
    });
}

void TRadioButton::nextCheckState()
{
    Guarded([this] { SetChecked(true); });
}

TGroupBox::TGroupBox(QWidget *parent) : TControl<QGroupBox>(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TGroupBox::focusInEvent(QFocusEvent *event)
{
    // QGroupBox hands its focus on to a child; this one keeps it.
    QWidget::focusInEvent(event); // NOLINT(bugprone-parent-virtual-call)
}

} // namespace vcl
