# Harness runs of the real executable: a good script passes with its reports, a bad line or a bad
# argument fails with status 2 and says where.
set(ZOMBIE_CLI_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli)
add_test(NAME cli.harness_script_runs
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -DSCRIPT=${ZOMBIE_CLI_DIR}/empty_scene.script
                 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/cli-data-ok -DARGS=--clock\;1700000000000 -DEXPECT_STATUS=0
                 "-DEXPECT_OUT=\"kind\":\"Scene\".*\n.*\"frame\":60,\"clock\":1700000001166"
                 -P ${ZOMBIE_CLI_DIR}/support/run_expect.cmake)
add_test(NAME cli.harness_bad_line_exits_2
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -DSCRIPT=${ZOMBIE_CLI_DIR}/bad_line.script
                 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/cli-data-bad -DEXPECT_STATUS=2
                 "-DEXPECT_ERR=bad_line.script:4: frames needs a whole number"
                 -P ${ZOMBIE_CLI_DIR}/support/run_expect.cmake)
add_test(NAME cli.harness_bad_argument_exits_2
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -DARGS=--size\;wide -DEXPECT_STATUS=2
                 -DEXPECT_ERR=--size -P ${ZOMBIE_CLI_DIR}/support/run_expect.cmake)
