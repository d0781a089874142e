// Elements wholly outside the view are passed over without drawing: beside the same
// element drawn in full (a mark flag whose marks the filter hides keeps it from being
// passed over), the picture and the answer must come out the same: at the edges,
// where an arc or a curve just reaches in, and for elements the view cuts. Joined
// chords go to a raster device as one polyline: the pixels must be those of the
// chords' lines drawn one by one with the same pen, as they were; and the chords of
// consecutive shapes joined while the painter gathers chains must give the pixels of
// the shapes drawn one at a time, in their order. Notches away from the view are not
// flattened: they too must answer and draw as when flattened in full.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "draw/tests/FillsKit.h"
#include "draw/tests/FlattenTestKit.h"
#include "draw/tests/PainterKit.h"
#include "draw/tests/SegmentCatcher.h"

namespace {

constexpr uint32_t kHiddenMarkFlag = 0x1;  // the length mark, which the filter hides here

// The filter's mask and the smoothing word, put back as they were.
struct KeptDrawWords {
  uint32_t mask = g_elementFilter.GetMask();
  int16_t smoothing = g_sysAttr.m_words[752];
  ~KeptDrawWords() {
    g_elementFilter.SetMask(mask);
    g_sysAttr.m_words[752] = smoothing;
  }
};

// The painter on the context, showing (10, 10)-(30, 25) in 200 x 150 pixels (0.1 cm a pixel).
void Show(CDevicePainter& painter, CDC& dc) {
  painter.AttachDC(&dc);
  const DeviceRect d{0, 0, 200, 150};
  const WorldRect w{10, 10, 30, 25};
  painter.SetMapping(0, &d, &w);
}

struct Picture {
  std::vector<uint32_t> pixels;
  int16_t result = 0;
};

Picture Draw(CShape& shape, bool passOverAllowed, bool recorded) {
  auto device = std::make_shared<CRasterDevice>(200, 150, RGB(255, 255, 255));
  CDC dc(device);
  CDevicePainter painter;
  Show(painter, dc);
  shape.SetFlags(passOverAllowed ? 0 : kHiddenMarkFlag);
  shape.m_cacheCurrent = 0;
  Picture out;
  out.result = recorded ? painter.DrawElements(&shape, kDrawNormal, nullptr) : painter.DrawShape(&shape, kDrawNormal, nullptr);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) out.pixels.push_back(device->PixelAt(x, y));
  return out;
}

TEST(PainterViewCull, ElementsOutsideTheViewDrawAsInFull) {
  KeptDrawWords kept;
  g_elementFilter.SetMask(0xFFFFFFFF & ~static_cast<uint32_t>(kFilterLineMarksAny));
  const int16_t four = 4, one = 1;
  struct Row {
    const char* name;
    int16_t type;
    std::vector<float> points;
    const void* second;
    int16_t width;
    bool drawsInside;  // whether any pixel of the view changes
  } rows[] = {
      {"a line far to the left", kGeomLine, {0, 12, 5, 20}, nullptr, 1, false},
      {"a line a pixel left of the view", kGeomLine, {9.9f, 12, 9.9f, 20}, nullptr, 1, false},
      {"a wide line just outside: clipped as a line", kGeomLine, {9.85f, 12, 9.85f, 20}, nullptr, 4, false},
      {"a line the view cuts", kGeomLine, {5, 12, 35, 20}, nullptr, 1, true},
      {"a polyline above the view", kGeomPolyline, {12, 25.2f, 15, 26, 18, 25.3f, 21, 27}, &four, 1, false},
      {"an arc just reaching over the bottom edge", kGeomArc, {20, 7.2f, 3, 0, 180}, &one, 1, true},
      {"an arc below the view", kGeomArc, {20, 5, 3, 0, 180}, &one, 2, false},
      {"a curve from outside across the view", kGeomSmoothCurve, {5, 20, 12, 24, 16, 27, 0, 0}, nullptr, 1, true},
      {"a curve wholly to the right", kGeomSmoothCurve, {31, 12, 35, 15, 32, 20, 0, 0}, nullptr, 1, false},
  };
  for (int smoothing = 0; smoothing < 2; ++smoothing) {
    g_sysAttr.m_words[752] = static_cast<int16_t>(smoothing);
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (smoothing ? ", smoothed" : ""));
      std::unique_ptr<CShape> shape = MakeShape(row.type, row.points, row.second);
      shape->m_colour = 1;
      shape->m_penWidth = row.width;
      for (bool recorded : {false, true}) {
        const Picture full = Draw(*shape, false, recorded);
        const Picture fast = Draw(*shape, true, recorded);
        EXPECT_EQ(fast.result, full.result);
        EXPECT_TRUE(fast.pixels == full.pixels) << "the picture changed";
        const bool drew = std::any_of(full.pixels.begin(), full.pixels.end(), [](uint32_t p) { return p != RGB(255, 255, 255); });
        EXPECT_EQ(drew, row.drawsInside);
      }
    }
  }
}

