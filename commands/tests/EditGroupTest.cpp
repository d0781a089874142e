// Group 2: undo, redo and clearing the pattern, the edit tool's deletion, the value references the modify
// tool gets from its dialogs' records, and the piece commands' size loop.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/UnitSetting.h"
#include "commands/tests/GroupFixture.h"
#include "control/ParamBranches.h"
#include "tools/curve/CurveEditTool.h"
#include "tools/edit/EditTool.h"
#include "tools/modify/ModifyTool.h"
#include "tools/piece/PieceTool.h"

namespace {

// What the modify and piece tools below were given; they answer as told.
struct Noted {
  std::vector<std::pair<std::string, int16_t>> edits;
  std::vector<std::string> pieces;
  std::vector<CGeoRef> placed;
  CGeoRef slots[3];
  std::vector<uint8_t> record;
  int16_t answer = 0;
  int failAt = -1;  // the piece call (1-based) that fails
};

// The modify tool's operations that take a dialog's values: noted.
class CNotingModify : public CModifyTool {
 public:
  explicit CNotingModify(Noted& noted) : m(noted) {}
  int16_t ChangeLength(CToolController&, int32_t count, int32_t, int32_t, CGeoRef* refs) override {
    return Note("ChangeLength", static_cast<int16_t>(count), refs, nullptr);
  }
  int16_t ScaleElements(CToolController&, int16_t mode, CGeoRef* refs, const uint8_t* groups) override {
    return Note("ScaleElements", mode, refs, groups);
  }

 private:
  int16_t Note(const char* op, int16_t mode, CGeoRef* refs, const uint8_t* record) {
    m.edits.push_back({op, mode});
    if (refs != nullptr) std::copy(refs, refs + 3, m.slots);
    if (record != nullptr) m.record.assign(record, record + 108);
    return m.answer;
  }
  Noted& m;
};

// The piece tool's operations on whole pieces: noted; each but the extraction
// colours the pieces' element 1 in the current size, as an operation changes the
// pattern, and the extraction answers a piece while a formula is there.
class CNotingPieces : public CPieceTool {
 public:
  explicit CNotingPieces(Noted& noted) : m(noted) {}
  CGeoRef ExtractPiece(CCommandContext& c, CGeoRef* source, CGeoRef*) override {
    m.pieces.push_back("ExtractPiece");
    m.placed.push_back(source[2]);
    if (static_cast<int>(m.pieces.size()) == m.failAt) return {};
    return c.GetFormula() != nullptr ? CGeometryEngine::MakeRef(2, 0, 1, 1) : CGeoRef{};
  }
  int ExtractPiece(int16_t, int16_t, CToolController& c, CGeoRef* block) override {
    return Change("SetPieceAttributes", c, block);
  }
  int16_t ModifyPieceAttributes(CToolController& c, const CGeoRef&, const CGeoRef&, const CGeoRef& third) override {
    CGeoRef block[3] = {{}, {}, third};
    return Change("ModifyPieceAttributes", c, block);
  }
  int16_t DividePiece(CToolController& c, const CGeoRef&, std::vector<int32_t>*) override {
    return Change("DividePiece", c, nullptr);
  }
  int16_t MergeIntoBaseLayer(CToolController& c, CGeoRef) override { return Change("MergeIntoBaseLayer", c, nullptr); }

