# rm_write_seen_prefs(FILE CLEARED [FROM]): writes a prefs.json in which the once-only map
# shows and the review prompt of levels FROM..CLEARED (FROM defaults to 1) are seen through,
# as they are for a player who won those levels in the game. A save without them owes the
# player every one of those shows at the next map entries.
function(rm_write_seen_prefs file cleared)
  set(from 1)
  if(ARGC GREATER 2)
    set(from ${ARGV2})
  endif()
  set(ints "")
  # The level indexes with a show, and the review's.
  foreach(i 0 9 20 30 33 35 37 39 1 3 7 11 14 18 22 25 27 28)
    math(EXPR level "${i} + 1")
    if(level GREATER_EQUAL from AND level LESS_EQUAL cleared)
      string(APPEND ints "\"LevelAnimationState${i}\": 1, ")
    endif()
  endforeach()
  if(6 GREATER_EQUAL from AND 6 LESS_EQUAL cleared)
    string(APPEND ints "\"hasReview\": 1, ")
  endif()
  string(REGEX REPLACE ", $" "" ints "${ints}")
  file(WRITE ${file}
       "{\"format\": \"roostmere-prefs\", \"version\": 1, \"ints\": {${ints}}, \"floats\": {}, \"strings\": {}}\n")
endfunction()
