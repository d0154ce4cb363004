# What `cmake --install` puts in place for hosts besides the libraries and their headers
# (HostLibrary.cmake): the CMake package (find_package(orvafilters 1.0), target
# orvafilters::orvafilters; with COMPONENTS qt also orvafilters::orvafilters-qt, the Qt view) and
# orvafilters.pc for pkg-config.
include(CMakePackageConfigHelpers)

install(FILES ${ORVA_STAGED_INCLUDE_DIR}/orvafilters/Version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvafilters COMPONENT development)

set(ORVA_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/orvafilters)

install(EXPORT orvafiltersTargets NAMESPACE orvafilters:: DESTINATION ${ORVA_CMAKE_PACKAGE_DIR}
  COMPONENT development)
install(EXPORT orvafiltersQtTargets NAMESPACE orvafilters:: DESTINATION ${ORVA_CMAKE_PACKAGE_DIR}
  COMPONENT development)

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/orvafiltersConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/orvafiltersConfig.cmake INSTALL_DESTINATION ${ORVA_CMAKE_PACKAGE_DIR})
# 1.x hosts build against any later 1.y: the major version is the SOVERSION.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/orvafiltersConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/orvafiltersConfig.cmake
              ${PROJECT_BINARY_DIR}/package/orvafiltersConfigVersion.cmake
  DESTINATION ${ORVA_CMAKE_PACKAGE_DIR} COMPONENT development)

# The .pc file takes the install prefix at install time, so that `cmake --install --prefix`
# to another place still gives a file that points at it.
install(CODE "
  set(ORVA_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
  set(CMAKE_INSTALL_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(CMAKE_INSTALL_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/cmake/orvafilters.pc.in\" \"${PROJECT_BINARY_DIR}/package/orvafilters.pc\" @ONLY)
" COMPONENT development)
install(FILES ${PROJECT_BINARY_DIR}/package/orvafilters.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
