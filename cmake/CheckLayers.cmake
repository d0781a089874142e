cmake_minimum_required(VERSION 3.22)
# Fails when a product folder includes a header of a folder it may not use.
#   cmake -DROOT=<repository root> -P cmake/CheckLayers.cmake
# A folder uses only folders before it in this order (as the design's layering has
# it); tests/ folders are not scanned (their links say what they may use).
set(VK_LAYERS
  platform/core platform/sys platform/gdi platform/ui
  base pattern geometry draw formula marker devices exchange
  PROGRAMS)
set(VK_PROGRAM_FOLDERS studio tools grading plotlayout filemgr dialogs digitizer markerapp
    import printmgr)
# base uses platform/core and platform/sys only.
set(VK_LAYER_LIMIT_base platform/sys)
# The design's own upward calls, the only exceptions: "<folder> <header>".
set(VK_UPWARD
  "pattern draw/ElementPainter.h"
  "geometry draw/ElementPainter.h"
  "geometry formula/CommandContext.h"
  "geometry formula/PatternModel.h")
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
  file(STRINGS ${ROOT}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "\"([^\"]+)\"")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    if(NOT header MATCHES "/")
      continue()  # beside the including file
    endif()
    vk_layer_of(${header} to)
    if(to STREQUAL "")
      message("${file} includes ${header}: not a product folder")
      math(EXPR crossings "${crossings} + 1")
      continue()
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
      message("pending: ${file} includes ${header}: ${from} may not use ${to}")
      continue()
    endif()
    message("${file} includes ${header}: ${from} may not use ${to}")
    math(EXPR crossings "${crossings} + 1")
  endforeach()
endforeach()

list(LENGTH scanned count)
if(crossings GREATER 0)
  message(FATAL_ERROR "${crossings} includes cross the layers (${count} files scanned)")
endif()
message("layers kept: ${count} files scanned")
