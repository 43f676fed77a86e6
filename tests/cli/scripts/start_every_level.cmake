# Enters every level of the shipped content in the headless game and plays a few seconds of it:
# a missing or ill-typed table that the battle reads stops the run with a configuration error,
# and content the game refuses (an unknown AI type, a task on the wrong map kind) opens a message box.
# Arguments: ZOMBIE, RESOURCES, WORK.
string(RANDOM LENGTH 10 tag)
set(dir "${WORK}_${tag}")
set(levels 999)
foreach(i RANGE 0 29)
  list(APPEND levels ${i})
endforeach()
set(script "${dir}/play.txt")
file(MAKE_DIRECTORY "${dir}")
file(WRITE "${script}" "frames 300\nstate\nquit\n")
foreach(level ${levels})
  execute_process(COMMAND "${ZOMBIE}" --headless --resources "${RESOURCES}" --data-dir "${dir}/save${level}"
                          --start-level ${level} --script "${script}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  string(FIND "${out}${err}" "Eluna assert fail" assert)
  string(FIND "${out}${err}" "is not a lua table" table)
  string(FIND "${out}" "\"messageBoxes\":0," quiet)
  if(NOT rc EQUAL 0 OR NOT assert EQUAL -1 OR NOT table EQUAL -1 OR quiet EQUAL -1)
    file(REMOVE_RECURSE "${dir}")
    message(FATAL_ERROR "level ${level}: exit status ${rc}\n${out}\n${err}")
  endif()
endforeach()
file(REMOVE_RECURSE "${dir}")
message(STATUS "every level starts")
