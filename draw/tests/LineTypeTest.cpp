// User line types: their ".lin" files (round trip, old headers kept, malformed files
// refused), the motif's box and scaling, the cells a path is cut into with their
// corner cuts, the parts drawn and plotted, and the library with its exit save.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/ByteSpan.h"
#include "base/ElementKinds.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "draw/LineType.h"
#include "draw/tests/PainterKit.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

LineTypePrimitive Prim(int16_t type, std::vector<FPoint> points) {
  LineTypePrimitive p;
  p.type = type;
  p.points = std::move(points);
  return p;
}

// A bar 2 long on the baseline with a tick across it at 1: period 2, band -0.5 to 0.5.
void MakeBar(CLineTypeItem& item) {
  item.SetMotif({Prim(kGeomLine, {{0, 0}, {2, 0}}), Prim(kGeomLine, {{1, -0.5f}, {1, 0.5f}})}, {0, 0}, {2, 0});
}

std::vector<LineTypeCell> Cells(const CLineTypeItem& item, std::vector<FPoint> points) {
  std::vector<LineTypeCell> cells;
  item.WalkCells(points, [&](const LineTypeCell& c) {
    cells.push_back(c);
    return false;
  });
  return cells;
}

bool Near(float a, float b, float tol = 1e-3f) { return std::fabs(a - b) <= tol; }

// The little-endian bytes of a ".lin" file built field by field.
struct LinBytes {
  CByteWriter w;
  LinBytes(uint16_t version, int16_t count) {
    w.WriteU16(version);
    for (int i = 0; i < 24; ++i) w.WriteU8(uint8_t(i + 1));
    w.WriteI16(count);
    w.WriteI16(-7);
    w.WriteI32(0x01020304);
  }
  LinBytes& Points(int16_t type, std::vector<float> xy, int16_t count) {
    w.WriteI16(type);
    w.WriteF32(2);
    w.WriteF32(0.5f);
    w.WriteF32(-0.5f);
    w.WriteI16(count);
    for (float v : xy) w.WriteF32(v);
    return *this;
  }
  LinBytes& Type(int16_t type) {
    w.WriteI16(type);
    return *this;
  }
  LinBytes& Baseline(int16_t type, float x1, float y1, float x2, float y2) {
    uint8_t rec[560] = {};
    RecSetI16(rec, 0, type);
    RecSetI16(rec, 16, 2);
    rec[100] = 0xAB;  // a byte beside the fields, carried as it is
    RecSetF32(rec, 304, x1);
    RecSetF32(rec, 308, y1);
    RecSetF32(rec, 312, x2);
    RecSetF32(rec, 316, y2);
    w.WriteBytes(rec, sizeof rec);
    return *this;
  }
  std::vector<uint8_t> Bytes() { return w.TakeBytes(); }
};

TEST(LineType, FileRoundTripKeepsHeadersAndLoadFitsTheBaseline) {
  // Motif from x 0 to 5 over a baseline of 8: the baseline is cut to the motif.
  std::vector<uint8_t> bytes = LinBytes(1, 3)
                                   .Points(kGeomPolyline, {0, 0, 2.5f, 0.5f, 5, 0}, 3)
                                   .Type(3)  // an arc: its type word alone
                                   .Points(kGeomSmoothCurve, {0, 0, 1, 0.3f, 2, 0, 0, 0}, 3)
                                   .Baseline(kGeomLine, 0, 0, 8, 0)
                                   .Bytes();
  CLineTypeItem item;
  CReadError error;
  ASSERT_EQ(item.ReadBytes(bytes, &error), 0) << error.Describe();
  ASSERT_EQ(item.GetPrimitiveCount(), 3);
  EXPECT_EQ(item.GetPrimitive(1).type, 3);
  EXPECT_EQ(item.GetPrimitive(1).count, 0);
  EXPECT_EQ(item.GetPrimitive(2).points.size(), 4u);  // a curve keeps its trim cell
  EXPECT_FLOAT_EQ(item.GetBaseline().values[0], 0);
  EXPECT_FLOAT_EQ(item.GetBaseline().values[2], 5);
  EXPECT_FLOAT_EQ(item.GetPeriod(), 5);

  // Written again: the headers and the baseline's other bytes as read, the baseline fitted.
  std::vector<uint8_t> again = item.ToBytes();
  ASSERT_EQ(again.size(), bytes.size());
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 32, again.begin()));
  EXPECT_EQ(again[again.size() - 560 + 100], 0xAB);
  CLineTypeItem back;
  ASSERT_EQ(back.ReadBytes(again, nullptr), 0);
  EXPECT_EQ(back.ToBytes(), again);  // a fitted line type re-saves byte for byte
}

