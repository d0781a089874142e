// The curve library dialog as a real window under a private Xvfb, leaving its
// picture under the build folder (dialogs/pictures/curve_library.png): thirteen
// curve families on page 0, the third one chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/ByteSpan.h"
#include "base/TextTable.h"
#include "dialogs/library/CurveLibraryDlg.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Kit.h"
#include "testkit/OutsideTool.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace uitest;

std::string Shot(const std::string& name) {
  const std::string dir = std::string(VK_TEST_PROGRAM_DIR) + "/../dialogs/pictures";
  std::filesystem::create_directories(dir);
  return dir + "/" + name + ".png";
}

// Families of two to four curves, deeper or flatter, one file each.
std::string Family(int i) {
  // Curve counts repeat every 3 files and depths every 4, so file 12 holds the same family as file
  // 0.
  CCurveFamily f;
  f.count = static_cast<int16_t>(2 + i % 3);
  f.points = 4;
  f.end = {10, 0};
  f.reference = {5, 1};
  for (int k = 0; k < f.count; ++k) {
    // For i = 5 there are 4 curves and the factor is 0.8, which gives depths of 0.8, 1.6, 2.4 and
    // 3.2.
    const float d = (1.0f + static_cast<float>(k)) * (0.6f + 0.2f * static_cast<float>(i % 4));
    f.curves.push_back({{0, 0}, {3, d}, {7, d * 0.8f}, {10, 0}, {0, 0}});
  }
  CCurveSet set;
  set.SetStored(f);
  CByteWriter w;
  set.SerializeCurveFile(w, 2);
  // The size is passed because the binary data may contain zero bytes.
  return std::string(reinterpret_cast<const char*>(w.Data()), w.Size());
}

}  // namespace

// Without Xvfb or the X11 display the test is skipped, not failed. The display must be chosen
// before the first window is made.
TEST(CurveLibraryDlgX11Test, TheDialogOnTheScreen) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  Xvfb server;
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  if (!UseX11Display(server)) GTEST_SKIP() << "built without the X11 display";
  g_textTable.Reload();
  AfxSetTextSource(&libtest::TableText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  const char* names[] = {"Armhole", "Neck", "Collar", "Hip", "Sleeve", "Lapel", "Pocket",
                         "Waist", "Hem", "Yoke", "Cuff", "Back", "Front"};
  // Thirteen files are one more than a page holds, so the dialog has a second page to scroll to.
  for (int i = 0; i < 13; ++i) ASSERT_TRUE(folder.Write(std::string("Curve/") + names[i] + ".crv", Family(i)));
  CCurveLibraryDlg d;
  d.m_command = 10603;
  // Modeless, so the test itself pumps messages between the steps.
  ASSERT_TRUE(d.Create(CCurveLibraryDlg::IDD));
  d.ShowWindow(SW_SHOW);
  PumpFor(300);
  ClickAt(d.GetCell(2).m_hWnd, 10, 10);
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(d.m_hWnd, Shot("curve_library").c_str()));
  // The window goes before the text source and resource folder it uses; both are global and are
  // reset for later tests.
  d.DestroyWindow();
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
