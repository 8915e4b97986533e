# SPDX-License-Identifier: MIT
# The date of the release: the trailer line of the changelog's top entry
# (" -- Name <address>  Wed, 23 Dec 2026 20:00:00 +0000"), as seconds since
# the epoch in `epoch_variable` (what dpkg-parsechangelog -S Timestamp gives,
# for SOURCE_DATE_EPOCH) and as YYYY-MM-DD in `date_variable` (the manual's
# title line).
function(tirvo_changelog_date changelog epoch_variable date_variable)
  file(READ ${changelog} text)
  string(REGEX MATCH "\n -- [^\n]*>  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])\n"
    trailer "${text}")
  if(NOT trailer)
    message(FATAL_ERROR "${changelog}: the top entry has no trailer line with a date (date -R)")
  endif()
  math(EXPR day "${CMAKE_MATCH_1}")
  set(year ${CMAKE_MATCH_3})
  math(EXPR seconds "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
  math(EXPR offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months ${CMAKE_MATCH_2} month)
  if(month LESS 0)
    message(FATAL_ERROR "${changelog}: '${CMAKE_MATCH_2}' in the top entry's date is no month")
  endif()
  math(EXPR month "${month} + 1")

  # Days since 1970-01-01 of a date in the proleptic Gregorian calendar,
  # counted in years that begin in March, so that a leap day ends its year.
  if(month LESS_EQUAL 2)
    math(EXPR march_year "${year} - 1")
  else()
    set(march_year ${year})
  endif()
  math(EXPR era "${march_year} / 400")
  math(EXPR year_of_era "${march_year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
    "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  # The time is local to the offset: east of Greenwich it is ahead of UTC.
  math(EXPR epoch "${days} * 86400 + ${seconds} - (${offset})")

  if(day LESS 10)
    set(day 0${day})
  endif()
  if(month LESS 10)
    set(month 0${month})
  endif()
  set(${epoch_variable} ${epoch} PARENT_SCOPE)
  set(${date_variable} ${year}-${month}-${day} PARENT_SCOPE)
endfunction()
