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

# Copies the sources of SOURCE_DIR into dir: the files git tracks or would track, or without git
# all but build/, obj-* and .git.
function(copy_sources source)
  find_program(GIT_COMMAND git)
  set(listed 1)
  if(GIT_COMMAND)
    execute_process(COMMAND ${GIT_COMMAND} -C ${SOURCE_DIR} ls-files -z --cached --others
                            --exclude-standard
      COMMAND tar --null --no-recursion --ignore-failed-read -T - -cf -
      COMMAND tar -xf - -C ${source}
      WORKING_DIRECTORY ${SOURCE_DIR}
      RESULTS_VARIABLE codes ERROR_VARIABLE err)
    if(codes MATCHES "^0;0;0$")
      set(listed 0)
    endif()
  endif()
  if(NOT listed EQUAL 0)
    file(GLOB entries RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
    list(FILTER entries EXCLUDE REGEX "^(build|obj-.*|\\.git)$")
    foreach(entry IN LISTS entries)
      file(COPY ${SOURCE_DIR}/${entry} DESTINATION ${source})
    endforeach()
  endif()
endfunction()

# Copies the sources of SOURCE_DIR (the files git tracks or would track, or without git all but
# build/ and obj-*) to work/NAME-VERSION and builds the source and binary packages there with
# dpkg-buildpackage, the tests left out (the option and the profile nocheck) when the option
# nocheck is given after out or the builder's DEB_BUILD_OPTIONS holds it; sets out
# to the path of the binary package, beside which dpkg-buildpackage leaves the -dbgsym package,
# the source package and the .changes. The build tree stays in work/NAME-VERSION/obj-*.
# HOST_ARCH ARCH after out cross-builds the packages for Debian's architecture ARCH, with the
# profiles cross and nocheck (the tests could not run on the build machine) and the option
# nocheck that goes with that profile.
function(build_debian_package work out)
  cmake_parse_arguments(PARSE_ARGV 2 deb "" "HOST_ARCH" "")
  set(arguments "")
  if(deb_HOST_ARCH)
    set(arguments -a ${deb_HOST_ARCH} -Pcross,nocheck)
    list(APPEND deb_UNPARSED_ARGUMENTS nocheck)
  endif()
  # The tree is named as dpkg-source names the source package's folder.
  file(STRINGS ${SOURCE_DIR}/debian/changelog head LIMIT_COUNT 1)
  if(NOT head MATCHES "^([a-z0-9][a-z0-9.+-]*) \\(([^)]+)\\) ")
    message(FATAL_ERROR "debian/changelog begins with '${head}', not a package and version")
  endif()
  set(source ${work}/${CMAKE_MATCH_1}-${CMAKE_MATCH_2})
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${source})
  copy_sources(${source})

  if(NOT EXISTS ${source}/debian/rules)
    message(FATAL_ERROR "the copy of ${SOURCE_DIR} in ${source} has no debian/rules")
  endif()

  # The builder's own options come first; the checks add nocheck, the tests having run already.
  set(options "$ENV{DEB_BUILD_OPTIONS}")
  if(deb_UNPARSED_ARGUMENTS)
    list(JOIN deb_UNPARSED_ARGUMENTS " " added)
    string(APPEND options " ${added}")
  endif()
  if(NOT options MATCHES "(^| )parallel=")
    string(APPEND options " parallel=4")
  endif()
  string(STRIP "${options}" options)
  # A build that skips its tests gives the nocheck profile too, so that the Build-Depends the
  # tests alone need (<!nocheck>) are not asked for.
  if(options MATCHES "(^| )nocheck( |$)" AND NOT deb_HOST_ARCH)
    set(profiles "$ENV{DEB_BUILD_PROFILES}")
    string(REPLACE " " "," profiles "${profiles}")
    string(REGEX REPLACE "^,+|,+$" "" profiles "${profiles}")
    if(NOT profiles MATCHES "(^|,)nocheck(,|$)")
      string(PREPEND profiles "nocheck,")
      string(REGEX REPLACE ",$" "" profiles "${profiles}")
    endif()
    set(arguments -P${profiles})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_OPTIONS=${options}
                          dpkg-buildpackage ${arguments} -us -uc
    WORKING_DIRECTORY ${source}
    RESULT_VARIABLE code OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  file(GLOB packages ${work}/*.deb)
  list(FILTER packages EXCLUDE REGEX "-dbgsym_")
  if(NOT code EQUAL 0 OR NOT packages)
    message(FATAL_ERROR "dpkg-buildpackage ${arguments} in ${source} "
                        "(DEB_BUILD_OPTIONS=${options}) failed with ${code}:\n${stdout}${stderr}")
  endif()
  list(GET packages 0 package)
  set(${out} ${package} PARENT_SCOPE)
endfunction()

# build_debian_package, then the fortify probe in the package's build tree (built with the
# programs' options there) for the hardening check of that tree; the arguments are
# build_debian_package's.
function(build_debian_package_and_probe work out)
  build_debian_package(${work} package ${ARGN})
  file(GLOB build_tree ${work}/*/obj-*)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${build_tree} --target fortify_probe
    RESULT_VARIABLE code OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR
            "the fortify probe in ${build_tree} failed with ${code}:\n${stdout}${stderr}")
  endif()
  set(${out} ${package} PARENT_SCOPE)
endfunction()
