# A player's main save is damaged: gold and diamonds negative, hero 3 holding the boxing hero's claws
# (weapon 7) and a life bonus that would leave him dead. `--show-save` names the corrected values, and
# the game, entering level 0 with that save, uses exactly those: no debt on screen, his own weapon, and
# a hero who starts alive.
# This file registers the test when CMake includes it, and is the test when run with -P.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  add_test(NAME cli.damaged_save_shown_as_played
    COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-damaged-save
            -P ${CMAKE_CURRENT_LIST_FILE})
  return()
endif()

find_program(PYTHON3 python3 REQUIRED)
set(dir "${WORK}")
file(REMOVE_RECURSE "${dir}")
file(MAKE_DIRECTORY "${dir}/data" "${dir}/clean")
# The main record: every hero at level 1, then the damage (offsets as in docs/save-files.md).
execute_process(COMMAND "${PYTHON3}" -c [=[
import struct, sys
b = bytearray(1572)
for h in range(6):
    struct.pack_into('<i', b, 1044 + h * 88, 1)
struct.pack_into('<ii', b, 0, -5, -7)                     # goldMoney, blueDiamond
struct.pack_into('<ii', b, 32, 3, 7)                      # currentHero, currentWeapon
struct.pack_into('<i', b, 1044 + 3 * 88 + 16, -2000000000)  # hero 3 lifeBonus
b[1044 + 3 * 88 + 20] = 1                                 # hero 3 unlocked
open(sys.argv[1], 'wb').write(b)
# The same hero, undamaged: his life is the one of his table.
struct.pack_into('<ii', b, 0, 0, 0)
struct.pack_into('<ii', b, 32, 3, 4)
struct.pack_into('<i', b, 1044 + 3 * 88 + 16, 0)
open(sys.argv[2], 'wb').write(b)
]=] "${dir}/data/zombieData.dat" "${dir}/clean/zombieData.dat" RESULT_VARIABLE prc)
if(NOT prc EQUAL 0)
  message(FATAL_ERROR "could not write the damaged save")
endif()

execute_process(COMMAND "${ZOMBIE}" --show-save --data-dir "${dir}/data"
  RESULT_VARIABLE rc OUTPUT_VARIABLE shown ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "--show-save: exit status ${rc}\n${err}")
endif()
string(JSON said GET "${shown}" problems 0)
foreach(name goldMoney blueDiamond currentWeapon)
  if(NOT said MATCHES "${name} -?[0-9]+ -> (-?[0-9]+)")
    message(FATAL_ERROR "--show-save names no correction of ${name}:\n${said}")
  endif()
  set(shown_${name} ${CMAKE_MATCH_1})
endforeach()

file(WRITE "${dir}/script.txt" "frames 30\nstate\nquit\n")
execute_process(COMMAND "${ZOMBIE}" --headless --data-dir "${dir}/data" --start-level 0 --script "${dir}/script.txt"
  RESULT_VARIABLE rc OUTPUT_VARIABLE state ERROR_VARIABLE err INPUT_FILE /dev/null)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "level 0: exit status ${rc}\n${err}")
endif()
foreach(name goldMoney blueDiamond currentWeapon)
  string(JSON used GET "${state}" ${name})
  if(NOT used EQUAL shown_${name})
    message(FATAL_ERROR "${name}: --show-save says ${shown_${name}}, the game uses ${used}\n${said}\n${state}")
  endif()
endforeach()
string(JSON held GET "${state}" battle weaponId)
string(JSON life GET "${state}" battle heroLife)
string(JSON maxLife GET "${state}" battle heroMaxLife)
if(NOT held EQUAL shown_currentWeapon OR shown_currentWeapon EQUAL 7)
  message(FATAL_ERROR "the hero holds weapon ${held}, --show-save said ${shown_currentWeapon}\n${state}")
endif()
if(shown_goldMoney LESS 0 OR shown_blueDiamond LESS 0)
  message(FATAL_ERROR "a negative balance survives: ${said}")
endif()
execute_process(COMMAND "${ZOMBIE}" --headless --data-dir "${dir}/clean" --start-level 0 --script "${dir}/script.txt"
  RESULT_VARIABLE rc OUTPUT_VARIABLE clean ERROR_VARIABLE err INPUT_FILE /dev/null)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "level 0 with the undamaged save: exit status ${rc}\n${err}")
endif()
string(JSON tableLife GET "${clean}" battle heroMaxLife)
if(NOT tableLife GREATER 0 OR NOT life EQUAL tableLife OR NOT maxLife EQUAL tableLife)
  message(FATAL_ERROR "the hero starts with life ${life} of ${maxLife}, his table's is ${tableLife}\n${state}")
endif()
file(REMOVE_RECURSE "${dir}")
