// Mark pairs and placed symbols drawn by the painter: which marks the element filter
// shows, how their parts are recorded for a replay, and that the parts are the ones
// the plot output flattens.
#include <gtest/gtest.h>

#include <map>

#include "draw/FlattenShape.h"
#include "draw/tests/FlattenTestKit.h"
#include "draw/tests/PainterKit.h"
#include "pattern/PatternData.h"

namespace {

// Recorded item codes of the shape's cache.
std::map<int, int> Codes(const CShape& shape) {
  std::map<int, int> out;
  for (int i = 0; i < shape.GetCache().GetCount(); ++i) ++out[shape.GetCache().GetItemCode(i)];
  return out;
}

}  // namespace

TEST(PainterSymbols, MarkPairShowsEachMarkUnderItsOwnFilterBit) {
  // Net-line mark of form 0 (none), seam-line mark of form 2: its depth line and its
  // cross line.
  const auto rec = flattentest::NotchRecord(0, 2, 1, 0.5f);
  struct Case {
    const char* what;
    uint32_t filterOff;
    size_t lines;
    int16_t result;
  } cases[] = {
      {"both marks shown", 0, 2, kClassInside},
      {"the seam-line mark hidden", kFilterOutlineLine, 0, kClassNothing},
      {"the net-line mark hidden", kFilterAttachedLine, 2, kClassInside},
      {"the kind hidden", kFilterTwoArmMark, 0, kClassNothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PainterFixture f;
    const DeviceRect d{0, 0, 100, 100};
    const WorldRect w{0, -5, 30, 25};
    f.painter.SetMapping(0, &d, &w);
    g_elementFilter.SetMask(0xFFFFFFFF & ~c.filterOff);
    auto shape = MakeShape(kGeomTwoArmMark, {5, 0}, rec.data());
    // Without pattern data the seam-line mark stands at its stored point.
    f.device->Clear();
    EXPECT_EQ(f.painter.DrawShapeRecorded(shape.get(), 0, nullptr), c.result);
    EXPECT_EQ(f.Count("LineTo"), c.lines);
    if (c.filterOff == kFilterTwoArmMark) continue;
    // Drawn or not, the parts are recorded under the seam-line mark's category.
    EXPECT_EQ(Codes(*shape), (std::map<int, int>{{-102, 2}}));
  }
}

TEST(PainterSymbols, AKeptMarkPairStaysHiddenUnderItsFilterBit) {
  // Net-line mark of form 2, seam-line mark of form 0: drawn once with its parts
  // kept, the net-line mark is replayed only while its bit is on.
  const auto rec = flattentest::NotchRecord(2, 0, 1, 0.5f);
  PainterFixture f;
  const DeviceRect d{0, 0, 100, 100};
  const WorldRect w{0, -5, 30, 25};
  f.painter.SetMapping(0, &d, &w);
  CPatternData pattern;
  auto shape = MakeShape(kGeomTwoArmMark, {5, 0}, rec.data());
  EXPECT_EQ(f.painter.DrawShapeRecorded(shape.get(), 0, &pattern), kClassInside);
  ASSERT_EQ(shape->m_cacheCurrent, 1);
  EXPECT_EQ(Codes(*shape), (std::map<int, int>{{-2, 2}}));
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    g_elementFilter.SetMask(shown ? 0xFFFFFFFF : 0xFFFFFFFF & ~static_cast<uint32_t>(kFilterAttachedLine));
    f.device->Clear();
    f.painter.DrawShapeRecorded(shape.get(), 0, &pattern);
    EXPECT_EQ(f.Count("LineTo"), shown ? 2u : 0u);
  }
}

TEST(PainterSymbols, PlacedSymbolDrawsTheFlattenedParts) {
  PainterFixture f;
  // A plus of two strokes (forms 1 and 2), size 2, at (5, 5).
  const auto rec = flattentest::StrokeSymbol({{1, false, 2, 0, 0}, {2, false, 2, 0, 0}}, 1);
  auto shape = MakeShape(kGeomSymbol, {5, 5}, rec.data());
  EXPECT_EQ(f.painter.DrawShape(shape.get(), 0, nullptr), kClassInside);
  EXPECT_EQ(f.Count("LineTo"), 2u);

  CShapeFlattener flattener;
  flattener.AddType40(shape.get(), nullptr);
  EXPECT_EQ(flattener.GetCount(), 2);

  g_elementFilter.SetMask(0xFFFFFFFF & ~static_cast<uint32_t>(kFilterSymbol));
  f.device->Clear();
  EXPECT_EQ(f.painter.DrawShape(shape.get(), 0, nullptr), kClassNothing);
  EXPECT_EQ(f.Count("LineTo"), 0u);
}
