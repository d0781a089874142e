// A placed piece cut along a line across its bed: the parts, their numbering, the one
// undo step, and the cuts that are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markertools/CmdCutPartByLn.h"
#include "markertools/CmdPartCut.h"
#include "pattern/Shape.h"

namespace {

using markertools::CutPieceAcrossBed;

// The zero-filled link record set under kLinkAttach goes with the geometry on every outline
// element built here. SetGeometry's result is checked with EXPECT because gtest's ASSERT macros
// can't be used in a function that returns a value.
std::unique_ptr<CShape> NetLine(float x1, float y1, float x2, float y2) {
  auto s = std::make_unique<CShape>();
  const float p[4] = {x1, y1, x2, y2};
  EXPECT_EQ(s->SetGeometry(kGeomLine, p, nullptr), 0);
  std::vector<uint8_t> rec(LinkRec::kSize38, 0);
  s->SetLink(kLinkAttach, rec.data());
  return s;
}

// Each side starts where the one before it ended and the last returns to (x0, y0), so the four
// lines form one closed outline: bottom, right, top, left.
void Rectangle(CShapeGroup& g, float x0, float y0, float x1, float y1) {
  g.AddShape(NetLine(x0, y0, x1, y0));
  g.AddShape(NetLine(x1, y0, x1, y1));
  g.AddShape(NetLine(x1, y1, x0, y1));
  g.AddShape(NetLine(x0, y1, x0, y0));
}

// Five points for four corners: the first is repeated at the end to close the polygon.
std::vector<FPoint> Box(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// The file owns the layer and the style, which own the pieces; the pointers kept here only borrow
// them. x runs along the bed, so a cut across it is a line of constant x.
class CutAcrossBedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file.Reset();
    file.CreateLayers(1, 100, 300);
    file.SetCurrentLayerNumber(1);
    layer = file.GetCurrentLayer();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the layer
    // without checking it again.
    ASSERT_NE(layer, nullptr);
    auto owned = std::make_unique<CMarkerStyle>();
    style = owned.get();
    style->SetStyleNumber(1);
    file.AddStyle(std::move(owned));
    stylePiece = NewStylePiece(1, 0);
    obstacle = Place(stylePiece, 1, 0, 10, 100, 30);  // the bed's used end is 100
    // Serial 1 is the obstacle's and 2 is the one each test gives its target, so the parts of a
    // cut must be numbered from 3 on.
    file.SetLastSerialNumber(2);
  }

  // The raw pointer is taken before the move, since the style owns the piece afterwards. No id is
  // set here; a test that needs a piece with an id sets it itself.
  CStylePiece* NewStylePiece(int32_t number, int32_t level) {
    auto owned = std::make_unique<CStylePiece>();
    CStylePiece* p = owned.get();
    CPieceKey key;
    key.Set(1, number, 1, 1);
    p->SetKey(key);
    p->SetLevel(level);
    p->SetUsed(true);
    p->SetLayerUsed(1, 1);
    style->AddPiece(std::move(owned));
    return p;
  }

  // The net lines, both outlines and the grain line's box all describe the same rectangle, so a
  // piece has no allowance before it is cut.
  CPlacedPiece* Place(CStylePiece* sp, int32_t serial, float x0, float y0, float x1, float y1) {
    auto owned = std::make_unique<CPlacedPiece>();
    CPlacedPiece* p = owned.get();
    p->SetKey(sp->GetKey());
    p->SetSerialNumber(serial);
    p->SetBedNumber(1);
    p->SetLayerNumber(1);
    p->SetPlaced(true);
    p->SetStylePiece(sp);
    Rectangle(*p, x0, y0, x1, y1);
    const std::vector<FPoint> o = Box(x0, y0, x1, y1);
    p->SetOutline(int(o.size()), o.data());
    p->SetOutline2(int(o.size()), o.data());
    const float box[4] = {x0, y0, x1, y1};
    p->BuildGrainLine((x0 + x1) / 2, (y0 + y1) / 2, box);
    layer->AddPiece(std::move(owned));
    return p;
  }

