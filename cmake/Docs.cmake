# `make docs` (target docs): the API reference of the headers a host uses for filters, made by
# doxygen from the headers' own comments (scripts/doc-filter) into build/docs/html/, its main
# page the host sections of the README. Every warning (an undocumented declaration, a broken
# reference, a wrong parameter name) fails it. The documented headers: the public ones of
# dictionary/, storage/, hosts/, sql/, editing/, filterlist/ and controls/, the relations' entry
# points, the version header and the umbrella headers.
find_program(DOXYGEN_EXECUTABLE doxygen)
if(NOT DOXYGEN_EXECUTABLE)
  return()
endif()

set(ORVA_DOCS_DIR ${PROJECT_BINARY_DIR}/docs)
set(ORVA_DOCS_HEADERS)
foreach(header IN LISTS ORVA_PUBLIC_HEADERS)
  if(header MATCHES "^(dictionary|storage|hosts|sql|filterlist|editing|controls)/")
    list(APPEND ORVA_DOCS_HEADERS ${header})
  endif()
endforeach()
list(APPEND ORVA_DOCS_HEADERS relations/Catalogue.h relations/FilterBuilder.h relations/RelationFunctions.h relations/Tests.h relations/Clock.h)
list(TRANSFORM ORVA_DOCS_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/)
list(APPEND ORVA_DOCS_HEADERS ${ORVA_STAGED_INCLUDE_DIR}/orvafilters/Version.h ${ORVA_UMBRELLA_HEADERS})
list(JOIN ORVA_DOCS_HEADERS " " ORVA_DOCS_INPUT)

# The main page: the README from its "Building" section to its folder layout, with a title.
set(ORVA_DOCS_MAINPAGE ${ORVA_DOCS_DIR}/mainpage.md)
configure_file(${PROJECT_SOURCE_DIR}/cmake/Doxyfile.in ${ORVA_DOCS_DIR}/Doxyfile @ONLY)
add_custom_target(docs
  COMMAND ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/README.md -DOUTPUT=${ORVA_DOCS_MAINPAGE}
          -P ${PROJECT_SOURCE_DIR}/cmake/DocsMainPage.cmake
  COMMAND ${DOXYGEN_EXECUTABLE} ${ORVA_DOCS_DIR}/Doxyfile
  WORKING_DIRECTORY ${ORVA_DOCS_DIR}
  COMMENT "Writing the API reference into ${ORVA_DOCS_DIR}/html" VERBATIM)
