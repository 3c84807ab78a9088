# The short forms of the reliability runs, as tests labelled `stress` (-DCRASHROADS_STRESS=ON,
# then `ctest --test-dir build -L stress`): a few hundred levels of the bot under the
# sanitizers, a hundred kills of a game writing its save, a minute of every fuzz target,
# a thousand power cuts under the save store (fifty in the normal run), and the
# harnesses' self-tests: each harness run on a fake game, well-behaved and with
# every fault it must catch. The runs build the `debug` and `fuzz` presets beside this
# build, so they are kept out of the default run.
add_test(NAME stress.soak COMMAND ${PROJECT_SOURCE_DIR}/scripts/soak --levels 300 --jobs 4)
add_test(NAME stress.kill COMMAND ${PROJECT_SOURCE_DIR}/scripts/kill-test --kills 100 --jobs 2
         --build ${PROJECT_BINARY_DIR})
add_test(NAME stress.fuzz COMMAND ${PROJECT_SOURCE_DIR}/scripts/fuzz --seconds 60)
if(TARGET test_game_economy)
  add_test(NAME stress.power_cut COMMAND test_game_economy --gtest_filter=SavePowerCut.*)
  set_tests_properties(stress.power_cut PROPERTIES
    LABELS stress
    ENVIRONMENT CRASHROADS_POWER_CUTS=1000
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    TIMEOUT 600)
endif()
add_test(NAME stress.soak_selftest COMMAND ${PROJECT_SOURCE_DIR}/tests/stress/harness-selftest soak)
add_test(NAME stress.kill_selftest COMMAND ${PROJECT_SOURCE_DIR}/tests/stress/harness-selftest kill)
set_tests_properties(stress.soak_selftest stress.kill_selftest PROPERTIES
  LABELS stress
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  TIMEOUT 600)
set_tests_properties(stress.soak stress.kill stress.fuzz PROPERTIES
  LABELS stress
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  TIMEOUT 3600
  # Each one spreads over several cores itself.
  RUN_SERIAL TRUE)
