# The bot plays every level and the endless mode once (in parallel) and prints each result; a level
# it wins today that it loses fails.
add_test(NAME cli.autoplay_every_level
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/autoplay_levels.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-autoplay)

# A recorded bot run played back ends in the same state, byte for byte; wrong starts are refused.
add_test(NAME cli.replay_ends_in_the_recorded_state
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/replay_check.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-replay)

# The committed loadouts are what tools/content/loadouts.py writes, and the game reads each without a
# problem.
add_test(NAME cli.loadouts_up_to_date
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tools/content/loadouts.py --check --zombie $<TARGET_FILE:zombie>)

# Every committed bot run (tests/replays/, tools/make_replays.py) played back from its loadout ends in
# the state it recorded.
add_test(NAME cli.replays_end_as_recorded
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/replays/play_back.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-replays)

# Without --headless, on a virtual display, the bot plays in the window at the game's pace, the
# same run as headless; closing the window stops it.
add_test(NAME cli.autoplay_in_a_window
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/autoplay_window.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-autoplay-window)

# A new player's first level: the bot answers the beginner guides (walk, attack, skill) and wins.
add_test(NAME cli.autoplay_new_player_wins_level_0
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -DDATA=${CMAKE_CURRENT_BINARY_DIR}/cli-autoplay-new
                 -DFRESH_DATA=1 -DARGS=--autoplay\;0\;--seed\;1 -DEXPECT_STATUS=0
                 "-DEXPECT_OUT=^{\"level\":0,\"seed\":1,\"won\":true,"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/run_expect.cmake)
set_tests_properties(cli.autoplay_in_a_window PROPERTIES SKIP_RETURN_CODE 77)
