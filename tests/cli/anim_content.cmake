# The content check covers the generated skeletons, armatures and sounds.
add_test(NAME content_check_animation_files
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/anim_check_copy
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/scripts/broken_animations.cmake)
# The committed skeletons, atlases, armatures and sounds are what their generators write.
add_test(NAME tools.skeletons_generated_up_to_date COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/gen_skeletons.py --check)
find_program(ZOMBIE_SOX sox)
find_program(ZOMBIE_OGGENC oggenc)
if(ZOMBIE_SOX AND ZOMBIE_OGGENC)
  add_test(NAME tools.sounds_generated_up_to_date
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/sounds_up_to_date.sh ${CMAKE_CURRENT_SOURCE_DIR})
endif()
