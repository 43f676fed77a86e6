# A first start in the harness with an empty data folder: the first-start values in `state`, and the
# energy file written with full energy (read back with --show-save).
add_test(NAME cli_fresh_start_saves
  COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -P ${CMAKE_CURRENT_LIST_DIR}/scripts/fresh_start.cmake)
