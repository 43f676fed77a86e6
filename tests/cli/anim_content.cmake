# The content check covers the generated skeletons, armatures and sounds.
add_test(NAME content_check_animation_files
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/anim_check_copy
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/scripts/broken_animations.cmake)
