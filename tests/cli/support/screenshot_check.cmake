# Runs `zombie --headless` with a script that takes a screenshot, then checks the picture and that an
# unwritable path fails the line with status 2.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/shot.script "frames 30\nscreenshot ${WORK}/shot.png\nquit\n")
execute_process(COMMAND ${ZOMBIE} --headless --data-dir ${WORK}/data --script ${WORK}/shot.script
                RESULT_VARIABLE status ERROR_VARIABLE err INPUT_FILE /dev/null)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\n${err}")
endif()
if(NOT EXISTS ${WORK}/shot.png)
  message(FATAL_ERROR "no screenshot written\n${err}")
endif()
file(READ ${WORK}/shot.png head LIMIT 24 HEX)
# PNG signature, then the IHDR width 960 (0x3c0) and height 640 (0x280).
if(NOT head MATCHES "^89504e470d0a1a0a0000000d49484452000003c000000280")
  message(FATAL_ERROR "not a 960x640 PNG: ${head}")
endif()
file(WRITE ${WORK}/bad.script "screenshot ${WORK}/no/such/dir/shot.png\n")
execute_process(COMMAND ${ZOMBIE} --headless --data-dir ${WORK}/data --script ${WORK}/bad.script
                RESULT_VARIABLE status ERROR_VARIABLE err INPUT_FILE /dev/null)
if(NOT status EQUAL 2 OR NOT err MATCHES "bad.script:1: cannot write the screenshot")
  message(FATAL_ERROR "unwritable path: status ${status}\n${err}")
endif()
