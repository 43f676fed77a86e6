# Zombies coming onto the first levels as the harness shows them.
add_test(NAME cli.zombies_come_and_walk_to_the_hero
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/enemies_come.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-enemies)
# The enemy figures' timers need their actions long enough; a broken catalogue is reported.
add_test(NAME content.enemy_figures_too_short_are_named
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/enemy_figures_check.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_SOURCE_DIR}/tools/catalogue/animations.json ${CMAKE_CURRENT_BINARY_DIR}/cli-enemy-figures)
