# Builds the Debian package once, from a copy of the sources in TREE, for the checks of the
# package (its tests left out: the test tree runs them), and the fortify probe in its build
# tree, with the same options, for the hardening check.
include(${CMAKE_CURRENT_LIST_DIR}/make_package.cmake)
build_debian_package(${TREE} package nocheck)
file(GLOB build_tree ${TREE}/*/obj-*)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build_tree} --target fortify_probe
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the fortify probe in ${build_tree} failed with ${code}:\n${out}${err}")
endif()
message("built ${package} and its fortify probe in ${build_tree}")
