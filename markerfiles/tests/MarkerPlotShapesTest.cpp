// The marker's plot and print shapes: beds laid along x, frames, length marks, the
// information table, rulers and the placement grid, and a picture of a print in
// pictures/marker_print.png.
#include "markerfiles/MarkerPlotShapes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "devices/MarkerInfo.h"
#include "devices/PlacedPiecePlot.h"
#include "devices/tests/PlotMarker.h"
#include "devices/tests/PlotTestKit.h"
#include "testkit/OutsideTool.h"
#include "devices/tests/RasterView.h"
#include "marker/LayerParts.h"
#include "markerfiles/PlotRulers.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

using namespace markerfiles;

namespace {

using Line = std::array<float, 4>;

// A text shape read back from a group: its string, its anchor point, and the angle in degrees and
// height held in its record.
struct Text {
  std::string text;
  float x, y, angle, height;
};

// Gives the straight lines in group order as start x, start y, end x, end y. Other shape kinds are
// passed over, so the count says nothing about texts in the same group.
std::vector<Line> LinesOf(const CShapeGroup& group) {
  std::vector<Line> lines;
  for (int i = 0; i < group.GetShapeCount(); ++i) {
    const CShape* s = group.GetShape(i);
    float p[4] = {};
    if (s->GetType() != kGeomLine) continue;
    s->GetPoints(p);
    lines.push_back({p[0], p[1], p[2], p[3]});
  }
  return lines;
}

// The anchor comes from GetPoints, but the string, angle and height are read straight from the
// geometry record at the TextRec offsets. The string must end in a zero byte there. It is copied,
// so the result may outlive the group.
std::vector<Text> TextsOf(const CShapeGroup& group) {
  std::vector<Text> texts;
  for (int i = 0; i < group.GetShapeCount(); ++i) {
    const CShape* s = group.GetShape(i);
    if (s->GetType() != kGeomText) continue;
    float p[2] = {};
    s->GetPoints(p);
    const auto* rec = static_cast<const uint8_t*>(s->GetGeomDataPtr());
    texts.push_back({reinterpret_cast<const char*>(rec + TextRec::kText), p[0], p[1], RecF32(rec, TextRec::kAngle),
                     RecF32(rec, TextRec::kHeight)});
  }
  return texts;
}

// Order and direction both count: a frame side drawn from its other end fails. The ASSERT leaves
// only this helper, which is enough to keep the loop from reading past the shorter list.
void ExpectLines(const std::vector<Line>& got, const std::vector<Line>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(got[i][k], want[i][k], 0.01) << "line " << i << " value " << k;
}

CBoundBox BoxOf(CShapeGroup& group) {
  CBoundBox box;
  group.GetBoundingBox(box);
  return box;
}

// Runs the plot builder once and keeps what it made. References from operator[] point into the
// list, so they hold only as long as the Plot does.
struct Plot {
  CShapeGroupList groups;
  // No expected extent contains -7, so a value the builder leaves unwritten shows up in the
  // checks.
  float extent[4] = {-7, -7, -7, -7};
  Plot(PlotMarker& m, const PlotContentOptions& o, int16_t layout = 0, int16_t rowLimit = 255) {
    BuildMarkerPlotShapes(m.file, "M1", layout, o, m.layer, rowLimit, groups, extent);
  }
  CShapeGroup& operator[](int i) const { return *groups.GetAt(i); }
};

// Three beds of used lengths 200, 90 and 120 on a fabric 100 wide; the second bed
// holds no piece.
struct ThreeBeds : PlotMarker {
  // Pieces are placed in their own bed's coordinates: the one at x = 20 in bed 3 turns up at 220
  // once bed 3 is laid after bed 1.
  ThreeBeds() : PlotMarker(100) {
    layer->SetBedCount(3);
    layer->Beds().SetBedLength(1, 200);
    layer->Beds().SetBedLength(2, 90);
    layer->Beds().SetBedLength(3, 120);
    Place(10, 10, 190, 60, 1);
    Place(20, 30, 110, 70, 3);
  }
};

// The frame of a bed 200 long on fabric 100 wide, going round from the origin along the near
// selvedge first. ExpectLines relies on this order.
const Line kRect200[] = {{0, 0, 200, 0}, {200, 0, 200, 100}, {200, 100, 0, 100}, {0, 100, 0, 0}};

}  // namespace

