# Every option that takes a value refuses an empty one: exit status 2 and one line naming the option,
# never a default standing in for it (an empty --start-level used to enter level 0).
# -DZOMBIE=exe
foreach(option --start-level --autoplay --record --replay --seed --size --clock --script --resources --data-dir)
  execute_process(COMMAND ${ZOMBIE} --headless ${option} ""
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err INPUT_FILE /dev/null TIMEOUT 30)
  string(REGEX MATCHALL "\n" newlines "${err}")
  list(LENGTH newlines lines)
  string(FIND "${err}" "zombie: ${option} needs" at)
  if(NOT status EQUAL 2 OR NOT lines EQUAL 1 OR at EQUAL -1)
    message(FATAL_ERROR "${option} \"\": exit status ${status}, ${lines} line(s) on stderr:\n${err}")
  endif()
endforeach()
