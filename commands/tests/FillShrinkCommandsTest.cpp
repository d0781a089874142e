// The fill, picture, region transfer and piece shrinkage commands as the command
// table has them, run through the headless driver with the program's draw and modify
// tools over a pattern of three sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "commands/CommandGroups.h"
#include "commands/ToolStepsAdapter.h"
#include "commands/tests/GroupFixture.h"
#include "control/ParamBranches.h"
#include "formula/CommandScript.h"
#include "formula/Formula.h"
#include "formula/ParametricPattern.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "testkit/CommandDriver.h"
#include "tools/draw/Regions.h"
#include "testkit/HistoryBytes.h"
#include "testkit/ImageBytes.h"
#include "testkit/PatternSamples.h"
#include "testkit/QueuedPicks.h"
#include "tools/draw/DrawTool.h"
#include "tools/modify/ModifyTool.h"

namespace {

constexpr int16_t kApplyChecked = 61;
constexpr float kTol = 1e-4f;

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fill dialog's record: a colour fill, closed with OK.
std::vector<uint8_t> ColourFill(int32_t colour) {
  std::vector<uint8_t> r(792, 0);
  RecSetI16(r.data(), 0, 2);
  RecSetI32(r.data(), 780, colour);
  RecSetI16(r.data(), 790, 7);
  return r;
}

// The shrinkage dialog's record (way, horizontal and vertical values, the group
// option), and the groups record with one group.
std::vector<uint8_t> ShrinkRecord(int16_t way, float h, float v, bool groups) {
  std::vector<uint8_t> r(108, 0);
  RecSetI16(r.data(), 0, way);
  RecSetF32(r.data(), 2 + 4 * static_cast<size_t>(way), h);
  RecSetF32(r.data(), 22 + 4 * static_cast<size_t>(way), v);
  RecSetI16(r.data(), 42, groups ? 1 : 0);
  RecSetI16(r.data(), 106, 7);
  return r;
}

class FillShrinkCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<uint8_t> commands = ReadBytes(std::string(VK_TEST_PROGRAM_DIR) + "/Acommand.cm3");
    ASSERT_FALSE(commands.empty());
    table.LoadBytes(&commands, nullptr);
    m_apply = g_sysAttr.m_words[kApplyChecked];
    g_sysAttr.m_words[kApplyChecked] = 1;
    for (const char* name : {"S", "M", "L"}) data.GetPieceTable().AddPiece(name);
    for (int i = 1; i <= 3; ++i) {
      pieces.push_back(data.GetPieceTable().GetPieceIdAt(i));
      data.GetPieceTable().SetPieceChecked(pieces.back(), 1);
    }
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(pieces[0]);
    data.SetMasterPiece(pieces[0]);
    driver = std::make_unique<CCommandDriver>(data, table);
    groups.Tools().draw = &g_drawTool;
    groups.Tools().modify = &g_modifyTool;
    groups.Tools().windows = &windows;
    groups.Register(driver->Controller());
    driver->Controller().SetToolSteps(&ToolStepsPort());
    CIntArray sizes;
    driver->Controller().GetApplySizes(sizes);
    driver->Controller().SetSizeList(sizes);
  }
  void TearDown() override {
    driver.reset();
    g_sysAttr.m_words[kApplyChecked] = m_apply;
    for (int32_t file : {10218, 10220, 10221, 16085, 16091}) std::remove(CParRecord::PathOf(file).c_str());
  }
  CDesignController& C() { return driver->Controller(); }
  void Finish() {
    while (C().GetCurrentScript() != nullptr) C().EndCommand();
  }
  // The square (0, 0)-(10, 10) of lines 1 to 4 in every size, size k shifted k right;
  // the right side of the second size rising only to `secondRight`.
  void Square(float secondRight = 10) {
    for (size_t k = 0; k < pieces.size(); ++k) {
      const float d = static_cast<float>(k);
      data.Place(1, pieces[k], 1, *LineGeom(d, 0, d + 10, 0));
      data.Place(2, pieces[k], 1, *LineGeom(d + 10, 0, d + 10, k == 1 ? secondRight : 10.0f));
      data.Place(3, pieces[k], 1, *LineGeom(d + 10, 10, d, 10));
      data.Place(4, pieces[k], 1, *LineGeom(d, 10, d, 0));
    }
  }
  // The area fill in blue over the square, its sides picked one by one, a right click
  // closing the region; the command left running.
  void OutlineSquare() {
    driver->AnswerDialog(10218, ColourFill(0x0000FF));
    driver->Start(10218);
    for (FPoint p : {FPoint{5, 0}, FPoint{10, 5}, FPoint{5, 10}, FPoint{0, 5}}) driver->Click(p.x, p.y);
    driver->RightClick(20, 20);
  }
  void FillSquareThroughSteps() {
    OutlineSquare();
    Finish();
  }
  // The pieces shown as they were before.
  void ExpectShown(const CIntArray& before) {
    CIntArray after;
    C().SaveShownPieces(after);
    ASSERT_EQ(after.GetSize(), before.GetSize());
    for (int i = 0; i < before.GetSize(); ++i) EXPECT_EQ(after.GetAt(i), before.GetAt(i));
  }
  // The elements of a kind in a piece, by number.
  std::vector<int32_t> OfKind(int32_t piece, int16_t kind) {
    std::vector<int32_t> out;
    for (int32_t n = 1; n <= 200; ++n) {
      CShape shape;
      if (C().GetElement(PackElementId(n, piece, 0), shape) != 0 && shape.GetType() == kind) out.push_back(n);
    }
    return out;
  }
  // The colour and boundary count of fill element `number` in the piece; false when it
  // has no fill data there.
  bool FillColour(int32_t number, int32_t piece, int32_t* colour, int16_t* ids) {
    CShape shape;
    int16_t type = 0;
    HeapBlock<void> block;
    if (C().GetElement(PackElementId(number, piece, 0), shape) == 0 || shape.GetGeomData(&type, block.out()) != 0)
      return false;
    const auto* rec = static_cast<const uint8_t*>(block.get());
    *colour = RecI32(rec, FillRec::kColour);
    *ids = RecI16(rec, FillRec::kIdCount);
    return true;
  }
  // A tag naming element `number` of the master piece, picked at p.
  CGeoRef Pick(int32_t number, FPoint p) {
    return g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data), PackElementId(number, pieces[0], 0), nullptr);
  }
  CGeoRef Picks(const std::vector<CGeoRef>& tags) {
    return g_geometry.MakeCompositeFromArray(tags.data(), static_cast<int16_t>(tags.size()));
  }

  // The shrinkage through its steps: the square's sides and the piece's attributes
  // (element 7, picked on its grain line) picked, the dialog's 10 % added; with shrink
  // groups on, the top side picked as a group, its anchor, 20 % of its own, then a
  // right click ending the groups.
  void ShrinkThroughSteps(bool grouped) {
    Square();
    std::vector<uint8_t> block(PieceRec::kSize, 0);
    for (size_t k = 0; k < pieces.size(); ++k) {
      const float d = static_cast<float>(k);
      const float p[6] = {d + 3, 2, d + 3, 8, d + 4, 5};
      data.Place(7, pieces[k], 1, kGeomPieceInfo, p, block.data());
    }
    C().SetStepFamily(ActionFamily::kRecordBranch, &branches);
    driver->AnswerDialog(16085, ShrinkRecord(0, 10, 10, grouped));
    driver->AnswerDialog(16091, ShrinkRecord(0, 20, 20, false));
    driver->Start(16085);
    for (FPoint p : {FPoint{5, 0}, FPoint{10, 5}, FPoint{5, 10}, FPoint{0, 5}, FPoint{3, 5}}) driver->Click(p.x, p.y);
    driver->RightClick(20, 20);
    if (grouped) {
      driver->Click(5, 10.5f);
      driver->RightClick(20, 20);
      driver->Click(5, 14);
      driver->RightClick(20, 20);
    }
    Finish();
    EXPECT_FALSE(driver->RanAway());
    C().SetStepFamily(ActionFamily::kRecordBranch, nullptr);
  }
  // Element 7's attribute block in the piece.
  std::vector<uint8_t> InfoBlock(int32_t piece) {
    CShape shape;
    int16_t type = 0;
    HeapBlock<void> b;
    if (C().GetElement(PackElementId(7, piece, 0), shape) == 0 || shape.GetGeomData(&type, b.out()) != 0 || !b) return {};
    const auto* r = static_cast<const uint8_t*>(b.get());
    return std::vector<uint8_t>(r, r + PieceRec::kSize);
  }

  CCommandTable table;
  TestPattern data;
  std::vector<int32_t> pieces;
  std::unique_ptr<CCommandDriver> driver;
  CCommandGroups groups;
  CTestWindows windows;
  CRecordBranchSteps branches;

 private:
  int16_t m_apply = 0;
};

