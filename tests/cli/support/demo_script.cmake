# The demo that ./play.sh runs without a display plays through and leaves its picture.
# -DZOMBIE=exe -DSCRIPT=tools/demo.script -DWORK=dir
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/build)
execute_process(COMMAND ${ZOMBIE} --headless --data-dir ${WORK}/data --start-level 0 --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status ERROR_VARIABLE err INPUT_FILE /dev/null TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\n${err}")
endif()
if(NOT EXISTS ${WORK}/build/play-demo.png)
  message(FATAL_ERROR "the demo wrote no build/play-demo.png\n${err}")
endif()
file(READ ${WORK}/build/play-demo.png head LIMIT 8 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "build/play-demo.png is not a PNG")
endif()
