# Run by cmake --install and by CPack: the man pages made at build time,
# with the data folder of the prefix being installed to in place of
# @TIRLO_INSTALLED_DATADIR@, compressed as Debian wants them into
# TIRLO_MAN_FOLDER/installed/, from where they are installed.
if(IS_ABSOLUTE "${TIRLO_DATADIR}")
  set(datadir "${TIRLO_DATADIR}")
else()
  set(datadir "${CMAKE_INSTALL_PREFIX}/${TIRLO_DATADIR}")
endif()
file(GLOB pages RELATIVE "${TIRLO_MAN_FOLDER}" "${TIRLO_MAN_FOLDER}/*.1" "${TIRLO_MAN_FOLDER}/it/*.1")
foreach(page ${pages})
  file(READ "${TIRLO_MAN_FOLDER}/${page}" text)
  string(REPLACE "@TIRLO_INSTALLED_DATADIR@" "${datadir}" text "${text}")
  set(finished "${TIRLO_MAN_FOLDER}/installed/${page}")
  file(WRITE "${finished}" "${text}")
  execute_process(COMMAND gzip -9nf "${finished}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot compress ${finished}")
  endif()
endforeach()