// Four lines meeting at their ends, picked one by one and closed with a right click:
// one fill (kind 41) in each size under one number, naming the four lines, and the
// same after the pattern is saved and read back.
TEST_F(FillShrinkCommandsTest, AnAreaFillOverFourLinesInThreeSizes) {
  Square();
  FillSquareThroughSteps();
  EXPECT_FALSE(driver->RanAway());
  const std::vector<int32_t> fills = OfKind(pieces[0], kGeomFill);
  ASSERT_EQ(fills.size(), 1u);
  const auto check = [&](CPatternData& pattern) {
    for (int32_t piece : pieces) {
      SCOPED_TRACE(piece);
      const CPieceElement* e = pattern.FindPieceElement(piece, fills[0]);
      ASSERT_NE(e, nullptr);
      int16_t type = 0;
      HeapBlock<void> block;
      ASSERT_EQ(e->GetGeomData(&type, block.out()), 0);
      ASSERT_EQ(type, kGeomFill);
      const auto* rec = static_cast<const uint8_t*>(block.get());
      EXPECT_EQ(RecI16(rec, FillRec::kIdCount), 4);
      std::vector<int32_t> numbers;
      for (size_t k = 0; k < 4; ++k) numbers.push_back(RecI32(rec, FillRec::kIds + 4 * k));
      std::sort(numbers.begin(), numbers.end());
      EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 3, 4}));
      EXPECT_EQ(RecI16(rec, FillRec::kStyle), 3);
      EXPECT_EQ(RecI32(rec, FillRec::kColour), 0x0000FF);
    }
  };
  check(data);
  const std::string bytes = WrittenToMemory([&](CFileStream& out) { return data.CPatternData::Write(out); });
  CParametricPattern again;
  CFileStream in;
  in.OpenBytes(bytes.data(), bytes.size());
  ASSERT_EQ(again.CPatternData::Read(in), 0);
  check(again);
  EXPECT_EQ(WrittenToMemory([&](CFileStream& out) { return again.CPatternData::Write(out); }), bytes);
}

