// Grading carried from a reference pattern: per-size values laid over another size
// range, cut lines stretched from the reference piece's box onto the current one's
// with their amounts, a point's movements copied as a move rule.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "draw/DevicePainter.h"
#include "pattern/PatternGrading.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "pattern/PatternPoints.h"
#include "tools/grading/ReferenceGrading.h"
#include "tools/grading/tests/GradingScene.h"

namespace {

TEST(MapSizeValues, BaseOnBaseExtendedByTheEndSteps) {
  struct Row {
    const char* what;
    std::vector<float> source;
    int sourceBase;
    int targetCount, targetBase;
    std::vector<float> expected;
  };
  const Row rows[] = {
      {"three onto five, bases 1 and 2", {0, 1, 2}, 1, 5, 2, {-1, 0, 1, 2, 3}},
      {"three onto three, same base", {-1, 0, 2}, 2, 3, 2, {-1, 0, 2}},
      {"uneven steps: first step below, last above", {-2, 0, 3}, 2, 7, 4, {-6, -4, -2, 0, 3, 6, 9}},
      {"one source value is its own step", {2}, 1, 3, 2, {0, 2, 4}},
      {"a base outside the source gives zeros", {1, 2}, 3, 2, 1, {0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<float> out(static_cast<size_t>(row.targetCount), 99.0f);
    MapSizeValues(out.data(), row.targetCount, row.targetBase, row.source.data(), static_cast<int>(row.source.size()),
                  row.sourceBase);
    EXPECT_EQ(out, row.expected);
  }
}

constexpr FPoint kOrigin{0, 0};

class CReferenceHost : public CTestGradingHost {
 public:
  const CPatternData* GetReferencePattern() override { return reference; }
  void ShowReferenceWindow() override { ++shown; }
  const CPatternData* reference = nullptr;
  int shown = 0;
};

void AddRectangle(CPatternData& data, int32_t piece, int32_t layer, int32_t first, float w, float h) {
  const FPoint p[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  for (int k = 0; k < 4; ++k) {
    CShape line;
    MakeLine(line, p[k].x, p[k].y, p[(k + 1) % 4].x, p[(k + 1) % 4].y);
    data.AddElement(piece, layer, first + k, line);
  }
}

class ReferenceGradingTest : public GradingScene {
 protected:
  ReferenceGradingTest() {
    for (const char* name : {"A", "B", "C"}) reference.GetPieceTable().AddPiece(name);
    for (int k = 1; k <= 3; ++k) {
      const int32_t piece = reference.GetPieceTable().GetPieceIdAt(k);
      ref[k - 1] = piece;
      reference.GetPieceTable().SetPieceChecked(piece, 1);
    }
    reference.GetPieceTable().RebuildShownList();
    reference.GetPieceTable().SetCurrentPiece(ref[0]);
    reference.SetMasterPiece(ref[0]);
    refHost.reference = &reference;
  }
  void Run(int16_t sub, CGeoRef* refs) {
    CGradingTool tool(&refHost);
    tool.RunGradingType(Controller(), 6, sub, refs);
  }
  std::string Cuts(const CPatternData& d, int32_t number) {
    std::string out;
    const CSpecialElementEdit& e = d.GetSpecialElementEdit();
    for (int k = 1; k <= e.GetCutPointCount(number); ++k) {
      float x = 0, y = 0;
      int32_t column = 0;
      char name[81] = {};
      e.GetCutPoint(number, k, &x, &y, &column, name);
      char one[128];
      std::snprintf(one, sizeof one, "%s%s@(%g,%g)", out.empty() ? "" : " ", name, x, y);
      out += one;
    }
    return out;
  }

  TestPattern reference;
  int32_t ref[3] = {};
  CReferenceHost refHost;
};

TEST_F(ReferenceGradingTest, CutLinesAreStretchedOntoTheTargetBoxWithTheirAmounts) {
  // Five target sizes with the current piece second; the reference's current piece
  // is its first of three.
  for (const char* name : {"XL", "XXL"}) {
    data.GetPieceTable().AddPiece(name);
    data.GetPieceTable().SetPieceChecked(data.GetPieceTable().GetPieceIdAt(data.GetPieceTable().GetPieceCount()), 1);
  }
  data.GetPieceTable().RebuildShownList();
  data.GetPieceTable().SetCurrentPiece(m);
  AddRectangle(data, m, 2, 20, 12, 24);
  AddRectangle(reference, ref[0], 2, 20, 10, 20);

  CSpecialElementEdit& re = reference.GetSpecialElementEdit();
  const float inside[4] = {5, -5, 5, 25};
  const int32_t line = re.AddSpecialElement(0, inside, 2);
  char a[] = "a", b[] = "b";
  re.AddCutPoint(line, 5, -5, 0, nullptr, a);
  re.AddCutPoint(line, 5, 25, 0, nullptr, b);
  const float values[3] = {0, 1, 2};
  char name[81] = {};
  re.AddCutPoint(line, 5, 10, 3, values, name);
  // Wholly outside the widened box: not copied.
  const float outside[4] = {30, 0, 30, 20};
  const int32_t far = re.AddSpecialElement(0, outside, 2);
  re.AddCutPoint(far, 30, 0, 0, nullptr, a);
  re.AddCutPoint(far, 30, 20, 0, nullptr, b);

  CopyCutLinesFromReference(data, 2, reference, 2);

  CSpecialElementEdit& te = data.GetSpecialElementEdit();
  ASSERT_EQ(te.GetSpecialElementCount(), 1);
  const int32_t copied = te.GetSpecialElementNumber(0);
  float raw[40] = {};
  int16_t n = 0;
  ASSERT_EQ(te.GetSpecialElementPoints(copied, &n, raw), 0);
  ASSERT_EQ(n, 2);
  // The band of the widened box (-1, -1)-(11, 21) onto (-1, -1)-(13, 25).
  EXPECT_FLOAT_EQ(raw[0], 6);
  EXPECT_FLOAT_EQ(raw[1], -1);
  EXPECT_FLOAT_EQ(raw[3], 25);
  const std::string cuts = Cuts(data, copied);
  EXPECT_NE(cuts.find("D1@(6,12)"), std::string::npos) << cuts;
  // Three reference sizes (base 1) over five (base 2): extended by the end steps.
  const float expected[5] = {-1, 0, 1, 2, 3};
  for (int row = 1; row <= 5; ++row) EXPECT_FLOAT_EQ(data.GetTableValue(1, 1, row), expected[row - 1]) << row;
}

TEST_F(ReferenceGradingTest, APointsMovementsBecomeAMoveRule) {
  // The reference's point 3 moves by (1, 1) and (2, 2) in its second and third sizes.
  for (int k = 0; k < 3; ++k) AddRectangle(reference, ref[k], 1, 1, 10.0f + k, 10.0f + k);
  CPatternGrading& rg = reference.GetGrading();
  ASSERT_EQ(rg.AddGradePoint(3), 1);
  CIntArray pieces;
  pieces.Add(ref[0]);
  rg.SetGradeRules(1, 0, pieces, 2, "P1=mov(P1,0.5,D4)", 0);

  CGeoRef refs[20];
  refs[0] = Pick(3);
  const FPoint at{10, 10};
  refs[4] = g_geometry.MakeTaggedPoint(1, &at, &at, 0, -1, 3, nullptr);
  Run(7, refs);
  // Kept as text: the number; a new column for the D amount.
  EXPECT_EQ(RuleOfPoint(3), "2:P1=mov(P1,0.5,D1)");
  const float expected[3] = {0, 1, 2};
  for (int row = 1; row <= 3; ++row) EXPECT_FLOAT_EQ(data.GetTableValue(2, 1, row), expected[row - 1]) << row;
  EXPECT_EQ(refHost.redraws, 1);
  EXPECT_EQ(g_sysAttr.m_words[kWordKind], 0);

  // A point that already is a grade point keeps its rule.
  rg.SetGradeRules(1, 0, pieces, 2, "P1=mov(P1,7,7)", 0);
  Run(7, refs);
  EXPECT_EQ(RuleOfPoint(3), "2:P1=mov(P1,0.5,D1)");
}

TEST_F(ReferenceGradingTest, LayerPiecesOnlyNamedOnBothSidesCorrespond) {
  AddRectangle(data, s, 2, 20, 10, 10);
  AddRectangle(reference, ref[0], 2, 20, 10, 10);
  const float chain[4] = {5, -5, 5, 15};
  CSpecialElementEdit& re = reference.GetSpecialElementEdit();
  const int32_t line = re.AddSpecialElement(0, chain, 2);
  char a[] = "a", b[] = "b";
  re.AddCutPoint(line, 5, -5, 0, nullptr, a);
  re.AddCutPoint(line, 5, 15, 0, nullptr, b);
  CGeoRef refs[20];
  // Without names nothing corresponds.
  Run(2, refs);
  EXPECT_EQ(data.GetSpecialElementEdit().GetSpecialElementCount(), 0);
  EXPECT_EQ(refHost.redraws, 1);

  struct Row {
    const char* what;
    std::string target, reference;
    int copied;
  };
  const std::string full(32, 'f');
  const Row rows[] = {
      {"names differing in case", "Front", "FRONT", 1},
      {"different names", "Front", "Back", 0},
      {"one name empty", "", "Front", 0},
      // A name that fills its field ends there: the size name after it is no part of it.
      {"full-length names", full + "S", full + "XL", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    data.GetSpecialElementEdit().RemoveAllSpecialElements();
    CShape info;
    MakePieceInfo(info, row.target.c_str(), 1, 1);
    data.AddElement(s, 2, 30, info);
    MakePieceInfo(info, row.reference.c_str(), 1, 1);
    reference.AddElement(ref[0], 2, 30, info);
    Run(2, refs);
    EXPECT_EQ(data.GetSpecialElementEdit().GetSpecialElementCount(), row.copied);
  }
  // Sub-operation 1 only shows the reference window.
  Run(1, refs);
  EXPECT_EQ(refHost.shown, 1);
}

// A closed outline of lines through the points, elements first, first + 1, ..., made
// outline list 1 of its layer piece; the points go round clockwise, as outlines run.
void AddOutline(CPatternData& d, int32_t piece, int32_t layer, int32_t first, const std::vector<FPoint>& p) {
  CIntArray ids;
  const size_t n = p.size();
  for (size_t k = 0; k < n; ++k) {
    CShape line;
    MakeLine(line, p[k].x, p[k].y, p[(k + 1) % n].x, p[(k + 1) % n].y);
    d.AddElement(piece, layer, first + static_cast<int32_t>(k), line);
    ids.Add(first + static_cast<int32_t>(k));
  }
  ASSERT_EQ(d.SetLayerPieceList(piece, layer, 1, ids), 0);
}

class ReferencePointRulesTest : public ReferenceGradingTest {
 protected:
  // Each reference vertex a grade point whose move rule's x amount is its mark.
  void MarkReference(const std::vector<std::pair<FPoint, int>>& marks) {
    CPatternGrading& rg = reference.GetGrading();
    CIntArray pieces;
    pieces.Add(ref[0]);
    for (const auto& [at, mark] : marks) {
      const int32_t point = reference.GetPoints().FindPointAt(ref[0], at.x, at.y);
      ASSERT_GT(point, 0) << at.x << "," << at.y;
      const int32_t g = rg.AddGradePoint(point);
      const std::string text = "P" + std::to_string(g) + "=mov(P" + std::to_string(g) + "," + std::to_string(mark) + ",0)";
      rg.SetGradeRules(g, 0, pieces, 2, text.c_str(), 0);
    }
  }
  // The mark the target's vertex received ("" for no rule).
  std::string MarkAt(FPoint at) {
    const int32_t point = data.GetPoints().FindPointAt(s, at.x, at.y);
    const std::string rule = RuleOfPoint(point);
    const size_t comma = rule.find(','), next = rule.find(',', comma + 1);
    return comma == std::string::npos || next == std::string::npos ? "" : rule.substr(comma + 1, next - comma - 1);
  }
};

TEST_F(ReferencePointRulesTest, CornersPairWithCornersAndSideVerticesByTheirPlaceAlongTheSide) {
  // The reference 10 by 20 with a vertex 0.3 along its lower side; the target 12 by 24
  // (beside the scene's square) with two there, 0.2 and 0.6 along.
  AddOutline(reference, ref[0], 2, 20, {{0, 0}, {0, 20}, {10, 20}, {10, 0}, {3, 0}});
  AddOutline(data, s, 2, 20, {{100, 0}, {100, 24}, {112, 24}, {112, 0}, {107.2f, 0}, {102.4f, 0}});
  MarkReference({{{0, 0}, 1}, {{3, 0}, 2}, {{10, 0}, 3}, {{10, 20}, 4}, {{0, 20}, 5}});
  // A vertex that already has a rule keeps it.
  GradePoints({data.GetPoints().FindPointAt(s, 100, 24)});
  SetRule(1, 2, "P1=mov(P1,9,9)");

  CGeoRef refs[20];
  refs[1] = g_geometry.MakeTaggedPoint(1, &kOrigin, &kOrigin, 0, 0, PackElementId(20, ref[0], 0), nullptr);
  refs[3] = g_geometry.MakeTaggedPoint(1, &kOrigin, &kOrigin, 0, 0, PackElementId(20, s, 0), nullptr);
  Run(6, refs);
  struct Row {
    FPoint at;
    const char* mark;
  };
  const Row rows[] = {{{100, 0}, "1"},  {{102.4f, 0}, "2"}, {{107.2f, 0}, ""},
                      {{112, 0}, "3"},  {{112, 24}, "4"},   {{100, 24}, "9"}};
  for (const Row& row : rows) EXPECT_EQ(MarkAt(row.at), row.mark) << row.at.x << "," << row.at.y;
  EXPECT_EQ(g_sysAttr.m_words[kWordKind], 0);
  EXPECT_EQ(refHost.redraws, 1);
}

TEST_F(ReferencePointRulesTest, AnUncertainCornerIsSettledByTheDirectionOfItsEdges) {
  EXPECT_TRUE(PairOutlineVertices(data, 2, reference, 2).empty()) << "nothing on layer 2 yet";
  // The reference's lower left corner is sharp; each target's is cut off, its two
  // vertices there about as near the corner as each other. The cut edge, running from
  // the vertex on the left side, decides: when it runs more like the reference's edge
  // into the corner than its edge out of it, the reference's choice moves back one
  // vertex, to its upper left corner.
  AddOutline(reference, ref[0], 2, 20, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  MarkReference({{{0, 0}, 1}, {{10, 0}, 2}, {{10, 10}, 3}, {{0, 10}, 4}});
  struct Row {
    const char* what;
    int32_t layer;
    float x;  // the target's left side
    FPoint left, low;  // the cut edge from the left side to the lower one
    const char* leftMark;
  };
  const Row rows[] = {
      {"running more like the edge out of the corner", 3, 100, {100, 1}, {101.2f, 0}, "1"},
      {"running more like the edge into it", 4, 120, {120, 1.2f}, {121, 0}, "4"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    AddOutline(data, s, row.layer, 10 * row.layer, {row.left, {row.x, 10}, {row.x + 10, 10}, {row.x + 10, 0}, row.low});
    CGeoRef refs[20];
    refs[1] = g_geometry.MakeTaggedPoint(1, &kOrigin, &kOrigin, 0, 0, PackElementId(20, ref[0], 0), nullptr);
    refs[3] = g_geometry.MakeTaggedPoint(1, &kOrigin, &kOrigin, 0, 0, PackElementId(10 * row.layer, s, 0), nullptr);
    Run(6, refs);
    EXPECT_EQ(MarkAt(row.left), row.leftMark);
    EXPECT_EQ(MarkAt(row.low), "");
    EXPECT_EQ(MarkAt({row.x + 10, 0}), "2");
    EXPECT_EQ(MarkAt({row.x + 10, 10}), "3");
    EXPECT_EQ(MarkAt({row.x, 10}), "4");
  }
}

TEST_F(ReferencePointRulesTest, SidesThatTurnAlikeArePairedSegmentBySegment) {
  // The reference's lower side steps in and out again: a notch from x = 4 to 7, 1 deep.
  AddOutline(reference, ref[0], 2, 20, {{0, 0}, {0, 20}, {10, 20}, {10, 0}, {7, 0}, {7, 1}, {4, 1}, {4, 0}});
  MarkReference({{{0, 0}, 1}, {{10, 0}, 2}, {{10, 20}, 3}, {{0, 20}, 4}, {{4, 0}, 11}, {{4, 1}, 12}, {{7, 1}, 13},
                 {{7, 0}, 14}});
  struct Mark {
    FPoint at;
    const char* mark;
  };
  struct Row {
    const char* what;
    int32_t layer;
    std::vector<FPoint> outline;
    std::vector<Mark> marks;
  };
  const Row rows[] = {
      // The same notch, 1.2 times as large, with a further vertex on its floor: each
      // turn pairs with its turn; the extra vertex has no partner.
      {"turning alike",
       3,
       {{100, 0}, {100, 24}, {112, 24}, {112, 0}, {108.4f, 0}, {108.4f, 1.2f}, {106, 1.2f}, {104.8f, 1.2f}, {104.8f, 0}},
       {{{104.8f, 0}, "11"}, {{104.8f, 1.2f}, "12"}, {{106, 1.2f}, ""}, {{108.4f, 1.2f}, "13"}, {{108.4f, 0}, "14"}}},
      // A straight lower side: every reference vertex goes to the nearest place, the
      // first pair of each place gives the rule.
      {"turning differently",
       4,
       {{130, 0}, {130, 24}, {142, 24}, {142, 0}, {138.4f, 0}, {134.8f, 0}},
       {{{134.8f, 0}, "11"}, {{138.4f, 0}, "13"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    AddOutline(data, s, row.layer, 10 * row.layer, row.outline);
    CGeoRef refs[20];
    refs[1] = g_geometry.MakeTaggedPoint(1, &kOrigin, &kOrigin, 0, 0, PackElementId(20, ref[0], 0), nullptr);
    refs[3] = g_geometry.MakeTaggedPoint(1, &kOrigin, &kOrigin, 0, 0, PackElementId(10 * row.layer, s, 0), nullptr);
    Run(6, refs);
    EXPECT_EQ(MarkAt(row.outline[0]), "1");
    EXPECT_EQ(MarkAt(row.outline[3]), "2");
    for (const Mark& m : row.marks) EXPECT_EQ(MarkAt(m.at), m.mark) << m.at.x << "," << m.at.y;
  }
}

TEST_F(ReferencePointRulesTest, AllCorrespondingLayerPiecesAreGradedByName) {
  AddOutline(reference, ref[0], 2, 20, {{0, 0}, {0, 20}, {10, 20}, {10, 0}});
  AddOutline(data, s, 2, 20, {{100, 0}, {100, 24}, {112, 24}, {112, 0}});
  MarkReference({{{0, 0}, 1}, {{10, 0}, 2}, {{10, 20}, 3}, {{0, 20}, 4}});
  CGeoRef refs[20];
  Run(5, refs);
  EXPECT_EQ(MarkAt({112, 0}), "") << "no names, no correspondence";
  CShape info;
  MakePieceInfo(info, "Back", 105, 10);
  data.AddElement(s, 2, 30, info);
  MakePieceInfo(info, "back", 5, 10);
  reference.AddElement(ref[0], 2, 30, info);
  Run(5, refs);
  EXPECT_EQ(MarkAt({100, 0}), "1");
  EXPECT_EQ(MarkAt({112, 0}), "2");
  EXPECT_EQ(MarkAt({112, 24}), "3");
  EXPECT_EQ(MarkAt({100, 24}), "4");
}

// A picture of the current pattern's nest of sizes after the reference grading: the
// reference's two cut lines stretched onto the base size with their amounts, and the
// corner whose movements were copied as a move rule, labelled.
TEST_F(ReferenceGradingTest, PictureOfANestWithCopiedCutLinesAndAPointRule) {
  // The target's sizes 10, 12 and 14 wide; the reference's 8, 9 and 10 by twice that.
  AddRectangle(data, m, 1, 1, 12, 12);
  AddRectangle(data, l, 1, 1, 14, 14);
  for (int k = 0; k < 3; ++k) AddRectangle(reference, ref[k], 1, 1, 8.0f + k, 16.0f + 2 * k);
  CSpecialElementEdit& re = reference.GetSpecialElementEdit();
  char a[] = "1", b[] = "0.5", name[81] = {};
  const float across[4] = {4, -3, 4, 19}, up[4] = {-3, 8, 11, 8};
  for (const float* chain : {across, up}) {
    const int32_t n = re.AddSpecialElement(chain == across ? 0 : 1, chain, 2);
    re.AddCutPoint(n, chain[0], chain[1], 0, nullptr, a);
    re.AddCutPoint(n, chain[2], chain[3], 0, nullptr, b);
  }
  const float values[3] = {0, 0.4f, 0.8f};
  re.AddCutPoint(re.GetSpecialElementNumber(0), 4, 8, 3, values, name);
  CPatternGrading& rg = reference.GetGrading();
  ASSERT_EQ(rg.AddGradePoint(3), 1);
  CIntArray pieces;
  pieces.Add(ref[0]);
  rg.SetGradeRules(1, 0, pieces, 2, "P1=mov(P1,D1,D2)", 0);

  CGeoRef refs[20];
  const FPoint onReference{4, 0}, onTarget{5, 0};
  refs[1] = g_geometry.MakeTaggedPoint(1, &onReference, &onReference, 0, 0, PackElementId(1, ref[0], 0), nullptr);
  refs[3] = g_geometry.MakeTaggedPoint(1, &onTarget, &onTarget, 0, 0, PackElementId(1, s, 0), nullptr);
  Run(3, refs);
  refs[0] = Pick(3);
  const FPoint corner{8, 16};
  refs[4] = g_geometry.MakeTaggedPoint(1, &corner, &corner, 0, -1, 3, nullptr);
  Run(7, refs);
  ASSERT_EQ(data.GetSpecialElementEdit().GetSpecialElementCount(), 2);
  EXPECT_EQ(RuleOfPoint(3), "2:P1=mov(P1,D1,D2)");

  auto device = std::make_shared<CRasterDevice>(800, 800, RGB(255, 255, 255));
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  painter.SetPattern(&data, nullptr);
  const DeviceRect d{0, 0, 800, 800};
  const WorldRect w{-5, -5, 19, 19};
  painter.SetMapping(0, &d, &w);
  painter.m_currentSize = s;
  EXPECT_EQ(data.DrawPieces(&painter, nullptr, 0, 1), 0);
  auto digest = [&device]() {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < 800; ++y)
      for (int x = 0; x < 800; ++x) h = (h ^ device->PixelAt(x, y)) * 1099511628211ull;
    return h;
  };
  const uint64_t piecesOnly = digest();
  const int16_t module = g_sysAttr.m_words[kWordModule];
  g_sysAttr.m_words[kWordModule] = 1;  // the grading module shows cut lines and labels
  int16_t saved[3];
  for (int k = 0; k < 3; ++k) {
    saved[k] = g_sysAttr.m_words[546 + k];
    g_sysAttr.m_words[546 + k] = 1;
  }
  data.DrawSpecialElements(&painter, 0);
  data.DrawGradePoints(&painter, 0);
  EXPECT_NE(digest(), piecesOnly) << "the cut lines and the grade point are drawn";
  for (int k = 0; k < 3; ++k) g_sysAttr.m_words[546 + k] = saved[k];
  g_sysAttr.m_words[kWordModule] = module;
  const std::filesystem::path folder = std::filesystem::current_path() / "pictures";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(device->WritePng((folder / "grading_reference_cut_lines.png").string()));
}

}  // namespace
