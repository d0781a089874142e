// The piece centre, the second outline rebuilt from the outline elements, and grain
// lines placed across the piece from its centre.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "testkit/GeomSamples.h"
#include "testkit/InstanceSamples.h"
#include "testkit/RecordingPainter.h"
#include "testkit/TwoSizePattern.h"

namespace {

using V = std::vector<int32_t>;

CIntArray List(const V& values) {
  CIntArray out;
  for (int32_t v : values) out.Add(v);
  return out;
}

// Piece a, layer 1: the rectangle (0,0)-(100,60) as lines 1 to 4 (4 drawn upwards),
// outline 1 = {1, 2, 3, -4}; piece information 5 with a grain line along +x at
// (10,10).
struct Rectangle : TwoSizePattern {
  Rectangle() {
    Add(1, 0, 0, 100, 0);
    Add(2, 100, 0, 100, 60);
    Add(3, 100, 60, 0, 60);
    Add(4, 0, 0, 0, 60);
    CShape info;
    MakePieceInfo(info, "Front", 10, 10);
    EXPECT_NE(data.AddElement(a, 1, 5, info), 0);
    data.SetLayerPieceList(a, 1, 1, List({1, 2, 3, -4}));
    data.GetPieceTable().RebuildShownList();
    data.CommitJournalStep(0);
  }
  void Add(int32_t number, float x1, float y1, float x2, float y2) {
    CShape shape;
    MakeLine(shape, x1, y1, x2, y2);
    EXPECT_NE(data.AddElement(a, 1, number, shape), 0);
  }
  CLayerPiece& Piece() { return *data.FindLayerPiece(a, 1); }
  uint8_t* Info() { return static_cast<uint8_t*>(data.FindPieceElement(a, 5)->GetGeomDataPtr()); }
  void SetGrain(int16_t direction, int16_t rule, float length, float offset) {
    RecSetI16(Info(), PieceRec::kDirection, direction);
    RecSetI16(Info(), PieceRec::kLengthRule, rule);
    RecSetF32(Info(), PieceRec::kLength, length);
    RecSetF32(Info(), PieceRec::kGrainOffset, offset);
    data.CommitJournalStep(0);
  }
  std::vector<float> Grain() {
    int16_t type = 0;
    HeapBlock<float> points;
    HeapBlock<void> record;
    if (data.FindPieceElement(a, 5)->CopyPoints(&type, points.out(), record.out()) != 0) return {};
    return std::vector<float>(points.get(), points.get() + 6);
  }
};

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want, double tolerance = 1e-3) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << i;
}

