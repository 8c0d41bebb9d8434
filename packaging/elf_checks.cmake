# Reads built ELF files with binutils (readelf, objdump, nm); READELF, OBJDUMP and NM name
# other ones, such as a cross build's.
foreach(tool readelf objdump nm)
  string(TOUPPER ${tool} variable)
  if(NOT ${variable})
    set(${variable} ${tool})
  endif()
endforeach()

# Fails unless FILE is a position-independent executable (ELF type DYN with the PIE flag)
# whose relocations are all done at start and then made read-only (a GNU_RELRO segment and
# BIND_NOW). STATIC_PIE says which kind: no interpreter and no library needed, or both.
function(check_hardened_elf file static_pie)
  execute_process(COMMAND ${READELF} -W -h -l -d ${file}
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "readelf ${file} failed with ${code}: ${err}")
  endif()
  set(faults "")
  if(NOT out MATCHES "\n *Type: +DYN ")
    list(APPEND faults "not of ELF type DYN")
  endif()
  if(NOT out MATCHES "\\(FLAGS_1\\) +Flags:[^\n]* PIE")
    list(APPEND faults "no PIE flag in DT_FLAGS_1")
  endif()
  if(NOT out MATCHES "\n +GNU_RELRO ")
    list(APPEND faults "no GNU_RELRO segment")
  endif()
  if(NOT out MATCHES "\\(FLAGS\\) +[^\n]*BIND_NOW" AND NOT out MATCHES "\\(FLAGS_1\\) +Flags: NOW")
    list(APPEND faults "no BIND_NOW")
  endif()
  string(REGEX MATCHALL "\\(NEEDED\\) +Shared library: \\[[^]\n]*\\]" needed "${out}")
  if(static_pie)
    if(out MATCHES "\n +INTERP ")
      list(APPEND faults "an interpreter (not static-pie)")
    endif()
    if(needed)
      list(APPEND faults "needs shared libraries (not static-pie): ${needed}")
    endif()
  elseif(NOT out MATCHES "\n +INTERP ")
    list(APPEND faults "no interpreter (a dynamic PIE was expected)")
  endif()
  if(faults)
    list(JOIN faults "; " shown)
    message(FATAL_ERROR "${file}: ${shown}\n${out}")
  endif()
endfunction()

# Fails unless FILE has no symbol table, no debugging sections and no compiler identification
# (.comment) left.
function(check_stripped file)
  execute_process(COMMAND ${READELF} -W -S ${file} OUTPUT_VARIABLE out RESULT_VARIABLE code)
  if(NOT code EQUAL 0 OR out MATCHES " \\.(symtab|comment) " OR out MATCHES " \\.debug_")
    message(FATAL_ERROR "${file} is not stripped (readelf exit ${code}):\n${out}")
  endif()
endfunction()

# Sets OUT to the functions of FILE (mangled names, without clone suffixes such as .cold) with a
# call to a function whose whole name matches CALLEE_REGEX, directly or, in a dynamically linked
# program, through its PLT entry; FILE must still have its symbols. Any instruction that names
# the callee as its target counts: each processor has its own call (call, bl, jal, brasl), and
# some reach a function that does not return by a plain branch. POWER's calls name the local
# entry (+0x8) or a stub (NNNNNNNN.plt_call.NAME@@VERSION).
function(callers_of file callee_regex out)
  set(target "<([0-9a-f]+\\.plt_call\\.)?(${callee_regex})(@plt|@@[^>]*)?(\\+0x[0-9a-f]+)?>$")
  execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${file}
    COMMAND grep -E "^[0-9a-f]+ <|^ *[0-9a-f]+:.*${target}"
    OUTPUT_VARIABLE listing RESULT_VARIABLE codes)
  string(REPLACE "\n" ";" lines "${listing}")
  set(callers "")
  set(function "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-f]+ <([^.>]*)[^>]*>:$")
      set(function ${CMAKE_MATCH_1})
    elseif(NOT function STREQUAL "")
      list(APPEND callers ${function})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES callers)
  set(${out} ${callers} PARENT_SCOPE)
endfunction()

# Sets OUT to the functions defined in the static libraries LIBRARIES (mangled names).
function(functions_defined_in out)
  execute_process(COMMAND ${NM} --defined-only --format=posix ${ARGN}
    OUTPUT_VARIABLE listing RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "nm failed with ${code} on ${ARGN}")
  endif()
  string(REGEX MATCHALL "\n[^ \n]+ [TtWw] " found "\n${listing}")
  set(names "")
  foreach(entry IN LISTS found)
    string(REGEX REPLACE "^\n([^ ]+) .*" "\\1" name "${entry}")
    string(REGEX REPLACE "\\..*" "" name "${name}")
    list(APPEND names ${name})
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# Fails unless the dynamically linked program FILE imports every function in ARGN (by its
# dynamic symbol table, which stripping keeps).
function(check_imports file)
  execute_process(COMMAND ${READELF} -W --dyn-syms ${file} OUTPUT_VARIABLE out RESULT_VARIABLE code)
  foreach(symbol IN LISTS ARGN)
    if(NOT code EQUAL 0 OR NOT out MATCHES " UND ${symbol}(@[^ \n]*)?( \\([0-9]+\\))?\n")
      message(FATAL_ERROR "${file} does not import ${symbol} (readelf exit ${code}):\n${out}")
    endif()
  endforeach()
endfunction()

# Fails unless every ELF file in ARGN, and every member of each static library in it, carries
# the GNU property NOTE (such as "AArch64 feature: BTI, PAC") as readelf -n shows it.
function(check_property_note note)
  foreach(file IN LISTS ARGN)
    execute_process(COMMAND ${READELF} -n ${file} OUTPUT_VARIABLE out RESULT_VARIABLE code)
    if(NOT code EQUAL 0)
      message(FATAL_ERROR "readelf -n ${file} failed with ${code}")
    endif()
    # An archive's notes come member by member, each after a line "File: LIBRARY(MEMBER)".
    string(REGEX REPLACE "\nFile: " ";" members "${out}")
    string(REGEX REPLACE "\n" " " members "${members}")
    foreach(member IN LISTS members)
      string(STRIP "${member}" member)
      if(member STREQUAL "")
        continue()
      endif()
      string(FIND "${member}" "${note}" at)
      if(at EQUAL -1)
        string(REGEX MATCH "^[^ ]+" name "${member}")
        message(FATAL_ERROR "${file}: ${name} lacks the property \"${note}\":\n${member}")
      endif()
    endforeach()
  endforeach()
endfunction()
