cmake_minimum_required(VERSION 3.22)
# Fails when a product folder includes a header of a folder it may not use, named in
# quotes or in angle brackets (<platform/gdi/Pen.h> is found as "platform/gdi/Pen.h" is).
#   cmake -DROOT=<repository root> -P cmake/CheckLayers.cmake
# A folder uses only folders before it in this order (as the design's layering has
# it); tests/ folders are not scanned (their links say what they may use).
set(VK_LAYERS
  platform/core platform/sys platform/gdi platform/ui
  base pattern geometry draw formula marker devices exchange shell
  control tools commands studio layout
  PROGRAMS)
set(VK_PROGRAM_FOLDERS programs grading plotlayout filemgr dialogs files digitizer markerapp
    import printmgr)
# base uses platform/core and platform/sys only.
set(VK_LAYER_LIMIT_base platform/sys)
# Upward calls the design allows by name, "<folder> <header>": none. A lower folder
# that needs a higher one declares a port the higher one implements.
set(VK_UPWARD)
# Crossings found in landed code and not yet mended: "<file> <header>". Each is
# printed on every run; the list only shrinks.
set(VK_PENDING)

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<repository root> -P CheckLayers.cmake")
endif()

# The layer of a path relative to the root ("" when it is in no product folder).
function(vk_layer_of path out)
  set(layer "")
  if(path MATCHES "^platform/([a-z]+)/")
    set(layer "platform/${CMAKE_MATCH_1}")
  elseif(path MATCHES "^([a-z]+)/")
    set(top ${CMAKE_MATCH_1})
    if(top IN_LIST VK_PROGRAM_FOLDERS)
      set(layer PROGRAMS)
    elseif(top IN_LIST VK_LAYERS)
      set(layer ${top})
    endif()
  endif()
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

set(scanned "")
foreach(layer IN LISTS VK_LAYERS VK_PROGRAM_FOLDERS)
  if(NOT layer STREQUAL PROGRAMS)
    file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp)
    list(APPEND scanned ${found})
  endif()
endforeach()
list(FILTER scanned EXCLUDE REGEX "(^|/)tests/")
list(REMOVE_DUPLICATES scanned)

set(crossings 0)
foreach(file IN LISTS scanned)
  vk_layer_of(${file} from)
  if(from STREQUAL "")
    continue()
  endif()
  list(FIND VK_LAYERS ${from} fromRank)
  if(DEFINED VK_LAYER_LIMIT_${from})
    list(FIND VK_LAYERS ${VK_LAYER_LIMIT_${from}} limitRank)
  else()
    set(limitRank ${fromRank})
  endif()
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS includes)
    if(line MATCHES "include[ \t]*\"([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      set(shown ${header})
      set(quoted TRUE)
    elseif(line MATCHES "include[ \t]*<([^>]+)>")
      set(header ${CMAKE_MATCH_1})
      set(shown "<${header}>")
      set(quoted FALSE)
    else()
      continue()
    endif()
    if(NOT header MATCHES "/")
      continue()  # beside the including file, or a system header
    endif()
    vk_layer_of(${header} to)
    if(to STREQUAL "")
      if(quoted)
        message("${file} includes ${header}: not a product folder")
        math(EXPR crossings "${crossings} + 1")
      endif()
      continue()  # a system or package header (<gtest/gtest.h>, <sys/stat.h>)
    endif()
    if(to STREQUAL from)
      continue()
    endif()
    list(FIND VK_LAYERS ${to} toRank)
    if(toRank LESS_EQUAL limitRank)
      continue()
    endif()
    string(REGEX REPLACE "/.*" "" fromFolder ${file})
    if("${fromFolder} ${header}" IN_LIST VK_UPWARD)
      continue()
    endif()
    if("${file} ${header}" IN_LIST VK_PENDING)
      message("pending: ${file} includes ${shown}: ${from} may not use ${to}")
      continue()
    endif()
    message("${file} includes ${shown}: ${from} may not use ${to}")
    math(EXPR crossings "${crossings} + 1")
  endforeach()
endforeach()

list(LENGTH scanned count)
if(crossings GREATER 0)
  message(FATAL_ERROR "${crossings} includes cross the layers (${count} files scanned)")
endif()
message("layers kept: ${count} files scanned")
