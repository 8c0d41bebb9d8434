# The manual pages render with no warning under groff's man macros.
foreach(page margineer/margineer.1 pagomet/pagomet.1)
  execute_process(COMMAND groff -man -ww -z ${SOURCE_DIR}/${page}
    RESULT_VARIABLE code ERROR_VARIABLE warnings OUTPUT_VARIABLE output)
  if(NOT code EQUAL 0 OR NOT warnings STREQUAL "" OR NOT output STREQUAL "")
    message(FATAL_ERROR "${page} does not render cleanly (exit ${code}):\n${warnings}${output}")
  endif()
  message("${page}: no warning")
endforeach()
