# The tutorial in the real program.
# 1. `--level 1` (no start screen, no loading screen) runs 12 s of level 1 with no error line.
# 2. tests/scripts/tutorial_level1.script plays level 1 from a fresh start through its seven
#    waves to the map: exit 0, every shot written, level 1 saved as completed.
# -DROOSTMERE=<program> -DSAVETOOL=<savetool> -DSCRIPT=<script> -DOUT=<scratch folder>
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(run ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${ROOSTMERE} --headless
    --window 540x960)

execute_process(COMMAND ${run} --level 1 --seconds 12 --data-dir ${OUT}/direct
                WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR "${out}${err}" MATCHES "\\[error\\]")
  message(FATAL_ERROR "roostmere --level 1 exited with ${rc}:\n${out}${err}")
endif()

execute_process(COMMAND ${run} --data-dir ${OUT}/data --script ${SCRIPT}
                WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR "${out}${err}" MATCHES "\\[error\\]")
  message(FATAL_ERROR "the tutorial script exited with ${rc}:\n${out}${err}")
endif()
foreach(n RANGE 0 10)
  file(GLOB shot ${OUT}/tutorial-${n}-*.png)
  if(NOT shot)
    message(FATAL_ERROR "the tutorial's shot ${n} is missing")
  endif()
endforeach()
execute_process(COMMAND ${SAVETOOL} show ${OUT}/data/Data.txt
                RESULT_VARIABLE rc OUTPUT_VARIABLE saved ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT saved MATCHES "\"LevelState\":\\[3,")
  message(FATAL_ERROR "level 1 is not saved as completed (savetool: ${rc}): ${saved}${err}")
endif()
