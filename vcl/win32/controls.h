#pragma once

// The controls over the Win32 API: each one a native control of the system
// (STATIC, BUTTON) whose messages pass through its object first, and the
// field, a window of the program's own (vcl/win32/edit.h). The headers name no
// Windows type, so the window's code stays free of the Windows headers' macros.

#include "vcl/face.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct HWND__;
struct HFONT__;

namespace vcl {

using NativeWindow = HWND__ *;

class TForm;

// The root of every object a handler can be told about.
class TObject
{
public:
    virtual ~TObject() = default;
};

// A native window of the system that is one of the form's controls, or the
// form itself. It owns its window: destroying the object destroys it, and
// the children go with their parent.
class TWinControl : public TObject
{
public:
    TWinControl(const TWinControl &) = delete;
    TWinControl &operator=(const TWinControl &) = delete;
    ~TWinControl() override;

    // The native window, made on first need: a control is made in one go
    // with the place, text, font and state it was given until then.
    NativeWindow Handle() const
    {
        if (!handle_ && className_)
            const_cast<TWinControl *>(this)->Realize();
        return handle_;
    }
    TWinControl *Parent() const { return parent_; }
    // The form the control stands on (the form itself for a form).
    TForm *Form() const;
    const std::string &Name() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }

    // The control's own flag, whatever its parent's state.
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void SetFocus();
    bool Focused() const;
    // A font by its height in pixels at 96 pixels per inch; drawn at the
    // form's scale.
    void SetFont(const TFont &font);
    // Draws the control's text in a font object of the system's.
    void SetFontHandle(HFONT__ *font);
    // Place and outer size, relative to the parent, in pixels at 96 pixels
    // per inch: the window stands where the form's scale puts each edge.
    virtual void SetBounds(int left, int top, int width, int height);
    // Place and size in the screen's own pixels, unscaled: for a control
    // that sizes itself to its text or stands by another control.
    void SetNativeBounds(int left, int top, int width, int height);
    // The size alone in the screen's pixels (a label sized to its text),
    // the place still at the form's scale.
    void SetNativeSize(int width, int height);
    // The form's scale changed: the font and the place again at the new one.
    virtual void Rescale();
    // The place and size the control has on the screen, relative to the
    // parent, in the screen's pixels.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;

    // What a screen reader is to announce for a control without a caption.
    const std::string &AccessibleName() const { return accessibleName_; }
    const std::string &AccessibleDescription() const { return accessibleDescription_; }
    void SetAccessibleText(std::string_view name, std::string_view description);

    // The object of one of our windows; null for any other window.
    static TWinControl *FromHandle(NativeWindow handle);
    // A message for this control's window, as the system delivers it.
    std::intptr_t Receive(unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
    {
        return WindowProc(message, wParam, lParam);
    }

protected:
    explicit TWinControl(TWinControl *parent);
    // Describes the native window to be made on first need (see Handle).
    void DeferHandle(const wchar_t *className, unsigned long style, unsigned long exStyle = 0);
    // What a control does once its native window exists.
    virtual void Created() { }
    // The window's text, kept until the window exists.
    void SetNativeText(std::wstring text);
    const std::wstring &StoredText() const { return text_; }
    bool HasHandle() const { return handle_ != nullptr; }
    // The control's messages; the default hands them to the native control.
    virtual std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    std::intptr_t DefaultProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    // A notification the native control sent its parent about itself.
    virtual void Notify(unsigned short /*code*/) { }
    HFONT__ *FontHandle() const { return font_; }

private:
    friend class TForm;
    void Realize();
    // The place on the screen, from the design's and the form's scale.
    struct NativeRect
    {
        int left, top, width, height;
    };
    NativeRect Native() const;
    void ApplyBounds();

    TWinControl *parent_;
    NativeWindow handle_ = nullptr;
    const wchar_t *className_ = nullptr;
    unsigned long style_ = 0, exStyle_ = 0;
    std::wstring text_;
    void *nativeProc_ = nullptr;
    HFONT__ *font_ = nullptr;
    std::string name_;
    std::string accessibleName_, accessibleDescription_;
    bool enabled_ = true;
    bool visible_ = true;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0; // at 96 pixels per inch
    bool native_ = false; // left_ ... height_ are the screen's pixels
    bool nativeSize_ = false; // width_ and height_ are
    TFont designFont_{nullptr, 0, false}; // family null: the parent's font
};

// The accessible texts of a control of any kind.
inline void SetAccessibleText(TWinControl *control, std::string_view name,
                              std::string_view description = {})
{
    control->SetAccessibleText(name, description);
}

// True when the control can hold the keyboard focus: enabled and shown, and so
// are all its parents.
bool CanFocus(const TWinControl *control);
// A control's SetFocus and SetEnabled (vcl/face.h), for a control of any kind.
void SetFocusTo(TWinControl *control);
inline void SetControlEnabled(TWinControl *control, bool enabled)
{
    control->SetEnabled(enabled);
}

// Text between the program and the system: UTF-8 on our side.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// Puts a text (UTF-8) on the clipboard.
void CopyToClipboard(std::string_view text);
// Puts a text of the system's wide characters on the clipboard, as it is.
void CopyWideToClipboard(std::wstring_view text);

class TLabel : public TWinControl
{
public:
    explicit TLabel(TWinControl *parent);
    std::string Caption() const { return caption_; }
    // Sizes itself to the caption.
    void SetCaption(std::string_view caption);
    void SetBounds(int left, int top, int width, int height) override;
    void Rescale() override;

private:
    void FitCaption();
    std::string caption_;
};

class TButton : public TWinControl
{
public:
    explicit TButton(TWinControl *parent);
    std::string Caption() const { return caption_; }
    void SetCaption(std::string_view caption);
    // Runs OnClick as a click would.
    void Click();
    TNotifyEvent OnClick;

protected:
    void Notify(unsigned short code) override;

private:
    std::string caption_;
};

// The system's check box and radio button draw the mark; what a click and
// Checked do is vcl/choice.h's.
class TCheckBox : public TWinControl
{
public:
    explicit TCheckBox(TWinControl *parent);
    std::string Caption() const { return caption_; }
    void SetCaption(std::string_view caption);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    void DrawCheckMark(bool checked);
    // A user's click, by code.
    void Click();
    TNotifyEvent OnClick;

protected:
    void Notify(unsigned short code) override;
    void Created() override;

private:
    std::string caption_;
    bool checked_ = false;
};

class TRadioButton : public TWinControl
{
public:
    explicit TRadioButton(TWinControl *parent);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    void DrawCheckMark(bool checked);
    // A user's click, by code.
    void Click() { SetChecked(true); }
    TNotifyEvent OnClick;

protected:
    void Notify(unsigned short code) override;
    void Created() override;

private:
    bool checked_ = false;
};

// It passes its children's notifications on to them.
class TGroupBox : public TWinControl
{
public:
    explicit TGroupBox(TWinControl *parent);
    std::string Caption() const { return caption_; }
    void SetCaption(std::string_view caption);

protected:
    std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam) override;

private:
    std::string caption_;
};

} // namespace vcl

// The field, in a header of its own.
#include "vcl/win32/edit.h"