TEST(LineType, MalformedFilesAreRefusedWhole) {
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    ReadErrorKind kind;
  };
  auto good = [] { return std::move(LinBytes(1, 1).Points(kGeomLine, {0, 0, 2, 0}, 2)); };
  std::vector<uint8_t> truncated = good().Baseline(kGeomLine, 0, 0, 2, 0).Bytes();
  truncated.resize(truncated.size() - 1);
  const float nan = std::nanf("");
  const Row rows[] = {
      {"empty", {}, ReadErrorKind::kTruncated},
      {"truncated baseline", truncated, ReadErrorKind::kTruncated},
      {"negative primitive count", LinBytes(1, -1).Baseline(kGeomLine, 0, 0, 2, 0).Bytes(), ReadErrorKind::kOutOfRange},
      {"primitive count beyond the limit", LinBytes(1, 30000).Bytes(), ReadErrorKind::kOutOfRange},
      {"negative point count", LinBytes(1, 1).Points(kGeomPolyline, {}, -3).Baseline(kGeomLine, 0, 0, 2, 0).Bytes(),
       ReadErrorKind::kOutOfRange},
      {"point count beyond what is left", LinBytes(1, 1).Points(kGeomPolyline, {0, 0}, 5000).Bytes(),
       ReadErrorKind::kOutOfRange},
      {"not a number", LinBytes(1, 1).Points(kGeomLine, {0, 0, nan, 0}, 2).Baseline(kGeomLine, 0, 0, 2, 0).Bytes(),
       ReadErrorKind::kDamaged},
      // The walk along a path could never advance with these.
      {"baseline of two equal points", LinBytes(1, 0).Baseline(kGeomLine, 1, 1, 1, 1).Bytes(),
       ReadErrorKind::kOutOfRange},
      {"motif without width", good().Baseline(kGeomLine, 0, 0, 0, 0).Bytes(), ReadErrorKind::kOutOfRange},
      {"baseline of an arc", good().Baseline(kGeomArc, 0, 0, 2, 0).Bytes(), ReadErrorKind::kDamaged},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CLineTypeItem item;
    MakeBar(item);
    CReadError error;
    EXPECT_EQ(item.ReadBytes(row.bytes, &error), 1);
    EXPECT_EQ(error.kind, row.kind) << error.Describe();
    EXPECT_EQ(item.GetPrimitiveCount(), 0);  // refused whole: it draws nothing
    EXPECT_EQ(item.GetPeriod(), 0);
  }
}

TEST(LineType, MotifBoundsAndFitToBox) {
  CLineTypeItem item;
  float box[4] = {1, 1, 1, 1};
  item.GetMotifBounds(box);
  EXPECT_EQ(std::vector<float>(box, box + 4), std::vector<float>(4, 0));
  // 4 wide and 1 high into 2 by 2: the smaller factor, 0.5.
  item.SetMotif({Prim(kGeomPolyline, {{0, -0.5f}, {4, 0.5f}})}, {0, 0}, {4, 0});
  item.SetChanged(false);
  item.FitToBox(2, 2);
  item.GetMotifBounds(box);
  EXPECT_EQ(std::vector<float>(box, box + 4), (std::vector<float>{0, -0.25f, 2, 0.25f}));
  EXPECT_FLOAT_EQ(item.GetPeriod(), 2);
  EXPECT_TRUE(item.IsChanged());
}

