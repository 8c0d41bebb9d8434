# A version resource in each Windows program: its description, the project's name, version and
# copyright, and its file name, from frame/version_info.rc.in.
set(VERSION_NUMBERS
  "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
foreach(pair "margineer:print width and left margin of text files"
             "pagomet:page count of text files")
  string(FIND "${pair}" ":" colon)
  string(SUBSTRING "${pair}" 0 ${colon} PROGRAM)
  math(EXPR colon "${colon} + 1")
  string(SUBSTRING "${pair}" ${colon} -1 PROGRAM_DESCRIPTION)
  set(PROGRAM_DESCRIPTION "${PROGRAM}: ${PROGRAM_DESCRIPTION}")
  set(rc ${CMAKE_BINARY_DIR}/version_info/${PROGRAM}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/frame/version_info.rc.in ${rc} @ONLY)
  target_sources(${PROGRAM} PRIVATE ${rc})
endforeach()
