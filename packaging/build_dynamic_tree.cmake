# Builds the package preset (dynamically linked release programs) fresh in TREE for the checks
# of the Debian package; with the packaging checks' options, so that TREE also holds the
# compile commands and the fortify probe that the hardening check reads.
include(${CMAKE_CURRENT_LIST_DIR}/make_package.cmake)
build_preset(package ${TREE} -DPROJECT_PACKAGING_TESTS=ON)
message("built the package preset in ${TREE}")