TEST(PieceGrainLine, CentreIsTheOutlineCentroid) {
  Rectangle t;
  t.data.Place(7, t.a, 2, *LineGeom(0, 0, 90, 0));
  t.Piece().CalcCenter(t.data);
  EXPECT_NEAR(t.Piece().m_centre.x, 50, 1e-3);
  EXPECT_NEAR(t.Piece().m_centre.y, 30, 1e-3);

  struct Row {
    const char* name;
    V outline;
    FPoint expected;
  };
  const Row rows[] = {
      {"one line: its middle", {1}, {50, 0}},
      {"an element on another layer of the piece", {7}, {45, 0}},
      {"a number without an element", {99}, {45, 0}},
      {"no outline: the centre stays", {}, {45, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    t.Piece().SetIdList(1, List(row.outline));
    t.Piece().CalcCenter(t.data);
    EXPECT_NEAR(t.Piece().m_centre.x, row.expected.x, 1e-3);
    EXPECT_NEAR(t.Piece().m_centre.y, row.expected.y, 1e-3);
  }
}

// A trapezoid whose vertex mean and area centroid differ.
TEST(PieceGrainLine, CentreOfAnUnevenOutline) {
  TwoSizePattern t;
  const float corners[][2] = {{0, 0}, {90, 0}, {30, 30}, {0, 30}};
  for (int k = 0; k < 4; ++k) {
    CShape line;
    MakeLine(line, corners[k][0], corners[k][1], corners[(k + 1) % 4][0], corners[(k + 1) % 4][1]);
    t.data.AddElement(t.a, 1, k + 1, line);
  }
  CLayerPiece& piece = *t.data.FindLayerPiece(t.a, 1);
  piece.SetIdList(1, List({1, 2, 3, 4}));
  piece.CalcCenter(t.data);
  // Area 1800: the rectangle 30 x 30 (centroid 15, 15) and the triangle of 900
  // (centroid 50, 10).
  EXPECT_NEAR(piece.m_centre.x, 32.5, 1e-3);
  EXPECT_NEAR(piece.m_centre.y, 12.5, 1e-3);
}

// Direction, offset and length rule give the grain line across the rectangle
// centred at (50, 30); the arrow is 1.0 from B towards A, turned by -30 degrees.
TEST(PieceGrainLine, PlacedFromTheCentre) {
  const float c30 = std::cos(30 * 3.14159265f / 180), s30 = 0.5f;
  struct Row {
    const char* name;
    int16_t direction, rule;
    float length, offset;
    std::vector<float> grain;  // A, B and the arrow point
  };
  const Row rows[] = {
      {"horizontal, fixed 20", 1, 2, 20, 0, {40, 30, 60, 30, 60 - c30, 30 + s30}},
      {"horizontal, whole width", 1, 0, 0, 0, {0, 30, 100, 30, 100 - c30, 30 + s30}},
      {"horizontal, half the width", 1, 1, 0.5f, 0, {25, 30, 75, 30, 75 - c30, 30 + s30}},
      {"horizontal, offset 10", 1, 0, 0, 10, {0, 40, 100, 40, 100 - c30, 40 + s30}},
      {"vertical, whole height", 2, 0, 0, 0, {50, 0, 50, 60, 50 - s30, 60 - c30}},
      {"45 degrees", 3, 0, 0, 0, {20, 0, 80, 60, 80 - std::cos(15 * 3.14159265f / 180),
                                  60 - std::sin(15 * 3.14159265f / 180)}},
      {"along the present grain line", 5, 2, 20, 0, {40, 30, 60, 30, 60 - c30, 30 + s30}},
      {"along it, offset 10 to its left", 6, 2, 20, 10, {40, 40, 60, 40, 60 - c30, 40 + s30}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rectangle t;
    t.SetGrain(row.direction, row.rule, row.length, row.offset);
    const std::string before = t.Bytes();
    CRecordingPainter painter;
    t.Piece().UpdateGrainLine(t.data, &painter);
    ExpectNear(t.Grain(), row.grain);
    EXPECT_NEAR(t.Piece().m_centre.x, 50, 1e-3);
    ASSERT_EQ(painter.elementCalls.size(), 2u);  // erased, then drawn
    EXPECT_EQ(painter.elementCalls[0].colourCode, -4);
    EXPECT_EQ(painter.elementCalls[1].colourCode, 0);
    t.ExpectUndoAndRedo(before);
  }
}

// Nothing is placed for direction 0 or above 6, an undefined length rule, or a
// grain line placed by hand; a piece not shown is not drawn.
TEST(PieceGrainLine, LeftAlone) {
  struct Row {
    const char* name;
    int16_t direction, rule;
    uint8_t placement;
  };
  static const Row rows[] = {
      {"direction 0", 0, 0, 0}, {"direction 7", 7, 0, 0}, {"rule 3", 1, 3, 0}, {"placed by hand", 1, 0, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Rectangle t;
    t.Info()[PieceRec::kPlacement] = row.placement;
    t.SetGrain(row.direction, row.rule, 20, 0);
    const std::vector<float> before = t.Grain();
    CRecordingPainter painter;
    t.Piece().UpdateGrainLine(t.data, &painter);
    EXPECT_EQ(t.Grain(), before);
    EXPECT_TRUE(painter.elementCalls.empty());
    EXPECT_EQ(t.data.GetPendingRecordCount(), 0);
  }
  Rectangle hidden;
  hidden.SetGrain(1, 0, 0, 0);
  hidden.data.GetPieceTable().SetPieceShown(hidden.a, 0);
  CRecordingPainter painter;
  hidden.Piece().UpdateGrainLine(hidden.data, &painter);
  EXPECT_TRUE(painter.elementCalls.empty());
  ExpectNear(hidden.Grain(), {0, 30, 100, 30, 100 - std::cos(30 * 3.14159265f / 180), 30.5f});
}

// The outline elements and the neighbours their links name, chained end to end,
// each negated when the chain runs it backwards.
TEST(PieceGrainLine, SecondOutlineFromTheOutlineLinks) {
  Rectangle t;
  Block link(LinkRec::kSize39, 0);
  RecSetI32(link.data(), 0, t.Id(1));
  RecSetI32(link.data(), 4, t.Id(2));
  RecSetI32(link.data(), 12, t.Id(4));
  RecSetI32(link.data(), 16, t.Id(9));  // no such element
  t.data.FindPieceElement(t.a, 1)->SetLink(kLinkOutline, link.data());
  t.data.CommitJournalStep(0);
  const std::string before = t.Bytes();
  t.Piece().RebuildSecondOutline(t.data);
  CIntArray ids;
  t.Piece().GetIdList(2, ids);
  EXPECT_EQ(V(ids.GetData(), ids.GetData() + ids.GetSize()), (V{-4, 1, 2}));
  t.ExpectUndoAndRedo(before);

  // Without outline elements, or with one alone, the list stays.
  Rectangle alone;
  Block lone(LinkRec::kSize39, 0);
  alone.data.FindPieceElement(alone.a, 3)->SetLink(kLinkOutline, lone.data());
  alone.Piece().SetIdList(2, List({7}));
  alone.Piece().RebuildSecondOutline(alone.data);
  alone.Piece().GetIdList(2, ids);
  EXPECT_EQ(V(ids.GetData(), ids.GetData() + ids.GetSize()), (V{7}));
}

}  // namespace
