# The Windows installer (NSIS, with Debian's nsis) and the portable ZIP:
# `cpack` in the windows build folder makes both. The installer puts the
# program under Program Files with a Start-menu entry and an uninstaller that
# removes all it installed; `/S` installs silently.
install(FILES copyright DESTINATION . RENAME LICENCIA.txt)

set(CPACK_GENERATOR "NSIS64;ZIP")
set(CPACK_PACKAGE_NAME Quenvaro)
set(CPACK_PACKAGE_VENDOR Norbesta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Calculadora de parámetros de módulos fotovoltaicos")
set(CPACK_PACKAGE_FILE_NAME Quenvaro-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quenvaro)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Quenvaro)
set(CPACK_PACKAGE_EXECUTABLES quenvaro Quenvaro)
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_PACKAGE_NAME Quenvaro)
set(CPACK_NSIS_DISPLAY_NAME Quenvaro)
set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/app/quenvaro.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/app/quenvaro.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME quenvaro.exe)
set(CPACK_NSIS_URL_INFO_ABOUT ${PROJECT_HOMEPAGE_URL})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
set(CPACK_NSIS_COMPRESSOR lzma)
# A 64-bit installer, like the program: it runs where the program does.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
include(CPack)
