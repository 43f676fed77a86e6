# libzombie.so ships only what the phone runs: no content check and no save inspector inside.
find_program(ZOMBIE_NM nm)
if(ZOMBIE_NM)
  add_test(NAME cli.shipped_library_has_no_devtools
           COMMAND ${CMAKE_COMMAND} -DNM=${ZOMBIE_NM} -DLIBRARY=$<TARGET_FILE:zombie_shared>
                   "-DFORBIDDEN=ContentCheck|describeSaveFolder|showSaveCommand|writeSaveState"
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/no_symbols.cmake)
endif()