// A fill needs its dialog's record; a piece fill without one leaves the fill's own
// settings alone (zeros would wipe its colour), and one with it changes them.
TEST_F(FillShrinkCommandsTest, APieceFillChangesTheSettingsOnlyFromItsRecord) {
  Square();
  FillSquareThroughSteps();
  const std::vector<int32_t> fills = OfKind(pieces[0], kGeomFill);
  ASSERT_EQ(fills.size(), 1u);
  const auto colour = [&](int32_t piece) {
    int32_t c = 0;
    int16_t ids = 0;
    if (!FillColour(fills[0], piece, &c, &ids)) return -1;
    return ids == 4 ? c : -2;
  };
  std::remove(CParRecord::PathOf(10220).c_str());
  CGeoRef refs[20];
  refs[0] = Picks({Pick(fills[0], {1, 1})});
  EXPECT_EQ(C().ExecuteGroup(1, 1, 19, refs), 6);
  for (int32_t piece : pieces) EXPECT_EQ(colour(piece), 0x0000FF) << piece;
  CParRecord red(792);
  red.Bytes() = ColourFill(0xFF0000);
  ASSERT_TRUE(red.Write(10220));
  EXPECT_EQ(C().ExecuteGroup(1, 1, 19, refs), 2);
  for (int32_t piece : pieces) EXPECT_EQ(colour(piece), 0xFF0000) << piece;
}

