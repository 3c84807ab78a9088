# The game's content, made by the build into build/content: the authored files under
# content/ are copied there and the content tools run over them (see ContentTools.cmake).
# Each tool's step reruns when its program, an authored file it reads or an earlier
# step's output changes, and so do the steps after it.
set(CRASHROADS_CONTENT_DIR ${PROJECT_BINARY_DIR}/content)
set(CRASHROADS_CONTENT_STAMPS ${PROJECT_BINARY_DIR}/content-steps)
include(${CMAKE_CURRENT_LIST_DIR}/ContentTools.cmake)

crashroads_authored_content(${PROJECT_SOURCE_DIR}/content authored)
set(copies)
foreach(file ${authored})
  add_custom_command(OUTPUT ${CRASHROADS_CONTENT_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/content/${file} ${CRASHROADS_CONTENT_DIR}/${file}
    DEPENDS ${PROJECT_SOURCE_DIR}/content/${file}
    VERBATIM)
  list(APPEND copies ${CRASHROADS_CONTENT_DIR}/${file})
endforeach()
# Every step comes after every copy, so a tool finds any authored file it reads.
add_custom_target(crashroads_content_authored DEPENDS ${copies})

set(previous)
foreach(step ${CONTENT_STEPS})
  set(tool ${${step}_TOOL})
  # The authored originals, not their copies: a later step may rewrite a copy in place
  # (the materials are set up over theirs), which must not make this step run again.
  set(inputs)
  foreach(file ${${step}_INPUTS})
    list(APPEND inputs ${PROJECT_SOURCE_DIR}/content/${file})
  endforeach()
  set(stamp ${CRASHROADS_CONTENT_STAMPS}/${step})
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:${tool}> -DCONTENT=${CRASHROADS_CONTENT_DIR}
      -DLOG=${stamp}.log "-DARGS=${${step}_ARGS}" -P ${CMAKE_CURRENT_LIST_DIR}/RunContentTool.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${tool} crashroads_content_authored ${inputs} ${previous}
      ${CMAKE_CURRENT_LIST_DIR}/ContentTools.cmake ${CMAKE_CURRENT_LIST_DIR}/RunContentTool.cmake
    COMMENT "Content: ${tool}"
    VERBATIM)
  set(previous ${stamp})
endforeach()

add_custom_target(crashroads_content ALL DEPENDS ${previous})
add_dependencies(crashroads_content crashroads_content_authored)
# The game plays what the build made: building it makes its content too.
add_dependencies(crashroads crashroads_content)

add_test(NAME content_by_hand_matches_the_build
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DTOOLS=${PROJECT_BINARY_DIR}/tools
    -DBUILT=${CRASHROADS_CONTENT_DIR} -DWORK=${PROJECT_BINARY_DIR}/content-check
    -P ${CMAKE_CURRENT_LIST_DIR}/CheckContent.cmake)
set_tests_properties(content_by_hand_matches_the_build PROPERTIES LABELS "content;tools")
