// The whole marker as the plotter draws it: beds laid along x, their fabric frames
// and length marks, the information table, and a picture of it all in
// pictures/whole_marker.png.
#include "devices/WholeMarker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "devices/MarkerInfo.h"
#include "devices/PlacedPiecePlot.h"
#include "devices/tests/PieceShapes.h"
#include "devices/tests/PlotMarker.h"
#include "devices/tests/RasterView.h"
#include "draw/DevicePainter.h"
#include "marker/LayerParts.h"
#include "marker/StylePiece.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"

namespace {

using Line = std::array<float, 4>;

// The points of a shape (a line's four floats, a text's anchor).
std::vector<float> PointsOf(const CShape& shape, int16_t* type) {
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (shape.CopyPoints(type, points.out(), second.out()) != 0) return {};
  const size_t n = *type == kGeomLine ? 4 : 2;
  return std::vector<float>(points.get(), points.get() + n);
}

std::vector<Line> LinesOf(const CShapeGroup& group) {
  std::vector<Line> lines;
  for (int i = 0; i < group.GetShapeCount(); ++i) {
    int16_t type = 0;
    const std::vector<float> p = PointsOf(*group.GetShape(i), &type);
    if (type == kGeomLine) lines.push_back({p[0], p[1], p[2], p[3]});
  }
  return lines;
}

void ExpectLines(const std::vector<Line>& got, const std::vector<Line>& want, float tolerance = 0.01f) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i)
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(got[i][k], want[i][k], tolerance) << "line " << i << " value " << k;
}

// A marker 150 wide with beds of used lengths 300 and 250, one piece on each.
struct TwoBeds : PlotMarker {
  TwoBeds() : PlotMarker(150) {
    layer->SetBedCount(2);
    layer->Beds().SetBedLength(1, 300);
    layer->Beds().SetBedLength(2, 250);
    Place(0, 10, 280, 60, 1);
    Place(0, 20, 240, 80, 2);
  }
};

// The groups of one build, with the group box of each.
struct Built {
  CShapeGroupList groups;
  float extent[4] = {-7, -7, -7, -7};
  bool ok = false;
  Built(CMarkerFile& file, const PlotContentOptions& o, int32_t bed = 0, int16_t layout = 0) {
    ok = BuildWholeMarkerGroups(file, "/home/cutter/markers/M1.pxm", layout, o, bed, extent, groups);
  }
  CBoundBox Box(int i) const {
    CBoundBox box;
    groups.GetAt(i)->GetBoundingBox(box);
    return box;
  }
};

TEST(WholeMarker, TwoBedsAreLaidOneAfterTheOther) {
  TwoBeds m;
  Built b(m.file, OutlineOptions());
  ASSERT_TRUE(b.ok);
  // Bed 1: piece, frame; bed 2: piece, frame.
  ASSERT_EQ(b.groups.GetSize(), 4);
  EXPECT_NEAR(b.Box(0).xmin, 0, 0.01);
  EXPECT_NEAR(b.Box(2).xmin, 300, 0.01) << "bed 2's piece moved by bed 1's length";
  EXPECT_NEAR(b.Box(2).xmax, 540, 0.01);
  ExpectLines(LinesOf(*b.groups.GetAt(1)), {{0, 0, 300, 0}, {300, 0, 300, 150}, {300, 150, 0, 150}, {0, 150, 0, 0}});
  ExpectLines(LinesOf(*b.groups.GetAt(3)),
              {{300, 0, 550, 0}, {550, 0, 550, 150}, {550, 150, 300, 150}, {300, 150, 300, 0}});
  EXPECT_NEAR(b.extent[0], 0, 0.01);
  EXPECT_NEAR(b.extent[1], 0, 0.01);
  EXPECT_NEAR(b.extent[2], 550, 0.01);
  EXPECT_NEAR(b.extent[3], 80, 0.01);
}

