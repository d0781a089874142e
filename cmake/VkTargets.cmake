# Helpers shared by the folders' CMakeLists.

# vk_folder_headers(<target> <folder> [PRIVATE])
# Headers are included by their path from the repository root ("pattern/Shape.h"),
# yet a target may see only the folders it links. So no target gets the root as an
# include directory: each folder target publishes build/include/<folder>/, which
# holds one link, <folder>, to the source folder. A target sees its own folder and
# those of what it links, and a header of any other folder is not found.
function(vk_folder_headers target folder)
  string(REPLACE "/" "_" tag ${folder})
  set(dir ${CMAKE_BINARY_DIR}/include/${tag})
  if(NOT EXISTS ${dir}/${folder})
    get_filename_component(parent ${dir}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${dir}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(ARGV2 STREQUAL "PRIVATE")
    target_include_directories(${target} PRIVATE ${dir})
  elseif(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${dir})
  else()
    target_include_directories(${target} PUBLIC ${dir})
  endif()
endfunction()

# Leaks of system libraries that the leak checker is told to ignore (see the file).
set(VK_LSAN_ENV "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0")

set(VK_TEST_SHARDS 4 CACHE STRING "CTest shards each test binary runs as")

# vk_add_test_binary(<name> SOURCES ... LIBS ... [SHARDS <n>] [PROGRAM_FOLDER] [LONG])
# One GoogleTest binary per folder (its main from testkit/TestMain.cpp), run by CTest
# as <n> shards (VK_TEST_SHARDS by default), each one process over a share of the
# tests: start-up under the sanitizers costs about a second, so one process per test
# would cost more than the tests. A failing shard prints the tests that failed.
# PROGRAM_FOLDER: tests over the shared library, whose main starts each process on a
# private temporary program folder (VkStartUp) and shuts it down at the end.
# LONG: a binary holding a test of its own that runs for most of a minute; its shards
# start right after the suites under Xvfb, so that none is left running alone at the end.
# Tests run with the built program folder as their working directory.
# Test-kit sources that many test programs list: each compiles once, into a library of
# its own that those programs link, instead of once into every program.
set(VK_TEST_KIT_SOURCES
  ${PROJECT_SOURCE_DIR}/platform/ui/tests/DialogKit.cpp
  ${PROJECT_SOURCE_DIR}/platform/ui/tests/X11Session.cpp)

function(vk_add_test_binary name)
  cmake_parse_arguments(ARG "PROGRAM_FOLDER;LONG" "SHARDS" "SOURCES;LIBS" ${ARGN})
  if(NOT VK_TESTS)
    return()
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS ${VK_TEST_SHARDS})
  endif()
  set(sources "")
  set(kits "")
  foreach(source IN LISTS ARG_SOURCES)
    get_filename_component(path ${source} ABSOLUTE)
    if(path IN_LIST VK_TEST_KIT_SOURCES)
      get_filename_component(stem ${path} NAME_WE)
      set(kit vk_test_kit_${stem})
      if(NOT TARGET ${kit})
        add_library(${kit} STATIC ${path})
        target_link_libraries(${kit} PUBLIC vk_ui vk_testkit_base GTest::gmock)
        target_compile_definitions(${kit} PRIVATE VK_TEST_PROGRAM_DIR="${VK_PROGRAM_DIR}")
        if(VK_SANITIZE)
          target_compile_options(${kit} PRIVATE -fno-sanitize=all)
        endif()
      endif()
      list(APPEND kits ${kit})
    else()
      list(APPEND sources ${source})
    endif()
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${kits})
  # Test binaries sit in the laid-out program folder, so the program folder they
  # see (the folder of the running executable) holds the default data files.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VK_PROGRAM_DIR})
  if(ARG_PROGRAM_FOLDER)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} vk_test_main_started GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} vk_test_main GTest::gmock)
  endif()
  add_dependencies(${name} vk_program_folder)
  # The test sources themselves are compiled without the sanitizers' checks (the code
  # under test keeps them, and the program links their run-time): checking the
  # tests' own code would double what a test build costs and find little.
  if(VK_SANITIZE)
    target_compile_options(${name} PRIVATE -fno-sanitize=all)
  endif()
  # Nor do they carry line tables: a test's failure names its own file and line, and a
  # sanitizer's report names the test function it passed through; the lines of the
  # code under test are what a report needs.
  target_compile_options(${name} PRIVATE -g0)
  target_precompile_headers(${name} REUSE_FROM vk_test_pch)
  target_compile_definitions(${name} PRIVATE VK_TEST_PROGRAM_DIR="${VK_PROGRAM_DIR}"
    VK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES VK_TEST_SHARDS ${ARG_SHARDS} VK_TEST_LONG "${ARG_LONG}")
  # Registered at the end of the folder's list, once the groups of its tests (below)
  # are known: the program's own entries run every test no group takes.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL vk_add_test_entries [[${name}]] [[${name}]])")
