// Commands of the studio's menus run on the headless studio as a user runs them: the
// zoom window at a typed scale (a click and a scale typed in the status-bar input set
// the view's window from the click at that scale, and the command waits for the next
// window) and a measure between two clicked points (listed in the key-in bar).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/StatusText.h"
#include "base/SysAttr.h"
#include "control/ControllerMessages.h"
#include "control/DesignController.h"
#include "formula/CommandScript.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PieceTable.h"
#include "studio/StyleFile.h"
#include "tools/piece/PieceTool.h"
#include "platform/ui/Picture.h"
#include "programs/vekmain/ZoomAtScale.h"
#include "programs/vekmain/tests/StudioFixture.h"
#include "studio/KeyInBar.h"
#include "studio/StudioController.h"

namespace {

using namespace vk_studio_test;

class ScriptedCommandsTest : public StudioWordsTest {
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
  void Click(const CPoint& p) { Click(p.x, p.y); }
  void RightClick() {
    View()->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    View()->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    Pump();
  }
  std::vector<DWORD> Pixels() const {
    int width = 0, height = 0;
    return GetWindowPixels(View()->GetSafeHwnd(), &width, &height);
  }
  // The view painted again from scratch, as after another window covered it.
  std::vector<DWORD> Repainted() const {
    View()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump();
    return Pixels();
  }
  // A 10 x 10 square of four lines drawn beside the pattern into the current piece,
  // and the view's window put about it; the middles of its edges in device points.
  std::vector<CPoint> SquareBesideThePattern() const {
    CDevicePainter& painter = View()->GetPainter();
    // Drawn into the size the view shows, whatever an earlier test left current.
    g_drawState.SetCurrentSize(static_cast<int16_t>(View()->GetStyle()->GetPieceTable().GetCurrentPiece()));
    const WorldRect fitted = painter.GetWorldWindow();
    const float x0 = fitted.x1 + 50, y0 = fitted.y0;
    const FPoint corners[4] = {{x0, y0}, {x0 + 10, y0}, {x0 + 10, y0 + 10}, {x0, y0 + 10}};
    const int16_t saved = g_geometry.GetCommitMode();
    g_geometry.SetCommitMode(1);
    for (int i = 0; i < 4; ++i) {
      FPoint a = corners[i], b = corners[(i + 1) % 4];
      g_geometry.AddToPattern(&g_designController, g_geometry.MakeLineXY(&a.x, &a.y, &b.x, &b.y), 0);
    }
    g_geometry.SetCommitMode(saved);
    const DeviceRect device = painter.GetDeviceRect();
    const WorldRect around{x0 - 10, y0 - 10, x0 + 20, y0 + 20};
    painter.SetMapping(0, &device, &around);
    std::vector<CPoint> out;
    for (int i = 0; i < 4; ++i) {
      int x = 0, y = 0;
      painter.WorldToView((corners[i].x + corners[(i + 1) % 4].x) / 2, (corners[i].y + corners[(i + 1) % 4].y) / 2, &x, &y);
      out.emplace_back(x, y);
    }
    return out;
  }
};

TEST_F(ScriptedCommandsTest, APointAndAScaleSetTheWindowAndTheCommandWaitsForTheNext) {
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  ASSERT_NE(View(), nullptr);
  Frame()->SendMessage(WM_COMMAND, 12114, 0);
  Pump();
  CCommandScript* script = g_designController.GetCurrentScript();
  ASSERT_NE(script, nullptr);
  ASSERT_EQ(script->GetCommandId(), 12114);

  CDevicePainter& painter = View()->GetPainter();
  const WorldRect before = painter.GetWorldWindow();
  Click(5, 5);
  ASSERT_EQ(script->m_currentStep, 1) << "the point taken, the scale asked";
  Type("2");

  const WorldRect after = painter.GetWorldWindow();
  // The view's size as the zoom found it (a layout may have changed it since the start).
  const DeviceRect device = painter.GetDeviceRect();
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

TEST_F(ScriptedCommandsTest, TwoClickedPointsAreMeasuredInTheKeyInBarAndTheNextMeasureIsAsked) {
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  ASSERT_NE(View(), nullptr);
  Frame()->SendMessage(WM_COMMAND, 12408, 0);
  Pump();
  CCommandScript* script = g_designController.GetCurrentScript();
  ASSERT_NE(script, nullptr);
  ASSERT_EQ(script->GetCommandId(), 12408);
  EXPECT_STRNE(g_statusText.m_prompt, "");
  CKeyInBar& bar = Frame()->m_keyInBar;
  bar.GetValues().Clear();
  Click(20, 20);
  Click(220, 160);
  EXPECT_EQ(bar.GetMeasureMode(), 1);
  EXPECT_EQ(g_sysAttr.m_words[kWordKeyInBarMode], 3) << "the bar shows the measurement";
  EXPECT_EQ(g_sysAttr.m_words[kWordKeyInBarShown], 1);
  Frame()->OnIdleBars();  // the bar is shown with the next layout
  EXPECT_TRUE(bar.IsWindowVisible());
  // Some size has the straight distance between two points 200 pixels apart.
  float largest = 0;
  for (int k = 0; k < CKeyInValues::kMaxSizes; ++k) largest = std::max(largest, bar.GetValues().v[2][k]);
  EXPECT_GT(largest, 0.0f);
  // The measure starts again for the next two points.
  ASSERT_EQ(g_designController.GetCurrentScript(), script);
  EXPECT_EQ(script->m_currentStep, 0);
  while (g_designController.GetCurrentScript() != nullptr) g_designController.EndCommand();
}

// The seam allowance's outline is worked out again and drawn when the view is
// painted while the command runs past its outline step (a paint wipes the preview).
TEST_F(ScriptedCommandsTest, ARepaintDrawsTheSeamOutlineAgain) {
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  ASSERT_NE(View(), nullptr);
  const std::vector<CPoint> edges = SquareBesideThePattern();
  Repainted();
  Frame()->SendMessage(WM_COMMAND, 11801, 0);
  Pump();
  CCommandScript* script = g_designController.GetCurrentScript();
  ASSERT_NE(script, nullptr);
  for (const CPoint& p : edges) Click(p);  // the outline
  RightClick();
  Click(edges[0]);  // the bottom edge gets a width of its own
  RightClick();
  Type("2");
  ASSERT_EQ(script->m_currentStep, 5) << "the corners are asked";
  g_pieceTool.m_seamOutline = CGeoRef{};
  Repainted();
  EXPECT_EQ(CGeometryEngine::GetComponentCount(g_pieceTool.m_seamOutline), 4) << "the paint drew no seam outline";
  while (g_designController.GetCurrentScript() != nullptr) g_designController.EndCommand();
}

// The part being match-moved is on screen after a paint while the command waits for
// the click that slides it.
TEST_F(ScriptedCommandsTest, ARepaintKeepsTheMatchMovedPart) {
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  ASSERT_NE(View(), nullptr);
  const std::vector<CPoint> edges = SquareBesideThePattern();
  const std::vector<DWORD> plain = Repainted();
  Frame()->SendMessage(WM_COMMAND, 10417, 0);
  Pump();
  CCommandScript* script = g_designController.GetCurrentScript();
  ASSERT_NE(script, nullptr);
  Click(edges[0]);  // the bottom edge moves
  RightClick();
  Click(edges[0]);  // the source line and point
  Click(edges[0]);
  Click(edges[1]);  // onto the right edge
  Click(edges[1]);
  ASSERT_EQ(script->m_currentStep, 6) << "the sliding click is asked";
  // The picks' own marks go with the paint; the moved part stays.
  const std::vector<DWORD> repainted = Repainted();
  ASSERT_EQ(repainted.size(), plain.size());
  size_t shown = 0;
  for (size_t i = 0; i < plain.size(); ++i) shown += repainted[i] != plain[i] ? 1 : 0;
  EXPECT_GT(shown, 20u) << "the paint lost the moved part";
  while (g_designController.GetCurrentScript() != nullptr) g_designController.EndCommand();
}

}  // namespace
