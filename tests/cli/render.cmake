# The real executable writes a screenshot from a headless script, and a bad path is a bad line.
add_test(NAME cli.screenshot_writes_a_png
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-screenshot
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/screenshot_check.cmake)
# The committed placeholder pictures match the catalogue (regenerate with tools/gen_atlases.py).
add_test(NAME tools.atlases_match_catalogue COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/gen_atlases.py --check)
# The real game in a window on a virtual X display shows the headless picture and ends on a quit request.
add_test(NAME cli.desktop_window_under_xvfb
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/desktop_xvfb.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-desktop-xvfb)
# The window resized after it opened shows the whole design space letterboxed, the attack button inside.
add_test(NAME cli.resized_window_keeps_the_design_space
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/window_resize_xvfb.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-window-resize)
# The accelerated renderer draws the reference scene as the software one does (under Xvfb's OpenGL).
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME cli.accelerated_renderer_under_xvfb
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:zombie_tests>
                   --gtest_filter=AcceleratedRenderer.*)
endif()
# The shipped font is the Debian package's file under the game's name, its licence beside it.
add_test(NAME tools.font_matches_package COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/copy_font.sh --check)
# No generated picture carries text (its file name or a label); the art table names real pictures.
add_test(NAME tools.pictures_carry_no_text COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/test_gen_atlases.py)
set_tests_properties(cli.desktop_window_under_xvfb cli.resized_window_keeps_the_design_space PROPERTIES SKIP_RETURN_CODE 77)
