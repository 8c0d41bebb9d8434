# `cmake --install --strip` into a temporary prefix lays out the programs, manual pages and
# documents; the installed programs are stripped, still hardened, and run.
include(${CMAKE_CURRENT_LIST_DIR}/run_installed.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/elf_checks.cmake)
string(RANDOM LENGTH 8 tag)
set(prefix ${BUILD_DIR}/install-check-${tag})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --strip
  RESULT_VARIABLE code OUTPUT_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed with ${code}")
endif()
expect_files(${prefix} ${installed_files})
foreach(program margineer pagomet)
  check_stripped(${prefix}/bin/${program})
  check_hardened_elf(${prefix}/bin/${program} ${STATIC_PIE})
endforeach()
check_programs(${prefix})
file(REMOVE_RECURSE ${prefix})
message("installed, ran and removed: ${prefix}")