// The region chained for the fill in the size shown is the draw tool's: its numbers
// in chain order, its outline's points and the reference point, the outline's first.
// A piece fill chains the fill's boundary again there; when it no longer closes, the
// fill is picked again and nothing changes.
TEST_F(FillShrinkCommandsTest, TheFillsRegionIsChainedInTheSizeShownAndAPieceFillOverABrokenOneAsksAgain) {
  Square();
  FillSquareThroughSteps();
  std::vector<int32_t> numbers;
  for (int i = 0; i < g_drawTool.m_numbers.GetSize(); ++i) numbers.push_back(g_drawTool.m_numbers.GetAt(i));
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 3, 4}));
  ASSERT_GE(g_drawTool.m_points.GetSize(), 4);
  for (int i = 0; i < g_drawTool.m_points.GetSize(); ++i) {
    const FPoint p = g_drawTool.m_points[i];
    EXPECT_TRUE((p.x == 0 || p.x == 10) && (p.y == 0 || p.y == 10)) << p.x << "," << p.y;
  }
  EXPECT_EQ(g_drawTool.m_lastPoint.x, g_drawTool.m_points[0].x);
  EXPECT_EQ(g_drawTool.m_lastPoint.y, g_drawTool.m_points[0].y);

  const std::vector<int32_t> fills = OfKind(pieces[0], kGeomFill);
  ASSERT_EQ(fills.size(), 1u);
  const auto colour = [&](int32_t piece) {
    int32_t c = 0;
    int16_t ids = 0;
    return FillColour(fills[0], piece, &c, &ids) ? c : -1;
  };
  // The right side of the size shown cut short: its boundary leaves a gap.
  const auto rightSide = [&](float top) {
    const auto geom = LineGeom(10, 0, 10, top);
    HeapBlock<float> points;
    HeapBlock<void> second;
    CShape side;
    ASSERT_EQ(C().GetElement(PackElementId(2, pieces[0], 0), side) != 0, true);
    ASSERT_EQ(geom->CopyPoints(points.out(), second.out()), 0);
    ASSERT_EQ(side.SetGeometry(kGeomLine, points.get(), second.get()), 0);
    ASSERT_NE(C().UpdateElement(kUpdateGeometry, PackElementId(2, pieces[0], 0), side), 0);
  };
  rightSide(6);
  driver->AnswerDialog(10220, ColourFill(0xFF0000));
  driver->Start(10220);
  CGeoRef refs[20];
  refs[0] = Picks({Pick(fills[0], {5, 5})});
  CCommandScript* script = C().GetCurrentScript();
  ASSERT_NE(script, nullptr);
  script->m_nextStep = 0;
  RegionStep(g_drawTool, C(), *script, 10220, 1, 4, 0, refs);
  EXPECT_EQ(script->m_nextStep, 0) << "back at picking the fill";
  // Closed again, the step goes on.
  rightSide(10);
  RegionStep(g_drawTool, C(), *script, 10220, 1, 4, 0, refs);
  EXPECT_EQ(script->m_nextStep, 4);
  Finish();
  // The area fill's own step refuses a region that leaves a gap in the size shown.
  rightSide(6);
  driver->Start(10218);
  script = C().GetCurrentScript();
  ASSERT_NE(script, nullptr);
  CGeoRef region[20];
  region[8] = Picks({Pick(1, {5, 0}), Pick(2, {10, 3}), Pick(3, {5, 10}), Pick(4, {0, 5})});
  RegionStep(g_drawTool, C(), *script, 10218, 4, 7, 1, region);
  EXPECT_EQ(script->m_nextStep, 1) << "back at the boundary pick";
  rightSide(10);
  RegionStep(g_drawTool, C(), *script, 10218, 4, 7, 1, region);
  EXPECT_EQ(script->m_nextStep, 7);
  Finish();
  for (int32_t piece : pieces) EXPECT_EQ(colour(piece), 0x0000FF) << piece;
}

