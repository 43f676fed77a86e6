# A gate file without one level's table (damaged or modded): --start-level of that level is refused
# with a line naming the table and status 1, and a tap on the level on the map names it and leaves the
# map as it is, instead of ending the game on an uncaught error.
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
# The map: levels 0-4 passed, full energy, the day's gift taken, the tutorial done; tap level 5.
find_program(PYTHON3 python3 REQUIRED)
execute_process(COMMAND "${PYTHON3}" -c [=[
import os, struct, sys
d = sys.argv[1]
os.makedirs(d, exist_ok=True)
main = bytearray(1572)
struct.pack_into('<i', main, 0, 1000)
for h in range(6):
    struct.pack_into('<i', main, 1044 + h * 88, 1)
main[1044 + 20] = 1
for i in range(5):
    main[564 + 16 * i] = 1
open(os.path.join(d, 'zombieData.dat'), 'wb').write(main)
now = struct.unpack('<i', struct.pack('<I', 1798030000000 % 2**32))[0]
open(os.path.join(d, 'zombieDataPhySi.dat'), 'wb').write(struct.pack('<ii', 3, now))
open(os.path.join(d, 'zombieDayLoginGiftData.dat'), 'wb').write(struct.pack('<i7i', now - 3600000, 1, 0, 0, 0, 0, 0, 0))
open(os.path.join(d, 'zombieDataGuide.dat'), 'wb').write(struct.pack('<18i', *([1] * 18)))
]=] "${WORK}/map-data" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "could not write the map's saves")
endif()
file(WRITE "${WORK}/map.script" "frames 2\nscreen 4\nframes 242\ntap-node level_5\nframes 40\nstate\nquit\n")
execute_process(COMMAND "${ZOMBIE}" --headless --resources "${WORK}/res" --data-dir "${WORK}/map-data"
                        --clock 1798030000000 --script "${WORK}/map.script"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "map: exit status ${rc}, expected 0\n${err}")
endif()
string(FIND "${err}" "level 5 cannot be played: its table tollGate5" named)
if(named EQUAL -1)
  message(FATAL_ERROR "map: no line names the missing table:\n${err}")
endif()
if(NOT out MATCHES "\"dialog\":\"none\"")
  message(FATAL_ERROR "map: a dialog opened for a level without its table:\n${out}")
endif()
file(REMOVE_RECURSE "${WORK}")
