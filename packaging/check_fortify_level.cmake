# The build fortifies at level 2 unless the builder's flags name a level of their own, as
# dpkg-buildflags does (3 on some Debian-like systems): then that level stands alone. Two trees
# of SOURCE_DIR are configured, not built, and the programs' compile commands read.
string(RANDOM LENGTH 8 tag)
set(work ${BUILD_DIR}/fortify-check-${tag})

# fortify_flags_with CXXFLAGS OUT: the fortify flags of margineer's main.cpp, configured with
# that CXXFLAGS in the environment.
function(fortify_flags_with flags out)
  set(tree ${work}/${out})
  set(ENV{CXXFLAGS} "${flags}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${tree} -G Ninja
                          -DCMAKE_BUILD_TYPE=Release -DPROJECT_TESTS=OFF
                          -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    RESULT_VARIABLE code OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "configuring with CXXFLAGS='${flags}' failed with ${code}:\n${said}")
  endif()
  file(READ ${tree}/compile_commands.json commands)
  string(REGEX MATCH "\"command\": \"[^\"]*\"[^}]*\"file\": \"[^\"]*/margineer/main\\.cpp\""
    entry "${commands}")
  if(entry STREQUAL "")
    message(FATAL_ERROR "no compile command of margineer/main.cpp in ${tree}")
  endif()
  string(REGEX MATCHALL "-[DU]_FORTIFY_SOURCE(=[0-9]*)?" found "${entry}")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

fortify_flags_with("" own)
if(NOT own STREQUAL "-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2")
  message(FATAL_ERROR "with no flags of the builder's, fortify is '${own}', not level 2")
endif()
fortify_flags_with("-O2 -D_FORTIFY_SOURCE=3" given)
if(NOT given STREQUAL "-D_FORTIFY_SOURCE=3")
  message(FATAL_ERROR "with CXXFLAGS naming level 3, fortify is '${given}'")
endif()
message("fortify: '${own}' of the build's own; '${given}' where the builder's flags name it")
file(REMOVE_RECURSE ${work})
