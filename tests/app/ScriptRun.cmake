# Plays tests/scripts/level2.script in the real program and checks what it leaves behind:
# exit 0, its two 540 x 960 shots, and level 2 completed in the progress file.
# -DROOSTMERE=<program> -DSAVETOOL=<savetool> -DSCRIPT=<script> -DOUT=<scratch folder>
# [-DXVFB_RUN=<xvfb-run>: in a window under a virtual display instead of headless]
# [-DSHOTS=a.png|b.png: the shots another script takes; -DCHECK_SAVED=OFF: no save check]
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
if(XVFB_RUN)
  set(run ${XVFB_RUN} -a ${ROOSTMERE})
else()
  set(run ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${ROOSTMERE} --headless)
endif()
execute_process(
  COMMAND ${run} --window 540x960 --level 2 --data-dir ${OUT}/data --script ${SCRIPT}
  WORKING_DIRECTORY ${OUT}
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "roostmere --script exited with ${rc}:\n${err}")
endif()
if(NOT DEFINED SHOTS)
  set(SHOTS "level2-first-move.png|level2-sorted.png")
endif()
string(REPLACE "|" ";" shots "${SHOTS}")
foreach(png ${shots})
  if(NOT EXISTS ${OUT}/${png})
    message(FATAL_ERROR "the script's shot ${png} is missing")
  endif()
  file(READ ${OUT}/${png} head LIMIT 24 HEX)
  # The signature, then the IHDR chunk with width 540 (0x21c) and height 960 (0x3c0).
  if(NOT head STREQUAL "89504e470d0a1a0a0000000d494844520000021c000003c0")
    message(FATAL_ERROR "${png} is not a PNG of the frame size: ${head}")
  endif()
endforeach()
if(DEFINED CHECK_SAVED AND NOT CHECK_SAVED)
  return()
endif()
execute_process(COMMAND ${SAVETOOL} show ${OUT}/data/Data.txt
                RESULT_VARIABLE rc OUTPUT_VARIABLE saved ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT saved MATCHES "\"LevelState\":\\[[0-9],3,")
  message(FATAL_ERROR "level 2 is not saved as completed (savetool: ${rc}): ${saved}${err}")
endif()
