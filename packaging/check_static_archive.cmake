# The archive for any Linux, made by `cpack -G TGZ` from the static-pie build BUILD_DIR: one
# folder named after the archive holding bin/ (the stripped, hardened static-pie programs, which
# run), share/man/man1/, the README and a LICENSE with the project's licence and the notices of
# the libraries built into the programs, and nothing else. PROCESSOR (x86_64 unless given)
# names the archive; a cross build's programs are read with its READELF and run under its
# EMULATOR (parts joined by |), and its notices tell how to rebuild them from preset PRESET.
include(${CMAKE_CURRENT_LIST_DIR}/run_installed.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/elf_checks.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/make_package.cmake)
if(NOT STATIC_PIE)
  message(FATAL_ERROR "the archive is made from a static-pie build; ${BUILD_DIR} is not one")
endif()
string(RANDOM LENGTH 8 tag)
set(work ${BUILD_DIR}/archive-check-${tag})
make_package(TGZ ${BUILD_DIR} ${work} archive)
if(NOT PROCESSOR)
  set(PROCESSOR x86_64)
endif()
set(name ${PACKAGE}-${VERSION}-${PROCESSOR}-linux-static)
get_filename_component(file_name ${archive} NAME)
if(NOT file_name STREQUAL "${name}.tar.gz")
  message(FATAL_ERROR "the archive is named ${file_name}, not ${name}.tar.gz")
endif()

file(MAKE_DIRECTORY ${work}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${archive}
  WORKING_DIRECTORY ${work}/unpacked RESULT_VARIABLE code)
file(GLOB_RECURSE found RELATIVE ${work}/unpacked ${work}/unpacked/*)
list(SORT found)
set(expected LICENSE README.md bin/margineer bin/pagomet share/man/man1/margineer.1.gz
             share/man/man1/pagomet.1.gz)
list(TRANSFORM expected PREPEND ${name}/)
if(NOT code EQUAL 0 OR NOT found STREQUAL expected)
  message(FATAL_ERROR "${archive} holds '${found}', not '${expected}' (unpacked with ${code})")
endif()
set(top ${work}/unpacked/${name})

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${top}/README.md ${SOURCE_DIR}/README.md
  RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${name}/README.md is not the project's README.md")
endif()
# The project's licence first, then each notice the static programs owe: the C library's
# (LGPL 2.1 or later, its full text, how to relink) and the GCC runtime's exception.
file(READ ${top}/LICENSE licence)
file(READ ${SOURCE_DIR}/LICENSE own)
string(LENGTH "${own}" own_length)
string(SUBSTRING "${licence}" 0 ${own_length} head)
if(NOT head STREQUAL own)
  message(FATAL_ERROR "${name}/LICENSE does not begin with the project's LICENSE")
endif()
if(PRESET)
  string(CONCAT rebuild
    "cmake --preset ${PRESET} -DCMAKE_BUILD_TYPE=Release -DPROJECT_TESTS=OFF &&\n"
    " *cmake --build --preset ${PRESET}\n")
else()
  set(PRESET release)
  set(rebuild "cmake --preset release && cmake --build --preset release\n")
endif()
foreach(needed
    "GNU C Library"
    "which links build/${PRESET}/margineer/margineer and build/${PRESET}/pagomet/pagomet"
    "version 2.1 of the License, or \\(at your option\\) any later version"
    "GNU LESSER GENERAL PUBLIC LICENSE\n *Version 2.1, February 1999"
    "relink"
    "version ${VERSION}"
    "${rebuild}"
    "GCC RUNTIME LIBRARY EXCEPTION\n\nVersion 3.1, 31 March 2009"
    "libstdc\\+\\+")
  if(NOT licence MATCHES "${needed}")
    message(FATAL_ERROR "${name}/LICENSE lacks '${needed}'")
  endif()
endforeach()
if(licence MATCHES "@[A-Z_]+@")
  message(FATAL_ERROR "${name}/LICENSE holds an unfilled '${CMAKE_MATCH_0}'")
endif()

foreach(program margineer pagomet)
  check_stripped(${top}/bin/${program})
  check_hardened_elf(${top}/bin/${program} ON)
endforeach()
check_programs(${top})
file(REMOVE_RECURSE ${work})
message("built, checked, unpacked, ran and removed: ${archive}")
