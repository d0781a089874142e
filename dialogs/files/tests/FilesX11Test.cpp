// The file view on a private Xvfb: the samples folder as a page of thumbnails in a
// window of its own, pictured from the X server's screen
// (dialogs/pictures/files_view_samples.png).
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
  EXPECT_EQ(view->m_fileCount, 3);
  EXPECT_EQ(view->m_shownFiles.size(), 3u);
  EXPECT_TRUE(uitest::WriteScreenPng(server.Name(), uitest::Shot("files_view_samples")));
  view->DestroyWindow();
  frame.DestroyWindow();
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
