# Two packages made from one commit carry the same bytes: the tools CPack runs
# (strip, which stamps a Windows program with the time it ran, and the
# archivers) take their time stamps from SOURCE_DATE_EPOCH, which cpack sets
# to the time of the commit it packs unless the caller gives one.
set(QUENVARO_SOURCE_DIR ${PROJECT_SOURCE_DIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/cpack_project_config.cmake.in
               ${PROJECT_BINARY_DIR}/cpack_project_config.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_project_config.cmake)