// The extent is the piece's box stretched to the origin, so it ends at 190 by 60 and not at the
// frame's 200 by 100.
TEST(MarkerPlotShapes, OneBedGivesThePiecesAndOneFrame) {
  PlotMarker m(100);
  m.layer->Beds().SetBedLength(1, 200);
  m.Place(10, 10, 190, 60, 1);
  Plot p(m, OutlineOptions());
  ASSERT_EQ(p.groups.GetSize(), 2);
  EXPECT_EQ(p[0].m_id, 2) << "a piece group keeps its style number";
  EXPECT_EQ(p[1].m_id, -1);
  ExpectLines(LinesOf(p[1]), {std::begin(kRect200), std::end(kRect200)});
  EXPECT_FLOAT_EQ(p.extent[0], 0) << "the extent holds the origin";
  EXPECT_FLOAT_EQ(p.extent[1], 0);
  EXPECT_NEAR(p.extent[2], 190, 0.01);
  EXPECT_NEAR(p.extent[3], 60, 0.01);
}

TEST(MarkerPlotShapes, NothingToDraw) {
  PlotMarker m(100);
  CShapeGroupList groups;
  // A group put in beforehand tells the two outcomes apart: a null layer keeps it, while a layer
  // with nothing to draw empties the list.
  groups.Add(std::make_unique<CShapeGroup>());
  float extent[4] = {-7, -7, -7, -7};
  BuildMarkerPlotShapes(m.file, "", 1, OutlineOptions(), nullptr, 255, groups, extent);
  EXPECT_EQ(groups.GetSize(), 1) << "a missing layer leaves the list";
  EXPECT_FLOAT_EQ(extent[0], -7);
  m.Place(10, 120, 50, 150, 1);  // beside the fabric only
  // The list and extent are reused from the call before, so this call has to drop the old group
  // and overwrite the -7s with zeros.
  BuildMarkerPlotShapes(m.file, "", 1, OutlineOptions(), m.layer, 255, groups, extent);
  EXPECT_EQ(groups.GetSize(), 0);
  for (float v : extent) EXPECT_FLOAT_EQ(v, 0);
}

// The bed ends at 200. A mark is drawn only if it lies more than 0.01 before that, so 199.995,
// which is 0.005 short, and 250 both give no group at all.
TEST(MarkerPlotShapes, LengthMarksBeforeTheBedsEnd) {
  struct Case {
    float p;
    const char* first;
    const char* second;
    size_t lines;
    // Where the texts stand, and by its size how many there are: an empty string makes no text.
    // The first text stands one text height before the mark and the second one after it, so 100
    // gives 99 and 101.
    std::vector<float> textX;
  };
  const Case cases[] = {
      {100, "cut", "here", 1, {99, 101}},
      {150, "", "", 1, {}},          // only its line
      {50, "", "b", 1, {51}},
      {199.995f, "end", "", 0, {}},  // within 0.01 of the end
      {250, "far", "", 0, {}},
  };
  for (const Case& c : cases) {
    PlotMarker m(100);
    m.layer->Beds().SetBedLength(1, 200);
    m.Place(10, 10, 190, 60, 1);
    AddLengthMark(*m.layer, 1, c.p, c.first, c.second);
    Plot p(m, OutlineOptions(true));
    // Piece and frame come to two groups. The marks share a third, which is left out altogether
    // when no mark qualifies.
    ASSERT_EQ(p.groups.GetSize(), c.lines == 0 ? 2 : 3) << c.p;
    if (c.lines == 0) continue;
    ExpectLines(LinesOf(p[2]), {{c.p, 0, c.p, 100}});
    const std::vector<Text> texts = TextsOf(p[2]);
    ASSERT_EQ(texts.size(), c.textX.size()) << c.p;
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_NEAR(texts[i].x, c.textX[i], 1e-4);
      // Half the fabric's width of 100, the middle of the mark.
      EXPECT_NEAR(texts[i].y, 50, 1e-4);
      EXPECT_FLOAT_EQ(texts[i].angle, -90);
      EXPECT_FLOAT_EQ(texts[i].height, 1);
    }
  }
  // Without option word 16 no mark is drawn.
  PlotMarker m(100);
  m.layer->Beds().SetBedLength(1, 200);
  m.Place(10, 10, 190, 60, 1);
  AddLengthMark(*m.layer, 1, 100, "cut", "here");
  EXPECT_EQ(Plot(m, OutlineOptions(false)).groups.GetSize(), 2);
}