// A 200 x 100 picture into a box of 10 is 10 wide and 5 high, centred vertically; a
// file that is no picture is refused and nothing goes in.
TEST_F(FillShrinkCommandsTest, APictureKeepsItsProportionsInItsBox) {
  const std::string path = std::string(g_folders.Path(CDataFolders::kPar)) + "/wide.bmp";
  struct Row {
    const char* name;
    std::string bytes;
    bool inserted;
  };
  const Row rows[] = {{"200 x 100", BmpBytes(200, 100), true}, {"no picture", "hello, not a picture", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    {
      std::ofstream out(path, std::ios::binary);
      out << row.bytes;
    }
    windows.answer = path;
    const size_t before = OfKind(pieces[0], kGeomPicture).size();
    driver->Start(10223);
    driver->Click(0, 0);
    driver->Click(10, 10);
    Finish();
    const std::vector<int32_t> pictures = OfKind(pieces[0], kGeomPicture);
    ASSERT_EQ(pictures.size(), before + (row.inserted ? 1 : 0));
    if (!row.inserted) continue;
    CShape shape;
    ASSERT_NE(C().GetElement(PackElementId(pictures.back(), pieces[0], 0), shape), 0);
    float box[8] = {};
    ASSERT_GE(shape.GetPoints(box), 2);
    EXPECT_NEAR(box[0], 0, kTol);
    EXPECT_NEAR(box[1], 2.5f, kTol);
    EXPECT_NEAR(box[2], 10, kTol);
    EXPECT_NEAR(box[3], 7.5f, kTol);
  }
  std::remove(path.c_str());
}

// The shrinkage dialog's way 0 at 5 % with one group at 10 %: the piece's block holds
// 1.05 and the group's 1.10; removing it gives back the geometry and clears the
// fields. Lines 1-4 are the square, 5 a line from its corner (10, 10) to (14, 10),
// the group, anchored at (10, 10); 6 a line from (14, 10) to (14, 14), its outside
// neighbour.
TEST_F(FillShrinkCommandsTest, ShrinkageWithAGroupIsRecordedAndTakenOff) {
  Square();
  std::vector<uint8_t> block(PieceRec::kSize, 0);
  for (size_t k = 0; k < pieces.size(); ++k) {
    const float d = static_cast<float>(k);
    data.Place(5, pieces[k], 1, *LineGeom(d + 10, 10, d + 14, 10));
    data.Place(6, pieces[k], 1, *LineGeom(d + 14, 10, d + 14, 14));
    const float p[6] = {d + 2, 2, d + 2, 8, d + 3, 5};
    data.Place(7, pieces[k], 1, kGeomPieceInfo, p, block.data());
  }
  const auto geometry = [&] {
    std::vector<float> all;
    for (int32_t piece : pieces)
      for (int32_t n = 1; n <= 6; ++n) {
        CShape shape;
        float p[16] = {};
        if (C().GetElement(PackElementId(n, piece, 0), shape) != 0) shape.GetPoints(p);
        all.insert(all.end(), p, p + 6);
      }
    return all;
  };
  const std::vector<float> before = geometry();
  CParRecord shrink(108);
  shrink.Bytes() = ShrinkRecord(0, 5, 5, true);
  ASSERT_TRUE(shrink.Write(16085));
  CParRecord passes(108);
  RecSetI16(passes.Bytes().data(), 44, 1);
  RecSetI16(passes.Bytes().data(), 46, 1);
  RecSetF32(passes.Bytes().data(), 66, 10);
  RecSetF32(passes.Bytes().data(), 86, 10);
  ASSERT_TRUE(passes.Write(16091));
  CDesignController& c = C();
  CGeoRef refs[20];
  std::vector<CGeoRef> all;
  for (int32_t n = 1; n <= 7; ++n) all.push_back(Pick(n, {0, 0}));
  refs[0] = Picks(all);
  refs[3] = Picks({Pick(5, {12, 10})});
  CGeoRef anchor = c.GetFormula()->BuildFixTag(&c, {10, 10});
  refs[4] = Picks({anchor});
  ASSERT_EQ(c.ExecuteGroup(2, 5, 14, refs), 2);
  const auto info = [&](int32_t piece) {
    CShape shape;
    int16_t type = 0;
    HeapBlock<void> b;
    std::vector<uint8_t> out;
    if (C().GetElement(PackElementId(7, piece, 0), shape) != 0 && shape.GetGeomData(&type, b.out()) == 0 && b) {
      const auto* r = static_cast<const uint8_t*>(b.get());
      out.assign(r, r + PieceRec::kSize);
    }
    return out;
  };
  {
    const std::vector<uint8_t> rec = info(pieces[0]);
    ASSERT_EQ(rec.size(), PieceRec::kSize);
    EXPECT_NEAR(RecF32(rec.data(), 534), 1.05f, kTol);
    EXPECT_NEAR(RecF32(rec.data(), 538), 1.05f, kTol);
    EXPECT_EQ(RecI16(rec.data(), 542), 1);
    EXPECT_EQ(RecI16(rec.data(), 544), 1);
    EXPECT_EQ(GetElementIdNumber(RecI32(rec.data(), 554)), 5);
    EXPECT_NEAR(RecF32(rec.data(), 754), 1.10f, kTol);
    EXPECT_NEAR(RecF32(rec.data(), 774), 1.10f, kTol);
    // The neighbour still meets the group's member.
    CShape member, neighbour;
    float m[16] = {}, n[16] = {};
    ASSERT_NE(C().GetElement(PackElementId(5, pieces[0], 0), member), 0);
    ASSERT_NE(C().GetElement(PackElementId(6, pieces[0], 0), neighbour), 0);
    member.GetPoints(m);
    neighbour.GetPoints(n);
    EXPECT_NEAR(m[2], n[0], 1e-3f);
    EXPECT_NEAR(m[3], n[1], 1e-3f);
  }
  CGeoRef off[20];
  off[0] = Picks(all);
  ASSERT_EQ(c.ExecuteGroup(2, 5, 15, off), 2);
  const std::vector<float> after = geometry();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(after[i], before[i], kTol) << i;
  for (int32_t piece : pieces) {
    const std::vector<uint8_t> rec = info(piece);
    ASSERT_EQ(rec.size(), PieceRec::kSize);
    EXPECT_EQ(RecF32(rec.data(), 534), 0.0f);
    EXPECT_EQ(RecF32(rec.data(), 538), 0.0f);
    EXPECT_EQ(RecI16(rec.data(), 542), 0);
    EXPECT_EQ(RecI16(rec.data(), 544), 0);
  }
}

// The area fill, the region transfer and the picture once each on the sample bodice,
// over a rectangle drawn beside it: each changes the pattern, and one undo gives back
// its bytes.
TEST_F(FillShrinkCommandsTest, EachRunsOnTheSampleAndOneUndoGivesBackItsBytes) {
  const std::string bmp = std::string(g_folders.Path(CDataFolders::kPar)) + "/square.bmp";
  {
    std::ofstream out(bmp, std::ios::binary);
    out << BmpBytes(40, 40);
  }
  struct Click {
    char kind;
    float x, y;
  };
  struct Row {
    int32_t command;
    std::vector<Click> clicks;
    int16_t made;   // the kind it makes
    int least;      // how many of them there are at least afterwards
    int16_t dialog = 0;
    std::vector<uint8_t> record = {};
  };
  const std::vector<Click> edges = {{'P', 32, 20}, {'P', 34, 22}, {'P', 32, 24}, {'P', 30, 22}, {'R', 20, 22}};
  std::vector<Click> transfer = edges;
  transfer.push_back({'P', 25, 22});
  const Row rows[] = {
      {10218, edges, kGeomFill, 1, 10218, ColourFill(0x00FF00)},
      // The rectangle's four sides and their four copies.
      {10221, transfer, kGeomLine, 8},
      {10223, {{'P', 30.5f, 20.5f}, {'P', 33.5f, 23.5f}}, kGeomPicture, 1},
  };
  windows.answer = bmp;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    CParametricPattern bodice;
    CFileStream in;
    ASSERT_TRUE(in.Open((std::string(VK_TEST_PROGRAM_DIR) + "/Data/Bodice.pac").c_str(), 0, false));
    ASSERT_EQ(bodice.Read(in), 0);
    in.Close();
    CCommandDriver run(bodice, table);
    groups.Register(run.Controller());
    run.Controller().SetToolSteps(&ToolStepsPort());
    run.Start(10209);
    run.Click(30, 20);
    run.Click(34, 24);
    while (run.Controller().GetCurrentScript() != nullptr) run.Controller().EndCommand();
    const auto bytes = [&] { return WrittenToMemory([&](CFileStream& out) { return bodice.CPatternData::Write(out); }); };
    const std::string before = bytes();
    if (row.dialog != 0) run.AnswerDialog(row.dialog, row.record);
    run.Start(row.command);
    for (const Click& click : row.clicks) {
      if (click.kind == 'P') run.Click(click.x, click.y);
      if (click.kind == 'R') run.RightClick(click.x, click.y);
    }
    EXPECT_FALSE(run.RanAway());
    while (run.Controller().GetCurrentScript() != nullptr) run.Controller().EndCommand();
    const std::string after = bytes();
    EXPECT_TRUE(after != before) << "the command changed nothing";
    int made = 0;
    for (int32_t n = 1; n <= bodice.GetMaxElementNumber(); ++n) {
      CShape shape;
      if (run.Controller().GetElement(PackElementId(n, bodice.GetMasterPiece(), 0), shape) != 0 &&
          shape.GetType() == row.made)
        ++made;
    }
    EXPECT_GE(made, row.least) << "what the command makes is not there";
    ASSERT_TRUE(bodice.CanUndo());
    bodice.Undo();
    EXPECT_TRUE(bytes() == before) << "one undo does not give back the bytes";
  }
  groups.Register(C());
  std::remove(bmp.c_str());
}

