# The level-select map as a player meets it: the unlock and the first guide, the task dialog and the
# energy it spends, paging, the lack dialogs (energy refill, star waiver) and the daily gift.
add_test(NAME cli.level_map
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/level_map.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-level-map)
