# orva_host_library(TARGET [EXPORT SET] HEADERS HEADER...): makes a shared library of the project ready for
# hosts. Its version is the project's, its SOVERSION the major version; its own sources are
# compiled with hidden symbols, and the symbol map keeps the standard library's instantiations
# inside it, so that only what the headers mark ORVA_EXPORT is exported; its public HEADERS
# (paths from the source root, LAYER/NAME.h) are staged in the build tree as
# <orvafilters/LAYER/NAME.h> for the in-tree users and installed there, and the library joins
# the exported CMake package, in export set SET (default orvafiltersTargets).
set(ORVA_STAGED_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
set(ORVA_SYMBOL_MAP ${PROJECT_SOURCE_DIR}/cmake/orvafilters.map)

# orva_hide_symbols(TARGET): compiles TARGET's sources with every symbol hidden unless its
# declaration says ORVA_EXPORT (platform/Export.h). Only for the libraries' own code: programs
# keep the default, which hooks such as the leak checker's suppressions rely on.
function(orva_hide_symbols target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

function(orva_host_library target)
  orva_hide_symbols(${target})
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXPORT" "HEADERS")
  if(NOT arg_EXPORT)
    set(arg_EXPORT orvafiltersTargets)
  endif()
  # A public header may include the public headers of this library and of those made before.
  set_property(GLOBAL APPEND PROPERTY ORVA_PUBLIC_HEADERS ${arg_HEADERS})
  get_property(public GLOBAL PROPERTY ORVA_PUBLIC_HEADERS)
  set(staged ${arg_HEADERS})
  list(TRANSFORM staged PREPEND ${ORVA_STAGED_INCLUDE_DIR}/orvafilters/)
  set(sources ${arg_HEADERS})
  list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/)
  string(REPLACE ";" "|" header_list "${arg_HEADERS}")
  string(REPLACE ";" "|" public_list "${public}")
  add_custom_command(OUTPUT ${staged}
    COMMAND ${CMAKE_COMMAND} "-DHEADERS=${header_list}" "-DPUBLIC=${public_list}"
            -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT_DIR=${ORVA_STAGED_INCLUDE_DIR}/orvafilters
            -P ${PROJECT_SOURCE_DIR}/cmake/StagePublicHeaders.cmake
    DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/StagePublicHeaders.cmake
    COMMENT "Staging the public headers of ${target}" VERBATIM)
  add_custom_target(${target}_headers DEPENDS ${staged})
  add_dependencies(${target} ${target}_headers)

  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR} LINK_DEPENDS ${ORVA_SYMBOL_MAP})
  # Every symbol it uses is resolved when it is linked: a missing export of a library below shows
  # here rather than when a host loads it.
  target_link_options(${target} PRIVATE -Wl,--version-script=${ORVA_SYMBOL_MAP} -Wl,--no-undefined)
  target_include_directories(${target} INTERFACE
    $<BUILD_INTERFACE:${ORVA_STAGED_INCLUDE_DIR}> $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} INTERFACE cxx_std_20)

  install(TARGETS ${target} EXPORT ${arg_EXPORT}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development)
  foreach(header IN LISTS arg_HEADERS)
    get_filename_component(folder ${header} DIRECTORY)
    install(FILES ${ORVA_STAGED_INCLUDE_DIR}/orvafilters/${header}
      DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvafilters/${folder} COMPONENT development)
  endforeach()
endfunction()
