# A level won as a player meets it: the task clock, the score screen, the save and Back in the victory.
add_test(NAME cli.level_won_settles_into_the_save
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/level_tasks.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-level-tasks)
# One level of each task type that needs no companion, won by keys alone, and the endless mode's end.
add_test(NAME cli.every_task_type_is_won_by_keys
         COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/cli/support/task_types.py $<TARGET_FILE:zombie>
                 ${CMAKE_CURRENT_BINARY_DIR}/cli-task-types)