TEST(WholeMarker, BedsWithoutPiecesTakeNoRoomAndASelectionStartsAtZero) {
  PlotMarker m(150);
  m.layer->SetBedCount(3);
  m.layer->Beds().SetBedLength(1, 200);
  m.layer->Beds().SetBedLength(2, 90);  // no pieces on it
  m.layer->Beds().SetBedLength(3, 120);
  m.Place(0, 10, 180, 60, 1);
  m.Place(5, 10, 100, 60, 3);
  {
    Built b(m.file, OutlineOptions());
    ASSERT_EQ(b.groups.GetSize(), 4);
    EXPECT_NEAR(b.Box(2).xmin, 205, 0.01) << "bed 3 follows bed 1 directly";
    EXPECT_NEAR(b.extent[2], 320, 0.01);
  }
  {
    Built b(m.file, OutlineOptions(), 3);
    ASSERT_EQ(b.groups.GetSize(), 2);
    EXPECT_NEAR(b.Box(0).xmin, 5, 0.01) << "a selected bed is drawn from x = 0";
    ExpectLines(LinesOf(*b.groups.GetAt(1)), {{0, 0, 120, 0}, {120, 0, 120, 150}, {120, 150, 0, 150}, {0, 150, 0, 0}});
  }
}

TEST(WholeMarker, ABedReachingNoFurtherThanOneCentimetreIsLeftOutWithItsPieces) {
  // Bed 2's only piece lies left of x = 1: the bed is skipped, and its piece must
  // not turn up moved along with bed 3.
  PlotMarker m(150);
  m.layer->SetBedCount(3);
  m.layer->Beds().SetBedLength(1, 200);
  m.layer->Beds().SetBedLength(2, 0.8f);
  m.layer->Beds().SetBedLength(3, 100);
  m.Place(0, 10, 150, 60, 1);
  m.Place(0, 10, 0.8f, 11, 2);
  m.Place(0, 20, 90, 60, 3);
  Built b(m.file, OutlineOptions());
  ASSERT_EQ(b.groups.GetSize(), 4);
  for (int i = 0; i < b.groups.GetSize(); ++i) {
    const CBoundBox box = b.Box(i);
    EXPECT_FALSE(box.xmax - box.xmin < 1 && box.ymax - box.ymin < 2) << "bed 2's piece drawn in group " << i;
  }
  EXPECT_NEAR(b.Box(2).xmin, 200, 0.01);
}

TEST(WholeMarker, NothingToDrawLeavesOrClearsTheExtent) {
  {
    PlotMarker m(150);  // no piece at all
    Built b(m.file, OutlineOptions());
    EXPECT_FALSE(b.ok);
    EXPECT_EQ(b.extent[2], -7) << "extent untouched without pieces inside the band";
  }
  {
    PlotMarker m(150);
    m.Place(0, 200, 50, 260, 1);  // across no part of the band
    Built b(m.file, OutlineOptions());
    EXPECT_FALSE(b.ok);
    EXPECT_EQ(b.extent[0], -7);
  }
  {
    PlotMarker m(150);
    m.layer->Beds().SetBedLength(1, 0.5f);
    m.Place(0, 10, 0.5f, 20, 1);  // only left of x = 1
    Built b(m.file, OutlineOptions());
    EXPECT_FALSE(b.ok);
    EXPECT_EQ(b.extent[2], 0) << "every bed skipped: the extent is zero";
    EXPECT_EQ(b.groups.GetSize(), 0);
  }
}

