/*
 * Tests how the placed pieces of a marker layer become shape groups for plotting, one group for
 * each piece that has something to plot. The helpers put a known set of shapes on a piece, Build
 * passes the switches through CopyPlotContentOptions and then builds the groups and their extent,
 * and the tests compare shape types, id lists, notch arms and extent. Two further tests check the
 * region box and the copying of the switches on their own. Shape ids count from 1, so the order in
 * which shapes are added to a piece matters throughout.
 */
#include "devices/PlacedPiecePlot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "devices/tests/PieceShapes.h"
#include "devices/tests/PlotMarker.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

namespace {

// The default link of -1 matches neither link kind that LinkedLine knows, so the line stays plain:
// an internal line.
std::unique_ptr<CShape> Line(float x0, float y0, float x1, float y1, int16_t link = -1) {
  return LinkedLine(x0, y0, x1, y1, link);
}

// The arm words tell which outline a notch belongs to: 0 and 1 make a seam notch, 1 and 0 a net
// notch. EXPECT is used because ASSERT cannot leave a function that returns a value.
std::unique_ptr<CShape> Notch(float x, float y, int16_t netArm, int16_t seamArm) {
  auto s = std::make_unique<CShape>();
  uint8_t rec[Mark37Rec::kSize] = {};
  RecSetI16(rec, Mark37Rec::kSetMarker, 1);
  RecSetI16(rec, Mark37Rec::kArm1, netArm);
  RecSetI16(rec, Mark37Rec::kArm2, seamArm);
  const float p[2] = {x, y};
  EXPECT_EQ(s->SetGeometry(kGeomTwoArmMark, p, rec), 0);
  return s;
}

std::unique_ptr<CShape> Point(float x, float y) {
  auto s = std::make_unique<CShape>();
  const float p[2] = {x, y};
  const int16_t one = 1;
  EXPECT_EQ(s->SetGeometry(kGeomPoint, p, &one), 0);
  s->m_markKind = 11;  // a cross
  s->m_markSize = 2;
  return s;
}

// The square seam line (x0, y0)-(x1, y1) drawn clockwise as shapes 1 to 4 (id list 2),
// the net line 1 cm inside as shapes 5 to 8 (id list 1), a notch on each (9 on the
// seam, 10 on the net), an internal line (11) and a point mark (12).
enum Parts { kSeam = 1, kNet = 2 };
// The piece must have no shapes yet, as the id lists are written for ids starting at 1. For the
// box (10, 10)-(30, 40) the internal line runs from (13, 13) to (27, 37) and the mark stands at
// (14, 36).
void AddPieceShapes(CPlacedPiece& piece, float x0, float y0, float x1, float y1, int parts = kSeam | kNet) {
  if (parts & kSeam) {
    piece.AddShape(Line(x0, y0, x0, y1, kLinkOutline));
    piece.AddShape(Line(x0, y1, x1, y1, kLinkOutline));
    piece.AddShape(Line(x1, y1, x1, y0, kLinkOutline));
    piece.AddShape(Line(x1, y0, x0, y0, kLinkOutline));
  }
  if (parts & kNet) {
    // The net line runs counter-clockwise, against the seam line's sense, so its ids come back
    // unchanged where those of the seam are reversed.
    piece.AddShape(Line(x0 + 1, y0 + 1, x1 - 1, y0 + 1, kLinkAttach));
    piece.AddShape(Line(x1 - 1, y0 + 1, x1 - 1, y1 - 1, kLinkAttach));
    piece.AddShape(Line(x1 - 1, y1 - 1, x0 + 1, y1 - 1, kLinkAttach));
    piece.AddShape(Line(x0 + 1, y1 - 1, x0 + 1, y0 + 1, kLinkAttach));
  }
  piece.AddShape(Notch(x0, (y0 + y1) / 2, 0, 1));
  piece.AddShape(Notch(x0 + 1, (y0 + y1) / 2, 1, 0));
  piece.AddShape(Line(x0 + 3, y0 + 3, x1 - 3, y1 - 3));
  piece.AddShape(Point(x0 + 4, y1 - 4));
  CIntArray seam, net;
  // Without the seam the net shapes move up to ids 1 to 4, and id list 2 is set empty.
  const int netFirst = (parts & kSeam) ? 5 : 1;
  for (int i = 0; i < 4; ++i) {
    if (parts & kSeam) seam.Add(1 + i);
    if (parts & kNet) net.Add(netFirst + i);
  }
  piece.SetIdList(2, seam);
  piece.SetIdList(1, net);
}

struct Built {
  CShapeGroupList groups;
  // Starts at -1, a value none of the tests expects, so an extent left unwritten is noticed.
  float extent[4] = {-1, -1, -1, -1};
};

// Bed 0 takes the pieces of all beds, but not those lying on none. The 1.0f is the height of the
// label text.
std::unique_ptr<Built> Build(const PlotMarker& m, const PlotContentOptions& options, int32_t bed = 0) {
  auto b = std::make_unique<Built>();
  PlotContentOptions copy;
  CopyPlotContentOptions(options, copy);
  BuildPlacedPieceGroups(m.file, copy, m.layer, bed, 1.0f, b->extent, b->groups);
  return b;
}

std::vector<int> Types(const CShapeGroup& g) {
  std::vector<int> out;
  for (int i = 0; i < g.GetShapeCount(); ++i) out.push_back(g.GetShape(i)->GetType());
  return out;
}

// An id is the shape's place in the group, counted from 1; a minus sign means the shape is run
// backwards.
std::vector<int32_t> Ids(const CShapeGroup& g, int which) {
  CIntArray list;
  g.GetIdList(which, list);
  return std::vector<int32_t>(list.GetData(), list.GetData() + list.GetSize());
}

// The shape must be a notch, since its data is read as a notch record unchecked.
int16_t NotchWord(const CShape& s, size_t offset) {
  return RecI16(static_cast<const uint8_t*>(s.GetGeomDataPtr()), offset);
}

// The box is the piece's own with 0.5 added round it, held within the fabric, and one side opened
// to the fabric's edge. Kind 2 keeps the lower limit and reaches up to 150; kind 3 starts at 0 and
// keeps the upper one. In the first row 0.3 - 0.5 is held at 0 and 2 - 0.5 gives 1.5. Other kinds
// are not cut.
TEST(PlotRegion, BoxAgainstOneFabricEdge) {
  struct Row {
    int16_t kind;
    float box[4];
    bool cut;
    float expected[4];
  };
  const Row rows[] = {
      {2, {0.3f, 2, 40, 30}, true, {0, 1.5f, 40.5f, 150}},
      {3, {0.3f, 2, 40, 30}, true, {0, 0, 40.5f, 30.5f}},
      {3, {10, 100, 40, 149.8f}, true, {9.5f, 0, 40.5f, 150}},  // ymax + 0.5 beyond the width
      {2, {10, 0.2f, 40, 30}, true, {9.5f, 0, 40.5f, 150}},
      {1, {0.3f, 2, 40, 30}, false, {}},
      {-1, {0.3f, 2, 40, 30}, false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    PlotMarker m;
    CPlacedPiece* p = m.Place(r.box[0], r.box[1], r.box[2], r.box[3], 1);
    p->SetRegionKind(r.kind);
    float box[4] = {};
    ASSERT_EQ(GetPlotRegionBox(*p, 150, box), r.cut);
    if (!r.cut) continue;
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(box[k], r.expected[k]) << k;
  }
}

TEST(PlotContent, CopyClearsTheWordsOfSwitchedOffGroups) {
  PlotContentOptions all;
  int16_t ones[31];
  std::fill(std::begin(ones), std::end(ones), int16_t{1});
  // The options are handled as 31 words in a row, so adding or moving a field shifts the indices
  // expected below.
  std::memcpy(&all, ones, sizeof ones);
  PlotContentOptions copy;
  CopyPlotContentOptions(all, copy);
  int16_t got[31];
  std::memcpy(got, &copy, sizeof got);
  // Words 24 to 29 are cleared even with every switch at 1.
  for (int i = 0; i < 31; ++i) EXPECT_EQ(got[i], (i >= 24 && i <= 29) ? 0 : 1) << i;

  all.attributeText = 2;  // a switch counts as on only at 1
  all.cutOutput = 0;
  all.dimensions = 0;
  CopyPlotContentOptions(all, copy);
  std::memcpy(got, &copy, sizeof got);
  for (int i = 0; i < 31; ++i) {
    // Word 6 is attributeText: its 2 is copied as it stands, though it does not count as on. Words
    // 0 to 5 and 13 to 16 keep their 1, the rest become 0.
    const int16_t expected = i <= 5 || (i >= 13 && i <= 16) ? 1 : i == 6 ? 2 : 0;
    EXPECT_EQ(got[i], expected) << i;
  }
}

// Only the seam line and the notch with a seam arm are taken; net line, net notch, internal line
// and mark stay out. Outline shapes come first, then notches.
TEST(PlacedPiecePlot, SeamLineWithItsNotches) {
  PlotMarker m;
  CPlacedPiece* p = m.Place(10, 10, 30, 40, 1);
  AddPieceShapes(*p, 10, 10, 30, 40);
  PlotContentOptions o;
  o.seamLine = 1;
  o.seamNotches = 1;
  const auto b = Build(m, o);
  ASSERT_EQ(b->groups.GetSize(), 1);
  const CShapeGroup& g = *b->groups.GetAt(0);
  EXPECT_EQ(g.m_id, 2) << "the style number";
  EXPECT_EQ(Types(g), (std::vector<int>{2, 2, 2, 2, kGeomTwoArmMark}));
  EXPECT_EQ(NotchWord(*g.GetShape(4), Mark37Rec::kArm2), 1);
  EXPECT_EQ(NotchWord(*g.GetShape(4), Mark37Rec::kArm1), 0);
  // The clockwise square comes back counter-clockwise: run backwards, signs flipped.
  EXPECT_EQ(Ids(g, 2), (std::vector<int32_t>{-4, -3, -2, -1}));
  EXPECT_TRUE(Ids(g, 1).empty());
  EXPECT_FLOAT_EQ(b->extent[0], 0) << "the extent starts at the origin";
  EXPECT_FLOAT_EQ(b->extent[2], 30);
  EXPECT_FLOAT_EQ(b->extent[3], 40);
}

// The seam notch is left out in both runs although seamNotches is on, because its line is missing.
// Notches on the net line that stands in need their own switch.
TEST(PlacedPiecePlot, NetLineStandsInForAMissingSeamLine) {
  for (const bool netNotches : {false, true}) {
    SCOPED_TRACE(netNotches);
    PlotMarker m;
    CPlacedPiece* p = m.Place(10, 10, 30, 40, 1);
    AddPieceShapes(*p, 10, 10, 30, 40, kNet);
    PlotContentOptions o;
    o.seamLine = 1;
    o.seamNotches = 1;
    o.netNotches = netNotches ? 1 : 0;
    const auto b = Build(m, o);
    ASSERT_EQ(b->groups.GetSize(), 1);
    const CShapeGroup& g = *b->groups.GetAt(0);
    std::vector<int> expected = {2, 2, 2, 2};
    if (netNotches) expected.push_back(kGeomTwoArmMark);  // the net notch only
    EXPECT_EQ(Types(g), expected);
    EXPECT_EQ(Ids(g, 1), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(Ids(g, 2).empty());
    if (netNotches) {
      EXPECT_EQ(NotchWord(*g.GetShape(4), Mark37Rec::kArm1), 1);
      EXPECT_EQ(NotchWord(*g.GetShape(4), Mark37Rec::kArm2), 0);
    }
  }
}

TEST(PlacedPiecePlot, InternalLinesAloneTakeNetLinesPlainAndFlattenPointMarks) {
  PlotMarker m;
  CPlacedPiece* p = m.Place(10, 10, 30, 40, 1);
  AddPieceShapes(*p, 10, 10, 30, 40);
  const int16_t before622 = g_sysAttr.m_words[622];
  // With the bit cleared beforehand, a build that leaves it set fails the last check. Both values
  // are global and would carry over into later tests.
  const uint32_t beforeMask = g_elementFilter.GetMask() & ~0x20000u;
  g_elementFilter.SetMask(beforeMask);
  PlotContentOptions o;
  o.internalLines = 1;
  const auto b = Build(m, o);
  ASSERT_EQ(b->groups.GetSize(), 1);
  const CShapeGroup& g = *b->groups.GetAt(0);
  // The four net lines and the internal line, then the two strokes of the cross.
  ASSERT_EQ(Types(g), (std::vector<int>{2, 2, 2, 2, 2, 2, 2}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.GetShape(i)->GetLinkKind(), kLinkAttach) << i;
  EXPECT_NE(g.GetShape(4)->GetLinkKind(), kLinkAttach);
  float cross[4];
  // A mark of size 2 reaches 1 to each side, so the level stroke through (14, 36) starts at x 13.
  g.GetShape(5)->GetPoints(cross);
  EXPECT_FLOAT_EQ(cross[0], 13) << "the mark at (14, 36) with arms of 1";
  EXPECT_FLOAT_EQ(cross[1], 36);
  EXPECT_TRUE(Ids(g, 1).empty()) << "net lines taken as internal lines are not the net outline";
  EXPECT_TRUE(Ids(g, 2).empty());
  // The marks pass used to leave these on, and they were saved at exit.
  EXPECT_EQ(g_sysAttr.m_words[622], before622);
  EXPECT_EQ(g_elementFilter.GetMask(), beforeMask);
}

// The shapes come in the order outline, grain line, label. The label turns with the piece:
// mirrored once, 30 becomes -30.
TEST(PlacedPiecePlot, SimplifiedOutlineGrainLineAndLabel) {
  struct Row {
    const char* name;
    int32_t flip;
    float angle;
    const char* label;
  };
  const Row rows[] = {{"turned 30", 0, 30, "ST01-2-Front-M/L"},
                      {"mirrored once", 1, -30, "ST01-2-Front-M/l"},
                      {"mirrored twice", 3, 30, "ST01-2-Front-M/l"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PlotMarker m;
    CPlacedPiece* p = m.Place(10, 10, 30, 40, 1);
    CPieceTransform t{int32_t{r.flip}};
    t.SetAngle(30);
    p->SetTransform(t);
    PlotContentOptions o;
    o.simpleOutline = 2;  // any nonzero value
    o.simpleGrainLine = 1;
    o.simpleLabel = 1;
    const auto b = Build(m, o);
    ASSERT_EQ(b->groups.GetSize(), 1);
    const CShapeGroup& g = *b->groups.GetAt(0);
    EXPECT_EQ(Types(g), (std::vector<int>{kGeomPolyline, kGeomPolyline, kGeomText}));
    EXPECT_EQ(Ids(g, 2), (std::vector<int32_t>{1})) << "the simplified outline stands in for the seam line";
    int16_t type;
    HeapBlock<float> points;
    HeapBlock<void> second;
    ASSERT_EQ(g.GetShape(2)->CopyPoints(&type, points.out(), second.out()), 0);
    // The record belongs to `second`, so this pointer is good only while that block lives.
    const auto* rec = static_cast<const uint8_t*>(second.get());
    EXPECT_STREQ(reinterpret_cast<const char*>(rec + TextRec::kText), r.label);
    EXPECT_FLOAT_EQ(RecF32(rec, TextRec::kAngle), r.angle);
    EXPECT_FLOAT_EQ(RecF32(rec, TextRec::kHeight), 1.0f) << "the caller's label height";
    EXPECT_EQ(g.GetShape(2)->m_colour, -1);
  }
}

// Bed 0 gives the first two pieces, beds 1 and 2 one each. The piece without shapes lies on bed 1
// and reaches x 120, yet that bed's extent ends at 30: a piece that yields no group does not widen
// it.
TEST(PlacedPiecePlot, BedsWidthBandAndEmptyPieces) {
  PlotMarker m;
  m.layer->SetBedCount(2);
  AddPieceShapes(*m.Place(10, 10, 30, 40, 1), 10, 10, 30, 40);
  AddPieceShapes(*m.Place(50, 10, 70, 40, 2), 50, 10, 70, 40);
  AddPieceShapes(*m.Place(80, 160, 90, 170, 2), 80, 160, 90, 170);  // beyond the width
  AddPieceShapes(*m.Place(-20, 10, -10, 40, 0), -20, 10, -10, 40);  // on no bed
  m.Place(100, 10, 120, 40, 1);                                    // no shapes at all
  PlotContentOptions o;
  o.seamLine = 1;
  struct Row {
    int32_t bed;
    int groups;
    float xmax;
  };
  for (const Row& r : {Row{0, 2, 70}, Row{2, 1, 70}, Row{1, 1, 30}}) {
    SCOPED_TRACE(r.bed);
    const auto b = Build(m, o, r.bed);
    EXPECT_EQ(b->groups.GetSize(), r.groups);
    EXPECT_FLOAT_EQ(b->extent[2], r.xmax);
    EXPECT_FLOAT_EQ(b->extent[3], 40) << "pieces beyond the width are never taken";
  }
}

// The region box starts at x 0 and y 1.5. The first line is cut to x 0 to 20 and comes back as a
// polyline; the second vanishes. The other polyline is the simplified outline, which follows the
// internal lines here.
TEST(PlacedPiecePlot, RegionPiecesAreCutToTheirBox) {
  PlotMarker m;
  CPlacedPiece* p = m.Place(0.3f, 2, 40, 30, 1);
  p->SetRegionKind(2);
  p->AddShape(Line(-5, 10, 20, 10));  // sticks out of the region box at the left
  p->AddShape(Line(-5, 0, -1, 0));    // wholly outside
  PlotContentOptions o;
  o.internalLines = 1;
  o.simpleOutline = 1;
  const auto b = Build(m, o);
  ASSERT_EQ(b->groups.GetSize(), 1);
  const CShapeGroup& g = *b->groups.GetAt(0);
  // Has to stop the test on a mismatch, since shape 0 is used right after.
  ASSERT_EQ(Types(g), (std::vector<int>{kGeomPolyline, kGeomPolyline}));
  float box[4];
  ASSERT_TRUE(g.GetShape(0)->GetBoundingBox(box));
  EXPECT_NEAR(box[0], 0, 1e-4) << "cut at the region box's left edge";
  EXPECT_NEAR(box[2], 20, 1e-4);
  EXPECT_FLOAT_EQ(b->extent[0], 0);
}

}  // namespace
