# A gate file without one level's table (damaged or modded): --start-level of that level is refused
# with a line naming the table and status 1, instead of ending the game on an uncaught error.
# This file registers the test when CMake includes it, and is the test when run with -P.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  add_test(NAME cli.start_level_without_its_table_is_refused
    COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -DRESOURCES=${CMAKE_CURRENT_SOURCE_DIR}/Resources
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-missing-level-table -P ${CMAKE_CURRENT_LIST_FILE})
  return()
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/res/lua")
# The shipped content through links, but a gate file that lacks tollGate5.
file(GLOB entries RELATIVE "${RESOURCES}" "${RESOURCES}/*")
foreach(e ${entries})
  if(NOT e STREQUAL "lua")
    file(CREATE_LINK "${RESOURCES}/${e}" "${WORK}/res/${e}" SYMBOLIC)
  endif()
endforeach()
file(GLOB scripts RELATIVE "${RESOURCES}/lua" "${RESOURCES}/lua/*.lua")
foreach(s ${scripts})
  if(NOT s STREQUAL "gate.lua")
    file(CREATE_LINK "${RESOURCES}/lua/${s}" "${WORK}/res/lua/${s}" SYMBOLIC)
  endif()
endforeach()
file(READ "${RESOURCES}/lua/gate.lua" gates)
string(REGEX REPLACE "\ntollGate5 = {[^}]*}" "\n" gates "${gates}")
string(FIND "${gates}" "tollGate5 =" still)
if(NOT still EQUAL -1)
  message(FATAL_ERROR "the fixture still holds tollGate5")
endif()
file(WRITE "${WORK}/res/lua/gate.lua" "${gates}")
file(WRITE "${WORK}/quit.script" "quit\n")
execute_process(COMMAND "${ZOMBIE}" --headless --resources "${WORK}/res" --data-dir "${WORK}/data" --start-level 5
                        --script "${WORK}/quit.script"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "exit status ${rc}, expected 1\n${err}")
endif()
string(FIND "${err}" "level 5 cannot be played: its table tollGate5" named)
if(named EQUAL -1)
  message(FATAL_ERROR "no line names the missing table:\n${err}")
endif()
file(REMOVE_RECURSE "${WORK}")
