// The view transform: mapping, truncation, box classes, segment clipping and the
// clip box that only a hit-test mode brings in.
#include "draw/ViewTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ViewTransform, FreshTransformShowsItsDefaultWindow) {
  CViewTransform t;
  EXPECT_FLOAT_EQ(t.GetScale(), 0.16375f);
  const WorldRect& w = t.GetWorldWindow();
  EXPECT_FLOAT_EQ(w.x0, -5);
  EXPECT_FLOAT_EQ(w.y0, -9.625f);
  EXPECT_FLOAT_EQ(w.x1, 126);
  EXPECT_FLOAT_EQ(w.y1, 88.625f);
  EXPECT_EQ(t.GetClipMode(), 0);
  EXPECT_FLOAT_EQ(t.m_pickAperture, 5.0f);
}

TEST(ViewTransform, AWindowSetAgainAsItWasMappedStaysBitForBit) {
  // A view taken back (previous view, undo of a zoom) sets the window it had: a
  // second centring moved an edge by a rounding step on every swap.
  const DeviceRect device{0, 0, 1264, 964};
  const WorldRect windows[] = {{-13.6541481f, -11.0000076f, 74.6617432f, 56.3548355f},
                               {-13.6541481f, -11.1265898f, 6.3458519f, 4.12657452f},
                               {0.1f, 0.2f, 0.7f, 1.3f}};
  for (const WorldRect& asked : windows) {
    CViewTransform t;
    t.SetMapping(0, &device, &asked);
    const WorldRect first = t.GetWorldWindow();
    const float scale = t.GetScale();
    for (int i = 0; i < 3; ++i) {
      t.SetMapping(0, &device, &first);
      EXPECT_EQ(t.GetWorldWindow().x0, first.x0);
      EXPECT_EQ(t.GetWorldWindow().y0, first.y0);
      EXPECT_EQ(t.GetWorldWindow().x1, first.x1);
      EXPECT_EQ(t.GetWorldWindow().y1, first.y1);
      EXPECT_EQ(t.GetScale(), scale);
    }
  }
}

