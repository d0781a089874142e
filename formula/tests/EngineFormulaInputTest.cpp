// The engine's operations that read formula texts through the context's evaluator:
// the value of a typed text and the re-evaluation of fills (spacing, reference
// elements, seeds), over the editing model of a two-size pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formula/Formula.h"
#include "formula/tests/PatternEditFixture.h"

namespace {

class FormulaInputTest : public PatternEditTest {
 protected:
  FormulaInputTest() { context.SetFormula(&formula); }

  CGeoRef Plain(const char* text) { return e.MakeText(text, static_cast<int16_t>(std::strlen(text))); }

  // A fill element (number 50) anchored at `anchor`, bounded by `ids`, with the
  // family texts and angles given; the record's other parts zero.
  struct Fill {
    std::vector<int32_t> ids;
    int16_t style = 0;
    int16_t spacingMode = 0;
    int16_t boundarySource = 0;
    float rotation = 0;
    float angles[2] = {};
    const char* texts[2] = {"", ""};
    const char* seed = "";
    int16_t priorItems = 0;
  };
  void PlaceFill(FPoint anchor, const Fill& f) {
    std::vector<uint8_t> rec(FillRec::kSize, 0);
    RecSetI16(rec.data(), FillRec::kSetMarker, 1);
    RecSetI16(rec.data(), FillRec::kIdCount, static_cast<int16_t>(f.ids.size()));
    for (size_t k = 0; k < f.ids.size(); ++k) RecSetI32(rec.data(), FillRec::kIds + 4 * k, f.ids[k]);
    RecSetI16(rec.data(), FillRec::kStyle, f.style);
    RecSetI16(rec.data(), FillRec::kSpacingMode, f.spacingMode);
    RecSetI16(rec.data(), FillRec::kBoundarySource, f.boundarySource);
    RecSetF32(rec.data(), FillRec::kRotation, f.rotation);
    RecSetF32(rec.data(), FillRec::kAngles, f.angles[0]);
    RecSetF32(rec.data(), FillRec::kAngles + 4, f.angles[1]);
    std::memcpy(rec.data() + FillRec::kFamilyText0, f.texts[0], std::strlen(f.texts[0]));
    std::memcpy(rec.data() + FillRec::kFamilyText1, f.texts[1], std::strlen(f.texts[1]));
    std::memcpy(rec.data() + FillRec::kSeedText, f.seed, std::strlen(f.seed));
    RecSetI16(rec.data(), FillRec::kItemCount, f.priorItems);
    const float at[2] = {anchor.x, anchor.y};
    t.data.Place(50, t.a, 1, kGeomFill, at, rec.data());
  }
  void Square(int32_t first, float x0, float y0, float side) {
    PlaceLine(first, x0, y0, x0 + side, y0);
    PlaceLine(first + 1, x0 + side, y0, x0 + side, y0 + side);
    PlaceLine(first + 2, x0 + side, y0 + side, x0, y0 + side);
    PlaceLine(first + 3, x0, y0 + side, x0, y0);
  }

  struct Item {
    float x1, y1, x2, y2;
  };
  // Re-evaluates the fill; its status and items.
  int16_t Recompute(std::vector<Item>* items) {
    CShape shape;
    EXPECT_NE(model.GetElement(t.Id(50), shape), 0);
    const int16_t status = e.RecomputeFill(&context, shape);
    const auto* rec = static_cast<const uint8_t*>(shape.GetGeomDataPtr());
    items->clear();
    if (rec == nullptr) return status;
    const int n = RecI16(rec, FillRec::kItemCount);
    for (int k = 0; k < n; ++k) {
      const size_t at = FillRec::kItems + static_cast<size_t>(k) * FillRec::kItemSize;
      items->push_back({RecF32(rec, at), RecF32(rec, at + 4), RecF32(rec, at + 8), RecF32(rec, at + 12)});
    }
    return status;
  }

  CFormula formula;
};

TEST_F(FormulaInputTest, TypedTextsGoToTheEvaluator) {
  EXPECT_EQ(e.EvalTextValue(&context, 6, Pt(1, 2)), 0);
  EXPECT_NEAR(e.EvalTextValue(&context, 6, Plain("12.5")), 12.5f, 1e-5);
  EXPECT_NEAR(e.EvalTextValue(&context, 6, Plain("2*3+1")), 7, 1e-5);
  EXPECT_EQ(e.EvalTextValue(nullptr, 6, Plain("12.5")), 0);
}

TEST_F(FormulaInputTest, HatchLinesAreClippedToTheBoundary) {
  Square(1, 0, 0, 10);
  Fill f;
  f.ids = {1, 2, 3, -4};
  f.texts[0] = "2";
  PlaceFill({5, 5}, f);
  std::vector<Item> items;
  ASSERT_EQ(Recompute(&items), 0);
  std::vector<float> ys;
  for (const Item& it : items) {
    EXPECT_NEAR(std::fabs(it.x2 - it.x1), 10, 1e-3) << "each line runs from side to side";
    EXPECT_NEAR(it.y1, it.y2, 1e-4);
    ys.push_back(it.y1);
  }
  std::sort(ys.begin(), ys.end());
  ASSERT_EQ(ys.size(), 5u);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(ys[k], 1 + 2 * k, 1e-3);
}

TEST_F(FormulaInputTest, FamiliesWithoutSpacingAddNothing) {
  struct Row {
    const char* what;
    int16_t style;
    const char* texts[2];
    size_t items;
  };
  const Row rows[] = {
      {"a spacing of 0.005", 0, {"0.005", ""}, 0},
      {"no spacing text", 0, {"", ""}, 0},
      {"crossings need both families", 11, {"2", ""}, 0},
      {"the crossings of two families", 1, {"2", "2"}, 25},
  };
  Square(1, 0, 0, 10);
  int32_t fill = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (fill++ > 0) model.DeleteElementCascade(nullptr, t.Id(50));
    Fill f;
    f.ids = {1, 2, 3, 4};
    f.style = row.style;
    f.angles[1] = 90;
    f.texts[0] = row.texts[0];
    f.texts[1] = row.texts[1];
    PlaceFill({5, 5}, f);
    std::vector<Item> items;
    EXPECT_EQ(Recompute(&items), 0);
    EXPECT_EQ(items.size(), row.items);
    for (const Item& it : items) {
      EXPECT_NEAR(std::fmod(it.x1 + 100, 2), 1, 1e-3) << "crossings on the odd grid";
      EXPECT_NEAR(std::fmod(it.y1 + 100, 2), 1, 1e-3);
    }
  }
}