// The region transfer through its steps: the square's sides picked one by one, a
// right click closing it, a click where its centre goes. Line 5 runs from inside the
// square out through its right side: only its inside part is copied. Every size gets
// the copies moved by the master's displacement, (5, 5) to (25, 15), under one
// number each.
TEST_F(FillShrinkCommandsTest, ARegionTransferThroughItsSteps) {
  Square();
  for (size_t k = 0; k < pieces.size(); ++k) {
    const float d = static_cast<float>(k);
    data.Place(5, pieces[k], 1, *LineGeom(d + 5, 5, d + 15, 5));
  }
  driver->Start(10221);
  for (FPoint p : {FPoint{5, 0}, FPoint{10, 2}, FPoint{5, 10}, FPoint{0, 5}}) driver->Click(p.x, p.y);
  driver->RightClick(-3, 20);
  driver->Click(25, 15);
  Finish();
  EXPECT_FALSE(driver->RanAway());
  const auto numberOf = [&](int32_t piece, float x1, float y1, float x2, float y2) {
    for (int32_t n : OfKind(piece, kGeomLine)) {
      CShape shape;
      float p[4] = {};
      C().GetElement(PackElementId(n, piece, 0), shape);
      shape.GetPoints(p);
      const auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
      if ((near(p[0], x1) && near(p[1], y1) && near(p[2], x2) && near(p[3], y2)) ||
          (near(p[0], x2) && near(p[1], y2) && near(p[2], x1) && near(p[3], y1)))
        return n;
    }
    return 0;
  };
  int32_t bottom = 0, inside = 0;
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE(k);
    const float d = static_cast<float>(k);
    const int32_t b = numberOf(pieces[k], d + 20, 10, d + 30, 10), i = numberOf(pieces[k], d + 25, 15, d + 30, 15);
    EXPECT_GT(b, 5);
    EXPECT_GT(i, 5);
    if (k == 0) bottom = b, inside = i;
    EXPECT_EQ(b, bottom);
    EXPECT_EQ(i, inside);
    EXPECT_EQ(numberOf(pieces[k], d + 30, 15, d + 35, 15), 0) << "the part outside is not copied";
  }
}

