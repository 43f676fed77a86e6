# Copies the resources, takes one frame out of two atlases, points a layout at a frame no atlas holds
# and a gift text at a picture that is not there, deletes an atlas the battle map loads, then expects the frames check and the scan of the
# code's literal names to name each of them.
# Arguments: ZOMBIE, PYTHON, SOURCE, WORK.
string(RANDOM LENGTH 10 tag)
set(dir "${WORK}_${tag}")
file(REMOVE_RECURSE "${dir}")
file(COPY "${SOURCE}/Resources" DESTINATION "${dir}")
set(res "${dir}/Resources")
# Renaming the key takes the frame out and keeps the property list well formed.
foreach(edit "uiNew/weapon_ui.plist|<key>pistol_UI.png</key>|<key>gone_pistol_UI.png</key>"
             "uiNew/gamescene_shadow.plist|<key>shadow01.png</key>|<key>gone_shadow01.png</key>"
             "UIStudio/day.json|\"file\": \"UIStudio/image/btn_close.png\"|\"frame\": \"btn_close_gone.png\""
             "DataJson/userData.json|\"award_claimed.png\"|\"award_gone.png\"")
  string(REPLACE "|" ";" parts "${edit}")
  list(GET parts 0 f)
  list(GET parts 1 from)
  list(GET parts 2 to)
  file(READ "${res}/${f}" text)
  string(FIND "${text}" "${from}" at)
  if(at EQUAL -1)
    file(REMOVE_RECURSE "${dir}")
    message(FATAL_ERROR "${f} no longer holds ${from}; the test needs a new target")
  endif()
  string(REPLACE "${from}" "${to}" text "${text}")
  file(WRITE "${res}/${f}" "${text}")
endforeach()
file(REMOVE "${res}/map/scene4_2.plist")
execute_process(COMMAND "${ZOMBIE}" --check-content --only frames --resources "${res}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
execute_process(COMMAND "${PYTHON}" "${SOURCE}/tests/cli/support/frame_literals.py"
                        --sources "${SOURCE}/Classes" --resources "${res}"
                RESULT_VARIABLE scan_rc OUTPUT_VARIABLE scan ERROR_VARIABLE scan_err)
file(REMOVE_RECURSE "${dir}")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "expected the frames check to fail, got ${rc}\n${out}\n${err}")
endif()
foreach(expect "code: WeaponTable: pistol_UI.png: frame of weapon 0 tier 0 is in no shipped atlas"
               "UIStudio/day.json: -: btn_close_gone.png: frame is in no shipped atlas"
               "DataJson/userData.json: picture: award_pic0: UIStudio/image/award_gone.png is missing")
  string(FIND "${out}" "${expect}" pos)
  if(pos EQUAL -1)
    message(FATAL_ERROR "the frames check does not name '${expect}':\n${out}")
  endif()
endforeach()
if(NOT scan_rc EQUAL 1)
  message(FATAL_ERROR "expected the scan of the code to fail, got ${scan_rc}\n${scan}\n${scan_err}")
endif()
foreach(expect "Classes/battle/PLAYER.cpp:[0-9]+: shadow01.png: neither a frame"
               "Classes/data/GameDataTables.cpp:[0-9]+: pistol_UI.png: neither a frame"
               "Classes/battle/GameMap.cpp:[0-9]+: map/scene4_2.plist: property list is missing")
  if(NOT scan MATCHES "${expect}")
    message(FATAL_ERROR "the scan of the code does not name '${expect}':\n${scan}")
  endif()
endforeach()
