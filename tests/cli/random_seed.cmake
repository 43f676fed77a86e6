# --seed N pins the random source for the run; the state shows it, and the `seed` command re-pins it.
add_test(NAME cli.harness_seed_pins_random
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie>
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/random_seed.script
                 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/cli-data-seed -DARGS=--seed\;42 -DEXPECT_STATUS=0
                 "-DEXPECT_OUT=\"random\":{\"pinned\":true,\"seed\":42,\"randSeed\":0}.*\"random\":{\"pinned\":true,\"seed\":7"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/run_expect.cmake)
add_test(NAME cli.seeded_battle_repeats_exactly
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-seed-repeat
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/seed_repeat.cmake)
add_test(NAME cli.seed_refuses_a_word
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -DARGS=--seed\;forty -DEXPECT_STATUS=2
                 -DEXPECT_ERR=--seed -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/run_expect.cmake)
