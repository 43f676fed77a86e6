# The shared dialogs' layouts are written by tools/gen_layouts.py; the committed files must match it.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME content.layouts_generated_up_to_date
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/gen_layouts.py --check)
endif()
