# Installation (GNUInstallDirs) and the Debian package (CPack).
include(GNUInstallDirs)

set(PROJECT_MAINTAINER
  "The margineer and pagomet developers <maintainers@users.noreply.c-seed-997c6b7e.example>")

if(WIN32)
  # A folder to unpack anywhere: the two programs at the top beside README.txt and LICENSE.txt,
  # with the CR LF line ends Windows editors expect.
  set(windows_docs ${CMAKE_BINARY_DIR}/windows_docs)
  foreach(pair README.md:README.txt LICENSE:LICENSE.txt)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 source)
    list(GET pair 1 name)
    add_custom_command(OUTPUT ${windows_docs}/${name}
      COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_SOURCE_DIR}/${source} -DOUT=${windows_docs}/${name}
              -P ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake
      DEPENDS ${CMAKE_SOURCE_DIR}/${source} ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake
      VERBATIM)
    list(APPEND windows_doc_files ${windows_docs}/${name})
  endforeach()
  add_custom_target(windows_docs ALL DEPENDS ${windows_doc_files})
  install(TARGETS margineer pagomet RUNTIME DESTINATION .)
  install(FILES ${windows_doc_files} DESTINATION .)
else()
  # Manual pages and the changelog are installed compressed, as Debian and most systems keep them.
  set(compressed ${CMAKE_BINARY_DIR}/compressed)
  set(compressed_files "")
  foreach(source margineer/margineer.1 pagomet/pagomet.1 packaging/changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${compressed}/${name}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed}
      COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/${source} > ${compressed}/${name}.gz
      DEPENDS ${CMAKE_SOURCE_DIR}/${source}
      VERBATIM)
    list(APPEND compressed_files ${compressed}/${name}.gz)
  endforeach()
  add_custom_target(compressed_docs ALL DEPENDS ${compressed_files})

  install(TARGETS margineer pagomet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${compressed}/margineer.1.gz ${compressed}/pagomet.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md LICENSE packaging/copyright ${compressed}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # Only the Debian package carries lintian's notes on it.
  install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
    RENAME ${PROJECT_NAME} COMPONENT debian EXCLUDE_FROM_ALL)
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${PROJECT_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "measure the print width and the pages of text files")
set(CPACK_STRIP_FILES ON)
# The package's file times come from the sources (cmake/package_date.cmake).
set(CPACK_PROJECT_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/package_date.cmake)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-windows-x86_64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  # Everything `cmake --install` puts in place, and the debian component besides.
  set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/" "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PROJECT_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION text)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# The synopsis is the summary above; CPack indents these paragraphs and marks the empty lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "margineer finds the longest printed line of text files (tabs, backspaces and
carriage returns move the printing column), converts it to inches at the
pitch in force, and suggests the left margin that centres the text on the
page; it warns when the text cannot fit and lists special characters. Its
exit code is the suggested margin.

pagomet counts how many pages text files take at a given page length, with
form feeds as page breaks, and writes a line per file, optional sub-totals
and a total.

Both take filespecs with * and ? and switches that begin with /, applied to
the filespecs on their left, and write their reports to standard output.")
include(CPack)
