// The command context: its current and parent scripts, nested scripts, the shown
// pieces it saves and restores, and the feedback it starts and keeps over a change of
// the view.
#include <gtest/gtest.h>

#include <memory>

#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
#include "formula/PatternModel.h"
#include "geometry/GeometryEngine.h"
#include "testkit/PatternSamples.h"

namespace {

std::unique_ptr<CCommandScript> ScriptWithCommand(int16_t id) {
  auto s = std::make_unique<CCommandScript>();
  s->GetCommand().words[0] = id;
  return s;
}

TEST(CommandContextTest, CurrentAndParentScripts) {
  CCommandContext context;
  // A root script without a command is no current script.
  EXPECT_EQ(context.GetCurrentScript(), nullptr);
  EXPECT_EQ(context.GetParentScript(), nullptr);
  context.RedrawFeedback(1);  // nothing to redraw, nothing happens

  context.PushScript(ScriptWithCommand(7));
  CCommandScript* first = context.GetCurrentScript();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetCommandId(), 7);
  EXPECT_EQ(context.GetParentScript(), context.GetRootScript());  // even without its command

  context.PushScript(ScriptWithCommand(8));
  EXPECT_EQ(context.GetCurrentScript()->GetCommandId(), 8);
  EXPECT_EQ(context.GetParentScript(), first);

  context.PopScript();
  EXPECT_EQ(context.GetCurrentScript(), first);
  context.PopScript();
  context.PopScript();  // an empty stack stays empty
  EXPECT_EQ(context.GetNestedCount(), 0);
  EXPECT_EQ(context.GetCurrentScript(), nullptr);

  context.GetRootScript()->GetCommand().words[0] = 5;
  EXPECT_EQ(context.GetCurrentScript(), context.GetRootScript());
  // A nested script left on the stack goes with the context (the sanitizer checks).
  context.PushScript(ScriptWithCommand(9));
}

TEST(CommandContextTest, ShownPiecesAreSavedHiddenAndRestored) {
  TestPattern data;
  for (const char* name : {"S", "M", "L"}) data.GetPieceTable().AddPiece(name);
  for (int i = 1; i <= 3; ++i) data.GetPieceTable().SetPieceChecked(data.GetPieceTable().GetPieceIdAt(i), 1);
  data.GetPieceTable().RebuildShownList();
  const int32_t s = data.GetPieceTable().GetPieceIdAt(1), m = data.GetPieceTable().GetPieceIdAt(2), l = data.GetPieceTable().GetPieceIdAt(3);
  data.GetPieceTable().SetPieceShown(m, 0);
  CPatternModel model;
  model.SetPatternData(&data);
  CCommandContext context;
  context.SetModel(&model);

  CIntArray saved;
  saved.Add(99);  // emptied first
  ASSERT_EQ(context.SaveShownPieces(saved), 3);
  ASSERT_EQ(saved.GetSize(), 3);
  EXPECT_EQ(saved.GetAt(0), s);
  EXPECT_EQ(saved.GetAt(1), -m);
  EXPECT_EQ(saved.GetAt(2), l);

  context.HideAllPieces();
  EXPECT_FALSE(data.GetPieceTable().IsPieceShown(s));
  EXPECT_FALSE(data.GetPieceTable().IsPieceShown(l));
  EXPECT_EQ(context.RestoreShownPieces(saved), 3);
  EXPECT_TRUE(data.GetPieceTable().IsPieceShown(s));
  EXPECT_FALSE(data.GetPieceTable().IsPieceShown(m));
  EXPECT_TRUE(data.GetPieceTable().IsPieceShown(l));

  g_drawState.SetCurrentSize(static_cast<int16_t>(s));
  EXPECT_TRUE(context.IsCurrentPieceShown());
  g_drawState.SetCurrentSize(static_cast<int16_t>(m));
  EXPECT_FALSE(context.IsCurrentPieceShown());

  CCommandContext unbound;
  EXPECT_EQ(unbound.SaveShownPieces(saved), 0);
  EXPECT_EQ(saved.GetSize(), 0);
}

// Zoom or pan: the anchor and last points stay on the same world places.
TEST(CommandContextTest, FeedbackPointsFollowAChangeOfTheView) {
  CDevicePainter painter;
  const DeviceRect d{0, 0, 100, 100};
  const WorldRect w{0, 0, 10, 10};
  painter.SetMapping(0, &d, &w);
  CCommandContext context;
  context.SetPainter(&painter);
  context.GetRootScript()->GetCommand().words[0] = 1;
  CCommandScript& script = *context.GetRootScript();
  const int32_t anchor[2] = {20, 30};
  script.SetFeedbackMode(&painter, 3, anchor);
  script.m_last[0] = 60;
  script.m_last[1] = 50;
  context.SaveFeedbackPoints();
  const WorldRect zoomed{0, 0, 5, 5};  // twice as near
  painter.SetMapping(2, nullptr, &zoomed);
  context.RestoreFeedbackPoints();
  EXPECT_NEAR(script.m_anchor[0], 40, 1);
  EXPECT_NEAR(script.m_anchor[1], 60 - 100, 1);  // y down from the new window's top
  EXPECT_NEAR(script.m_last[0], 120, 1);
}

TEST(CommandContextTest, DragFeedbackStopsAtItsComponentRoom) {
  CPoolScope pool(g_geometry);
  CCommandContext context;
  context.GetRootScript()->GetCommand().words[0] = 1;
  std::vector<CGeoRef> points;
  for (int i = 0; i < CCommandContext::kDragRoom + 10; ++i) {
    const float x = static_cast<float>(i % 100), y = static_cast<float>(i / 100);
    points.push_back(g_geometry.MakePoint(&x, &y));
  }
  const CGeoRef many = g_geometry.MakeCompositeFromArray(points.data(), static_cast<int16_t>(points.size()));
  const int32_t at[2] = {0, 0};
  context.SetFeedbackFromElement(8, at, many);
  CCommandScript& script = *context.GetRootScript();
  EXPECT_EQ(script.m_feedbackMode, 8);
  EXPECT_EQ(CGeometryEngine::GetComponentCount(script.m_element), CCommandContext::kDragRoom);
  // Other modes start the script's feedback at the given point.
  const int32_t p[2] = {7, 9};
  context.SetFeedbackFromElement(1, p, many);
  EXPECT_EQ(script.m_feedbackMode, 1);
  EXPECT_EQ(script.m_anchor[0], 7);
}

}  // namespace
