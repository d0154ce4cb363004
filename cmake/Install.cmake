# What `cmake --install` puts in place besides the libraries and their headers (HostLibrary.cmake):
# the version header and the umbrella headers (include/orvafilters/), the tools orvafilter and
# orvafilters-demo in bin/ (finding the libraries of lib/ beside them), the CMake package
# (find_package(orvafilters 1.0), target orvafilters::orvafilters; with COMPONENTS qt also
# orvafilters::orvafilters-qt, the Qt view), orvafilters.pc and orvafilters-qt.pc for
# pkg-config, the examples with the README and the changes under share/doc/orvafilters/, and the
# demo's sample dictionary under share/orvafilters/samples/.
include(CMakePackageConfigHelpers)

set(ORVA_CMAKE_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/orvafilters)
set(ORVA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/orvafilters)

install(FILES ${ORVA_STAGED_INCLUDE_DIR}/orvafilters/Version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvafilters COMPONENT development)
file(GLOB ORVA_UMBRELLA_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/orvafilters/*.h)
install(FILES ${ORVA_UMBRELLA_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvafilters COMPONENT development)

# The tools link the library's objects and find any library of the prefix relative to their own
# place, so that an installed copy runs wherever the prefix is moved.
set_target_properties(orvafilter orvafilters-demo PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
install(TARGETS orvafilter orvafilters-demo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(FILES ${PROJECT_SOURCE_DIR}/samples/dictionary.xml ${PROJECT_SOURCE_DIR}/samples/filters.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/orvafilters/samples COMPONENT runtime)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${ORVA_DOC_DIR} COMPONENT development)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${ORVA_DOC_DIR}/examples COMPONENT development
  FILES_MATCHING PATTERN "*.cpp" PATTERN "*.h" PATTERN "*.csv" PATTERN "*.xml" PATTERN "CMakeLists.txt"
  PATTERN "run-examples" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
  WORLD_EXECUTE)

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

# The .pc files take the install prefix at install time, so that `cmake --install --prefix`
# to another place still gives files that point at it.
foreach(package orvafilters orvafilters-qt)
  install(CODE "
    set(ORVA_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    set(CMAKE_INSTALL_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
    set(CMAKE_INSTALL_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
    set(PROJECT_VERSION \"${PROJECT_VERSION}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/cmake/${package}.pc.in\" \"${PROJECT_BINARY_DIR}/package/${package}.pc\" @ONLY)
  " COMPONENT development)
  install(FILES ${PROJECT_BINARY_DIR}/package/${package}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
endforeach()
