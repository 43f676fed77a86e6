# Every level of the thirty and the endless mode played to its end: won, or in the endless mode
# ended by the hero's death, without an error or a message box.
add_test(NAME cli.every_level_plays_to_its_end
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/companion_levels.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-every-level all)
