# The battle HUD keeps its places on three window shapes (dump and screenshot), and the harness shows it.
add_test(NAME cli.hud_keeps_its_places_on_three_window_shapes
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/hud_shapes.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-hud)
# Shots throw cases, hit zombies throw fragments, and every piece goes 3 s later.
add_test(NAME cli.shots_and_hits_throw_debris_that_goes
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/debris_play.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-debris)
# A saved loadout of four: the swap button cycles the slots and ignores a second tap within 400 ms.
add_test(NAME cli.swap_button_cycles_a_saved_loadout
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/hud_switch.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-hud-switch)
