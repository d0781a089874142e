// Placed pieces drawn into a marker view: fills, outlines, inverting images that undo
// themselves, hatched marked pieces and their erasing, grid points, the shapes a
// piece or group shows, and a picture of a view in pictures/marker_screen.png.
#include "devices/MarkerDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "devices/tests/PieceShapes.h"
#include "devices/tests/PlotMarker.h"
#include "devices/tests/RasterView.h"
#include "draw/DevicePainter.h"
#include "marker/PlacedPieceList.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "testkit/RecordingPainter.h"

namespace {

// The colour of a pixel once it is erased in scheme 1. Tests compare against it both ways, to show
// that something was painted and that it has gone again.
constexpr COLORREF kWhite = RGB(255, 255, 255);

using View = RasterView;

// Starting parameters that tests adjust for their own case. The struct keeps the painter's
// address, so the view or recorder behind it has to outlive the draws made with it.
PieceDrawParams Params(CElementPainter* painter, int16_t scheme = 1) {
  PieceDrawParams p;
  p.painter = painter;
  p.scheme = scheme;
  p.colorBasis = 1;
  p.fillWithPieceColor = 1;
  return p;
}

// The record starts zeroed because the copy takes strlen bytes and leaves out the terminating
// zero; the zero fill ends the text. The text therefore has to be shorter than the room behind
// kText.
std::unique_ptr<CShape> TextShape(float x, float y, const char* text) {
  uint8_t rec[TextRec::kSize] = {};
  RecSetI16(rec, TextRec::kSetMarker, 1);
  RecSetI16(rec, TextRec::kHAlign, 1);
  RecSetI16(rec, TextRec::kVAlign, 1);
  RecSetF32(rec, TextRec::kHeight, 2);
  std::memcpy(rec + TextRec::kText, text, std::strlen(text));
  auto s = std::make_unique<CShape>();
  const float p[2] = {x, y};
  s->SetGeometry(kGeomText, p, rec);
  return s;
}

std::unique_ptr<CShape> ArcShape(float cx, float cy, float r, float a0, float a1) {
  auto s = std::make_unique<CShape>();
  const float p[5] = {cx, cy, r, a0, a1};
  s->SetGeometry(kGeomArc, p, nullptr);
  return s;
}

// The piece's seam line as element shapes (id list 2) round its outline box, its net
// line a centimetre inside (id list 1), and an internal line and an arc of its own.
void AddElements(CPlacedPiece& piece, float x0, float y0, float x1, float y1) {
  piece.AddShape(LinkedLine(x0, y0, x1, y0, kLinkOutline));
  piece.AddShape(LinkedLine(x1, y0, x1, y1, kLinkOutline));
  piece.AddShape(LinkedLine(x1, y1, x0, y1, kLinkOutline));
  piece.AddShape(LinkedLine(x0, y1, x0, y0, kLinkOutline));
  piece.AddShape(LinkedLine(x0 + 1, y0 + 1, x1 - 1, y0 + 1, kLinkAttach));
  piece.AddShape(LinkedLine(x1 - 1, y0 + 1, x1 - 1, y1 - 1, kLinkAttach));
  piece.AddShape(LinkedLine(x1 - 1, y1 - 1, x0 + 1, y1 - 1, kLinkAttach));
  piece.AddShape(LinkedLine(x0 + 1, y1 - 1, x0 + 1, y0 + 1, kLinkAttach));
  CIntArray seam, net;
  for (int i = 1; i <= 4; ++i) {
    seam.Add(i);
    net.Add(i + 4);
  }
  piece.SetIdList(2, seam);
  piece.SetIdList(1, net);
  // Added last, so these two stand in neither id list. For the box 5,5 to 25,30 the line runs from
  // 7,7 to 23,28 and the arc is centred on 15,17.5.
  piece.AddShape(LinkedLine(x0 + 2, y0 + 2, x1 - 2, y1 - 2));
  piece.AddShape(ArcShape((x0 + x1) / 2, (y0 + y1) / 2, 3, 0, 90));
}

TEST(MarkerDrawing, EmptyListsAndEmptyEntries) {
  View view(100, 100, WorldRect{0, 0, 10, 10});
  PlotMarker m(60);
  CPlacedPieceList list;
  const PieceDrawParams p = Params(&view.painter);
  EXPECT_EQ(DrawPlacedPieces(p, &m.file, list), 0);
  list.Append(nullptr);
  list.Append(m.Place(1, 1, 5, 5, 1));
  list.Append(nullptr);
  // The result is the number of list entries, not of pieces drawn: an empty entry, one piece and
  // another empty entry give 3.
  EXPECT_EQ(DrawPlacedPieces(p, &m.file, list), 3) << "empty entries are counted";
  EXPECT_EQ(DrawPieceOutlines(p, &m.file, list), 3);
  EXPECT_EQ(DrawMarkedPieces(p, &m.file, list), 3);
}

TEST(MarkerDrawing, InvertingImagesDrawnTwiceLeaveTheViewAsItWas) {
  PlotMarker m(60);
  CPlacedPiece* a = m.Place(5, 5, 25, 30, 1);
  CPlacedPiece* b = m.Place(30, 10, 55, 40, 1);
  AddElements(*a, 5, 5, 25, 30);
  AddElements(*b, 30, 10, 55, 40);
  CPlacedPieceList list;
  list.Append(a);
  list.Append(b);
  View view(400, 300, WorldRect{0, 0, 60, 45});
  PieceDrawParams p = Params(&view.painter);
  DrawPlacedPieces(p, &m.file, list);  // a picture with colours to invert over
  const std::vector<COLORREF> before = view.Pixels();
  // The view is not redrawn between the rounds, so an image left behind by the first form would
  // also spoil the comparison of the second.
  for (int16_t entity : {0, 1}) {
    SCOPED_TRACE(entity);
    p.entityForm = entity;
    p.style = 2;
    DrawPieceOutlines(p, &m.file, list);
    // Without this check an image that drew nothing at all would pass the equality test below.
    EXPECT_NE(view.Pixels(), before) << "the image shows";
    EXPECT_EQ(view.dc.GetROP2(), R2_COPYPEN) << "raster operation restored";
    DrawPieceOutlines(p, &m.file, list);
    EXPECT_EQ(view.Pixels(), before) << "drawn again, it is gone";
  }
}

// The expected count is the sweep in radians times the radius, cut to a whole number and held
// between 3 and 45. An arc from 90 to 0 degrees runs on through 270 degrees: 4.712 x 2 = 9.42, so
// 9 points. A full circle gives no points.
TEST(MarkerDrawing, ArcPointsOfTheInvertingImage) {
  struct Row {
    const char* name;
    float arc[5];
    size_t points;
  };
  const Row rows[] = {
      {"quarter of radius 10: sweep 1.5708 x 10", {0, 0, 10, 0, 90}, 15},
      {"full circle: start and end together", {0, 0, 10, 30, 390}, 0},
      {"small arc held at 3", {0, 0, 0.5f, 0, 90}, 3},
      {"large arc held at 45", {0, 0, 100, 0, 180}, 45},
      {"end before start runs round", {0, 0, 2, 90, 0}, 9},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<FPoint> p = ArcDragPoints(row.arc);
    ASSERT_EQ(p.size(), row.points);
    // The full circle ends here, because front() and back() on an empty vector are undefined.
    if (p.empty()) continue;
    const float r = row.arc[2], a0 = row.arc[3] * 0.017453292f, a1 = row.arc[4] * 0.017453292f;
    EXPECT_NEAR(p.front().x, r * std::cos(a0), 1e-3);
    EXPECT_NEAR(p.front().y, r * std::sin(a0), 1e-3);
    // The tolerance at the far end grows with the radius, as a small error in the angle moves the
    // point by that error times the radius: 0.1 is allowed at radius 100.
    EXPECT_NEAR(p.back().x, r * std::cos(a1), 1e-3 * r);
    EXPECT_NEAR(p.back().y, r * std::sin(a1), 1e-3 * r);
  }
}

TEST(MarkerDrawing, RegionOutlineOnlyWithARegionBox) {
  PlotMarker m(60);
  CPlacedPiece* piece = m.Place(5, 5, 25, 30, 1);
  // The fifth point repeats the first, so the outline is closed by its own points.
  const FPoint second[5] = {{40, 5}, {55, 5}, {55, 30}, {40, 30}, {40, 5}};
  piece->SetOutline2(5, second);
  CPlacedPieceList list;
  list.Append(piece);
  for (bool withBox : {false, true}) {
    SCOPED_TRACE(withBox);
    View view(300, 200, WorldRect{0, 0, 60, 40});
    PieceDrawParams p = Params(&view.painter);
    p.regionOutline = 1;
    const float zero[4] = {0, 0, 0, 0}, box[4] = {40, 5, 55, 30};
    // The piece is shared by both rounds, so the box is set in each one. Four zeros stand for no
    // region box, and the second outline must then stay undrawn although regionOutline is on.
    piece->SetRegionBox(withBox ? box : zero);
    DrawPlacedPieces(p, &m.file, list);
    // This point lies on the lower edge of the second outline, which runs from x 40 to 55 at y 5.
    // The first outline ends at x 25, so it cannot supply the black pixel.
    EXPECT_EQ(view.At(47, 5) == RGB(0, 0, 0), withBox);
  }
}

TEST(MarkerDrawing, GridPointsOnlyWhileTheMarkerDrawsThemAndFlagged) {
  PlotMarker m(60);
  CPlacedPiece* piece = m.Place(5, 5, 55, 35, 1);
  CGridPoint main;
  main.SetPoint(15, 20);
  main.SetFlags(1, 0);
  piece->SetMainGridPoint(main);
  CGridPointList points;
  auto* on = new CGridPoint;
  on->SetPoint(30, 20);
  on->SetFlags(0, 1);
  auto* off = new CGridPoint;
  off->SetPoint(45, 20);
  // The list takes ownership here, which is why the flags and positions are set through the raw
  // pointers beforehand.
  points.Add(std::unique_ptr<CGridPoint>(on));
  points.Add(std::unique_ptr<CGridPoint>(off));
  piece->SetGridPoints(points);
  CPlacedPieceList list;
  list.Append(piece);
  for (bool drawing : {false, true}) {
    SCOPED_TRACE(drawing);
    // Only the marker's own switch changes between the rounds, while showGridPoints stays 1.
    // Missing marks in the first round are therefore due to the marker alone.
    m.file.SetGridDrawing(drawing);
    View view(300, 200, WorldRect{0, 0, 60, 40});
    PieceDrawParams p = Params(&view.painter);
    p.showGridPoints = 1;
    DrawPlacedPieces(p, &m.file, list);
    const COLORREF red = RGB(255, 0, 0);
    // The view has 5 pixels to a unit, so the three points are 75 pixels apart and a window
    // reaching 6 pixels each way sees the mark of one point only.
    EXPECT_EQ(view.CountNear(15, 20, 6, red) > 0, drawing) << "diamond round the main grid point";
    EXPECT_EQ(view.CountNear(30, 20, 6, red) > 0, drawing) << "cross on the flagged point";
    EXPECT_EQ(view.CountNear(45, 20, 6, red), 0) << "no flag, no mark";
  }
}

TEST(MarkerDrawing, ErasingInSchemeOnePaintsWhiteAndLabelsInCodeTwo) {
  PlotMarker m(60);
  CPlacedPiece* piece = m.Place(5, 5, 40, 30, 1);
  CPlacedPieceList list;
  list.Append(piece);
  View view(300, 200, WorldRect{0, 0, 60, 40});
  PieceDrawParams p = Params(&view.painter);
  DrawPlacedPieces(p, &m.file, list);
  EXPECT_NE(view.At(12, 12), kWhite) << "filled in its piece colour first";
  p.style = 0;
  DrawMarkedPieces(p, &m.file, list);
  EXPECT_GT(view.CountNear(12, 12, 8, kWhite), 0) << "hatched: gaps in the contrast colour";
  // The erasing runs over the hatching just drawn, on the same view, so fill, hatch and outline
  // all have to disappear.
  p.style = 1;
  DrawMarkedPieces(p, &m.file, list);
  // A reach of 8 pixels makes a square of 17 x 17 = 289, and all of them must be white. The centre
  // is 35 pixels from the nearest piece edges, so the window stays inside the piece.
  EXPECT_EQ(view.CountNear(12, 12, 8, kWhite), 17 * 17) << "erased to white";
  EXPECT_EQ(view.At(20, 5), kWhite) << "outline erased too";

  // The label's colour code, seen by a painter that records.
  CRecordingPainter recorder;
  PieceDrawParams r = Params(&recorder);
  r.style = 1;
  DrawMarkedPieceSimple(recorder, *piece, r, &m.file);
  // An assertion that stops the test, since back() below needs at least one recorded call. The
  // label is the only element call that the erasing makes.
  ASSERT_EQ(recorder.elementCalls.size(), 1u);
  EXPECT_EQ(recorder.elementCalls.back().type, kGeomText);
  EXPECT_EQ(recorder.elementCalls.back().colourCode, 2);
}

TEST(MarkerDrawing, PieceShapesAndShapeListsLeaveOutTheirKinds) {
  PlotMarker m(60);
  CPlacedPiece* piece = m.Place(5, 5, 40, 30, 1);
  piece->AddShape(LinkedLine(5, 5, 40, 5, kLinkOutline));       // an outline: left out
  piece->AddShape(LinkedLine(10, 10, 30, 10));                  // drawn
  piece->AddShape(TextShape(12, 20, "note"));                  // a piece leaves out texts
  piece->AddShape(ArcShape(20, 15, 3, 0, 180));                // drawn
  CRecordingPainter recorder;
  DrawPieceShapes(recorder, *piece, 1);
  std::vector<int16_t> types;
  for (const auto& e : recorder.shapeCalls) types.push_back(e.type);
  // The calls are compared in order, so the shapes must also be drawn in the order they were
  // added. The extra parentheses keep the comma inside the braces from splitting the macro's
  // arguments.
  EXPECT_EQ(types, (std::vector<int16_t>{kGeomLine, kGeomArc}));

  CRecordingPainter lister;
  EXPECT_EQ(DrawShapeList(lister, *piece, 2), 4);
  types.clear();
  for (const auto& e : lister.shapeCalls) types.push_back(e.type);
  EXPECT_EQ(types, (std::vector<int16_t>{kGeomLine, kGeomLine, kGeomText, kGeomArc})) << "a list draws texts";
}

TEST(MarkerDrawing, OutlinesLongerThanAnyFixedBufferAreDrawnWhole) {
  // 3000 points along a wavy edge: the last stretch must be drawn too.
  PlotMarker m(60);
  CPlacedPiece* piece = m.Place(0, 0, 60, 40, 1);
  std::vector<FPoint> outline;
  // The wave swings 0.2 either side of y 10 and ends at x 2999 x 0.02 = 59.98. Two more points
  // follow, 3002 in all, to carry the outline up to y 30 and back to the left.
  for (int i = 0; i < 3000; ++i) outline.push_back({i * 0.02f, 10 + 0.2f * std::sin(i * 0.3f)});
  outline.push_back({59.98f, 30});
  outline.push_back({0, 30});
  piece->SetOutline(static_cast<int>(outline.size()), outline.data());
  View view(600, 400, WorldRect{0, 0, 60, 40});
  PieceDrawParams p = Params(&view.painter);
  p.style = 3;
  CPlacedPieceList list;
  list.Append(piece);
  DrawPieceOutlines(p, &m.file, list);
  // At 10 pixels to a unit the right edge is about 5 pixels away from this window, so red here can
  // only come from the stretch between the last two points.
  EXPECT_GT(view.CountNear(59.5f, 30, 2, RGB(255, 0, 0)), 0) << "the closing edge after point 3000";
  // The wave is 2 pixels high each way, so a reach of 3 finds the line wherever it stands at x 50.
  EXPECT_GT(view.CountNear(50, 10, 3, RGB(255, 0, 0)), 0);
}

TEST(MarkerScreenPicture, PiecesFilledMarkedAndMoving) {
  PlotMarker m(60);
  // Needed along with showGridPoints below; with either one off, the grid point of piece a would
  // not appear in the picture.
  m.file.SetGridDrawing(true);
  m.file.SetDefaultValue(2.0f);  // label height
  CPlacedPiece* a = m.Place(2, 2, 28, 26, 1, 1);
  CPlacedPiece* b = m.Place(32, 4, 58, 30, 1, 2);
  CPlacedPiece* c = m.Place(10, 32, 50, 56, 1, 1);
  AddElements(*b, 32, 4, 58, 30);
  CGridPoint g;
  g.SetPoint(15, 14);
  g.SetFlags(1, 1);
  a->SetMainGridPoint(g);
  View view(900, 600, WorldRect{0, 0, 60, 60});
  // The fabric band's edges.
  CPen pen(PS_SOLID, 1, RGB(0, 0, 160));
  CPen* old = view.dc.SelectObject(&pen);
  const POINT band[2] = {view.Device(0, 58), view.Device(60, 58)};
  view.dc.Polyline(band, 2);
  // The former pen goes back in because the local pen is destroyed before the view, and a pen must
  // not be destroyed while it is still selected into a context.
  view.dc.SelectObject(old);
  PieceDrawParams p = Params(&view.painter);
  p.showGridPoints = 1;
  // Separate lists, because entityForm and style hold for a whole draw call. Piece c is in two of
  // them: it is filled first and hatched over afterwards.
  CPlacedPieceList simple, entity, marked;
  simple.Append(a);
  simple.Append(c);
  entity.Append(b);
  marked.Append(c);
  DrawPlacedPieces(p, &m.file, simple);
  p.entityForm = 1;
  DrawPlacedPieces(p, &m.file, entity);
  p.entityForm = 0;
  p.style = 0;
  DrawMarkedPieces(p, &m.file, marked);
  // Piece b being dragged: its inverting image, one step along.
  b->SetOutline(4, std::vector<FPoint>{{36, 8}, {62, 8}, {62, 34}, {36, 34}}.data());
  p.style = 2;
  DrawPieceOutlines(p, &m.file, entity);
  view.Write("marker_screen.png");
  // The middle of piece a, where its main grid point also lies.
  EXPECT_NE(view.At(15, 14), kWhite);
}

}  // namespace
