# The hero's life in a hard level: never below 0, a fallen hero neither fights nor wins, a paid revive
# restores it, and the bot's run of the level ends without an impossible life.
add_test(NAME cli.hero_life_stays_within_its_bounds
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/hero_life.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-hero-life)
