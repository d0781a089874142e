// The studio shown on a private Xvfb with the sample bodice open, a command sent to its
// frame, and a picture of the whole screen taken while the command's dialog is up
// (then cancelled): what the X11 tests of the hub's dialog commands share.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ui/DialogManager.h"
#include "platform/ui/tests/X11Kit.h"
#include "programs/vekmain/tests/StudioFixture.h"
#include "testkit/OutsideTool.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace vk_studio_test {

class CommandDialogX11Test : public StudioTest {
 protected:
  struct Shot {
    std::string server, path;
    bool written = false;
    int opened = 0;
  };
  static void TakeAndCancel(HWND dlg, void* context) {
    auto* shot = static_cast<Shot*>(context);
    ++shot->opened;
    uitest::PumpFor(500);
    shot->written = uitest::WriteScreenPng(shot->server, shot->path);
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  }
  // The command's dialog opens once over the sample and its picture is written to
  // pictures/<picture>.
  void ShootCommandDialog(UINT command, const std::string& picture) {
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
    Shot shot{server.Name(), folder + "/" + picture};
    SetModalDialogHook(&TakeAndCancel, &shot);
    Frame()->SendMessage(WM_COMMAND, command, 0);
    SetModalDialogHook(nullptr, nullptr);
    EXPECT_EQ(shot.opened, 1);
    EXPECT_TRUE(shot.written);
    // The studio and the display go before the server does.
    EndStudio();
    ShutDownDisplay();
    InitDisplay(DisplayKind::kHeadless);
  }
};

}  // namespace vk_studio_test