TEST(LineType, CellsAlongPaths) {
  CLineTypeItem bar;
  MakeBar(bar);
  struct Cell {
    FPoint s, e;
    float phase, startCut, endCut;
  };
  struct Row {
    const char* name;
    std::vector<FPoint> path;
    std::vector<Cell> cells;
  };
  const Row rows[] = {
      {"exactly three periods: three whole cells, square cuts",
       {{0, 0}, {6, 0}},
       {{{0, 0}, {2, 0}, 0, 90, 90}, {{2, 0}, {4, 0}, 0, 90, 90}, {{4, 0}, {6, 0}, 0, 90, 90}}},
      {"shorter than a period: one cell over the path",
       {{0, 0}, {1.2f, 0}},
       {{{0, 0}, {1.2f, 0}, 0, 90, 90}}},
      // The corner is cut along its bisector; after it the motif goes on with the
      // phase left over before it.
      {"a right-angle corner",
       {{0, 0}, {3, 0}, {3, 3}},
       {{{0, 0}, {2, 0}, 0, 90, 90},
        {{2, 0}, {3, 0}, 0, 90, -45},
        {{3, 0}, {3, 1}, 1, 45, 90},
        {{3, 1}, {3, 3}, 0, 90, 90}}},
      {"a zero-length segment is passed over",
       {{0, 0}, {1, 0}, {1, 0}, {4, 0}},
       {{{0, 0}, {1, 0}, 0, 90, -90}, {{1, 0}, {2, 0}, 1, 90, 90}, {{2, 0}, {4, 0}, 0, 90, 90}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<LineTypeCell> got = Cells(bar, row.path);
    ASSERT_EQ(got.size(), row.cells.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(Near(got[i].s.x, row.cells[i].s.x) && Near(got[i].s.y, row.cells[i].s.y)) << got[i].s;
      EXPECT_TRUE(Near(got[i].e.x, row.cells[i].e.x) && Near(got[i].e.y, row.cells[i].e.y)) << got[i].e;
      EXPECT_NEAR(got[i].phase, row.cells[i].phase, 1e-3);
      EXPECT_NEAR(got[i].startCut, row.cells[i].startCut, 1e-3);
      EXPECT_NEAR(got[i].endCut, row.cells[i].endCut, 1e-3);
    }
  }
}

TEST(LineType, PlottedPartsAndCornerCuts) {
  CLineTypeItem bar;
  MakeBar(bar);
  // Three whole periods: each cell draws the whole motif (bar and tick), no cut edge.
  {
    CPrimitiveArray out;
    const float line[4] = {0, 0, 6, 0};
    EXPECT_EQ(bar.PlotAlongPath(false, kGeomLine, line, nullptr, out), 6);
    for (int i = 0; i < out.GetCount(); ++i) {
      EXPECT_EQ(out[i].kind, kGeomLine);
      const bool bar = Near(out[i].values[1], 0) && Near(out[i].values[3], 0);
      const bool tick = Near(out[i].values[0], out[i].values[2]) && Near(std::fabs(out[i].values[1]), 0.5f);
      EXPECT_TRUE(bar || tick) << out[i];
    }
  }
  // The right-angle corner: two cut edges on the bisector x + y = 3, one from each
  // side, each across the band (1 high, so sqrt 2 long); the bar's parts add up to
  // the path's length.
  {
    CPrimitiveArray out;
    const float poly[6] = {0, 0, 3, 0, 3, 3};
    const int16_t n = 3;
    bar.PlotAlongPath(false, kGeomPolyline, poly, &n, out);
    int cuts = 0;
    float barLength = 0;
    auto within = [](float v, float lo, float hi) { return v >= lo - 1e-3f && v <= hi + 1e-3f; };
    for (const COutputPrimitive& p : out) {
      ASSERT_EQ(p.kind, kGeomLine);
      const FPoint a = p.Point(0), b = p.Point(1);
      const float len = std::hypot(b.x - a.x, b.y - a.y);
      const bool firstLeg = Near(a.y, 0) && Near(b.y, 0) && within(a.x, 0, 3) && within(b.x, 0, 3);
      const bool secondLeg = Near(a.x, 3) && Near(b.x, 3) && within(a.y, 0, 3) && within(b.y, 0, 3);
      if (Near(a.x + a.y, 3) && Near(b.x + b.y, 3) && Near(len, std::sqrt(2.f))) ++cuts;
      if (firstLeg || secondLeg) barLength += len;
    }
    EXPECT_EQ(cuts, 2);
    EXPECT_NEAR(barLength, 6, 1e-2);
  }
  // Shorter than a period: the first part of the motif, cut where the path ends.
  {
    CPrimitiveArray out;
    const float line[4] = {0, 0, 1.2f, 0};
    ASSERT_EQ(bar.PlotAlongPath(false, kGeomLine, line, nullptr, out), 2);
    EXPECT_FLOAT_EQ(out[0].values[2], 1.2f);
  }
  // Reversed: the motif starts at the path's end.
  {
    CPrimitiveArray out;
    const float line[4] = {0, 0, 3, 0};
    bar.PlotAlongPath(true, kGeomLine, line, nullptr, out);
    ASSERT_GE(out.GetCount(), 1);
    EXPECT_FLOAT_EQ(out[0].values[0], 3);
    EXPECT_FLOAT_EQ(out[0].values[2], 1);
  }
}

TEST(LineType, LongGeometryIsSplitIntoPrimitivesOfThirtyTwoPairs) {
  // A motif polyline of 100 points inside one period goes out in records that each
  // hold at most 32 pairs and share their joints.
  std::vector<FPoint> points;
  for (int i = 0; i < 100; ++i) points.push_back({float(i) * 0.02f, i % 2 == 0 ? 0.2f : -0.2f});
  CLineTypeItem item;
  item.SetMotif({Prim(kGeomPolyline, points)}, {0, 0}, {1.98f, 0});
  CPrimitiveArray out;
  const float line[4] = {0, 0, 1.98f, 0};
  item.PlotAlongPath(false, kGeomLine, line, nullptr, out);
  ASSERT_GE(out.GetCount(), 4);
  int pairs = 0;
  for (const COutputPrimitive& p : out) {
    EXPECT_EQ(p.kind, kGeomPolyline);
    EXPECT_LE(p.Count(), 32);
    pairs += p.Count();
  }
  EXPECT_EQ(pairs, 100 + out.GetCount() - 1);
  // The path record takes at most 32 pairs too.
  std::vector<float> long_(2 * 40, 1.0f);
  const int16_t forty = 40;
  EXPECT_EQ(item.SetPath(kGeomPolyline, long_.data(), &forty), 1);
  EXPECT_EQ(item.GetPath().kind, 0);
}

TEST(LineType, WalksAreBounded) {
  // A period of 0.01 along 20 km: more cells than anyone could see. The path is
  // plotted plain at once instead of being cut into two million cells.
  CLineTypeItem fine;
  fine.SetMotif({Prim(kGeomLine, {{0, 0}, {0.01f, 0}})}, {0, 0}, {0.01f, 0});
  const float line[4] = {0, 0, 20000, 0};
  CPrimitiveArray out;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(fine.PlotAlongPath(false, kGeomLine, line, nullptr, out), 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // A line type without a period draws nothing, and says so.
  CLineTypeItem none;
  none.SetMotif({Prim(kGeomLine, {{0, 0}, {1, 0}})}, {1, 1}, {1, 1});
  out.RemoveAll();
  EXPECT_EQ(none.PlotAlongPath(false, kGeomLine, line, nullptr, out), 0);
  EXPECT_TRUE(Cells(none, {{0, 0}, {5, 0}}).empty());
}

TEST(LineType, ScreenDrawingUsesAndClearsTheReverseFlagAndRestoresTheStyle) {
  PainterFixture f;
  f.painter.m_lineHook = 1;
  CLineTypeItem bar;
  MakeBar(bar);
  const float line[4] = {1, 5, 7, 5};
  f.painter.m_reverse = 1;
  f.painter.m_lineStyle = 9901;
  f.painter.m_markKindValue = 4;
  f.painter.m_recording = 1;
  EXPECT_EQ(bar.DrawAlongPath(f.painter, kGeomLine, line, nullptr), kClassInside);
  f.painter.m_recording = 0;
  EXPECT_EQ(f.painter.m_reverse, 0);
  EXPECT_EQ(f.painter.m_lineStyle, 9901);
  EXPECT_EQ(f.painter.m_markKindValue, 4);
  ASSERT_EQ(f.painter.lines.size(), 6u);
  EXPECT_EQ(f.painter.lines[0][0], 7);  // from the path's end
  EXPECT_EQ(f.painter.GetRecordedPrimitives().GetCount(), 6);
  // The library slot draws the path record; a kind that is no path draws nothing.
  f.painter.lines.clear();
  ASSERT_EQ(bar.SetPath(kGeomLine, line, nullptr), 0);
  EXPECT_EQ(bar.Draw(f.painter), kClassInside);
  EXPECT_EQ(f.painter.lines.size(), 6u);
  const float point[2] = {1, 1};
  EXPECT_EQ(bar.DrawAlongPath(f.painter, kGeomPoint, point, nullptr), kClassOutside);
}

}  // namespace
