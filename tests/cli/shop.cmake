# The shop over the map as a player meets it: buying with exactly enough and one short, the weapon slots
# closing up, unlocking and levelling heroes, an upgrade that uses every held material, selling plans,
# and the next battle with the chosen hero and the upgraded gun; each checked in the saved files.
add_test(NAME cli.shop
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/shop.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_SOURCE_DIR}/Resources ${CMAKE_CURRENT_BINARY_DIR}/cli-shop)
# The planned first purchases of docs/content.md cost in the shop what tools/content/report.py says.
add_test(NAME cli.shop_economy
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/shop_economy.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_SOURCE_DIR}/Resources ${CMAKE_CURRENT_SOURCE_DIR}/tools/content/report.py
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-shop-economy)
