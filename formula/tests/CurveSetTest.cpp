// Curve families: the curve files and their damage, fitting a family onto two
// points, the curve of a wanted depth or length, bounds and drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/SmoothCurve.h"
#include "formula/CurveSet.h"
#include "testkit/CurveFamilies.h"
#include "testkit/RecordingPainter.h"

namespace {

// Three curves from (0, 0) to (10, 0) through (5, 2), (5, 4) and (5, 6); the
// reference point (5, 1) puts the measuring line across the chord at x = 5.
CCurveFamily ThreeCurves() { return ArcFamily(3, 2.0f); }

std::string CurveFolder() { return g_folders.Path(CDataFolders::kCurve); }

std::vector<uint8_t> Bytes(const CCurveSet& set, int type) {
  CByteWriter w;
  set.SerializeCurveFile(w, type);
  return std::vector<uint8_t>(w.Data(), w.Data() + w.Size());
}

}  // namespace

TEST(CurveSet, PointMapsScaleEachAxisApart) {
  struct Case {
    const char* what;
    FPoint s, e, s2, e2, in, out;
  } cases[] = {
      {"doubled in x, halved in y", {0, 0}, {10, 4}, {0, 0}, {20, 2}, {5, 2}, {10, 1}},
      {"moved", {0, 0}, {10, 4}, {3, 3}, {13, 7}, {5, 2}, {8, 5}},
      {"a vertical chord keeps the x scale 1", {0, 0}, {0.005f, 10}, {2, 0}, {8, 20}, {1, 5}, {3, 10}},
      {"a flat target keeps the y scale 1", {0, 0}, {10, 4}, {0, 1}, {10, 1.001f}, {5, 2}, {5, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FPoint out;
    MapPointsToFrame(c.s, c.e, c.s2, c.e2, &c.in, &out, 1);
    EXPECT_NEAR(out.x, c.out.x, 1e-4);
    EXPECT_NEAR(out.y, c.out.y, 1e-4);
  }
  const FPoint a[2] = {{0, 0}, {2, 2}}, b[2] = {{4, 0}, {2, 6}};
  FPoint mid[2];
  BlendCurves(a, b, mid, 1, 0.25f);
  EXPECT_FLOAT_EQ(mid[0].x, 1);
  EXPECT_FLOAT_EQ(mid[1].y, 3);
  TranslatePoints({1, 1}, {2, 3}, a, mid, 2);
  EXPECT_FLOAT_EQ(mid[1].x, 3);
  EXPECT_FLOAT_EQ(mid[1].y, 4);
}

TEST(CurveSet, FilesRoundTripInBothLayouts) {
  for (int type : {kCurveFileCrv, kCurveFileCrb}) {
    SCOPED_TRACE(type);
    CCurveSet out;
    out.SetStored(ThreeCurves());
    ASSERT_EQ(out.WriteCurveFile("Armholes", type), 0);
    const char* ext = type == kCurveFileCrb ? ".crb" : ".crv";
    EXPECT_EQ(std::filesystem::file_size(CurveFolder() + "/Armholes" + ext),
              28u + 3u * (type == kCurveFileCrb ? 2u + 24u : 24u));
    CCurveSet in;
    ASSERT_EQ(in.ReadCurveFile("Armholes", type), 0) << in.LastError().Describe();
    const CCurveFamily& f = in.Stored();
    EXPECT_EQ(f.count, 3);
    EXPECT_EQ(f.points, 3);
    EXPECT_FLOAT_EQ(f.reference.y, 1);
    ASSERT_EQ(f.curves.size(), 3u);
    EXPECT_FLOAT_EQ(f.curves[2][1].y, 6);
    EXPECT_FLOAT_EQ(f.curves[2][3].x, 0) << "each curve ends with a whole-curve trim cell";
    EXPECT_EQ(Bytes(in, type), Bytes(out, type));
  }
  CCurveSet missing;
  EXPECT_EQ(missing.ReadCurveFile("NoSuchFamily", kCurveFileCrv), -1);
}

TEST(CurveSet, DamagedFilesAreRefusedAndLeaveTheFamilyEmpty) {
  CCurveSet good;
  good.SetStored(ThreeCurves());
  const std::vector<uint8_t> crv = Bytes(good, kCurveFileCrv);
  std::vector<uint8_t> crb = Bytes(good, kCurveFileCrb);

  auto with = [](std::vector<uint8_t> bytes, size_t at, int16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int type;
  } cases[] = {
      {"header cut short", std::vector<uint8_t>(crv.begin(), crv.begin() + 20), kCurveFileCrv},
      {"last curve cut short", std::vector<uint8_t>(crv.begin(), crv.end() - 4), kCurveFileCrv},
      {"negative count", with(crv, 0, -1), kCurveFileCrv},
      {"negative points", with(crv, 2, -3), kCurveFileCrv},
      {"more curves than bytes", with(crv, 0, 30000), kCurveFileCrv},
      // The second curve claims 2 points where the family has 3.
      {"curves of different lengths", with(crb, 28 + 26, 2), kCurveFileCrb},
      {"a curve longer than the file", with(crb, 28, 32000), kCurveFileCrb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCurveSet set;
    set.SetStored(ThreeCurves());
    CByteReader reader(c.bytes);
    EXPECT_EQ(set.ParseCurveFile(reader, c.type), 1);
    EXPECT_FALSE(set.LastError().Ok());
    EXPECT_EQ(set.Stored().count, 0);
    EXPECT_TRUE(set.Stored().curves.empty());
  }
}

TEST(CurveSet, FittingMeasuresOffsetsFromTheMiddleCurve) {
  CCurveSet set;
  set.SetStored(ThreeCurves());
  // The same frame: the fitted curves are the stored ones.
  set.FitToPoints({0, 0}, {10, 0});
  const CCurveFamily& f = set.Fitted();
  ASSERT_EQ(f.values.size(), 3u);
  EXPECT_NEAR(f.values[0], -2, 1e-3);
  EXPECT_NEAR(f.values[1], 0, 1e-3);
  EXPECT_NEAR(f.values[2], 2, 1e-3);
  EXPECT_FLOAT_EQ(f.curves[1][1].y, 4);

  // Twice as wide and moved up: x doubles, y keeps its scale (the chords are flat).
  set.FitToPoints({0, 10}, {20, 10});
  EXPECT_FLOAT_EQ(set.Fitted().curves[2][1].x, 10);
  EXPECT_FLOAT_EQ(set.Fitted().curves[2][1].y, 16);
  EXPECT_FLOAT_EQ(set.Fitted().reference.y, 11);
}

TEST(CurveSet, InterpolationByWantedOffset) {
  CCurveSet set;
  set.SetStored(ThreeCurves());
  struct Case {
    float wanted;
    float middleY;  // of the middle control point
  } cases[] = {{0, 4}, {2, 6}, {-2, 2}, {1, 5}, {-1, 3}, {4, 8}, {-3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted);
    std::vector<FPoint> out;
    int16_t count = 0;
    set.InterpolateCurve({0, 0}, {10, 0}, c.wanted, &count, out);
    ASSERT_EQ(count, 3);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_NEAR(out[1].y, c.middleY, 1e-3);
  }
  // One curve: that curve on the target points, whatever the wanted offset.
  CCurveFamily one = ThreeCurves();
  one.count = 1;
  one.curves.resize(1);
  set.SetStored(one);
  std::vector<FPoint> out;
  int16_t count = 0;
  set.InterpolateCurve({0, 0}, {20, 0}, 99, &count, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_FLOAT_EQ(out[1].x, 10);
  EXPECT_FLOAT_EQ(out[1].y, 2);
}

TEST(CurveSet, FitToLengthMeetsTheWantedLength) {
  struct Case {
    const char* what;
    FPoint c, d;
    int movedEnd;  // 0 the offset, 1 the start, 2 the end
    float tolerance;
  } cases[] = {
      // The offset steps by the error over the wanted length and stops once a step
      // changes the length by less than the tolerance: it comes near, not onto it.
      {"the offset changes", {0, 0}, {10, 0}, 0, 0.1f},
      {"the start moves along its guide", {-10, 0}, {10, 0}, 1, 0.02f},
      {"the end moves along its guide", {0, 0}, {25, 0}, 2, 0.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CCurveSet set;
    set.SetStored(ThreeCurves());
    FPoint start = c.c, end = c.d;
    float value = 0;
    std::vector<FPoint> out;
    int16_t count = 0;
    set.FitToLength({0, 0}, {10, 0}, &start, &end, &value, 14.0f, out, &count);
    ASSERT_EQ(count, 3);
    int n = count;
    float length = 0;
    CalcSmoothCurveLength(out.data(), &n, &length);
    EXPECT_NEAR(length, 14.0f, c.tolerance);
    EXPECT_EQ(value != 0, c.movedEnd == 0);
    EXPECT_EQ(start.x != 0, c.movedEnd == 1);
    EXPECT_EQ(end.x != 10, c.movedEnd == 2);
  }
}

TEST(CurveSet, BoundsAndDrawing) {
  CCurveSet set;
  set.SetStored(ThreeCurves());
  float box[4];
  set.GetBounds(box, 1);
  EXPECT_FLOAT_EQ(box[0], -2);
  EXPECT_FLOAT_EQ(box[1], -2);
  EXPECT_FLOAT_EQ(box[2], 12);
  EXPECT_FLOAT_EQ(box[3], 8);
  set.GetBounds(box, 2);
  EXPECT_FLOAT_EQ(box[3], 2);

  CRecordingPainter painter;
  set.Draw(painter);
  // Curve, reference mark, curve, curve, start mark; the marks in colour 3.
  ASSERT_EQ(painter.calls.size(), 5u);
  const int16_t types[5] = {7, 1, 7, 7, 1};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(painter.calls[i].type, types[i]) << i;
  EXPECT_EQ(painter.calls[1].colour, 3);
  EXPECT_EQ(painter.calls[1].markKind, 3);
  EXPECT_FLOAT_EQ(painter.calls[1].points[1], 1);
  EXPECT_EQ(painter.calls[2].colour, 5);
  EXPECT_FLOAT_EQ(painter.calls[4].points[0], 0);
}