// With a skew of 60 degrees the far selvedge is shifted along x by 100 / tan 60, about 57.74. The
// frame, the marks and the texts must all follow that shift.
TEST(MarkerPlotShapes, ParallelogramLeansFrameMarksAndTexts) {
  PlotMarker m(100);
  m.layer->SetFabricShape(1);
  m.layer->SetSkewAngle(60);
  m.layer->Beds().SetBedLength(1, 200);
  m.Place(10, 10, 190, 60, 1);
  AddLengthMark(*m.layer, 1, 100, "a", "b");
  const float h = m.layer->Beds().GetSkewOffset();
  // The offset is checked against its own formula first, since every expected value below is built
  // on it. The factor turns degrees into radians.
  ASSERT_NEAR(h, 100 / std::tan(60 * 0.017453292f), 0.01);
  Plot p(m, OutlineOptions(true));
  ASSERT_EQ(p.groups.GetSize(), 3);
  ExpectLines(LinesOf(p[1]), {{0, 0, 200, 0}, {200, 0, 200 + h, 100}, {200 + h, 100, h, 100}, {h, 100, 0, 0}});
  ExpectLines(LinesOf(p[2]), {{100, 0, 100 + h, 100}});
  const std::vector<Text> texts = TextsOf(p[2]);
  ASSERT_EQ(texts.size(), 2u);
  // At half the width the slanted mark is at 100 + h / 2, about 128.87. The texts stand one text
  // height to either side of that along x, at about 127.87 and 129.87.
  EXPECT_NEAR(texts[0].x, h / 2 + 99, 1e-3);
  EXPECT_NEAR(texts[1].x, h / 2 + 101, 1e-3);
  // The text runs along the mark but turned half round: 60 + 180 = 240. An upright mark follows
  // the same rule, as 90 + 180 = 270 is the -90 seen there.
  EXPECT_FLOAT_EQ(texts[0].angle, 240);
}

// Bed 2 is 90 long but empty, so it gets no frame and adds nothing to the offset: bed 3 starts at
// 200, not at 290.
TEST(MarkerPlotShapes, ABedWithoutPiecesTakesNoRoom) {
  ThreeBeds m;
  AddLengthMark(*m.layer, 3, 60, "x", "");
  AddLengthMark(*m.layer, 2, 30, "never", "");  // its bed is not drawn
  Plot p(m, OutlineOptions(true));
  // Bed 1: piece, frame; bed 3: piece, frame, marks.
  ASSERT_EQ(p.groups.GetSize(), 5);
  ExpectLines(LinesOf(p[1]), {std::begin(kRect200), std::end(kRect200)});
  EXPECT_NEAR(BoxOf(p[2]).xmin, 220, 0.01) << "bed 3 starts where bed 1 ends";
  ExpectLines(LinesOf(p[3]), {{200, 0, 320, 0}, {320, 0, 320, 100}, {320, 100, 200, 100}, {200, 100, 200, 0}});
  // The mark's position counts from its own bed's start: 200 + 60 = 260.
  ExpectLines(LinesOf(p[4]), {{260, 0, 260, 100}});
  // In x the extent reaches the end of bed 3, 200 + 120 = 320, past its piece's edge at 310. In y
  // it stays at the pieces' 70, below the fabric's 100.
  EXPECT_NEAR(p.extent[2], 320, 0.01);
  EXPECT_NEAR(p.extent[3], 70, 0.01);
}

