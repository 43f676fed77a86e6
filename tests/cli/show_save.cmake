# `zombie --show-save` on an empty folder names every file as missing and still prints valid JSON.
add_test(NAME cli_show_save_empty
  COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -P ${CMAKE_CURRENT_LIST_DIR}/scripts/show_save_empty.cmake)
