# Settings of the web build (emscripten; scripts/build-web.sh). Included by the top-level
# CMakeLists.txt only when the compiler is emscripten's, so the desktop build never sees them.

# libc++ 13 lacks <coroutine> and the floating-point to_chars/from_chars, the C library lacks
# renameat2: web/compat fills them.
add_compile_options(
    "SHELL:-isystem ${CMAKE_SOURCE_DIR}/web/compat"
    "SHELL:-include ${CMAKE_SOURCE_DIR}/web/compat/WebCompat.h"
    # Clang 14 still takes the experimental coroutine library, with a warning about it.
    -Wno-deprecated-experimental-coroutine
    # C++ exceptions as WebAssembly exceptions: small and fast, and unlike the JavaScript ones they
    # need no ASYNCIFY to work with the browser's main loop.
    -fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
