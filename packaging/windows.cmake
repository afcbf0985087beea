# The Windows installer (NSIS, with Debian's nsis) and the portable ZIP:
# `cpack` in the windows build folder makes both. The installer is the
# program's own script (windows/NSIS.template.in): a Spanish wizard that
# shows the licence, installs under Program Files with a Start-menu entry,
# offers to start the program and a desktop shortcut at the end, and an
# uninstaller that removes everything; `/S` installs silently.

# The licence as a Windows user reads it (the installer's licence page, and
# LICENCIA.txt beside the program): the copyright and the terms of the
# copyright file, without its machine-readable fields, with CR LF line ends.
file(READ copyright debian_copyright)
string(REGEX MATCH "Copyright: [^\n]*" copyright_line "${debian_copyright}")
string(REGEX MATCH "\nLicense: [^\n]*\n(( [^\n]*\n?)+)$" terms "${debian_copyright}")
string(REGEX REPLACE "\n " "\n" terms "\n${CMAKE_MATCH_1}")
string(REPLACE "Copyright: " "Copyright " copyright_line "${copyright_line}")
string(REPLACE "\n" "\r\n" licence "Quenvaro ${PROJECT_VERSION}\n${copyright_line}\n${terms}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/LICENCIA.txt "${licence}")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENCIA.txt DESTINATION .)

set(CPACK_GENERATOR "NSIS64;ZIP")
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/windows)
set(CPACK_PACKAGE_NAME Quenvaro)
set(CPACK_PACKAGE_VENDOR Norbesta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Calculadora de parámetros de módulos fotovoltaicos")
set(CPACK_PACKAGE_FILE_NAME Quenvaro-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quenvaro)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENCIA.txt)
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/app/quenvaro.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/app/quenvaro.ico)
set(CPACK_NSIS_URL_INFO_ABOUT ${PROJECT_HOMEPAGE_URL})
set(CPACK_NSIS_COMPRESSOR lzma)
include(CPack)
