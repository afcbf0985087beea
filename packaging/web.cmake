# The page as a static site in one ZIP: `cpack` in a web build folder makes
# Quenvaro-<version>-web.zip, the site's files at its top, to put on any web
# host (over HTTPS, or on localhost, for the service worker to keep it).
install(DIRECTORY ${PROJECT_BINARY_DIR}/site/ DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Quenvaro)
set(CPACK_PACKAGE_VENDOR Norbesta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Quenvaro-${PROJECT_VERSION}-web)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