// Bed 2 still starts at 100, so its piece at -5 lands on 95. The overhang is added to the next
// start instead: 100 + 100 + 5 = 205.
TEST(MarkerPlotShapes, APieceBelowTheStartOfALaterBedPushesTheNextOn) {
  PlotMarker m(100);
  m.layer->SetBedCount(3);
  m.layer->Beds().SetBedLength(1, 100);
  m.layer->Beds().SetBedLength(2, 100);
  m.layer->Beds().SetBedLength(3, 100);
  m.Place(0, 10, 90, 50, 1);
  m.Place(-5, 10, 90, 50, 2);
  m.Place(0, 10, 90, 50, 3);
  Plot p(m, OutlineOptions());
  ASSERT_EQ(p.groups.GetSize(), 6);
  EXPECT_NEAR(BoxOf(p[2]).xmin, 95, 0.01);
  EXPECT_NEAR(BoxOf(p[4]).xmin, 205, 0.01) << "bed 3 after bed 2's overhang of 5";
  EXPECT_NEAR(BoxOf(p[5]).xmin, 205, 0.01);
}

TEST(MarkerPlotShapes, TableRowsAreAsWideAsTheMarkerOrTheRowLimit) {
  struct Case {
    int16_t layout;
    int16_t rowLimit;
    float xmin, xmax, ymin;
  };
  const Case cases[] = {
      {1, 255, 0, 200, 100},  // rows over the marker's length
      {1, 60, 0, 60, 100},    // narrowed to the limit
      {2, 255, 200, 0, 0},    // columns after the end (only xmin is checked)
  };
  for (const Case& c : cases) {
    PlotMarker m(100);
    m.layer->Beds().SetBedLength(1, 200);
    m.Place(10, 10, 190, 60, 1);
    Plot p(m, OutlineOptions(), c.layout, c.rowLimit);
    // The table is the last group, after piece and frame, and like the frame it carries -1 as its
    // number.
    ASSERT_EQ(p.groups.GetSize(), 3) << c.layout;
    EXPECT_EQ(p[2].m_id, -1);
    const CBoundBox box = BoxOf(p[2]);
    // The rules' pen reaches a little beyond the box.
    EXPECT_NEAR(box.xmin, c.xmin, 0.2) << c.layout << " " << c.rowLimit;
    if (c.layout == 1) {
      EXPECT_NEAR(box.xmax, c.xmax, 0.2) << c.rowLimit;
      EXPECT_NEAR(box.ymin, c.ymin, 0.2);
    }
  }
}

namespace {

// A bare layer 100 long and `width` wide with grid family 1 (or 2) set.
struct Grid : PlotMarker {
  CShapeGroupList groups;
  // This is the fabric's length, which the grid lines cover. It is set apart from the bed lengths
  // that size the frames.
  explicit Grid(float width = 50) : PlotMarker(width) { layer->SetLength(100); }
  // Sets one grid family and leaves the other as it was. SetRotations and SetOrigins take both
  // families at once, so the present values are read first and the untouched family's are handed
  // back.
  void Family(int which, int16_t mode, float angle, float origin, std::vector<float> spacings) {
    CPlacementRules& r = layer->GetRules();
    int16_t m1 = 0, m2 = 0;
    float a1 = 0, a2 = 0;
    r.GetRotation(&m1, &a1);
    r.GetRotation2(&m2, &a2);
    int16_t rm1 = 0, rm2 = 0;
    float o1 = 0, o2 = 0;
    // The option words that go with the origins are written back unchanged for both families; only
    // the chosen family's origin is replaced.
    r.GetOption(&rm1, &o1);
    r.GetOption2(&rm2, &o2);
    if (which == 1) {
      r.SetRotations(mode, angle, m2, a2);
      r.SetOrigins(rm1, origin, rm2, o2);
      r.SetSpacings(static_cast<int32_t>(spacings.size()), spacings.data());
    } else {
      r.SetRotations(m1, a1, mode, angle);
      r.SetOrigins(rm1, o1, rm2, origin);
      r.SetSpacings2(static_cast<int32_t>(spacings.size()), spacings.data());
    }
  }
  void Build() { AppendPlacementGridLines(*layer, groups); }
};

// Takes the start points only, so it describes a line fully just when the line is upright. The
// caller checks the end points itself.
std::vector<float> Xs(const CShapeGroup& group) {
  std::vector<float> xs;
  for (const Line& l : LinesOf(group)) xs.push_back(l[0]);
  return xs;
}

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.01) << i;
}

}  // namespace

