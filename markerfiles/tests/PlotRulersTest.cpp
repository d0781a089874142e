// The plot rulers' ticks and labels by display unit, and typed number lists.
#include "markerfiles/PlotRulers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "base/UnitSetting.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

using namespace markerfiles;

TEST(NumberList, Items) {
  struct Case {
    const char* text;
    std::vector<int32_t> want;
  };
  // Results come out ascending and without duplicates, whichever way a range is typed. A range
  // starting at 0 yields nothing, and the upper bound is 9999, so a huge end cannot fill the list.
  // Text after an item's digits is ignored, as in "12x".
  const Case cases[] = {
      {"1,3,5-8", {1, 3, 5, 6, 7, 8}},
      {"8-5", {5, 6, 7, 8}},
      {"2,2,1", {1, 2}},
      {"0-5", {}},
      {"  4 ", {4}},
      {"", {}},
      {"abc", {}},
      {"3-", {1, 2, 3}},          // the open end reads 0: 0 itself is no number
      {"9990-999999999", {9990, 9991, 9992, 9993, 9994, 9995, 9996, 9997, 9998, 9999}},  // bounded
      {"12x,7", {7, 12}},
  };
  for (const Case& c : cases) {
    // The parser trims its argument in place, so it needs a string that it may change.
    std::string text = c.text;
    CIntArray list;
    list.Add(42);  // emptied first
    ParseNumberList(text, list);
    std::vector<int32_t> got;
    for (int i = 0; i < list.GetSize(); ++i) got.push_back(list.GetAt(i));
    EXPECT_EQ(got, c.want) << '"' << c.text << '"';
  }
  std::string padded = "  1-2  ";
  CIntArray list;
  ParseNumberList(padded, list);
  EXPECT_EQ(padded, "1-2") << "trimmed in place";
}

namespace {

struct Tick {
  float x1, y1, x2, y2;
};

// Sorts the group's shapes into ticks and labels, keeping their order, which the tests rely on
// when they index the results. Labels and angles grow together, so one index serves both; other
// shape types are skipped.
void Collect(const CShapeGroup& group, std::vector<Tick>* lines, std::vector<std::pair<std::string, FPoint>>* labels,
             std::vector<float>* angles) {
  for (int i = 0; i < group.GetShapeCount(); ++i) {
    const CShape* s = group.GetShape(i);
    float p[4] = {};
    if (s->GetType() == kGeomLine) {
      s->GetPoints(p);
      lines->push_back({p[0], p[1], p[2], p[3]});
    } else if (s->GetType() == kGeomText) {
      s->GetPoints(p);
      const auto* rec = static_cast<const uint8_t*>(s->GetGeomDataPtr());
      labels->push_back({reinterpret_cast<const char*>(rec + TextRec::kText), {p[0], p[1]}});
      angles->push_back(RecF32(rec, TextRec::kAngle));
    }
  }
}

}  // namespace

TEST(PlotRulers, MillimetresOn153Width) {
  CUnitSetting mm;
  mm.SetUnit(0);
  CShapeGroup group;
  AddRulerShapes(0, 153, 1.0f, group, mm);
  std::vector<Tick> lines;
  std::vector<std::pair<std::string, FPoint>> labels;
  std::vector<float> angles;
  Collect(group, &lines, &labels, &angles);
  // 16 ticks across (q 0 to 15, every 10 cm) and the one tick of the empty length.
  ASSERT_EQ(lines.size(), 17u);
  for (int q = 0; q < 16; ++q) {
    EXPECT_FLOAT_EQ(lines[size_t(q)].y1, 10.0f * q);
    // Every fifth tick is long, 1.5 against 0.7, and these are the ones labelled, except at 0.
    EXPECT_FLOAT_EQ(lines[size_t(q)].x2, q % 5 == 0 ? -1.5f : -0.7f) << q;
  }
  EXPECT_FLOAT_EQ(lines[16].x1, 0);
  EXPECT_FLOAT_EQ(lines[16].y2, -1.5f);
  ASSERT_EQ(labels.size(), 3u);
  const char* want[] = {"500", "1000", "1500"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(labels[i].first, want[i]);
    EXPECT_FLOAT_EQ(labels[i].second.x, -1.0f);
    // A label sits before its tick by the third argument of AddRulerShapes: the first is at 50 - 1
    // = 49 and reads 500, the tick's 50 cm in millimetres.
    EXPECT_FLOAT_EQ(labels[i].second.y, 50.0f * float(i + 1) - 1.0f);
    EXPECT_FLOAT_EQ(angles[i], -90.0f);
  }
}

TEST(PlotRulers, StepsByUnit) {
  struct Case {
    int unit;
    float length;
    size_t ticks;         // along the length, width 0 adds one
    const char* label;    // the first length label
    float labelX;
  };
  // Both ends count when the length is a whole number of steps: 100 / 10 gives ticks 0 to 10, so
  // 11. In inches 100 / 10.16 is 9.8, giving ticks 0 to 9, and the fifth step is labelled 20 at 5
  // * 10.16 = 50.8.
  const Case cases[] = {
      {1, 100, 11, "50", 49},           // every 10 cm
      {3, 100, 10, "20", 50.8f - 0.5f},  // every 4 inches: 10.16 cm
  };
  for (const Case& c : cases) {
    CUnitSetting units;
    units.SetUnit(c.unit);
    CShapeGroup group;
    AddRulerShapes(c.length, 0, c.unit == 3 ? 0.5f : 1.0f, group, units);
    std::vector<Tick> lines;
    std::vector<std::pair<std::string, FPoint>> labels;
    std::vector<float> angles;
    Collect(group, &lines, &labels, &angles);
    EXPECT_EQ(lines.size(), c.ticks + 1) << c.unit;
    ASSERT_FALSE(labels.empty()) << c.unit;
    EXPECT_EQ(labels[0].first, c.label) << c.unit;
    EXPECT_NEAR(labels[0].second.x, c.labelX, 1e-3) << c.unit;
    // Labels along the length lie flat, unlike those across the width, which are turned by -90.
    // Width 0 adds no label, so the first one belongs to the length.
    EXPECT_FLOAT_EQ(angles[0], 0) << c.unit;
  }
}
