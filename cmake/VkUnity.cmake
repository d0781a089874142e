# Unity build from cmake/UnityGroups.txt: each line names a target and sources of it
# that compile together as one unit (the list is worked out by cmake/unity_groups.py).
# A build compiles the shared headers once per unit instead of once per source, which
# cuts its time to about a third. Sources the list does not name compile on their own.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/UnityGroups.txt vk_unity_lines REGEX "^[^#]")
set(vk_unity_group 0)
foreach(line IN LISTS vk_unity_lines)
  separate_arguments(words UNIX_COMMAND "${line}")
  list(POP_FRONT words target)
  if(NOT TARGET ${target})
    continue()
  endif()
  set(sources "")
  foreach(source IN LISTS words)
    if(EXISTS ${PROJECT_SOURCE_DIR}/${source})
      list(APPEND sources ${PROJECT_SOURCE_DIR}/${source})
    endif()
  endforeach()
  list(LENGTH sources count)
  if(count LESS 2)
    continue()
  endif()
  math(EXPR vk_unity_group "${vk_unity_group} + 1")
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # g++ takes a source included into a unit for a header, and so warns of every test
  # fixture in an anonymous namespace that a test derives from; in a unit it means nothing.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  set_source_files_properties(${sources} TARGET_DIRECTORY ${target}
    PROPERTIES UNITY_GROUP unit${vk_unity_group})
endforeach()
