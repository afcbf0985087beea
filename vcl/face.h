#pragma once

// The face of the platform layer: what the window and the start-up rely on,
// whatever platform draws them. Each backend gives these classes and
// functions in namespace vcl and is checked against the concepts below where
// its headers are included (vcl/controls.h, vcl/form.h, vcl/application.h).
// The behaviours are written here once; a backend's header says only how it
// gives them on its platform.
//
// Controls
//   Every control: `Enabled()` is its own flag, whatever its parent's state;
//   `SetEnabled` sets it (disabling the control that holds the focus leaves
//   no control focused: Tab then starts over from the first stop);
//   `SetFocus` moves the focus to it, or raises EInvalidOperation with
//   "Una ventana invisible o desactivada no puede recibir el foco" when it
//   cannot take it (disabled or hidden, or a parent is; focusing the control
//   that holds the focus changes nothing); `SetName`, `SetFont`, and
//   `SetBounds` (place and outer size relative to the parent, in pixels at
//   96 pixels per inch).
//   TLabel: a caption; the label sizes itself to it.
//   TEdit: a single-line field whose text is the field text: single-byte
//     characters (Latin-1; a character outside it reads as '?'), with no
//     length limit. `SetText` replaces the whole text and shows its start;
//     writing the text that is there changes nothing. Entering it from
//     another control by the keyboard or SetFocus selects the whole text; a
//     mouse click only places the caret. A typed text keeps what
//     rules::TypedText keeps, a pasted or dropped one what rules::PastedLine
//     keeps (vcl/line_edit.h, vcl/rules.h). Every field, also a disabled one,
//     has a context menu, vcl/line_edit.h's FieldMenu for the platform: the
//     usual edit commands while enabled, "Copiar" of the whole text while
//     disabled, then the form's own entries.
//   TLabeledEdit: an edit with a label of its own above it (3 pixels between
//     them) that follows its place, visibility and enabled state; the label
//     is named after the edit and takes the edit's font.
//   TButton: a click, Space, Enter while it has the focus, or its access
//     letter runs OnClick.
//   TCheckBox and TRadioButton: as vcl/choice.h sets them. A radio button is
//     a tab stop only while checked.
//   TGroupBox: a frame with its caption in the top edge; never a tab stop,
//     but it can hold the focus when the arrow keys move it there.
//
// Form (TForm)
//   A fixed-size top-level window holding the controls registered with it,
//   with the keyboard of vcl/form_keys.h (Tab cycle, arrow keys among
//   siblings, access letters, Enter on a button, Escape doing nothing). The
//   focus goes to the first tab stop whenever the window is activated with
//   no control focused, and the window is centred on the screen when first
//   shown. `Close` closes it; closing the application's main form ends the
//   program. `SetFixedClientSize` gives it a single fixed frame: title bar,
//   system menu and close box, the minimise box when asked, never a maximise
//   box. `RegisterControl` records a control in creation order (tabOrder < 0
//   outside the Tab cycle); `FinishCreation` once all exist. `SelectNext`
//   moves the focus as Tab (forward) or Shift+Tab. `SetFieldMenuItems`: the
//   entries the form adds to every field's context menu.
//
// Application (`Application`)
//   One per process. `Initialize` runs the initialisation hook (none is
//   installed). `Title` is the caption of the message box and the error box;
//   until set, the executable's name. `CreateForm(ref)` builds a form owned
//   by the application (the first becomes the main form; when the
//   constructor throws, `ref` stays null and the exception goes on). `Run`
//   shows the main form and runs the message loop until `Terminate`, which
//   ends it once the messages already queued are handled. `HandleException`
//   releases the mouse capture and shows the error box (`ShowException`):
//   caption the title, the text program.h's ErrorBoxText, the error icon,
//   one button "Aceptar".
//
// Free functions
//   ShowMessage: the message box, caption the application title, the text as
//   it stands, no icon, one button "Aceptar" that Enter and Escape both
//   press; modal, returns once closed, with the focus back where it was.
//   RunProgram(argc, argv, steps): the platform set up around program.h's
//   RunSteps. CopyToClipboard, SetAccessibleText (a screen reader's name and
//   description of a control without a caption).

#include "vcl/exceptions.h"

#include <concepts>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vcl {

using TNotifyEvent = std::function<void()>;

// A font as the window describes it: the family it names (a metric-compatible
// stand-in where that family is missing), the character height in pixels at
// 96 pixels per inch, and the weight.
struct TFont
{
    const char *family;
    int pixels;
    bool bold;
};

// One entry that a form adds to the context menu of every field.
struct TMenuItem
{
    std::string caption; // '&' marks the access letter
    std::function<void()> onClick;
};

// Laid out by hand: the formatter of the toolchain breaks requirement
// expressions apart.
// clang-format off
namespace face {

template<typename C>
concept Control = requires(C &c, const C &cc, std::string_view text, const TFont &font) {
    { cc.Enabled() } -> std::same_as<bool>;
    c.SetEnabled(true);
    c.SetFocus();
    c.SetName(text);
    c.SetFont(font);
    c.SetBounds(0, 0, 0, 0);
};

template<typename C>
concept Captioned = Control<C> && requires(C &c, std::string_view text) { c.SetCaption(text); };

template<typename C>
concept Clickable = requires(C &c) {
    { c.OnClick } -> std::convertible_to<TNotifyEvent &>;
};

template<typename C>
concept Label = Captioned<C> && requires(const C &c) {
    { c.Caption() } -> std::same_as<std::string>;
};

template<typename C>
concept Edit = Control<C> && requires(C &c, const C &cc, std::string_view text) {
    { cc.Text() } -> std::same_as<std::string>;
    { cc.TextIsEmpty() } -> std::same_as<bool>;
    c.SetText(text);
};

template<typename C>
concept LabeledEdit = Edit<C> && requires(C &c, std::string_view text) {
    c.SetLabelCaption(text);
    requires Label<std::remove_pointer_t<decltype(c.EditLabel())>>;
};

template<typename C>
concept Choice = Control<C> && Clickable<C> && requires(C &c, const C &cc) {
    { cc.Checked() } -> std::same_as<bool>;
    c.SetChecked(true);
};

template<typename C>
concept Button = Captioned<C> && Clickable<C>;

template<typename C>
concept CheckBox = Captioned<C> && Choice<C>;

template<typename C>
concept RadioButton = Choice<C>;

template<typename C>
concept GroupBox = Captioned<C>;

template<typename F, typename AnyControl>
concept Form = requires(F &f, AnyControl *control, std::string_view text,
                        std::vector<TMenuItem> items) {
    f.Close();
    f.SetName(text);
    f.SetCaption(text);
    f.SetFixedClientSize(0, 0, true);
    f.RegisterControl(control, 0);
    f.FinishCreation();
    f.SelectNext(true);
    f.SetFieldMenuItems(items);
};

template<typename A, typename F>
concept Application = requires(A &a, const A &ca, std::string_view text, F *&form,
                               const std::exception &e) {
    a.Initialize();
    { ca.Title() } -> std::same_as<std::string>;
    a.SetTitle(text);
    a.CreateForm(form);
    { ca.MainForm() } -> std::convertible_to<F *>;
    a.Run();
    a.Terminate();
    a.DestroyForms();
    a.HandleException(e);
    a.ShowException(e);
};

} // namespace face
// clang-format on

} // namespace vcl
