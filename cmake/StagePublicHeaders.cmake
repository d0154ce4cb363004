# Copies the public headers HEADERS (paths relative to SOURCE_DIR separated by "|") to
# OUTPUT_DIR/LAYER/NAME.h, their includes of the project's own headers rewritten to
# "orvafilters/LAYER/NAME.h". Fails when one includes a header that is not in PUBLIC (every
# public header so far), which an installed copy would not have. Run with cmake -P.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" HEADERS "${HEADERS}")
string(REPLACE "|" ";" PUBLIC "${PUBLIC}")
# Every quoted include of a header is one of the library's own ("LAYER/NAME.h").
set(own_include "#include \"([a-z]+/[^\"]+)\"")
foreach(header IN LISTS HEADERS)
  file(READ ${SOURCE_DIR}/${header} text)
  string(REGEX MATCHALL "${own_include}" includes "${text}")
  foreach(include IN LISTS includes)
    string(REGEX REPLACE "${own_include}" "\\1" included "${include}")
    if(NOT included IN_LIST PUBLIC)
      message(FATAL_ERROR "${header}: the public header includes the internal header ${included}")
    endif()
  endforeach()
  string(REGEX REPLACE "${own_include}" "#include \"orvafilters/\\1\"" text "${text}")
  # Only a changed header is written, so that an unchanged one does not rebuild its users.
  set(staged ${OUTPUT_DIR}/${header})
  if(EXISTS ${staged})
    file(READ ${staged} previous)
    if(previous STREQUAL text)
      file(TOUCH_NOCREATE ${staged})
      continue()
    endif()
  endif()
  file(WRITE ${staged} "${text}")
endforeach()
