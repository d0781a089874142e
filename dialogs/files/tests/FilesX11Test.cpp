// The file view on a private Xvfb: the samples folder as a page of thumbnails in a
// window of its own, then a sample's details in the list picked, pictured from the X
// server's screen (dialogs/pictures/files_view_samples.png, files_view_details.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/TextTable.h"
#include "dialogs/files/TuvoView.h"
#include "dialogs/files/tests/FilesTestKit.h"
#include "platform/sys/Files.h"
#include "platform/ui/tests/X11Session.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

TEST(FilesX11Test, TheSamplesFolderAsThumbnailsOnTheScreen) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  uitest::X11Session server("1280x1024x24");
  if (!server.Ready()) return;
  g_textTable.Reload();
  AfxSetTextSource(&filestest::TableText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  const std::string samples = std::string(VK_TEST_PROGRAM_DIR) + "/Data";
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "Files", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 940, 700), nullptr, 0));
  CRect client;
  frame.GetClientRect(&client);
  auto* view = new CTuvoView;
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, &frame, 1));
  view->OnInitialUpdate();
  view->SetShownFolder(samples.c_str());
  uitest::PumpFor(1500);
  // The five sample patterns and the sample marker.
  EXPECT_EQ(view->m_fileCount, 6);
  EXPECT_EQ(view->m_shownFiles.size(), 6u);
  EXPECT_TRUE(uitest::WriteScreenPng(server.Name(), uitest::Shot("files_view_samples")));
  // The first sample's details in the list above the thumbnails, its row picked with
  // the list focused: the highlight runs to the list's right edge.
  view->SetShownFile(view->m_shownFiles[0], 5);
  uitest::PumpFor(300);
  ASSERT_EQ(view->m_details.GetItemCount(), 1);
  view->m_details.SetFocus();
  view->m_details.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  uitest::PumpFor(500);
  EXPECT_TRUE(uitest::WriteScreenPng(server.Name(), uitest::Shot("files_view_details")));
  view->DestroyWindow();
  frame.DestroyWindow();
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
