# Level 1 fought through the harness: the pistol's kills, the hero's one death, a rocket among zombies.
add_test(NAME cli.fight_kills_dies_once_and_shows_a_rocket
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/combat_fight.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-combat)
