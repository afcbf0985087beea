#pragma once

#include "vcl/form_keys.h"
#include "vcl/qt/controls.h"

#include <QWidget>

#include <vector>

namespace vcl {

// The form (vcl/face.h) as a top-level QWidget. Its disabled text stays
// readable in whatever palette the desktop gives it.
class TForm : public QWidget
{
public:
    TForm();
    ~TForm() override;

    void Close();
    void SetName(std::string_view name);
    void SetCaption(std::string_view caption);
    void SetFixedClientSize(int width, int height, bool minimizeBox);
    void RegisterControl(QWidget *control, int tabOrder);
    void FinishCreation();
    void SelectNext(bool forward);
    const std::vector<TMenuItem> &FieldMenuItems() const { return fieldMenuItems_; }
    void SetFieldMenuItems(std::vector<TMenuItem> items) { fieldMenuItems_ = std::move(items); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    int IndexOf(const QWidget *control) const; // -1 for the window and strangers
    int FocusIndex() const; // the control holding the focus now, -1 for none
    // The controls' state as a key comes.
    std::vector<FormKeys::Live> Live() const;
    // Carries out what the keyboard decided; false when the key goes on.
    bool Carry(const Command &command);
    void FocusFirstIfNone();
    void CentreOnScreen();
    void CentreOnceTheFrameIsKnown();

    std::vector<QWidget *> created_;
    FormKeys keys_;
    std::vector<TMenuItem> fieldMenuItems_;
    bool shownOnce_ = false;
    bool centredWithFrame_ = false;
};

} // namespace vcl
