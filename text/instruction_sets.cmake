# The instruction sets the byte scans are built for, and what each one's units are compiled
# with. Each kernel's code for a set stands in a unit of its own, the kernel's NAME_units.cpp
# compiled as a whole with the set's options; text/instruction_set.h picks one at run time.
# x86-64 builds have the sse2 and avx2 units, arm64 builds the neon ones, and every build the
# plain ones, the fallback.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(INSTRUCTION_SET_FAMILY x86 CACHE INTERNAL "The processor family of the build's sets")
  set(family_sets plain sse2 avx2)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
  set(INSTRUCTION_SET_FAMILY arm64 CACHE INTERNAL "The processor family of the build's sets")
  set(family_sets plain neon)
else()
  set(INSTRUCTION_SET_FAMILY other CACHE INTERNAL "The processor family of the build's sets")
  set(family_sets plain)
endif()
# A build may keep fewer sets than its family has, as the plain path's benchmark and tests do
# on a processor that would otherwise never run it.
set(PROJECT_INSTRUCTION_SETS "" CACHE STRING
  "The instruction sets to build units of, e.g. plain (empty: every set of the processor family)")
if(PROJECT_INSTRUCTION_SETS)
  foreach(set IN LISTS PROJECT_INSTRUCTION_SETS)
    if(NOT set IN_LIST family_sets)
      message(FATAL_ERROR "PROJECT_INSTRUCTION_SETS: no set ${set} on ${CMAKE_SYSTEM_PROCESSOR} "
                          "(its sets: ${family_sets})")
    endif()
  endforeach()
  if(NOT plain IN_LIST PROJECT_INSTRUCTION_SETS)
    message(FATAL_ERROR "PROJECT_INSTRUCTION_SETS: plain, the fallback, must be among the sets")
  endif()
  set(chosen_sets "")
  foreach(set IN LISTS family_sets)  # in the order of preference, whatever the option's
    if(set IN_LIST PROJECT_INSTRUCTION_SETS)
      list(APPEND chosen_sets ${set})
    endif()
  endforeach()
  set(family_sets ${chosen_sets})
endif()
set(INSTRUCTION_SETS ${family_sets} CACHE INTERNAL "The sets this build has units of")
# Each unit also holds itself to its set's needs (compiledFor, asserted in
# instruction_set_unit.h), so that a set that loses one of its options fails to build. SSE2 is
# part of every x86-64 processor: its units need none.
set(INSTRUCTION_SET_OPTIONS_plain "" CACHE INTERNAL "")
set(INSTRUCTION_SET_OPTIONS_sse2 "" CACHE INTERNAL "")
set(INSTRUCTION_SET_OPTIONS_avx2 -mavx2 -mbmi CACHE INTERNAL "")  # -mavx2 brings POPCNT with it
# NEON (Advanced SIMD) is part of every arm64 processor: its units need none either.
set(INSTRUCTION_SET_OPTIONS_neon "" CACHE INTERNAL "")

# Adds to target the units of kernel NAME: NAME_units.cpp of the current source folder, which
# defines the kernel's entry from NAME_kernel.h, compiled once for each set of this build with
# the set's options and INSTRUCTION_SET_UNIT naming the set (text/instruction_set_unit.h), each
# through a file NAME-SET.cpp that does nothing but include it.
function(add_instruction_set_units target name)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/instruction_sets)
  set(UNITS ${name}_units.cpp)
  foreach(SET IN LISTS INSTRUCTION_SETS)
    set(unit ${dir}/${name}-${SET}.cpp)
    configure_file(${PROJECT_SOURCE_DIR}/text/instruction_set_unit.cpp.in ${unit} @ONLY)
    target_sources(${target} PRIVATE ${unit})
    set_source_files_properties(${unit} PROPERTIES
      COMPILE_OPTIONS "${INSTRUCTION_SET_OPTIONS_${SET}}"
      COMPILE_DEFINITIONS INSTRUCTION_SET_UNIT=${SET})
  endforeach()
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# A test that reads the built objects of target: on x86-64 no instruction beyond SSE2 outside
# its AVX2 units and ymm registers in them, on arm64 byte comparisons of whole vector registers
# in its NEON units, and one exported symbol in each unit of a set.
# Optimised builds only: unoptimised ones leave inline functions out of line by design.
function(add_instruction_set_check target)
  if(NOT PROJECT_TESTS OR INSTRUCTION_SET_FAMILY STREQUAL other OR PROJECT_SANITIZED
     OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    return()
  endif()
  list(JOIN INSTRUCTION_SETS "|" sets)
  add_test(NAME instruction_sets_${target}
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DNM=${CMAKE_NM} "-DSETS=${sets}"
            -DFAMILY=${INSTRUCTION_SET_FAMILY}
            "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:${target}>,|>"
            -P ${PROJECT_SOURCE_DIR}/text/check_instruction_sets.cmake)
endfunction()
