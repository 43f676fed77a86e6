# The desktop stand-in of the phone's advertising side: `video-finish` and the "platform" state.
add_test(NAME cli.harness_video_finish
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie>
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/platform_video.script
                 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/cli-data-platform -DEXPECT_STATUS=0
                 "-DEXPECT_OUT=\"platform\":{\"videoShowing\":false,\"videoRemainingMs\":0,\"listener\":false,\"notices\":\\[\"Video watched\"\\]}"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/run_expect.cmake)
