# The project's layers, one folder each, and the test that holds them:
# every quoted include of a C++ file names the folder it includes from
# (#include "scan/scanner.h"), and a folder may include only from itself,
# from the folders its row names, and a test file (*_test.cc) also from
# testing/. "*" names every folder; "-" none. A folder with C++ files that
# has no row fails too, so that a new folder takes its place on purpose.
#
#   cmake -DSOURCE_DIR=. -P testing/layers.cmake
set(layers
  # folder    may include
  support     "-"
  scan        "support"
  report      "scan support"
  pair_csv    "scan"
  system_io   "support scan report pair_csv"
  zeptor      "support scan report pair_csv system_io"
  pairs       "support scan report pair_csv system_io"
  web         "support scan report pair_csv"
  testing     "*"
  fuzz        "*"
  bench       "*")

cmake_minimum_required(VERSION 3.16)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=DIR -P layers.cmake")
endif()
get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)

set(folders "")
list(LENGTH layers cells)
math(EXPR last_row "${cells} - 2")
foreach(i RANGE 0 ${last_row} 2)
  list(GET layers ${i} folder)
  math(EXPR j "${i} + 1")
  list(GET layers ${j} below)
  string(REPLACE " " ";" below "${below}")
  set(may_include_${folder} ${below})
  list(APPEND folders ${folder})
endforeach()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cc ${SOURCE_DIR}/*.h.in)
set(faults "")
set(checked 0)
foreach(source ${sources})
  # Build folders and npm's are not the project's.
  if(source MATCHES "^(build[^/]*|node_modules|web/node_modules|\\.)")
    continue()
  endif()
  string(REGEX MATCH "^[^/]+" folder ${source})
  if(folder STREQUAL source OR NOT folder IN_LIST folders)
    list(APPEND faults "${source}: in no layer of the table")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  set(allowed ${folder} ${may_include_${folder}})
  if(source MATCHES "_test\\.cc$")
    list(APPEND allowed testing)
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} includes
       REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
  foreach(include ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"/]+)/.*$" "\\1" included "${include}")
    if(NOT included IN_LIST folders)
      continue()  # not a folder of the project's
    endif()
    if(NOT included IN_LIST allowed AND NOT "*" IN_LIST allowed)
      list(APPEND faults "${source}: includes ${included}/, which ${folder}/ \
may not: ${include}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR "Includes across the layers:\n  ${faults}")
endif()
message(STATUS "Every include of ${checked} files keeps to its layer")
