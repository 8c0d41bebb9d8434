# Cross build for Linux on another processor with Debian's cross compilers (package
# g++-TRIPLET): CROSS_TRIPLET names the target, as in aarch64-linux-gnu or arm-linux-gnueabihf.
# Programs built for the target run under qemu-user (package qemu-user), which is how ctest and
# gtest_discover_tests start them.
if(NOT CROSS_TRIPLET)
  message(FATAL_ERROR "set CROSS_TRIPLET, e.g. -DCROSS_TRIPLET=aarch64-linux-gnu")
endif()
# The compiler checks read the toolchain file again in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROSS_TRIPLET)

string(REGEX MATCH "^[^-]+" cross_processor "${CROSS_TRIPLET}")
# qemu names the processor as uname -m does.
string(REPLACE "powerpc64le" "ppc64le" cross_processor "${cross_processor}")
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${cross_processor})
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${CROSS_TRIPLET})
# -L: where a dynamically linked program's loader and libraries are found. The loader looks in
# /lib/TRIPLET before /lib, and qemu takes a path that is not under -L from the build machine:
# where multiarch has installed the target's own C library there (as the arm64 Debian package's
# build needs), the loader would pair it with the cross one and the two would not agree (a
# forked child spins). LD_LIBRARY_PATH makes the loader take the cross libraries first.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${cross_processor} -L /usr/${CROSS_TRIPLET}
    -E LD_LIBRARY_PATH=/lib)

set(CMAKE_FIND_ROOT_PATH /usr/${CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