TEST(PlacementGridLines, AcrossTheWidthFromTheOrigin) {
  struct Case {
    int16_t mode;
    float angle;
    float origin;
    std::vector<float> spacings;
    std::vector<float> xs;
  };
  const Case cases[] = {
      {2, 90, 5, {10}, {5, 15, 25, 35, 45, 55, 65, 75, 85, 95}},  // 105 is at the right edge
      {0, 90, 5, {10}, {5, 15, 25, 35, 45, 55, 65, 75, 85, 95}},  // 90 degrees is mode 2
      {2, 90, 0, {30, 10}, {0, 30, 40, 70, 80}},  // a base on the start edge is drawn
      {2, 90, 12, {20, 5}, {7, 12, 32, 37, 57, 62, 82, 87}},  // repeat -1's sub-line; 107 ends
  };
  for (const Case& c : cases) {
    Grid g;
    g.Family(1, c.mode, c.angle, c.origin, c.spacings);
    g.Build();
    ASSERT_EQ(g.groups.GetSize(), 1);
    // The lines are expected in rising x, so a line from the repeat before the origin comes first.
    ExpectNear(Xs(*g.groups.GetAt(0)), c.xs);
    for (const Line& l : LinesOf(*g.groups.GetAt(0))) {
      EXPECT_NEAR(l[1], 0, 0.01);
      EXPECT_NEAR(l[3], 50, 0.01);
      EXPECT_NEAR(l[2], l[0], 0.01);
    }
  }
}

TEST(PlacementGridLines, SlantedLinesAreCutToTheFabric) {
  Grid g;
  // Mode 0 takes the angle as given. At 45 degrees a line moves 50 in x over the width of 50, so
  // the one based at -20 still crosses the fabric, while one based at -60 would end at x = -10 and
  // is not drawn.
  g.Family(2, 0, 45, 20, {40});
  g.Build();
  ASSERT_EQ(g.groups.GetSize(), 1) << "family 2 alone gives one group";
  const std::vector<Line> lines = LinesOf(*g.groups.GetAt(0));
  // Lines from (x, 0) to (x + 50, 50): repeats at -20 (entering from the start
  // edge), 20 and 60 (leaving through the end edge).
  ASSERT_EQ(lines.size(), 3u);
  ExpectLines(lines, {{0, 20, 30, 50}, {20, 0, 70, 50}, {60, 0, 100, 40}});
}

TEST(PlacementGridLines, AlongTheLengthShowEveryStripeOnTheFabric) {
  Grid g(30);
  // Mode 1 runs the lines along the length, so the origin and spacings count in y. The repeat is 4
  // + 6 = 10, with stripes at 8, 18, 28 and at 12, 22; the next one, 32, is beyond the width of
  // 30.
  g.Family(1, 1, 0, 8, {4, 6});
  g.Build();
  ASSERT_EQ(g.groups.GetSize(), 1);
  std::vector<float> ys;
  for (const Line& l : LinesOf(*g.groups.GetAt(0))) {
    ys.push_back(l[1]);
    EXPECT_NEAR(l[0], 0, 0.01);
    EXPECT_NEAR(l[2], 100, 0.01);
  }
  // The stripe at 2 lies below the origin 8, in the repeat before it.
  ExpectNear(ys, {2, 8, 12, 18, 22, 28});
}

// A layer whose rules were never given spacings must add no empty group for either family.
TEST(PlacementGridLines, NoSpacingsNoGroup) {
  Grid g;
  g.Build();
  EXPECT_EQ(g.groups.GetSize(), 0);
}

