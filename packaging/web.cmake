# The page as a static site in one ZIP: `cpack` in a web build folder makes
# Quenvaro-<version>-web.zip, the site's files at its top (the compressed
# copies and the font's licence among them), to put on any web host (over
# HTTPS, or on localhost, for the service worker to keep it), and beside
# them hosting/, a sample configuration for the host that is not part of
# the site.
install(DIRECTORY ${PROJECT_BINARY_DIR}/site/ DESTINATION .)
install(FILES ${PROJECT_BINARY_DIR}/hosting/nginx.conf DESTINATION hosting)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Quenvaro)
set(CPACK_PACKAGE_VENDOR Norbesta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Quenvaro-${PROJECT_VERSION}-web)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
