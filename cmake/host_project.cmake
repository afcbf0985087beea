# A project of the tests built for this machine beside a build for another
# platform (Windows, the browser): its program `product` is
# ${CMAKE_BINARY_DIR}/<name>/<product>, built by the target <name>.
include(ExternalProject)
function(quenvaro_host_project name source product)
    ExternalProject_Add(${name}
        SOURCE_DIR ${source}
        BINARY_DIR ${CMAKE_BINARY_DIR}/${name}
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${CMAKE_BINARY_DIR}/${name}/${product})
endfunction()
