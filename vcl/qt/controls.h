#pragma once

#include "vcl/exceptions.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <string>
#include <string_view>

namespace vcl {

using TObject = QObject;
using TNotifyEvent = std::function<void()>;

// The base every control shares, as the form refers to a control of any kind.
using TWinControl = QWidget;

// A font as the window describes it: the family it names (a metric-compatible
// stand-in where that family is missing), the character height in pixels and
// the weight.
struct TFont
{
    const char *family;
    int pixels;
    bool bold;
};

// A text of the program's own (captions, names, messages): UTF-8.
inline QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The name, place, font and accessible texts of a control of any kind.
void SetControlName(QWidget *control, std::string_view name);
void SetControlFont(QWidget *control, const TFont &font);
void SetAccessibleText(QWidget *control, std::string_view name, std::string_view description = {});

// True when the control can hold the keyboard focus: enabled and shown, and so
// are all its parents.
bool CanFocus(const QWidget *control);

// Moves the focus to `control`, or raises EInvalidOperation with
// "Una ventana invisible o desactivada no puede recibir el foco" when it
// cannot take it. Focusing the control that holds the focus changes nothing.
void SetFocusTo(QWidget *control);

// Sets a control's own enabled flag. Disabling the control that holds the
// focus leaves no control focused (Tab then starts over from the first stop).
void SetControlEnabled(QWidget *control, bool enabled);

// The operations every control shares.
template<typename QtWidget>
class TControl : public QtWidget
{
public:
    using QtWidget::QtWidget;

    // The control's own flag, whatever its parent's state.
    bool Enabled() const { return !this->testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool enabled) { SetControlEnabled(this, enabled); }
    void SetFocus() { SetFocusTo(this); }
    void SetName(std::string_view name) { SetControlName(this, name); }
    void SetFont(const TFont &font) { SetControlFont(this, font); }
    // Place and outer size, relative to the parent.
    void SetBounds(int left, int top, int width, int height)
    {
        this->setGeometry(left, top, width, height);
    }
};

class TLabel : public TControl<QLabel>
{
public:
    explicit TLabel(QWidget *parent);
    std::string Caption() const { return text().toStdString(); }
    // Sizes itself to the caption.
    void SetCaption(const QString &caption);
    void SetCaption(std::string_view caption) { SetCaption(FromUtf8(caption)); }
};

// One entry that a form adds to the context menu of every field.
struct TMenuItem
{
    std::string caption; // '&' marks the access letter
    std::function<void()> onClick;
};

// Puts a text on the clipboard (and the X11 selection where there is one).
void CopyToClipboard(const QString &text);
inline void CopyToClipboard(std::string_view text)
{
    CopyToClipboard(FromUtf8(text));
}

// A single-line field. Its text is the field text: single-byte characters
// (Latin-1; a character outside it reads as '?'), with no length limit.
// Entering it from another control by the keyboard or SetFocus selects the
// whole text; a mouse click only places the caret. Text pasted or dropped into
// it keeps what stands before its first line break, as a single-line field
// does. Every field, also a disabled one, has a context menu with "Copiar".
class TEdit : public TControl<QLineEdit>
{
public:
    explicit TEdit(QWidget *parent);
    ~TEdit() override;
    std::string Text() const;
    // True when the text has no character: a test that reads no text.
    bool TextIsEmpty() const { return text().isEmpty(); }
    // Replaces the whole text and shows its start; writing the text that is
    // there changes nothing.
    void SetText(std::string_view text);

    // The context menu at a place on the screen: the usual edit commands
    // while enabled, "Copiar" of the whole text while disabled, then the
    // form's own entries.
    void ShowContextMenu(const QPoint &globalPos);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void PasteLine(QClipboard::Mode mode);
    void ReplaceSelection(const QString &with);
    void TrackLongText();
    // From this many characters on, a text is a long one.
    static constexpr qsizetype kLongText = 65536;
    bool quietCaret_ = false;
    bool heldLongText_ = false;
    int flashTime_ = 0;
};

// What a single-line field keeps of a pasted or dropped text, by the shared
// rule (rules::PastedLine).
QString PastedLine(const QString &text);

// An edit with a label of its own standing above it (3 pixels between them)
// that follows its place, its visibility and its enabled state.
class TLabeledEdit : public TEdit
{
public:
    explicit TLabeledEdit(QWidget *parent);
    TLabel *EditLabel() const { return label_; }
    // The label's caption, in the edit's font; the label sizes itself and
    // moves. It is named after the edit.
    void SetLabelCaption(std::string_view caption);
    void setVisible(bool visible) override;

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void PlaceLabel();
    static constexpr int kLabelSpacing = 3;
    TLabel *label_;
};

// A caption as shown: its access marks taken out ("&&" shows one '&').
QString ShownCaption(const QString &caption);

// A text as the platform-independent rules take it, without a copy.
inline std::u16string_view ToUtf16(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()),
            static_cast<std::size_t>(text.size())};
}

// A push button. A caption that would touch the button's frame in its font
// is set a little tighter (letter spacing, never the font's size) so that it
// keeps clear of the frame, whatever stand-in for the font is installed.
class TButton : public TControl<QPushButton>
{
public:
    explicit TButton(QWidget *parent);
    void SetCaption(const QString &caption);
    void SetCaption(std::string_view caption) { SetCaption(FromUtf8(caption)); }
    TNotifyEvent OnClick;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FitCaption();
};

// Two states. A user's click or Space toggles it and then runs OnClick;
// setting Checked by code runs OnClick when the state changes.
class TCheckBox : public TControl<QCheckBox>
{
public:
    explicit TCheckBox(QWidget *parent);
    void SetCaption(const QString &caption);
    void SetCaption(std::string_view caption) { SetCaption(FromUtf8(caption)); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);
    TNotifyEvent OnClick;
};

// One choice among the radio buttons of the same parent. Setting Checked to
// true clears the others without running their handlers, then runs its own
// OnClick, nested in the assignment; setting the value it already has, or
// false, runs nothing. A tab stop only while checked.
class TRadioButton : public TControl<QRadioButton>
{
public:
    explicit TRadioButton(QWidget *parent);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);
    TNotifyEvent OnClick;

protected:
    // The one path from a user's click, Space or arrow key: select, never clear.
    void nextCheckState() override;
};

// A frame with its caption in the top edge. Never a tab stop, but it can hold
// the focus when the arrow keys move it there.
class TGroupBox : public TControl<QGroupBox>
{
public:
    explicit TGroupBox(QWidget *parent);
    void SetCaption(std::string_view caption) { setTitle(FromUtf8(caption)); }

protected:
    void focusInEvent(QFocusEvent *event) override;
};

} // namespace vcl
