# Runs the harness with one capture and compares the picture with its golden, pixel for pixel.
# -D HARNESS=program -D SCREEN=name -D SCRIPT=file -D PASS=n -D GOLDEN=png [-D SOFTWARE=1]
set(renderer)
if(SOFTWARE)
  set(renderer --software)
endif()
execute_process(COMMAND ${HARNESS} --screen ${SCREEN} --script ${SCRIPT} --capture ${PASS} --prefix golden_run ${renderer}
                        --compare ${GOLDEN}
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "menu_harness failed (${code}): ${out}${err}")
endif()
if(NOT out MATCHES "equals")
  message(FATAL_ERROR "menu_harness compared no capture: ${out}${err}")
endif()
message(STATUS "golden_run_${SCREEN}_${PASS}.png equals ${GOLDEN}")