TEST(MarkerPrintShapes, OneBedOfSeveralAtItsOwnPlace) {
  ThreeBeds m;
  // ThreeBeds leaves bed 2 empty, so it needs a piece here to have something to print.
  m.Place(10, 10, 80, 40, 2);
  AddLengthMark(*m.layer, 2, 30, "b2", "");
  // A mark on another bed at the same position, which must stay out of a print of bed 2 alone.
  AddLengthMark(*m.layer, 1, 30, "b1", "");
  CShapeGroupList groups;
  BuildMarkerPrintShapes(m.file, "M1", 1, OutlineOptions(true), 0.5f, 2, m.layer, 255, groups);
  // Piece, frame, marks, table, rulers.
  ASSERT_EQ(groups.GetSize(), 5);
  EXPECT_NEAR(BoxOf(*groups.GetAt(0)).xmin, 10, 0.01) << "no offset for a bed printed alone";
  ExpectLines(LinesOf(*groups.GetAt(1)), {{0, 0, 90, 0}, {90, 0, 90, 100}, {90, 100, 0, 100}, {0, 100, 0, 0}});
  const std::vector<Text> texts = TextsOf(*groups.GetAt(2));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "b2");
  EXPECT_NEAR(texts[0].x, 29.5f, 1e-4) << "the text height apart from the mark";
  EXPECT_FLOAT_EQ(texts[0].height, 0.5f);
  const CBoundBox table = BoxOf(*groups.GetAt(3));
  EXPECT_NEAR(table.xmax, 90, 0.2) << "the table as long as bed 2";
  EXPECT_NEAR(table.ymin, 100, 0.2);
  // Rulers made separately for bed 2's 90 by 100 and the same text height give the shape count to
  // expect. A print sized for another bed would be likely to differ.
  CShapeGroup rulers;
  AddRulerShapes(90, 100, 0.5f, rulers);
  EXPECT_EQ(groups.GetAt(4)->GetShapeCount(), rulers.GetShapeCount());
  // Only the piece group keeps its style number. The other groups of a print carry 0, where those
  // of a plot carry -1.
  for (int i = 0; i < groups.GetSize(); ++i) EXPECT_EQ(groups.GetAt(i)->m_id, i == 0 ? 2 : 0);
}

TEST(MarkerPrintShapes, BedNumberOfAOneBedLayerIsIgnoredAndGridComesLast) {
  Grid m(100);
  // The bed is shorter than the fabric length of 100, so the frame and the grid can be told apart:
  // the frame stops at 80 while grid lines run on from 5 to 95.
  m.layer->Beds().SetBedLength(1, 80);
  m.Place(10, 10, 70, 50, 1);
  m.Family(2, 2, 90, 5, {10});
  CShapeGroupList groups;
  BuildMarkerPrintShapes(m.file, "M1", 0, OutlineOptions(), 1.0f, 3, m.layer, 255, groups);
  // Piece, frame, rulers, grid family 2: no table with layout 0.
  ASSERT_EQ(groups.GetSize(), 4);
  ExpectLines(LinesOf(*groups.GetAt(1)), {{0, 0, 80, 0}, {80, 0, 80, 100}, {80, 100, 0, 100}, {0, 100, 0, 0}});
  EXPECT_EQ(LinesOf(*groups.GetAt(3)).size(), 10u) << "grid over the whole fabric length of 100";
}

TEST(MarkerPrintShapes, AllBedsLaidOnAsThePlot) {
  ThreeBeds m;
  CShapeGroupList groups;
  // Bed number 0 prints every bed that holds pieces, laid one after another.
  BuildMarkerPrintShapes(m.file, "M1", 1, OutlineOptions(), 1.0f, 0, m.layer, 255, groups);
  // Bed 1: piece, frame; bed 3: piece, frame; table, rulers.
  ASSERT_EQ(groups.GetSize(), 6);
  EXPECT_NEAR(BoxOf(*groups.GetAt(2)).xmin, 220, 0.01);
  // The used length is 200 + 90 + 120 = 410. It counts the empty bed 2, although that bed takes no
  // room between beds 1 and 3.
  EXPECT_NEAR(BoxOf(*groups.GetAt(4)).xmax, 410, 0.2) << "the table over the used length of all beds";
}

