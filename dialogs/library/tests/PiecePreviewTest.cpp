// The piece preview: shape groups fitted with their margin (an empty list only
// black), the pattern mode limited to listed, ticked pieces, the element mode with the
// master piece and the reference, and the studio's background colour kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/SysAttr.h"
#include "dialogs/library/PiecePreview.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "platform/ui/Picture.h"

using uitest::PumpDialogs;

namespace {

std::unique_ptr<CShape> Line(float x1, float y1, float x2, float y2) {
  auto shape = std::make_unique<CShape>();
  const float xy[4] = {x1, y1, x2, y2};
  const int16_t count = 2;
  shape->SetGeometry(kGeomLine, xy, &count);
  shape->m_colour = 2;
  return shape;
}

class PiecePreviewTest : public libtest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(preview.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 160), &owner, 6499));
  }
  // Lit pixels in the left and right halves of the preview.
  std::pair<int, int> Lit() {
    PumpDialogs();
    int w = 0, h = 0;
    std::vector<DWORD> px = GetWindowPixels(preview.m_hWnd, &w, &h);
    int left = 0, right = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (px[static_cast<size_t>(y * w + x)] != 0) (x < w / 2 ? left : right) += 1;
    return {left, right};
  }
  int LitAll() {
    auto [l, r] = Lit();
    return l + r;
  }
  // A pattern of two pieces side by side: a square on the left (the master piece) and
  // one on the right.
  void MakePattern() {
    CPieceTable& pieces = pattern.GetPieceTable();
    left = pieces.AddPiece("Left");
    right = pieces.AddPiece("Right");
    pattern.SetMasterPiece(left);
    int number = 1;
    for (int piece : {left, right}) {
      const float x = piece == left ? 0.0f : 60.0f;
      for (auto& side : {Line(x, 0, x + 20, 0), Line(x + 20, 0, x + 20, 20), Line(x + 20, 20, x, 20), Line(x, 20, x, 0)})
        ASSERT_NE(pattern.AddElement(piece, 1, number++, *side), 0);
      pieces.SetPieceChecked(piece, 1);
      pieces.SetPieceShown(piece, 1);
    }
    pieces.RebuildShownList();
  }
  CPiecePreview preview;
  CPatternData pattern;
  int left = 0, right = 0;
};

TEST_F(PiecePreviewTest, GroupsAreFittedWithTheirMarginAndNoGroupsShowBlack) {
  const uint32_t back = 0xC8D0D4;
  g_elementFilter.SetBackColor(back);
  EXPECT_EQ(preview.GetMode(), CPiecePreview::kModeGroups);  // a new preview draws its groups
  EXPECT_EQ(LitAll(), 0);
  CShapeGroup group;
  group.AddShape(Line(0, 0, 10, 4));
  group.AddShape(Line(0, 4, 10, 0));
  preview.AddShapeGroup(group);
  group.Clear();  // the preview holds its own copy
  EXPECT_GT(LitAll(), 0);
  const CBoundBox& shown = preview.GetShownBox();
  EXPECT_FLOAT_EQ(shown.xmin, -5);
  EXPECT_FLOAT_EQ(shown.ymin, -5);
  EXPECT_FLOAT_EQ(shown.xmax, 15);
  EXPECT_FLOAT_EQ(shown.ymax, 9);
  EXPECT_EQ(g_elementFilter.GetBackColor(), back);  // the studio's colour after the paint
  std::string png = std::string(VK_TEST_PROGRAM_DIR) + "/../library_piece_preview.png";
  EXPECT_TRUE(WriteWindowPng(preview.m_hWnd, png.c_str()));
  preview.ClearShapeGroups();
  EXPECT_EQ(preview.GetGroups().GetSize(), 0);
  EXPECT_EQ(LitAll(), 0);
  g_elementFilter.SetBackColor(0);
}

TEST_F(PiecePreviewTest, ThePatternModeDrawsTheListedTickedPieces) {
  MakePattern();
  preview.SetPattern(&pattern);
  EXPECT_EQ(preview.GetMode(), CPiecePreview::kModePattern);
  struct Row {
    const char* name;
    std::vector<int> ids;
    bool untickRight;
    bool leftLit, rightLit;
  };
  const Row rows[] = {{"no ids: nothing", {}, false, false, false},
                      {"the left piece", {left}, false, true, false},
                      {"both", {left, right}, false, true, true},
                      {"the right one not ticked", {left, right}, true, true, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CIntArray ids;
    for (int id : r.ids) ids.Add(id);
    preview.SetPieceIds(ids);
    pattern.GetPieceTable().SetPieceChecked(right, r.untickRight ? 0 : 1);
    preview.Invalidate();
    auto [l, rt] = Lit();
    EXPECT_EQ(l > 0, r.leftLit);
    EXPECT_EQ(rt > 0, r.rightLit);
  }
}

TEST_F(PiecePreviewTest, TheElementModeShowsTheMasterPieceAndTheReference) {
  MakePattern();
  preview.SetPattern(&pattern);
  const float box[4] = {-5, -5, 95, 25};
  preview.SetWorldBox(box);
  EXPECT_EQ(preview.GetMode(), CPiecePreview::kModeElement);
  auto [l, r] = Lit();
  EXPECT_GT(l, 0);  // the master piece
  EXPECT_EQ(r, 0);  // no other piece
  const float x1 = 70, y1 = 5, x2 = 80, y2 = 15;
  preview.SetGeoRef(g_geometry.MakeLineXY(&x1, &y1, &x2, &y2));
  preview.Invalidate();
  std::tie(l, r) = Lit();
  EXPECT_GT(r, 0);  // the reference, beside the right piece
  EXPECT_FLOAT_EQ(preview.GetShownBox().xmin, -5);  // the box as given, no margin
}

}  // namespace
