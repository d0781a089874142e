// User line types: their ".lin" files (round trip, old headers kept, malformed files
// refused), the motif's box and scaling, the cells a path is cut into with their
// corner cuts, the parts drawn and plotted, and the library with its exit save.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ByteSpan.h"
#include "base/ElementKinds.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "draw/LineType.h"
#include "draw/tests/PainterKit.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternHandle.h"
#include "testkit/ScopedProgramFolder.h"
#include "testkit/TwoSizePattern.h"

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

// A primitive as the dialog makes it: with its period and the band it spans.
LineTypePrimitive BentPrim(int16_t type, std::vector<FPoint> points, float period, float top, float bottom) {
  LineTypePrimitive p = Prim(type, std::move(points));
  p.period = period;
  p.top = top;
  p.bottom = bottom;
  return p;
}

std::vector<float> BendBounds(const CLineTypeItem& item) {
  float box[4] = {9, 9, 9, 9};
  item.GetBendBounds(box);
  return {box[0], box[1], box[2], box[3]};
}

bool HasPoint(const LineTypeBendTable& table, FPoint q) {
  return std::any_of(table.points.begin(), table.points.end(), [&](const FPoint& p) { return Near(p.x, q.x) && Near(p.y, q.y); });
}

TEST(LineTypeBend, PiecesAlongTheBaseline) {
  // Two bars of period 2, one on each edge of the band (0.5 above, 0.5 below).
  const std::vector<LineTypePrimitive> bars{BentPrim(kGeomLine, {{0, 0.5f}, {2, 0.5f}}, 2, 0.5f, 0),
                                            BentPrim(kGeomLine, {{0, -0.5f}, {2, -0.5f}}, 2, 0, -0.5f)};
  struct Row {
    const char* name;
    std::vector<FPoint> baseline;
    int pieces;                 // per table
    std::vector<float> bounds;  // xmin, ymin, xmax, ymax
    std::vector<FPoint> corners;  // points each table holds twice: both sides of a mitre
  };
  const Row rows[] = {
      {"exactly three periods", {{0, 0}, {6, 0}}, 3, {0, -0.5f, 6, 0.5f}, {}},
      {"two and a half periods: the last one cut", {{0, 0}, {5, 0}}, 3, {0, -0.5f, 5, 0.5f}, {}},
      {"shorter than a period: the first part", {{0, 0}, {1.2f, 0}}, 1, {0, -0.5f, 1.2f, 0.5f}, {}},
      {"turned: a baseline going up", {{1, 1}, {1, 3}}, 1, {0.5f, 1, 1.5f, 3}, {}},
      // The left turn shortens the top edge and lengthens the bottom one, both to the
      // bisector x + y = 3, from either side; the motif runs on with its phase.
      {"a right-angle corner", {{0, 0}, {3, 0}, {3, 3}}, 4, {0, -0.5f, 3.5f, 3}, {{2.5f, 0.5f}, {3.5f, -0.5f}}},
      {"a point repeated in the baseline is passed over", {{0, 0}, {2, 0}, {2, 0}, {4, 0}}, 2, {0, -0.5f, 4, 0.5f}, {}},
      {"a straight vertex: no mitre", {{0, 0}, {2, 0}, {4, 0}}, 2, {0, -0.5f, 4, 0.5f}, {}},
      {"a single point: nothing laid", {{3, 3}}, 0, {0, 0, 0, 0}, {}},
      {"no baseline", {}, 0, {0, 0, 0, 0}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CLineTypeItem item;
    item.SetMotif(bars, {0, 0}, {2, 0});
    item.SetBendBaseline(row.baseline.size() == 2 ? kGeomLine : kGeomPolyline, row.baseline);
    EXPECT_EQ(item.BuildBendTables(), 0);
    ASSERT_EQ(item.GetBendTables().size(), 2u);
    for (const LineTypeBendTable& table : item.GetBendTables()) {
      ASSERT_EQ(table.GetPieceCount(), row.pieces);
      int points = 0;
      for (int16_t n : table.counts) points += n;
      EXPECT_EQ(size_t(points), table.points.size());
    }
    const std::vector<float> got = BendBounds(item);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[size_t(i)], row.bounds[size_t(i)], 1e-3) << i;
    for (const FPoint& q : row.corners) {
      int held = 0;
      for (const LineTypeBendTable& table : item.GetBendTables())
        for (const FPoint& p : table.points) held += Near(p.x, q.x) && Near(p.y, q.y);
      EXPECT_EQ(held, 2) << q;
    }
  }
}

