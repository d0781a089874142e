// The drawn polylines and the length marks' tools: the corners a drawing stores (closed
// with Ctrl, held square with Shift, snapped to its first corner), the rectangle that
// deletes polylines, and the mark nearest a click deleted or given new texts, each one
// undo step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "base/Memory.h"
#include "marker/LayerParts.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markertools/CmdDrawLine.h"
#include "markertools/CmdLengthMark.h"
#include "markertools/tests/ToolKit.h"
#include "platform/ui/Input.h"
#include "platform/ui/WinDefs.h"

namespace {

using markertools::CCmdDrawLine;
using markertools::CCmdDrawLineDel;
using markertools::CCmdLabelLineDel;
using markertools::CCmdLabelLineMod;

std::string Bytes(CMarkerFile& file) {
  CFileStream out;
  out.OpenMemory();
  if (file.Save(out) != 0) return "<failed>";
  const auto bytes = out.Writer()->Bytes();
  return std::string(bytes.begin(), bytes.end());
}

class AnnotationTest : public tooltest::ToolTest {
 protected:
  void TearDown() override {
    UiInput::Key(VK_CONTROL, false);
    UiInput::Key(VK_SHIFT, false);
    CCmdLabelLineMod::SetTextAsker(nullptr);
    ToolTest::TearDown();
  }
  // The layer's polyline: its bed and corners.
  std::vector<FPoint> Polyline(int index, int32_t* bed = nullptr) {
    int32_t id = 0;
    FPoint* points = nullptr;
    int count = 0;
    std::vector<FPoint> out;
    if (Layer()->GetPolyline(index, &id, &points, &count) != 0) return out;
    out.assign(points, points + count);
    FreeMem(points);
    if (bed) *bed = id;
    return out;
  }
  void AddMark(int32_t bed, float position, const char* before, const char* after) {
    auto mark = std::make_unique<CLengthMark>();
    mark->m_kind = bed;
    mark->m_position = position;
    mark->m_firstText = before;
    mark->m_secondText = after;
    Layer()->GetLengthMarks().Insert(-1, std::move(mark));
  }
};

// One step of a drawing: an event at a marker point, with Ctrl or Shift held. A click
// takes the rubber's end, where the last move left it, as the next corner.
struct Step {
  int kind;
  float x, y;
  bool ctrl = false, shift = false;
};

TEST_F(AnnotationTest, TheCornersADrawingStores) {
  struct Row {
    const char* what;
    std::vector<Step> steps;
    std::vector<FPoint> stored;  // empty: nothing stored
  };
  const Row rows[] = {
      {"clicked corners, the right button's rubber end left out",
       {{EV_LDOWN, 10, 10}, {EV_MOVE, 50, 10}, {EV_LDOWN, 50, 10}, {EV_MOVE, 50, 40}, {EV_LDOWN, 50, 40},
        {EV_MOVE, 70, 60}, {EV_RDOWN, 70, 60}},
       {{10, 10}, {50, 10}, {50, 40}}},
      {"a single corner is dropped", {{EV_LDOWN, 10, 10}, {EV_MOVE, 40, 40}, {EV_RDOWN, 40, 40}}, {}},
      {"Ctrl closes the polyline on its first corner",
       {{EV_LDOWN, 10, 10}, {EV_MOVE, 50, 10}, {EV_LDOWN, 50, 10}, {EV_MOVE, 50, 40}, {EV_LDOWN, 50, 40},
        {EV_MOVE, 30, 30, true}},
       {{10, 10}, {50, 10}, {50, 40}, {10, 10}}},
      {"Shift with equal distances goes across the fabric, else along it",
       {{EV_LDOWN, 10, 10}, {EV_MOVE, 30, 30, false, true}, {EV_LDOWN, 30, 30}, {EV_MOVE, 60, 40, false, true},
        {EV_LDOWN, 60, 40}, {EV_RDOWN, 60, 40}},
       {{10, 10}, {10, 30}, {60, 30}}},
      {"near the first corner the end snaps to it from the fourth corner on",
       {{EV_LDOWN, 10, 10}, {EV_MOVE, 50, 10}, {EV_LDOWN, 50, 10}, {EV_MOVE, 50, 40}, {EV_LDOWN, 50, 40},
        {EV_MOVE, 13, 12}, {EV_LDOWN, 13, 12}, {EV_RDOWN, 13, 12}},
       {{10, 10}, {50, 10}, {50, 40}, {10, 10}}},
      {"with two corners it does not snap",
       {{EV_LDOWN, 10, 10}, {EV_MOVE, 50, 10}, {EV_LDOWN, 50, 10}, {EV_MOVE, 13, 12}, {EV_LDOWN, 13, 12},
        {EV_RDOWN, 13, 12}},
       {{10, 10}, {50, 10}, {13, 12}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    while (Layer()->GetPolylineCount() > 0) Layer()->RemovePolyline(0);
    const std::vector<COLORREF> clean = Pixels();
    const int16_t changes = g_markerWorkspace.GetChangeCount();
    CCmdDrawLine tool;
    for (const Step& s : row.steps) {
      UiInput::Key(VK_CONTROL, s.ctrl);
      UiInput::Key(VK_SHIFT, s.shift);
      Send(&tool, s.kind, s.x, s.y);
    }
    UiInput::Key(VK_CONTROL, false);
    UiInput::Key(VK_SHIFT, false);
    EXPECT_EQ(tool.GetState(), 0);
    EXPECT_TRUE(tool.GetCorners().empty());
    EXPECT_FALSE(tool.IsDone());  // ready for the next polyline
    if (row.stored.empty()) {
      EXPECT_EQ(Layer()->GetPolylineCount(), 0);
      EXPECT_TRUE(Pixels() == clean);  // the rubber is gone
      continue;
    }
    ASSERT_EQ(Layer()->GetPolylineCount(), 1);
    int32_t bed = 0;
    const std::vector<FPoint> got = Polyline(0, &bed);
    EXPECT_EQ(bed, 1);
    ASSERT_EQ(got.size(), row.stored.size());
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_FLOAT_EQ(got[k].x, row.stored[k].x) << k;
      EXPECT_FLOAT_EQ(got[k].y, row.stored[k].y) << k;
    }
    EXPECT_NE(g_markerWorkspace.GetChangeCount(), changes);  // counted for saving
    EXPECT_FALSE(Layer()->CanUndo());                          // but not undoable
  }
  // Idle, the right button and a Ctrl event end the tool.
  for (bool ctrl : {false, true}) {
    CCmdDrawLine tool;
    UiInput::Key(VK_CONTROL, ctrl);
    Send(&tool, ctrl ? EV_MOVE : EV_RDOWN, 20, 20);
    UiInput::Key(VK_CONTROL, false);
    EXPECT_TRUE(tool.IsDone()) << ctrl;
  }
}

// A drawn polyline is kept by the marker file: saved, read back and saved again it
// gives the same bytes.
TEST_F(AnnotationTest, ADrawnPolylineIsSavedAndReadBack) {
  CCmdDrawLine tool;
  for (const Step& s : {Step{EV_LDOWN, 10, 10}, Step{EV_MOVE, 40, 20}, Step{EV_LDOWN, 40, 20}, Step{EV_MOVE, 60, 60},
                        Step{EV_LDOWN, 60, 60}, Step{EV_RDOWN, 0, 0}})
    Send(&tool, s.kind, s.x, s.y);
  ASSERT_EQ(Layer()->GetPolylineCount(), 1);
  const std::string saved = Bytes(g_markerFile);
  CMarkerFile back;
  back.CreateLayers(1, kWidth, kLength);
  CFileStream in;
  ASSERT_TRUE(in.OpenBytes(saved.data(), saved.size()));
  ASSERT_EQ(back.Load(in), 0);
  EXPECT_TRUE(Bytes(back) == saved);
}

TEST_F(AnnotationTest, ARectangleDeletesThePolylinesWithACornerInside) {
  const FPoint inside[] = {{20, 20}, {45, 30}, {80, 90}};  // a corner in the rectangle
  const FPoint along[] = {{20, 10}, {70, 10}};             // on its lower side only
  const FPoint otherBed[] = {{35, 25}, {90, 95}};
  const FPoint away[] = {{150, 20}, {160, 30}};
  Layer()->AddPolyline(1, inside, 3);
  Layer()->AddPolyline(1, along, 2);
  Layer()->AddPolyline(2, otherBed, 2);
  Layer()->AddPolyline(1, away, 2);
  CCmdDrawLineDel tool;
  Send(&tool, EV_LDOWN, 30, 10);
  Send(&tool, EV_MOVE, 40, 20);
  Send(&tool, EV_MOVE, 60, 40);
  Send(&tool, EV_LDOWN, 60, 40);
  EXPECT_FALSE(tool.IsDone());  // ready for the next rectangle
  EXPECT_EQ(tool.GetState(), 0);
  ASSERT_EQ(Layer()->GetPolylineCount(), 2);
  EXPECT_FLOAT_EQ(Polyline(0)[0].x, 20);  // the one along the side
  EXPECT_FLOAT_EQ(Polyline(1)[0].x, 150);
  Send(&tool, EV_RDOWN, 60, 40);
  EXPECT_TRUE(tool.IsDone());
}

TEST_F(AnnotationTest, TheNearestMarkOfTheViewsBedIsDeletedInOneStep) {
  AddMark(1, 100, "a", "b");
  AddMark(1, 104, "c", "d");
  AddMark(2, 101, "e", "f");  // nearer, but on the other bed
  const std::string original = Bytes(g_markerFile);
  CCmdLabelLineDel tool;
  Send(&tool, EV_LDOWN, 110, 50);  // 6 from the nearest: no mark
  EXPECT_EQ(Layer()->GetLengthMarkCount(), 3);
  EXPECT_FALSE(Layer()->CanUndo());
  Send(&tool, EV_LDOWN, 101.5f, 50);
  ASSERT_EQ(Layer()->GetLengthMarkCount(), 2);
  int32_t kind = 0;
  float position = 0;
  CString before, after;
  ASSERT_EQ(Layer()->GetLengthMark(1, &kind, &position, &before, &after), 0);
  EXPECT_FLOAT_EQ(position, 104);
  EXPECT_FALSE(tool.IsDone());
  ASSERT_EQ(Layer()->Undo(), 0);
  EXPECT_TRUE(Bytes(g_markerFile) == original);
  Send(&tool, EV_RDOWN, 0, 0);
  EXPECT_TRUE(tool.IsDone());
}

TEST_F(AnnotationTest, AMarksTextsAreEditedInOneStep) {
  AddMark(1, 100, "a", "b");
  AddMark(1, 104, "c", "d");
  const std::string original = Bytes(g_markerFile);
  CString shownBefore, shownAfter;
  bool ok = false;
  CCmdLabelLineMod::SetTextAsker([&](CString* before, CString* after) {
    shownBefore = *before;
    shownAfter = *after;
    *before = "front";
    *after = "back";
    return ok;
  });
  CCmdLabelLineMod tool;
  Send(&tool, EV_LDOWN, 103, 50);  // cancelled
  EXPECT_STREQ(shownBefore, "c");
  EXPECT_STREQ(shownAfter, "d");
  EXPECT_FALSE(Layer()->CanUndo());
  ok = true;
  Send(&tool, EV_LDOWN, 103, 50);
  int32_t kind = 0;
  float position = 0;
  CString before, after;
  ASSERT_EQ(Layer()->GetLengthMark(2, &kind, &position, &before, &after), 0);
  EXPECT_STREQ(before, "front");
  EXPECT_STREQ(after, "back");
  ASSERT_EQ(Layer()->GetLengthMark(1, &kind, &position, &before, &after), 0);
  EXPECT_STREQ(before, "a");  // the other mark keeps its texts
  ASSERT_EQ(Layer()->Undo(), 0);
  EXPECT_TRUE(Bytes(g_markerFile) == original);
}

}  // namespace
