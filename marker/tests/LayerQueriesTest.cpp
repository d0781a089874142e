// The layer's piece queries, the placement-grid snap, the plaid and stripe match
// records with their undo, and the document-wide selections built on them.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "base/Memory.h"
#include "marker/LayerAction.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacementGrid.h"
#include "marker/StylePiece.h"

namespace {

// A layer of width 100 owned by a document, with pieces added by Add.
class LayerFixture : public ::testing::Test {
 protected:
  LayerFixture() {
    m_file.CreateLayers(2, 100, 1000);
    m_layer = m_file.GetLayer(0);
  }
  // A 10 x 10 piece at (x, y) on `bed`; placed unless told otherwise.
  CPlacedPiece* Add(int32_t bed, float x, float y, bool placed = true, int32_t size = 1, int32_t set = 1) {
    auto* p = new CPlacedPiece;
    CPieceKey key;
    key.Set(1, 1, size, 1);
    p->SetKey(key);
    p->SetSerialNumber(++m_serial);
    p->SetBedNumber(bed);
    p->SetSetNumber(set);
    p->SetLayerNumber(1);
    p->SetPlaced(placed);
    const FPoint box[4] = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}};
    p->SetOutline(4, box);
    m_layer->AddPiece(std::unique_ptr<CPlacedPiece>(p));
    return p;
  }
  static void SetMainGrid(CPlacedPiece* p, float x, float y, int16_t xFlag, int16_t yFlag, int16_t first,
                          int16_t second) {
    CGridPoint g;
    const int16_t numbers[2] = {first, second};
    g.SetAll(x, y, FPoint{0, 0}, numbers);
    g.SetFlags(xFlag, yFlag);
    p->SetMainGridPoint(g);
  }
  void Grid(float spacing1, float spacing2) {
    CPlacementRules& rules = m_layer->GetRules();
    rules.SetRotations(1, 0, 2, 90);
    rules.SetOrigins(1, 0, 2, 0);
    if (spacing1 > 0) rules.SetSpacings(1, &spacing1);
    if (spacing2 > 0) rules.SetSpacings2(1, &spacing2);
  }
  const CMatchRecord* Record(int i) { return m_layer->GetMatchRecords().GetAt(i); }

  CMarkerFile m_file;
  CMarkerLayer* m_layer = nullptr;
  int32_t m_serial = 0;
};

TEST_F(LayerFixture, CountsAndTheFabricBand) {
  CPlacedPiece* bed1 = Add(1, 0, 10);
  CPlacedPiece* beyond = Add(1, 20, 120);  // wholly beyond the width
  CPlacedPiece* bed2 = Add(2, 40, 10);
  CPlacedPiece* beside = Add(0, 60, 10);
  Add(1, 80, 10, false);  // not placed: counted by none
  EXPECT_EQ(CLayerQueries(*m_layer).CountPiecesOnBeds(), 3);
  EXPECT_EQ(CLayerQueries(*m_layer).CountPiecesOffBeds(), 1);
  EXPECT_EQ(CLayerQueries(*m_layer).CountPiecesOnBed(1), 2);
  for (int bed : {1, 2, 3}) {
    SCOPED_TRACE(bed);
    // The piece beside the beds is "not on" every bed.
    EXPECT_EQ(CLayerQueries(*m_layer).CountPiecesNotOnBed(bed), 4 - CLayerQueries(*m_layer).CountPiecesOnBed(bed));
  }
  CPlacedPieceList inside, outside;
  EXPECT_EQ(CLayerQueries(*m_layer).SplitPiecesByWidth(inside, outside, 2), 2);
  EXPECT_EQ(inside.GetCount(), 1);
  EXPECT_EQ(inside.GetAt(0), bed2);  // bed 1's piece in the band: in neither list
  EXPECT_EQ(outside.GetAt(0), beyond);
  EXPECT_EQ(CLayerQueries(*m_layer).SplitPiecesByWidth(inside, outside, -1), 3);
  EXPECT_EQ(inside.IndexOf(beside), -1);
  EXPECT_EQ(inside.IndexOf(bed1), 0);
  // The furthest reach on bed 1 without bed1 itself: the piece beyond the width is
  // not inside, so nothing is left.
  EXPECT_EQ(CLayerQueries(*m_layer).GetBedLengthWithout(bed1, 1), 0.0f);
  Add(1, 30, 50);
  EXPECT_EQ(CLayerQueries(*m_layer).GetBedLengthWithout(bed1, 1), 40.0f);
  EXPECT_EQ(CLayerQueries(*m_layer).GetBedLengthWithout(bed1, 2), 0.0f);  // bed1 is not on bed 2
}