TEST(LineTypeBend, CutsCurvesAndPhase) {
  // A tick at 1 of a period of 2 along 2.9 units: the first period whole, then its
  // first 0.9, which holds no tick and adds no piece.
  CLineTypeItem item;
  item.SetMotif({BentPrim(kGeomLine, {{1, -0.5f}, {1, 0.5f}}, 2, 0.5f, -0.5f)}, {0, 0}, {2, 0});
  item.SetBendBaseline(kGeomLine, {{0, 0}, {2.9f, 0}});
  ASSERT_EQ(item.BuildBendTables(), 0);
  const LineTypeBendTable& ticks = item.GetBendTables()[0];
  EXPECT_EQ(ticks.GetPieceCount(), 1);
  EXPECT_TRUE(HasPoint(ticks, {1, 0.5f}));
  // Along a curved baseline (a curve copy is smoothed first) every point stays near it.
  item.SetBendBaseline(kGeomSmoothCurve, {{0, 0}, {4, 2}, {8, 0}});
  ASSERT_EQ(item.BuildBendTables(), 0);
  EXPECT_GE(item.GetBendTables()[0].GetPieceCount(), 2);
  const std::vector<float> box = BendBounds(item);
  EXPECT_GT(box[2], 4);
  EXPECT_LT(box[2], 8.6f);
  EXPECT_GT(box[3], 0.5f);
}

