# Every sprite frame and picture the game names is shipped: the frames check on the resources, the
# scan of the code's literal picture names, and both on a copy with frames taken out.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/Resources/uiNew/weapon_ui.plist)
  add_test(NAME content_check_frames_shipped
           COMMAND zombie --check-content --only frames --resources ${CMAKE_CURRENT_SOURCE_DIR}/Resources)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_Interpreter_FOUND)
    add_test(NAME content.frame_literals_shipped
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/frame_literals.py)
    add_test(NAME content_check_frames_missing
             COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -DPYTHON=${Python3_EXECUTABLE}
                     -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/frames_check_copy
                     -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/scripts/broken_frames.cmake)
  endif()
endif()
