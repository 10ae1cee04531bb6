# Runs the real program headless with no display and checks what it writes and returns.
# -DROOSTMERE=<program> -DOUT=<scratch folder>
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(png ${OUT}/out.png)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
          ${ROOSTMERE} --headless --screenshot ${png} --at 1 --data-dir ${OUT}/data
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "roostmere --headless --screenshot exited with ${rc}")
endif()
file(READ ${png} head LIMIT 24 HEX)
# PNG signature, then the IHDR chunk with width 1080 (0x438) and height 1920 (0x780).
if(NOT head STREQUAL "89504e470d0a1a0a0000000d494844520000043800000780")
  message(FATAL_ERROR "not a 1080x1920 PNG: ${head}")
endif()

execute_process(COMMAND ${ROOSTMERE} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "--screenshot")
  message(FATAL_ERROR "--help: exit ${rc}, output: ${out}")
endif()
foreach(bad "--bogus" "--window;12" "--seconds;-3")
  execute_process(COMMAND ${ROOSTMERE} ${bad} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 2 OR NOT err MATCHES "roostmere: .*try --help")
    message(FATAL_ERROR "'${bad}': exit ${rc}, stderr: ${err}")
  endif()
endforeach()
