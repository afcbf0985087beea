# The behaviour suite's side of a window in another process, built for this
# machine beside a build for another platform: ${CMAKE_BINARY_DIR}/behaviour_host/remote_behaviour_tests.
include(ExternalProject)
ExternalProject_Add(behaviour_host
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/tests/behaviour/host
    BINARY_DIR ${CMAKE_BINARY_DIR}/behaviour_host
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${CMAKE_BINARY_DIR}/behaviour_host/remote_behaviour_tests)
set(QUENVARO_REMOTE_BEHAVIOUR_TESTS ${CMAKE_BINARY_DIR}/behaviour_host/remote_behaviour_tests)
