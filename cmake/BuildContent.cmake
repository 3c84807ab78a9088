# cmake -DSOURCE=<repository> -DTOOLS=<folder of the tool programs> -DCONTENT=<folder>
#       -P BuildContent.cmake
# Makes the whole content folder CONTENT by hand, as the build does: copies the authored
# files, then runs every tool in order. Used by tools/build-content DIR.
include(${CMAKE_CURRENT_LIST_DIR}/ContentTools.cmake)
file(MAKE_DIRECTORY ${CONTENT})
file(REAL_PATH ${CONTENT} CONTENT)
crashroads_authored_content(${SOURCE}/content authored)
foreach(file ${authored})
  configure_file(${SOURCE}/content/${file} ${CONTENT}/${file} COPYONLY)
endforeach()
foreach(step ${CONTENT_STEPS})
  execute_process(COMMAND ${TOOLS}/${${step}_TOOL} --content ${CONTENT} ${${step}_ARGS}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
