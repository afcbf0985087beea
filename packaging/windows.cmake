# The Windows installer (NSIS, with Debian's nsis) and the portable ZIP:
# `cpack` in the windows build folder makes both. The installer is the
# program's own script (windows/NSIS.template.in): a Spanish wizard that
# shows the licence, installs under Program Files with a Start-menu entry,
# offers to start the program and a desktop shortcut at the end, and an
# uninstaller that removes everything; `/S` installs silently.
install(FILES copyright DESTINATION . RENAME LICENCIA.txt)

set(CPACK_GENERATOR "NSIS64;ZIP")
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/windows)
set(CPACK_PACKAGE_NAME Quenvaro)
set(CPACK_PACKAGE_VENDOR Norbesta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Calculadora de parámetros de módulos fotovoltaicos")
set(CPACK_PACKAGE_FILE_NAME Quenvaro-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quenvaro)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_LIST_DIR}/copyright)
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/app/quenvaro.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/app/quenvaro.ico)
set(CPACK_NSIS_URL_INFO_ABOUT ${PROJECT_HOMEPAGE_URL})
set(CPACK_NSIS_COMPRESSOR lzma)
include(CPack)
