# `zombie --start-level 0` enters the first level at once; a screenshot taken while the hero walks is a
# full window, and the state shows the battle with the hero walking right.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/walk.script "frames 150\nkey Right down\nframes 20\nscreenshot ${WORK}/walk.png\nstate\nquit\n")
execute_process(COMMAND ${ZOMBIE} --headless --data-dir ${WORK}/data --start-level 0 --script ${WORK}/walk.script
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err INPUT_FILE /dev/null)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\n${err}")
endif()
file(READ ${WORK}/walk.png head LIMIT 24 HEX)
if(NOT head MATCHES "^89504e470d0a1a0a0000000d49484452000003c000000280")
  message(FATAL_ERROR "not a 960x640 PNG: ${head}")
endif()
if(NOT out MATCHES "\"currentIndex\":2" OR NOT out MATCHES "\"battle\":{[^}]*\"heroAction\":\"move\"[^}]*\"rightKeyDown\":true")
  message(FATAL_ERROR "not walking in the battle:\n${out}")
endif()
