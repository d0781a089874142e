# The import program's file dialogs: the open dialog with preview, the save dialog
# with the style information and the favourite-folder dialog, over shell/'s kit.
add_library(vk_vekconv_dialogs STATIC
  ${CMAKE_CURRENT_LIST_DIR}/PreviewOpenDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SaveFileDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FavoritePathDlg.cpp
)
target_link_libraries(vk_vekconv_dialogs PUBLIC vk_shell vk_convert vk_formula vk_ui vk_base)
vk_folder_headers(vk_vekconv_dialogs programs)

vk_add_test_binary(vekconv_dialogs_tests
  PROGRAM_FOLDER
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/ImportDialogsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ImportBarsTest.cpp
    ${PROJECT_SOURCE_DIR}/platform/ui/tests/DialogKit.cpp
  LIBS vk_vekconv_dialogs vk_testkit)
# The dialogs as windows under a private Xvfb with their pictures, in a process of
# their own (skipped without Xvfb or an X11 display).
vk_add_test_binary(vekconv_dialogs_x11_tests
  PROGRAM_FOLDER
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/ImportDialogsX11Test.cpp ${PROJECT_SOURCE_DIR}/platform/ui/tests/DialogKit.cpp
          ${PROJECT_SOURCE_DIR}/platform/ui/tests/X11Session.cpp
  LIBS vk_vekconv_dialogs vk_testkit
  SHARDS 1)
