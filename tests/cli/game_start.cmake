# `zombie --headless` runs the game's own application: the cover comes first and the harness state
# carries the scene cursor.
add_test(NAME cli.game_starts_on_the_cover
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie>
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/game_start.script
                 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/cli-data-game-start -DEXPECT_STATUS=0
                 "-DEXPECT_OUT=\"kind\":\"LoginScene\".*\n.*\"sceneName\":\"LoginScene\".*\"currentIndex\":1,\"previousIndex\":1"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/run_expect.cmake)
