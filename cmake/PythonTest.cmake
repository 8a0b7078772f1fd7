# planete_python_test(NAME LABEL TIMEOUT SCRIPT [ARGS...])
# Registers a test script run by Debian's /usr/bin/python3. A script exits 77
# when something it needs is missing, which CTest reports as skipped; when the
# interpreter itself is missing the test is skipped the same way, and under
# CI=true either is a failure. TIMEOUT (seconds) guards against a hang only.
set(PLANETE_PYTHON /usr/bin/python3)

function(planete_python_test name label timeout script)
  if(EXISTS ${PLANETE_PYTHON})
    set(command ${PLANETE_PYTHON} ${script} ${ARGN})
  else()
    set(command sh -c "echo '${PLANETE_PYTHON} is missing'; [ \"$CI\" = true ] && exit 1; exit 77")
  endif()
  add_test(NAME ${name} COMMAND ${command})
  set_tests_properties(${name} PROPERTIES LABELS ${label} TIMEOUT ${timeout} SKIP_RETURN_CODE 77)
endfunction()
