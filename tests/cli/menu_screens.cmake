# The cover and main menu, the about panel, the help pages and the achievement list as a player meets
# them: the first tap, the keys, the sound, the endless mode's lock, Back and the quit dialog, page
# turns, collecting rewards once, and every registry screen being the real one.
add_test(NAME cli.menu_screens
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/menu_screens.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-menu-screens)
