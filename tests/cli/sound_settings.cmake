# --music-volume and --sfx-volume reach the sound device and are remembered in the data folder.
add_test(NAME cli.sound_settings_are_remembered
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/sound_settings.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-sound-settings)
