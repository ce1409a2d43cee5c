# The part of the pupils' records that needs no SQLite: what a session
# holds, the names, the export, the report and the review. The native
# executables get it in tirlo_records, with the SQLite files; the browser
# pages compile it into the page. TIRLO_ROOT is the top of the source tree.
set(RECORDS_CORE_SOURCES
  ${TIRLO_ROOT}/records/session.cpp ${TIRLO_ROOT}/records/names.cpp
  ${TIRLO_ROOT}/records/export.cpp ${TIRLO_ROOT}/records/report.cpp ${TIRLO_ROOT}/records/review.cpp)