TEST(PainterViewCull, NotchesAwayFromTheViewAnswerAsFlattened) {
  KeptDrawWords kept;
  g_sysAttr.m_words[752] = 0;
  g_elementFilter.SetMask(0xFFFFFFFF & ~static_cast<uint32_t>(kFilterLineMarksAny));
  // Both ends point up (+y); the seam-line end stands at its stored point (no pattern).
  struct Row {
    const char* name;
    float x, y;            // the net-line end
    float seamX, seamY;    // the seam-line end
    int16_t kind0, kind1, linkMode;
    float depth, width;
    bool drawsInside;
  } rows[] = {
      {"both ends far below the view", 20, 0, 22, 1, 2, 4, 0, 1, 0.5f, false},
      {"the depth reaching up into the view", 20, 8.5f, 22, 1, 1, 0, 0, 2, 0.5f, true},
      {"the width reaching in from the left", 8.8f, 15, 22, 1, 2, 0, 0, 0.2f, 3, true},
      {"just short of the view", 20, 7.6f, 22, 1, 2, 0, 0, 1.2f, 0.5f, false},
      {"inside", 15, 15, 22, 1, 3, 4, 0, 1, 0.5f, true},
      {"only the seam-line end reaches in", 20, 0, 25, 9, 0, 4, 0, 2, 0.5f, true},
      {"the net-line end borrowing the seam-line kind, far away", 0, 0, 40, 0, 0, 2, 4, 1, 0.5f, false},
      {"no end of a kind that draws, inside", 15, 15, 16, 15, 0, 0, 0, 1, 0.5f, false},
      {"kinds beyond the four, inside", 15, 15, 16, 15, 7, 9, 0, 1, 0.5f, false},
      {"mouths cut at the edge, far away", 0, 0, 40, 0, 3, 3, 1, 1, 0.5f, false},
  };
  auto draw = [](CShape& shape, int how, int16_t* result) {
    auto device = std::make_shared<CRasterDevice>(200, 150, RGB(255, 255, 255));
    CDC dc(device);
    CDevicePainter painter;
    Show(painter, dc);
    shape.m_cacheCurrent = 0;
    if (how == 0) *result = painter.DrawMarkPair(&shape, kDrawNormal, nullptr);
    if (how == 1) *result = painter.DrawShape(&shape, kDrawNormal, nullptr);
    if (how == 2) *result = painter.DrawElements(&shape, kDrawNormal, nullptr);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 200; ++x) pixels.push_back(device->PixelAt(x, y));
    return pixels;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto rec = flattentest::NotchRecord(row.kind0, row.kind1, row.depth, row.width, row.linkMode);
    RecSetF32(rec.data(), 16, row.seamX);
    RecSetF32(rec.data(), 20, row.seamY);
    std::unique_ptr<CShape> shape = MakeShape(kGeomTwoArmMark, {row.x, row.y}, rec.data());
    shape->m_colour = 1;
    int16_t flattened = 0;
    const std::vector<uint32_t> full = draw(*shape, 0, &flattened);
    const bool drew = std::any_of(full.begin(), full.end(), [](uint32_t p) { return p != RGB(255, 255, 255); });
    EXPECT_EQ(drew, row.drawsInside);
    for (int how : {1, 2}) {
      SCOPED_TRACE(how == 1 ? "drawn" : "from its record");
      int16_t result = 0;
      EXPECT_TRUE(draw(*shape, how, &result) == full) << "the picture changed";
      EXPECT_EQ(result, flattened);
    }
  }
}

