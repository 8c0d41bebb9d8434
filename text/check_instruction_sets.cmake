# Reads the built objects of one library (OBJECTS, separated by |) with OBJDUMP and NM, the
# units of the sets SETS (separated by |) of the processor family FAMILY (x86 or arm64) among
# them: on x86-64 the instructions of a set stand only in that set's units, on arm64 the NEON
# units hold NEON's byte comparisons, and each unit of a set exports nothing
# but its one entry, so that no copy of an inline function built for AVX2 can be the one the
# linker keeps for a caller built for less.
string(REPLACE "|" ";" objects "${OBJECTS}")
# What only AVX or later and the BMI1, BMI2, LZCNT and POPCNT extensions have (tzcnt is left
# out: a plain build writes it for a count of trailing zeros, which older processors run as bsf).
set(beyond_sse2 "%[yz]mm|\t(v[a-z0-9]+|popcnt|lzcnt|andn|blsr|blsi|blsmsk|bextr|bzhi|shlx|shrx|sarx|rorx|pdep|pext|mulx)[ \t\n]")
set(units 0)
foreach(object IN LISTS objects)
  get_filename_component(name ${object} NAME)
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${object}
    OUTPUT_VARIABLE code RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} could not read ${object}")
  endif()
  if(FAMILY STREQUAL arm64)
    # NEON is part of every arm64 processor, so any unit may hold vector instructions; a NEON
    # unit must hold the byte comparisons of its blocks, or its set is plain code by another name.
    if(name MATCHES "-neon\\.cpp\\.o$" AND NOT code MATCHES "\tcmeq[ \t]+v[0-9]+\\.16b")
      message(FATAL_ERROR "${name}: a NEON unit without a comparison of 16 bytes (cmeq .16b)")
    endif()
  elseif(name MATCHES "-avx2\\.cpp\\.o(bj)?$")
    if(NOT code MATCHES "%ymm")
      message(FATAL_ERROR "${name}: an AVX2 unit without a ymm register")
    endif()
  else()
    string(REGEX MATCH "[^\n]*(${beyond_sse2})[^\n]*" found "${code}")
    if(found)
      message(FATAL_ERROR "${name}: an instruction beyond SSE2 outside the AVX2 units:\n${found}")
    endif()
  endif()
  if(name MATCHES "-(${SETS})\\.cpp\\.o(bj)?$")
    math(EXPR units "${units} + 1")
    execute_process(COMMAND ${NM} -g --defined-only ${object} OUTPUT_VARIABLE symbols)
    string(STRIP "${symbols}" symbols)
    string(REGEX MATCHALL "[^\n]+" exported "${symbols}")
    list(LENGTH exported count)
    if(NOT count EQUAL 1 OR NOT symbols MATCHES "^[0-9a-f]+ T ")
      message(FATAL_ERROR "${name}: a unit of one set must export its one entry, not:\n${symbols}")
    endif()
  endif()
endforeach()
if(units EQUAL 0)
  message(FATAL_ERROR "no unit of an instruction set among the objects")
endif()
message("${units} units of the instruction sets checked")
