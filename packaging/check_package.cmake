# The Debian package holds the programs, manual pages and documents under /usr, depends on
# what dpkg-shlibdeps found, runs when unpacked into a throw-away root, and lintian reports no
# error on it.
include(${CMAKE_CURRENT_LIST_DIR}/run_installed.cmake)
string(RANDOM LENGTH 8 tag)
set(work ${BUILD_DIR}/package-check-${tag})
file(MAKE_DIRECTORY ${work})
execute_process(COMMAND cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${work}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB packages ${work}/*.deb)
if(NOT code EQUAL 0 OR NOT packages)
  message(FATAL_ERROR "cpack failed with ${code}:\n${out}${err}")
endif()
list(GET packages 0 package)

execute_process(COMMAND dpkg-deb -c ${package} OUTPUT_VARIABLE listing)
foreach(file IN LISTS installed_files)
  if(NOT listing MATCHES " \\./usr/${file}\n")
    message(FATAL_ERROR "the package lacks /usr/${file}:\n${listing}")
  endif()
endforeach()
execute_process(COMMAND dpkg-deb -f ${package} Package Version Maintainer Depends Description
  OUTPUT_VARIABLE fields)
if(NOT fields MATCHES "Package: ${PACKAGE}\n" OR NOT fields MATCHES "Version: ${VERSION}\n"
   OR NOT fields MATCHES "Depends: [^\n]*libc6" OR NOT fields MATCHES "Maintainer: The margineer")
  message(FATAL_ERROR "unexpected control fields:\n${fields}")
endif()

execute_process(COMMAND dpkg-deb -x ${package} ${work}/root RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed with ${code}")
endif()
check_programs(${work}/root/usr)

find_program(LINTIAN lintian)
if(LINTIAN)
  execute_process(COMMAND ${LINTIAN} --fail-on error ${package}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("lintian:\n${out}${err}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "lintian reports errors (exit ${code})")
  endif()
else()
  message("lintian is not installed here; .ci/run installs it")
endif()
file(REMOVE_RECURSE ${work})
message("built, checked, unpacked, ran and removed: ${package}")
