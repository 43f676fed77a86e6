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
