# Two release builds of the same sources, each in a tree of its own, give Debian packages that
# are the same byte for byte: the package build takes its file times from the sources, not from
# the clock. The first tree is BUILD_DIR, the dynamically linked build the other package checks
# use; the second is built here the same way, from nothing.
include(${CMAKE_CURRENT_LIST_DIR}/make_package.cmake)
unset(ENV{SOURCE_DATE_EPOCH})
set(second ${BUILD_DIR}-again)
file(REMOVE_RECURSE ${second})
build_preset(package ${second} -DPROJECT_PACKAGING_TESTS=ON)
string(RANDOM LENGTH 8 tag)
make_package(DEB ${BUILD_DIR} ${BUILD_DIR}/reproducible-check-${tag} first)
make_package(DEB ${second} ${second}/package other)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${first} ${other} RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  foreach(package ${first} ${other})
    execute_process(COMMAND ar tv ${package} OUTPUT_VARIABLE members)
    execute_process(COMMAND dpkg-deb -c ${package} OUTPUT_VARIABLE listing)
    string(APPEND shown "${package}:\n${members}${listing}\n")
  endforeach()
  message(FATAL_ERROR "the two packages differ:\n${shown}")
endif()
file(SHA256 ${first} digest)
file(REMOVE_RECURSE ${second} ${BUILD_DIR}/reproducible-check-${tag})
message("two builds, one package: sha256 ${digest}")
