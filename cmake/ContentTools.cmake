# The content tools in the order they run. Each writes into one content folder that
# already holds copies of the authored files under content/ and everything the tools
# before it wrote (a tool reads what the earlier ones made: the car template names the
# sounds, the city copies the car, the levels trim the city, the scene lists the levels).
# Read by the build (Content.cmake) and by tools/build-content (BuildContent.cmake), so
# both run the same steps.
#   <step>_TOOL    the tool's target (its program is build/tools/<target>)
#   <step>_ARGS    its arguments after --content DIR
#   <step>_INPUTS  the authored files (under content/) it reads: changing one reruns it
set(CONTENT_STEPS sounds textures bodies city levels scene materials)
set(sounds_TOOL crashroads-soundsynth)
# The textures the materials name, before any tool loads a material; the last step sets
# every material up with the shader's feature manager, once all are written.
set(textures_TOOL crashroads-materials)
set(textures_ARGS --textures)
set(textures_INPUTS materials/CarPaint.json materials/CarTrim.json materials/CarGlass.json materials/CarArrow.json
  materials/CarShadow.json materials/Scenery.json materials/Foliage.json materials/Road.json materials/SignalRed.json
  materials/SignalGreen.json)
set(materials_TOOL crashroads-materials)
set(materials_INPUTS ${textures_INPUTS})
set(bodies_TOOL crashroads-bodies)
set(city_TOOL crashroads-citybuilder)
set(city_INPUTS networks/Networks.json)
set(levels_TOOL crashroads-levelgen)
set(levels_ARGS --catalogue levels/Catalogue.json)
set(levels_INPUTS levels/Catalogue.json)
set(scene_TOOL crashroads-scene)
set(scene_INPUTS levels/Catalogue.json)

# The authored files under SOURCE_CONTENT that belong in a content folder (relative
# paths): all but the folder's README and the level checker's replays.
function(crashroads_authored_content SOURCE_CONTENT out)
  if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB_RECURSE files RELATIVE ${SOURCE_CONTENT} ${SOURCE_CONTENT}/*)
  else()
    # A new authored file is copied at the next build.
    file(GLOB_RECURSE files RELATIVE ${SOURCE_CONTENT} CONFIGURE_DEPENDS ${SOURCE_CONTENT}/*)
  endif()
  list(FILTER files EXCLUDE REGEX "^(README\\.md|replays/.*)$")
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# Runs one step's TOOL into CONTENT, keeping what it prints in LOG; shows it on failure.
function(crashroads_run_content_tool TOOL CONTENT LOG)
  execute_process(COMMAND ${TOOL} --content ${CONTENT} ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_VARIABLE printed)
  file(WRITE ${LOG} "${printed}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} --content ${CONTENT} ${ARGN} failed (${status}):\n${printed}")
  endif()
endfunction()