TEST_F(LayerFixture, PiecesOutsideTheUsedArea) {
  m_layer->Beds().SetBedLength(1, 50);
  Add(1, 0, 0);
  Add(1, 70, 0);  // beyond the used length
  Add(0, 90, 0);  // beside the beds: not counted
  EXPECT_EQ(CLayerQueries(*m_layer).CountPiecesOutsideUsedArea(), 1);
}

TEST_F(LayerFixture, PiecesOfAStylePieceAndOfASet) {
  auto* style = new CMarkerStyle;
  style->SetStyleNumber(1);
  style->SetSizeNames({CString("S")});
  const int32_t counts[1] = {2}, flags[2] = {0, 1};
  style->SetLayerSets(1, counts, 2, flags);
  m_file.AddStyle(std::unique_ptr<CMarkerStyle>(style));
  CStylePiece template_;
  CPlacedPiece* normal = Add(1, 0, 0, true, 1, 1);
  CPlacedPiece* reversed = Add(0, 20, 0, true, 1, 2);
  CPlacedPiece* other = Add(1, 40, 0, true, 1, 2);
  Add(1, 60, 0, false, 1, 2)->SetStylePiece(&template_);  // not placed
  normal->SetStylePiece(&template_);
  reversed->SetStylePiece(&template_);
  CPlacedPieceList list;
  EXPECT_EQ(CLayerQueries(*m_layer).FindPiecesOfStylePiece(&template_, list), 2);
  EXPECT_EQ(CLayerQueries(*m_layer).FindPiecesOfStylePiece(nullptr, list), 0);
  struct Row {
    int32_t flag;
    int state;
    const CPlacedPiece* expected;  // null: none
  };
  const Row rows[] = {{0, 2, normal},   {1, 2, reversed}, {1, 1, nullptr},
                      {1, 0, reversed}, {0, 0, nullptr},  {0, 3, nullptr}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.flag) + " in state " + std::to_string(row.state));
    const int n = CLayerQueries(*m_layer).FindPiecesOfSet(&template_, 1, row.flag, list, row.state);
    EXPECT_EQ(n, row.expected ? 1 : 0);
    if (row.expected) {
      EXPECT_EQ(list.GetAt(0), row.expected);
    }
  }
  EXPECT_EQ(CLayerQueries(*m_layer).FindPiecesOfSet(&template_, 2, 0, list, 2), 0);  // other side
  (void)other;
}

