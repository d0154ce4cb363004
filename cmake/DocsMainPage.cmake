# Writes the API reference's main page (OUTPUT) from the README's host sections: everything from
# "## Building" up to "## Folder layout", under the project's title. Run with cmake -P.
cmake_minimum_required(VERSION 3.25)
file(READ ${README} text)
string(FIND "${text}" "## Building" start)
string(FIND "${text}" "## Folder layout" end)
if(start LESS 0 OR end LESS start)
  message(FATAL_ERROR "${README}: no \"## Building\" ... \"## Folder layout\" sections")
endif()
math(EXPR length "${end} - ${start}")
string(SUBSTRING "${text}" ${start} ${length} sections)
file(WRITE ${OUTPUT} "# ORVAFilters {#mainpage}\n\n${sections}")
