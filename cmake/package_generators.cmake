# Read by cpack before it makes each package: what differs between the Debian package and the
# static archive, and the file times (cmake/package_date.cmake).
if(CPACK_GENERATOR STREQUAL "DEB")
  if(CPACK_PROGRAMS_STATIC_PIE)
    # Static programs would keep their own copy of the C library, out of reach of the
    # system's security updates.
    message(FATAL_ERROR "the Debian package is made from the dynamically linked build "
                        "(preset package, or -DPROJECT_STATIC_PIE=OFF)")
  endif()
  set(CPACK_INSTALL_CMAKE_PROJECTS ${CPACK_PROJECTS_DEB})
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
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
