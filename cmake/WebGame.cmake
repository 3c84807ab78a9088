# The browser game: crashroads.js, crashroads.wasm and crashroads.data (the content,
# downloaded with a progress bar by the page) beside our own page, in build-web/.

# The content is made by the desktop build's tools (scripts/web builds it first).
set(CRASHROADS_WEB_CONTENT "${CMAKE_SOURCE_DIR}/build/content" CACHE PATH
    "The content folder packed into crashroads.data")
if(NOT EXISTS "${CRASHROADS_WEB_CONTENT}/scenes/Game.json")
  message(FATAL_ERROR "No game content in ${CRASHROADS_WEB_CONTENT}: build the desktop content first "
                      "(scripts/web does: cmake --build build --target crashroads_content)")
endif()
set(CRASHROADS_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH
    "Where the DejaVu Sans fonts (Debian's fonts-dejavu-core) are")

add_executable(crashroads
  src/app/web/WebMain.cpp src/app/web/SolutionTaps.cpp src/app/SolutionLink.cpp
  src/app/SceneSetup.cpp src/app/PreviewScene.cpp)
target_link_libraries(crashroads PRIVATE crashroads_game crashroads_frontend)
set_target_properties(crashroads PROPERTIES SUFFIX ".js")
target_link_options(crashroads PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -sFETCH=1 -lidbfs.js -lhtml5
  -sEXPORTED_FUNCTIONS=_main,_crashroads_state,_crashroads_start_level,_crashroads_hold_at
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

# The browser test (label web): headless Chromium plays level 1 by touch.
enable_testing()
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME web_browser
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/browser_test.py --site ${CMAKE_BINARY_DIR}
      --replay ${CMAKE_SOURCE_DIR}/content/replays/Level00.txt --desktop ${CMAKE_SOURCE_DIR}/build/crashroads
      --content ${CRASHROADS_WEB_CONTENT} --pictures ${CMAKE_BINARY_DIR}/test-pictures)
  set_tests_properties(web_browser PROPERTIES LABELS web SKIP_RETURN_CODE 77 TIMEOUT 600)
  add_test(NAME web_analytics
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/analytics_test.py --site ${CMAKE_BINARY_DIR}
      --collector ${CMAKE_SOURCE_DIR}/build/server/crashroads-collector)
  set_tests_properties(web_analytics PROPERTIES LABELS web SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
