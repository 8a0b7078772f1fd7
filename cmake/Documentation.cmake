# The manual pages planete(1) and planete-tabel(1): configured with the project
# version into the build tree's man/ folder, and, with the tests, rendered by
# man and checked against the programs (label docs).
set(PLANETE_MAN_PAGES planete.1 planete-tabel.1)
# What both pages say alike, written once.
file(READ ${PROJECT_SOURCE_DIR}/man/coordinates.roff PLANETE_MAN_COORDINATES)
file(READ ${PROJECT_SOURCE_DIR}/man/accuracy.roff PLANETE_MAN_ACCURACY)
string(STRIP "${PLANETE_MAN_COORDINATES}" PLANETE_MAN_COORDINATES)
string(STRIP "${PLANETE_MAN_ACCURACY}" PLANETE_MAN_ACCURACY)
foreach(page ${PLANETE_MAN_PAGES})
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.in ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
endforeach()

if(PLANETE_TESTS)
  # Timeout in seconds: a guard against a hang.
  planete_python_test(man_pages docs 60 ${PROJECT_SOURCE_DIR}/man/tests/test_man_pages.py
                      ${PROJECT_BINARY_DIR}/man $<TARGET_FILE:planete> $<TARGET_FILE:planete-tabel>)
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/man/coordinates.roff ${PROJECT_SOURCE_DIR}/man/accuracy.roff)
