# Level 1 paused, resumed and left by Back and the pause layer; the hero's death, the revive offer's
# countdown, the failure with the save, a paid revive and a video revive.
add_test(NAME cli.pause_revive_and_failure_as_played
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/pause_revive.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-pause-revive)
