# The demo that ./play.sh runs without a display plays through and leaves its picture, and the
# picture shows what the demo says: level 1, the hero walked right and is attacking.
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

# The same script with a `state` before the first key and one at the screenshot.
file(READ ${SCRIPT} demo)
string(REGEX REPLACE "\nkey " "\nstate\nkey " demo "${demo}")
string(REGEX REPLACE "\nscreenshot " "\nstate\nscreenshot " demo "${demo}")
file(WRITE ${WORK}/observed.script "${demo}")
file(REMOVE_RECURSE ${WORK}/data)
execute_process(COMMAND ${ZOMBIE} --headless --data-dir ${WORK}/data --start-level 0 --script ${WORK}/observed.script
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE states ERROR_VARIABLE err
                INPUT_FILE /dev/null TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "observed run: exit status ${status}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]+" states "${states}")
list(GET states 0 before)
list(GET states -1 shot)
string(JSON scene GET "${shot}" sceneName)
string(JSON x0 GET "${before}" battle heroX)
string(JSON m0 GET "${before}" battle mapLayerX)
string(JSON x1 GET "${shot}" battle heroX)
string(JSON m1 GET "${shot}" battle mapLayerX)
string(JSON action GET "${shot}" battle heroAction)
math(EXPR walked "(${x1} - ${m1}) - (${x0} - ${m0})")
if(NOT scene STREQUAL "GameScene" OR walked LESS 20 OR NOT action MATCHES "^attack")
  message(FATAL_ERROR "at the screenshot: scene ${scene}, walked ${walked}, action ${action}\n${before}\n${shot}")
endif()
