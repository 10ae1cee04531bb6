# The autoplay in the real program, headless and fast, on a prepared progress file.
# 1. Levels 1-38 complete and level 39 saved half-way (two of its five waves won): the run
#    plays level 39 from its third wave, level 40 and the final show; exit 0, the ending
#    logged, no error line, and all forty levels complete in Data.txt.
# 2. The same folder again, everything complete: exit 0 once the finished map shows.
# 3. Only level 1 left as a new player has it: the tutorial by its guide, then the map.
# -DROOSTMERE=<program> -DSAVETOOL=<savetool> -DOUT=<scratch folder> [-DCALM=1: calm motion on]
# Each save comes with the shows of its complete levels seen (SeenPrefs.cmake), as a player
# who won them has it.
include(${CMAKE_CURRENT_LIST_DIR}/SeenPrefs.cmake)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/data)
set(run ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${ROOSTMERE} --headless
    --window 216x384 --autoplay --speed 20 --data-dir ${OUT}/data)
if(CALM)
  list(APPEND run --calm-motion)
endif()

set(levels "")
foreach(n RANGE 1 38)
  string(APPEND levels "3,")
endforeach()
string(APPEND levels "5,0")
execute_process(COMMAND ${SAVETOOL} write ${OUT}/data/Data.txt --levels ${levels} --exchange 2
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "savetool write exited with ${rc}: ${out}${err}")
endif()
rm_write_seen_prefs(${OUT}/data/prefs.json 38)

execute_process(COMMAND ${run} WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
set(log "${out}${err}")
if(NOT rc EQUAL 0 OR log MATCHES "\\[error\\]")
  message(FATAL_ERROR "the autoplay exited with ${rc}:\n${log}")
endif()
foreach(line "level 39, wave 3 of 5" "level 40 opened" "the final show plays"
             "autoplay: the ending has played; all forty levels complete")
  string(FIND "${log}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the autoplay's log has no \"${line}\":\n${log}")
  endif()
endforeach()
string(FIND "${log}" "level 39, wave 1 of 5" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "level 39 started over instead of at its saved wave:\n${log}")
endif()
execute_process(COMMAND ${SAVETOOL} show ${OUT}/data/Data.txt
                RESULT_VARIABLE rc OUTPUT_VARIABLE saved ERROR_VARIABLE err)
string(REPEAT "3," 39 all)
if(NOT rc EQUAL 0 OR NOT saved MATCHES "\"LevelState\":\\[${all}3\\]")
  message(FATAL_ERROR "not all forty levels are saved as complete (savetool: ${rc}): ${saved}${err}")
endif()

execute_process(COMMAND ${run} WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
set(log "${out}${err}")
if(NOT rc EQUAL 0 OR log MATCHES "\\[error\\]" OR
   NOT log MATCHES "autoplay: every level was complete already")
  message(FATAL_ERROR "the autoplay on a finished game exited with ${rc}:\n${log}")
endif()

file(MAKE_DIRECTORY ${OUT}/tutorial)
set(levels "2")
foreach(n RANGE 2 40)
  string(APPEND levels ",3")
endforeach()
execute_process(COMMAND ${SAVETOOL} write ${OUT}/tutorial/Data.txt --levels ${levels} --exchange 2
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "savetool write exited with ${rc}: ${out}${err}")
endif()
rm_write_seen_prefs(${OUT}/tutorial/prefs.json 40 2)
string(REPLACE "${OUT}/data" "${OUT}/tutorial" run "${run}")
execute_process(COMMAND ${run} WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
set(log "${out}${err}")
if(NOT rc EQUAL 0 OR log MATCHES "\\[error\\]")
  message(FATAL_ERROR "the autoplay of the tutorial exited with ${rc}:\n${log}")
endif()
foreach(line "tutorial: tap the box on level1(Clone)/tree9" "Img_up/button_restart"
             "Img_up/button_undo" "Img_up/buttpn_skip" "the box on level1(Clone)/tree9/bird1Point/bird"
             "level 1 wave 3: move" "level 1 wave 5: move" "all forty levels complete")
  string(FIND "${log}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the tutorial's autoplay log has no \"${line}\":\n${log}")
  endif()
endforeach()