TEST(LineTypeBend, DegenerateInputsStayBounded) {
  const LineTypePrimitive bar = BentPrim(kGeomLine, {{0, 0.5f}, {2, 0.5f}}, 2, 0.5f, 0);
  {
    // A period far below the baseline's length: the table stops at its limit.
    CLineTypeItem item;
    item.SetMotif({BentPrim(kGeomLine, {{0, 0}, {0.01f, 0}}, 0.01f, 0, 0)}, {0, 0}, {0.01f, 0});
    item.SetBendBaseline(kGeomLine, {{0, 0}, {100000, 0}});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(item.BuildBendTables(), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(item.GetBendTables()[0].GetPieceCount(), CLineTypeItem::kMaxBendPieces);
  }
  {
    // A primitive without a period, or without points, lays nothing; no primitives
    // at all give no tables and a zero box.
    CLineTypeItem item;
    item.SetMotif({BentPrim(kGeomLine, {{0, 0}, {1, 0}}, 0, 0, 0), Prim(kGeomText, {})}, {0, 0}, {1, 0});
    item.SetBendBaseline(kGeomLine, {{0, 0}, {5, 0}});
    EXPECT_EQ(item.BuildBendTables(), 0);
    ASSERT_EQ(item.GetBendTables().size(), 2u);
    EXPECT_EQ(item.GetBendTables()[0].GetPieceCount(), 0);
    EXPECT_EQ(item.GetBendTables()[1].GetPieceCount(), 0);
    EXPECT_EQ(BendBounds(item), std::vector<float>(4, 0));
    CLineTypeItem empty;
    empty.SetBendBaseline(kGeomLine, {{0, 0}, {5, 0}});
    EXPECT_EQ(empty.BuildBendTables(), 0);
    EXPECT_TRUE(empty.GetBendTables().empty());
    EXPECT_EQ(BendBounds(empty), std::vector<float>(4, 0));
  }
  {
    // A baseline copy longer than a line type holds is cut to kMaxPoints points.
    CLineTypeItem item;
    item.SetMotif({bar}, {0, 0}, {2, 0});
    std::vector<FPoint> many;
    for (int i = 0; i < CLineTypeItem::kMaxPoints + 10; ++i) many.push_back({float(i), 0});
    item.SetBendBaseline(kGeomPolyline, many);
    EXPECT_EQ(item.BuildBendTables(), 0);
    EXPECT_NEAR(BendBounds(item)[2], float(CLineTypeItem::kMaxPoints - 1), 1e-3);
  }
}

// The preview's motif: a zigzag between two rails, period 4, band -0.8 to 0.8.
std::vector<LineTypePrimitive> RailedZigzag() {
  std::vector<FPoint> zigzag;
  for (int i = 0; i <= 8; ++i) zigzag.push_back({float(i) * 0.5f, i % 2 == 0 ? -0.6f : 0.6f});
  return {BentPrim(kGeomPolyline, zigzag, 4, 0.6f, -0.6f), BentPrim(kGeomLine, {{0, 0.8f}, {4, 0.8f}}, 4, 0.8f, 0),
          BentPrim(kGeomLine, {{0, -0.8f}, {4, -0.8f}}, 4, 0, -0.8f)};
}

TEST(LineType, ATurnStraightBackKeepsTheMotifBesideThePath) {
  // The bisector of a turn straight back runs along the path: the corner is cut square
  // and every stroke, bent for the preview or plotted, stays within the path's box
  // grown by the motif's height.
  struct Row {
    const char* name;
    std::vector<FPoint> path;
  };
  const Row rows[] = {
      {"straight back along itself", {{0, 0}, {10, 0}, {0, 0}}},
      {"nearly straight back, as in the preview", {{3, 26}, {18, 26}, {5, 26.5f}}},
      {"nearly straight back, turning the other way", {{0, 0}, {10, 0}, {2, -0.4f}}},
      {"down a vertical path and on", {{0, 0}, {0, 9}, {0.3f, 1}, {6, 1}}},
      {"back within one period", {{0, 0}, {1.5f, 0}, {0, 0.05f}}},
  };
  CLineTypeItem item;
  item.SetMotif(RailedZigzag(), {0, 0}, {4, 0});
  float motif[4];
  item.GetMotifBounds(motif);
  const float grow = motif[3] - motif[1];
  ASSERT_NEAR(grow, 1.6f, 1e-4);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    float box[4] = {row.path[0].x, row.path[0].y, row.path[0].x, row.path[0].y};
    for (const FPoint& q : row.path) {
      box[0] = std::min(box[0], q.x - grow);
      box[1] = std::min(box[1], q.y - grow);
      box[2] = std::max(box[2], q.x + grow);
      box[3] = std::max(box[3], q.y + grow);
    }
    auto inside = [&](const FPoint& q) {
      return std::isfinite(q.x) && std::isfinite(q.y) && q.x >= box[0] && q.x <= box[2] && q.y >= box[1] && q.y <= box[3];
    };
    item.SetBendBaseline(kGeomPolyline, row.path);
    ASSERT_EQ(item.BuildBendTables(), 0);
    int bent = 0;
    for (const LineTypeBendTable& table : item.GetBendTables())
      for (const FPoint& q : table.points) {
        EXPECT_TRUE(inside(q)) << "bent " << q;
        ++bent;
      }
    EXPECT_GT(bent, 0);
    CPrimitiveArray out;
    const int16_t n = int16_t(row.path.size());
    ASSERT_GT(item.PlotAlongPath(false, kGeomPolyline, &row.path[0].x, &n, out), 0);
    for (const COutputPrimitive& p : out) {
      const int points = p.kind == kGeomLine ? 2 : p.Count();
      for (int i = 0; i < points; ++i) EXPECT_TRUE(inside(p.Point(i))) << "plotted " << p;
    }
  }
}

