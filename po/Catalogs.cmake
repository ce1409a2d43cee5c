# The message catalogs, for every build that has messages (the executables
# and the browser pages). TIRLO_ROOT is the top of the source tree.
#
# tirlo_compile_catalog(PO MO): MO, the catalog the program reads, made from
# PO by msgfmt at build time, its values checked against their English.
# tirlo_embedded_catalog(MO SOURCE): SOURCE, a C++ file that holds MO's
# bytes as tirloItalianCatalog, for the browser pages, which compile it in.
find_program(TIRLO_MSGFMT msgfmt)
if(NOT TIRLO_MSGFMT)
  message(FATAL_ERROR "msgfmt is missing: install GNU gettext (the Debian package gettext)")
endif()

function(tirlo_compile_catalog po mo)
  get_filename_component(folder ${mo} DIRECTORY)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${TIRLO_MSGFMT} --check --output-file=${mo} ${po}
    DEPENDS ${po} VERBATIM)
endfunction()

function(tirlo_embedded_catalog mo source)
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DMO=${mo} -DSOURCE=${source} -P ${TIRLO_ROOT}/po/embed_catalog.cmake
    DEPENDS ${mo} ${TIRLO_ROOT}/po/embed_catalog.cmake VERBATIM)
endfunction()
