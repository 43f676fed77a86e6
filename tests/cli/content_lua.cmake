# The shipped configuration, checked as plain Lua 5.1 loads it, and proof that the checker
# notices a broken copy (a key removed, a wrong type, a stalled wave rule).
find_program(LUA51_EXE lua5.1)
find_package(Python3 COMPONENTS Interpreter)
if(LUA51_EXE AND Python3_Interpreter_FOUND)
  add_test(NAME content.lua_tables
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_lua_content.py
                   --resources ${CMAKE_SOURCE_DIR}/Resources --code ${CMAKE_SOURCE_DIR}/Classes)
  add_test(NAME content.lua_tables_generated_up_to_date
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/content/gen_content.py --check)
  add_test(NAME content.wave_model
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/test_wave_model.py)
  add_test(NAME content.lua_checker_catches_faults
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/test_check_lua_content.py)
endif()

# Every level of the shipped content can be entered and played for a few seconds.
add_test(NAME content.every_level_starts
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -DRESOURCES=${CMAKE_SOURCE_DIR}/Resources
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/every_level -P ${CMAKE_SOURCE_DIR}/tests/cli/scripts/start_every_level.cmake)
