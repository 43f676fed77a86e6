# Copies the content, appends one Lua statement to one script, runs the content check on the copy
# and expects it to fail with a given line in its report.
# Arguments: ZOMBIE, RESOURCES, CATALOGUE, WORK, FILE, CHANGE, EXPECT.
string(RANDOM LENGTH 10 tag)
set(dir "${WORK}_${tag}")
file(REMOVE_RECURSE "${dir}")
file(COPY "${RESOURCES}/lua" "${RESOURCES}/DataJson" DESTINATION "${dir}")
file(APPEND "${dir}/${FILE}" "\n${CHANGE}\n")
execute_process(COMMAND "${ZOMBIE}" --check-content --resources "${dir}" --catalogue "${CATALOGUE}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${dir}")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "expected exit status 1 after '${CHANGE}' in ${FILE}, got ${rc}\n${out}\n${err}")
endif()
string(FIND "${out}" "${EXPECT}" pos)
if(pos EQUAL -1)
  message(FATAL_ERROR "the report does not name the problem '${EXPECT}':\n${out}")
endif()
message(STATUS "named: ${EXPECT}")
