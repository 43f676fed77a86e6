# The game's loop from a fresh data folder, by taps and keys only: cover, menu, map, task dialog,
# battle; then again from the cover: the map's gift on its counter, the shop, the achievements, back
# to the cover, the endless lock, help, about and the quit dialog.
add_test(NAME cli.game_loop
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/game_loop.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-game-loop)
