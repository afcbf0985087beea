#pragma once

#include "vcl/qt/controls.h"
#include "vcl/rules.h"

#include <QWidget>

#include <vector>

namespace vcl {

// A fixed-size top-level window holding the program's controls, with the
// keyboard behaviour the controls rely on:
//   - Tab and Shift+Tab walk the Tab cycle (the controls depth-first by tab
//     order, group boxes replaced by their content), wrapping, skipping what
//     cannot take the focus and unselected radio buttons; Ctrl+Tab does nothing;
//   - the arrow keys, on a button, check box, radio button or group box, move
//     among the controls of the same parent in tab order (a radio button so
//     reached is selected);
//   - an access letter with Alt anywhere, or alone outside an edit field, is
//     offered to the controls in creation order (group boxes: labels first);
//   - Enter clicks the focused button; Escape does nothing.
// The focus goes to the first tab stop whenever the window is activated with
// no control focused, and the window is centred on the screen when first shown.
// Its disabled text stays readable in whatever palette the desktop gives it.
class TForm : public QWidget
{
public:
    TForm();
    ~TForm() override;

    // Closes the form; closing the application's main form ends the program.
    void Close();

    // The name, and the caption of the title bar.
    void SetName(std::string_view name);
    void SetCaption(std::string_view caption);
    // A single fixed frame around a client area of this size: title bar,
    // system menu and close box, the minimise box when asked, never a
    // maximise box; the window cannot be resized.
    void SetFixedClientSize(int width, int height, bool minimizeBox);

    // Records a control in creation order; tabOrder < 0 for labels and other
    // controls outside the Tab cycle. Call FinishCreation once all exist.
    void RegisterControl(QWidget *control, int tabOrder);
    void FinishCreation();

    // The Tab cycle as listed, whether or not each control can take the focus now.
    std::vector<QWidget *> TabCycle() const;

    // Moves the focus as Tab (forward) or Shift+Tab would.
    void SelectNext(bool forward);

    // Offers an access letter; returns true when a control took it.
    bool OfferAccessKey(QChar letter);

    // Entries the form adds to the context menu of each of its fields.
    const std::vector<TMenuItem> &FieldMenuItems() const { return fieldMenuItems_; }
    void SetFieldMenuItems(std::vector<TMenuItem> items) { fieldMenuItems_ = std::move(items); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Entry
    {
        QWidget *control;
        int tabOrder;
    };
    bool HandleKey(QKeyEvent *key);
    void MoveAmongSiblings(QWidget *from, bool forward);
    int IndexOf(const QWidget *control) const; // -1 for the window and strangers
    // The controls as the keyboard rules see them now.
    std::vector<rules::Control> Snapshot() const;
    void FocusFirstIfNone();
    void CentreOnScreen();
    void CentreOnceTheFrameIsKnown();

    std::vector<Entry> created_;
    std::vector<int> walk_; // group boxes and their content, by tab order
    std::vector<TMenuItem> fieldMenuItems_;
    bool shownOnce_ = false;
    bool centredWithFrame_ = false;
};

} // namespace vcl
