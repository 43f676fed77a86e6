# The real executable writes a screenshot from a headless script, and a bad path is a bad line.
add_test(NAME cli.screenshot_writes_a_png
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/cli-screenshot
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/screenshot_check.cmake)
# The committed placeholder pictures match the catalogue (regenerate with tools/gen_atlases.py).
add_test(NAME tools.atlases_match_catalogue COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tools/gen_atlases.py --check)
