# Runs the two programs found under ROOT/bin and checks what they answer: --version (name,
# package and version, a copyright line and a licence line), and a count and a measure of a
# bundled sample. Programs for another processor run under EMULATOR (its parts joined by |).
function(check_programs root)
  string(REPLACE "|" ";" emulator "${EMULATOR}")
  foreach(program margineer pagomet)
    execute_process(COMMAND ${emulator} ${root}/bin/${program} --version
      OUTPUT_VARIABLE out RESULT_VARIABLE code)
    # execute_process hands output over with CR LF turned into LF; the end-to-end tables
    # check the bytes themselves.
    string(REPLACE "." "\\." version_pattern ${VERSION})
    if(NOT code EQUAL 0 OR NOT out MATCHES
       "^${program} \\(${PACKAGE}\\) ${version_pattern}\nCopyright \\(C\\) [^\n]+\nLicense [^\n]+\n$")
      message(FATAL_ERROR "${program} --version answered '${out}' with ${code}")
    endif()
  endforeach()
  execute_process(COMMAND ${emulator} ${root}/bin/pagomet LETTER.TXT
    WORKING_DIRECTORY ${SOURCE_DIR}/samples OUTPUT_VARIABLE out RESULT_VARIABLE code)
  if(NOT code EQUAL 0 OR NOT out MATCHES "With 66 lines per page, LETTER.TXT is 1 page long.")
    message(FATAL_ERROR "installed pagomet: ${code}\n${out}")
  endif()
  execute_process(COMMAND ${emulator} ${root}/bin/margineer LETTER.TXT
    WORKING_DIRECTORY ${SOURCE_DIR}/samples OUTPUT_VARIABLE out RESULT_VARIABLE code)
  if(NOT code EQUAL 5 OR NOT out MATCHES "Suggested left margin for LETTER.TXT:  5 characters.")
    message(FATAL_ERROR "installed margineer: ${code}\n${out}")
  endif()
endfunction()

function(expect_files root)
  foreach(file IN LISTS ARGN)
    if(NOT EXISTS ${root}/${file})
      message(FATAL_ERROR "missing: ${root}/${file}")
    endif()
  endforeach()
endfunction()

# What `cmake --install` puts under its prefix; the Debian package holds the same under /usr,
# but for README.md, which debhelper compresses, and the licence, which is in its copyright file.
set(installed_files
  bin/margineer bin/pagomet
  share/man/man1/margineer.1.gz share/man/man1/pagomet.1.gz
  share/doc/${PACKAGE}/README.md share/doc/${PACKAGE}/copyright
  share/doc/${PACKAGE}/changelog.gz share/doc/${PACKAGE}/LICENSE)
set(packaged_files ${installed_files})
list(REMOVE_ITEM packaged_files share/doc/${PACKAGE}/README.md share/doc/${PACKAGE}/LICENSE)
list(APPEND packaged_files share/doc/${PACKAGE}/README.md.gz)
