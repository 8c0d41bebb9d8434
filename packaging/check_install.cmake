# `cmake --install` into a temporary prefix lays out the programs, manual pages and documents,
# and the installed programs run.
include(${CMAKE_CURRENT_LIST_DIR}/run_installed.cmake)
string(RANDOM LENGTH 8 tag)
set(prefix ${BUILD_DIR}/install-check-${tag})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE code OUTPUT_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed with ${code}")
endif()
expect_files(${prefix} ${installed_files})
check_programs(${prefix})
file(REMOVE_RECURSE ${prefix})
message("installed, ran and removed: ${prefix}")
