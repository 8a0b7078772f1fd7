# What a user installs beside the programs and the library: the manual pages,
# compressed as Debian compresses them (gzip -9n: no name, no time stamp, so
# the same page gives the same bytes), and the README, the licence and docs/
# under share/doc/planete/. Then the Debian package: cpack -G DEB in the build
# folder makes planete_<version>-<revision>_<arch>.deb with prefix /usr, its
# copyright file and its changelog.Debian.gz.
find_program(PLANETE_GZIP gzip REQUIRED)

set(compressed_pages)
foreach(page ${PLANETE_MAN_PAGES})
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/${page}.gz
    COMMAND ${PLANETE_GZIP} -9n -k -f ${PROJECT_BINARY_DIR}/man/${page}
    DEPENDS ${PROJECT_BINARY_DIR}/man/${page} VERBATIM)
  list(APPEND compressed_pages ${PROJECT_BINARY_DIR}/man/${page}.gz)
endforeach()

# The Debian changelog as it is committed, compressed alike.
set(debian_changelog ${PROJECT_BINARY_DIR}/packaging/changelog.Debian)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${debian_changelog} COPYONLY)
add_custom_command(OUTPUT ${debian_changelog}.gz
  COMMAND ${PLANETE_GZIP} -9n -k -f ${debian_changelog}
  DEPENDS ${debian_changelog} VERBATIM)

# The copyright file in Debian's machine-readable form, its licence text the
# one of LICENSE (each line indented by a blank, an empty line as " .").
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence_lines)
set(PLANETE_LICENSE_TEXT)
set(PLANETE_COPYRIGHT)
foreach(line IN LISTS licence_lines)
  if(line MATCHES "^Copyright \\(c\\) (.*)$")
    set(PLANETE_COPYRIGHT ${CMAKE_MATCH_1})
  elseif(PLANETE_COPYRIGHT)
    if(line STREQUAL "")
      set(line ".")
    endif()
    string(APPEND PLANETE_LICENSE_TEXT " ${line}\n")
  endif()
endforeach()
# The text after the copyright line, its leading empty line aside.
string(REGEX REPLACE "^ \\.\n" "" PLANETE_LICENSE_TEXT "${PLANETE_LICENSE_TEXT}")
string(STRIP "${PLANETE_LICENSE_TEXT}" PLANETE_LICENSE_TEXT)
string(PREPEND PLANETE_LICENSE_TEXT " ")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_BINARY_DIR}/packaging/copyright
               @ONLY)

add_custom_target(planete_compressed_docs ALL DEPENDS ${compressed_pages} ${debian_changelog}.gz)
# planete-tabel's page is written by the build (Documentation.cmake).
add_dependencies(planete_compressed_docs planete_man_pages)

# The package's README: the installed one (Documentation.cmake) with its
# licence link on the copyright file.
string(REPLACE "](LICENSE)" "](copyright)" debian_readme "${PLANETE_INSTALLED_README}")
string(REPLACE "[LICENSE](" "[copyright](" debian_readme "${debian_readme}")
planete_write_if_changed(${PROJECT_BINARY_DIR}/packaging/README.md "${debian_readme}")

install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR})
# LICENSE and the README that links to it for cmake --install; the package
# says the same in its copyright file, which Debian wants as the only one.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PLANETE_INSTALLED_README_FILE}
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)
# What only the package holds: not part of a plain cmake --install.
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright ${debian_changelog}.gz
              ${PROJECT_BINARY_DIR}/packaging/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME planete
        COMPONENT debian EXCLUDE_FROM_ALL)

# A stripped install (cmake --install --strip, and the package) strips as
# Debian does: the archive of its debugging sections, every file of the
# .comment and .note sections that the compiler leaves.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    foreach(file ${CMAKE_INSTALL_BINDIR}/planete ${CMAKE_INSTALL_BINDIR}/planete-tabel
                 ${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:planete_core>)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug --remove-section=.comment
                              --remove-section=.note \"\${root}/\${file}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# The package's fields; the maintainer and the Debian revision are those of
