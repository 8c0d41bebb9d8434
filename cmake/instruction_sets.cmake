# The instruction sets the byte scans are built for. Each set's code stands in units of its own,
# NAME-plain.cpp, NAME-sse2.cpp and NAME-avx2.cpp, compiled as a whole with the set's options;
# frame/instruction_set.h picks one at run time. Only x86-64 builds have the sse2 and avx2 units.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  set(INSTRUCTION_SETS_X86 ON CACHE INTERNAL "The build has the sse2 and avx2 units")
else()
  set(INSTRUCTION_SETS_X86 OFF CACHE INTERNAL "The build has the sse2 and avx2 units")
endif()
# Adds the units NAME-plain.cpp and, on x86-64, NAME-sse2.cpp and NAME-avx2.cpp (in the current
# source folder) to target, each with its set's options.
function(add_instruction_set_units target name)
  # Each unit also says, with #error, which of these it needs, so that a set that loses one of
  # its options fails to build. SSE2 is part of every x86-64 processor: its units need none.
  set(options_sse2 "")
  set(options_avx2 -mavx2 -mbmi)  # -mavx2 brings POPCNT with it
  target_sources(${target} PRIVATE ${name}-plain.cpp)
  if(INSTRUCTION_SETS_X86)
    foreach(set sse2 avx2)
      target_sources(${target} PRIVATE ${name}-${set}.cpp)
      set_source_files_properties(${name}-${set}.cpp PROPERTIES
        COMPILE_OPTIONS "${options_${set}}")
    endforeach()
  endif()
endfunction()

# A test that reads the built objects of target: no instruction beyond SSE2 outside its AVX2
# units, ymm registers in them, and one exported symbol in each unit of a set.
# Optimised builds only: unoptimised ones leave inline functions out of line by design.
function(add_instruction_set_check target)
  if(NOT PROJECT_TESTS OR NOT INSTRUCTION_SETS_X86 OR PROJECT_SANITIZED
     OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    return()
  endif()
  add_test(NAME instruction_sets_${target}
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DNM=${CMAKE_NM}
            "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:${target}>,|>"
            -P ${CMAKE_SOURCE_DIR}/cmake/check_instruction_sets.cmake)
endfunction()
