#pragma once

// The platform layer's own words, the same on every platform: the boxes'
// button and captions, the messages of its exceptions and the field menu's
// entries ('&' marks an access letter). UTF-8.

#include <string_view>

namespace vcl::texts {

inline constexpr std::string_view kOk = "Aceptar";
inline constexpr std::string_view kApplicationError = "Error de la aplicación";
inline constexpr std::string_view kUnknownException = "Excepción desconocida";
inline constexpr std::string_view kCannotFocus
        = "Una ventana invisible o desactivada no puede recibir el foco";
inline constexpr std::string_view kCannotCreateWindow = "No se puede crear la ventana";
// A paste larger than the memory the page can give the program.
inline constexpr std::string_view kPasteTooLong
        = "No hay memoria suficiente para pegar un texto tan largo";

inline constexpr std::string_view kUndo = "&Deshacer";
inline constexpr std::string_view kRedo = "&Rehacer";
inline constexpr std::string_view kCut = "Cor&tar";
inline constexpr std::string_view kCopy = "&Copiar";
inline constexpr std::string_view kPaste = "&Pegar";
inline constexpr std::string_view kDelete = "&Eliminar";
inline constexpr std::string_view kSelectAll = "Seleccionar &todo";

} // namespace vcl::texts