TEST(LineTypeBend, PreviewPicture) {
  // The dialog's preview: a zigzag between two rails, bent along a right-angle corner,
  // a zigzag baseline, a turn straight back and a curve, into pictures/line_type_bends.png.
  const std::vector<LineTypePrimitive> motif = RailedZigzag();
  struct Row {
    int16_t type;
    std::vector<FPoint> baseline;
  };
  const Row rows[] = {
      {kGeomPolyline, {{3, 3}, {20, 3}, {20, 18}}},
      {kGeomPolyline, {{26, 3}, {32, 12}, {38, 3}, {46, 12}}},
      {kGeomPolyline, {{3, 26}, {18, 26}, {5, 26.5f}}},
      {kGeomSmoothCurve, {{24, 20}, {30, 28}, {38, 20}, {46, 28}}},
  };
  const uint32_t savedMask = g_elementFilter.GetMask();
  g_elementFilter.SetMask(0xFFFFFFFF);
  auto device = std::make_shared<CRasterDevice>(1000, 640, RGB(255, 255, 255));
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  const DeviceRect d{0, 0, 1000, 640};
  const WorldRect w{0, 0, 50, 32};  // 0.05 cm a pixel
  painter.SetMapping(0, &d, &w);
  int inked = 0;
  for (const Row& row : rows) {
    CLineTypeItem item;
    item.SetMotif(motif, {0, 0}, {4, 0});
    item.SetBendBaseline(row.type, row.baseline);
    ASSERT_EQ(item.BuildBendTables(), 0);
    for (const LineTypeBendTable& table : item.GetBendTables()) {
      size_t at = 0;
      for (int piece = 0; piece < table.GetPieceCount(); ++piece) {
        const int16_t n = table.counts[size_t(piece)];
        std::vector<float> values;
        for (int i = 0; i < n; ++i) values.insert(values.end(), {table.points[at + size_t(i)].x, table.points[at + size_t(i)].y});
        at += size_t(n);
        const int16_t count = n;
        auto shape = MakeShape(table.types[size_t(piece)], values, table.types[size_t(piece)] == kGeomLine ? nullptr : &count);
        shape->m_colour = 1;
        painter.DrawShape(shape.get(), kDrawNormal, nullptr);
        ++inked;
      }
    }
  }
  g_elementFilter.SetMask(savedMask);
  EXPECT_GT(inked, 20);
  std::filesystem::create_directories("pictures");
  ASSERT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / "line_type_bends.png").string()));
}

struct DialogFixture {
  TwoSizePattern t;
  int32_t master = 0, other = 0, handle = 0;
  CPoolScope scope{g_geometry};
  DialogFixture() {
    master = t.data.GetMasterPiece();
    other = master == t.a ? t.b : t.a;
    handle = GetPatternHandle(&t.data);
  }
  CGeoRef Tagged(int32_t number, int32_t piece) {
    const FPoint p{};
    return g_geometry.MakeTaggedPoint(1, &p, &p, 0, handle, PackElementId(number, piece, 0), nullptr);
  }
  static CGeoRef Composite(const std::vector<CGeoRef>& list) {
    return g_geometry.MakeComposite(CGeoRef{}, list.data(), int16_t(list.size()));
  }
  static CGeoRef Line(float x1, float y1, float x2, float y2) { return g_geometry.MakeLineXY(&x1, &y1, &x2, &y2); }
};

