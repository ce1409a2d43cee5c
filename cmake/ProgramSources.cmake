# The program's sources, the same for every backend: the floors above the
# services (core/, the subsystems, program/) plus the services' common part
# (services/*.cpp; each backend lives in its own folder below it, with its
# own sources). The entry points (program/*_main.cpp) and the command line
# belong to the executables, not to the program. TIRLO_ROOT is the top of the
# source tree.
file(GLOB PROGRAM_SOURCES CONFIGURE_DEPENDS
  ${TIRLO_ROOT}/core/*.cpp ${TIRLO_ROOT}/exercise/*.cpp ${TIRLO_ROOT}/words/*.cpp
  ${TIRLO_ROOT}/music/*.cpp ${TIRLO_ROOT}/screens/*.cpp ${TIRLO_ROOT}/records/*.cpp
  ${TIRLO_ROOT}/program/*.cpp ${TIRLO_ROOT}/services/*.cpp)
list(FILTER PROGRAM_SOURCES EXCLUDE REGEX "/program/([^/]*_main|command_line)\\.cpp$")
