#pragma once

// The single-line field (vcl/face.h) as a window of the program's own over
// the shared rules of vcl/line_edit.h, which keep its text, caret, selection
// and undo. The window draws only what shows, so that each action costs the
// length of the text at most (the system's field measured the whole text again
// on every change, under Wine in time growing with its square); it places the
// caret, measures the font, reaches the clipboard, draws the border of the
// system's theme, and tells a screen reader of every change as the system's
// field does. It answers the system field's messages for its text, selection
// and edit commands. No Windows type in the header.

#include "vcl/line_edit.h"
#include "vcl/win32/controls.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

class TEdit : public TWinControl
{
public:
    explicit TEdit(TWinControl *parent);
    ~TEdit() override;
    std::string Text() const { return rules::FieldText(field_.Text()); }
    bool TextIsEmpty() const { return field_.Text().empty(); }
    void SetText(std::string_view text);
    // The whole text as the field holds it.
    std::wstring WideText() const;
    // Where the caret stands, and the other end of the selection.
    std::size_t CaretPosition() const { return field_.Caret(); }
    std::size_t AnchorPosition() const { return field_.Anchor(); }
    // Selects from `anchor` to `caret` (clamped to the text) and shows the caret.
    void Select(std::size_t anchor, std::size_t caret);

    // The context menu at a place on the screen.
    void ShowContextMenu(int screenX, int screenY);

protected:
    std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam,
                             std::intptr_t lParam) override;
    void Created() override;

private:
    // Runs an action of the rules, then shows what it changed and tells the
    // screen reader: the text's value, the selection, the caret's place.
    template<typename Action>
    void Edit(Action action);
    bool KeyDown(unsigned key, bool alt);
    bool Character(wchar_t c);
    void MouseDown(int x, bool shift, bool twice);
    // The pointer at `x` while a selection is dragged, or the timer's tick.
    void Drag(int x, bool tick);
    void EndDrag();
    void Paint();
    void PaintBorder();
    void OpenTheme();
    int Margin() const;
    int LineHeight() const; // of the field's font, in pixels
    int TextTop() const;
    int TextWidth() const; // the width text shows in
    // The offsets of the units from `from` on, in pixels: as many as
    // LineEdit::Measure asks for.
    std::vector<int> Extents(std::size_t from, int width) const;
    void PlaceCaret();

    LineEdit field_;
    std::unique_ptr<FieldClipboard> clipboard_;
    void *theme_ = nullptr; // the system theme's edit part, where a theme is active
    bool dragging_ = false;
    int dragX_ = 0; // the pointer's last place while dragging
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

} // namespace vcl
