# lintian, with any override ignored, finds neither an error nor a warning in the Debian package
# of the dynamically linked build (BUILD_DIR); the informational tags it gives are shown.
# Reported as skipped where lintian is not installed (.ci/run installs it).
find_program(LINTIAN lintian)
if(NOT LINTIAN)
  message("skipped: lintian is not installed")
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/make_package.cmake)
string(RANDOM LENGTH 8 tag)
set(work ${BUILD_DIR}/lintian-check-${tag})
make_package(DEB ${BUILD_DIR} ${work} package)
execute_process(COMMAND ${LINTIAN} --no-override --display-info --fail-on error,warning ${package}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("lintian --no-override --display-info:\n${out}${err}")
if(NOT code EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian reports errors or warnings (exit ${code})")
endif()
file(REMOVE_RECURSE ${work})
