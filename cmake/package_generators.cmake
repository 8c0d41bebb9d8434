# Read by cpack before it makes each package: the static archive's layout, and the file times
# (cmake/package_date.cmake). The Debian package is not CPack's: dpkg-buildpackage builds it
# from debian/.
if(CPACK_GENERATOR STREQUAL "DEB")
  message(FATAL_ERROR "the Debian package is built by dpkg-buildpackage from debian/ "
                      "(cmake --workflow --preset package makes it)")
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  if(NOT CPACK_PROGRAMS_STATIC_PIE)
    message(FATAL_ERROR "the archive for any Linux is made from the static-pie build "
                        "(preset release)")
  endif()
  # One folder named after the archive, with bin/, share/man/man1/, README.md and LICENSE.
  set(CPACK_INSTALL_CMAKE_PROJECTS ${CPACK_PROJECTS_TGZ})
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_ARCHIVE_NAME})
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/package_date.cmake)