TEST(PainterChains, JoinedChordsCoverThePixelsOfTheirLines) {
  KeptDrawWords kept;
  g_sysAttr.m_words[752] = 0;
  g_elementFilter.SetMask(0xFFFFFFFF);
  const int16_t one = 1;
  struct Row {
    const char* name;
    int16_t type;
    std::vector<float> points;
    const void* second;
    int rop;
  } rows[] = {
      {"a zigzag of chords below a pixel", kGeomPolyline, {11, 11, 11.05f, 11.3f, 11.1f, 11.02f, 11.16f, 11.4f, 14, 20}, nullptr, R2_COPYPEN},
      {"a polyline leaving the view and coming back", kGeomPolyline, {12, 12, 35, 14, 20, 16, 20, 40, 15, 20}, nullptr, R2_COPYPEN},
      {"a polyline running back over itself", kGeomPolyline, {12, 12, 25, 20, 18, 15.8f, 28, 22}, nullptr, R2_COPYPEN},
      {"a circle the view cuts", kGeomArc, {20, 17, 9, 0, 0}, &one, R2_COPYPEN},
      {"a small arc", kGeomArc, {15, 20, 0.8f, 10, 300}, &one, R2_COPYPEN},
      {"a curve", kGeomSmoothCurve, {11, 12, 16, 24, 22, 11, 29, 23, 0, 0}, nullptr, R2_COPYPEN},
      {"a polyline running back over itself, inverted", kGeomPolyline, {12, 12, 25, 20, 18, 15.8f, 28, 22}, nullptr, R2_NOT},
      {"a curve, inverted", kGeomSmoothCurve, {11, 12, 16, 24, 22, 11, 29, 23, 0, 0}, nullptr, R2_NOTXORPEN},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<CShape> shape = MakeShape(row.type, row.points, row.second);
    auto drawn = std::make_shared<CRasterDevice>(200, 150, RGB(255, 255, 255));
    {
      CDC dc(drawn);
      dc.SetROP2(row.rop);
      CDevicePainter painter;
      Show(painter, dc);
      painter.DrawShape(shape.get(), kDrawNormal, nullptr);
    }
    // The same segments, a line each, with the pen the painter prepares.
    auto lines = std::make_shared<CRasterDevice>(200, 150, RGB(255, 255, 255));
    {
      CDC sink(std::make_shared<CRasterDevice>(200, 150));
      SegmentCatcher catcher;
      Show(catcher, sink);
      catcher.DrawShape(shape.get(), kDrawNormal, nullptr);
      ASSERT_GE(catcher.segments.size(), 3u);
      CDC dc(lines);
      dc.SetROP2(row.rop);
      CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
      CPen* old = dc.SelectObject(&pen);
      for (const auto& s : catcher.segments) {
        dc.MoveTo(s[0], s[1]);
        dc.LineTo(s[2], s[3]);
      }
      dc.SelectObject(old);
    }
    int differ = 0, dark = 0;
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 200; ++x) {
        differ += drawn->PixelAt(x, y) != lines->PixelAt(x, y);
        dark += lines->PixelAt(x, y) != RGB(255, 255, 255);
      }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(dark, 20);
  }
}

