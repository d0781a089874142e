// Notches at distances: along one path or on every element, with the ends added; the
// sleeve notches on two pairs; replace and delete on picked notches; and the refit
// of a notch on its changed element.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/RecordLayout.h"
#include "base/UnitSetting.h"
#include "control/ParamBranches.h"
#include "control/ToolGeometry.h"
#include "geometry/EngineModelPort.h"
#include "tools/pattern/tests/PatternFixture.h"

namespace {

constexpr float kTol = 2e-3f;

class NotchListsTest : public PatternFixture {
 protected:
  CGeoRef Picks(const std::vector<std::pair<int32_t, FPoint>>& picks) {
    std::vector<CGeoRef> tags;
    for (const auto& [number, p] : picks)
      tags.push_back(g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data), Id(number), nullptr));
    return g_geometry.MakeCompositeFromArray(tags.data(), static_cast<int16_t>(tags.size()));
  }
  static CGeoRef Pt(float x, float y) { return g_geometry.MakePoint(&x, &y); }
  // The anchors of the notches standing on an element, in number order.
  std::vector<FPoint> On(int32_t host) {
    std::vector<FPoint> out;
    for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n) {
      CShape shape;
      MarkShape mark;
      if (C().GetElement(Id(n), shape) == 0 || !mark.Read(shape)) continue;
      if (RecI32(mark.Bytes(), Mark37Rec::kId1) == Id(host)) out.push_back(mark.Anchor());
    }
    return out;
  }
  int CountNotches() {
    int n = 0;
    for (int32_t k = 1; k <= data.GetMaxElementNumber(); ++k) {
      CShape shape;
      if (C().GetElement(Id(k), shape) != 0 && shape.GetType() == kGeomTwoArmMark) ++n;
    }
    return n;
  }
  void WriteDistances(const std::vector<const char*>& texts, int16_t chain, int16_t ends) {
    CParRecord r(CPatternTool::kNotchRecordSize);
    r.SetWord(0, 1), r.SetWord(2, 1);
    r.SetFloat(8, 0.5f), r.SetFloat(12, 0.5f), r.SetFloat(16, 1.0f), r.SetFloat(20, 1.0f);
    r.SetWord(26, static_cast<int16_t>(texts.size()));
    for (size_t k = 0; k < texts.size(); ++k) std::memcpy(r.Bytes().data() + 28 + 80 * k, texts[k], std::strlen(texts[k]));
    r.SetWord(4828, chain);
    r.SetWord(4874, ends);
    ASSERT_TRUE(r.Write(11601));
  }
  CPatternTool tool;
};

// Two lines end to end, (0, 0)-(10, 0) and (10, 0)-(10, 6), picked near their starts.
TEST_F(NotchListsTest, DistancesAlongAPathOrOnEveryElement) {
  Line(1, 0, 0, 10, 0);
  Line(2, 10, 0, 10, 6);
  const struct {
    const char* what;
    int16_t chain, ends;
    std::vector<const char*> texts;
    std::vector<FPoint> on1, on2;
  } rows[] = {
      {"along the path: 4, then 4 + 8 = 12 on the second", 1, 0, {"4", "8"}, {{4, 0}}, {{10, 2}}},
      {"along the path with both ends", 1, 2, {"4"}, {{0, 0}, {4, 0}}, {{10, 6}}},
      {"a distance past the path places nothing", 1, 0, {"17"}, {}, {}},
      {"on every element from its start", 0, 0, {"1", "4"}, {{1, 0}, {5, 0}}, {{10, 1}, {10, 5}}},
      {"on every element with the start", 0, 1, {"3"}, {{0, 0}, {3, 0}}, {{10, 0}, {10, 3}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    for (int32_t n = 3; n <= data.GetMaxElementNumber(); ++n) C().GetModel()->DeleteElementCascade(nullptr, Id(n));
    WriteDistances(r.texts, r.chain, r.ends);
    CGeoRef in[20] = {Picks({{1, {0.5f, 0}}, {2, {10, 0.5f}}}), Pt(5, 5)};
    EXPECT_EQ(tool.MatchNotches(C(), 1, in), 0);
    for (const auto& [host, want] : {std::pair{1, r.on1}, std::pair{2, r.on2}}) {
      const std::vector<FPoint> got = On(host);
      ASSERT_EQ(got.size(), want.size()) << "on element " << host;
      for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].x, want[k].x, kTol) << host << " " << k;
        EXPECT_NEAR(got[k].y, want[k].y, kTol) << host << " " << k;
      }
    }
  }
}

