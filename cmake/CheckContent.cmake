# cmake -DSOURCE=... -DTOOLS=... -DBUILT=<the build's content> -DWORK=<scratch folder>
#       -P CheckContent.cmake
# Makes the content by hand into WORK, as tools/build-content DIR does, and fails when it
# differs from what the build made: every tool writes the same bytes on every run, and
# the build runs the same steps.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -DTOOLS=${TOOLS} -DCONTENT=${WORK}
    -P ${CMAKE_CURRENT_LIST_DIR}/BuildContent.cmake
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE printed)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "making the content by hand failed:\n${printed}")
endif()
file(GLOB_RECURSE made RELATIVE ${WORK} ${WORK}/*)
list(LENGTH made count)
if(count EQUAL 0)
  message(FATAL_ERROR "the tools wrote nothing")
endif()
foreach(file ${made})
  if(NOT EXISTS ${BUILT}/${file})
    message(FATAL_ERROR "${file} is made by the tools but not by the build")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${file} ${BUILT}/${file} RESULT_VARIABLE diff)
  if(NOT diff EQUAL 0)
    message(FATAL_ERROR "${file} differs between a run by hand and the build's")
  endif()
endforeach()
message(STATUS "${count} files the same")
