# Installation (GNUInstallDirs) and the Debian package (CPack).
include(GNUInstallDirs)

set(PROJECT_MAINTAINER
  "The margineer and pagomet developers <maintainers@users.noreply.c-seed-997c6b7e.example>")

# The notices a package of static programs carries besides the project's own licence: built at
# configure time from the texts in packaging/notices.
function(write_licence out)
  file(READ ${CMAKE_SOURCE_DIR}/LICENSE text)
  foreach(part IN LISTS ARGN)
    if(part MATCHES "\\.in$")
      configure_file(${CMAKE_SOURCE_DIR}/${part} ${CMAKE_BINARY_DIR}/notices/part.txt @ONLY)
      file(READ ${CMAKE_BINARY_DIR}/notices/part.txt piece)
    else()
      file(READ ${CMAKE_SOURCE_DIR}/${part} piece)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${part})
      string(APPEND text "\n")
    endif()
    string(APPEND text "${piece}")
  endforeach()
  file(WRITE ${out} "${text}")
endfunction()

if(WIN32)
  # A folder to unpack anywhere: the two programs at the top beside README.txt and LICENSE.txt,
  # with the CR LF line ends Windows editors expect.
  write_licence(${CMAKE_BINARY_DIR}/notices/LICENSE.txt packaging/windows/notices.txt)
  set(windows_docs ${CMAKE_BINARY_DIR}/windows_docs)
  foreach(pair ${CMAKE_SOURCE_DIR}/packaging/windows/README.txt
               ${CMAKE_BINARY_DIR}/notices/LICENSE.txt)
    get_filename_component(name ${pair} NAME)
    add_custom_command(OUTPUT ${windows_docs}/${name}
      COMMAND ${CMAKE_COMMAND} -DIN=${pair} -DOUT=${windows_docs}/${name}
              -P ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake
      DEPENDS ${pair} ${CMAKE_SOURCE_DIR}/cmake/crlf.cmake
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

  # Components, so that each package takes its own share: the Debian package everything
  # `cmake --install` puts in place, the static archive the programs and manual pages with its
  # own README and licence at its top.
  install(TARGETS margineer pagomet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
  # A stripped program keeps the compiler's identification in .comment, which nothing reads.
  foreach(program margineer pagomet)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
          RESULT_VARIABLE code)
        if(NOT code EQUAL 0)
          message(FATAL_ERROR \"objcopy failed on ${program}: \${code}\")
        endif()
      endif()" COMPONENT programs)
  endforeach()
  install(FILES ${compressed}/margineer.1.gz ${compressed}/pagomet.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT manuals)
  install(FILES README.md packaging/copyright ${compressed}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT documents)
  # The Debian package has the licence in its copyright file already.
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)
  execute_process(COMMAND ldd --version OUTPUT_VARIABLE ldd ERROR_QUIET)
  string(REGEX MATCH "[0-9]+\\.[0-9]+" GLIBC_VERSION "${ldd}")
  set(GCC_VERSION ${CMAKE_CXX_COMPILER_VERSION})
  write_licence(${CMAKE_BINARY_DIR}/notices/LICENSE
    packaging/notices/linux-static.txt.in packaging/notices/GCC-exception-3.1
    packaging/notices/LGPL-2.1 packaging/notices/glibc-copyright)
  install(FILES README.md ${CMAKE_BINARY_DIR}/notices/LICENSE DESTINATION .
    COMPONENT archive EXCLUDE_FROM_ALL)
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${PROJECT_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "measure the print width and the pages of text files")
set(CPACK_STRIP_FILES ON)
# The package's file times come from the sources (cmake/package_date.cmake).
set(CPACK_PROJECT_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/package_generators.cmake)
set(CPACK_PROGRAMS_STATIC_PIE ${PROJECT_PROGRAMS_STATIC_PIE})
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-windows-x86_64)
else()
  # Each kind of build makes its own package: the Debian package from dynamically linked
  # programs, which take the system's library updates; the archive for any Linux from the
  # static ones (cmake/package_generators.cmake holds what differs between the two).
  if(PROJECT_PROGRAMS_STATIC_PIE)
    set(CPACK_GENERATOR TGZ)
  else()
    set(CPACK_GENERATOR DEB)
  endif()
  set(CPACK_PROJECTS_DEB "${CMAKE_BINARY_DIR};${PROJECT_NAME};programs;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};manuals;/" "${CMAKE_BINARY_DIR};${PROJECT_NAME};documents;/")
  set(CPACK_PROJECTS_TGZ "${CMAKE_BINARY_DIR};${PROJECT_NAME};programs;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};manuals;/" "${CMAKE_BINARY_DIR};${PROJECT_NAME};archive;/")
  set(CPACK_ARCHIVE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-x86_64-linux-static)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PROJECT_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION text)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # dpkg-shlibdeps works out Depends from the libraries the programs need.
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

if(NOT WIN32)
  # Every package, from this tree and the builds it makes beside it (the package preset).
  add_custom_target(packages
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DBUILD_DIR=${CMAKE_BINARY_DIR}
            -P ${CMAKE_SOURCE_DIR}/packaging/make_packages.cmake
    USES_TERMINAL
    VERBATIM)
  add_dependencies(packages margineer pagomet compressed_docs)
endif()
