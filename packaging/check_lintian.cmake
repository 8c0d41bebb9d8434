# lintian, pedantic and with its experimental tags, any override ignored, finds neither an
# error nor a warning in what dpkg-buildpackage made from debian/ (the fixture's .changes in
# BUILD_DIR: the source package, the binary package and its -dbgsym); the informational,
# pedantic and experimental tags it gives are shown.
# Reported as skipped where lintian is not installed (.ci/run installs it).
find_program(LINTIAN lintian)
if(NOT LINTIAN)
  message("skipped: lintian is not installed")
  return()
endif()
file(GLOB changes ${BUILD_DIR}/${PACKAGE}_${VERSION}_*.changes)
if(NOT changes)
  message(FATAL_ERROR "no .changes in ${BUILD_DIR}")
endif()
execute_process(COMMAND ${LINTIAN} --pedantic -E --no-override --display-info
                        --fail-on error,warning ${changes}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("lintian --pedantic -E --no-override --display-info ${changes}:\n${out}${err}")
if(NOT code EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "lintian reports errors or warnings (exit ${code})")
endif()
