# The command line as a user meets it: --help, an unknown option, a bad value, a folder without the
# game's content, and the log's level.
set(_run ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie>)
set(_expect -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/run_expect.cmake)
add_test(NAME cli.help_lists_the_options
         COMMAND ${_run} -DARGS=--help -DEXPECT_STATUS=0 -DEXPECT_ERR_LINES=0
                 "-DEXPECT_OUT=^usage: zombie .*--start-level N.*--check-content.*--only NAME.*--show-save"
                 ${_expect})
add_test(NAME cli.unknown_option_prints_the_usage
         COMMAND ${_run} -DARGS=--fullscreen -DEXPECT_STATUS=2
                 "-DEXPECT_ERR=zombie: unknown option \"--fullscreen\"\nusage: zombie" ${_expect})
add_test(NAME cli.empty_values_are_refused
         COMMAND ${_run} -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/empty_values.cmake)

# A wrong content folder: one line saying what is missing, before anything loads.
set(_no_content_cases
    "missing_folder|${CMAKE_CURRENT_BINARY_DIR}/no-such-resources|no such folder|"
    "wrong_folder|${CMAKE_CURRENT_SOURCE_DIR}/tools|lua/ and DataJson/userData.json are missing|"
    "check_content|${CMAKE_CURRENT_SOURCE_DIR}/docs|lua/ and DataJson/userData.json are missing|--check-content"
    "show_save|${CMAKE_CURRENT_SOURCE_DIR}/docs|lua/ and DataJson/userData.json are missing|--show-save")
foreach(case ${_no_content_cases})
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 dir)
  list(GET case 2 what)
  list(GET case 3 mode)
  if(mode)
    set(args "${mode}\;--resources\;${dir}")
  else()
    set(args "--start-level\;0\;--resources\;${dir}")
  endif()
  add_test(NAME cli.no_game_resources_${name}
           COMMAND ${_run} -DARGS=${args} -DEXPECT_STATUS=2 -DEXPECT_ERR_LINES=1
                   "-DEXPECT_ERR=zombie: no game resources in ${dir}: ${what}" ${_expect})
endforeach()

# The log shows warnings and errors only, unless asked: --verbose or ZOMBIE_LOG=debug.
add_test(NAME cli.log_is_quiet_by_default
         COMMAND ${_run} -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/game_start.script
                 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/cli-data-quiet -DEXPECT_STATUS=0 "-DREFUSE_ERR=\\[[DI]\\]"
                 ${_expect})
add_test(NAME cli.verbose_shows_the_debug_log
         COMMAND ${_run} -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/game_start.script
                 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/cli-data-verbose -DARGS=--verbose -DEXPECT_STATUS=0
                 "-DEXPECT_ERR=[D] " ${_expect})
add_test(NAME cli.zombie_log_debug_shows_the_debug_log
         COMMAND ${CMAKE_COMMAND} -E env ZOMBIE_LOG=debug
                 ${_run} -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/game_start.script
                 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/cli-data-zombie-log -DEXPECT_STATUS=0
                 "-DEXPECT_ERR=[D] " ${_expect})

# The headless demo of ./play.sh.
add_test(NAME cli.play_demo_script_runs
         COMMAND ${_run} -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/tools/demo.script -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-demo
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/demo_script.cmake)
