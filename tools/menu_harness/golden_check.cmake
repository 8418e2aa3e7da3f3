# Runs the harness with one capture and compares the picture with its golden, byte for byte.
# -D HARNESS=program -D SCREEN=name -D SCRIPT=file -D PASS=n -D GOLDEN=png [-D SOFTWARE=1]
set(renderer)
if(SOFTWARE)
  set(renderer --software)
endif()
execute_process(COMMAND ${HARNESS} --screen ${SCREEN} --script ${SCRIPT} --capture ${PASS} --prefix golden_run ${renderer}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "menu_harness failed (${code}): ${out}${err}")
endif()
set(capture golden_run_${SCREEN}_${PASS}.png)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${capture} ${GOLDEN} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${capture} differs from ${GOLDEN}")
endif()
message(STATUS "${capture} equals ${GOLDEN}")