TEST_F(FormulaInputTest, AreaFillsStoreTheBoundarysSegments) {
  Square(1, 0, 0, 10);
  Fill f;
  f.ids = {1, 2, 3, 4};
  f.style = 3;
  PlaceFill({5, 5}, f);
  std::vector<Item> items;
  EXPECT_EQ(Recompute(&items), 0);
  ASSERT_EQ(items.size(), 4u) << "five outline points, the first repeated at the end";
  for (size_t k = 0; k < items.size(); ++k) {
    EXPECT_NEAR(items[k].x2, items[(k + 1) % 4].x1, 1e-4);
    EXPECT_NEAR(items[k].y2, items[(k + 1) % 4].y1, 1e-4);
  }
}

TEST_F(FormulaInputTest, AnOpenOutlineStopsWithTheRecordAsItWas) {
  PlaceLine(1, 0, 0, 10, 0);
  PlaceLine(2, 10, 0, 10, 10);
  PlaceLine(3, 10, 10, 0, 10);  // the fourth side is missing
  Fill f;
  f.ids = {1, 2, 3};
  f.texts[0] = "2";
  f.priorItems = 7;
  PlaceFill({5, 5}, f);
  std::vector<Item> items;
  EXPECT_EQ(Recompute(&items), 1);
  EXPECT_EQ(items.size(), 7u);
}

TEST_F(FormulaInputTest, LinesBeyondAMissAreKept) {
  // The anchor lies below the boundary: the first offsets miss it, the later ones
  // cross it, and all those that cross it are kept.
  Square(1, 0, 0, 10);
  Fill f;
  f.ids = {1, 2, 3, 4};
  f.texts[0] = "2";
  PlaceFill({5, -5}, f);
  std::vector<Item> items;
  EXPECT_EQ(Recompute(&items), 0);
  std::vector<float> ys;
  for (const Item& it : items) ys.push_back(it.y1);
  std::sort(ys.begin(), ys.end());
  ASSERT_EQ(ys.size(), 5u);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(ys[k], 1 + 2 * k, 1e-3);
}

TEST_F(FormulaInputTest, ReferenceElementsGiveTheSpacingByDivisions) {
  // The boundary lines through the anchor are 20 long; with four divisions a family
  // at 90 degrees to its reference is 5 apart, at 30 degrees 2.5. An anchor in the
  // middle of one line takes the elements through its nearer end instead.
  struct Row {
    FPoint anchor;
    float angle;
    float spacing;
  };
  Square(1, 0, 0, 20);
  int32_t fill = 0;
  for (const Row& row : {Row{{0, 0}, 90, 5}, Row{{0, 0}, 30, 2.5f}, Row{{3, 0}, 90, 5}}) {
    SCOPED_TRACE(testing::Message() << row.anchor.x << " " << row.angle);
    if (fill++ > 0) model.DeleteElementCascade(nullptr, t.Id(50));
    Fill f;
    f.ids = {1, 2, 3, 4};
    f.spacingMode = 1;
    f.angles[0] = row.angle;
    f.texts[0] = "4";
    PlaceFill(row.anchor, f);
    std::vector<Item> items;
    EXPECT_EQ(Recompute(&items), 0);
    ASSERT_GE(items.size(), 2u);
    // Each line's distance from the anchor across the family's direction.
    const float c = std::cos(row.angle * 3.14159265f / 180), s = std::sin(row.angle * 3.14159265f / 180);
    std::vector<float> across;
    for (const Item& it : items) across.push_back(-s * it.x1 + c * it.y1);
    std::sort(across.begin(), across.end());
    for (size_t k = 1; k < across.size(); ++k) EXPECT_NEAR(std::fabs(across[k] - across[k - 1]), row.spacing, 1e-2);
  }
}

TEST_F(FormulaInputTest, ItemsBeyondTheRecordsRoomAreReported) {
  Square(1, 0, 0, 100);
  Fill f;
  f.ids = {1, 2, 3, 4};
  f.style = 1;
  f.angles[1] = 90;
  f.texts[0] = "1.4";
  f.texts[1] = "1.4";
  PlaceFill({50, 50}, f);
  std::vector<Item> items;
  EXPECT_EQ(Recompute(&items), 2) << "71 by 71 crossings do not fit";
  EXPECT_EQ(items.size(), FillRec::kMaxItems);
}

}  // namespace
