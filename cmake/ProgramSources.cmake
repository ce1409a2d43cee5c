# The program as a library, the same for every backend and every target:
# the floors above the services (core/, the subsystems, program/) plus the
# services' common part (services/*.cpp; each backend lives in its own
# folder below it, with its own sources). The entry points
# (program/*_main.cpp), the command line, the configuration file and the
# pupils' options belong to the executables; the pupils' records (records/,
# on SQLite) are a library of their own, joined to the lesson by
# program/pupil_lesson.cpp and kept in their file by
# program/pupil_records.cpp, sources of each native executable
# (TIRLO_PUPIL_RECORDS_SOURCE) with the review lesson made from them
# (program/review_lesson.cpp); the browser pages keep them with
# program/browser_records.cpp instead. The end signals
# (services/end_signals.cpp), which end a native lesson in order, go with
# them: a page has no signals.
# TIRLO_ROOT is the top of the source tree.
file(GLOB PROGRAM_SOURCES CONFIGURE_DEPENDS
  ${TIRLO_ROOT}/core/*.cpp ${TIRLO_ROOT}/exercise/*.cpp ${TIRLO_ROOT}/words/*.cpp
  ${TIRLO_ROOT}/music/*.cpp ${TIRLO_ROOT}/screens/*.cpp
  ${TIRLO_ROOT}/program/*.cpp ${TIRLO_ROOT}/services/*.cpp)
list(FILTER PROGRAM_SOURCES EXCLUDE REGEX
  "/program/([^/]*_main|command_line|config_file|pupil_options|pupil_lesson|pupil_records|browser_records|review_lesson)\\.cpp$")
list(FILTER PROGRAM_SOURCES EXCLUDE REGEX "/services/end_signals\\.cpp$")
set(TIRLO_PUPIL_RECORDS_SOURCE ${TIRLO_ROOT}/program/pupil_lesson.cpp ${TIRLO_ROOT}/program/pupil_records.cpp
  ${TIRLO_ROOT}/program/review_lesson.cpp ${TIRLO_ROOT}/services/end_signals.cpp)

# tirlo_program_library(BUILD): the program of one build, vga or cga, as the
# static library tirlo_vga or tirlo_cga. TIRLO_CGA, 0 or 1, tells its sources
# and those of every target that links it which build they are.
function(tirlo_program_library build)
  if(build STREQUAL "vga")
    set(cga 0)
  elseif(build STREQUAL "cga")
    set(cga 1)
  else()
    message(FATAL_ERROR "tirlo_program_library: no build named '${build}' (vga or cga)")
  endif()
  add_library(tirlo_${build} STATIC ${PROGRAM_SOURCES})
  target_include_directories(tirlo_${build} PUBLIC ${TIRLO_ROOT})
  target_compile_definitions(tirlo_${build} PUBLIC TIRLO_CGA=${cga})
endfunction()
