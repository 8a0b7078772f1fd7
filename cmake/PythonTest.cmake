# planete_python_test(NAME LABEL TIMEOUT SCRIPT [ARGS...])
# Registers a test script run by the Python interpreter Python3_EXECUTABLE:
# by default Debian's /usr/bin/python3, which has the python3-* packages (the
# first python3 on PATH may be another interpreter without them). A script
# exits 77 when something it needs is missing, which CTest reports as skipped
# with the reason the script prints; when no interpreter is found the test is
# skipped the same way, and under CI=true either is a failure. TIMEOUT
# (seconds) guards against a hang only.
if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
  set(Python3_EXECUTABLE /usr/bin/python3 CACHE FILEPATH
      "Python interpreter of the test scripts, with python3-ephem, -skyfield and -numpy")
endif()
find_package(Python3 COMPONENTS Interpreter)

function(planete_python_test name label timeout script)
  if(Python3_Interpreter_FOUND)
    set(command ${Python3_EXECUTABLE} ${script} ${ARGN})
  else()
    set(command sh -c "echo 'no Python 3 interpreter found'; [ \"$CI\" = true ] && exit 1; exit 77")
  endif()
  add_test(NAME ${name} COMMAND ${command})
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT ${timeout} SKIP_RETURN_CODE 77)
endfunction()
