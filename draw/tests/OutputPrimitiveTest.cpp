// Output primitives: the stored form, the list's growth, and long point lists split
// into records that still draw as one.
#include "draw/OutputPrimitive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/ArcChords.h"
#include "base/GeomKernel.h"
#include "base/SmoothCurve.h"

namespace {

TEST(OutputPrimitive, StoredFormRoundTripsAndCutsCountsToItsRoom) {
  struct Row {
    const char* name;
    int16_t kind;
    int16_t storedCount;
    int16_t readCount;
  };
  const Row rows[] = {
      {"curve within room", 7, 30, 30},
      {"curve count beyond room", 7, 200, 30},
      {"polyline count beyond room", 8, 33, 32},
      {"negative polyline count", 8, -5, 0},
      {"carried curve kind", 107, 31, 30},
      {"line keeps its word", 2, 999, 999},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    COutputPrimitive p;
    p.kind = row.kind;
    RecSetI16(p.block, 0, row.storedCount);
    for (int i = 0; i < COutputPrimitive::kValueCount; ++i) p.values[i] = float(i) * 0.5f - 3;
    uint8_t bytes[COutputPrimitive::kSize];
    p.ToBytes(bytes);
    EXPECT_EQ(RecI16(bytes, 0), row.kind);
    EXPECT_EQ(RecF32(bytes, 304), -3.0f);  // values start at byte 304
    EXPECT_EQ(RecF32(bytes, 556), 28.5f);  // and fill the record to its end
    const COutputPrimitive back = COutputPrimitive::FromBytes(bytes);
    EXPECT_EQ(back.kind, row.kind);
    EXPECT_EQ(back.Count(), row.readCount);
    EXPECT_EQ(back.values[63], 28.5f);
  }
}

TEST(OutputPrimitive, AppendStoresTheValuesOfItsKind) {
  CPrimitiveArray list;
  const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const int16_t three = 3;
  EXPECT_EQ(AppendOutputPrimitive(list, 2, values, &three), 1);
  EXPECT_EQ(AppendOutputPrimitive(list, 3, values, nullptr), 2);
  EXPECT_EQ(AppendOutputPrimitive(list, 108, values, &three), 3);
  EXPECT_EQ(AppendOutputPrimitive(list, 55, values, nullptr), 4);  // no geometry known: no values
  EXPECT_EQ(list[0].values[3], 4);
  EXPECT_EQ(list[0].values[4], 0);   // a line holds four values
  EXPECT_EQ(list[0].Count(), 3);     // the source's count word, not significant for lines
  EXPECT_EQ(list[1].values[4], 5);
  EXPECT_EQ(list[1].values[5], 0);
  EXPECT_EQ(list[2].kind, 108);      // carried kinds keep their code and |kind| mod 100 values
  EXPECT_EQ(list[2].values[5], 6);
  EXPECT_EQ(list[2].values[6], 0);
  EXPECT_EQ(list[3].values[0], 0);

  uint8_t text[TextRec::kSize] = {};
  RecSetI16(text, 0, 1);
  text[TextRec::kText] = 'A';
  text[TextRec::kText + 254] = 'Z';
  const float at[2] = {9, 10};
  AppendOutputPrimitive(list, 32, at, text);
  EXPECT_EQ(list[4].block[TextRec::kText], 'A');
  EXPECT_EQ(list[4].block[TextRec::kText + 254], 'Z');
  EXPECT_EQ(list[4].values[1], 10);
}

TEST(OutputPrimitive, ListGrowsInStepsKeepingItsRecords) {
  CPrimitiveArray list;
  EXPECT_EQ(list.GetCapacity(), 0);
  for (int i = 0; i < 1025; ++i) {
    const float v[4] = {float(i), 0, 0, 0};
    AppendOutputPrimitive(list, 2, v, nullptr);
    if (i == 0) {
      EXPECT_EQ(list.GetCapacity(), 1024);
    }
  }
  EXPECT_EQ(list.GetCapacity(), 2048);  // the 1025th record grew the block
  for (int i = 0; i < 1025; ++i) ASSERT_EQ(list[i].values[0], float(i));
  // A long list grows by half its size in whole steps: few copies of a long dash run.
  std::vector<int32_t> capacities;
  for (int i = 1025; i < 20000; ++i) {
    const float v[4] = {float(i), 0, 0, 0};
    AppendOutputPrimitive(list, 2, v, nullptr);
    if (capacities.empty() || capacities.back() != list.GetCapacity()) capacities.push_back(list.GetCapacity());
  }
  EXPECT_EQ(capacities, (std::vector<int32_t>{2048, 3072, 5120, 8192, 12288, 18432, 27648}));
  EXPECT_EQ(list[19999].values[0], 19999);
  EXPECT_EQ(list[1024].values[0], 1024);
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_FALSE(list.Failed());
}

// Points of the polyline records in order, joints once.
std::vector<FPoint> Joined(const CPrimitiveArray& list) {
  std::vector<FPoint> out;
  for (const COutputPrimitive& p : list) {
    EXPECT_EQ(p.kind, 8);
    EXPECT_LE(p.Count(), COutputPrimitive::kMaxPolylinePoints);
    for (int i = 0; i < p.Count(); ++i) {
      if (i == 0 && !out.empty()) {
        EXPECT_EQ(out.back(), p.Point(0));  // each record starts where the last ended
        continue;
      }
      out.push_back(p.Point(i));
    }
  }
  return out;
}

TEST(OutputPrimitive, LongPointListsAreSplitIntoRecordsThatDrawAsOne) {
  struct Row {
    int n;
    int records;
  };
  for (const Row row : {Row{32, 1}, Row{33, 2}, Row{63, 2}, Row{64, 3}, Row{500, 17}}) {
    SCOPED_TRACE(row.n);
    std::vector<float> pts;
    for (int i = 0; i < row.n; ++i) pts.insert(pts.end(), {float(i), float(i % 3)});
    CPrimitiveArray list;
    const int16_t n = int16_t(row.n);
    EXPECT_EQ(AppendOutputPrimitive(list, 8, pts.data(), &n), row.records);
    const std::vector<FPoint> back = Joined(list);
    ASSERT_EQ(int(back.size()), row.n);
    for (int i = 0; i < row.n; ++i) ASSERT_EQ(back[size_t(i)], (FPoint{pts[2 * size_t(i)], pts[2 * size_t(i) + 1]}));
  }
  // A curve beyond a record's room goes out as its smoothed course.
  std::vector<float> ctrl;
  for (int i = 0; i < 40; ++i) ctrl.insert(ctrl.end(), {float(i), std::sin(float(i))});
  ctrl.insert(ctrl.end(), {0, 0});
  std::vector<FPoint> course(39 * 8 + 1);
  int m = 0;
  ASSERT_EQ(SmoothCurve(3, reinterpret_cast<const FPoint*>(ctrl.data()), 40, course.data(), &m), 0);
  course.resize(size_t(m));
  CPrimitiveArray list;
  const int16_t forty = 40;
  AppendOutputPrimitive(list, 7, ctrl.data(), &forty);
  EXPECT_EQ(Joined(list), course);
  // A curve within the room stays a curve with its trim cell.
  list.RemoveAll();
  const int16_t thirty = 30;
  AppendOutputPrimitive(list, 7, ctrl.data(), &thirty);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list[0].kind, 7);
  EXPECT_EQ(list[0].values[61], ctrl[61]);
}

TEST(OutputPrimitive, ArcChordCountsStayWithinTheirBounds) {
  struct Row {
    const char* name;
    float arc[5];
    float measure;
    size_t points;
  };
  const Row rows[] = {
      {"below the first threshold", {0, 0, 1, 0, 90}, 3, 41},
      // A full turn: 6-degree steps just below 2048 (m = 150), 4.5 at it (m = 200).
      {"just below a threshold", {0, 0, 1, 0, 0}, 2047, 151},
      {"at a threshold takes the finer step", {0, 0, 1, 0, 0}, 2048, 201},
      {"not a number", {0, 0, 1, NAN, 90}, 30, 5001},
      {"end far below the start", {0, 0, 1, 1e20f, -1e20f}, 30, 41},
      {"measure beyond the last threshold", {0, 0, 1, 0, 0}, 1e9f, 901},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ArcRecord arc{row.arc[0], row.arc[1], row.arc[2], row.arc[3], row.arc[4]};
    EXPECT_EQ(ArcChordPoints(arc, row.measure).size(), row.points);
  }
}

}  // namespace
