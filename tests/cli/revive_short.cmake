# A fallen hero short of diamonds in level 24: the offer and its countdown to the failure and the map
# at 0 diamonds, the not-enough-diamonds notice for a second revive that cannot be paid, the offer
# after a pause in the fall, and the bot's lost run.
add_test(NAME cli.revive_short_of_diamonds
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/revive_short.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-revive-short)
