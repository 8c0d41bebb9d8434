# What the build needs from Debian's packages beyond a fresh machine's, brought in when missing:
# where CMake runs as root on a system with apt-get (a fresh build machine, CI), apt-get installs
# the package at configure time; anywhere else, or with PROJECT_INSTALL_PACKAGES off, the
# configure step stops and names the package to install.
option(PROJECT_INSTALL_PACKAGES "Install a missing Debian package with apt-get when run as root"
  ON)

# Makes sure path exists, installing package for it when that can be done here.
function(require_debian_package package path)
  if(EXISTS "${path}")
    return()
  endif()
  find_program(APT_GET_PROGRAM apt-get)
  execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET)
  if(PROJECT_INSTALL_PACKAGES AND APT_GET_PROGRAM AND user STREQUAL "0")
    message(STATUS "Installing ${package} with apt-get, for ${path}")
    set(install ${CMAKE_COMMAND} -E env DEBIAN_FRONTEND=noninteractive
      ${APT_GET_PROGRAM} install -y -qq --no-install-recommends ${package})
    execute_process(COMMAND ${install} RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
    if(failed)
      # A machine that never read the package lists finds nothing until it has.
      execute_process(COMMAND ${APT_GET_PROGRAM} update -qq OUTPUT_QUIET ERROR_QUIET)
      execute_process(COMMAND ${install} OUTPUT_QUIET ERROR_QUIET)
    endif()
  endif()
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} not found: install the ${package} package "
      "(apt-get install ${package}).")
  endif()
endfunction()