// Without shrink groups the block records 1.1 across and along in every size and no
// group.
TEST_F(FillShrinkCommandsTest, ShrinkageThroughItsSteps) {
  ShrinkThroughSteps(false);
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    const std::vector<uint8_t> rec = InfoBlock(piece);
    ASSERT_EQ(rec.size(), PieceRec::kSize);
    EXPECT_NEAR(RecF32(rec.data(), 534), 1.1f, kTol);
    EXPECT_NEAR(RecF32(rec.data(), 538), 1.1f, kTol);
    EXPECT_EQ(RecI16(rec.data(), 542), 0);
  }
}

// With shrink groups on: one group of one member at 1.2.
TEST_F(FillShrinkCommandsTest, ShrinkageWithAGroupThroughItsSteps) {
  ShrinkThroughSteps(true);
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    const std::vector<uint8_t> rec = InfoBlock(piece);
    ASSERT_EQ(rec.size(), PieceRec::kSize);
    EXPECT_NEAR(RecF32(rec.data(), 534), 1.1f, kTol);
    EXPECT_EQ(RecI16(rec.data(), 542), 1);
    EXPECT_EQ(RecI16(rec.data(), 544), 1);
    EXPECT_EQ(GetElementIdNumber(RecI32(rec.data(), 554)), 3);
    EXPECT_NEAR(RecF32(rec.data(), 754), 1.2f, kTol);
  }
}

