# Steps the package checks share: a preset built into a tree of its own, and a package made.

# Configures SOURCE_DIR's preset in dir, with any cache settings (-DNAME=VALUE) given after
# dir, and builds it; fails the check when either step fails.
function(build_preset preset dir)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} --preset ${preset} -B ${dir} --fresh
                          ${ARGN}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(code EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${dir} --parallel 4
      RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  endif()
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "the ${preset} build in ${dir} failed with ${code}:\n${out}${err}")
  endif()
endfunction()

# Makes the package of the build tree tree with CPack's generator (DEB, TGZ, ZIP) in work and
# sets out to its path.
function(make_package generator tree work out)
  file(MAKE_DIRECTORY ${work})
  execute_process(COMMAND cpack -G ${generator} --config ${tree}/CPackConfig.cmake -B ${work}
    RESULT_VARIABLE code OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  string(TOLOWER ${generator} extension)
  if(generator STREQUAL "TGZ")
    set(extension tar.gz)
  endif()
  file(GLOB packages ${work}/*.${extension})
  if(NOT code EQUAL 0 OR NOT packages)
    message(FATAL_ERROR "cpack -G ${generator} failed with ${code}:\n${stdout}${stderr}")
  endif()
  list(GET packages 0 package)
  set(${out} ${package} PARENT_SCOPE)
endfunction()
