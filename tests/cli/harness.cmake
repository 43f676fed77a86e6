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
# Counts and instants outside the documented ranges are bad lines: a huge frame count would run for
# ever, a huge clock would overflow the clock's conversion.
foreach(line "frames 9223372036854775807" "frames 10000001" "wait 100000001" "clock 9223372036854775807"
             "clock -1000000000000001")
  string(REPLACE " " "_" name "${line}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/range_${name}.script "frames 1\n${line}\n")
  string(REGEX REPLACE " .*" "" command "${line}")
  add_test(NAME cli.harness_range_${name}
           COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -DSCRIPT=${CMAKE_CURRENT_BINARY_DIR}/range_${name}.script
                   -DDATA=${CMAKE_CURRENT_BINARY_DIR}/cli-data-range -DEXPECT_STATUS=2
                   "-DEXPECT_ERR=range_${name}.script:2: ${command} needs" -P ${ZOMBIE_CLI_DIR}/support/run_expect.cmake)
endforeach()
add_test(NAME cli.harness_clock_argument_range
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -DARGS=--clock\;9223372036854775807 -DEXPECT_STATUS=2
                 -DEXPECT_ERR=--clock -P ${ZOMBIE_CLI_DIR}/support/run_expect.cmake)