TEST(ViewTransform, SetMappingKeepsCentreAndWidensTheNarrowAxis) {
  struct Row {
    const char* name;
    int16_t mode;
    DeviceRect device;
    WorldRect world;
    float scale;
    WorldRect expected;
  };
  const Row rows[] = {
      {"window twice as tall as wide on a square device keeps its height", 0, {0, 0, 100, 100}, {0, 0, 10, 20},
       0.2f, {-5, 0, 15, 20}},
      {"wide window on a square device keeps its width", 0, {0, 0, 100, 100}, {0, 0, 40, 10}, 0.4f,
       {0, -15, 40, 25}},
      {"device only: the old window is refitted", 1, {0, 0, 400, 300}, {0, 0, 1, 1}, 0.16375f * 2,
       {-5, -9.625f, 126, 88.625f}},
      {"a flat device leaves the window as asked and the scale as it was", 0, {0, 0, 100, 0}, {0, 0, 7, 3},
       0.16375f, {0, 0, 7, 3}},
      {"a scale above 10000 is refused", 0, {0, 0, 1, 1}, {0, 0, 20000, 20000}, 0.16375f, {0, 0, 20000, 20000}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CViewTransform t;
    t.SetMapping(row.mode, &row.device, &row.world);
    EXPECT_FLOAT_EQ(t.GetScale(), row.scale);
    const WorldRect& w = t.GetWorldWindow();
    EXPECT_NEAR(w.x0, row.expected.x0, 1e-4);
    EXPECT_NEAR(w.y0, row.expected.y0, 1e-4);
    EXPECT_NEAR(w.x1, row.expected.x1, 1e-4);
    EXPECT_NEAR(w.y1, row.expected.y1, 1e-4);
  }
}

TEST(ViewTransform, ConvertTruncatesAndInverts) {
  CViewTransform t;
  const DeviceRect device{10, 20, 110, 120};
  const WorldRect world{0, 0, 10, 10};  // scale 0.1
  t.SetMapping(0, &device, &world);
  struct Row {
    const char* name;
    float x, y;
    int32_t dx, dy;
  };
  const Row rows[] = {
      {"lower left corner maps to (left, bottom)", 0, 0, 10, 120},
      {"half a pixel in truncates, not rounds", 0.05f, 0.05f, 10, 119},
      {"just under a pixel in stays", 0.0999f, 0, 11, 120},  // 0.999 + 0.001 reaches the next pixel
      {"upper right corner", 10, 10, 110, 20},
      {"left of the window truncates towards zero", -0.25f - 1.0f, 5, -2, 70},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    float x = row.x, y = row.y;
    int32_t dx = 0, dy = 0;
    t.Convert(1, &x, &y, &dx, &dy);
    EXPECT_EQ(dx, row.dx);
    EXPECT_EQ(dy, row.dy);
  }
  float x = 0, y = 0;
  int32_t dx = 60, dy = 70;
  t.Convert(0, &x, &y, &dx, &dy);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(y, 5);
  t.GetCenterWorld(&x, &y);
  EXPECT_FLOAT_EQ(x, 5);
  EXPECT_FLOAT_EQ(y, 5);
}

TEST(ViewTransform, ClassifyBoxAgainstWindowOrClipBox) {
  CViewTransform t;
  const DeviceRect device{0, 0, 100, 100};
  const WorldRect world{0, 0, 10, 10};
  t.SetMapping(0, &device, &world);
  const float clip[4] = {20, 20, 30, 30};
  t.SetClipBox(clip);
  struct Row {
    const char* name;
    int16_t mode;
    float box[4];
    int16_t expected;
  };
  const Row rows[] = {
      {"inside the window", 0, {1, 1, 2, 2}, kClassInside},
      {"touching the edge within 0.00001 is inside", 0, {-0.000005f, 0, 10.000005f, 10}, kClassInside},
      {"beyond the tolerance is partly", 0, {-0.001f, 1, 2, 2}, kClassPartly},
      {"crossing the top", 0, {1, 9, 2, 11}, kClassPartly},
      {"right of the window", 0, {10.1f, 1, 12, 2}, kClassOutside},
      {"below the window", 0, {1, -5, 2, -0.1f}, kClassOutside},
      {"mode 0 ignores the clip box", 0, {21, 21, 22, 22}, kClassOutside},
      {"a hit-test mode uses the clip box", 1, {21, 21, 22, 22}, kClassInside},
      {"mode -1 uses the clip box too", -1, {1, 1, 2, 2}, kClassOutside},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    t.EnableClipBox(row.mode);
    EXPECT_EQ(t.ClassifyBox(row.box), row.expected);
  }
}

TEST(ViewTransform, ClipSegmentClasses) {
  CViewTransform t;
  const DeviceRect device{0, 0, 100, 100};
  const WorldRect world{0, 0, 10, 10};
  t.SetMapping(0, &device, &world);
  struct Row {
    const char* name;
    float seg[4];
    int16_t expected;
    float out[4];
    bool checkOut;
  };
  const Row rows[] = {
      {"wholly inside stays", {1, 1, 9, 9}, kClassInside, {1, 1, 9, 9}, true},
      {"both ends left is outside and unchanged", {-5, 1, -1, 9}, kClassOutside, {-5, 1, -1, 9}, true},
      {"crossing the left edge moves the outside end", {-5, 5, 5, 5}, kClassPartly, {0, 5, 5, 5}, true},
      {"reversed: the second end moves", {5, 5, 15, 5}, kClassPartly, {5, 5, 10, 5}, true},
      {"through a corner region clips both ends", {-5, -5, 15, 15}, kClassPartly, {0, 0, 10, 10}, true},
      {"crossing top and bottom", {5, -3, 5, 13}, kClassPartly, {5, 0, 5, 10}, true},
      {"passing outside a corner", {-3, 8, 1, 12}, kClassOutside, {}, false},
      {"a point inside", {3, 3, 3, 3}, kClassInside, {3, 3, 3, 3}, true},
      // Ends that are not finite: no part of such a segment has a place in the view.
      {"a NaN end", {3, 3, std::nanf(""), 5}, kClassOutside, {}, false},
      {"NaN in the first y", {3, std::nanf(""), 5, 5}, kClassOutside, {}, false},
      {"an infinite end across the view", {5, 5, INFINITY, 5}, kClassOutside, {}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    float seg[4] = {row.seg[0], row.seg[1], row.seg[2], row.seg[3]};
    EXPECT_EQ(t.ClipSegment(seg), row.expected);
    if (row.checkOut) {
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(seg[k], row.out[k], 1e-5) << k;
    }
  }
}

// A clip box with its y minimum above its maximum once sent an end into y code 12,
// which no edge move clears: the clip never ended.
TEST(ViewTransform, ClipSegmentEndsOnADisorderedClipBox) {
  CViewTransform t;
  const float boxes[][4] = {{0, 10, 10, 0}, {10, 0, 0, 10}};
  for (const auto& box : boxes) {
    t.SetClipBox(box);
    t.EnableClipBox(1);
    float seg[4] = {5, 20, 5, -20};
    EXPECT_EQ(t.ClipSegment(seg), kClassOutside);
  }
}

// The quick tests of a box, and of a segment's two ends, against the region give
// ClipSegment's verdict on the segment between the box's corners or the ends,
// whatever the region: boxes and ends on and just past its edges (the tolerance), a
// region disordered by less than the tolerance or more, a region with a NaN edge.
TEST(ViewTransform, QuickInsideTestsAreClipSegmentsVerdict) {
  const float e = CViewTransform::kEdgeTolerance, nan = std::nanf("");
  const float regions[][4] = {{0, 0, 10, 10}, {-3, 2, 4, 2}, {5, 0, 5 - e / 2, 10}, {5, 0, 4, 10}, {0, nan, 10, 10}};
  // Box bounds along each axis: well inside, on an edge, just within and just past
  // the tolerance, outside.
  const float at[] = {-1, -e * 2, -e / 2, 0, 2, 4, 4 + e / 2, 5, 9.5f, 10, 10 + e / 2, 10 + e * 2, 12};
  CViewTransform t;
  t.EnableClipBox(-1);
  for (const auto& region : regions) {
    t.SetClipBox(region);
    for (float x0 : at)
      for (float x1 : at)
        for (float y0 : {-1.0f, 0.0f, 2.0f, 10.0f + e / 2})
          for (float y1 : {2.0f, 10.0f, 10.0f + e * 2}) {
            SCOPED_TRACE(::testing::Message() << "region " << region[0] << " " << region[1] << " " << region[2] << " "
                                              << region[3] << ", ends " << x0 << " " << y0 << " " << x1 << " " << y1);
            const float box[4] = {x0, y0, x1, y1};
            float seg[4] = {x0, y0, x1, y1};
            const bool whole = t.ClipSegment(seg) == kClassInside;
            const CViewTransform::PointTest ends = t.InsideTest();
            EXPECT_EQ(ends.Within(x0, y0) && ends.Within(x1, y1), whole);
            if (x0 <= x1 && y0 <= y1) EXPECT_EQ(t.BoxWithin(box), whole);
          }
  }
}

}  // namespace
