# Fails when any C++ file of the tree is not formatted by the repository's .clang-format; says
# "skipped" where clang-format is not installed.
find_program(CLANG_FORMAT NAMES clang-format clang-format-14)
if(NOT CLANG_FORMAT)
  message("skipped: clang-format is not installed")
  return()
endif()
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/frame/*.cpp ${SOURCE_DIR}/frame/*.h
  ${SOURCE_DIR}/margineer/*.cpp ${SOURCE_DIR}/margineer/*.h
  ${SOURCE_DIR}/pagomet/*.cpp ${SOURCE_DIR}/pagomet/*.h
  ${SOURCE_DIR}/text/*.cpp ${SOURCE_DIR}/text/*.h
  ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h
  ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h
  ${SOURCE_DIR}/packaging/*.cpp)
set(bad "")
foreach(source IN LISTS sources)
  execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${source}
    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
  if(NOT code EQUAL 0)
    list(APPEND bad ${source})
  endif()
endforeach()
if(bad)
  list(JOIN bad "\n  " shown)
  message(FATAL_ERROR "Not formatted by .clang-format:\n  ${shown}")
endif()
list(LENGTH sources count)
message("${count} files formatted")
