# The part of the pupils' records that needs no SQLite: what a session
# holds, the names, the export, the report and the review. The native
# executables get it in tirlo_records, with the SQLite files; the browser
# pages compile it into the page. TIRLO_ROOT is the top of the source tree.
set(RECORDS_CORE_SOURCES
  ${TIRLO_ROOT}/records/session.cpp ${TIRLO_ROOT}/records/names.cpp
  ${TIRLO_ROOT}/records/export.cpp ${TIRLO_ROOT}/records/report.cpp ${TIRLO_ROOT}/records/review.cpp)
# The report's parts: its figures, its pages and table, and the ways of
# writing they share.
list(APPEND RECORDS_CORE_SOURCES
  ${TIRLO_ROOT}/records/report_figures.cpp ${TIRLO_ROOT}/records/report_format.cpp
  ${TIRLO_ROOT}/records/report_html.cpp ${TIRLO_ROOT}/records/report_family.cpp
  ${TIRLO_ROOT}/records/report_csv.cpp)
