#pragma once

// The controls over the Win32 API: each one a native control of the system
// (STATIC, EDIT, BUTTON) whose messages pass through its object first. The
// header names no Windows type, so the window's code stays free of the
// Windows headers' macros.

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

// The single-line field (vcl/face.h) as a window of the program's own: it holds its text, caret,
// selection and one step of undo, and draws only what shows, so that each action costs the length
// of the text at most (the system's field measured the whole text again on every change, under Wine
// in time growing with its square). It answers the system field's messages for its text and
// selection.
class TEdit : public TWinControl
{
public:
    explicit TEdit(TWinControl *parent);
    std::string Text() const;
    bool TextIsEmpty() const { return text_.empty(); }
    void SetText(std::string_view text);
    // The whole text as the field holds it.
    const std::wstring &WideText() const { return text_; }
    // Where the caret stands, and the other end of the selection.
    std::size_t CaretPosition() const { return caret_; }
    std::size_t AnchorPosition() const { return anchor_; }
    // Selects from `anchor` to `caret` (clamped to the text) and shows the caret.
    void Select(std::size_t anchor, std::size_t caret);

    // The context menu at a place on the screen.
    void ShowContextMenu(int screenX, int screenY);

protected:
    std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam) override;

private:
    struct State
    {
        std::wstring text;
        std::size_t caret, anchor;
    };
    bool HasSelection() const { return caret_ != anchor_; }
    std::wstring Selected() const;
    // Every change of the text: the selection replaced by `inserted`.
    void Replace(std::wstring_view inserted, bool typing = false);
    void Undo();
    void Copy() const;
    void Cut();
    void PasteLine();
    void KeyDown(unsigned key);
    void MoveCaret(std::size_t to, bool extend);
    std::size_t WordLeft(std::size_t from) const;
    std::size_t WordRight(std::size_t from) const;
    // What shows: the first character shown, kept so that the caret shows.
    void ShowCaret();
    void Paint();
    int Margin() const;
    int LineHeight() const; // of the field's font, in pixels
    int TextTop() const;
    // The offsets of the shown characters from the first one shown, in
    // pixels: as many as can show in `width` pixels from character `from`.
    std::vector<int> Extents(std::size_t from, int width) const;
    std::size_t CharAt(int x) const;
    void PlaceCaret();

    std::wstring text_;
    std::size_t caret_ = 0, anchor_ = 0;
    std::size_t first_ = 0; // the first character shown
    State undo_{};
    bool canUndo_ = false;
    bool typing_ = false; // the last change typed a character: the next one joins its undo step
    bool dragging_ = false;
};

class TLabeledEdit : public TEdit
{
public:
    explicit TLabeledEdit(TWinControl *parent);
    TLabel *EditLabel() const { return label_.get(); }
    void SetLabelCaption(std::string_view caption);
    void SetEnabled(bool enabled) override;
    void SetVisible(bool visible) override;
    void SetBounds(int left, int top, int width, int height) override;
    void Rescale() override;

protected:
    void Created() override;

private:
    void PlaceLabel();
    static constexpr int kLabelSpacing = 3;
    std::unique_ptr<TLabel> label_;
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
