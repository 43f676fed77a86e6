find_program(PYTHON3 python3 REQUIRED)
string(RANDOM LENGTH 12 tag)
set(dir "/tmp/zombie-cli-energy-${tag}")
file(MAKE_DIRECTORY "${dir}")
file(WRITE "${dir}/script.txt" "frames 2\nstate\nquit\n")
set(left 1798030000000)   # wall clock when the player left, in ms

function(run_case name energy away_ms want_energy want_next_ms want_carry_ms)
  file(MAKE_DIRECTORY "${dir}/${name}")
  # The energy file: the points, then the interval start as the game's 32-bit instant.
  execute_process(COMMAND "${PYTHON3}" -c
    "import struct,sys; open(sys.argv[1],'wb').write(struct.pack('<iI', ${energy}, ${left} % 2**32))"
    "${dir}/${name}/zombieDataPhySi.dat" RESULT_VARIABLE prc)
  math(EXPR now "${left} + ${away_ms}")
  execute_process(COMMAND "${ZOMBIE}" --headless --data-dir "${dir}/${name}" --clock ${now} --script "${dir}/script.txt"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT prc EQUAL 0 OR NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: exit status ${prc} / ${rc}:\n${err}")
  endif()
  string(JSON got GET "${out}" physicalForce)
  string(JSON next GET "${out}" physicalForceNextPointMs)
  # Two frames (about 33 ms) pass before the state is taken.
  math(EXPR low "${want_next_ms} - 100")
  if(NOT got EQUAL want_energy OR next GREATER want_next_ms OR next LESS low)
    message(FATAL_ERROR "${name}: energy ${got} (want ${want_energy}), next point in ${next} ms (want ${want_next_ms})\n${out}")
  endif()
  # Progress into the running interval: the clock's 32-bit value minus the interval start.
  string(JSON clock GET "${out}" clock)
  string(JSON start GET "${out}" physicalForceStartTime)
  math(EXPR carry "((${clock} % 4294967296) - ${start} + 8589934592) % 4294967296")
  math(EXPR high "${want_carry_ms} + 100")
  if(carry LESS want_carry_ms OR carry GREATER high)
    message(FATAL_ERROR "${name}: ${carry} ms into the interval (want ${want_carry_ms})\n${out}")
  endif()
endfunction()

run_case(away45 1 2700000 3 0 300000)
run_case(away1958 0 1198000 0 2000 1198000)
run_case(clockBack 1 -3600000 3 0 0)
file(REMOVE_RECURSE "${dir}")
