# Install rules: the two programs, the library planete::core with its public
# headers, a CMake package (planeteConfig.cmake, planeteConfigVersion.cmake,
# the exported targets) and planete.pc for pkg-config, at the GNUInstallDirs
# paths. cmake --install build --prefix DIR puts them under DIR.
include(CMakePackageConfigHelpers)

set(PLANETE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/planete)

install(TARGETS planete planete-tabel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS planete_core EXPORT planeteTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/planete DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT planeteTargets NAMESPACE planete:: DESTINATION ${PLANETE_CMAKE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/planeteConfig.cmake.in
  ${PROJECT_BINARY_DIR}/planeteConfig.cmake INSTALL_DESTINATION ${PLANETE_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/planeteConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/planeteConfig.cmake
              ${PROJECT_BINARY_DIR}/planeteConfigVersion.cmake
        DESTINATION ${PLANETE_CMAKE_DIR})

# planete.pc finds its prefix from its own place, so that it holds wherever
# the tree is installed (--prefix at install time included).
file(RELATIVE_PATH PLANETE_PC_TO_PREFIX ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig
     ${CMAKE_INSTALL_PREFIX})
configure_file(${PROJECT_SOURCE_DIR}/cmake/planete.pc.in ${PROJECT_BINARY_DIR}/planete.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/planete.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
