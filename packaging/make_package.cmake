# Makes the Debian package of the build tree BUILD_DIR in WORK and sets OUT to its path.
function(make_package work out)
  file(MAKE_DIRECTORY ${work})
  execute_process(COMMAND cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${work}
    RESULT_VARIABLE code OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  file(GLOB packages ${work}/*.deb)
  if(NOT code EQUAL 0 OR NOT packages)
    message(FATAL_ERROR "cpack failed with ${code}:\n${stdout}${stderr}")
  endif()
  list(GET packages 0 package)
  set(${out} ${package} PARENT_SCOPE)
endfunction()