TEST(WholeMarker, LengthMarksOfTheirBedOnARectangle) {
  PlotMarker m(150);
  m.layer->SetBedCount(2);
  m.layer->Beds().SetBedLength(1, 200);
  m.layer->Beds().SetBedLength(2, 100);
  m.Place(0, 10, 190, 60, 1);
  m.Place(0, 10, 90, 60, 2);
  AddLengthMark(*m.layer, 1, 100, "A", "B");
  AddLengthMark(*m.layer, 1, 199.995f, "late", "");  // less than 0.01 before the end
  AddLengthMark(*m.layer, 1, 250, "beyond", "");
  AddLengthMark(*m.layer, 2, 50, "", "C");  // bed 2's, drawn moved with bed 2
  Built b(m.file, OutlineOptions(true));
  // Bed 1: piece, frame, marks; bed 2: piece, frame, marks.
  ASSERT_EQ(b.groups.GetSize(), 6);
  const CShapeGroup& marks1 = *b.groups.GetAt(2);
  ASSERT_EQ(marks1.GetShapeCount(), 3);
  ExpectLines(LinesOf(marks1), {{100, 0, 100, 150}});
  struct Row {
    int shape;
    float x, y;
    const char* text;
  };
  for (const Row& row : {Row{1, 99, 75, "A"}, Row{2, 101, 75, "B"}}) {
    SCOPED_TRACE(row.text);
    const CShape& s = *marks1.GetShape(row.shape);
    const auto* rec = static_cast<const uint8_t*>(s.GetGeomDataPtr());
    int16_t type = 0;
    const std::vector<float> p = PointsOf(s, &type);
    ASSERT_EQ(type, kGeomText);
    EXPECT_NEAR(p[0], row.x, 0.001);
    EXPECT_NEAR(p[1], row.y, 0.001);
    EXPECT_STREQ(reinterpret_cast<const char*>(rec + TextRec::kText), row.text);
    EXPECT_NEAR(RecF32(rec, TextRec::kAngle), -90, 0.001);
    EXPECT_EQ(RecI16(rec, TextRec::kHAlign), 2);
    EXPECT_EQ(RecI16(rec, TextRec::kVAlign), 2);
    EXPECT_NEAR(RecF32(rec, TextRec::kHeight), 1.0, 0.001);
  }
  const CShapeGroup& marks2 = *b.groups.GetAt(5);
  ASSERT_EQ(marks2.GetShapeCount(), 2) << "bed 2's mark and its second text only";
  ExpectLines(LinesOf(marks2), {{250, 0, 250, 150}});

  Built none(m.file, OutlineOptions(false));
  EXPECT_EQ(none.groups.GetSize(), 4) << "no length-mark groups unless asked";
}

TEST(WholeMarker, ParallelogramFabricLeansItsFrameAndMarks) {
  PlotMarker m(150);
  m.layer->SetFabricShape(1);
  m.layer->SetSkewAngle(60);
  m.layer->Beds().SetBedLength(1, 200);
  m.Place(0, 10, 190, 60, 1);
  AddLengthMark(*m.layer, 1, 100, "A", "");
  Built b(m.file, OutlineOptions(true));
  ASSERT_EQ(b.groups.GetSize(), 3);
  const float k = 150 / std::tan(60 * 3.14159265f / 180);
  EXPECT_NEAR(k, 86.6, 0.01);
  ExpectLines(LinesOf(*b.groups.GetAt(1)),
              {{0, 0, 200, 0}, {200, 0, 200 + k, 150}, {200 + k, 150, k, 150}, {k, 150, 0, 0}});
  const CShapeGroup& marks = *b.groups.GetAt(2);
  ExpectLines(LinesOf(marks), {{100, 0, 100 + k, 150}});
  ASSERT_EQ(marks.GetShapeCount(), 2);
  int16_t type = 0;
  const std::vector<float> p = PointsOf(*marks.GetShape(1), &type);
  EXPECT_NEAR(p[0], k / 2 + 99, 0.01);
  EXPECT_NEAR(p[1], 75, 0.01);
  EXPECT_NEAR(RecF32(static_cast<const uint8_t*>(marks.GetShape(1)->GetGeomDataPtr()), TextRec::kAngle), 240, 0.001);
}

TEST(WholeMarker, InformationTableAboveOrRightOfTheWholeDrawing) {
  TwoBeds m;
  {
    Built b(m.file, OutlineOptions(), 0, 0);
    EXPECT_EQ(b.groups.GetSize(), 4) << "layout 0: no table";
  }
  {
    Built b(m.file, OutlineOptions(), 0, 1);
    ASSERT_EQ(b.groups.GetSize(), 5);
    const CBoundBox t = b.Box(4);
    // Its texts reach a little past the rules the box measures.
    EXPECT_NEAR(t.ymin, 150, 0.2) << "bottom edge on the fabric's upper edge";
    EXPECT_GE(t.ymax, 150.99);
    EXPECT_NEAR(t.xmin, 0, 0.2);
    // Across both beds, not only the last one's pieces (which end at 540).
    EXPECT_NEAR(t.xmax, 550, 0.2);
  }
  {
    Built b(m.file, OutlineOptions(), 0, 2);
    ASSERT_EQ(b.groups.GetSize(), 5);
    const CBoundBox t = b.Box(4);
    EXPECT_NEAR(t.xmin, 550, 0.2) << "left edge at the marker's end";
    EXPECT_GE(t.xmax, 550.99);
    EXPECT_LE(t.ymax, 150.01);
  }
}

