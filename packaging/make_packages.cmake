# Makes every package into BUILD_DIR, the tree of the package preset: the Debian package, which
# dpkg-buildpackage builds from debian/ in a copy of the sources (with its tests, unless
# DEB_BUILD_OPTIONS says nocheck: then with the nocheck profile too), the archive for any
# x86-64 Linux from a static-pie release build, where Debian's arm64 cross tools are installed
# the arm64 Debian package and archive, and, where MinGW-w64 is installed, the Windows zip;
# each in a fresh tree of its own under BUILD_DIR.
#
# The arm64 packages are checked here, as they are made, rather than by the test preset's
# packaging tests: those would cross-build both again, twice for the Debian package, and the
# test preset also runs on small CI machines. They are checked as the amd64 ones are: the
# Debian package's contents, dependencies and running programs, lintian on its .changes, the
# hardening of its programs and of the archive's read with the arm64 binutils, the archive's
# layout and notices, and that two builds of each in two trees give the same bytes.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/make_package.cmake)
file(STRINGS ${SOURCE_DIR}/CMakeLists.txt project_line REGEX "^project\\(")
if(NOT project_line MATCHES "^project\\(([^ ]+) VERSION ([0-9.]+)")
  message(FATAL_ERROR "no project name and version in ${SOURCE_DIR}/CMakeLists.txt")
endif()
set(PACKAGE ${CMAKE_MATCH_1})
set(VERSION ${CMAKE_MATCH_2})

# Runs the check packaging/NAME.cmake with the settings in ARGN (-DNAME=VALUE) and shows what
# it says; fails the workflow when the check fails.
function(run_check name)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DPACKAGE=${PACKAGE}
                          -DVERSION=${VERSION} ${ARGN}
                          -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}.cmake
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(STRIP "${out}${err}" said)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${name} failed with ${code}:\n${said}")
  endif()
  message("${name}: ${said}")
endfunction()

# Sets out to the arm64 tools and libraries the cross builds and their checks need that are not
# installed, as Debian's packages name them.
function(missing_arm64_tools out)
  set(missing "")
  find_program(AARCH64_CXX aarch64-linux-gnu-g++)
  set(packages crossbuild-essential-arm64 libc6-dev:arm64)
  if(AARCH64_CXX)
    # The C++ library of the cross compiler's own version, whose shared library the package
    # depends on.
    execute_process(COMMAND ${AARCH64_CXX} -dumpversion OUTPUT_VARIABLE major
      OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX MATCH "^[0-9]+" major "${major}")
    list(APPEND packages libstdc++-${major}-dev:arm64)
  else()
    list(APPEND missing g++-aarch64-linux-gnu)
  endif()
  foreach(package IN LISTS packages)
    execute_process(COMMAND dpkg-query -W --showformat=\${db:Status-Status} ${package}
      OUTPUT_VARIABLE status ERROR_QUIET)
    if(NOT status STREQUAL "installed")
      list(APPEND missing ${package})
    endif()
  endforeach()
  find_program(QEMU_AARCH64 qemu-aarch64)
  if(NOT QEMU_AARCH64)
    list(APPEND missing qemu-user)
  endif()
  set(${out} ${missing} PARENT_SCOPE)
endfunction()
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

missing_arm64_tools(missing)
if(missing)
  list(JOIN missing " " shown)
  message("no arm64 packages: ${shown} not installed (dpkg --add-architecture arm64, "
          "apt-get update, apt-get install ${shown}; .ci/run does this)")
else()
  set(readers -DREADELF=aarch64-linux-gnu-readelf -DOBJDUMP=aarch64-linux-gnu-objdump
              -DNM=aarch64-linux-gnu-nm)
  # The dynamically linked programs find the arm64 loader and libraries under the cross
  # compiler's root; the static ones need none.
  set(emulator "-DEMULATOR=${QEMU_AARCH64}|-L|/usr/aarch64-linux-gnu")
  execute_process(COMMAND ${AARCH64_CXX} -print-file-name=Scrt1.o
    OUTPUT_VARIABLE start_file OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(REAL_PATH ${start_file} start_file)

  set(deb_tree ${work}/deb-arm64)
  message("building the arm64 Debian package (dpkg-buildpackage -a arm64 -Pcross,nocheck) in "
          "a copy of the sources in ${deb_tree}")
  build_debian_package_and_probe(${deb_tree} deb_arm64 HOST_ARCH arm64)
  run_check(check_package -DBUILD_DIR=${deb_tree} ${readers} ${emulator})
  run_check(check_lintian -DBUILD_DIR=${deb_tree})
  run_check(check_hardening -DDEBIAN_TREE=${deb_tree} -DSTATIC_PIE=OFF ${readers} ${emulator}
    "-DCONTROL_FLOW=AArch64 feature: BTI, PAC" -DSTART_FILE=${start_file})
  message("building the arm64 Debian package again, in another tree")
  run_check(check_reproducible -DBUILD_DIR=${deb_tree} -DHOST_ARCH=arm64)
  list(APPEND made ${deb_arm64})

  set(static_tree ${BUILD_DIR}/arm64-static-tree)
  message("building the arm64 static-pie programs (preset arm64, Release) in ${static_tree}")
  set(release -DCMAKE_BUILD_TYPE=Release -DPROJECT_TESTS=OFF)
  build_preset(arm64 ${static_tree} ${release})
  make_package(TGZ ${static_tree} ${work}/tgz-arm64 archive_arm64)
  run_check(check_static_archive -DBUILD_DIR=${static_tree} -DSTATIC_PIE=ON -DPROCESSOR=aarch64
    -DPRESET=arm64 ${readers} ${emulator})
  # The tree's own hardening check (the preset asks for it) knows its start file and emulator.
  execute_process(COMMAND ctest --test-dir ${static_tree} --output-on-failure -R "^hardening$"
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0 OR NOT out MATCHES "100% tests passed")
    message(FATAL_ERROR "the hardening of the arm64 static programs failed:\n${out}${err}")
  endif()
  message("hardening of ${static_tree}: passed")
  message("building the arm64 static-pie programs again, in another tree")
  build_preset(arm64 ${work}/arm64-static-again ${release})
  make_package(TGZ ${work}/arm64-static-again ${work}/tgz-arm64-again archive_again)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${archive_arm64} ${archive_again}
    RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "two builds give different archives: ${archive_arm64}, ${archive_again}")
  endif()
  file(SHA256 ${archive_arm64} digest)
  message("two builds, the same archive: sha256 ${digest}")
  list(APPEND made ${archive_arm64})
endif()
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