// A distance is typed in the display unit, a formula's numbers too: "12" in
// millimetres is 1.2 cm and so is "2*6"; a parenthesis is no exception.
TEST_F(NotchListsTest, DistancesCountInTheDisplayUnit) {
  Line(1, 0, 0, 20, 0);
  const int16_t unit = g_unitSetting.GetUnit();
  const struct {
    int16_t unit;
    std::vector<const char*> texts;
    std::vector<float> x;
  } rows[] = {
      {kUnitMM, {"12", "2*3"}, {1.2f, 1.8f}},
      {kUnitMM, {"30/4", "(5)", "2*(3+4)"}, {0.75f, 1.25f, 2.65f}},
      {kUnitCM, {"12", "2*3"}, {12, 18}},
      {kUnitInch, {"10/4"}, {6.35f}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.texts.front()) + " unit " + std::to_string(r.unit));
    for (int32_t n = 2; n <= data.GetMaxElementNumber(); ++n) C().GetModel()->DeleteElementCascade(nullptr, Id(n));
    g_unitSetting.SetUnit(r.unit);
    WriteDistances(r.texts, 1, 0);
    CGeoRef in[20] = {Picks({{1, {0.5f, 0}}}), Pt(5, 5)};
    EXPECT_EQ(tool.MatchNotches(C(), 1, in), 0);
    g_unitSetting.SetUnit(unit);
    const std::vector<FPoint> got = On(1);
    ASSERT_EQ(got.size(), r.x.size());
    for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k].x, r.x[k], kTol) << k;
  }
}

// The sleeve notches: steps 2 and 3 on each of four lines (the pairs), and nothing at
// all when the fourth element is missing.
TEST_F(NotchListsTest, SleeveNotchesOnTwoPairs) {
  for (int32_t n = 1; n <= 4; ++n) Line(n, 0, 5.0f * n, 10, 5.0f * n);
  CParRecord r(220);
  r.SetFloat(4, 0.5f), r.SetFloat(8, 0.5f), r.SetFloat(12, 1.0f), r.SetFloat(16, 1.0f);
  for (size_t at : {24u, 56u, 120u, 152u}) r.SetFloat(at, 2), r.SetFloat(at + 4, 3);
  ASSERT_TRUE(r.Write(11603));
  CGeoRef missing[20] = {Picks({{1, {0, 5}}}), Picks({{2, {0, 10}}}), Picks({{3, {0, 15}}}), CGeoRef{}};
  EXPECT_EQ(tool.MatchNotches(C(), 3, missing), 0);
  EXPECT_EQ(CountNotches(), 0);
  CGeoRef in[20] = {Picks({{1, {0, 5}}}), Picks({{2, {0, 10}}}), Picks({{3, {0, 15}}}), Picks({{4, {0, 20}}})};
  EXPECT_EQ(tool.MatchNotches(C(), 3, in), 0);
  for (int32_t n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const std::vector<FPoint> got = On(n);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].x, 2, kTol);
    EXPECT_NEAR(got[1].x, 5, kTol);
  }
}

// Replace changes only the marks a notch has; delete takes notches and leaves a
// picked line alone.
TEST_F(NotchListsTest, ReplaceAndDeleteOnPickedNotches) {
  Line(1, 0, 0, 10, 0);
  WriteDistances({"4"}, 1, 0);
  CGeoRef in[20] = {Picks({{1, {0.5f, 0}}}), Pt(5, 5)};
  ASSERT_EQ(tool.MatchNotches(C(), 1, in), 0);
  const int32_t notch = data.GetMaxElementNumber();
  // Take its cut-line mark away first.
  CShape shape;
  MarkShape mark;
  ASSERT_NE(C().GetElement(Id(notch), shape), 0);
  ASSERT_TRUE(mark.Read(shape));
  RecSetI16(mark.Bytes(), Mark37Rec::kArm2, 0);
  const float at[2] = {mark.Anchor().x, mark.Anchor().y};
  ASSERT_EQ(shape.SetGeometry(kGeomTwoArmMark, at, mark.Bytes()), 0);
  C().GetModel()->UpdateElement(kUpdateGeomData, Id(notch), shape);
  CParRecord r(28);
  r.SetWord(0, 1), r.SetWord(2, 1), r.SetWord(4, 2), r.SetWord(6, 2);
  r.SetFloat(8, 1.5f), r.SetFloat(12, 1.5f), r.SetFloat(16, 0.3f), r.SetFloat(20, 0.3f);
  ASSERT_TRUE(r.Write(11608));
  CGeoRef picked[20] = {Picks({{notch, {4, 0}}, {1, {8, 0}}})};
  EXPECT_EQ(tool.ModifyNotches(C(), 2, picked), 0);
  ASSERT_NE(C().GetElement(Id(notch), shape), 0);
  ASSERT_TRUE(mark.Read(shape));
  EXPECT_EQ(RecI16(mark.Bytes(), Mark37Rec::kArm1), 3);
  EXPECT_NEAR(RecF32(mark.Bytes(), Mark37Rec::kLength1), 1.5f, kTol);
  EXPECT_NEAR(RecF32(mark.Bytes(), 48), 0.3f, kTol);
  EXPECT_EQ(RecI16(mark.Bytes(), Mark37Rec::kArm2), 0) << "a mark it does not have is not added";
  EXPECT_NEAR(mark.Anchor().x, 4, kTol);

  EXPECT_EQ(tool.DeleteNotches(C(), picked), 0);
  EXPECT_EQ(C().GetElement(Id(notch), shape), 0);
  EXPECT_NE(C().GetElement(Id(1), shape), 0) << "a picked line is not deleted";
  // Replace without its record: 1, nothing changed.
  std::filesystem::remove(CParRecord::PathOf(11608));
  EXPECT_EQ(tool.ModifyNotches(C(), 2, picked), 1);
}

