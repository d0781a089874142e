# Helpers shared by the folders' CMakeLists.

# vk_add_test_binary(<name> SOURCES ... LIBS ... [MAIN <library>])
# One GoogleTest binary per folder, registered with CTest. MAIN gives the main:
# vk_testkit_main for tests over the shared library (a private program folder,
# started explicitly), GoogleTest's own otherwise.
function(vk_add_test_binary name)
  cmake_parse_arguments(ARG "" "MAIN" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN GTest::gtest_main)
  endif()
  if(NOT VK_TESTS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  # Test binaries sit in the laid-out program folder, so the program folder they
  # see (the folder of the running executable) holds the default data files.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VK_PROGRAM_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${ARG_MAIN} GTest::gtest GTest::gmock)
  add_dependencies(${name} vk_program_folder)
  target_compile_definitions(${name} PRIVATE VK_TEST_PROGRAM_DIR="${VK_PROGRAM_DIR}"
    VK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()
