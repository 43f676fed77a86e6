# The battle entered straight from the command line, and a level number that does not exist.
add_test(NAME cli.start_level_walks_in_level_0
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-battle
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/battle_shot.cmake)
add_test(NAME cli.start_level_refuses_30
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -DARGS=--start-level\;30 -DEXPECT_STATUS=2
                 -DEXPECT_ERR=--start-level -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/run_expect.cmake)
