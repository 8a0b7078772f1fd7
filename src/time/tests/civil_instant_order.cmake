# The README's example of julian_date by named fields compiles as written, and
# the same with the day and the month swapped does not.
#   cmake -DCXX=... -DSOURCE_DIR=... -DWORK=... -P civil_instant_order.cmake
file(READ ${SOURCE_DIR}/README.md readme)
set(marker "<!-- compiled by the time tests -->\n```cpp\n")
string(FIND "${readme}" "${marker}" start)
if(start LESS 0)
  message(FATAL_ERROR "README.md: no block after the line <!-- compiled by the time tests -->")
endif()
string(LENGTH "${marker}" marker_length)
math(EXPR start "${start} + ${marker_length}")
string(SUBSTRING "${readme}" ${start} -1 rest)
string(FIND "${rest}" "```" end)
string(SUBSTRING "${rest}" 0 ${end} example)

set(in_order ".month = 1, .day = 1")
string(FIND "${example}" "${in_order}" at)
if(at LESS 0)
  message(FATAL_ERROR "the README's example has no \"${in_order}\" to swap")
endif()
string(REPLACE "${in_order}" ".day = 1, .month = 1" swapped "${example}")

file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/in_order.cpp "${example}")
file(WRITE ${WORK}/swapped.cpp "${swapped}")
set(flags -std=c++20 -Wall -Wextra -Werror -fsyntax-only -I${SOURCE_DIR}/include)
execute_process(COMMAND ${CXX} ${flags} ${WORK}/in_order.cpp RESULT_VARIABLE result
                ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the README's example does not compile:\n${errors}")
endif()
execute_process(COMMAND ${CXX} ${flags} ${WORK}/swapped.cpp RESULT_VARIABLE result
                ERROR_VARIABLE errors)
if(result EQUAL 0 OR NOT errors MATCHES "declaration order")
  message(FATAL_ERROR "the example with the day and the month swapped is not refused for "
                      "their order:\n${errors}")
endif()
message(STATUS "in order: compiles; swapped: refused for the declaration order")