// Six characters cannot share a row of 5, so the three short lines take two rows, while a limit of
// 8 holds them in one. Lines of 200 and 60 make at least 260, over the fixed bound of 255, and
// stay apart even with a limit of 1000.
TEST(InfoTableRows, CountsAsTheTableJoinsThem) {
  struct Case {
    std::vector<std::string> lines;
    int16_t limit;
    int rows;
  };
  const std::string l200(200, 'a'), l60(60, 'b');
  const Case cases[] = {
      {{}, 5, 0},
      {{"ab", "cd", "ef"}, 5, 2},
      {{"ab", "cd", "ef"}, 8, 1},
      {{"abcdefghij", "ab"}, 5, 2},  // a line longer than the limit stands alone
      {{l200, l60}, 1000, 2},        // a row stays under 255 whatever the limit
  };
  for (const Case& c : cases) {
    CStringArray lines;
    for (const std::string& s : c.lines) lines.Add(CString(s.c_str()));
    EXPECT_EQ(CountInfoTableRows(lines, c.limit), c.rows) << c.lines.size() << " " << c.limit;
    // The empty list and the limit above 255 are checked by count alone; for the others a real
    // table is built and its row count compared.
    if (c.lines.empty() || c.limit > 255) continue;
    CShapeGroup group;
    const float box[4] = {0, 0, 100, 0};
    EXPECT_EQ(BuildInfoTable(lines, 1, 1.0f, c.limit, box, group), c.rows) << "the table makes as many rows";
  }
}

// Each box is in bed coordinates and always takes in the origin. Bed 0 joins all beds without
// laying them end to end: 190 comes from bed 1, while -4 and 95 come from bed 2.
TEST(PlacedPiecesExtent, ByBed) {
  ThreeBeds m;
  m.Place(-4, 5, 30, 95, 2);
  struct Case {
    int32_t bed;
    std::array<float, 4> box;
  };
  const Case cases[] = {
      {0, {-4, 0, 190, 95}},
      {1, {0, 0, 190, 60}},
      {2, {-4, 0, 30, 95}},
      {3, {0, 0, 110, 70}},
  };
  for (const Case& c : cases) {
    float box[4] = {-9, -9, -9, -9};
    GetPlacedPiecesExtent(c.bed, m.layer, box);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(box[k], c.box[static_cast<size_t>(k)], 0.01) << c.bed << " " << k;
  }
  // Without pieces the box is written as zeros, not left at its starting -9s.
  PlotMarker empty(100);
  float box[4] = {-9, -9, -9, -9};
  GetPlacedPiecesExtent(0, empty.layer, box);
  for (float v : box) EXPECT_FLOAT_EQ(v, 0);
}

TEST(MarkerPrintPicture, PiecesWithRulersAndGrid) {
  Grid m(60);
  m.layer->SetLength(120);
  m.layer->Beds().SetBedLength(1, 110);
  m.Place(5, 5, 50, 40, 1);
  m.Place(55, 10, 105, 55, 1);
  // The mark stands in the gap between the pieces, which end at 50 and start at 55.
  AddLengthMark(*m.layer, 1, 52.5f, "cut", "here");
  m.Family(1, 1, 0, 3, {6, 2});
  m.Family(2, 0, 60, 4, {15});
  CShapeGroupList groups;
  BuildMarkerPrintShapes(m.file, "M1", 1, OutlineOptions(true), 1.5f, 0, m.layer, 80, groups);
  RasterView view(1300, 900, WorldRect{-12, -12, 128, 90});
  // Every line kind shown, as the print command's filter has it; put back afterwards.
  const uint32_t mask = g_elementFilter.GetMask();
  g_elementFilter.SetMask(~static_cast<uint32_t>(kFilterLineMarksAny));
  for (int g = 0; g < groups.GetSize(); ++g)
    for (int s = 0; s < groups.GetAt(g)->GetShapeCount(); ++s)
      view.painter.DrawShape(groups.GetAt(g)->GetShape(s), 1, nullptr);
  g_elementFilter.SetMask(mask);
  view.Write("marker_print.png");
  EXPECT_NE(view.At(5, 20), RGB(255, 255, 255)) << "the first piece's left edge";
  EXPECT_NE(view.At(110, 30), RGB(255, 255, 255)) << "the frame's end";
  // Family 1 starts at y = 3, below both pieces, so what is found here is not a piece's outline.
  EXPECT_NE(view.At(80, 3), RGB(255, 255, 255)) << "the first stripe at y = 3";
}

