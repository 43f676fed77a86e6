# A player comes back to the game: the energy file left 45 minutes ago with 1 point gives full
# energy, and one with 0 points left 19:58 ago gives none and keeps the 19:58 of progress.
add_test(NAME cli_energy_return
  COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -P ${CMAKE_CURRENT_LIST_DIR}/scripts/energy_return.cmake)
