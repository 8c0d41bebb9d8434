# Read by cpack before it makes each package: unless the builder set SOURCE_DATE_EPOCH, the files
# in the package carry the time of the last commit, or without git the time of the newest
# changelog entry (debian/changelog), so that the same sources give the same package bytes.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()

# Seconds since 1970 of a civil date and time in UTC.
function(epoch_of year month day hour minute second out)
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
  else()
    math(EXPR month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
    "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR seconds "${days} * 86400 + ${hour} * 3600 + ${minute} * 60 + ${second}")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

set(epoch "")
find_program(GIT_COMMAND git)
if(GIT_COMMAND)
  execute_process(COMMAND ${GIT_COMMAND} log -1 --format=%ct
    WORKING_DIRECTORY ${CPACK_PROJECT_SOURCE_DIR}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(code EQUAL 0 AND out MATCHES "^[0-9]+$")
    set(epoch ${out})
  endif()
endif()
if(epoch STREQUAL "")
  # The trailer line of the newest entry, e.g. " -- Name <mail>  Tue, 22 Dec 2026 12:00:00 +0000".
  file(STRINGS ${CPACK_PROJECT_SOURCE_DIR}/debian/changelog trailer REGEX "^ -- " LIMIT_COUNT 1)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  if(NOT trailer MATCHES
     "  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([+-])([0-9][0-9])([0-9][0-9])$")
    message(FATAL_ERROR "no git history and no dated entry in debian/changelog")
  endif()
  set(day ${CMAKE_MATCH_1})
  set(year ${CMAKE_MATCH_3})
  set(hour ${CMAKE_MATCH_4})
  set(minute ${CMAKE_MATCH_5})
  set(second ${CMAKE_MATCH_6})
  set(sign ${CMAKE_MATCH_7})
  set(offset_hours ${CMAKE_MATCH_8})
  set(offset_minutes ${CMAKE_MATCH_9})
  list(FIND months ${CMAKE_MATCH_2} month)
  math(EXPR month "${month} + 1")
  epoch_of(${year} ${month} ${day} ${hour} ${minute} ${second} epoch)
  # The entry's local time is UTC plus its offset.
  math(EXPR epoch "${epoch} ${sign} -1 * (${offset_hours} * 3600 + ${offset_minutes} * 60)")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