  // A cut piece stays in the layer but is no longer placed. The target is also left out by
  // pointer, because after an undo it is placed again and would otherwise count as a part.
  std::vector<CPlacedPiece*> PlacedParts() const {
    std::vector<CPlacedPiece*> parts;
    for (int i = 0; i < layer->GetPieceCount(); ++i) {
      CPlacedPiece* p = layer->GetPieces().GetAt(i);
      if (p != obstacle && p != target && p->IsPlaced()) parts.push_back(p);
    }
    return parts;
  }

  CMarkerFile file;
  CMarkerLayer* layer = nullptr;
  CMarkerStyle* style = nullptr;
  CStylePiece* stylePiece = nullptr;
  CPlacedPiece* obstacle = nullptr;
  CPlacedPiece* target = nullptr;
};

TEST_F(CutAcrossBedTest, CutAtTheUsedEndMakesTwoPartsInOneUndoStep) {
  target = Place(stylePiece, 2, 90, 40, 110, 60);
  // Read before the cut, as the expected ids and counts below are relative to these values.
  const int32_t pairs = file.GetHighestPairNumber();
  const int pieces = layer->GetPieceCount(), styles = style->GetPieceCount();
  ASSERT_EQ(CutPieceAcrossBed(file, *layer, target, 0, 1), 0);

  EXPECT_FALSE(target->IsPlaced());
  int32_t record[4];
  target->GetCutRecord(record);
  EXPECT_EQ(record[0], 1);
  float fraction = 0;
  // The second slot holds the bits of a float, so they are copied rather than converted. The cut
  // at x 100 lies halfway along a piece from 90 to 110, hence 0.5.
  std::memcpy(&fraction, &record[1], sizeof fraction);
  EXPECT_FLOAT_EQ(fraction, 0.5f);
  const std::vector<CPlacedPiece*> parts = PlacedParts();
  ASSERT_EQ(parts.size(), 2u);
  const float expect[2][2] = {{90, 100}, {100, 110}};
  bool seen[2] = {false, false};
  // The order of the parts is not assumed: each box is compared with both expected ranges, and
  // each range must be found.
  for (CPlacedPiece* q : parts) {
    const CBoundBox box = q->GetBoundingBox();
    for (int k = 0; k < 2; ++k)
      if (std::fabs(box.xmin - expect[k][0]) < 0.01f && std::fabs(box.xmax - expect[k][1]) < 0.01f) seen[k] = true;
    ASSERT_NE(q->GetStylePiece(), nullptr);
    EXPECT_EQ(q->GetStylePiece()->GetLevel(), 1);
    EXPECT_EQ(q->GetStylePiece()->GetParentId(), pairs + 1);  // the source got an id first
    EXPECT_GT(q->GetSerialNumber(), 2);
  }
  EXPECT_TRUE(seen[0] && seen[1]);
  // A piece never cut: ids pair counter + 3 and + 4, the counter grows by 4.
  EXPECT_EQ(parts[0]->GetStylePieceId() + parts[1]->GetStylePieceId(), 2 * pairs + 7);
  EXPECT_EQ(file.GetHighestPairNumber(), pairs + 4);
  EXPECT_EQ(style->GetPieceCount(), styles + 2);

  ASSERT_EQ(layer->Undo(), 0);
  EXPECT_TRUE(target->IsPlaced());
  EXPECT_EQ(layer->GetPieceCount(), pieces);
  EXPECT_EQ(style->GetPieceCount(), styles);
  EXPECT_EQ(PlacedParts().size(), 0u);
}

TEST_F(CutAcrossBedTest, APartCutAgainNumbersFromThePairCounter) {
  // A style piece of level 1 with an id of its own stands for a part left by an earlier cut.
  CStylePiece* part = NewStylePiece(2, 1);
  part->SetId(5);
  target = Place(part, 2, 90, 40, 110, 60);
  target->SetPairMode(1);
  const int32_t pairs = file.GetHighestPairNumber();
  ASSERT_EQ(CutPieceAcrossBed(file, *layer, target, 5, 1), 0);  // at x 95
  const std::vector<CPlacedPiece*> parts = PlacedParts();
  ASSERT_EQ(parts.size(), 2u);
  // The ids are pair counter + 1 and + 2, which add up to 2 * pairs + 3. The source already has id
  // 5, so none is spent on it and the parts name 5 as their parent.
  EXPECT_EQ(parts[0]->GetStylePieceId() + parts[1]->GetStylePieceId(), 2 * pairs + 3);
  EXPECT_EQ(parts[0]->GetStylePiece()->GetParentId(), 5);
  EXPECT_EQ(parts[0]->GetPairMode(), 2);
  EXPECT_EQ(file.GetHighestPairNumber(), pairs + 2);
}

