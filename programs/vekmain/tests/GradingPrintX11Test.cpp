// Command 14819 on the studio shown on a private Xvfb: the sample bodice open, the
// print selection up over it (pictures/studio_grading_print.png), then cancelled.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ui/DialogManager.h"
#include "platform/ui/tests/X11Kit.h"
#include "programs/vekmain/tests/StudioFixture.h"
#include "testkit/OutsideTool.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace {

using namespace vk_studio_test;

class GradingPrintX11Test : public StudioTest {};

struct Shot {
  std::string server, path;
  bool written = false;
  int opened = 0;
};

void TakeAndCancel(HWND dlg, void* context) {
  auto* shot = static_cast<Shot*>(context);
  ++shot->opened;
  uitest::PumpFor(500);
  shot->written = uitest::WriteScreenPng(shot->server, shot->path);
  ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(GradingPrintX11Test, ThePrintSelectionOpensOverTheSample) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  uitest::Xvfb server("1280x1024x24");
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  ShutDownDisplay();
  ScopedEnv display("DISPLAY", server.Name());
  unsetenv("VK_DISPLAY");
  if (std::string(InitDisplay(DisplayKind::kAuto)->Name()) != "x11") GTEST_SKIP() << "built without the X11 display";
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  uitest::PumpFor(1000);
  const std::string folder = fs::current_path().string() + "/pictures";
  fs::create_directories(folder);
  Shot shot{server.Name(), folder + "/studio_grading_print.png"};
  SetModalDialogHook(&TakeAndCancel, &shot);
  Frame()->SendMessage(WM_COMMAND, 14819, 0);
  SetModalDialogHook(nullptr, nullptr);
  EXPECT_EQ(shot.opened, 1);
  EXPECT_TRUE(shot.written);
  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

}  // namespace
