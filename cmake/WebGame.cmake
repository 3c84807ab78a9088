# The browser game: crashroads.js, crashroads.wasm and crashroads.data (the content
# but the levels, downloaded with a progress bar by the page), levels.pack (the levels,
# which brotli packs best alone, across files) beside our own page, in build-web/, each with a
# compressed copy for the server (web/package.py).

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
  src/app/web/WebMain.cpp src/app/web/SolutionTaps.cpp src/app/web/PlaybackInput.cpp src/app/SolutionLink.cpp src/app/PendingUndo.cpp
  src/app/SceneSetup.cpp src/app/PreviewScene.cpp src/app/Options.cpp src/app/Printable.cpp)
target_link_libraries(crashroads PRIVATE crashroads_game crashroads_frontend)
set_target_properties(crashroads PROPERTIES SUFFIX ".js")
target_link_options(crashroads PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js -lhtml5
  -sEXPORTED_FUNCTIONS=_main,_crashroads_state,_crashroads_start_level,_crashroads_hold_at
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,UTF8ToString,addRunDependency,removeRunDependency
  "SHELL:--preload-file ${CRASHROADS_WEB_CONTENT}@/content"
  "SHELL:--exclude-file ${CRASHROADS_WEB_CONTENT}/replays"
  # The levels come in levels.pack, fetched beside it.
  "SHELL:--exclude-file ${CRASHROADS_WEB_CONTENT}/levels/Level*.json"
  # The interface's font, where the renderer looks for it on Debian.
  "SHELL:--preload-file ${CRASHROADS_WEB_FONTS}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file ${CRASHROADS_WEB_FONTS}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")

# The page, its script, service worker and manifest beside the game, with the level
# pack, the icons and the compressed copies; the script rewrites only what changed.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_custom_target(crashroads_site ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/package.py --site ${CMAKE_BINARY_DIR}
    --content ${CRASHROADS_WEB_CONTENT} --web ${CMAKE_SOURCE_DIR}/web
  DEPENDS crashroads
  COMMENT "Packing the browser game for serving"
  VERBATIM)

# The browser test (label web): headless Chromium plays level 1 by touch.
enable_testing()
if(Python3_FOUND)
  add_test(NAME web_browser
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/browser_test.py --site ${CMAKE_BINARY_DIR}
      --replay ${CMAKE_SOURCE_DIR}/content/replays/Level00.txt --desktop ${CMAKE_SOURCE_DIR}/build/crashroads
      --content ${CRASHROADS_WEB_CONTENT} --pictures ${CMAKE_BINARY_DIR}/test-pictures)
  set_tests_properties(web_browser PROPERTIES LABELS web SKIP_RETURN_CODE 77 TIMEOUT 600)
  # The download, the throttled first menu frame, the phone's frame rate and offline play.
  add_test(NAME web_budgets COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/web_budgets.py
    --site ${CMAKE_BINARY_DIR})
  set_tests_properties(web_budgets PROPERTIES LABELS web SKIP_RETURN_CODE 77 TIMEOUT 900 RUN_SERIAL ON)
endif()
