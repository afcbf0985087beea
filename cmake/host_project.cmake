# A project of the tests built for this machine beside a build for another
# platform (Windows, the browser): its program `product` is
# ${<name>_DIR}/<product>, built by the target <name>. The builds for Windows
# and for the browser can share one build of it: QUENVARO_HOST_BUILD_DIR (the
# presets give both the same folder); a build by itself keeps its own.
include(ExternalProject)
set(QUENVARO_HOST_BUILD_DIR ${CMAKE_BINARY_DIR} CACHE PATH
    "Where the projects built for this machine beside a cross build are built")
function(quenvaro_host_project name source product)
    set(dir ${QUENVARO_HOST_BUILD_DIR}/${name})
    ExternalProject_Add(${name}
        SOURCE_DIR ${source}
        BINARY_DIR ${dir}
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${dir}/${product})
    set(${name}_DIR ${dir} PARENT_SCOPE)
endfunction()
