#pragma once

#include "vcl/rules.h"
#include "vcl/win32/controls.h"

#include <memory>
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
// The focus goes back where it was when the window is activated again
// (restored from the taskbar too), and to the first tab stop when no control
// had it. The window is centred on the
// screen when first shown. It owns the controls registered with it.
class TForm : public TWinControl
{
public:
    TForm();
    ~TForm() override;

    // Closes the form; closing the application's main form ends the program.
    void Close();

    // The caption of the title bar.
    void SetCaption(std::string_view caption);
    std::string Caption() const { return caption_; }
    // A single fixed frame around a client area of this size (in pixels at
    // 96 pixels per inch): title bar, system menu and close box, the
    // minimise box when asked, never a maximise box; the window cannot be
    // resized.
    void SetFixedClientSize(int width, int height, bool minimizeBox);

    // The scale of the form at the screen's pixels per inch: T / 13, where T
    // is the height the window's reference font (13 pixels at 96 pixels per
    // inch) has there. Every edge of every control, every font and the
    // client area are multiplied by it, each to the nearest pixel; it follows
    // the window to a screen of another resolution.
    static constexpr int kDesignScaleT = 13;
    int ScaleT() const { return scaleT_; }

    // Shows the window, centred the first time, and makes it the active one.
    void Show();

    // Takes a control in creation order; tabOrder < 0 for labels and other
    // controls outside the Tab cycle. Call FinishCreation once all exist.
    void RegisterControl(TWinControl *control, int tabOrder);
    void FinishCreation();
    // The controls in creation order.
    const std::vector<TWinControl *> &Controls() const { return controls_; }
    // The control that holds the keyboard focus, or null.
    TWinControl *FocusedControl() const;

    // Moves the focus as Tab (forward) or Shift+Tab would.
    void SelectNext(bool forward);

    // The control that has just taken the focus, or null when the focused
    // control lost it by being disabled: the one the window gives the focus
    // back to when it is activated again (after a box, a switch to another
    // program, or being minimised and restored).
    void ControlFocused(TWinControl *control) { lastFocus_ = control; }

    // Offers an access letter; returns true when a control took it.
    bool OfferAccessKey(char16_t letter);

    // A key pressed in this window, before the focused control sees it
    // (WM_KEYDOWN or WM_SYSKEYDOWN); true when the form has handled it.
    bool PreProcessKey(std::uintptr_t virtualKey, std::intptr_t keyData);
    // The character of a key pressed with Alt (WM_SYSCHAR), before the
    // focused control sees it: offered as an access letter; true when the
    // form has handled it.
    bool PreProcessSystemCharacter(wchar_t character);

    // Entries the form adds to the context menu of each of its fields.
    const std::vector<TMenuItem> &FieldMenuItems() const { return fieldMenuItems_; }
    void SetFieldMenuItems(std::vector<TMenuItem> items) { fieldMenuItems_ = std::move(items); }
    // Opens the menu of the disabled field under a point of the screen;
    // false when there is none.
    bool ShowFieldMenuAt(int screenX, int screenY);

protected:
    std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam) override;
    void Created() override;

private:
    int IndexOf(const TWinControl *control) const; // -1 for the window and strangers
    // The controls as the keyboard rules see them now.
    std::vector<rules::Control> Snapshot() const;
    void MoveAmongSiblings(TWinControl *from, bool forward);
    void Activated();
    void CentreOnScreen();
    // The window now stands on a screen of `dpi` pixels per inch: every
    // control at the scale of that resolution, the frame around the client
    // area sized again, its top left corner at (left, top) if given.
    void ChangeDpi(unsigned dpi, const int *leftTop);
    // The outer size of the window around its client area at the scale.
    void OuterSize(unsigned dpi, int &width, int &height) const;

    std::vector<std::unique_ptr<TWinControl>> owned_;
    std::vector<TWinControl *> controls_;
    std::vector<int> tabOrders_;
    std::vector<int> walk_; // group boxes and their content, by tab order
    std::vector<TMenuItem> fieldMenuItems_;
    std::string caption_;
    TWinControl *lastFocus_ = nullptr;
    bool shownOnce_ = false;
    bool centred_ = false;
    int scaleT_ = kDesignScaleT;
    unsigned dpi_ = 96;
    int clientWidth_ = 0, clientHeight_ = 0; // at 96 pixels per inch
    unsigned long frameStyle_ = 0;
};

} // namespace vcl
