# Builds the Debian package once, from a copy of the sources in TREE, for the checks of the
# package (its tests left out: the test tree runs them), and the fortify probe in its build
# tree, with the same options, for the hardening check.
include(${CMAKE_CURRENT_LIST_DIR}/make_package.cmake)
build_debian_package_and_probe(${TREE} package nocheck)
message("built ${package} and its fortify probe in ${TREE}")
