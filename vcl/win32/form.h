#pragma once

#include "vcl/form_base.h"
#include "vcl/win32/controls.h"

#include <memory>
#include <vector>

namespace vcl {

// The form (vcl/face.h) as a top-level window of the system. The focus goes
// back where it was when the window is activated again (restored from the
// taskbar too), and to the first tab stop when no control had it. It owns
// the controls registered with it.
class TForm : public FormBase<TForm, TWinControl, TWinControl>
{
public:
    TForm();
    ~TForm() override;

    void SetCaption(std::string_view caption);
    std::string Caption() const { return caption_; }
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

    // Made now, as described, in creation order; the form owns it.
    void RegisterControl(TWinControl *control, int tabOrder);
    // The control that holds the keyboard focus, or null.
    TWinControl *FocusedControl() const;

    // The control that has just taken the focus, or null when the focused
    // control lost it by being disabled: the one the window gives the focus
    // back to when it is activated again (after a box, a switch to another
    // program, or being minimised and restored).
    void ControlFocused(TWinControl *control) { lastFocus_ = control; }

    // A key pressed in this window, before the focused control sees it
    // (WM_KEYDOWN or WM_SYSKEYDOWN); true when the form has handled it.
    bool PreProcessKey(std::uintptr_t virtualKey, std::intptr_t keyData);
    // The character of a key pressed with Alt (WM_SYSCHAR), before the
    // focused control sees it: offered as an access letter; true when the
    // form has handled it.
    bool PreProcessSystemCharacter(wchar_t character);

    // Opens the menu of the disabled field under a point of the screen;
    // false when there is none.
    bool ShowFieldMenuAt(int screenX, int screenY);

protected:
    std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam) override;
    void Created() override;

private:
    friend class FormBase<TForm, TWinControl, TWinControl>;
    static rules::Kind KindOf(const TWinControl *control);
    static TWinControl *ParentOf(const TWinControl *control) { return control->Parent(); }
    static bool CanTakeFocus(const TWinControl *control) { return CanFocus(control); }
    static bool IsChecked(const TWinControl *control);
    static std::u16string MarkedCaption(const TWinControl *control);
    void FocusBy(TWinControl *control, const Command &) { SetFocusTo(control); }
    static void Select(TWinControl *control);
    static void ClickControl(TWinControl *control);
    void HideForm() { SetVisible(false); }

    void Activated();
    void CentreOnScreen();
    // The window now stands on a screen of `dpi` pixels per inch: every
    // control at the scale of that resolution, the frame around the client
    // area sized again, its top left corner at (left, top) if given.
    void ChangeDpi(unsigned dpi, const int *leftTop);
    // The outer size of the window around its client area at the scale.
    void OuterSize(unsigned dpi, int &width, int &height) const;

    std::vector<std::unique_ptr<TWinControl>> owned_;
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