# the changelog's latest entry.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_lines)
list(GET changelog_lines 0 changelog_head)
string(REGEX MATCH "-([0-9]+)\\)" _ "${changelog_head}")
set(PLANETE_DEBIAN_REVISION ${CMAKE_MATCH_1})
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^ -- (.+ <[^>]+>)  ")
    set(PLANETE_MAINTAINER ${CMAKE_MATCH_1})
    break()
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
get_property(python_package GLOBAL PROPERTY PLANETE_PYTHON_PACKAGE)
if(python_package)
  # Two packages: planete (everything of a plain install but LICENSE, its
  # README and the Python package, and its own files) and python3-planete (the Python
  # package, its copyright and changelog).
  install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright ${debian_changelog}.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/python3-planete COMPONENT python_debian
          EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_SOURCE_DIR}/bindings/python/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME python3-planete
          COMPONENT python_debian EXCLUDE_FROM_ALL)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_INSTALL_CMAKE_PROJECTS ${PROJECT_BINARY_DIR} planete ALL /)
  set(CPACK_COMPONENTS_ALL Unspecified debian python python_debian)
  set(CPACK_COMPONENT_UNSPECIFIED_GROUP main)
  set(CPACK_COMPONENT_DEBIAN_GROUP main)
  set(CPACK_COMPONENT_PYTHON_GROUP python)
  set(CPACK_COMPONENT_PYTHON_DEBIAN_GROUP python)
  set(CPACK_DEBIAN_MAIN_PACKAGE_NAME planete)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-planete)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  # The C++ runtime is computed from the module by dpkg-shlibdeps; the rest
  # is stated.
  get_property(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS GLOBAL PROPERTY PLANETE_PYTHON_DEPENDS)
  # Each package's description after the one summary line.
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION
      "The planete library for Python 3, in numpy's manner: arrays of instants and
places in, arrays out, computed on every CPU without the interpreter's lock.
It gives the right ascension and declination of the planets Mercury to
Neptune, of the Sun and of the Moon, the planets' magnitudes, the altitude
and azimuth seen from a place, phases, the rise, transit and set of each
body with the Sun's twilights, and the almanac of a span (the Moon's
phases, the seasons, conjunctions, oppositions, elongations and stations,
perigees, apogees, nodes, the eclipses of the Moon), bit for bit as
planete-tabel, by the program's theory or a precise one. planete.to_frame
makes pandas DataFrames of any year; planete.dask maps the functions over
Dask arrays and dataframes and a long almanac over a cluster (Dask
distributed); planete.plot draws a night's sky with matplotlib.")
  # What the package's optional modules import.
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS
      "python3-matplotlib, python3-pandas, python3-dask, python3-distributed")
else()
  # Everything of a plain install but LICENSE and its README, and the
  # package's own files.
  set(CPACK_INSTALL_CMAKE_PROJECTS
      ${PROJECT_BINARY_DIR} planete Unspecified /
      ${PROJECT_BINARY_DIR} planete debian /)
endif()
set(CPACK_PACKAGE_NAME planete)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT ${PLANETE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "geocentric places of the planets, the Sun and the Moon")
set(CPACK_PACKAGE_DESCRIPTION
    "planete asks for one instant in universal time, in a Romanian text-console
dialogue, and prints the geocentric right ascension and declination of the
planets Mercury to Neptune, of the Sun and of the Moon and the apparent
magnitude of each planet, from closed-form formulas (mean orbital elements,
Kepler's equation, periodic series), without ephemeris files.
planete-tabel computes the same figures for many instants as a CSV or text
table, with the altitude and azimuth seen from a place, the day's rises,
transits, sets and twilights, and an almanac of any span: the Moon's
phases, the seasons, the planets' conjunctions, oppositions, elongations
and stations, perigees, apogees and nodes of the Moon, and the eclipses of
the Moon with their contacts; a precise theory (VSOP87, ELP-2000/82) beside
the program's own. The computing library, its C++20 headers, a CMake
package and a pkg-config file are included.")
set(CPACK_DEBIAN_MAIN_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PLANETE_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PLANETE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

if(PLANETE_TESTS)
  # Timeout in seconds: a guard against a hang.
  planete_python_test(package package 300 ${PROJECT_SOURCE_DIR}/packaging/tests/test_package.py
                      ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}
                      ${PROJECT_BINARY_DIR}/package-test ${PROJECT_VERSION} ${CMAKE_INSTALL_LIBDIR}
                      $<$<BOOL:${python_package}>:python>)
endif()
