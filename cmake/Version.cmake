# The project version, written once into a header of the build tree that both
# programs include (through planete_program_info, apps/common/CMakeLists.txt).
configure_file(${CMAKE_CURRENT_LIST_DIR}/program_version.hpp.in
               ${PROJECT_BINARY_DIR}/generated/program_version.hpp @ONLY)

# The Debian changelog names the same version, with its Debian revision.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^planete \\(${PROJECT_VERSION}-[0-9]+\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${changelog_head}', "
                      "not with an entry for version ${PROJECT_VERSION}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/packaging/changelog)
