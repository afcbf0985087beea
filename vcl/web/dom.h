#pragma once

// What the page does for the web backend (vcl/web/page_library.js): the
// elements of the form's controls, by number, and the box. Texts are UTF-8
// unless said otherwise.

#include <cstddef>
#include <cstdint>

namespace vcl::dom {

// The kinds of element, by the names the page makes them by (and finds
// them by in the window its first HTML already draws).
inline constexpr const char *Form = "form";
inline constexpr const char *Label = "label";
inline constexpr const char *Edit = "edit";
inline constexpr const char *Button = "button";
inline constexpr const char *CheckBox = "checkbox";
inline constexpr const char *RadioButton = "radio";
inline constexpr const char *GroupBox = "groupbox";

} // namespace vcl::dom

extern "C" {
int vclweb_create(const char *kind, int parent);
void vclweb_destroy(int id);
void vclweb_set_bounds(int id, int left, int top, int width, int height); // -1: size as it is
void vclweb_set_font(int id, const char *family, int pixels, int bold);
// A caption as shown, its access marks taken out, and the place of the letter
// to underline in it (UTF-16 units; -1 for none). The form's is its title.
void vclweb_set_caption(int id, const char *shown, int letterPlace);
// As shown (with its parents) and its own flag.
void vclweb_set_enabled(int id, int shown, int own);
// A control of the form's keyboard, by its place in creation order, and its
// place in the Tab cycle among its siblings (-1 for none): the order in which
// the page lays the window out again on a narrow screen.
void vclweb_registered(int id, int index, int tabOrder);
void vclweb_set_checked(int id, int checked);
void vclweb_set_name(int id, const char *name);
void vclweb_set_accessible(int id, const char *name, const char *description);
void vclweb_focus(int id, int selectAll);
int vclweb_focused(); // -1: no control of a form
std::size_t vclweb_get_text(int id, char16_t *buffer, std::size_t capacity);
void vclweb_set_text(int id, const char *latin1, std::size_t length);
int vclweb_label_height(int id);
void vclweb_show_form(int id, int width, int height);
void vclweb_hide_form(int id);
void vclweb_ended();
void vclweb_copy_text(const char *text);
// Waits, the program's stack kept aside, until the box is answered.
void vclweb_box(const char *caption, const char *text, int error, const char *button);
void vclweb_report(const char *caption, const char *text);
// The words of the page's own reports: a failure of the program, a paste
// refused, the box's button.
void vclweb_set_texts(const char *failure, const char *pasteRefused, const char *ok);
}
