# planete_unit_tests(TARGET [LABEL])
# Registers the GoogleTest cases of TARGET with the label unit (or LABEL). In a cross build
# for Windows they run under wine (CMAKE_CROSSCOMPILING_EMULATOR) and are listed
# when CTest starts: the list made then also creates the wine prefix if it is
# missing, which can take a minute; the cases wait for the prefix's fixture.
function(planete_unit_tests target)
  # The headers of the tests' data files (cmake/TestData.cmake).
  target_link_libraries(${target} PRIVATE planete_test_data)
  set(label unit)
  if(ARGC GREATER 1)
    set(label ${ARGV1})
  endif()
  if(PLANETE_WINE_TESTS)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 300
                         PROPERTIES LABELS ${label} FIXTURES_REQUIRED wine_prefix
                                    ENVIRONMENT "${PLANETE_WINE_ENVIRONMENT}")
  else()
    gtest_discover_tests(${target} PROPERTIES LABELS ${label})
  endif()
endfunction()