// A placed piece whose seam line and outline are the polygon. A piece's outline is
// kept closed, its first point repeated at the end, as its area is measured.
void AddOutlineShapes(CPlacedPiece& piece, const std::vector<FPoint>& polygon) {
  AddSeamShapes(piece, polygon);
  std::vector<FPoint> outline = polygon;
  outline.push_back(polygon.front());
  piece.SetOutline(static_cast<int>(outline.size()), outline.data());
}

TEST(WholeMarker, DrawsThroughThePainterAndGivesItsPatternBack) {
  TwoBeds m;
  AddLengthMark(*m.layer, 1, 150, "150", "");
  RasterView view(1100, 400, WorldRect{-10, -20, 600, 200});
  CPatternData own;
  view.painter.SetPatternData(&own);
  float extent[4] = {0, 0, 0, 0};
  DrawWholeMarker(view.painter, m.file, "M1", 1, OutlineOptions(true), 0, 1, extent);
  EXPECT_NEAR(extent[2], 550, 0.01);
  EXPECT_EQ(view.painter.GetPatternData(), &own) << "the painter must not keep a freed style document";
  // The frames' lower edge under bed 2 and the far end of the marker.
  EXPECT_NE(view.At(400, 0), RGB(255, 255, 255));
  EXPECT_NE(view.At(550, 75), RGB(255, 255, 255));
  EXPECT_EQ(view.At(560, 75), RGB(255, 255, 255));
}

// Notes, for every piece-information shape it is asked to draw, the pattern document
// it holds then and the current piece the drawing state names.
class InfoNotingPainter : public CDevicePainter {
 public:
  struct Seen {
    std::string styleName;
    std::string entryName;
    int32_t entry;
    int layerLists;  // the seam-line list's length on the piece's layer
  };
  int16_t DrawShape(CShape* shape, int16_t mode, CPatternData* pattern) override {
    if (shape != nullptr && shape->GetType() == kGeomPieceInfo) {
      Seen seen{"", "", g_drawState.GetCurrentSize(), -1};
      if (CPatternData* d = GetPatternData()) {
        seen.styleName = d->GetDesignInfo().m_styleName;
        CString name;
        if (d->GetPieceTable().GetPieceName(seen.entry, name) == 0) seen.entryName = name.GetString();
        CIntArray ids;
        if (d->GetLayerPieceIdList(seen.entry, 2, 2, ids) == 0) seen.layerLists = ids.GetSize();
      }
      seen_.push_back(seen);
    }
    return CDevicePainter::DrawShape(shape, mode, pattern);
  }
  std::vector<Seen> seen_;
};

std::unique_ptr<CShape> PieceInfoShape(float x, float y0, float y1, int32_t id) {
  std::vector<uint8_t> block(PieceRec::kSize, 0);
  RecSetI16(block.data(), PieceRec::kSetMarker, 3);
  RecSetF32(block.data(), PieceRec::kLength2, 1.0f);
  std::memcpy(block.data() + PieceRec::kPieceName, "Front", 5);
  const float points[6] = {x, y0, x, y1, x, y1};
  auto shape = std::make_unique<CShape>();
  EXPECT_EQ(shape->SetGeometry(kGeomPieceInfo, points, block.data()), 0);
  shape->m_id = id;
  return shape;
}

