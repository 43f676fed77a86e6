# The game's whole loop from a fresh data folder, by taps and keys only: cover, menu, map, level 1's
# task dialog, level 1 won through its guides, the score screen, the paid gold on the map's counter,
# the guided katana purchase, the achievements, the day's gift, back to the cover and the endless
# lock; then again from the cover: no second gift, the shop by Back, help, about and the quit dialog.
add_test(NAME cli.game_loop
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/game_loop.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_SOURCE_DIR}/Resources
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-game-loop)
