# The tests' names are the same in every build and every listing: each GoogleTest binary of the
# tree (those CTest runs with --gtest_filter) lists its names twice, and the two lists must be
# equal, hold no dump of a parameter's bytes or an address, and be printable ASCII throughout;
# CTest's own names are held to the same. A name that changes from run to run makes CTest's
# names change from build to build, and a name with bytes outside printable ASCII reads
# differently on every console.
# Run as cmake -DCTEST=... -DBUILD_DIR=... -P check_test_names.cmake.
execute_process(COMMAND ${CTEST} --show-only=json-v1 WORKING_DIRECTORY ${BUILD_DIR}
  OUTPUT_VARIABLE listing RESULT_VARIABLE status)
execute_process(COMMAND ${CTEST} --show-only WORKING_DIRECTORY ${BUILD_DIR}
  OUTPUT_VARIABLE names RESULT_VARIABLE names_status)
if(NOT status EQUAL 0 OR NOT names_status EQUAL 0)
  message(FATAL_ERROR "ctest --show-only failed (${status}, ${names_status})")
endif()

set(failures "")
# A name is wrong when it holds a dump, an address, or a byte outside printable ASCII; where
# names the tests it names.
set(hex "[0-9A-Fa-f]")
function(check_names text where)
  string(REPLACE "\n" ";" lines "${text}")
  foreach(line IN LISTS lines)
    if(line MATCHES "byte object|0x${hex}${hex}${hex}${hex}${hex}${hex}${hex}${hex}")
      string(APPEND failures "${where}: a dump or an address: ${line}\n")
    elseif(line MATCHES "[^ -~]")
      string(APPEND failures "${where}: bytes outside printable ASCII: ${line}\n")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# A binary's path, then the filter of one of its tests: a command of gtest_discover_tests.
string(REGEX MATCHALL "\"[^\"\n]*\",[ \n]*\"--gtest_filter=" commands "${listing}")
set(binaries "")
foreach(command IN LISTS commands)
  string(REGEX REPLACE "^\"([^\"]*)\".*" "\\1" binary "${command}")
  list(APPEND binaries "${binary}")
endforeach()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*" names "${names}")
list(JOIN names "\n" names)
list(REMOVE_DUPLICATES binaries)
check_names("${names}" "CTest")
if(NOT binaries)
  message(FATAL_ERROR "no GoogleTest binary among CTest's tests")
endif()

foreach(binary IN LISTS binaries)
  foreach(turn first second)
    execute_process(COMMAND ${binary} --gtest_list_tests OUTPUT_VARIABLE ${turn}
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      string(APPEND failures "${binary}: --gtest_list_tests failed (${status})\n")
    endif()
  endforeach()
  if(NOT first STREQUAL second)
    string(APPEND failures "${binary}: two listings differ\n--- first\n${first}--- second\n${second}")
  endif()
  check_names("${first}" "${binary}")
  message(STATUS "listed twice: ${binary}")
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
