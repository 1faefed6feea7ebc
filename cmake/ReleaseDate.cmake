# SPDX-License-Identifier: MIT
# The release date in the forms other files want it, from KESTRAPAD_RELEASE_DATE.
include_guard(GLOBAL)

# kestrapad_changelog_date(<YYYY-MM-DD> <out>): the date as a Debian changelog's
# trailer line writes it (RFC 2822, noon UTC), e.g. "Sun, 20 Dec 2026 12:00:00 +0000".
function(kestrapad_changelog_date iso out)
  if(NOT iso MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "the release date '${iso}' is not YYYY-MM-DD")
  endif()
  set(year ${CMAKE_MATCH_1})
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  set(day_text ${CMAKE_MATCH_3})
  math(EXPR day "1${day_text} - 100")
  # Sakamoto's rule for the day of the week (0 is Sunday).
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET month_offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${year} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  set(${out} "${weekday_name}, ${day_text} ${month_name} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()
