# The house's folders in one list: the shared floor, the drafting floor and one wing
# per program, each in its order. A folder may use the earlier folders of its own
# floor or wing and every folder of the floors that one stands on; nothing of another
# wing, so no program reaches another. Read by CheckLayers.cmake (includes) and
# CheckLinks.cmake (the folder libraries' link edges); also usable with cmake -P.
#
# A folder that does not exist yet is simply not met. A sub-folder named here is ranked
# on its own, apart from its parent: the file dialogs and the grid controls they show
# stand on the shell's file-dialog kit and studio/ only, free of the plot layout and of
# the other dialogs, so that they can follow the kit down.
set(VK_HOUSE SHARED DRAFTING STUDIO MARKER DIGITIZER IMPORT PRINT)

set(VK_HOUSE_SHARED
  platform/core platform/sys platform/gdi platform/ui base pattern
  geometry draw formula marker devices exchange convert shell)
set(VK_HOUSE_SHARED_ON)

set(VK_HOUSE_DRAFTING control tools)
set(VK_HOUSE_DRAFTING_ON SHARED)

set(VK_HOUSE_STUDIO
  commands studio dialogs/controls dialogs/files layout dialogs files programs/vekmain)
set(VK_HOUSE_STUDIO_ON SHARED DRAFTING)

set(VK_HOUSE_MARKER
  polygon nesting markerfiles markerviews markerdialogs markertools markersetup programs/pexa)
set(VK_HOUSE_MARKER_ON SHARED)

set(VK_HOUSE_DIGITIZER digitizer programs/vektab)
set(VK_HOUSE_DIGITIZER_ON SHARED DRAFTING)

set(VK_HOUSE_IMPORT programs/vekconv)
set(VK_HOUSE_IMPORT_ON SHARED)

set(VK_HOUSE_PRINT programs/lorn)
set(VK_HOUSE_PRINT_ON SHARED)

# base uses platform/core and platform/sys only.
set(VK_LAYER_LIMIT_base platform/sys)

# Every folder of the list, and for each its part and its rank in that part.
set(VK_FOLDERS)
foreach(part IN LISTS VK_HOUSE)
  set(rank 0)
  foreach(folder IN LISTS VK_HOUSE_${part})
    list(APPEND VK_FOLDERS ${folder})
    set(VK_PART_OF_${folder} ${part})
    set(VK_RANK_OF_${folder} ${rank})
    math(EXPR rank "${rank} + 1")
  endforeach()
endforeach()

# vk_folder_of(<path relative to the root> <out>): the listed folder that holds the
# path, the longest one that does ("dialogs/files" before "dialogs"); "" when none.
# A path under programs/ whose program is not listed answers "programs/<name>", so
# that it is reported rather than passed over.
function(vk_folder_of path out)
  set(folder "")
  if(path MATCHES "^([a-z0-9_]+)/([a-z0-9_]+)/")
    set(two "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
    if(two IN_LIST VK_FOLDERS OR CMAKE_MATCH_1 STREQUAL "programs")
      set(folder ${two})
    endif()
  endif()
  if(folder STREQUAL "" AND path MATCHES "^([a-z0-9_]+)/")
    if(CMAKE_MATCH_1 IN_LIST VK_FOLDERS)
      set(folder ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# The part's name as the design says it: "the shared floor", "the studio wing".
function(vk_part_name part out)
  string(TOLOWER ${part} name)
  if(part STREQUAL "SHARED" OR part STREQUAL "DRAFTING")
    set(${out} "the ${name} floor" PARENT_SCOPE)
  else()
    set(${out} "the ${name} wing" PARENT_SCOPE)
  endif()
endfunction()

# vk_may_use(<from folder> <to folder> <out>): "" when <from> may use <to>, otherwise
# why not.
function(vk_may_use from to out)
  set(why "")
  if(NOT from IN_LIST VK_FOLDERS)
    set(why "${from} is in no floor or wing of the layer list")
  elseif(NOT to IN_LIST VK_FOLDERS)
    set(why "${to} is in no floor or wing of the layer list")
  elseif(NOT from STREQUAL to)
    set(fromPart ${VK_PART_OF_${from}})
    set(toPart ${VK_PART_OF_${to}})
    vk_part_name(${fromPart} fromName)
    vk_part_name(${toPart} toName)
    if(fromPart STREQUAL toPart)
      set(limit ${VK_RANK_OF_${from}})
      if(DEFINED VK_LAYER_LIMIT_${from})
        set(limit ${VK_RANK_OF_${VK_LAYER_LIMIT_${from}}})
        math(EXPR limit "${limit} + 1")
      endif()
      if(NOT VK_RANK_OF_${to} LESS VK_RANK_OF_${from})
        set(why "${from} may not use ${to}, which is not below it on ${fromName}")
      elseif(NOT VK_RANK_OF_${to} LESS limit)
        set(why "${from} may not use ${to}: it uses nothing above ${VK_LAYER_LIMIT_${from}}")
      endif()
    elseif(NOT toPart IN_LIST VK_HOUSE_${fromPart}_ON)
      set(why "${from} may not use ${to}: ${fromName} does not stand on ${toName}")
    endif()
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()