 private:
  int16_t Change(const char* op, CToolController& c, const CGeoRef* block) {
    m.pieces.push_back(op);
    if (block != nullptr) m.placed.push_back(block[2]);
    CShape shape;
    const int32_t id = PackElementId(1, g_drawState.GetCurrentSize(), 0);
    if (c.GetElement(id, shape) != 0) {
      shape.m_colour = 9;
      c.UpdateElement(8, id, shape);
    }
    return static_cast<int>(m.pieces.size()) == m.failAt ? 1 : 0;
  }
  Noted& m;
};

struct CTools : Noted {
  CNotingModify modify{*this};
  CNotingPieces piece{*this};
};

class EditGroupTest : public GroupFixture {
 protected:
  void SetUp() override {
    LoadGroups({});
    Line(1, 0, 0, 10, 0);
    m_unit = g_unitSetting.GetUnit();
  }
  void TearDown() override { g_unitSetting.SetUnit(m_unit); }
  void UseTools() {
    groups.Tools().edit = &g_editTool;
    groups.Tools().modify = &tools.modify;
    groups.Tools().curve = &g_curveEditTool;
    groups.Tools().piece = &tools.piece;
    groups.Tools().windows = &windows;
  }
  int16_t Run(int16_t first, int16_t second) { return Controller().ExecuteGroup(2, first, second, refs); }
  static std::string TextOf(CGeoRef r) {
    char buffer[256] = {};
    int16_t length = 0;
    g_geometry.GetText(r, buffer, &length);
    return buffer;
  }
  int32_t Colour(int32_t piece) {
    CShape shape;
    Shape(1, piece, shape);
    return shape.m_colour;
  }
  // A curve's control points.
  static std::vector<FPoint> Points(const CShape& shape) {
    int16_t type = 0;
    float* points = nullptr;
    void* count = nullptr;
    std::vector<FPoint> out;
    if (shape.CopyPoints(&type, &points, &count) != 0) return out;
    const int n = *static_cast<const int16_t*>(count);
    for (int i = 0; i < n; ++i) out.push_back({points[2 * i], points[2 * i + 1]});
    FreeMem(points);
    FreeMem(count);
    return out;
  }
  static int PointCount(const CShape& shape) {
    int16_t type = 0;
    float* points = nullptr;
    void* count = nullptr;
    if (shape.CopyPoints(&type, &points, &count) != 0) return -1;
    const int n = *static_cast<const int16_t*>(count);
    FreeMem(points);
    FreeMem(count);
    return n;
  }
  CTools tools;
  CTestWindows windows;
  CGeoRef refs[20];
  int16_t m_unit = 0;
};

TEST_F(EditGroupTest, UndoAndRedoOfThePatternAndNothingWithNothingToUndo) {
  EXPECT_EQ(Run(1, 1), 2);  // nothing to undo
  CShape shape;
  ASSERT_TRUE(Shape(1, s, shape));
  const int32_t before = shape.m_colour;
  shape.m_colour = 4;
  Controller().UpdateElement(8, PackElementId(1, s, 0), shape);
  data.CommitJournalStep(0);
  EXPECT_EQ(Run(1, 1), 2);
  EXPECT_EQ(Colour(s), before);
  EXPECT_EQ(Run(1, 2), 2);
  EXPECT_EQ(Colour(s), 4);
}

TEST_F(EditGroupTest, ClearingAsksFirstAndForgetsTheSymmetryReference) {
  UseTools();
  Controller().m_symmetryRef = 7;
  EXPECT_EQ(Run(1, 15), 2);  // answered No
  ASSERT_EQ(windows.questions.size(), 1u);
  EXPECT_EQ(windows.questions[0], "Clear the whole pattern and its construction history?");
  EXPECT_EQ(windows.clears, 0);
  EXPECT_EQ(Controller().m_symmetryRef, 7);
  windows.yes = true;
  EXPECT_EQ(Run(1, 15), 2);
  EXPECT_EQ(windows.clears, 1);
  EXPECT_EQ(Controller().m_symmetryRef, 0);
  EXPECT_EQ(windows.redraws, 1);
}

// A dialog record that cannot be read is a failure, not a command done.
TEST_F(EditGroupTest, AMissingLengthOrShrinkageRecordAnswersSeventeen) {
  UseTools();
  for (int32_t file : {10808, 16085}) std::remove(CParRecord::PathOf(file).c_str());
  EXPECT_EQ(Run(2, 9), 17);
  EXPECT_EQ(Run(5, 14), 17);
  EXPECT_TRUE(tools.edits.empty());
}

TEST_F(EditGroupTest, TheLengthDialogsTextsBecomeValuesOfEverySize) {
  UseTools();
  g_unitSetting.SetUnit(kUnitMM);
  CParRecord record(328);
  std::memcpy(record.Bytes().data() + 6, "12", 2);
  std::memcpy(record.Bytes().data() + 86, "[W]/2", 5);
  record.SetWord(2, 3);
  ASSERT_TRUE(record.Write(10808));
  EXPECT_EQ(Run(2, 9), 2);
  ASSERT_EQ(tools.edits.size(), 1u);
  EXPECT_EQ(tools.edits[0].first, "ChangeLength");
  ASSERT_EQ(CGeometryEngine::GetComponentCount(tools.slots[0]), 3);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(tools.slots[1]), 3);
  for (uint16_t k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(std::stof(TextOf(g_geometry.GetComponents(tools.slots[0], k, k))), 1.2f);  // 12 mm in cm
    EXPECT_EQ(TextOf(g_geometry.GetComponents(tools.slots[1], k, k)), "[W]/2");            // as typed
  }
  // The record holds the texts of selectors 0 and 1 only: any other is refused
  // before a text past the record's end is read.
  for (int16_t selector : {int16_t{2}, int16_t{-1}}) {
    record.SetWord(0, selector);
    ASSERT_TRUE(record.Write(10808));
    EXPECT_EQ(Run(2, 9), 2);
  }
  EXPECT_EQ(tools.edits.size(), 1u);
}