TEST(WholeMarker, PieceInformationIsDrawnWithItsStylesDocumentAndSize) {
  // Style ST01 (number 2) has sizes S and M; its style piece of size M carries the
  // seam line and a piece-information shape, and is named after its size as the
  // marker program names it. A second style piece names no size of the style.
  PlotMarker m(150);
  m.layer->Beds().SetBedLength(1, 100);
  CStylePiece* stylePiece = m.style->GetPiece(1);
  stylePiece->m_name = "M";
  AddSeamShapes(*stylePiece, {{10, 10}, {60, 10}, {60, 50}, {10, 50}});
  stylePiece->AddShape(PieceInfoShape(35, 20, 40, 7));
  m.style->GetPiece(0)->m_name = "XL";
  m.style->GetPiece(0)->AddShape(PieceInfoShape(35, 20, 40, 9));

  CPlacedPiece* placed = m.Place(10, 10, 60, 50, 1);
  placed->m_name = "M";
  AddOutlineShapes(*placed, {{10, 10}, {60, 10}, {60, 50}, {10, 50}});
  placed->AddShape(PieceInfoShape(35, 20, 40, 7));
  CPlacedPiece* other = m.Place(70, 10, 95, 50, 1, 1);
  other->m_name = "XL";
  AddOutlineShapes(*other, {{70, 10}, {95, 10}, {95, 50}, {70, 50}});
  other->AddShape(PieceInfoShape(80, 20, 40, 9));

  PlotContentOptions o;
  o.seamLine = 1;
  o.attributeText = 1;
  auto device = std::make_shared<CRasterDevice>(400, 300, RGB(255, 255, 255));
  CDC dc(device);
  InfoNotingPainter painter;  // goes before the context it draws into
  painter.AttachDC(&dc);
  painter.SetPattern(nullptr, nullptr);
  const DeviceRect d{0, 0, 400, 300};
  const WorldRect w{0, 0, 110, 160};
  painter.SetMapping(0, &d, &w);
  float extent[4] = {};
  DrawWholeMarker(painter, m.file, "", 0, o, 0, 1, extent);
  ASSERT_EQ(painter.seen_.size(), 2u);
  const auto& first = painter.seen_[0];
  EXPECT_EQ(first.styleName, "ST01");
  EXPECT_EQ(first.entryName, "M") << "the entry named after the piece's size";
  EXPECT_EQ(first.layerLists, 4) << "the style piece's seam line on layer piece number + 1";
  // No entry is named XL: the document's current piece is drawn with.
  EXPECT_EQ(painter.seen_[1].styleName, "ST01");
  EXPECT_NE(painter.seen_[1].entryName, "XL");
  EXPECT_EQ(painter.GetPatternData(), nullptr) << "the painter's own document (none) is back";
}

TEST(WholeMarkerPicture, ThreePiecesOnTwoBedsWithMarksAndTable) {
  // Small enough that texts one centimetre high can be read in the picture.
  PlotMarker m(40);
  m.file.SetHeaderText(1, "M1");
  m.layer->SetName(CString("Denim"));
  m.layer->SetBedCount(2);
  AddOutlineShapes(*m.Place(2, 3, 28, 22, 1), {{2, 3}, {28, 3}, {28, 22}, {2, 22}});
  AddOutlineShapes(*m.Place(32, 4, 58, 34, 1), {{32, 4}, {58, 4}, {45, 34}});
  AddOutlineShapes(*m.Place(0, 5, 45, 36, 2), {{0, 5}, {45, 5}, {45, 30}, {22, 36}, {0, 30}});
  // The beds' used lengths and areas are measured from the pieces, as the marker
  // program does after laying them: 58 and 45 long, 494 + 390 and 1260 in area.
  m.layer->Beds().RecalcStatistics();
  ASSERT_NEAR(m.layer->Beds().GetBedLength(1), 58, 1e-3);
  ASSERT_NEAR(m.layer->Beds().GetBedLength(2), 45, 1e-3);
  EXPECT_NEAR(m.layer->Beds().GetUtilization(), (494.0 + 390.0 + 1260.0) / (40.0 * (58 + 45)), 1e-5);
  CStringArray lines;
  BuildMarkerInfoLines(&m.file, "M1", m.layer, 0, lines, 2026, 12, 17);
  bool shown = false;
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) shown |= lines.GetAt(i) == "Utilization: 52.0%";
  EXPECT_TRUE(shown) << "the information table's utilization line";
  AddLengthMark(*m.layer, 1, 30, "cut", "here");
  AddLengthMark(*m.layer, 2, 25, "splice", "");
  PlotContentOptions o;
  o.seamLine = 1;
  o.simpleGrainLine = 1;
  o.simpleLabel = 1;
  o.lengthMarks = 1;
  RasterView view(1400, 700, WorldRect{-3, -3, 115, 52});
  float extent[4] = {};
  DrawWholeMarker(view.painter, m.file, "/home/cutter/markers/M1.pxm", 1, o, 0, 1, extent);
  EXPECT_NEAR(extent[2], 103, 0.01);
  view.Write("whole_marker.png");
  // The triangle's apex on bed 1 and bed 2's seam line moved by 58.
  EXPECT_NE(view.At(45, 33.9f), RGB(255, 255, 255));
  EXPECT_NE(view.At(58 + 20, 5), RGB(255, 255, 255));
}

}  // namespace
