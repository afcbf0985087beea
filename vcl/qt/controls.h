#pragma once

#include "vcl/face.h"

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

// The base every control shares, as the form refers to a control of any kind.
using TWinControl = QWidget;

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
// A control's SetFocus and SetEnabled (vcl/face.h), for a control of any kind.
void SetFocusTo(QWidget *control);
void SetControlEnabled(QWidget *control, bool enabled);

// The operations every control shares, over the Qt widget it is.
template<typename QtWidget>
class TControl : public QtWidget
{
public:
    using QtWidget::QtWidget;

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

// Puts a text on the clipboard (and the X11 selection where there is one).
void CopyToClipboard(const QString &text);
inline void CopyToClipboard(std::string_view text)
{
    CopyToClipboard(FromUtf8(text));
}

// The single-line field (vcl/face.h) over QLineEdit, which keeps its text,
// caret, selection and undo; what a key or an input method types goes by the
// shared typed-text rule, and the context menu is the shared table's.
class TEdit : public TControl<QLineEdit>
{
public:
    explicit TEdit(QWidget *parent);
    ~TEdit() override;
    std::string Text() const;
    bool TextIsEmpty() const { return text().isEmpty(); }
    void SetText(std::string_view text);

    // The context menu at a place on the screen.
    void ShowContextMenu(const QPoint &globalPos);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void PasteLine(QClipboard::Mode mode);
    void ReplaceSelection(const QString &with);
    void Insert(const QString &text);
    void TrackLongText();
    // From this many characters on, a text is a long one.
    static constexpr qsizetype kLongText = 65536;
    bool quietCaret_ = false;
    bool heldLongText_ = false;
    int flashTime_ = 0;
};

// What a single-line field keeps of a pasted or dropped text, by the shared
// rule (rules::PastedLine), and of a typed one (rules::TypedText).
QString PastedLine(const QString &text);
QString TypedText(const QString &text);

class TLabeledEdit : public TEdit
{
public:
    explicit TLabeledEdit(QWidget *parent);
    TLabel *EditLabel() const { return label_; }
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

// A text of the platform-independent rules, unit for unit: a leading U+FEFF
// stays (a conversion from UTF-16 would take it for a byte-order mark).
inline QString FromUtf16(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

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

// A user's click or Space reaches the shared semantics (vcl/choice.h)
// through nextCheckState, the one path Qt takes for both.
class TCheckBox : public TControl<QCheckBox>
{
public:
    explicit TCheckBox(QWidget *parent);
    void SetCaption(const QString &caption);
    void SetCaption(std::string_view caption) { SetCaption(FromUtf8(caption)); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);
    void DrawCheckMark(bool checked) { setChecked(checked); }
    TNotifyEvent OnClick;

protected:
    void nextCheckState() override;
};

class TRadioButton : public TControl<QRadioButton>
{
public:
    explicit TRadioButton(QWidget *parent);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);
    // The state shown; a tab stop for Qt's own chain only while checked.
    void DrawCheckMark(bool checked);
    TNotifyEvent OnClick;

protected:
    void nextCheckState() override;
};

// QGroupBox would hand the focus on to a child; this one keeps it.
class TGroupBox : public TControl<QGroupBox>
{
public:
    explicit TGroupBox(QWidget *parent);
    void SetCaption(std::string_view caption) { setTitle(FromUtf8(caption)); }

protected:
    void focusInEvent(QFocusEvent *event) override;
};

} // namespace vcl