TEST_F(EditGroupTest, TheScalingRecordGivesEachSizeTheSameValueCells) {
  UseTools();
  EXPECT_EQ(Run(2, 12), 17);  // no record
  CParRecord record(108);
  record.SetWord(0, 1);
  record.SetFloat(6, 1.5f);
  record.SetFloat(26, 0.5f);
  ASSERT_TRUE(record.Write(10824));
  EXPECT_EQ(Run(2, 12), 2);
  ASSERT_EQ(tools.edits.size(), 1u);
  EXPECT_EQ(tools.edits[0], (std::pair<std::string, int16_t>{"ScaleElements", 5}));
  for (int slot : {1, 2}) {
    ASSERT_EQ(tools.slots[slot].GetKind(), 159);
    ASSERT_EQ(CGeometryEngine::GetComponentCount(tools.slots[slot]), 3);
    for (int k = 0; k < 3; ++k) {
      GeoCell cell;
      g_geometry.ReadCells(tools.slots[slot].GetPoolIndex() + k, &cell, 1);
      float v = 0;
      std::memcpy(&v, cell.bytes, 4);
      EXPECT_FLOAT_EQ(v, slot == 1 ? 1.5f : 0.5f);
    }
  }
}

TEST_F(EditGroupTest, ATransformationWithoutPassesGetsAZeroPassRecord) {
  UseTools();
  CParRecord passes(108);
  passes.SetWord(0, 5);
  ASSERT_TRUE(passes.Write(16091));
  CParRecord record(108);
  record.SetWord(42, 0);
  ASSERT_TRUE(record.Write(16085));
  EXPECT_EQ(Run(5, 14), 2);
  ASSERT_EQ(tools.record.size(), 108u);
  EXPECT_EQ(tools.record[0], 0);
  EXPECT_EQ(tools.edits.back().second, 14);
  record.SetWord(42, 1);
  ASSERT_TRUE(record.Write(16085));
  EXPECT_EQ(Run(5, 14), 2);
  EXPECT_EQ(tools.record[0], 5);
}

TEST_F(EditGroupTest, AFailingSizeEndsThePieceLoopAndTakesBackTheSizesBefore) {
  UseTools();
  const int32_t before = Colour(s);
  ASSERT_NE(before, 9);
  refs[0] = PerSize({1});
  tools.failAt = 3;  // the third size
  EXPECT_EQ(Run(5, 1), 17);
  EXPECT_EQ(tools.pieces.size(), 3u);
  for (int32_t piece : Sizes()) EXPECT_EQ(Colour(piece), before);  // nothing kept
  EXPECT_EQ(g_drawState.GetCurrentSize(), s);
  tools.failAt = -1;
  EXPECT_EQ(Run(5, 1), 2);
  for (int32_t piece : Sizes()) EXPECT_EQ(Colour(piece), 9);
}

