# Copies the content with its animation catalogue, removes a sound, an armature and one skeleton's
# action, and expects the content check to name each of them.
# Arguments: ZOMBIE, SOURCE, WORK.
string(RANDOM LENGTH 10 tag)
set(dir "${WORK}_${tag}")
file(REMOVE_RECURSE "${dir}")
file(COPY "${SOURCE}/Resources" DESTINATION "${dir}")
file(COPY "${SOURCE}/tools/catalogue" DESTINATION "${dir}/tools")
file(REMOVE "${dir}/Resources/AndroidSound/win.OGG" "${dir}/Resources/bleeding04.ExportJson")
file(READ "${dir}/Resources/spineAnimate/stone.json" stone)
string(REPLACE "\"stone_l\"" "\"stone_gone\"" stone "${stone}")
file(WRITE "${dir}/Resources/spineAnimate/stone.json" "${stone}")
execute_process(COMMAND "${ZOMBIE}" --check-content --resources "${dir}/Resources"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${dir}")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "expected exit status 1, got ${rc}\n${out}\n${err}")
endif()
foreach(expect "AndroidSound/win.OGG: -: -: sound is missing"
               "bleeding04.ExportJson: -: -: armature is missing"
               "spineAnimate/stone.json: -: stone_l: action is missing")
  string(FIND "${out}" "${expect}" pos)
  if(pos EQUAL -1)
    message(FATAL_ERROR "the report does not name '${expect}':\n${out}")
  endif()
endforeach()