endfunction()

# vk_add_test_group(<program> <name> SUITES <suite>... [SHARDS <n>])
# Entries of CTest named <name>/<shard> that run only the given suites of the test
# program <program> (made by vk_add_test_binary in the same folder), each shard in a
# process of its own; <program>'s own entries run the suites no group takes. So tests
# that must not share a process keep their own, and one program is linked for them.
function(vk_add_test_group program name)
  cmake_parse_arguments(ARG "" "SHARDS" "SUITES" ${ARGN})
  if(NOT VK_TESTS)
    return()
  endif()
  if(NOT ARG_SUITES)
    message(FATAL_ERROR "vk_add_test_group(${program} ${name}): SUITES are needed")
  endif()
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 1)
  endif()
  list(TRANSFORM ARG_SUITES APPEND ".*")
  string(JOIN ":" filter ${ARG_SUITES})
  set_property(TARGET ${program} APPEND PROPERTY VK_TEST_GROUPED ${ARG_SUITES})
  cmake_language(EVAL CODE
    "cmake_language(DEFER CALL vk_add_test_entries [[${program}]] [[${name}]] [[${ARG_SHARDS}]] [[${filter}]])")
endfunction()

# vk_add_test_entries(<program> <name> [<shards> <filter>]): the CTest entries of a
# test program (without <filter>: its shards over the suites no group takes) or of one
# of its groups.
function(vk_add_test_entries program name)
  get_target_property(long ${program} VK_TEST_LONG)
  if(ARGC GREATER 2)
    set(shards ${ARGV2})
    set(filter "--gtest_filter=${ARGV3}")
  else()
    get_target_property(shards ${program} VK_TEST_SHARDS)
    get_target_property(grouped ${program} VK_TEST_GROUPED)
    set(filter "")
    if(grouped)
      string(JOIN ":" excluded ${grouped})
      set(filter "--gtest_filter=-${excluded}")
    endif()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}/${shard} COMMAND ${program} --gtest_brief=1 ${filter}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}/${shard} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard};${VK_LSAN_ENV}"
      SKIP_RETURN_CODE 77)  # a shard whose outside tool is missing (TestMain.cpp)
    # The suites that drive windows under Xvfb take the longest: ctest starts them
    # first, so that no long one is left running alone at the end.
    if(name MATCHES "_x11_tests$")
      set_tests_properties(${name}/${shard} PROPERTIES COST 10)
    elseif(long)
      set_tests_properties(${name}/${shard} PROPERTIES COST 5)
    endif()
  endforeach()
endfunction()

# The sanitizers of the fuzz targets (VK_FUZZ=ON, clang).
set(VK_FUZZ_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)

# vk_add_fuzz_target(<name> SOURCES ... [LIBS ...] CORPUS <folder>)
# A reader's fuzz entry (the sources define LLVMFuzzerTestOneInput) and its corpus.
# With VK_FUZZ=ON (clang) it builds the libFuzzer program <name>. In every build
# with tests it builds <name>_replay, the same entry under fuzz/FuzzReplay.cpp, and
# registers the test <name>/replay that feeds it every file of the corpus: a
# crash, a sanitizer fault or a leak fails `make test`.
function(vk_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_CORPUS OR NOT ARG_SOURCES)
    message(FATAL_ERROR "vk_add_fuzz_target(${name}): SOURCES and CORPUS are needed")
  endif()
  get_filename_component(corpus ${ARG_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(VK_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer ${VK_FUZZ_SANITIZERS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer ${VK_FUZZ_SANITIZERS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    vk_folder_headers(${name} fuzz PRIVATE)
    set_property(GLOBAL APPEND PROPERTY VK_FUZZERS ${name})
  endif()
  if(VK_TESTS)
    # The replay's main compiles once for every target.
    if(NOT TARGET vk_fuzz_replay_main)
      add_library(vk_fuzz_replay_main STATIC ${PROJECT_SOURCE_DIR}/fuzz/FuzzReplay.cpp)
    endif()
    add_executable(${name}_replay ${ARG_SOURCES})
    target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS} vk_fuzz_replay_main)
    # The readers it drives keep the sanitizers' checks (a reader's source named here
    # too); the fuzz folder's own entries and helpers are compiled as the tests' are,
    # without them and without debug information.
    if(VK_SANITIZE AND NOT VK_FUZZ)
      foreach(source IN LISTS ARG_SOURCES)
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        if(path MATCHES "^${PROJECT_SOURCE_DIR}/fuzz/")
          set_source_files_properties(${path} PROPERTIES COMPILE_OPTIONS "-fno-sanitize=all;-g0")
        endif()
      endforeach()
    endif()
    vk_folder_headers(${name}_replay fuzz PRIVATE)
    add_test(NAME ${name}/replay COMMAND ${name}_replay ${corpus}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}/replay PROPERTIES ENVIRONMENT "${VK_LSAN_ENV}")
  endif()
endfunction()
