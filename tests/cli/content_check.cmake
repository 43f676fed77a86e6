# The content check on the shipped content, and on copies of it broken on purpose: a table removed
# and a key given the wrong type must each fail the check with the problem named.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/Resources/lua/gate.lua)
  add_test(NAME content_check_shipped
           COMMAND zombie --check-content --resources ${CMAKE_CURRENT_SOURCE_DIR}/Resources)
  set(_broken_args
      -DZOMBIE=$<TARGET_FILE:zombie>
      -DRESOURCES=${CMAKE_CURRENT_SOURCE_DIR}/Resources
      -DCATALOGUE=${CMAKE_CURRENT_SOURCE_DIR}/tools/catalogue/animations.json
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/content_check_copy)
  add_test(NAME content_check_missing_table
           COMMAND ${CMAKE_COMMAND} ${_broken_args} -DFILE=lua/gate.lua -DCHANGE=tollGate7=nil
                   "-DEXPECT=lua/gate.lua: tollGate7: -: table is missing"
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/scripts/broken_content.cmake)
  add_test(NAME content_check_wrong_type
           COMMAND ${CMAKE_COMMAND} ${_broken_args} -DFILE=lua/weaponNormal.lua
                   "-DCHANGE=weaponNormalPistol.weaponAttackValue='lots'"
                   "-DEXPECT=lua/weaponNormal.lua: weaponNormalPistol: weaponAttackValue: is string, a number is needed"
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/scripts/broken_content.cmake)
  add_test(NAME content_check_missing_text
           COMMAND ${CMAKE_COMMAND} ${_broken_args} -DFILE=lua/skill.lua
                   "-DCHANGE=skill_203.skillName='no_such_text_key'"
                   "-DEXPECT=DataJson/userData.json: skill_203.skillName: no_such_text_key: text key is missing"
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/scripts/broken_content.cmake)
  add_test(NAME content_check_text_too_long
           COMMAND ${CMAKE_COMMAND} ${_broken_args} -DFILE=lua/gate.lua
                   "-DCHANGE=tollGate4.juQingDesc=string.rep('a',2048)"
                   "-DEXPECT=lua/gate.lua: tollGate4: juQingDesc: text is 2048 bytes, its buffer holds 2047"
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/scripts/broken_content.cmake)
  add_test(NAME content_check_tutorial_upgrade
           COMMAND ${CMAKE_COMMAND} ${_broken_args} -DFILE=lua/weaponUpdate.lua
                   -DCHANGE=sword0.needCooperMaterialNum=3
                   "-DEXPECT=lua/weaponUpdate.lua: sword0: needCooperMaterialNum: 3: the upgrade tutorial after level 2 has 2 copper"
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/scripts/broken_content.cmake)
endif()
# A misspelt check name or a missing value is an error, never "all well" with nothing checked.
add_test(NAME content_check_unknown_check
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> "-DARGS=--check-content;--only;level"
                 -DEXPECT_STATUS=2 "-DEXPECT_ERR=no check named \"level\""
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/run_expect.cmake)
add_test(NAME content_check_missing_value
         COMMAND ${CMAKE_COMMAND} -DZOMBIE=$<TARGET_FILE:zombie> "-DARGS=--check-content;--resources"
                 -DEXPECT_STATUS=2 "-DEXPECT_ERR=--resources needs a value"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/run_expect.cmake)
