# dpkg-source -b, run in a source tree after the README's workflows and a package build, leaves
# their trees out of the source package (debian/source/options): a copy of the sources with a
# build/ and an obj-* tree planted in it, each holding a mebibyte that does not compress, gives
# a tarball that lists neither and weighs less than one of them.
include(${CMAKE_CURRENT_LIST_DIR}/make_package.cmake)
string(RANDOM LENGTH 8 tag)
set(work ${BUILD_DIR}/source-check-${tag})
set(source ${work}/${PACKAGE}-${VERSION})
file(MAKE_DIRECTORY ${source})
copy_sources(${source})
if(NOT EXISTS ${source}/debian/source/format)
  message(FATAL_ERROR "the copy of ${SOURCE_DIR} in ${source} has no debian/source/format")
endif()
set(planted build/test/margineer/planted.bin build/debian13/root/planted.bin
            obj-x86_64-linux-gnu/planted.bin)
foreach(file IN LISTS planted)
  get_filename_component(folder ${source}/${file} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND head -c 1048576 /dev/urandom OUTPUT_FILE ${source}/${file}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()

execute_process(COMMAND dpkg-source -b ${PACKAGE}-${VERSION} WORKING_DIRECTORY ${work}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB tarball ${work}/${PACKAGE}_${VERSION}.tar.*)
if(NOT code EQUAL 0 OR NOT tarball)
  message(FATAL_ERROR "dpkg-source -b failed with ${code}:\n${out}${err}")
endif()
execute_process(COMMAND tar -tf ${tarball} OUTPUT_VARIABLE members COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "(^|\n)[^/\n]+/(build|obj-[^/\n]*)/[^\n]*" leaked "${members}")
file(SIZE ${tarball} size)
if(leaked OR size GREATER_EQUAL 1048576)
  message(FATAL_ERROR "${tarball}, ${size} bytes, holds build trees:${leaked}")
endif()
get_filename_component(name ${tarball} NAME)
message("${name}: ${size} bytes, no build tree in it")
file(REMOVE_RECURSE ${work})
