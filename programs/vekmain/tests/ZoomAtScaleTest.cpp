// The zoom window at a typed scale on the headless studio: a click and a scale typed in
// the status-bar input set the view's window from the click at that scale, and the
// command waits for the next window.
#include <gtest/gtest.h>

#include <cstring>

#include "base/StatusText.h"
#include "control/ControllerMessages.h"
#include "control/DesignController.h"
#include "formula/CommandScript.h"
#include "programs/vekmain/ZoomAtScale.h"
#include "programs/vekmain/tests/StudioFixture.h"

namespace {

using namespace vk_studio_test;

class ZoomAtScaleTest : public StudioTest {
 protected:
  static void Pump() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }
  CVekView* View() const {
    CMDIChildWnd* child = Frame() ? Frame()->MDIGetActive() : nullptr;
    return child ? dynamic_cast<CVekView*>(child->GetActiveView()) : nullptr;
  }
  void Type(const char* text) {
    std::strcpy(g_statusText.m_keyInText, text);
    Frame()->SendMessage(CMainFrame::kReplyMessage, kInputKeyIn, VK_RETURN);
    Pump();
  }
  // A click in the view's client area, at device (x, y).
  void Click(int x, int y) {
    View()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    View()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    Pump();
  }
};

TEST_F(ZoomAtScaleTest, APointAndAScaleSetTheWindowAndTheCommandWaitsForTheNext) {
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  ASSERT_NE(View(), nullptr);
  Frame()->SendMessage(WM_COMMAND, 12114, 0);
  Pump();
  CCommandScript* script = g_designController.GetCurrentScript();
  ASSERT_NE(script, nullptr);
  ASSERT_EQ(script->GetCommandId(), 12114);

  CDevicePainter& painter = View()->GetPainter();
  const DeviceRect device = painter.GetDeviceRect();
  const WorldRect before = painter.GetWorldWindow();
  Click(5, 5);
  ASSERT_EQ(script->m_currentStep, 1) << "the point taken, the scale asked";
  Type("2");

  const WorldRect after = painter.GetWorldWindow();
  const float perPixel = kScreenPixelWidth / 2 / kZoomAtScaleReduction;
  EXPECT_NEAR(after.x1 - after.x0, static_cast<float>(device.right - device.left) * perPixel, 1e-3f);
  EXPECT_NEAR(after.y1 - after.y0, static_cast<float>(device.bottom - device.top) * perPixel, 1e-3f);
  // The window starts near the click, at the view's top left before the zoom.
  const float slack = (before.x1 - before.x0) * 0.05f;
  EXPECT_NEAR(after.x0, before.x0, slack);
  EXPECT_NEAR(after.y0, before.y1, slack);
  // The command starts again at its first step for the next window.
  ASSERT_EQ(g_designController.GetCurrentScript(), script);
  EXPECT_EQ(script->m_currentStep, 0);

  // A scale of 0 leaves the window as it is, and the command still waits.
  Click(5, 5);
  Type("0");
  const WorldRect kept = painter.GetWorldWindow();
  EXPECT_FLOAT_EQ(kept.x0, after.x0);
  EXPECT_FLOAT_EQ(kept.x1, after.x1);
  EXPECT_EQ(g_designController.GetCurrentScript(), script);
  while (g_designController.GetCurrentScript() != nullptr) g_designController.EndCommand();
}

}  // namespace
