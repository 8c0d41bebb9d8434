# Makes every package into BUILD_DIR, the tree of the package preset: the Debian package, which
# dpkg-buildpackage builds from debian/ in a copy of the sources (with its tests, unless
# DEB_BUILD_OPTIONS says nocheck), the archive for any Linux from a static-pie release build,
# and, where MinGW-w64 is installed, the Windows zip; each in a fresh tree of its own under
# BUILD_DIR.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/make_package.cmake)
set(work ${BUILD_DIR}/packages-work)
file(REMOVE_RECURSE ${work})
file(GLOB stale ${BUILD_DIR}/*.deb ${BUILD_DIR}/*.tar.gz ${BUILD_DIR}/*.zip)
if(stale)
  file(REMOVE ${stale})
endif()

message("building the Debian package (dpkg-buildpackage) in a copy of the sources in ${work}/deb")
build_debian_package(${work}/deb deb)
set(made ${deb})
message("building the static-pie programs (preset release) in ${BUILD_DIR}/static-tree")
build_preset(release ${BUILD_DIR}/static-tree)
make_package(TGZ ${BUILD_DIR}/static-tree ${work}/tgz archive)
list(APPEND made ${archive})
find_program(MINGW_CXX x86_64-w64-mingw32-g++-posix)
if(MINGW_CXX)
  message("building the Windows programs (preset windows) in ${BUILD_DIR}/windows-tree")
  build_preset(windows ${BUILD_DIR}/windows-tree)
  make_package(ZIP ${BUILD_DIR}/windows-tree ${work}/zip zip)
  list(APPEND made ${zip})
else()
  message("no Windows zip: MinGW-w64 (x86_64-w64-mingw32-g++-posix) is not installed")
endif()

foreach(package IN LISTS made)
  file(COPY ${package} DESTINATION ${BUILD_DIR})
  get_filename_component(name ${package} NAME)
  message("made ${BUILD_DIR}/${name}")
endforeach()
file(REMOVE_RECURSE ${work})