TEST_F(CutAcrossBedTest, RefusedCutsRecordNothing) {
  target = Place(stylePiece, 2, 90, 40, 110, 60);
  struct Row {
    const char* what;
    float distance;
    int bed;
  };
  // The line lies at the used end less the distance: 100 - 20 = 80 and 100 - (-15) = 115, both
  // outside the piece's 90 to 110.
  const Row rows[] = {
      {"the line before the piece", 20, 1},    // x 80
      {"the line beyond the piece", -15, 1},   // x 115
      {"a bed the piece is not on", 0, 2},     // no used end: x 0
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const int32_t steps = layer->GetStepCount(), pairs = file.GetHighestPairNumber();
    EXPECT_EQ(CutPieceAcrossBed(file, *layer, target, row.distance, row.bed), 1);
    // A refusal must leave neither an undo step nor used-up pair numbers behind.
    EXPECT_EQ(layer->GetStepCount(), steps);
    EXPECT_EQ(file.GetHighestPairNumber(), pairs);
    EXPECT_TRUE(target->IsPlaced());
  }
  // This distance and bed were accepted in the first test, so only the missing style piece can
  // cause the refusal.
  target->SetStylePiece(nullptr);
  EXPECT_EQ(CutPieceAcrossBed(file, *layer, target, 0, 1), 1);
}

// The cut along the dialog's line: a drawn line across the piece, with an allowance.
TEST_F(CutAcrossBedTest, CutAlongTheDialogsLine) {
  target = Place(stylePiece, 2, 90, 40, 110, 60);
  markertools::PieceCutAnswer answer;
  answer.lineDefined = true;
  const float line[4] = {96, 70, 96, 30};  // downwards: the right part is at smaller x
  std::memcpy(answer.line, line, sizeof line);
  answer.allowance = 1.0f;  // centimetres, the display unit here
  const int32_t pairs = file.GetHighestPairNumber();
  ASSERT_EQ(markertools::CutPieceAlongLine(file, *layer, target, answer), 0);
  EXPECT_FALSE(target->IsPlaced());
  const std::vector<CPlacedPiece*> parts = PlacedParts();
  ASSERT_EQ(parts.size(), 2u);
  // Each part's nested outline stands 1.0 beyond the cut on its own side.
  float edges[2];
  for (int k = 0; k < 2; ++k) {
    const CBoundBox box = parts[size_t(k)]->GetBoundingBox();
    // The part that keeps the piece's left end at 90 is measured at its right edge, the other at
    // its left edge. With the line at x 96 and an allowance of 1 these are 97 and 95, so the parts
    // overlap by 2.
    edges[k] = std::fabs(box.xmin - 90) < 0.01f ? box.xmax : box.xmin;
  }
  std::sort(edges, edges + 2);
  EXPECT_NEAR(edges[0], 95, 0.01f);
  EXPECT_NEAR(edges[1], 97, 0.01f);
  EXPECT_EQ(file.GetHighestPairNumber(), pairs + 4);
  ASSERT_EQ(layer->Undo(), 0);
  EXPECT_TRUE(target->IsPlaced());
  EXPECT_EQ(PlacedParts().size(), 0u);

  struct Row {
    const char* what;
    bool defined;
    int16_t region;
  };
  // Each row changes one thing from the cut that succeeded above: the first takes away the line,
  // the second restores it and sets the region kind.
  const Row refused[] = {{"no line drawn", false, 0}, {"a piece kept against a fabric edge", true, 1}};
  for (const Row& row : refused) {
    SCOPED_TRACE(row.what);
    answer.lineDefined = row.defined;
    target->SetRegionKind(row.region);
    const int32_t steps = layer->GetStepCount();
    EXPECT_EQ(markertools::CutPieceAlongLine(file, *layer, target, answer), 1);
    EXPECT_EQ(layer->GetStepCount(), steps);
    EXPECT_TRUE(target->IsPlaced());
  }
}

}  // namespace
