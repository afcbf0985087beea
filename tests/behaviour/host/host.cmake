# The behaviour suite's side of a window in another process, built for this
# machine: ${QUENVARO_REMOTE_BEHAVIOUR_TESTS}, by the target behaviour_host.
include(${PROJECT_SOURCE_DIR}/cmake/host_project.cmake)
quenvaro_host_project(behaviour_host ${PROJECT_SOURCE_DIR}/tests/behaviour/host remote_behaviour_tests)
set(QUENVARO_REMOTE_BEHAVIOUR_TESTS ${behaviour_host_DIR}/remote_behaviour_tests)
