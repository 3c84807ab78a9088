# Generates the fixture catalogue, plays each level headless in the fixture game
# scene, and checks that a faulty description fails with its level named.
file(REMOVE_RECURSE ${WORK})
file(COPY ${FIXTURES}/bodies ${FIXTURES}/levels DESTINATION ${WORK})
file(COPY ${FIXTURES}/levels/CarTemplate.json DESTINATION ${WORK}/templates)
file(RENAME ${WORK}/templates/CarTemplate.json ${WORK}/templates/Car.json)

execute_process(COMMAND ${LEVELGEN} --catalogue levels/Catalogue.json --content ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "level 1/2 generated/Level01.json" OR NOT out MATCHES "level 2/2 generated/Level02.json")
  message(FATAL_ERROR "crashroads-levelgen --catalogue failed (${rc})")
endif()

foreach(level 0 1)
  execute_process(COMMAND ${GAME} --headless --content ${WORK} --scene levels/CatalogueGame.json --level ${level}
                          --frames 600
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}${err}")
  if(NOT rc EQUAL 0 OR "${out}${err}" MATCHES "error" OR NOT out MATCHES "start:  \\(index")
    message(FATAL_ERROR "generated level ${level} did not play (${rc})")
  endif()
endforeach()

# A level without its seed: the run stops, names the level, and writes nothing.
file(REMOVE_RECURSE ${WORK}/generated)
file(READ ${WORK}/levels/Catalogue.json description)
string(REPLACE "\"seed\": 3," "" description "${description}")
file(WRITE ${WORK}/levels/Broken.json "${description}")
execute_process(COMMAND ${LEVELGEN} --catalogue levels/Broken.json --content ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(rc EQUAL 0 OR NOT err MATCHES "level 2 \\(generated/Level02.json\\): 'seed' is missing" OR EXISTS ${WORK}/generated)
  message(FATAL_ERROR "a description without a seed was not refused")
endif()