// A region that does not close in one size (its right side there stops short of the
// top) says so once, with only that size shown meanwhile and the sizes shown before
// shown again, and goes back to picking; no fill is made.
TEST_F(FillShrinkCommandsTest, ARegionThatDoesNotCloseInASizeSaysSoAndPickingGoesOn) {
  Square(7);
  CIntArray shownBefore;
  C().SaveShownPieces(shownBefore);
  OutlineSquare();
  EXPECT_FALSE(driver->RanAway());
  ASSERT_EQ(driver->MessageBoxes().size(), 1u);
  char text[256] = {};
  g_textTable.Query(1, 21760, text);
  EXPECT_EQ(driver->MessageBoxes()[0], text);
  CCommandScript* script = C().GetCurrentScript();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->m_currentStep, 1) << "back at the boundary pick";
  ExpectShown(shownBefore);
  Finish();
  for (int32_t piece : pieces) EXPECT_TRUE(OfKind(piece, kGeomFill).empty()) << piece;
}

// With a view to pick in, the size where the region does not close is shown alone
// while the user picks its missing pieces there (the upper part of its right side in
// two, 5 and 6): the region takes them in, the command goes on to the fill, and every
// size gets its fill. A click beside every element picks nothing and asks again.
TEST_F(FillShrinkCommandsTest, ARegionThatDoesNotCloseTakesWhatIsPickedInThatSize) {
  Square(7);
  data.Place(5, pieces[1], 1, *LineGeom(11, 7, 11, 8));
  data.Place(6, pieces[1], 1, *LineGeom(11, 8, 11, 10));
  CIntArray shownBefore;
  C().SaveShownPieces(shownBefore);
  CQueuedPicks picks(C());
  picks.Answer(11, 7.5f);
  picks.Answer(30, 30);
  picks.Answer(11, 9);
  OutlineSquare();
  EXPECT_FALSE(driver->RanAway());
  EXPECT_EQ(driver->MessageBoxes().size(), 1u);
  EXPECT_EQ(picks.Loops(), 1);
  ExpectShown(shownBefore);
  Finish();
  for (int32_t piece : pieces) EXPECT_EQ(OfKind(piece, kGeomFill).size(), 1u) << piece;
}

}  // namespace
