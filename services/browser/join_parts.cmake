# Joins files in order into one, a blank line between them, as
#   cmake -DOUTPUT=FILE "-DPARTS=A;B;..." -P join_parts.cmake
# The page's script is written in parts (page/), one job each, and the
# browser gets it whole. Written beside the output first, so that a join
# that fails halfway leaves the last good file.
if(NOT OUTPUT OR NOT PARTS)
  message(FATAL_ERROR "join_parts.cmake needs OUTPUT and PARTS")
endif()
set(joined "")
set(first TRUE)
foreach(part IN LISTS PARTS)
  file(READ ${part} text)
  if(NOT first)
    string(APPEND joined "\n")
  endif()
  string(APPEND joined "${text}")
  set(first FALSE)
endforeach()
file(WRITE ${OUTPUT}.new "${joined}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
