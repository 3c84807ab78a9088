# The browser game: crashroads.js, crashroads.wasm and crashroads.data (the content,
# downloaded with a progress bar by the page) beside our own page, in build-web/.

set(CRASHROADS_WEB_CONTENT "${CMAKE_SOURCE_DIR}/content" CACHE PATH
    "The content folder packed into crashroads.data")
set(CRASHROADS_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH
    "Where the DejaVu Sans fonts (Debian's fonts-dejavu-core) are")

add_executable(crashroads
  src/app/web/WebMain.cpp src/app/SceneSetup.cpp src/app/PreviewScene.cpp src/app/Options.cpp)
target_link_libraries(crashroads PRIVATE crashroads_game crashroads_frontend)
set_target_properties(crashroads PROPERTIES SUFFIX ".js")
target_link_options(crashroads PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js -lhtml5
  -sEXPORTED_FUNCTIONS=_main,_crashroads_state
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,UTF8ToString,addRunDependency,removeRunDependency
  "SHELL:--preload-file ${CRASHROADS_WEB_CONTENT}@/content"
  "SHELL:--exclude-file ${CRASHROADS_WEB_CONTENT}/replays"
  # The interface's font, where the renderer looks for it on Debian.
  "SHELL:--preload-file ${CRASHROADS_WEB_FONTS}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file ${CRASHROADS_WEB_FONTS}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
set_property(TARGET crashroads APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/index.html")

# The page and its script, copied beside the game.
foreach(file index.html crashroads-page.js)
  configure_file("${CMAKE_SOURCE_DIR}/web/${file}" "${CMAKE_BINARY_DIR}/${file}" COPYONLY)
endforeach()