// Arcs, curves and polylines far smaller than a pixel: inside one pixel they walk
// none (their chords stay on one device point), across a pixel's edge they walk the
// pixels of their chords' lines, chains open or not.
TEST(PainterChains, ShapesWithinAPixelCoverThePixelsOfTheirLines) {
  KeptDrawWords kept;
  g_sysAttr.m_words[752] = 0;
  g_elementFilter.SetMask(0xFFFFFFFF & ~static_cast<uint32_t>(kFilterLineMarksAny));
  const int16_t one = 1;
  struct Row {
    const char* name;
    int16_t type;
    std::vector<float> points;
    const void* second;
    bool walks;
  } rows[] = {
      {"an arc inside one pixel", kGeomArc, {15.04f, 20.04f, 0.015f, 0, 300}, &one, false},
      {"an arc across a pixel's corner", kGeomArc, {15.0f, 20.0f, 0.03f, 0, 300}, &one, true},
      {"a curve inside one pixel", kGeomSmoothCurve, {15.01f, 20.02f, 15.03f, 20.07f, 15.08f, 20.03f, 0, 0}, nullptr, false},
      {"a curve across a pixel's edge", kGeomSmoothCurve, {15.05f, 20.02f, 15.1f, 20.07f, 15.16f, 20.03f, 0, 0}, nullptr, true},
      {"a polyline inside one pixel", kGeomPolyline, {15.02f, 20.02f, 15.08f, 20.05f, 15.03f, 20.08f}, nullptr, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<CShape> shape = MakeShape(row.type, row.points, row.second);
    auto lines = std::make_shared<CRasterDevice>(200, 150, RGB(255, 255, 255));
    {
      CDC sink(std::make_shared<CRasterDevice>(200, 150));
      SegmentCatcher catcher;
      Show(catcher, sink);
      catcher.DrawShape(shape.get(), kDrawNormal, nullptr);
      ASSERT_GE(catcher.segments.size(), 2u);
      CDC dc(lines);
      CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
      CPen* old = dc.SelectObject(&pen);
      for (const auto& seg : catcher.segments) {
        dc.MoveTo(seg[0], seg[1]);
        dc.LineTo(seg[2], seg[3]);
      }
      dc.SelectObject(old);
    }
    int dark = 0;
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 200; ++x) dark += lines->PixelAt(x, y) != RGB(255, 255, 255);
    EXPECT_EQ(dark > 0, row.walks);
    for (bool chains : {false, true}) {
      SCOPED_TRACE(chains ? "chains open" : "alone");
      auto drawn = std::make_shared<CRasterDevice>(200, 150, RGB(255, 255, 255));
      CDC dc(drawn);
      CDevicePainter painter;
      Show(painter, dc);
      if (chains) painter.BeginChains();
      EXPECT_EQ(painter.DrawShape(shape.get(), kDrawNormal, nullptr), kClassInside);
      if (chains) painter.EndChains();
      int differ = 0;
      for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) differ += drawn->PixelAt(x, y) != lines->PixelAt(x, y);
      EXPECT_EQ(differ, 0);
    }
  }
}

