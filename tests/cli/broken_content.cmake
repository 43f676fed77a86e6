# One thing broken at a time in a copy of the content (a wave rule naming a missing enemy record, no
# drop tables, a hero or skill record missing, a string for a number, a script that does not compile,
# a missing skeleton): the battle goes on, a log line names the table, the saved progress stays.
add_test(NAME cli.broken_content_never_ends_a_battle
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/broken_content.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_SOURCE_DIR}/Resources ${CMAKE_CURRENT_BINARY_DIR}/cli-broken-content)
