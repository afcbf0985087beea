# Building for the browser with Debian's emscripten: WebAssembly from the
# system's clang, the page's JavaScript from emcc. There is no x87 unit in
# WebAssembly, so the core computes in the portable extended arithmetic.
#
# Programs run under node for the tests: node's own fetch cannot read the
# .wasm from a file path, so it is turned off. emcc's JavaScript optimizer
# finds its parser only through NODE_PATH with this node.
find_program(QUENVARO_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUENVARO_NODE} --no-experimental-fetch
    CACHE STRING "Runs a WebAssembly test program")
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(ENV{NODE_PATH} /usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# The window's handlers and the core raise and catch C++ exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