// Parameters naming no row do nothing, and the note says so.
TEST_F(EditGroupTest, SecondsWithoutWorkDoNothing) {
  UseTools();
  const std::pair<int16_t, int16_t> none[] = {{5, 4}, {5, 5}, {5, 6}, {5, 7}, {5, 9}, {5, 13}, {5, 18},
                                              {1, 0}, {1, 20}, {3, 18}, {3, 20}, {3, 22}, {6, 1}};
  for (const auto& [first, second] : none) {
    SCOPED_TRACE(testing::Message() << first << ", " << second);
    EXPECT_EQ(Run(first, second), 2);
    ASSERT_FALSE(Controller().GetNotes().empty());
    EXPECT_NE(Controller().GetNotes().back().find("names no operation"), std::string::npos);
  }
  EXPECT_TRUE(tools.pieces.empty());
  EXPECT_TRUE(tools.edits.empty());
}

// The editing rows are the edit tool's: the deletion takes each size's own element.
TEST_F(EditGroupTest, DeletionTakesTheElementOutOfEverySize) {
  UseTools();
  Line(2, 0, 5, 10, 5);
  data.CommitJournalStep(0);
  // The picks of each size joined, one component a size, as the history replays them.
  const auto joined = [&](int32_t number) {
    CGeoRef out;
    for (int32_t piece : Sizes()) {
      const CGeoRef picks = Picks({number}, piece);
      out = g_geometry.JoinElements(out, &picks, 1);
    }
    return out;
  };
  refs[0] = joined(1);
  EXPECT_EQ(Run(1, 14), 2);
  for (int32_t piece : Sizes()) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(NumbersOfType(piece, 2), (std::vector<int32_t>{2}));
  }
  // Without the edit tool nothing is deleted, and the note names it.
  groups.Tools().edit = nullptr;
  refs[0] = joined(2);
  EXPECT_EQ(Run(1, 14), 2);
  EXPECT_NE(Controller().GetNotes().back().find("edit tool"), std::string::npos);
  for (int32_t piece : Sizes()) EXPECT_EQ(NumbersOfType(piece, 2).size(), 1u);
}

// The division runs in every size, a size that divides nothing ending no loop, and
// answers 2 whatever the sizes made of it; the size of before is current again.
TEST_F(EditGroupTest, TheDivisionRunsInEverySizeAndAnswersDone) {
  UseTools();
  refs[0] = PerSize({1});
  tools.failAt = 2;
  EXPECT_EQ(Run(5, 3), 2);
  EXPECT_EQ(tools.pieces, std::vector<std::string>(3, "DividePiece"));
  EXPECT_EQ(g_drawState.GetCurrentSize(), s);
  EXPECT_TRUE(tools.edits.empty());
}