TEST(LineTypeDialog, BuildsFromTheMasterPiecesGeometry) {
  DialogFixture f;
  f.t.data.Place(1, f.master, 1, *LineGeom(2, 1, 4, 2));
  f.t.data.Place(2, f.other, 1, *LineGeom(9, 9, 8, 8));
  const float arc[5] = {3, 1, 1, 0, 90};
  const int16_t one = 1;
  f.t.data.Place(3, f.master, 1, kGeomArc, arc, &one);
  const float poly[6] = {2, 1, 3, 0, 6, 1.5f};
  const int16_t three = 3;
  f.t.data.Place(4, f.master, 1, kGeomPolyline, poly, &three);
  const float curve[8] = {2, 1, 4, 3, 6, 1, 0, 0};
  f.t.data.Place(5, f.master, 1, kGeomSmoothCurve, curve, &three);
  // Drawn from right to left: the origin is its smaller x and its first end's y.
  const CGeoRef baseline = DialogFixture::Line(6, 1, 2, 3);
  const CGeoRef motif = DialogFixture::Composite(
      {f.Tagged(1, f.master), f.Tagged(2, f.other), f.Tagged(3, f.master), f.Tagged(4, f.master), f.Tagged(5, f.master)});
  CLineTypeItem item;
  MakeBar(item);
  item.SetChanged(false);
  ASSERT_EQ(item.BuildFromGeometry(baseline, motif), 0);
  EXPECT_TRUE(item.IsChanged());
  EXPECT_EQ(std::vector<float>(item.GetBaseline().values, item.GetBaseline().values + 4),
            (std::vector<float>{0, 0, 4, 2}));
  ASSERT_EQ(item.GetPrimitiveCount(), 3);  // the other piece's line and the arc are not taken
  const LineTypePrimitive& line = item.GetPrimitive(0);
  EXPECT_EQ(line.type, kGeomLine);
  ASSERT_EQ(line.count, 2);
  EXPECT_TRUE(Near(line.points[1].x, 2) && Near(line.points[1].y, 1)) << line.points[1];
  EXPECT_FLOAT_EQ(line.period, 4);
  EXPECT_NEAR(line.top, 1, 1e-4);
  EXPECT_EQ(line.bottom, 0);
  const LineTypePrimitive& polyline = item.GetPrimitive(1);
  EXPECT_EQ(polyline.count, 3);
  EXPECT_NEAR(polyline.bottom, -1, 1e-4);
  EXPECT_NEAR(polyline.top, 0.5f, 1e-4);
  const LineTypePrimitive& smooth = item.GetPrimitive(2);
  EXPECT_EQ(smooth.type, kGeomSmoothCurve);
  EXPECT_EQ(smooth.count, 3);
  ASSERT_EQ(smooth.points.size(), 4u);
  EXPECT_TRUE(Near(smooth.points[1].x, 2) && Near(smooth.points[1].y, 2)) << smooth.points[1];
  // Measured on the course, which stays below the middle control point.
  EXPECT_GT(smooth.top, 0.5f);
  EXPECT_LE(smooth.top, 2.001f);
  // The bend tables are built along the baseline.
  ASSERT_EQ(item.GetBendTables().size(), 3u);
  EXPECT_GT(item.GetBendTables()[0].GetPieceCount(), 0);
  const std::vector<float> box = BendBounds(item);
  EXPECT_GT(box[2] - box[0], 3);
}

TEST(LineTypeDialog, RefusesWhatIsNoLineType) {
  DialogFixture f;
  f.t.data.Place(1, f.master, 1, *LineGeom(0, 0, 2, 0));
  const float arc[5] = {1, 1, 1, 0, 90};
  const int16_t one = 1;
  f.t.data.Place(2, f.master, 1, kGeomArc, arc, &one);
  const CGeoRef motif = DialogFixture::Composite({f.Tagged(1, f.master)});
  struct Row {
    const char* name;
    CGeoRef baseline, motif;
    int16_t result;
    int16_t count;
  };
  const Row rows[] = {
      {"two baselines", DialogFixture::Composite({DialogFixture::Line(0, 0, 2, 0), DialogFixture::Line(0, 1, 2, 1)}),
       motif, 1, 0},
      {"no baseline", CGeoRef{}, motif, 1, 0},
      {"a baseline that is an arc", f.Tagged(2, f.master), motif, 1, 0},
      {"an upright baseline: no period", DialogFixture::Line(1, 0, 1, 5), motif, 1, 0},
      {"a motif of arcs only", DialogFixture::Line(0, 0, 2, 0), DialogFixture::Composite({f.Tagged(2, f.master)}), 0, 0},
      {"no motif", DialogFixture::Line(0, 0, 2, 0), CGeoRef{}, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CLineTypeItem item;
    MakeBar(item);
    EXPECT_EQ(item.BuildFromGeometry(row.baseline, row.motif), row.result);
    EXPECT_EQ(item.GetPrimitiveCount(), row.count);
    EXPECT_EQ(BendBounds(item), std::vector<float>(4, 0));
  }
  // More than a line type holds: the first kMaxPrimitives are taken and the rest
  // refused, however many there are.
  std::vector<CGeoRef> many(CLineTypeItem::kMaxPrimitives + 100, f.Tagged(1, f.master));
  CLineTypeItem item;
  EXPECT_EQ(item.BuildFromGeometry(DialogFixture::Line(0, 0, 2, 0), DialogFixture::Composite(many)), 1);
  EXPECT_EQ(item.GetPrimitiveCount(), CLineTypeItem::kMaxPrimitives);
}

}  // namespace
