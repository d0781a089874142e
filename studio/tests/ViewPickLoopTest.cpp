// The view's pick loop, as a tool asking which element it means runs it: the view's
// clicks become the loop's picks (a listed element hit near the click, or nothing on
// the right button), and they never reach the controller meanwhile.
#include <gtest/gtest.h>

#include <cmath>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "control/CommandTool.h"
#include "pattern/Shape.h"
#include "platform/ui/Message.h"
#include "studio/ViewPickLoop.h"
#include "studio/tests/ShowEverything.h"
#include "studio/tests/StudioWindowKit.h"

namespace {

class ViewPickLoopTest : public StudioWindowTest {
 protected:
  ShowEverything m_display;
};

TEST_F(ViewPickLoopTest, AClickOnAListedElementPicksItAndTheRightButtonNothing) {
  CVekDoc* doc = OpenStyle(SamplePath("Bodice.pac"));
  ASSERT_NE(doc, nullptr);
  CVekView* view = ViewOf(doc);
  CPatternData* style = doc->GetStyle();
  m_controller.AttachPatternData(style);
  const int32_t master = style->GetMasterPiece();
  // The longest line of the base size, and the view point of its middle.
  int32_t line = 0;
  float longest = 0, mx = 0, my = 0;
  for (int32_t n = 1; n <= style->GetMaxElementNumber(); ++n) {
    CShape shape;
    if (style->GetElementShape(PackElementId(n, master, 0), shape) == 0 || shape.GetType() != kGeomLine) continue;
    float p[4] = {};
    shape.GetPoints(p);
    const float length = std::hypot(p[2] - p[0], p[3] - p[1]);
    if (length > longest) longest = length, line = n, mx = (p[0] + p[2]) / 2, my = (p[1] + p[3]) / 2;
  }
  ASSERT_NE(line, 0);
  int vx = 0, vy = 0;
  view->GetPainter().WorldToView(mx, my, &vx, &vy);

  struct Row {
    const char* what;
    std::vector<std::pair<UINT, CPoint>> messages;
    bool picked;
  };
  const Row rows[] = {
      {"a move, then a click on the line", {{WM_MOUSEMOVE, CPoint(vx + 20, vy + 20)}, {WM_LBUTTONDOWN, CPoint(vx, vy + 1)}},
       true},
      {"a click beside everything waits; the right button ends it",
       {{WM_LBUTTONDOWN, CPoint(2, 2)}, {WM_RBUTTONDOWN, CPoint(vx, vy)}}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    m_controller.messages.clear();
    for (const auto& [message, at] : row.messages) view->PostMessage(message, 0, MAKELPARAM(at.x, at.y));
    CViewPickLoop loop(m_controller, *view);
    CCommandTool tool;
    CIntArray listed;
    listed.Add(line);
    const CGeoRef got = g_geometry.GetComponents(tool.PickInPiece(1, loop, master, listed), 1, 1);
    if (row.picked) {
      CPatternData* owner = nullptr;
      int32_t id = 0;
      ASSERT_NE(g_geometry.GetTagPoint(got, &owner, &id), 0);
      EXPECT_EQ(GetElementIdNumber(id), line);
    } else {
      EXPECT_TRUE(got.IsEmpty());
    }
    EXPECT_TRUE(m_controller.messages.empty()) << "the loop's clicks reached the controller";
  }
}

}  // namespace
