#pragma once

#include "vcl/form_base.h"
#include "vcl/qt/controls.h"

#include <QWidget>

#include <string>

namespace vcl {

// The form (vcl/face.h) as a top-level QWidget. Its disabled text stays
// readable in whatever palette the desktop gives it.
class TForm : public FormBase<TForm, QWidget, QWidget>
{
public:
    TForm();
    ~TForm() override;

    void SetName(std::string_view name);
    void SetCaption(std::string_view caption);
    void SetFixedClientSize(int width, int height, bool minimizeBox);
    void FinishCreation();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class FormBase<TForm, QWidget, QWidget>;
    static rules::Kind KindOf(const QWidget *control);
    static QWidget *ParentOf(const QWidget *control) { return control->parentWidget(); }
    static bool CanTakeFocus(const QWidget *control) { return CanFocus(control); }
    static bool IsChecked(const QWidget *control);
    static std::u16string MarkedCaption(const QWidget *control);
    // The control that has or last had the focus within the window.
    QWidget *FocusedControl() const { return focusWidget(); }
    void FocusBy(QWidget *control, const Command &command);
    static void Select(QWidget *control);
    static void ClickControl(QWidget *control);
    void HideForm() { hide(); }

    void FocusFirstIfNone();
    void CentreOnScreen();
    void CentreOnceTheFrameIsKnown();

    bool shownOnce_ = false;
    bool centredWithFrame_ = false;
};

} // namespace vcl
