# Helpers shared by the folders' CMakeLists.

# vk_add_test_binary(<name> SOURCES ... LIBS ...)
# One GoogleTest binary per folder, registered with CTest. Tests run with the
# built program folder as their working directory.
function(vk_add_test_binary name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT VK_TESTS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  # Test binaries sit in the laid-out program folder, so the program folder they
  # see (the folder of the running executable) holds the default data files.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VK_PROGRAM_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  add_dependencies(${name} vk_program_folder)
  target_compile_definitions(${name} PRIVATE VK_TEST_PROGRAM_DIR="${VK_PROGRAM_DIR}"
    VK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60)
endfunction()
