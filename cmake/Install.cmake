# Installing like a desktop program: the two executables, the teacher's
# report, the title picture where the installed frvga finds it
# (bin/../share/tirlo/), one desktop entry per build, the AppStream metainfo, the icon, the man pages and the
# example word lists; then a Debian package of the same with CPack.
include(GNUInstallDirs)
# Debian keeps a package's documents under its own lower-case name.
set(TIRLO_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/tirlo)

if(TIRLO_WINDOW)
  install(TARGETS frvga frcga RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The teacher's report, beside the program.
install(TARGETS tirlo-report RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The replay tools are for tests of an installed tree, not for the package.
install(TARGETS frvga-replay frcga-replay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  COMPONENT replay EXCLUDE_FROM_ALL)

install(FILES assets/1.pic DESTINATION ${CMAKE_INSTALL_DATADIR}/tirlo)
install(FILES assets/desktop/${TIRLO_DESKTOP_ID_vga}.desktop assets/desktop/${TIRLO_DESKTOP_ID_cga}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES assets/desktop/${TIRLO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES assets/desktop/copyright DESTINATION ${TIRLO_DOCDIR})
# The example word lists a teacher starts from (docs/parole.md), where
# Debian keeps a package's examples: the program never reads them itself.
install(DIRECTORY examples/parole DESTINATION ${TIRLO_DOCDIR}/examples FILES_MATCHING PATTERN "*.txt")

# Compressed as Debian wants them, with no time stamp in the archive.
function(tirlo_gzip source target)
  add_custom_command(OUTPUT ${target}
    COMMAND gzip -9nc ${source} > ${target}
    DEPENDS ${source} VERBATIM)
  list(APPEND TIRLO_GZIPPED ${target})
  set(TIRLO_GZIPPED ${TIRLO_GZIPPED} PARENT_SCOPE)
endfunction()
tirlo_gzip(${PROJECT_SOURCE_DIR}/assets/desktop/changelog ${PROJECT_BINARY_DIR}/changelog.Debian.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.Debian.gz DESTINATION ${TIRLO_DOCDIR})

# The icon in the sizes of the hicolor theme and as SVG, drawn at build time
# by the program's own icon drawing.
add_executable(make_icons tools/icon/make_icons.cpp)
target_link_libraries(make_icons PRIVATE tirlo_vga)
set(TIRLO_ICONS ${PROJECT_BINARY_DIR}/icons)
add_custom_command(OUTPUT ${TIRLO_ICONS}/scalable/apps/${TIRLO_APP_ID}.svg
  COMMAND make_icons ${TIRLO_ICONS} ${TIRLO_APP_ID}
  DEPENDS make_icons VERBATIM)
list(APPEND TIRLO_GZIPPED ${TIRLO_ICONS}/scalable/apps/${TIRLO_APP_ID}.svg)
install(DIRECTORY ${TIRLO_ICONS}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# Man pages, English and Italian, one per program from one text each.
foreach(build VGA CGA)
  string(TOLOWER "fr${build}" PROGRAM)
  string(TOUPPER "${PROGRAM}" PROGRAM_UPPER)
  set(BUILD ${build})
  if(build STREQUAL "VGA")
    set(BUILD_TEXT "The exercise runs in 256 colours and starts with the title picture, read from\n.I 1.pic\n(see FILES). F9 picks a new drawing colour.")
    set(BUILD_TEXT_IT "L'esercizio \\(`e a 256 colori e comincia con l'immagine del titolo, letta dal\nfile\n.I 1.pic\n(vedere FILE). F9 sceglie un altro colore del disegno.")
    set(F9_ENTRY ".TP\n.B F9\na new drawing colour, chosen at random")
    set(F9_ENTRY_IT ".TP\n.B F9\nun altro colore del disegno, scelto a caso")
    set(FILES ".TP\n.I 1.pic\nthe title picture: looked for beside the executable, then in\n.IR @TIRLO_INSTALLED_DATADIR@/tirlo/ ,\nthen in the current folder; the first good picture is shown.")
    set(FILES_IT ".TP\n.I 1.pic\nl'immagine del titolo: cercata accanto al programma, poi in\n.IR @TIRLO_INSTALLED_DATADIR@/tirlo/ ,\npoi nella cartella corrente; si mostra la prima immagine buona.")
  else()
    set(BUILD_TEXT "The exercise runs in four colours and shows no title picture; F9 is an\nordinary key.")
    set(BUILD_TEXT_IT "L'esercizio \\(`e a quattro colori e non mostra l'immagine del titolo; F9 \\(`e un\ntasto come gli altri.")
    set(F9_ENTRY "")
    set(F9_ENTRY_IT "")
    set(FILES "")
    set(FILES_IT "")
  endif()
  configure_file(assets/man/tirlo.1.in ${PROJECT_BINARY_DIR}/man/${PROGRAM}.1 @ONLY)
  configure_file(assets/man/tirlo.it.1.in ${PROJECT_BINARY_DIR}/man/it/${PROGRAM}.1 @ONLY)
endforeach()
configure_file(assets/man/tirlo-report.1 ${PROJECT_BINARY_DIR}/man/tirlo-report.1 COPYONLY)
configure_file(assets/man/tirlo-report.it.1 ${PROJECT_BINARY_DIR}/man/it/tirlo-report.1 COPYONLY)
# The pages name the data folder of the prefix the files are installed
# under, known only when installing (the package's /usr, or the PREFIX of
# cmake --install --prefix): they are finished and compressed then.
install(CODE "set(TIRLO_MAN_FOLDER \"${PROJECT_BINARY_DIR}/man\")
set(TIRLO_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
install(SCRIPT cmake/InstallManPages.cmake)
foreach(PROGRAM frvga frcga tirlo-report)
  install(FILES ${PROJECT_BINARY_DIR}/man/installed/${PROGRAM}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_BINARY_DIR}/man/installed/it/${PROGRAM}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man1)
endforeach()
# Everything that is made for installing, made by the normal build.
add_custom_target(tirlo_install_files ALL DEPENDS ${TIRLO_GZIPPED})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tirlo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Tirlo developers <tirlo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reading and writing exercises for Italian children")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tirlo draws a word or a short phrase in huge letters and has the learner
copy it, copy it backwards, find the missing letter, write it from memory
and type it behind hidden signs. A wrong key never reaches the screen.
500 Italian words and phrases in ten groups; a VGA and a CGA build.")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
set(CPACK_COMPONENTS_ALL Unspecified)
set(CPACK_STRIP_FILES ON)
include(CPack)