// Picked near its far end, the element is measured from there: notches at 0, 5 and
// 20 stand at 20, 15 and 0 from the pick; the ones at both ends become the ends flag
// (2) and one step of 15 is left, the numbers starting with the notch at the pick.
TEST_F(NotchListsTest, ModifyPresetFromThePickedEnd) {
  Line(1, 0, 0, 20, 0);
  WriteDistances({"5"}, 1, 2);
  CGeoRef in[20] = {Picks({{1, {0.5f, 0}}}), Pt(5, 5)};
  ASSERT_EQ(tool.MatchNotches(C(), 1, in), 0);
  // A notch on another layer is not taken.
  std::vector<uint8_t> other(Mark37Rec::kSize, 0);
  RecSetI32(other.data(), Mark37Rec::kId1, Id(1));
  CShape stray;
  const float at[2] = {10, 0};
  ASSERT_EQ(stray.SetGeometry(kGeomTwoArmMark, at, other.data()), 0);
  data.Place(50, piece, 2, stray);
  std::vector<int32_t> numbers(3);
  for (int32_t n = 2; n <= 4; ++n) {
    CShape shape;
    MarkShape mark;
    ASSERT_NE(C().GetElement(Id(n), shape), 0);
    ASSERT_TRUE(mark.Read(shape));
    numbers[mark.Anchor().x > 19 ? 0 : mark.Anchor().x > 1 ? 1 : 2] = n;
  }
  std::vector<uint8_t> record(CPatternTool::kNotchRecordSize, 0);
  ASSERT_EQ(tool.LoadNotchModifyRecord(C(), Picks({{1, {19, 0}}}), record.data()), 0);
  EXPECT_EQ(RecI16(record.data(), 4874), 2);
  EXPECT_EQ(RecI16(record.data(), 26), 1);
  EXPECT_NEAR(RecF32(record.data(), 828), 15, kTol);
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(RecI32(record.data(), 4832 + 4 * k), numbers[k]) << k;
  EXPECT_EQ(RecI32(record.data(), 4844), 0) << "the notch on layer 2 is not taken";
  EXPECT_EQ(tool.LoadNotchModifyRecord(C(), CGeoRef{}, record.data()), 1);
}

// The refit measures from the notch's own end; a negative distance stays at the far
// end; modes 2 and 3 keep their vector.
TEST_F(NotchListsTest, RefitFromItsEnd) {
  Line(1, 0, 0, 10, 0);
  const struct {
    const char* what;
    int16_t end, mode;
    float distance;
    FPoint at, vector;
  } rows[] = {
      {"3 from the second end", 2, 1, 3, {9, 0}, {0, 2}},
      {"the far end", 1, 1, -1, {12, 0}, {0, 2}},
      {"mode 2 keeps its vector", 1, 2, 3, {3, 0}, {0.5f, 0.5f}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<uint8_t> rec(Mark37Rec::kSize, 0);
    RecSetI16(rec.data(), Mark37Rec::kSetMarker, 1);
    RecSetI16(rec.data(), Mark37Rec::kMode, r.mode);
    RecSetI16(rec.data(), Mark37Rec::kSide, 1);
    RecSetI16(rec.data(), Mark37Rec::kEnd, r.end);
    RecSetF32(rec.data(), Mark37Rec::kDistance, r.distance);
    RecSetF32(rec.data(), Mark37Rec::kV1, 0.5f);
    RecSetF32(rec.data(), Mark37Rec::kV1 + 4, 0.5f);
    RecSetI32(rec.data(), Mark37Rec::kId1, Id(1));
    CShape notch;
    const float p[2] = {0, 0};
    ASSERT_EQ(notch.SetGeometry(kGeomTwoArmMark, p, rec.data()), 0);
    // Graded: the line now runs to 12.
    CShape line;
    const float ends[4] = {0, 0, 12, 0};
    ASSERT_EQ(line.SetGeometry(kGeomLine, ends, nullptr), 0);
    C().GetModel()->UpdateElement(kUpdateGeometry, Id(1), line);
    EXPECT_EQ(tool.RefitNotch(C(), 0, notch), 0);
    MarkShape mark;
    ASSERT_TRUE(mark.Read(notch));
    EXPECT_NEAR(mark.Anchor().x, r.at.x, kTol);
    EXPECT_NEAR(mark.Anchor().y, r.at.y, kTol);
    EXPECT_NEAR(RecF32(mark.Bytes(), Mark37Rec::kV1), r.vector.x, kTol);
    EXPECT_NEAR(RecF32(mark.Bytes(), Mark37Rec::kV1 + 4), r.vector.y, kTol);
  }
}

}  // namespace
