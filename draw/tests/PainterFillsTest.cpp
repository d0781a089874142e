// Filled regions, pictures, drawing blocks and ticked polylines on the painter: the
// outline chaining, picture fitting and tick geometry, each region mode on the
// recording device, the picture and member colours on the raster device, what is
// recorded for a replay, and the records that must not break the drawing.
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "draw/FlattenShape.h"
#include "draw/PainterFills.h"
#include "draw/tests/FillsKit.h"
#include "draw/tests/FlattenTestKit.h"
#include "draw/tests/PainterKit.h"
#include "platform/sys/MessageBox.h"

using namespace fillstest;

namespace {

std::map<int, int> Codes(const CShape& shape) {
  std::map<int, int> out;
  for (int i = 0; i < shape.GetCache().GetCount(); ++i) ++out[shape.GetCache().GetItemCode(i)];
  return out;
}

// The points of the first recorded call of that name (after its leading argument).
std::vector<long long> PointsOf(const PainterFixture& f, const char* name) {
  const auto calls = f.device->CallsNamed(name);
  if (calls.empty()) return {};
  return std::vector<long long>(calls[0].args.begin() + 1, calls[0].args.end());
}

// A painter that notes the rectangles it is asked to have repainted.
struct CRepaintPainter : CHookPainter {
  void InvalidateDeviceRect(const int* rect) override { rects.push_back({rect[0], rect[1], rect[2], rect[3]}); }
  std::vector<std::array<int, 4>> rects;
};

TEST(PainterFills, OutlineChainsSegmentsInEitherDirection) {
  struct Row {
    const char* name;
    std::vector<float> segments;
    std::vector<FPoint> polygon;
  } rows[] = {
      {"stored head to tail", {0, 0, 4, 0, 4, 0, 4, 3, 4, 3, 0, 0}, {{0, 0}, {4, 0}, {4, 3}, {0, 0}}},
      {"second and third reversed", {0, 0, 4, 0, 4, 3, 4, 0, 0, 0, 4, 3}, {{0, 0}, {4, 0}, {4, 3}, {0, 0}}},
      // A start 0.0005 from the last point joins it: the end is taken.
      {"a start within the join distance", {0, 0, 4, 0, 4.0005f, 0, 4, 3}, {{0, 0}, {4, 0}, {4, 3}}},
      {"one segment", {1, 1, 2, 2}, {{1, 1}, {2, 2}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ChainRegionOutline(r.segments.data(), int(r.segments.size() / 4)), r.polygon);
  }
  EXPECT_TRUE(ChainRegionOutline(nullptr, 3).empty());
}

TEST(PainterFills, PictureFitsItsFrameKeepingItsProportions) {
  struct Row {
    const char* name;
    SPictureRect box;
    int iw, ih;
    bool drawn;
    SPictureRect want;
  } rows[] = {
      {"200 x 100 in a square: full width, half height, centred", {0, 0, 100, 100}, 200, 100, true, {0, 25, 100, 50}},
      {"100 x 200 in a square: half width, centred", {10, 0, 100, 100}, 100, 200, true, {35, 0, 50, 100}},
      {"scales within 0.01 keep the frame", {0, 0, 201, 100}, 200, 100, true, {0, 0, 201, 100}},
      {"a frame given right to left", {100, 100, -100, -100}, 200, 100, true, {0, 25, 100, 50}},
      {"an empty frame", {0, 0, 0, 100}, 200, 100, false, {}},
      {"a picture without pixels", {0, 0, 100, 100}, 0, 100, false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SPictureRect got;
    ASSERT_EQ(FitPictureRect(r.box, r.iw, r.ih, &got), r.drawn);
    if (!r.drawn) continue;
    EXPECT_FLOAT_EQ(got.left, r.want.left);
    EXPECT_FLOAT_EQ(got.top, r.want.top);
    EXPECT_FLOAT_EQ(got.width, r.want.width);
    EXPECT_FLOAT_EQ(got.height, r.want.height);
  }
}

TEST(PainterFills, TickLiesAsItsOrientationSays) {
  const FPoint path[3] = {{0, 0}, {10, 0}, {10, 10}};
  struct Row {
    const char* name;
    int16_t orientation;
    int index, count;
    bool made;
    std::array<float, 4> tick;
  } rows[] = {
      {"horizontal", 0, 1, 3, true, {6, 0, 15, 0}},
      {"vertical", 1, 1, 3, true, {10, -4, 10, 5}},
      {"across the segment to the next point", 2, 0, 3, true, {0, -4, 0, 5}},
      // The last point looks back along the last segment: (10, 10) to (10, 0).
      {"the last across the last segment", 2, 2, 3, true, {6, 10, 15, 10}},
      {"a lone point has no direction", 2, 0, 1, false, {}},
      {"an index past the points", 0, 3, 3, false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    float got[4] = {};
    ASSERT_EQ(TickSegment(path, r.count, r.index, r.orientation, 1.0f, got), r.made);
    if (!r.made) continue;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], r.tick[size_t(k)], 1e-5) << k;
  }
  // A neighbour on top of the point gives no direction either.
  const FPoint twin[2] = {{1, 1}, {1, 1}};
  float got[4];
  EXPECT_FALSE(TickSegment(twin, 2, 0, 2, 1.0f, got));
}

TEST(PainterFills, RegionModes) {
  // A square (2, 2)-(6, 6) stored in mixed directions: device (20, 80)-(60, 40).
  const std::vector<float> square = BoxSegments(2, 2, 6, 6);
  const std::vector<long long> polygon = {20, 80, 60, 80, 60, 40, 20, 40, 20, 80};
  const auto picture = EncodeBmp(QuadrantPicture(8, 8), EBmpLayout::Rgb24);
  struct Row {
    const char* name;
    int16_t mode;
    size_t lines, fills, outlines;
    int16_t result;
    std::map<int, int> recorded;
  } rows[] = {
      {"0: the segments as lines", 0, 4, 0, 0, kClassInside, {{kGeomLine, 4}}},
      {"3: a colour fill and its outline", 3, 0, 1, 1, kClassInside, {}},
      {"13 fills like 3", 13, 0, 1, 1, kClassInside, {}},
      {"4: a picture fill and its outline", 4, 0, 1, 1, kClassInside, {}},
      {"7 draws nothing", 7, 0, 0, 0, kClassNothing, {}},
      {"a negative mode draws nothing", -3, 0, 0, 0, kClassNothing, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PainterFixture f;
    const auto rec = RegionRecord(r.mode, square, 0x00FF00, r.mode % 10 == 4 ? picture : Bytes{});
    auto shape = MakeShape(kGeomFill, {0, 0}, rec.data());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(f.painter.DrawShapeRecorded(shape.get(), kDrawNormal, nullptr), r.result);
    EXPECT_EQ(f.Count("LineTo"), r.lines);
    EXPECT_EQ(f.Count("GdipFillPolygon"), r.fills);
    EXPECT_EQ(f.Count("GdipDrawPolygon"), r.outlines);
    if (r.fills > 0) {
      EXPECT_EQ(f.device->CallsNamed("GdipFillPolygon")[0].args[0], 0);  // alternate
      EXPECT_EQ(PointsOf(f, "GdipFillPolygon"), polygon);
    }
    // Fills are drawn afresh each time: a cache would replay only the outline.
    EXPECT_EQ(Codes(*shape), r.recorded);
  }
}

TEST(PainterFills, RegionSymbolsShowWhileTheSymbolKindIsHidden) {
  PainterFixture f;
  // A plus of two strokes, size 1, at each segment's start.
  const auto symbol = flattentest::StrokeSymbol({{1, false, 1, 0, 0}, {2, false, 1, 0, 0}}, 1);
  auto rec = RegionRecord(2, {2, 2, 6, 2, 6, 2, 6, 6});
  std::memcpy(rec.data() + FillRec::kSymbol, symbol.data(), symbol.size());
  auto shape = MakeShape(kGeomFill, {0, 0}, rec.data());
  g_elementFilter.SetMask(0xFFFFFFFF & ~static_cast<uint32_t>(kFilterSymbol));
  EXPECT_EQ(f.painter.DrawShapeRecorded(shape.get(), kDrawNormal, nullptr), kClassInside);
  EXPECT_EQ(f.Count("LineTo"), 4u);  // two strokes at each of the two segments
  EXPECT_EQ(Codes(*shape), (std::map<int, int>{{kGeomLine, 4}}));
  // The filter is left as it was.
  EXPECT_EQ(g_elementFilter.TestBits(static_cast<uint32_t>(kFilterSymbol)), 0);
}

TEST(PainterFills, RegionsWithDegenerateOrFarOutlines) {
  struct Row {
    const char* name;
    int16_t mode;
    std::vector<float> segments;
    int count;  // the stored count
    size_t fills, outlines;
    int16_t result;
  } rows[] = {
      {"no segments", 3, {}, kCountOfSegments, 0, 0, kClassNothing},
      {"a negative count", 3, {1, 1, 2, 2}, -5, 0, 0, kClassNothing},
      // Counts past the record's room are cut to it: its unused segments are zero.
      {"a count past the room", 0, {1, 1, 2, 2}, 30000, 0, 0, kClassInside},
      {"one segment has no inside", 3, {1, 1, 5, 5}, kCountOfSegments, 0, 1, kClassInside},
      {"every point the same", 3, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, kCountOfSegments, 1, 1, kClassInside},
      {"wholly outside", 3, BoxSegments(20, 20, 30, 30), kCountOfSegments, 0, 0, kClassOutside},
      {"far beyond every edge", 3, {-1e7f, -1e7f, 1e7f, -1e7f, 1e7f, -1e7f, 0, 1e7f, 0, 1e7f, -1e7f, -1e7f}, kCountOfSegments, 1, 1,
       kClassPartly},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PainterFixture f;
    const auto rec = RegionRecord(r.mode, r.segments, 0xFF, {}, 0.05f, 0, r.count);
    auto shape = MakeShape(kGeomFill, {0, 0}, rec.data());
    EXPECT_EQ(f.painter.DrawShape(shape.get(), kDrawNormal, nullptr), r.result);
    EXPECT_EQ(f.Count("GdipFillPolygon"), r.fills);
    EXPECT_EQ(f.Count("GdipDrawPolygon"), r.outlines);
    // Vertices far away are clipped to just beyond the device before filling.
    for (long long v : PointsOf(f, "GdipFillPolygon")) {
      EXPECT_GE(v, -16);
      EXPECT_LE(v, 116);
    }
  }
}

TEST(PainterFills, RegionInTheBackgroundColourIsRepainted) {
  auto device = std::make_shared<CRecordingDevice>(100, 100);
  CDC dc(device);
  CRepaintPainter painter;
  painter.AttachDC(&dc);
  const DeviceRect d{0, 0, 100, 100};
  const WorldRect w{0, 0, 10, 10};
  painter.SetMapping(0, &d, &w);
  const uint32_t savedMask = g_elementFilter.GetMask();
  g_elementFilter.SetMask(0xFFFFFFFF);
  g_elementFilter.SetBackColor(0xFFFFFF);
  const auto rec = RegionRecord(3, BoxSegments(2, 2, 6, 6));
  auto shape = MakeShape(kGeomFill, {0, 0}, rec.data());
  EXPECT_EQ(painter.DrawShape(shape.get(), kDrawErase, nullptr), kClassInside);
  EXPECT_TRUE(device->CallsNamed("GdipFillPolygon").empty());
  ASSERT_EQ(painter.rects.size(), 1u);
  EXPECT_EQ(painter.rects[0], (std::array<int, 4>{20, 40, 61, 81}));
  g_elementFilter.SetMask(savedMask);
}

TEST(PainterFills, RegionOutlineGoesToThePlotHookAndHitTestsOnlyClassify) {
  PainterFixture f;
  const auto rec = RegionRecord(3, BoxSegments(2, 2, 6, 6));
  auto shape = MakeShape(kGeomFill, {0, 0}, rec.data());
  f.painter.m_lineHook = 1;
  EXPECT_EQ(f.painter.DrawShape(shape.get(), kDrawNormal, nullptr), kClassInside);
  f.painter.m_lineHook = 0;
  EXPECT_EQ(f.painter.lines.size(), 4u);
  EXPECT_EQ(f.Count("GdipFillPolygon"), 0u);

  const float clip[4] = {0, 0, 3, 3};
  f.painter.SetClipBox(clip);
  f.painter.SetHitTestMode(3);
  EXPECT_EQ(f.painter.DrawShape(shape.get(), kDrawNormal, nullptr), kClassPartly);
  f.painter.SetHitTestMode(0);
  EXPECT_EQ(f.Count("GdipFillPolygon") + f.Count("GdipDrawPolygon"), 0u);
}

TEST(PainterFills, PictureIsFittedAndTurnedWithItsFrame) {
  // Quadrants: red upper left, green upper right, blue lower left, white lower right.
  const auto file = EncodeBmp(QuadrantPicture(200, 100), EBmpLayout::Rgb24);
  struct Probe {
    float x, y;
    COLORREF colour;
  };
  struct Row {
    const char* name;
    std::vector<float> frame;
    std::vector<Probe> probes;
  } rows[] = {
      {"200 x 100 in a square frame: full width, half height, centred",
       {0, 0, 10, 10, 10, 0},
       {{2, 6, RGB(255, 0, 0)}, {8, 6, RGB(0, 255, 0)}, {2, 4, RGB(0, 0, 255)}, {8, 4, RGB(255, 255, 255)},
        {5, 8, RGB(240, 240, 240)}, {5, 2, RGB(240, 240, 240)}}},
      // Turned a quarter about P0 (6, 1): the picture's foot runs up x = 6 and its
      // left edge along y = 1 to (2, 1).
      {"turned a quarter", {6, 1, 2, 9, 6, 9},
       {{5, 3, RGB(0, 0, 255)}, {5, 7, RGB(255, 255, 255)}, {3, 3, RGB(255, 0, 0)}, {3, 7, RGB(0, 255, 0)},
        {8, 5, RGB(240, 240, 240)}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    RasterFixture f(100, 100, RGB(240, 240, 240), {0, 0, 10, 10});
    auto shape = PictureShape(r.frame, file);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(f.painter.DrawShapeRecorded(shape.get(), kDrawNormal, nullptr), kClassInside);
    EXPECT_EQ(shape->GetCache().GetCount(), 0);
    for (const Probe& p : r.probes) EXPECT_EQ(f.At(p.x, p.y), p.colour) << "at (" << p.x << ", " << p.y << ")";
  }
}

TEST(PainterFills, UndecodablePictureShowsItsFrameAndSaysSoOnce) {
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  PainterFixture f;
  const uint8_t junk[] = {'B', 'M', 1, 2, 3};
  struct Row {
    const char* name;
    Bytes file;
  } rows[] = {{"damaged", Bytes(junk, junk + sizeof junk)}, {"no bytes", {}}, {"no picture at all", {'h', 'i'}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto shape = PictureShape({2, 2, 8, 6, 8, 2}, r.file);
    ASSERT_NE(shape, nullptr);
    f.device->Clear();
    EXPECT_EQ(f.painter.DrawShape(shape.get(), kDrawNormal, nullptr), kClassInside);
    EXPECT_EQ(f.Count("LineTo"), 4u);
    EXPECT_EQ(f.Count("GdipDrawImage"), 0u);
  }
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_STREQ(MessageBoxHook::LastText().GetString(), "Error Loading Picture From Stream!");
  MessageBoxHook::SetEcho(true);
}

TEST(PainterFills, GroupMembersArePlacedInTheBox) {
  struct Row {
    const char* name;
    std::vector<float> line;
    float angle;
    int16_t mirror;
    std::array<float, 4> drawn;
  } rows[] = {
      {"already centred, angle 0: left alone", {3, 5, 7, 5}, 0, 0, {3, 5, 7, 5}},
      // The placement itself is the flattener's too (FlattenComposite tests).
      {"off centre and turned: moved, then turned about the box centre", {0, 1, 4, 1}, 90, 0, {5, 3, 5, 7}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    PainterFixture f;
    const auto block = DrawBlockRecord({{kGeomLine, r.line}}, r.angle, r.mirror);
    auto shape = MakeShape(kGeomDrawBlock, {2, 2, 8, 8}, block.data());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(f.painter.DrawShapeRecorded(shape.get(), kDrawNormal, nullptr), kClassInside);
    ASSERT_EQ(Codes(*shape), (std::map<int, int>{{kGeomLine, 1}}));
    const auto* p = static_cast<const float*>(shape->GetCache().GetItemData(0));
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(p[k], r.drawn[size_t(k)], 1e-4) << k;
    // The shape itself keeps its members where they were.
    const auto* stored = static_cast<const uint8_t*>(shape->GetGeomDataPtr());
    EXPECT_FLOAT_EQ(RecF32(stored + DrawBlock::kHeaderSize, DrawBlock::kSubGeometry), r.line[0]);
  }
}

TEST(PainterFills, GroupMembersDrawInTheirOwnStyles) {
  RasterFixture f(100, 100, RGB(255, 255, 255), {0, 0, 10, 10});
  // A red line above a blue one, in a group of colour 1 (black); a member of a kind
  // that has no place in a group is passed over.
  const auto block = DrawBlockRecord(
      {{kGeomLine, {2, 6, 8, 6}, 3}, {kGeomFill, {2, 2, 8, 2}, 1}, {kGeomLine, {2, 4, 8, 4}, 5}}, 0, 0);
  auto shape = MakeShape(kGeomDrawBlock, {0, 0, 10, 10}, block.data());
  EXPECT_EQ(f.painter.DrawShape(shape.get(), kDrawNormal, nullptr), kClassInside);
  EXPECT_EQ(f.At(5, 6), RGB(255, 0, 0));
  EXPECT_EQ(f.At(5, 4), RGB(0, 0, 255));
  EXPECT_EQ(f.At(5, 2), RGB(255, 255, 255));
  // The plot's flattening passes it over too, instead of reading a fill record there.
  CShapeFlattener flattener;
  flattener.AddType43(shape.get(), nullptr);
  EXPECT_EQ(flattener.GetCount(), 2);
}

TEST(PainterFills, TickedPolylineDrawsItsPathCirclesAndTicks) {
  struct Row {
    const char* name;
    int16_t orientation;
    int16_t mode;
    COLORREF colour;
  } rows[] = {
      {"horizontal ticks in red", 0, kDrawNormal, RGB(255, 0, 0)},
      {"vertical ticks in yellow", 1, kDrawNormal, RGB(255, 255, 0)},
      {"ticks across the path in magenta", 2, kDrawNormal, RGB(255, 0, 255)},
      {"contrast on a white background: black", 2, kDrawContrast, RGB(0, 0, 0)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    RasterFixture f(100, 100, RGB(255, 255, 255), {0, 0, 10, 10});
    // The path along y = 5, ticked at x = 2, 5 and 8 (a step of 0.1 cm a pixel).
    auto shape = TickedShape({1, 5, 9, 5}, r.orientation, {2, 5, 5, 5, 8, 5});
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(f.painter.DrawShapeRecorded(shape.get(), r.mode, nullptr), kClassInside);
    // Path, then a circle and a tick at each point.
    EXPECT_EQ(Codes(*shape), (std::map<int, int>{{kGeomPolyline, 1}, {kGeomArc, 3}, {kGeomLine, 3}}));
    EXPECT_EQ(f.At(3.5f, 5), r.colour);  // on the path
    // The tick at (5, 5) reaches 4 pixels above the path unless it lies along it.
    EXPECT_EQ(f.At(5, 5.4f), r.orientation == 0 ? RGB(255, 255, 255) : r.colour);
    // The painter's style is its own again.
    EXPECT_EQ(f.painter.m_lineStyle, 0);
    EXPECT_EQ(f.painter.m_stylePrepared, 0);
  }
}

TEST(PainterFills, EachKindHidesUnderItsFilterBit) {
  const auto region = RegionRecord(0, BoxSegments(2, 2, 6, 6));
  const auto block = DrawBlockRecord({{kGeomLine, {3, 5, 7, 5}}}, 0, 0);
  std::vector<std::unique_ptr<CShape>> shapes;
  shapes.push_back(MakeShape(kGeomFill, {0, 0}, region.data()));
  shapes.push_back(PictureShape({2, 2, 8, 6, 8, 2}, EncodeBmp(QuadrantPicture(4, 4), EBmpLayout::Rgb24)));
  shapes.push_back(MakeShape(kGeomDrawBlock, {2, 2, 8, 8}, block.data()));
  shapes.push_back(TickedShape({1, 5, 9, 5}, 0, {5, 5}));
  const uint32_t bits[] = {kFilterFill, kFilterPicture, kFilterDrawBlock, kFilterMarkChain};
  for (size_t i = 0; i < shapes.size(); ++i) {
    SCOPED_TRACE(shapes[i]->GetType());
    PainterFixture f;
    EXPECT_NE(f.painter.DrawShape(shapes[i].get(), kDrawNormal, nullptr), kClassNothing);
    EXPECT_GT(f.device->Calls().size(), 0u);
    g_elementFilter.SetMask(0xFFFFFFFF & ~bits[i]);
    f.device->Clear();
    EXPECT_EQ(f.painter.DrawShape(shapes[i].get(), kDrawNormal, nullptr), kClassNothing);
    EXPECT_EQ(f.Count("LineTo") + f.Count("GdipDrawImage"), 0u);
  }
}

}  // namespace
