# Generates a level from the general level fixture and plays it headless.
file(REMOVE_RECURSE ${WORK})
file(COPY ${FIXTURES}/bodies ${FIXTURES}/levels DESTINATION ${WORK})
execute_process(COMMAND ${LEVELGEN} --content ${WORK} --level levels/General.json --camera levels/Camera.json
                        --out levels/Generated.json --cars 10 --lights -1 --croswalks 1 --seed 7
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "crashroads-levelgen failed (${rc})")
endif()
execute_process(COMMAND ${GAME} --headless --content ${WORK} --scene levels/Generated.json --frames 300
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
# Played alone, the level has no game scene around it: no orbital camera to frame it and
# no car template for its spawners. Any other error is the level's own.
string(REGEX REPLACE "[^\n]*error: General Level: no (OrbitalCamera to frame the level|car template to spawn from)[^\n]*\n?" ""
       own_errors "${err}")
if(NOT rc EQUAL 0 OR own_errors MATCHES "error")
  message(FATAL_ERROR "the generated level did not play (${rc})")
endif()
