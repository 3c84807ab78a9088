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

# The fonts cut down to the characters the interface writes (Latin-1, punctuation,
# arrows, stars, the multiplication and minus signs): 28 kB in place of 750 kB each.
find_program(CRASHROADS_PYFTSUBSET pyftsubset REQUIRED)
set(web_fonts "${CMAKE_BINARY_DIR}/fonts")
set(web_font_files)
foreach(font DejaVuSans DejaVuSans-Bold)
  add_custom_command(OUTPUT "${web_fonts}/${font}.ttf"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${web_fonts}"
    COMMAND ${CRASHROADS_PYFTSUBSET} "${CRASHROADS_WEB_FONTS}/${font}.ttf"
      "--unicodes=U+0020-007E,U+00A0-00FF,U+2010-2027,U+2030-203A,U+2190-2193,U+2212,U+2605,U+2606,U+2713,U+2715"
      --no-hinting "--layout-features=*" "--output-file=${web_fonts}/${font}.ttf"
    DEPENDS "${CRASHROADS_WEB_FONTS}/${font}.ttf"
    COMMENT "Cutting ${font} down to the game's characters"
    VERBATIM)
  list(APPEND web_font_files "${web_fonts}/${font}.ttf")
endforeach()
add_custom_target(crashroads_web_fonts DEPENDS ${web_font_files})

add_executable(crashroads
  src/app/web/WebMain.cpp src/app/web/SolutionTaps.cpp src/app/web/PlaybackInput.cpp src/app/SolutionLink.cpp
  src/app/SceneSetup.cpp src/app/PreviewScene.cpp)
target_link_libraries(crashroads PRIVATE crashroads_game crashroads_frontend)
set_target_properties(crashroads PROPERTIES SUFFIX ".js")
add_dependencies(crashroads crashroads_web_fonts)
set_property(TARGET crashroads APPEND PROPERTY LINK_DEPENDS ${web_font_files})
target_link_options(crashroads PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -sFETCH=1 -lidbfs.js -lhtml5
  -sEXPORTED_FUNCTIONS=_main,_crashroads_state,_crashroads_start_level,_crashroads_hold_at,_crashroads_car_picture
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,UTF8ToString,addRunDependency,removeRunDependency
  "SHELL:--preload-file ${CRASHROADS_WEB_CONTENT}@/content"
  "SHELL:--exclude-file ${CRASHROADS_WEB_CONTENT}/replays"
  # The levels come in levels.pack, fetched beside it.
  "SHELL:--exclude-file ${CRASHROADS_WEB_CONTENT}/levels/Level*.json"
  # The sounds come in sounds.pack, as Vorbis.
  "SHELL:--exclude-file ${CRASHROADS_WEB_CONTENT}/sounds/*.wav"
  # The interface's font, where the renderer looks for it on Debian: only the characters
  # the game writes.
  "SHELL:--preload-file ${web_fonts}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file ${web_fonts}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")

# The page, its script, service worker and manifest beside the game, with the level
# pack, the icons and the compressed copies; the script rewrites only what changed.
# The browser tests read pictures with Pillow (Debian's python3-pil). A python found first
# on PATH (pyenv, a virtual environment) may lack it: take the first one that has it.
find_program(CRASHROADS_PATH_PYTHON3 NAMES python3 NO_CACHE)
foreach(candidate IN ITEMS "${Python3_EXECUTABLE}" "${CRASHROADS_PATH_PYTHON3}" /usr/bin/python3)
  if(candidate)
    execute_process(COMMAND "${candidate}" -c "import PIL" RESULT_VARIABLE no_pillow OUTPUT_QUIET ERROR_QUIET)
    if(no_pillow EQUAL 0)
      set(Python3_EXECUTABLE "${candidate}" CACHE FILEPATH "Python 3 with Pillow, for the browser tests" FORCE)
      break()
    endif()
  endif()
endforeach()
find_package(Python3 COMPONENTS Interpreter REQUIRED)
if(NOT no_pillow EQUAL 0)
  message(WARNING "No Python 3 with Pillow (python3-pil) found: the browser test that compares pictures "
                  "will fail; scripts/bootstrap --web installs it")
endif()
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
  add_test(NAME web_analytics
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/analytics_test.py --site ${CMAKE_BINARY_DIR}
      --collector ${CMAKE_SOURCE_DIR}/build/server/crashroads-collector)
  set_tests_properties(web_analytics PROPERTIES LABELS web SKIP_RETURN_CODE 77 TIMEOUT 300)
  # The server's encodings and caching, and the packer's copies it sends.
  add_test(NAME web_server COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/serve_test.py)
  set_tests_properties(web_server PROPERTIES LABELS web TIMEOUT 120)
  # The download, the throttled first menu frame, the phone's frame rate and offline play.
  add_test(NAME web_budgets COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/web/web_budgets.py
    --site ${CMAKE_BINARY_DIR})
  set_tests_properties(web_budgets PROPERTIES LABELS web SKIP_RETURN_CODE 77 TIMEOUT 900 RUN_SERIAL ON)
endif()
