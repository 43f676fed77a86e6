# The joystick driven by a finger through the harness: level drags, sliding across the centre, and the keys after.
add_test(NAME cli.joystick_drags
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/joystick_drags.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-joystick)
