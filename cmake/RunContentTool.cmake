# cmake -DTOOL=... -DCONTENT=... -DLOG=... [-DARGS=a;b] -P RunContentTool.cmake:
# one step of the content build (see ContentTools.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/ContentTools.cmake)
crashroads_run_content_tool(${TOOL} ${CONTENT} ${LOG} ${ARGS})
