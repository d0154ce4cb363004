# Fails when a name of the tree breaks the house naming of .clang-tidy (readability-identifier-naming
# alone). clang-tidy reads each translation unit of the build's compile_commands.json: in a unity
# build these are the batches of source files, so that a header is read once per batch rather than
# once per source file. It reports on the tree's sources and headers (not on the copies of the
# headers staged in a build tree); JOBS units run at once (all processors without JOBS).
# Usage: cmake -DSOURCE_DIR=<tree> -DBUILD_DIR=<build> -DCLANG_TIDY=<clang-tidy> -P cmake/CheckNames.cmake
if(NOT EXISTS "${CLANG_TIDY}")
  message(FATAL_ERROR "names: clang-tidy not found (scripts/install-deps installs it)")
endif()
file(READ ${BUILD_DIR}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(units "")
foreach(index RANGE ${last})
  string(JSON unit GET "${commands}" ${index} file)
  file(RELATIVE_PATH in_tree ${SOURCE_DIR} ${unit})
  file(RELATIVE_PATH in_build ${BUILD_DIR} ${unit})
  # A batch of the unity build is the build's own file; other generated sources are not the tree's.
  if(unit MATCHES "/Unity/unity_[0-9]+_cxx\\.cxx$" OR (NOT in_tree MATCHES "^\\.\\./" AND in_build MATCHES "^\\.\\./"))
    list(APPEND units ${unit})
  endif()
endforeach()
list(REMOVE_DUPLICATES units)
if(NOT units)
  message(FATAL_ERROR "names: no source of ${SOURCE_DIR} in ${BUILD_DIR}/compile_commands.json")
endif()

# What is reported on: the files of the tree's top folders, build trees (a CMakeCache.txt) aside.
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(folders "")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${SOURCE_DIR}/${entry} AND NOT EXISTS ${SOURCE_DIR}/${entry}/CMakeCache.txt
     AND NOT entry MATCHES "^\\.")
    list(APPEND folders ${entry})
  endif()
endforeach()
string(REGEX REPLACE "([][.*+?^$(){}|\\])" "\\\\\\1" tree_pattern "${SOURCE_DIR}")
list(JOIN folders "|" folder_pattern)
set(header_filter "^${tree_pattern}/(${folder_pattern})/")

if(DEFINED ENV{JOBS})
  set(jobs $ENV{JOBS})
else()
  cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
endif()
list(JOIN units "\n" unit_lines)
file(WRITE ${BUILD_DIR}/names-units.txt "${unit_lines}\n")
# -w: the compiler's own warnings (and GCC's options that clang does not know) are the build's
# concern. The findings go straight to the output, one per line.
execute_process(
  COMMAND xargs -d "\n" -P ${jobs} -n 1 ${CLANG_TIDY} -p ${BUILD_DIR} --quiet --extra-arg=-w
          --header-filter=${header_filter}
  INPUT_FILE ${BUILD_DIR}/names-units.txt
  RESULT_VARIABLE result)
list(LENGTH units checked)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "names: the findings above go against the house naming of .clang-tidy")
endif()
message(STATUS "names: the ${checked} translation units and the tree's headers follow the house naming")
