// Carrying pieces from a browse column: what a click takes by the on-net flag, what
// the size menu takes, mirrors toggling the records' flips, giving the pieces back,
// and putting them down as one undoable "Add".
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "draw/ViewTransform.h"
#include "layout/LayoutAddTool.h"
#include "layout/tests/LayoutSheetKit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/ui/Window.h"

namespace {

struct Carry : LayoutSheetKit {
  Carry() {
    pattern.Layer(2);
    Rectangle(200, 2, 0, 0, 20, 30);
    browse.LoadCurrentStyle();
    browse.SetOperationColumn(0);
    view.m_sheetLength = 600;
    view.m_sheetWidth = 160;
  }
  CLayoutAddTool* Start() {
    view.SetAddTool(std::make_unique<CLayoutAddTool>(&view));
    return view.GetAddTool();
  }
  std::vector<int> Available() const {
    std::vector<int> flags;
    for (int p = 0; p < browse.GetList(0)->GetCount(); ++p) flags.push_back(browse.GetPiece(0, p)->m_available);
    return flags;
  }
  std::vector<int> Positions(const CLayoutAddTool& tool) const {
    std::vector<int> positions;
    for (int i = 0; i < tool.GetRecords().GetSize(); ++i) positions.push_back(tool.GetRecords()[i].sourcePosition);
    return positions;
  }
};

TEST(LayoutAddToolTest, AClickTakesByTheOnNetFlag) {
  struct Row {
    const char* name;
    int16_t onNet;
    std::vector<int> positions;
    std::vector<int> available;
  };
  const Row rows[] = {
      {"on net: every size", 1, {0, 1, 2}, {0, 0, 0}},
      {"off: the last size only", 0, {2}, {1, 1, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Carry carry;
    carry.browse.SetOnNet(row.onNet);
    CLayoutAddTool* tool = carry.Start();
    const int32_t at[2] = {10, 10};
    tool->OnLButtonDown(0, at);
    ASSERT_EQ(carry.view.GetAddTool(), tool);
    EXPECT_EQ(tool->GetState(), 1);
    EXPECT_EQ(carry.Positions(*tool), row.positions);
    EXPECT_EQ(carry.Available(), row.available);
  }
}

TEST(LayoutAddToolTest, NothingToTakeEndsTheClickButNotTheMenu) {
  Carry carry;
  for (int p = 0; p < 3; ++p) carry.browse.GetPiece(0, p)->m_available = 0;
  const int32_t at[2] = {10, 10};
  carry.Start()->OnLButtonDown(0, at);
  EXPECT_EQ(carry.view.GetAddTool(), nullptr);
  CLayoutAddTool* tool = carry.Start();
  tool->TakePieces(-1);
  EXPECT_EQ(carry.view.GetAddTool(), tool);
  EXPECT_EQ(tool->GetState(), 0);
  // "All Size" takes every available piece whatever the flag; a position only its own.
  carry.browse.GetPiece(0, 0)->m_available = 1;
  carry.browse.GetPiece(0, 2)->m_available = 1;
  tool->TakePieces(-1);
  EXPECT_EQ(carry.Positions(*tool), (std::vector<int>{0, 2}));
}

TEST(LayoutAddToolTest, MirrorsToggleTheFlipsAndAGivenBackColumnIsWhole) {
  Carry carry;
  carry.browse.SetOnNet(1);
  CLayoutAddTool* tool = carry.Start();
  const int32_t at[2] = {10, 10};
  tool->OnLButtonDown(0, at);
  const CBoundBox before = tool->GetPieces()->GetBoundingBox();
  tool->OnKeyDown('X');
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tool->GetRecords()[i].flip2, 1);
  tool->OnKeyDown('x');
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tool->GetRecords()[i].flip2, 0);
  tool->OnKeyDown('Z');
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tool->GetRecords()[i].flip1, 1);
  tool->OnKeyDown('Z');
  const CBoundBox after = tool->GetPieces()->GetBoundingBox();
  EXPECT_NEAR(after.xmin, before.xmin, 1e-4);
  EXPECT_NEAR(after.ymax, before.ymax, 1e-4);
  tool->OnKeyDown(VK_SPACE);  // turned copies only
  tool->OnRButtonDown(0, at);
  EXPECT_EQ(carry.view.GetAddTool(), nullptr);
  EXPECT_EQ(carry.Available(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(carry.view.GetPlacedCount(), 0);
}

// The pieces follow the pointer with their centre kept on the sheet: a piece longer
// than the sheet ends on the sheet's end (the later rule wins), and in y the pieces
// may hang over the far edge until they have once been wholly on the sheet.
TEST(LayoutAddToolTest, FollowingThePointerKeepsThePiecesOnTheSheet) {
  Carry carry;
  // One world unit (cm) a pixel, y up: device (x, 160 - y).
  const DeviceRect device{0, 0, 600, 160};
  const WorldRect world{0, 0, 600, 160};
  carry.view.GetPainter().SetMapping(0, &device, &world);
  auto at = [](float x, float y) { return std::vector<int32_t>{static_cast<int32_t>(x), static_cast<int32_t>(160 - y)}; };
  CLayoutAddTool* tool = carry.Start();
  tool->OnLButtonDown(0, at(0, 0).data());  // the largest size: 22 x 30
  ASSERT_EQ(tool->GetState(), 1);
  struct Step {
    const char* name;
    float x, y;              // the pointer
    float cx, cy;            // where the pieces' centre goes
  };
  const Step steps[] = {
      {"over the far edge before ever being on: hangs over", 300, 158, 300, 158},
      {"wholly on the sheet once", 300, 100, 300, 100},
      {"over the far edge again: stops at it", 300, 170, 300, 145},
      {"past the start in x and below the sheet", -50, -20, 11, 15},
      {"past the end in x", 700, 80, 589, 80},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    tool->OnMouseMove(0, at(step.x, step.y).data());
    const FPoint c = tool->GetPieces()->GetCenter();
    EXPECT_NEAR(c.x, step.cx, 1.01);
    EXPECT_NEAR(c.y, step.cy, 1.01);
  }
  tool->OnKeyDown(VK_DELETE);

  // Longer than the sheet: centred at half its length, then lowered to the end minus it.
  carry.view.m_sheetLength = 15;
  tool = carry.Start();
  tool->OnLButtonDown(0, at(0, 0).data());
  tool->OnMouseMove(0, at(5, 80).data());
  const CBoundBox box = tool->GetPieces()->GetBoundingBox();
  EXPECT_NEAR(box.xmax, 15, 1e-3);
  EXPECT_LT(box.xmin, 0);
  tool->OnKeyDown(VK_DELETE);
}

// Keys pressed before the pieces ever followed the pointer draw no outline: there is
// none on the screen to take away, and one drawn would stay behind where the pieces
// lie in the pattern.
TEST(LayoutAddToolTest, NoOutlineBeforeTheFirstMove) {
  Carry carry;
  auto device = std::make_shared<CRecordingDevice>();
  CDC dc(device);
  carry.view.GetPainter().AttachDC(&dc);
  CLayoutAddTool* tool = carry.Start();
  const int32_t at[2] = {10, 10};
  tool->OnLButtonDown(0, at);
  for (UINT key : {static_cast<UINT>(VK_SPACE), static_cast<UINT>('X'), static_cast<UINT>('Z')}) tool->OnKeyDown(key);
  EXPECT_TRUE(device->CallsNamed("SetROP2").empty());
  const int32_t over[2] = {300, 200};
  tool->OnMouseMove(0, over);
  const size_t drawn = device->CallsNamed("SetROP2").size();
  EXPECT_GT(drawn, 0u);
  // From now on each key takes the outline away and draws it anew.
  tool->OnKeyDown(VK_SPACE);
  EXPECT_EQ(device->CallsNamed("SetROP2").size(), 3 * drawn);
  tool->OnKeyDown(VK_DELETE);
  carry.view.GetPainter().AttachDC(nullptr);
}

TEST(LayoutAddToolTest, PutDownIsOneUndoableAdd) {
  Carry carry;
  carry.browse.SetOnNet(1);
  CLayoutAddTool* tool = carry.Start();
  const int32_t at[2] = {10, 10};
  tool->OnLButtonDown(0, at);
  tool->OnKeyDown(VK_SPACE);
  // A view outside a document (no history): put down all the same. The window test
  // puts pieces down through the document's history.
  ASSERT_EQ(carry.view.GetHistory(), nullptr);
  const std::vector<FPoint> centres = [&] {
    std::vector<FPoint> c;
    for (int i = 0; i < tool->GetPieces()->GetCount(); ++i) c.push_back(tool->GetPieces()->GetAt(i)->GetRefLineCenter());
    return c;
  }();
  tool->OnKeyDown(VK_RETURN);
  EXPECT_EQ(carry.view.GetAddTool(), nullptr);
  ASSERT_EQ(carry.view.GetPlacedCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(carry.view.GetPlacedAt(i)->m_sourcePosition, i);
    EXPECT_EQ(carry.view.GetPlacedAt(i)->m_available, 0);
    EXPECT_NEAR(carry.view.GetPlacedAt(i)->GetRefLineCenter().x, centres[static_cast<size_t>(i)].x, 1e-4);
  }
  EXPECT_EQ(carry.Available(), (std::vector<int>{0, 0, 0}));
}

}  // namespace
