# The program's sources, the same for every backend: everything above the
# services plus the services' common part (services/*.cpp; each backend
# lives in its own folder below it, with its own sources). TIRLO_ROOT is the
# top of the source tree.
file(GLOB PROGRAM_SOURCES CONFIGURE_DEPENDS
  ${TIRLO_ROOT}/core/*.cpp ${TIRLO_ROOT}/exercise/*.cpp ${TIRLO_ROOT}/words/*.cpp
  ${TIRLO_ROOT}/music/*.cpp ${TIRLO_ROOT}/screens/*.cpp ${TIRLO_ROOT}/services/*.cpp)
