# The Debian package of the dynamically linked build (BUILD_DIR) holds the programs, manual pages
# and documents under /usr and no lintian overrides, depends on the C and C++ libraries as
# dpkg-shlibdeps found them, and its stripped, hardened programs run when unpacked into a
# throw-away root.
include(${CMAKE_CURRENT_LIST_DIR}/run_installed.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/elf_checks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/make_package.cmake)
string(RANDOM LENGTH 8 tag)
set(work ${BUILD_DIR}/package-check-${tag})
make_package(DEB ${BUILD_DIR} ${work} package)

execute_process(COMMAND dpkg-deb -c ${package} OUTPUT_VARIABLE listing)
foreach(file IN LISTS packaged_files)
  if(NOT listing MATCHES " \\./usr/${file}\n")
    message(FATAL_ERROR "the package lacks /usr/${file}:\n${listing}")
  endif()
endforeach()
list(LENGTH packaged_files count)
string(REGEX MATCHALL "\n-[^\n]*" plain_files "\n${listing}")
list(LENGTH plain_files plain_count)
if(NOT plain_count EQUAL count)
  message(FATAL_ERROR "the package holds files beyond '${packaged_files}':\n${listing}")
endif()
execute_process(COMMAND dpkg-deb -f ${package} Package Version Maintainer Depends Description
  OUTPUT_VARIABLE fields)
if(NOT fields MATCHES "Package: ${PACKAGE}\n" OR NOT fields MATCHES "Version: ${VERSION}\n"
   OR NOT fields MATCHES "Maintainer: The margineer")
  message(FATAL_ERROR "unexpected control fields:\n${fields}")
endif()
# Each library the programs need, with the lowest version that has what they use.
foreach(library libc6 libgcc-s1 libstdc\\+\\+6)
  if(NOT fields MATCHES "\nDepends: ([^\n]*, )?${library} \\(>= [0-9][^)]*\\)")
    message(FATAL_ERROR "no versioned dependency on ${library}:\n${fields}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb -x ${package} ${work}/root RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed with ${code}")
endif()
foreach(program margineer pagomet)
  check_stripped(${work}/root/usr/bin/${program})
  check_hardened_elf(${work}/root/usr/bin/${program} OFF)
  # Its canaries and fortified calls are calls into the C library.
  check_imports(${work}/root/usr/bin/${program} __stack_chk_fail)
endforeach()
check_programs(${work}/root/usr)
file(REMOVE_RECURSE ${work})
message("built, checked, unpacked, ran and removed: ${package}")