// Snapping to grids of every family pairing (origin, spacing and direction per row).
TEST(PlacementGridTest, SnapsToTheFamilies) {
  struct Row {
    const char* name;
    int16_t mode1, mode2;
    float angle1, angle2, origin1, origin2, spacing1, spacing2;
    float x, y;
    FPoint point;
    float offset1, offset2;
  };
  const Row rows[] = {
      {"horizontal only, y above", 1, 2, 0, 90, 0, 0, 2, 0, 5, 3, {5, 2}, 1, 0},
      {"horizontal only, y below", 1, 2, 0, 90, 0, 0, 2, 0, 5, -3, {5, -4}, 1, 0},
      // A point on a line below the origin stays on it, as one above does.
      {"horizontal only, on a line below", 1, 2, 0, 90, 0, 0, 2, 0, 5, -4, {5, -4}, 0, 0},
      {"horizontal only, on a line above", 1, 2, 0, 90, 0, 0, 2, 0, 5, 4, {5, 4}, 0, 0},
      {"vertical, on a line left of the origin", 2, 1, 90, 0, 1.5f, 0, 3, 0, -4.5f, 7, {-4.5f, 7}, 0, 0},
      {"vertical, just right of a line left of it", 2, 1, 90, 0, 1.5f, 0, 3, 0, -4.25f, 7, {-4.5f, 7}, 0.25f, 0},
      {"vertical only", 2, 1, 90, 0, 1.5f, 0, 3, 0, 10, 7, {7.5f, 7}, 2.5f, 0},
      {"second family alone", 1, 2, 0, 90, 0, 1, 0, 4, 10, 7, {9, 7}, 0, 1},
      {"horizontal and vertical", 1, 2, 0, 90, 0, 0, 2, 5, 12, 3, {10, 2}, 1, 2},
      {"vertical and horizontal", 2, 1, 90, 0, 0, 0, 5, 2, 12, 3, {10, 2}, 2, 1},
      {"45 degrees alone", 0, 2, 45, 90, 0, 0, 4, 0, 5, 2, {2, 2}, 3, 0},
      {"two horizontal families: no node", 1, 1, 0, 0, 0, 0, 2, 2, 5, 3, {5, 3}, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CMarkerLayer layer;
    CPlacementRules& rules = layer.GetRules();
    rules.SetRotations(row.mode1, row.angle1, row.mode2, row.angle2);
    rules.SetOrigins(1, row.origin1, 2, row.origin2);
    if (row.spacing1 > 0) rules.SetSpacings(1, &row.spacing1);
    if (row.spacing2 > 0) rules.SetSpacings2(1, &row.spacing2);
    float o1 = -9, o2 = -9;
    FPoint point;
    EXPECT_EQ(SnapToPlacementGrid(&layer, row.x, row.y, &o1, &o2, &point), 0);
    EXPECT_NEAR(point.x, row.point.x, 1e-4);
    EXPECT_NEAR(point.y, row.point.y, 1e-4);
    EXPECT_NEAR(o1, row.offset1, 1e-4);
    EXPECT_NEAR(o2, row.offset2, 1e-4);
  }
  // Without rules, or without a layer, the point comes back unchanged.
  CMarkerLayer plain;
  float o1 = 7, o2 = 7;
  FPoint point;
  SnapToPlacementGrid(&plain, 3, 4, &o1, &o2, &point);
  EXPECT_EQ(point, (FPoint{3, 4}));
  EXPECT_EQ(o1, 0.0f);
  SnapToPlacementGrid(nullptr, 3, 4, &o1, &o2, &point);
  EXPECT_EQ(point, (FPoint{3, 4}));
}

TEST(PlacementGridTest, LinesOfOneDirectionDoNotMeet) {
  FPoint out{1, 1};
  EXPECT_EQ(IntersectGridLines(2, 0, 5, 0, &out), 1);
  EXPECT_EQ(IntersectGridLines(2, 0, 5, 90, &out), 0);
  EXPECT_EQ(out, (FPoint{5, 2}));
}

TEST_F(LayerFixture, SetMatchValueIsUndoable) {
  m_layer->SetMatchValue(3, 1, 1, 1, 2.5f);
  ASSERT_EQ(m_layer->GetMatchRecords().GetCount(), 1);
  float value = 0;
  EXPECT_EQ(m_layer->GetMatchValue(1, 3, 1, 1, &value), 0);
  EXPECT_EQ(value, 2.5f);
  m_layer->CommitStep();
  // An enabled key: nothing recorded, the value stays.
  m_layer->SetMatchValue(3, 1, 1, 1, 9.0f);
  EXPECT_EQ(m_layer->GetPending().GetSize(), 0);
  EXPECT_EQ(m_layer->GetMatchValue(1, 3, 1, 1, &value), 0);
  EXPECT_EQ(value, 2.5f);
  EXPECT_EQ(m_layer->GetMatchValue(2, 3, 1, 1, &value), 1);  // other family
  // Undone, the record stays, disabled with value 0.
  ASSERT_EQ(m_layer->Undo(), 0);
  ASSERT_EQ(m_layer->GetMatchRecords().GetCount(), 1);
  EXPECT_EQ(Record(0)->m_enabled, 0);
  EXPECT_EQ(Record(0)->m_value, 0);
  EXPECT_EQ(m_layer->GetMatchValue(1, 3, 1, 1, &value), 1);
}

TEST_F(LayerFixture, ReleaseKeepsRecordsOtherPiecesUse) {
  CPlacedPiece* a = Add(1, 0, 0);
  CPlacedPiece* b = Add(1, 20, 0);
  Add(1, 40, 0, true, 2);  // another size: uses another key
  SetMainGrid(a, 1, 1, 1, 1, 3, 4);
  SetMainGrid(b, 21, 1, 1, 0, 3, -1);
  m_layer->SetMatchValue(3, 1, 1, 1, 1.0f);  // used by a and b
  m_layer->SetMatchValue(4, 1, 1, 2, 2.0f);  // used by a alone
  m_layer->SetMatchValue(5, 1, 1, 1, 3.0f);  // used by none
  m_layer->CommitStep();
  m_layer->ReleaseMatchesOfPiece(a);
  EXPECT_EQ(Record(0)->m_enabled, 1);
  EXPECT_EQ(Record(1)->m_enabled, 0);
  EXPECT_EQ(Record(2)->m_enabled, 1);
  m_layer->CommitStep();
  ASSERT_EQ(m_layer->Undo(), 0);
  EXPECT_EQ(Record(1)->m_enabled, 1);
  EXPECT_EQ(std::bit_cast<float>(Record(1)->m_value), 2.0f);
  // Both pieces given: the key they share goes too.
  CPlacedPieceList both;
  both.Add(a);
  both.Add(b);
  m_layer->ReleaseMatchesOfPieces(both);
  EXPECT_EQ(Record(0)->m_enabled, 0);
  EXPECT_EQ(Record(1)->m_enabled, 0);
  EXPECT_EQ(Record(2)->m_enabled, 1);
  EXPECT_EQ(m_layer->ReleaseAllMatches(), 3);
  EXPECT_EQ(Record(2)->m_enabled, 0);
  m_layer->CommitStep();
  ASSERT_EQ(m_layer->Undo(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Record(i)->m_enabled, 1) << i;
}

TEST_F(LayerFixture, RebuildMatchRecordsFromGridPoints) {
  CPlacedPiece* p = Add(1, 0, 0);
  SetMainGrid(p, 5, 3, 1, 0, 3, -1);
  m_layer->RebuildMatchRecords();
  EXPECT_EQ(m_layer->GetMatchRecords().GetCount(), 0);  // no rules
  Grid(2, 0);
  m_layer->RebuildMatchRecords();
  ASSERT_EQ(m_layer->GetMatchRecords().GetCount(), 1);
  EXPECT_EQ(Record(0)->m_family, 1);
  EXPECT_EQ(Record(0)->m_matchNumber, 3);
  EXPECT_EQ(Record(0)->m_enabled, 1);
  EXPECT_EQ(std::bit_cast<float>(Record(0)->m_value), 1.0f);  // y 3 against lines every 2
  // A second piece of the same key adds none; one beside the beds or unplaced none.
  SetMainGrid(Add(1, 20, 0), 25, 1, 1, 0, 3, -1);
  SetMainGrid(Add(0, 40, 0), 45, 1, 1, 0, 6, -1);
  SetMainGrid(Add(1, 60, 0, false), 65, 1, 1, 0, 7, -1);
  // Further grid points are used while a family is not done.
  CPlacedPiece* q = Add(1, 80, 0, true, 2);
  SetMainGrid(q, 85, 1, 0, 0, 8, 8);  // no flag: passed over
  CGridPointList points;
  auto* g = new CGridPoint;
  const int16_t numbers[2] = {9, -1};
  g->SetAll(85, 3.5f, FPoint{0, 0}, numbers);
  g->SetFlags(1, 0);
  points.Add(std::unique_ptr<CGridPoint>(g));
  q->SetGridPoints(points);
  m_layer->RebuildMatchRecords();
  ASSERT_EQ(m_layer->GetMatchRecords().GetCount(), 2);
  EXPECT_EQ(Record(1)->m_matchNumber, 9);
  EXPECT_EQ(Record(1)->m_sizeNumber, 2);
  EXPECT_EQ(std::bit_cast<float>(Record(1)->m_value), 1.5f);
  m_file.RebuildAllMatchRecords();
  EXPECT_EQ(m_layer->GetMatchRecords().GetCount(), 2);
}

TEST_F(LayerFixture, DocumentSelectsOverItsLayers) {
  Add(1, 0, 0);
  Add(2, 0, 0, false);
  auto* other = new CPlacedPiece;
  other->SetPlaced(true);
  other->SetBedNumber(1);
  m_file.GetLayer(1)->AddPiece(std::unique_ptr<CPlacedPiece>(other));
  CPlacedPieceList list;
  EXPECT_EQ(m_file.SelectPieces(CPlacedPiece::kCritPlaced, 1, list, 1), 2);
  EXPECT_EQ(m_file.SelectPieces(0, 0, list, 1), 3);
  EXPECT_EQ(m_file.SelectPieces(CPlacedPiece::kCritPlaced, 1, list, 0), 1);
}

TEST_F(LayerFixture, LinesAndMarksAreForwarded) {
  const FPoint line[2] = {{0, 0}, {5, 5}};
  EXPECT_EQ(m_layer->AddPolyline(3, line, 2), 1);
  EXPECT_EQ(m_layer->AddPolyline(4, line, 0), 0);
  int32_t id = 0;
  HeapBlock<FPoint> points;
  int count = 0;
  ASSERT_EQ(m_layer->GetPolyline(0, &id, points.out(), &count), 0);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(m_layer->RemovePolyline(1), 1);
  EXPECT_EQ(m_layer->RemovePolyline(0), 0);
  EXPECT_EQ(m_layer->GetPolylineCount(), 0);
  for (float at : {10.0f, 16.0f}) {
    auto* mark = new CLengthMark;
    mark->m_kind = 1;
    mark->m_position = at;
    m_layer->GetLengthMarks().Insert(-1, std::unique_ptr<CLengthMark>(mark));
  }
  EXPECT_EQ(m_layer->GetLengthMarkIndex(1, 13.0f), 1);  // a tie keeps the first
  EXPECT_EQ(m_layer->GetLengthMarkIndex(1, 21.0f), 0);  // 5.0 exactly is too far
  int32_t kind;
  float position;
  CString a, b;
  EXPECT_EQ(m_layer->GetLengthMark(3, &kind, &position, &a, &b), 1);
  EXPECT_EQ(m_layer->GetLengthMark(2, &kind, &position, &a, &b), 0);
  EXPECT_EQ(position, 16.0f);
}

}  // namespace