TEST(PainterChains, ShapesGatheredIntoChainsKeepTheirPixelsAndOrder) {
  KeptDrawWords kept;
  g_sysAttr.m_words[752] = 0;
  g_elementFilter.SetMask(0xFFFFFFFF & ~static_cast<uint32_t>(kFilterLineMarksAny));
  const int16_t one = 1;
  struct Item {
    int16_t type;
    std::vector<float> points;
    const void* second;
    int32_t colour;
    int16_t width;
  };
  // A drawing block whose members draw in their own styles, inside the block's.
  const std::vector<uint8_t> block =
      fillstest::DrawBlockRecord({{kGeomLine, {0, 0, 4, 3}, 5}, {kGeomLine, {4, 3, 0, 5}, 3}}, 0, 0);
  // An outline of joined lines and a curve, crossed by a line of another colour and
  // then by one of the first colour again: joining the first colour's shapes past the
  // second's would put the wrong colour on top where they cross. A point mark, a wide
  // line, a line on one device point, a line out of the view and one it cuts, an arc
  // and a polyline that leaves the view and comes back sit between them.
  const std::vector<Item> items = {
      {kGeomLine, {12, 12, 26, 12}, nullptr, 1, 1},
      {kGeomLine, {26, 12, 26, 22}, nullptr, 1, 1},
      {kGeomSmoothCurve, {26, 22, 19, 24, 12, 22, 0, 0}, nullptr, 1, 1},
      {kGeomLine, {12, 22, 12, 12}, nullptr, 1, 1},
      {kGeomLine, {11, 14, 28, 20}, nullptr, 3, 1},
      {kGeomLine, {14, 11, 22, 24}, nullptr, 1, 1},
      {kGeomPoint, {18, 17.5f}, &one, 5, 1},
      {kGeomLine, {13, 16, 25, 16}, nullptr, 1, 1},
      {kGeomLine, {15, 13, 15.02f, 13.01f}, nullptr, 1, 1},
      {kGeomLine, {0, 5, 5, 0}, nullptr, 1, 1},
      {kGeomLine, {5, 18, 35, 19}, nullptr, 1, 1},
      {kGeomArc, {20, 17, 3, 30, 300}, &one, 1, 1},
      {kGeomLine, {16, 13, 24, 21}, nullptr, 1, 3},
      {kGeomPolyline, {13, 23, 35, 23.5f, 24, 14, 17, 30, 14, 18}, nullptr, 3, 1},
      {kGeomDrawBlock, {17, 13, 23, 19}, block.data(), 1, 1},
      {kGeomLine, {12, 20, 27, 14}, nullptr, 1, 1},
      {kGeomLine, {27, 14, 28, 24}, nullptr, 1, 1},
  };
  std::vector<std::unique_ptr<CShape>> shapes;
  for (const Item& item : items) {
    std::unique_ptr<CShape> shape = MakeShape(item.type, item.points, item.second);
    shape->m_colour = item.colour;
    shape->m_penWidth = item.width;
    shapes.push_back(std::move(shape));
  }
  auto draw = [&](bool chains, bool recorded) {
    auto device = std::make_shared<CRasterDevice>(200, 150, RGB(255, 255, 255));
    struct Written {
      std::shared_ptr<CRasterDevice> device;
      bool write;
      ~Written() {
        if (!write) return;
        std::filesystem::create_directories("pictures");
        device->WritePng("pictures/painter_chains.png");
      }
    } written{device, chains && !recorded};
    {
      CDC dc(device);
      CPen own(PS_DASH, 1, RGB(0, 128, 0));
      CPen* before = dc.SelectObject(&own);
      dc.SetBkMode(OPAQUE);
      CDevicePainter painter;
      Show(painter, dc);
      if (chains) painter.BeginChains();
      for (auto& shape : shapes) {
        shape->m_cacheCurrent = 0;
        if (recorded) {
          painter.DrawElements(shape.get(), kDrawNormal, nullptr);
        } else {
          painter.DrawShape(shape.get(), kDrawNormal, nullptr);
        }
      }
      if (chains) painter.EndChains();
      // The context's pen and background mode are the caller's again.
      EXPECT_EQ(dc.GetCurrentPenHandle(), own.m_hObject);
      EXPECT_EQ(dc.GetBkMode(), OPAQUE);
      dc.SelectObject(before);
    }
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 200; ++x) pixels.push_back(device->PixelAt(x, y));
    return pixels;
  };
  // Smoothed, the lines blend their edges with what is under them: the chains keep
  // each chord a line of its own, laid in the same order.
  for (int16_t smoothing : {0, 1}) {
    g_sysAttr.m_words[752] = smoothing;
    for (bool recorded : {false, true}) {
      SCOPED_TRACE(std::string(recorded ? "from their records" : "drawn") + (smoothing != 0 ? ", smoothed" : ""));
      const std::vector<uint32_t> alone = draw(false, recorded);
      const std::vector<uint32_t> chained = draw(true, recorded);
      EXPECT_TRUE(chained == alone) << "the picture changed";
      std::vector<uint32_t> colours(alone.begin(), alone.end());
      std::sort(colours.begin(), colours.end());
      colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
      if (smoothing == 0) {
        EXPECT_EQ(colours.size(), 4u) << "the white ground and three pen colours";
      } else {
        EXPECT_GT(colours.size(), 20u) << "the edges blended";
      }
    }
  }
  g_sysAttr.m_words[752] = 0;
  // With the line marks shown, a line between the others asks for its length mark,
  // which the marks draw before the line: what was gathered goes first.
  g_elementFilter.SetMask(0xFFFFFFFF);
  shapes[7]->SetFlags(kHiddenMarkFlag);
  for (bool recorded : {false, true}) {
    SCOPED_TRACE(recorded ? "marked, from their records" : "marked, drawn");
    const std::vector<uint32_t> alone = draw(false, recorded);
    EXPECT_TRUE(draw(true, recorded) == alone) << "the picture changed";
    shapes[7]->SetFlags(0);
    EXPECT_FALSE(draw(false, recorded) == alone) << "the mark drew nothing";
    shapes[7]->SetFlags(kHiddenMarkFlag);
  }
}

}  // namespace
