# Installation (GNUInstallDirs), and the static archive and the Windows ZIP (CPack); the Debian
# package is debian/'s, built by dpkg-buildpackage.
include(GNUInstallDirs)

set(PROJECT_MAINTAINER
  "The margineer and pagomet developers <maintainers@users.noreply.c-seed-997c6b7e.example>")

# The notices a package of static programs carries besides the project's own licence: built at
# configure time from the texts in packaging/notices and, given by an absolute path, those the
# build machine's own libraries came with.
function(write_licence out)
  file(READ ${CMAKE_SOURCE_DIR}/LICENSE text)
  foreach(part IN LISTS ARGN)
    if(NOT IS_ABSOLUTE ${part})
      set(part ${CMAKE_SOURCE_DIR}/${part})
    endif()
    if(part MATCHES "\\.in$")
      configure_file(${part} ${CMAKE_BINARY_DIR}/notices/part.txt @ONLY)
      file(READ ${CMAKE_BINARY_DIR}/notices/part.txt piece)
    else()
      if(NOT EXISTS ${part})
        message(FATAL_ERROR "${part}, a notice the static programs carry, is missing")
      endif()
      file(READ ${part} piece)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${part})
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
  foreach(source margineer/margineer.1 pagomet/pagomet.1 debian/changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${compressed}/${name}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed}
      COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/${source} > ${compressed}/${name}.gz
      DEPENDS ${CMAKE_SOURCE_DIR}/${source}
      VERBATIM)
    list(APPEND compressed_files ${compressed}/${name}.gz)
  endforeach()
  add_custom_target(compressed_docs ALL DEPENDS ${compressed_files})

  # Components, so that each use takes its own share: `cmake --install` everything, the static
  # archive the programs and manual pages with its own README and licence at its top, the
  # Debian package (debian/rules) the programs alone.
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
  install(FILES README.md debian/copyright ${compressed}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT documents)
  if(PROJECT_PROGRAMS_STATIC_PIE)
    # Static programs carry parts of the C and C++ libraries of this machine, whose notices go
    # with them: the project's licence, then those of the libraries (the C library's as the
    # system's libc6 package gives them, the same text as its cross packages'). The C library
    # linked in is the compiler's, a cross compiler's that of its target: its version as its
    # headers give it.
    set(probe ${CMAKE_BINARY_DIR}/notices/glibc_version.cpp)
    file(WRITE ${probe} "#include <features.h>\nglibc __GLIBC__ . __GLIBC_MINOR__\n")
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -E -P ${probe}
      OUTPUT_VARIABLE glibc ERROR_QUIET)
    if(NOT glibc MATCHES "glibc ([0-9]+) \\. ([0-9]+)")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} names no C library version: '${glibc}'")
    endif()
    set(GLIBC_VERSION ${CMAKE_MATCH_1}.${CMAKE_MATCH_2})
    set(GCC_VERSION ${CMAKE_CXX_COMPILER_VERSION})
    # How the notices tell a user to relink the programs: the build that made them. The cross
    # presets are named as Debian names the processor, and arm64 is the one that links
    # static-pie; the archive is its Release build without the tests, as the release preset is.
    if(CMAKE_CROSSCOMPILING)
      string(REPLACE "aarch64" "arm64" preset "${CMAKE_SYSTEM_PROCESSOR}")
      string(CONCAT BUILD_COMMAND
        "cmake --preset ${preset} -DCMAKE_BUILD_TYPE=Release -DPROJECT_TESTS=OFF &&\n"
        "    cmake --build --preset ${preset}")
    else()
      set(preset release)
      set(BUILD_COMMAND "cmake --preset release && cmake --build --preset release")
    endif()
    set(BUILD_TREE build/${preset})
    set(BUILD_SYSTEM "this system")
    if(EXISTS /etc/os-release)
      file(STRINGS /etc/os-release name REGEX "^PRETTY_NAME=")
      string(REGEX REPLACE "^PRETTY_NAME=\"?([^\"]*)\"?$" "\\1" BUILD_SYSTEM "${name}")
    endif()
    write_licence(${CMAKE_BINARY_DIR}/notices/LICENSE
      packaging/notices/linux-static.txt.in packaging/notices/GCC-exception-3.1
      packaging/notices/LGPL-2.1 /usr/share/doc/libc6/copyright)
    install(FILES ${CMAKE_BINARY_DIR}/notices/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
      COMPONENT licence)
    install(FILES README.md ${CMAKE_BINARY_DIR}/notices/LICENSE DESTINATION .
      COMPONENT archive EXCLUDE_FROM_ALL)
  else()
    install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)
  endif()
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
  # The archive for any Linux on this processor, from the static programs
  # (cmake/package_generators.cmake).
  set(CPACK_GENERATOR TGZ)
  set(CPACK_PROJECTS_TGZ "${CMAKE_BINARY_DIR};${PROJECT_NAME};programs;/"
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};manuals;/" "${CMAKE_BINARY_DIR};${PROJECT_NAME};archive;/")
  # Named by the processor as uname -m names it: x86_64, aarch64.
  set(CPACK_ARCHIVE_NAME
    ${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR}-linux-static)
endif()
include(CPack)

if(NOT WIN32)
  # Every package, made beside this tree (the package preset): the Debian package by
  # dpkg-buildpackage in a copy of the sources, the archive and the ZIP in trees of their own.
  add_custom_target(packages
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DBUILD_DIR=${CMAKE_BINARY_DIR}
            -P ${CMAKE_SOURCE_DIR}/packaging/make_packages.cmake
    USES_TERMINAL
    VERBATIM)
  # A copy that fortify can check, built with the programs' own options when asked for: the
  # hardening checks read it beside the programs of a tree, the Debian package's included.
  add_executable(fortify_probe EXCLUDE_FROM_ALL packaging/fortify_probe.cpp)
  target_link_libraries(fortify_probe PRIVATE project_options program_options)
endif()
