# The autopkgtest (debian/tests/samples) passes on the package as a binary-only rebuild gives it:
# the fixture's .deb (in BUILD_DIR) repacked as version 0.1.0+b1, unpacked into a throw-away
# root and named installed in a status file of its own (DPKG_ADMINDIR). The programs still say
# the upstream version, which the test must take from the installed one; so it passes under an
# epoch and a Debian revision too, and fails when the upstream part differs.
file(GLOB package ${BUILD_DIR}/${PACKAGE}_${VERSION}_*.deb)
if(NOT package)
  message(FATAL_ERROR "no ${PACKAGE}_${VERSION} package in ${BUILD_DIR}")
endif()
string(RANDOM LENGTH 8 tag)
set(work ${BUILD_DIR}/binnmu-check-${tag})
file(MAKE_DIRECTORY ${work}/admin)

function(run_or_fail)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed with ${code}:\n${out}${err}")
  endif()
endfunction()

# A binNMU: the version gains +b1, the source and its version are named, the files stay.
set(binnmu ${VERSION}+b1)
run_or_fail(dpkg-deb -R ${package} ${work}/unpacked)
file(READ ${work}/unpacked/DEBIAN/control control)
string(REGEX REPLACE "\nVersion: [^\n]*\n" "\nVersion: ${binnmu}\nSource: ${PACKAGE} (${VERSION})\n"
  control "${control}")
file(WRITE ${work}/unpacked/DEBIAN/control "${control}")
set(repacked ${work}/${PACKAGE}_${binnmu}.deb)
run_or_fail(dpkg-deb --root-owner-group -b ${work}/unpacked ${repacked})
run_or_fail(dpkg-deb -x ${repacked} ${work}/root)
execute_process(COMMAND dpkg-deb -f ${repacked} OUTPUT_VARIABLE fields)

# samples_with VERSION OUT CODE: the autopkgtest with the package installed as VERSION.
function(samples_with version out code)
  string(REGEX REPLACE "\nVersion: [^\n]*\n" "\nVersion: ${version}\n" status "${fields}")
  file(WRITE ${work}/admin/status "${status}Status: install ok installed\n\n")
  execute_process(COMMAND dpkg-query -W -f \${Version} ${PACKAGE}
    COMMAND_ERROR_IS_FATAL ANY OUTPUT_VARIABLE installed)
  if(NOT installed STREQUAL version)
    message(FATAL_ERROR "dpkg-query says ${PACKAGE} ${installed}, not ${version}")
  endif()
  file(REMOVE_RECURSE ${work}/tmp)
  file(MAKE_DIRECTORY ${work}/tmp)
  execute_process(COMMAND sh debian/tests/samples WORKING_DIRECTORY ${SOURCE_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE err)
  set(${out} "${said}${err}" PARENT_SCOPE)
  set(${code} ${result} PARENT_SCOPE)
endfunction()

set(ENV{DPKG_ADMINDIR} ${work}/admin)
set(ENV{SAMPLES_BINDIR} ${work}/root/usr/bin)
set(ENV{AUTOPKGTEST_TMP} ${work}/tmp)
foreach(version ${binnmu} 1:${VERSION}-3+b2 ${VERSION}-1.1)
  samples_with(${version} said code)
  if(NOT code EQUAL 0 OR NOT said MATCHES "ok   margineer --version\nok   pagomet --version\n")
    message(FATAL_ERROR "debian/tests/samples with ${PACKAGE} ${version} failed (${code}):\n${said}")
  endif()
  message("debian/tests/samples passes with ${PACKAGE} ${version} installed")
endforeach()
# Another upstream version under the same suffix is not the programs'.
samples_with(9.${VERSION}+b1 said code)
if(code EQUAL 0 OR NOT said MATCHES "FAIL margineer --version")
  message(FATAL_ERROR "debian/tests/samples passed with ${PACKAGE} 9.${VERSION}+b1 (${code}):\n${said}")
endif()
message("and fails with ${PACKAGE} 9.${VERSION}+b1 installed")
file(REMOVE_RECURSE ${work})
