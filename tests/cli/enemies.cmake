# Zombies coming onto the first levels as the harness shows them.
add_test(NAME cli.zombies_come_and_walk_to_the_hero
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/enemies_come.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-enemies)