// Placement mode 5: the point B[2] by the ratios of the first size along its frame
// line, carried to each later size's own frame.
TEST_F(EditGroupTest, AFramePointKeepsItsRatiosAlongEachSizesFrame) {
  UseTools();
  // Frames per size: slanted, vertical, slanted again (element 5).
  data.Place(5, s, 1, *LineGeom(0, 0, 10, 4));
  data.Place(5, m, 1, *LineGeom(2, 0, 2, 8));
  data.Place(5, l, 1, *LineGeom(0, 0, 20, 10));
  CParRecord record(25118);
  record.SetWord(34, 5);
  ASSERT_TRUE(record.Write(11233));
  refs[0] = PerSize({1});
  refs[4] = PerSize({5});
  struct Row {
    const char* name;
    const char* tag;
    FPoint expected[3];
  };
  const Row rows[] = {
      // rx = 0.3, ry = 0.5 on the first size.
      {"FRM and more counts as FRM", "FRM(0.3,0.5)", {{3, 2}, {7, 4}, {6, 5}}},
      {"FR alone does not", "FR(1)", {{3, 2}, {7, 4}, {5, 6}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<CGeoRef> points;
    const FPoint given[3] = {{3, 2}, {7, 4}, {5, 6}};
    for (const FPoint& p : given) {
      CGeoRef tagged = Controller().GetFormula()->BuildFixTag(&Controller(), p);
      Controller().GetFormula()->SetTagText(tagged, row.tag);
      points.push_back(g_geometry.MakeCompositeFromArray(&tagged, 1));
    }
    refs[5] = g_geometry.MakeCompositeFromArray(points.data(), 3);
    tools.placed.clear();
    EXPECT_EQ(Run(5, 1), 2);
    ASSERT_EQ(tools.placed.size(), 3u);
    for (int k = 0; k < 3; ++k) {
      CExpansion x;
      g_geometry.Expand(g_geometry.GetComponents(tools.placed[k], 1, 1), x);
      EXPECT_NEAR(x.First().x, row.expected[k].x, 1e-4) << k;
      EXPECT_NEAR(x.First().y, row.expected[k].y, 1e-4) << k;
    }
  }
}

// The picked curve's shape, smoothed and resampled every 0.05, goes to the same
// curve of every other size; a size whose element is no curve stops the carry and
// takes back what the sizes before took.
TEST_F(EditGroupTest, ACurvesShapeIsCarriedToTheOtherSizesOrToNone) {
  UseTools();
  const float curve[] = {0, 0, 1, 0.5f, 2, 0, /* trim */ 0, 0};
  const int16_t three = 3;
  for (int32_t piece : {s, m}) data.Place(20, piece, 1, kGeomSmoothCurve, curve, &three);
  data.Place(20, l, 1, *LineGeom(0, 0, 2, 0));  // no curve in the last size
  refs[0] = Picks({20}, s);
  EXPECT_EQ(Run(3, 21), 2);
  CShape shape;
  ASSERT_TRUE(Shape(20, m, shape));
  EXPECT_EQ(PointCount(shape), 3);  // taken back: the size keeps its three points

  for (int32_t piece : {s, m}) data.Place(21, piece, 1, kGeomSmoothCurve, curve, &three);
  // The last size's curve lies elsewhere: its course is fitted from the picked
  // curve's ends onto its own ends, not onto its first two points.
  const float shifted[] = {0.5f, 1, 1.5f, 1.5f, 2.5f, 1, /* trim */ 0, 0};
  data.Place(21, l, 1, kGeomSmoothCurve, shifted, &three);
  refs[0] = Picks({21}, s);
  EXPECT_EQ(Run(3, 21), 2);
  ASSERT_TRUE(Shape(21, m, shape));
  const int fitted = PointCount(shape);
  EXPECT_GT(fitted, 40);  // about 2.3 long in steps of 0.05
  for (int32_t piece : {m, l}) {
    ASSERT_TRUE(Shape(21, piece, shape));
    EXPECT_EQ(shape.GetType(), kGeomSmoothCurve);
    EXPECT_EQ(PointCount(shape), fitted) << piece;
  }
  // The last size's course runs between its own ends.
  ASSERT_TRUE(Shape(21, l, shape));
  const std::vector<FPoint> course = Points(shape);
  ASSERT_GE(course.size(), 2u);
  EXPECT_NEAR(course.front().x, 0.5f, 1e-4);
  EXPECT_NEAR(course.front().y, 1, 1e-4);
  EXPECT_NEAR(course.back().x, 2.5f, 1e-4);
  EXPECT_NEAR(course.back().y, 1, 1e-4);
  ASSERT_TRUE(Shape(21, s, shape));
  EXPECT_EQ(PointCount(shape), 3);  // the picked size keeps its own
  EXPECT_EQ(windows.redraws, 2);
}

}  // namespace
