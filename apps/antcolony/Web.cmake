# The game for a browser page (scripts/build-web.sh): antcolony.js, .wasm and .data (the models,
# the settings and the fonts, at the paths the desktop build reads them from), with the page
# web/index.html beside them.
set(ANTCOLONY_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "DejaVu Sans fonts to pack")
add_executable(antcolony WebMain.cpp BrowserStorage.cpp AppOptions.cpp Autotest.cpp SaveCommands.cpp)
target_link_libraries(antcolony PRIVATE antcolony_sdl)
set(pack
    "${CMAKE_SOURCE_DIR}/assets@${CMAKE_SOURCE_DIR}/assets"
    "${CMAKE_SOURCE_DIR}/config@${CMAKE_SOURCE_DIR}/config"
    "${ANTCOLONY_FONT_DIR}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "${ANTCOLONY_FONT_DIR}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
foreach(p ${pack})
    target_link_options(antcolony PRIVATE "SHELL:--preload-file ${p}")
endforeach()
target_link_options(antcolony PRIVATE
    -lidbfs.js
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/storage.js"
    # SDL's sound starts the browser's audio context on the first tap through two JavaScript
    # helpers that must be linked in; their names start with '$', so they are passed in a file
    # that no shell or build tool rewrites.
    "@${CMAKE_SOURCE_DIR}/web/sdl-audio.rsp"
    "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap"
    -sENVIRONMENT=web)
set_target_properties(antcolony PROPERTIES LINK_DEPENDS
    "${CMAKE_SOURCE_DIR}/web/storage.js;${CMAKE_SOURCE_DIR}/web/sdl-audio.rsp")
add_custom_command(TARGET antcolony POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html
            $<TARGET_FILE_DIR:antcolony>/index.html)