// The plot shapes of a marker of two beds, written by the HPGL writer as the plot
// command writes them and read by hp2xx into pictures/marker_plot_hp2xx.png: its
// extent is the builder's, 400 plotter units a centimetre from the page's corner.
TEST(MarkerPlotPicture, WrittenAsHpglAndReadByHp2xx) {
  PlotMarker m(60);
  m.layer->SetBedCount(2);
  m.layer->Beds().SetBedLength(1, 70);
  m.layer->Beds().SetBedLength(2, 50);
  m.Place(5, 5, 40, 30, 1);
  m.Place(42, 10, 68, 60, 1);  // up to the far selvedge: the extent holds the pieces only
  m.Place(2, 4, 45, 50, 2);
  // Empty strings leave a mark of one line, without texts.
  AddLengthMark(*m.layer, 1, 35, "", "");
  Plot p(m, OutlineOptions(true));
  ASSERT_EQ(p.groups.GetSize(), 6);  // bed 1: two pieces, frame, mark; bed 2: piece, frame
  EXPECT_NEAR(p.extent[2], 120, 0.01);
  EXPECT_NEAR(p.extent[3], 60, 0.01);

  // The writer takes plain pointers. The groups stay owned by p.groups, which has to live until
  // WritePieces is done.
  std::vector<CShapeGroup*> pointers;
  for (int i = 0; i < p.groups.GetSize(); ++i) pointers.push_back(p.groups.GetAt(i));
  CPlotter plotter;
  plotter.m_name = "Plotter";
  CHpglWriter w;
  w.m_options[PlotOption::kDrawOutline2] = 1;
  w.m_options[2] = 1;  // lines of no outline: the frames and marks
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() / ("vk_marker_plot_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "marker.plt").string();
  ASSERT_TRUE(w.WritePieces(pointers, {plottest::Page(p.extent[0], p.extent[1], p.extent[2], p.extent[3])}, plotter,
                            path.c_str()));
  // The tool is asked for only after the write has been checked, so that part is tested even where
  // hp2xx is not installed.
  VK_SKIP_WITHOUT_TOOL("hp2xx");
  std::filesystem::create_directories("pictures");
  const std::string png = (std::filesystem::current_path() / "pictures" / "marker_plot_hp2xx.png").string();
  const std::string report = plottest::Hp2xx(path, png);
  std::filesystem::remove_all(dir);
  // Adds the tool's whole report to the message of any check that fails below.
  SCOPED_TRACE(report);
  EXPECT_EQ(report.find("exit status"), std::string::npos);
  EXPECT_NE(report.find("Unexpected event(s):  0"), std::string::npos);
  std::smatch found;
  const std::regex range(R"(Coordinate range: \((-?\d+), (-?\d+)\) \.\.\. \((-?\d+), (-?\d+)\))");
  ASSERT_TRUE(std::regex_search(report, found, range));
  // Capture 0 is the whole match, so the numbers start at 1, as min x, min y, max x, max y. Index
  // k % 2 picks the minimum of the same axis, so both minima become 0 and the maxima 120 * 400 =
  // 48000 and 60 * 400 = 24000, give or take one unit of rounding.
  for (int k = 0; k < 4; ++k)
    EXPECT_NEAR(std::stoi(found[k + 1]), (p.extent[k] - p.extent[k % 2]) * 400, 1) << "extent value " << k;
}
