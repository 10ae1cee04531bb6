# The autoplay past the forty, in the real program, headless and fast: from a save with all
# forty complete (and their shows seen), --endless 3 plays endless levels 41 to 43 and today's
# daily puzzle; exit 0, no error line, Endless.txt holds them and Data.txt is unchanged.
# A second run on the same folder plays 44 and 45 and finds today's daily already won.
# -DROOSTMERE=<program> -DSAVETOOL=<savetool> -DOUT=<scratch folder>
include(${CMAKE_CURRENT_LIST_DIR}/SeenPrefs.cmake)
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/data)
string(REPEAT "3," 39 all)
execute_process(COMMAND ${SAVETOOL} write ${OUT}/data/Data.txt --levels "${all}3" --exchange 2
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "savetool write exited with ${rc}: ${out}${err}")
endif()
rm_write_seen_prefs(${OUT}/data/prefs.json 40)
file(READ ${OUT}/data/Data.txt before HEX)

function(autoplay endless)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                          ${ROOSTMERE} --headless --window 216x384 --autoplay --endless ${endless}
                          --speed 20 --data-dir ${OUT}/data
                  WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(log "${out}${err}")
  if(NOT rc EQUAL 0 OR log MATCHES "\\[error\\]")
    message(FATAL_ERROR "the autoplay with --endless ${endless} exited with ${rc}:\n${log}")
  endif()
  set(log "${log}" PARENT_SCOPE)
endfunction()

function(expect_lines)
  foreach(line ${ARGN})
    string(FIND "${log}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the autoplay's log has no \"${line}\":\n${log}")
    endif()
  endforeach()
endfunction()

autoplay(3)
expect_lines("level 41 opened" "level 43 opened" "tap the pause menu to leave level 44"
             "the daily puzzle opened"
             "3 endless levels won; today's daily puzzle won")
file(READ ${OUT}/data/Endless.txt endless)
if(NOT endless MATCHES "next 44\n" OR NOT endless MATCHES "level 43 1\n" OR
   NOT endless MATCHES "daily [0-9]+ 1 1\n")
  message(FATAL_ERROR "Endless.txt does not hold the three levels and the daily:\n${endless}")
endif()
file(READ ${OUT}/data/Data.txt after HEX)
if(NOT after STREQUAL before)
  message(FATAL_ERROR "endless play changed Data.txt")
endif()

autoplay(2)
expect_lines("level 44 opened" "level 45 opened"
             "2 endless levels won; today's daily puzzle was won already")
string(FIND "${log}" "the daily puzzle opened" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "today's daily puzzle was played twice:\n${log}")
endif()
file(READ ${OUT}/data/Endless.txt endless)
if(NOT endless MATCHES "next 46\n")
  message(FATAL_ERROR "Endless.txt does not go on to level 46:\n${endless}")
endif()
