// The curve commands as the command table has them, run through the headless driver
// with the program's draw and curve tools: the merge's cut in every size of a pattern
// of three and a snapped row point followed in every size, the merge's row kept in its
// history step and given back for every size, the rows a line offers, similar curves
// and a library entry registered and placed, and each command once on the sample
// bodice, one undo giving back its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/RecordLayout.h"
#include "base/Memory.h"
#include "base/SysAttr.h"
#include "commands/CommandGroups.h"
#include "commands/CurveBoardPort.h"
#include "commands/ToolStepsAdapter.h"
#include "control/ParamBranches.h"
#include "control/ToolGeometry.h"
#include "commands/tests/SizedCommands.h"
#include "formula/CommandScript.h"
#include "formula/ConstructionRecords.h"
#include "formula/ConstructionRecords.h"
#include "formula/CurveSet.h"
#include "formula/HistoryStep.h"
#include "formula/StepStack.h"
#include "formula/HistoryStep.h"
#include "formula/ParametricPattern.h"
#include "pattern/Shape.h"
#include "testkit/CommandDriver.h"
#include "testkit/CurveFamilies.h"
#include "testkit/HistoryBytes.h"
#include "testkit/PatternSamples.h"
#include "testkit/ScopedProgramFolder.h"
#include "tools/curve/CurveEditTool.h"
#include "tools/draw/DrawTool.h"
#include "tools/pattern/PatternTool.h"

namespace {

class CurveCommandsTest : public SizedCommandsTest {
 protected:
  void MakeDriver(CPatternData& data) {
    driver = std::make_unique<CCommandDriver>(data, table);
    groups.Tools().draw = &g_drawTool;
    groups.Tools().curve = &g_curveEditTool;
    groups.Register(driver->Controller());
    driver->Controller().SetToolSteps(&ToolStepsPort());
    CIntArray sizes;
    driver->Controller().GetApplySizes(sizes);
    driver->Controller().SetSizeList(sizes);
  }
  // The command started (0: the running one goes on) and fed the inputs.
  void Run(int32_t command, const std::vector<Input>& inputs) {
    if (command != 0) driver->Start(command);
    for (const Input& input : inputs) {
      if (input.kind == 'P') driver->Click(input.x, input.y);
      if (input.kind == 'R') driver->RightClick(input.x, input.y);
      if (input.kind == 'T') driver->Type(input.text);
    }
  }
  void Finish() {
    driver->EndCommands();
  }
  // The element's type and stored points (a curve's control points).
  int16_t Type(int32_t number, int32_t piece) {
    CShape shape;
    return driver->Controller().GetElement(PackElementId(number, piece, 0), shape) != 0 ? shape.GetType() : -1;
  }
  std::vector<FPoint> Points(int32_t number, int32_t piece) {
    CShape shape;
    if (driver->Controller().GetElement(PackElementId(number, piece, 0), shape) == 0) return {};
    int16_t type = 0;
    float* p = nullptr;
    void* second = nullptr;
    shape.CopyPoints(&type, &p, &second);
    const int n = type == kGeomLine ? 2 : second != nullptr ? *static_cast<const int16_t*>(second) : 0;
    std::vector<FPoint> out;
    for (int i = 0; p != nullptr && i < n; ++i) out.push_back({p[2 * i], p[2 * i + 1]});
    FreeMem(p);
    FreeMem(second);
    return out;
  }
  // The sample bodice read into `data`, the driver made over it, and lines
  // (0, 6)-(8, 6) and (8, 6)-(16, 6) drawn end to end.
  void BodiceWithTwoLines(CParametricPattern& data) {
    CFileStream in;
    ASSERT_TRUE(in.Open((std::string(VK_TEST_PROGRAM_DIR) + "/Data/Bodice.pac").c_str(), 0, false));
    ASSERT_EQ(data.Read(in), 0);
    in.Close();
    MakeDriver(data);
    Run(10203, {{'P', 0, 6}, {'P', 8, 14}});
    Finish();
    Run(10203, {{'P', 8, 6}, {'P', 16, 14}});
    Finish();
  }
  // The bodice with its two lines and C (0, 20)-(10, 20) below them.
  void BodiceWithCapLine(CParametricPattern& data) {
    ASSERT_NO_FATAL_FAILURE(BodiceWithTwoLines(data));
    Run(10203, {{'P', 0, 20}, {'P', 10, 24}});
    Finish();
  }
  // 10823 with the two lines picked as the armhole (the first near its start, the
  // second near its end) and C as the sleeve cap, the dialog closed with OK and the
  // cap's option given.
  void RelateArmholeAndCap(uint8_t capOption) {
    std::vector<uint8_t> record(10, 0);
    record[4] = capOption;
    record[8] = 7;
    driver->AnswerDialog(10823, record);
    Run(10823, {{'P', 2, 6}, {'P', 15, 6}, {'R', 15, 6}, {'P', 5, 20}, {'R', 5, 20}});
    EXPECT_FALSE(driver->RanAway());
    Finish();
  }
  // The row the running command offers in its input slot (1-based); a moved point
  // is the clicked point itself, with its tag.
  std::vector<FPoint> OfferedRow(int slot) {
    CCommandScript* script = driver->Controller().GetCurrentScript();
    if (script == nullptr) return {};
    const CGeoRef row = script->m_pickedFirst[slot - 1];
    std::vector<FPoint> out;
    for (int i = 1; i <= CGeometryEngine::GetComponentCount(row); ++i) {
      CExpansion x;
      g_geometry.Expand(g_geometry.GetComponents(row, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), x);
      out.push_back(x.kind == kGeomPoint && x.HasArrays() ? x.First() : FPoint{});
    }
    return out;
  }

  // The point record the running command's history step keeps for a row slot.
  static const CPointRecord* RowRecord(int slot) {
    const CHistoryStep* step = g_stepStack.GetCurrentStep();
    for (int16_t i = 0; i < step->GetRecordCount(); ++i)
      if (step->GetRecord(i)->GetTypeCode() == kRecordPoint && step->GetRecord(i)->GetArgumentIndex() == slot - 1)
        return dynamic_cast<const CPointRecord*>(step->GetRecord(i));
    return nullptr;
  }

  // One size S, the master, holding lines {number, x1, y1, x2, y2}, committed; its id.
  static int32_t OneSizeWithLines(CParametricPattern& data, const std::vector<std::array<float, 5>>& lines) {
    data.GetPieceTable().AddPiece("S");
    const int32_t piece = data.GetPieceTable().GetPieceIdAt(1);
    data.GetPieceTable().SetPieceChecked(piece, 1);
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(piece);
    data.SetMasterPiece(piece);
    for (const auto& l : lines) {
      CShape line;
      line.SetGeometry(kGeomLine, &l[1], nullptr);
      EXPECT_GT(data.AddElement(piece, 1, static_cast<int32_t>(l[0]), line), 0);
    }
    data.CommitJournalStep(0);
    return piece;
  }
  // The first step of `from`'s history replayed on `onto` as the step player replays
  // it (the driver made anew over `onto`).
  void ReplayFirstStep(const CParametricPattern& from, CParametricPattern& onto) {
    ASSERT_EQ(from.GetStepList().GetStepCount(), 1);
    onto.GetStepList().AddCommittedCopy(*from.GetStepList().GetStep(0));
    driver.reset();
    MakeDriver(onto);
    driver->Controller().ReplaySteps(1, 1);
    for (const std::string& note : driver->Controller().GetNotes()) ADD_FAILURE() << note;
  }

  std::unique_ptr<CCommandDriver> driver;
  CCommandGroups groups;
};

void ExpectNear(const FPoint& got, const FPoint& want, float tol) {
  EXPECT_NEAR(got.x, want.x, tol) << "(" << got.x << ", " << got.y << ")";
  EXPECT_NEAR(got.y, want.y, tol) << "(" << got.x << ", " << got.y << ")";
}

// Lines of 10 and 30 end to end, their row's end dragged 4 further: the first line
// ends 11 along the new curve in the size it was edited in; the other sizes fit the
// row between their own chain's ends, so their lines keep their ends.
TEST_F(CurveCommandsTest, JoinMergeCutsInProportionInEverySize) {
  ThreeSizes();
  // Along the view's diagonal: from (-4, -4) in the direction (0.8, 0.6).
  const auto at = [](float t, float shift) { return FPoint{-4 + 0.8f * t + shift, -4 + 0.6f * t}; };
  for (size_t k = 0; k < pieces.size(); ++k) {
    const float d = 0.5f * static_cast<float>(k);
    const FPoint a = at(0, d), b = at(10, d), c = at(40, d);
    sized.Place(1, pieces[k], 1, *LineGeom(a.x, a.y, b.x, b.y));
    sized.Place(2, pieces[k], 1, *LineGeom(b.x, b.y, c.x, c.y));
  }
  MakeDriver(sized);
  const FPoint p1 = at(5, 0), p2 = at(25, 0), end = at(40, 0), moved = at(44, 0);
  Run(10822, {{'P', p1.x, p1.y}, {'P', p2.x, p2.y}, {'R', p2.x, p2.y}, {'T', 0, 0, "3"}});
  const std::vector<FPoint> offered = OfferedRow(6);
  ASSERT_EQ(offered.size(), 3u);
  ExpectNear(offered[2], end, 1e-3f);
  Run(0, {{'P', end.x, end.y}, {'P', moved.x, moved.y}});
  ExpectNear(OfferedRow(6).back(), moved, 1e-3f);
  Run(0, {{'R', moved.x, moved.y}});
  EXPECT_FALSE(driver->RanAway());
  Finish();
  const std::vector<FPoint> first = Points(1, pieces[0]), second = Points(2, pieces[0]);
  ASSERT_EQ(first.size(), 2u);
  // The second keeps the row's middle point: a curve through the cut, it and the end.
  ASSERT_EQ(second.size(), 3u);
  ExpectNear(first[0], at(0, 0), 2e-3f);
  ExpectNear(first[1], at(11, 0), 2e-3f);
  ExpectNear(second[0], at(11, 0), 2e-3f);
  ExpectNear(second[2], at(44, 0), 2e-3f);
  for (size_t k = 1; k < pieces.size(); ++k) {
    SCOPED_TRACE("size " + std::to_string(k));
    const float d = 0.5f * static_cast<float>(k);
    const std::vector<FPoint> f = Points(1, pieces[k]);
    ASSERT_EQ(f.size(), 2u);
    ExpectNear(f[1], at(10, d), 2e-3f);
  }
}

// The join merge keeps its row in the command's history step under the row's input
// (the sixth): the offered points fixed where they are, the dragged end fixed where
// it went, the others keeping their texts. Re-evaluated over the sizes, the step's
// replayed move puts that row, as the first size gives it, into the row's input for
// each of the three sizes.
TEST_F(CurveCommandsTest, TheJoinMergeKeepsItsRowInTheHistoryForEverySize) {
  ThreeSizes();
  const auto at = [](float t) { return FPoint{-4 + 0.8f * t, -4 + 0.6f * t}; };
  for (size_t k = 0; k < pieces.size(); ++k) {
    sized.Place(1, pieces[k], 1, *LineGeom(at(0).x, at(0).y, at(10).x, at(10).y));
    sized.Place(2, pieces[k], 1, *LineGeom(at(10).x, at(10).y, at(40).x, at(40).y));
  }
  MakeDriver(sized);
  const auto fix = [](const FPoint& p) {
    char text[64];
    std::snprintf(text, sizeof text, "FIX(%.4f,%.4f)", p.x, p.y);
    return std::string(text);
  };
  const FPoint p1 = at(5), p2 = at(25), end = at(40), moved = at(44);
  Run(10822, {{'P', p1.x, p1.y}, {'P', p2.x, p2.y}, {'R', p2.x, p2.y}, {'T', 0, 0, "3"}});
  const CPointRecord* row = RowRecord(6);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->GetCount(), 3);
  const std::string offered[3] = {fix(at(0)), fix(at(20)), fix(end)};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(row->GetText(i).value_or(""), offered[i]) << i;

  Run(0, {{'P', end.x, end.y}, {'P', moved.x, moved.y}});
  ASSERT_EQ(RowRecord(6), row);  // the same record, set again
  EXPECT_EQ(row->GetText(0).value_or(""), offered[0]);
  EXPECT_EQ(row->GetText(1).value_or(""), offered[1]);
  EXPECT_EQ(row->GetText(2).value_or(""), fix(moved));

  CGeoRef args[CCommandScript::kPickedRoom];
  g_stepStack.GetCurrentStep()->ReevaluateOverSizes(&driver->Controller(), args, CCommandScript::kPickedRoom);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(args[5]), 3);
  for (uint16_t k = 1; k <= 3; ++k) {
    SCOPED_TRACE("size " + std::to_string(k));
    const std::vector<FPoint> got = RowPoints(g_geometry.GetComponents(args[5], k, k));
    ASSERT_EQ(got.size(), 3u);
    ExpectNear(got[0], at(0), 1e-3f);
    ExpectNear(got[1], at(20), 1e-3f);
    ExpectNear(got[2], moved, 1e-3f);
  }
  Finish();
}

// The distance notches' record (11601): both marks on, widths 0.5, depths 1, the
// texts chained from the picked end, closed with OK.
std::vector<uint8_t> NotchRecord(const std::vector<const char*>& texts) {
  std::vector<uint8_t> r(CPatternTool::kNotchRecordSize, 0);
  RecSetI16(r.data(), 0, 1);
  RecSetI16(r.data(), 2, 1);
  RecSetF32(r.data(), 8, 0.5f);
  RecSetF32(r.data(), 12, 0.5f);
  RecSetF32(r.data(), 16, 1.0f);
  RecSetF32(r.data(), 20, 1.0f);
  RecSetI16(r.data(), 26, static_cast<int16_t>(texts.size()));
  for (size_t k = 0; k < texts.size(); ++k) std::memcpy(r.data() + 28 + 80 * k, texts[k], std::strlen(texts[k]));
  RecSetI16(r.data(), 4828, 1);
  RecSetI16(r.data(), 4876, 7);
  return r;
}

// Lines of 10 and 30 end to end, notches at 8 on the first and at 1 and 5 on the
// second (11 and 15 from the chain's start), the row's end dragged 4 further: the
// notches keep their distances from the chain's start along the new lines (8; the
// second's start, since 11 is where the first now ends; 4), drawn where their
// records put them. The other sizes keep their lines' lengths, so their notches stay.
TEST_F(CurveCommandsTest, NotchesKeepTheirDistanceFromTheChainsStartThroughAJoinMerge) {
  ThreeSizes();
  const auto at = [](float t, float shift) { return FPoint{-4 + 0.8f * t + shift, -4 + 0.6f * t}; };
  const auto side = [&](float t) { return FPoint{at(t, 0).x - 1.8f, at(t, 0).y + 2.4f}; };
  for (size_t k = 0; k < pieces.size(); ++k) {
    const float d = 0.5f * static_cast<float>(k);
    const FPoint a = at(0, d), b = at(10, d), c = at(40, d);
    sized.Place(1, pieces[k], 1, *LineGeom(a.x, a.y, b.x, b.y));
    sized.Place(2, pieces[k], 1, *LineGeom(b.x, b.y, c.x, c.y));
  }
  groups.Tools().pattern = &g_patternTool;
  MakeDriver(sized);
  const auto notches = [&](float near, const std::vector<const char*>& texts) {
    driver->AnswerDialog(11601, NotchRecord(texts));
    const FPoint pick = at(near, 0), s = side(near);
    Run(11601, {{'P', pick.x, pick.y}, {'R', pick.x, pick.y}, {'P', s.x, s.y}});
    Finish();
  };
  notches(2, {"8"});
  notches(13, {"1", "4"});
  const FPoint p1 = at(5, 0), p2 = at(25, 0), end = at(40, 0), moved = at(44, 0);
  Run(10822, {{'P', p1.x, p1.y}, {'P', p2.x, p2.y}, {'R', p2.x, p2.y}, {'T', 0, 0, "3"}});
  Run(0, {{'P', end.x, end.y}, {'P', moved.x, moved.y}, {'R', moved.x, moved.y}});
  EXPECT_FALSE(driver->RanAway());
  Finish();

  struct Want {
    int32_t host;
    float distance;  // from the host's start
    float along;     // from the chain's start, in the edited size
  };
  const Want wants[] = {{1, 8, 8}, {2, 0, 11}, {2, 4, 15}};
  const Want kept[] = {{1, 8, 0}, {2, 1, 0}, {2, 5, 0}};
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE("size " + std::to_string(k));
    struct Found {
      int32_t host;
      FPoint anchor;
      std::vector<uint8_t> record;
    };
    std::vector<Found> found;
    for (int32_t n = 3; n <= sized.GetMaxElementNumber(); ++n) {
      CShape shape;
      MarkShape mark;
      if (driver->Controller().GetElement(PackElementId(n, pieces[k], 0), shape) == 0 || !mark.Read(shape)) continue;
      found.push_back({GetElementIdNumber(RecI32(mark.Bytes(), Mark37Rec::kId1)), mark.Anchor(),
                       std::vector<uint8_t>(mark.Bytes(), mark.Bytes() + Mark37Rec::kSize)});
    }
    ASSERT_EQ(found.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      const Want& want = k == 0 ? wants[i] : kept[i];
      const uint8_t* r = found[i].record.data();
      EXPECT_EQ(found[i].host, want.host) << "notch " << i;
      EXPECT_EQ(RecI16(r, Mark37Rec::kEnd), 1) << "notch " << i;
      EXPECT_NEAR(RecF32(r, Mark37Rec::kDistance), want.distance, 2e-3f) << "notch " << i;
      if (k == 0) ExpectNear(found[i].anchor, at(want.along, 0), 2e-3f);
    }
  }
}

// A row point moved with the middle snap onto line 5: in every size the merged curve
// passes that size's middle of line 5 (the point's tag names it), not the place the
// chain's ends alone would carry it to.
TEST_F(CurveCommandsTest, ARowPointSnappedToAMiddleFollowsItInEverySize) {
  ThreeSizes();
  // Size k: lines of 8 + k and 16 + k end to end along y = 0, line 5 at y = 8 with
  // its middle at 5 + 2k.
  for (size_t k = 0; k < pieces.size(); ++k) {
    const float f = static_cast<float>(k);
    sized.Place(1, pieces[k], 1, *LineGeom(0, 0, 8 + f, 0));
    sized.Place(2, pieces[k], 1, *LineGeom(8 + f, 0, 24 + 2 * f, 0));
    sized.Place(5, pieces[k], 1, *LineGeom(0, 8, 10 + 4 * f, 8));
  }
  MakeDriver(sized);
  Run(10822, {{'P', 4, 0}, {'P', 20, 0}, {'R', 20, 0}, {'T', 0, 0, "5"}});
  ASSERT_EQ(OfferedRow(6).size(), 5u);
  // The row's middle point (12, 0) picked, then the middle snap and a click on line 5.
  Run(0, {{'P', 12, 0}});
  Run(13114, {});
  Run(0, {{'P', 3, 8}});
  ExpectNear(OfferedRow(6)[2], {5, 8}, 1e-3f);
  // The history keeps the text that places it.
  ASSERT_NE(RowRecord(6), nullptr);
  EXPECT_EQ(RowRecord(6)->GetText(2).value_or("").rfind("MID", 0), 0u) << RowRecord(6)->GetText(2).value_or("");
  Run(0, {{'R', 5, 8}});
  EXPECT_FALSE(driver->RanAway());
  Finish();
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE("size " + std::to_string(k));
    const FPoint middle{5 + 2 * static_cast<float>(k), 8};
    bool through = false;
    for (int32_t n : {1, 2})
      for (const FPoint& p : Points(n, pieces[k])) through = through || std::hypot(p.x - middle.x, p.y - middle.y) < 2e-3f;
    EXPECT_TRUE(through) << "no control point at line 5's middle";
  }
}

// The same join merge, its row's middle snapped to line 5's middle, replayed as the
// step player replays a history onto a pattern in which line 5 is longer: the merged
// curve passes line 5's new middle and keeps the chain's ends.
TEST_F(CurveCommandsTest, AReplayedJoinMergeFollowsTheMiddleItsRowPointWasSnappedTo) {
  const auto lines = [](float line5) {
    return std::vector<std::array<float, 5>>{{1, 0, 0, 8, 0}, {2, 8, 0, 24, 0}, {5, 0, 8, line5, 8}};
  };
  const auto passes = [&](int32_t piece, const FPoint& at) {
    for (int32_t n : {1, 2})
      for (const FPoint& p : Points(n, piece))
        if (std::hypot(p.x - at.x, p.y - at.y) < 2e-3f) return true;
    return false;
  };
  CParametricPattern recorded;
  const int32_t piece = OneSizeWithLines(recorded, lines(10));
  MakeDriver(recorded);
  Run(10822, {{'P', 4, 0}, {'P', 20, 0}, {'R', 20, 0}, {'T', 0, 0, "5"}});
  Run(0, {{'P', 12, 0}});
  Run(13114, {});
  Run(0, {{'P', 3, 8}, {'R', 5, 8}});
  EXPECT_FALSE(driver->RanAway());
  Finish();
  EXPECT_TRUE(passes(piece, {5, 8}));

  CParametricPattern changed;
  ASSERT_EQ(OneSizeWithLines(changed, lines(14)), piece);
  ASSERT_NO_FATAL_FAILURE(ReplayFirstStep(recorded, changed));
  EXPECT_TRUE(passes(piece, {7, 8})) << "no control point at line 5's new middle";
  const std::vector<FPoint> first = Points(1, piece), second = Points(2, piece);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  ExpectNear(first.front(), {0, 0}, 2e-3f);
  ExpectNear(second.back(), {24, 0}, 2e-3f);
}

// Each recorded merge replayed onto the input it was recorded on gives what its run
// gave: the history holds everything the merge needs.
TEST_F(CurveCommandsTest, EachRecordedMergeReplayedOnItsOwnInputGivesWhatItsRunGave) {
  struct Row {
    int32_t command;
    std::vector<std::array<float, 5>> lines;
    std::vector<Input> inputs;
  };
  const std::vector<std::array<float, 5>> chain{{1, 0, 0, 8, 0}, {2, 8, 0, 24, 0}};
  const std::vector<std::array<float, 5>> corner{
      {1, 20, 20, 10, 20}, {2, 20, 20, 20, 10}, {3, 0, 0, 10, 0}, {4, 0, 0, 0, -10}};
  const std::vector<Input> cornerInputs{{'P', 15, 20}, {'P', 20, 15}, {'P', 5, 0}, {'P', 0, -3},
                                        {'T', 0, 0, "0"}, {'T', 0, 0, "5"}, {'R', 5, 5}};
  const Row rows[] = {
      {10822, chain, {{'P', 4, 0}, {'P', 20, 0}, {'R', 20, 0}, {'T', 0, 0, "5"}, {'P', 12, 0}, {'P', 12, 3}, {'R', 12, 3}}},
      {10835, corner, cornerInputs},
      {10837, corner, cornerInputs},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    CParametricPattern recorded;
    const int32_t piece = OneSizeWithLines(recorded, row.lines);
    MakeDriver(recorded);
    Run(row.command, row.inputs);
    EXPECT_FALSE(driver->RanAway());
    Finish();
    std::vector<std::vector<FPoint>> run;
    for (int32_t n = 1; n <= recorded.GetMaxElementNumber(); ++n) run.push_back(Points(n, piece));
    std::vector<std::vector<FPoint>> drafted;
    for (const auto& l : row.lines) drafted.push_back({{l[1], l[2]}, {l[3], l[4]}});
    run.resize(std::max(run.size(), drafted.size()));
    EXPECT_NE(std::vector<std::vector<FPoint>>(run.begin(), run.begin() + static_cast<long>(drafted.size())), drafted)
        << "the run changed nothing";

    CParametricPattern again;
    OneSizeWithLines(again, row.lines);
    ASSERT_NO_FATAL_FAILURE(ReplayFirstStep(recorded, again));
    for (int32_t n = 1; n <= static_cast<int32_t>(run.size()); ++n) {
      SCOPED_TRACE("element " + std::to_string(n));
      const std::vector<FPoint> replayed = Points(n, piece);
      ASSERT_EQ(replayed.size(), run[static_cast<size_t>(n - 1)].size());
      for (size_t i = 0; i < replayed.size(); ++i) ExpectNear(replayed[i], run[static_cast<size_t>(n - 1)][i], 2e-3f);
    }
  }
}

// A line offers one row point about every 8 units, at least two; one too short to
// work on cannot be picked, and the command ends.
TEST_F(CurveCommandsTest, ALineOffersARowByItsLength) {
  struct Row {
    const char* name;
    float length;
    size_t points;  // 0: the pick fails
  };
  static const Row kRows[] = {{"20 long: four", 20, 4}, {"3 long: two", 3, 2}, {"0.005 long: none", 0.005f, 0}};
  ThreeSizes();
  // Each line on its own level, y = 2 x its number.
  for (size_t i = 0; i < std::size(kRows); ++i) {
    const float y = 2.0f * static_cast<float>(i + 1);
    sized.Place(static_cast<int32_t>(i + 1), pieces[0], 1, *LineGeom(0, y, kRows[i].length, y));
  }
  MakeDriver(sized);
  for (size_t i = 0; i < std::size(kRows); ++i) {
    const Row& row = kRows[i];
    SCOPED_TRACE(row.name);
    Run(10813, {{'P', row.length / 2, 2.0f * static_cast<float>(i + 1)}});
    const std::vector<FPoint> offered = OfferedRow(5);
    ASSERT_EQ(offered.size(), row.points);
    if (!offered.empty()) ExpectNear(offered.back(), {row.length, 2.0f * static_cast<float>(i + 1)}, 1e-3f);
    if (row.points == 0) {
      EXPECT_EQ(driver->Controller().GetCurrentScript(), nullptr) << "the command goes on";
    }
    Finish();
  }
}

// Dragging a row point and finishing reshapes the line into the curve through the row
// in every size; each size keeps its own element number.
TEST_F(CurveCommandsTest, AReshapedLineBecomesTheCurveThroughItsRow) {
  ThreeSizes();
  for (int32_t piece : pieces) sized.Place(1, piece, 1, *LineGeom(0, 0, 24, 0));
  MakeDriver(sized);
  Run(10813, {{'P', 9, 0}});
  ASSERT_EQ(OfferedRow(5).size(), 5u);
  Run(0, {{'P', 6, 0}, {'P', 6, 4}, {'R', 6, 4}});
  Finish();
  for (int32_t piece : pieces) {
    ASSERT_EQ(Type(1, piece), kGeomSmoothCurve);
    const std::vector<FPoint> p = Points(1, piece);
    ASSERT_EQ(p.size(), 5u);
    ExpectNear(p[1], {6, 4}, 1e-3f);
    ExpectNear(p[4], {24, 0}, 1e-3f);
  }
}

// The reference copied onto a line twice its length is scaled by 2 about the line's
// start.
TEST_F(CurveCommandsTest, ASimilarCurveOnALineTwiceAsLongIsScaledByTwo) {
  ThreeSizes();
  std::vector<FPoint> curve = {{0, 0}, {5, 3}, {10, 0}, {0, 0}};
  const int16_t three = 3;
  for (int32_t piece : pieces) {
    sized.Place(1, piece, 1, kGeomSmoothCurve, &curve[0].x, &three);
    sized.Place(2, piece, 1, *LineGeom(0, 10, 20, 10));
  }
  MakeDriver(sized);
  Run(21690, {{'P', 5, 3}, {'P', 10, 10}, {'R', 10, 10}});
  Finish();
  for (int32_t piece : pieces) {
    const std::vector<FPoint> p = Points(2, piece);
    ASSERT_EQ(p.size(), 3u);
    ExpectNear(p[0], {0, 10}, 1e-3f);
    ExpectNear(p[1], {10, 16}, 1e-3f);
    ExpectNear(p[2], {20, 10}, 1e-3f);
  }
}

// Two curves on pieces that meet others at a corner, merged across it with the row
// left as offered: in every size the fixed curve runs from its far end to its corner,
// the moving one lies where it was.
TEST_F(CurveCommandsTest, CornerMergeGivesEachPieceItsCurveInEverySize) {
  ThreeSizes();
  for (size_t k = 0; k < pieces.size(); ++k) {
    const float d = 0.5f * static_cast<float>(k);
    sized.Place(1, pieces[k], 1, *LineGeom(20 + d, 20, 10 + d, 20));
    sized.Place(2, pieces[k], 1, *LineGeom(20 + d, 20, 20 + d, 10));
    sized.Place(3, pieces[k], 1, *LineGeom(0, 0, 10, 0));
    sized.Place(4, pieces[k], 1, *LineGeom(0, 0, 0, -10));
  }
  MakeDriver(sized);
  Run(10835, {{'P', 15, 20}, {'P', 20, 15}, {'P', 5, 0}, {'P', 0, -3}, {'T', 0, 0, "0"}, {'T', 0, 0, "5"}});
  ASSERT_EQ(OfferedRow(10).size(), 5u);
  Run(0, {{'R', 5, 5}});
  EXPECT_FALSE(driver->RanAway());
  Finish();
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE("size " + std::to_string(k));
    const float d = 0.5f * static_cast<float>(k);
    const std::vector<FPoint> fixed = Points(3, pieces[k]), moving = Points(1, pieces[k]);
    ASSERT_GE(fixed.size(), 2u);
    ASSERT_GE(moving.size(), 2u);
    ExpectNear(fixed.front(), {10, 0}, 2e-3f);
    ExpectNear(fixed.back(), {0, 0}, 2e-3f);
    ExpectNear(moving.front(), {20 + d, 20}, 2e-3f);
    ExpectNear(moving.back(), {10 + d, 20}, 2e-3f);
  }
}

// Three curves registered as "arm" and placed by the library dialog's "arm": a new
// curve of the file's point count between the two points.
TEST_F(CurveCommandsTest, ARegisteredFamilyIsPlacedFromTheLibrary) {
  ScopedProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  ThreeSizes();
  const std::vector<std::vector<FPoint>> family = {
      {{0, 0}, {5, 2}, {10, 0}}, {{0, 5}, {3, 8}, {7, 8}, {10, 5}}, {{0, 10}, {2, 13}, {5, 14}, {8, 13}, {10, 10}}};
  for (size_t i = 0; i < family.size(); ++i) {
    std::vector<FPoint> cells = family[i];
    cells.push_back({0, 0});
    const int16_t count = static_cast<int16_t>(family[i].size());
    for (int32_t piece : pieces) sized.Place(static_cast<int32_t>(i + 1), piece, 1, kGeomSmoothCurve, &cells[0].x, &count);
  }
  MakeDriver(sized);
  Run(10601, {{'P', 5, 1.5f}, {'P', 5, 7.9f}, {'P', 5, 13.9f}, {'R', 5, 13.9f}, {'P', 0, 20}, {'P', 10, 20},
              {'P', 5, 22}, {'T', 0, 0, "arm"}});
  Finish();
  CCurveSet set;
  ASSERT_EQ(set.ReadCurveFile("arm", kCurveFileCrv), 0) << set.LastError().Describe();
  ASSERT_EQ(set.Stored().count, 3);
  std::vector<uint8_t> record(258, 0);
  const char text[] = "C:\\Curves\\arm";
  std::memcpy(record.data(), text, sizeof text);
  record[256] = 7;
  driver->AnswerDialog(10604, record);
  Run(10604, {{'P', 20, 0}, {'P', 30, 0}, {'T', 0, 0, "0"}});
  Finish();
  int made = 0;
  for (int32_t n = 4; n < 100; ++n) {
    if (Type(n, pieces[0]) != kGeomSmoothCurve) continue;
    ++made;
    EXPECT_EQ(static_cast<int>(Points(n, pieces[0]).size()), set.Stored().points);
    for (int32_t piece : pieces) EXPECT_EQ(Type(n, piece), kGeomSmoothCurve);
  }
  EXPECT_EQ(made, 1);
}

// The curve board from its script over an upright line at x = 12: the board file
// chosen in the dialog lies at the view's centre (15, 10), follows the pointer to
// (15, 19) and is put down there; its bar's half turn and its piece placement run
// nested in it. The piece between the board's ends, placed between (0, 0) and
// (10, 0), is a new curve in every size made of the board's points; the right button
// ends the board.
TEST_F(CurveCommandsTest, ACurveBoardPlacementGivesANewCurveOfTheBoardsPoints) {
  ScopedProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  ASSERT_EQ(WriteCurveFamily(OneCurveFamily({{0, 0}, {5, 8}, {10, 0}}, {5, 5}), "hip", kCurveFileCrb), 0);
  ThreeSizes();
  MakeDriver(sized);
  CCurveLibrarySteps steps(&CurveBoardPort());
  driver->Controller().SetStepFamily(ActionFamily::kCurveLibrary, &steps);
  std::vector<uint8_t> record(258, 0);
  const char name[] = "hip";
  std::memcpy(record.data(), name, sizeof name);
  record[256] = 7;
  driver->AnswerDialog(10606, record);

  const auto board = [&]() {
    std::vector<FPoint> out;
    CCommandScript* s = driver->Controller().GetCurrentScript();
    int16_t kind = 0, count = 0;
    FPoint* p = nullptr;
    if (s != nullptr && s->CopyStoredCurve(0, &kind, &count, &p) == 0 && kind == kGeomSmoothCurve)
      out.assign(p, p + count);
    FreeMem(p);
    return out;
  };
  const auto expectPoints = [](const std::vector<FPoint>& got, const std::vector<FPoint>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(got[i].x, want[i].x, 0.01f) << i;
      EXPECT_NEAR(got[i].y, want[i].y, 0.01f) << i;
    }
  };
  // The view's pixels: the board is drawn inverting where it was laid, wherever it
  // was dragged and after every turn, so that drawing it once more gives back the
  // view with the line it crosses as it was.
  const auto pixels = [&]() {
    std::vector<COLORREF> out;
    for (int y = 0; y < driver->Raster().Height(); ++y)
      for (int x = 0; x < driver->Raster().Width(); ++x) out.push_back(driver->Raster().PixelAt(x, y));
    return out;
  };
  // A paint: the view cleared and the pattern drawn afresh.
  const COLORREF background = driver->Raster().PixelAt(0, 0);
  const auto repaint = [&]() {
    driver->Painter().GetDC()->FillSolidRect(0, 0, driver->Raster().Width(), driver->Raster().Height(), background);
    driver->Pattern().DrawPieces(&driver->Painter(), nullptr, 0, 0);
  };
  Run(10204, {{'P', 12, 0}, {'P', 12, 24}});
  Finish();
  repaint();
  const std::vector<COLORREF> empty = pixels();
  // The pixels that differ from the view without the board once the board is drawn
  // again (and the board put back).
  const auto strayPixels = [&]() {
    CurveBoardPort().DrawStoredCurve(driver->Controller(), false);
    const std::vector<COLORREF> off = pixels();
    CurveBoardPort().DrawStoredCurve(driver->Controller(), false);
    int stray = 0;
    for (size_t i = 0; i < off.size(); ++i) stray += off[i] != empty[i] ? 1 : 0;
    return stray;
  };
  driver->Start(10606);
  ASSERT_NE(driver->Controller().GetCurrentScript(), nullptr);
  EXPECT_EQ(driver->Controller().GetCurrentScript()->GetCommandId(), 10606);
  expectPoints(board(), {{10, 5}, {15, 13}, {20, 5}});
  // The box of the board's points is centred on the pointer.
  driver->Move(15, 19);
  driver->Click(15, 19);
  expectPoints(board(), {{10, 15}, {15, 23}, {20, 15}});
  EXPECT_NE(pixels(), empty);
  EXPECT_EQ(strayPixels(), 0);
  Run(10026, {});
  ASSERT_NE(driver->Controller().GetCurrentScript(), nullptr);
  EXPECT_EQ(driver->Controller().GetCurrentScript()->GetCommandId(), 10606);
  expectPoints(board(), {{20, 23}, {15, 15}, {10, 23}});
  // The turn took the board off and drew it turned; the end of the nested command
  // left it so, crossing the line, drawn once.
  EXPECT_NE(pixels(), empty);
  EXPECT_EQ(strayPixels(), 0);
  // A paint while a nested command waits for its first point draws the board the
  // command below keeps once more, inverting; the nested command given up, it is
  // there once.
  driver->Start(10030);
  repaint();
  driver->Controller().RedrawShapesAfterPaint();
  driver->RightClick(15, 19);
  ASSERT_NE(driver->Controller().GetCurrentScript(), nullptr);
  ASSERT_EQ(driver->Controller().GetCurrentScript()->GetCommandId(), 10606);
  EXPECT_EQ(strayPixels(), 0);

  Run(10030, {{'P', 10, 23.5f}, {'P', 20, 23.5f}, {'P', 0, 0}, {'P', 10, 0}});
  EXPECT_FALSE(driver->RanAway());
  ASSERT_NE(driver->Controller().GetCurrentScript(), nullptr);
  EXPECT_EQ(driver->Controller().GetCurrentScript()->GetCommandId(), 10606);
  int made = 0;
  for (int32_t n = 1; n < 100; ++n) {
    if (Type(n, pieces[0]) != kGeomSmoothCurve) continue;
    ++made;
    for (int32_t piece : pieces) {
      ASSERT_EQ(Type(n, piece), kGeomSmoothCurve) << piece;
      const std::vector<FPoint> placed = Points(n, piece);
      ASSERT_GE(placed.size(), 3u) << piece;
      // It runs as the board does, from its start's side.
      expectPoints({placed.front(), placed.back()}, {{10, 0}, {0, 0}});
      float lowest = 0;
      for (const FPoint& p : placed) lowest = std::min(lowest, p.y);
      EXPECT_NEAR(lowest, -8, 0.01f) << piece;
    }
  }
  EXPECT_EQ(made, 1);
  driver->RightClick(15, 19);
  EXPECT_EQ(driver->Controller().GetCurrentScript(), nullptr);
}

// On the sample bodice: lines A (0, 6)-(8, 6), B (8, 6)-(16, 6) and C (0, 20)-(10, 20)
// made; A and B picked as the armhole, C as the sleeve cap, the dialog closed with OK.
// The relation survives save and reload; releasing C through 10829 removes it, and
// showing (10828) stores nothing.
TEST_F(CurveCommandsTest, ASleeveRelationSurvivesSaveAndReload) {
  ScopedProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  CParametricPattern data;
  ASSERT_NO_FATAL_FAILURE(BodiceWithCapLine(data));
  const int before = data.GetSleeveRelations().GetCount();
  RelateArmholeAndCap(1);
  ASSERT_EQ(data.GetSleeveRelations().GetCount(), before + 1);
  const CSleeveRelation made = *data.GetSleeveRelations().GetAt(before);
  EXPECT_EQ(made.armhole.count, 2);
  EXPECT_EQ(made.cap.count, 1);
  EXPECT_NE(made.armhole.elements[0], made.armhole.elements[1]);
  // A picked near its start, B near its end.
  EXPECT_EQ(made.armhole.reversed[0], 0);
  EXPECT_EQ(made.armhole.reversed[1], 1);
  EXPECT_EQ(made.capOption, 1);

  const std::string saved = WrittenToMemory([&](CFileStream& out) { return data.Write(out); });
  CParametricPattern back;
  ASSERT_EQ(ReadFromMemory(saved, [&](CFileStream& s) { return back.Read(s); }), 0);
  EXPECT_FALSE(back.HasDamagedHistory());
  ASSERT_EQ(back.GetSleeveRelations().GetCount(), before + 1);
  EXPECT_TRUE(*back.GetSleeveRelations().GetAt(before) == made);

  Run(10828, {});
  Finish();
  EXPECT_EQ(data.GetSleeveRelations().GetCount(), before + 1);
  Run(10829, {{'P', 5, 20}, {'R', 5, 20}});
  Finish();
  EXPECT_EQ(data.GetSleeveRelations().GetCount(), before);
}

// Establishing and releasing a relation are undone and redone with the journal's
// steps, like the element changes around them: the whole file's bytes (relations
// included) come back each way.
TEST_F(CurveCommandsTest, RelationsAreUndoneAndRedoneWithTheJournal) {
  ScopedProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  CParametricPattern data;
  ASSERT_NO_FATAL_FAILURE(BodiceWithCapLine(data));
  const auto bytes = [&] { return WrittenToMemory([&](CFileStream& out) { return data.Write(out); }); };
  const int count = data.GetSleeveRelations().GetCount();
  const std::string none = bytes();
  RelateArmholeAndCap(0);
  ASSERT_EQ(data.GetSleeveRelations().GetCount(), count + 1);
  const std::string kept = bytes();
  Run(10829, {{'P', 12, 6}, {'R', 12, 6}});
  Finish();
  ASSERT_EQ(data.GetSleeveRelations().GetCount(), count);
  const std::string released = bytes();
  ASSERT_NE(released, kept);

  struct Row {
    const char* name;
    bool redo;
    const std::string* want;
    int relations;
  };
  const Row rows[] = {
      {"release undone", false, &kept, count + 1},
      {"relation undone", false, &none, count},
      {"relation redone", true, &kept, count + 1},
      {"release redone", true, &released, count},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(row.redo ? data.CanRedo() : data.CanUndo());
    row.redo ? data.Redo() : data.Undo();
    EXPECT_EQ(data.GetSleeveRelations().GetCount(), row.relations);
    EXPECT_TRUE(bytes() == *row.want) << "the file's bytes differ";
  }
}

// Each command once on the sample bodice: the pattern changes and one undo gives its
// bytes back.
TEST_F(CurveCommandsTest, EachRunsOnTheSampleAndOneUndoGivesBackItsBytes) {
  struct Row {
    int32_t command;
    std::vector<Input> inputs;
    bool changes = true;
    bool curve = false;  // a smooth curve through (0, 16), (4, 19), (8, 16) drawn first
    const char* board = nullptr;  // the board file the command writes; the pattern keeps its bytes
  };
  // Rows marked `false` change nothing on the sample yet: the command's picks there
  // reach no change (its tool's command path, not this test, is at fault). Before a
  // command that changes nothing left no empty undo step, they passed on that step's
  // bytes alone; once their command works they fail here and must expect the change.
  // Lines (0, 6)-(8, 6) and (8, 6)-(16, 6) end to end.
  const Row rows[] = {
      {10813, {{'P', 2, 6}, {'P', 4, 6}, {'P', 4, 8}, {'R', 4, 8}}},
      {10821, {{'P', 2, 6}, {'P', 12, 6}, {'R', 12, 6}, {'T', 0, 0, "5"}, {'P', 8, 6}, {'P', 8, 8}, {'R', 8, 8}}},
      {10822, {{'P', 2, 6}, {'P', 12, 6}, {'R', 12, 6}, {'T', 0, 0, "5"}, {'P', 8, 6}, {'P', 8, 8}, {'R', 8, 8}}},
      // The curve's shape between (20, 12) and (28, 12): a new curve from one to the other.
      {21691, {{'P', 4, 19}, {'P', 20, 12}, {'P', 28, 12}}, true, true},
      {21692, {{'P', 2, 6}, {'P', 4, 9}, {'P', 0, 10}}},
      {10602, {{'P', 4, 19}, {'T', 0, 0, "yoke"}}, false, true, "yoke"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    std::optional<ScopedProgramFolder> folder;
    if (row.board != nullptr) {
      folder.emplace(TempProgramFolder::kEmpty);
      ASSERT_TRUE(folder->Ok());
    }
    CParametricPattern data;
    ASSERT_NO_FATAL_FAILURE(BodiceWithTwoLines(data));
    if (row.curve) {
      Run(10208, {{'P', 0, 16}, {'P', 4, 19}, {'P', 8, 16}, {'R', 8, 16}});
      Finish();
    }
    // The number of the curve drawn from (0, 16); 0 for none.
    const auto curveNumber = [&](int32_t piece) {
      for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n) {
        if (Type(n, piece) != kGeomSmoothCurve) continue;
        const std::vector<FPoint> p = Points(n, piece);
        if (!p.empty() && std::hypot(p.front().x, p.front().y - 16) < 1e-3f) return n;
      }
      return 0;
    };
    const auto bytes = [&] { return WrittenToMemory([&](CFileStream& out) { return data.CPatternData::Write(out); }); };
    const auto curvesBetween = [&](FPoint a, FPoint b) {
      int found = 0;
      for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n) {
        if (Type(n, data.GetMasterPiece()) != kGeomSmoothCurve) continue;
        const std::vector<FPoint> p = Points(n, data.GetMasterPiece());
        if (p.size() >= 2 && std::hypot(p.front().x - a.x, p.front().y - a.y) < 1e-3f &&
            std::hypot(p.back().x - b.x, p.back().y - b.y) < 1e-3f)
          ++found;
      }
      return found;
    };
    if (row.curve) {
      ASSERT_EQ(curvesBetween({0, 16}, {8, 16}), 1) << "the reference curve is drawn";
    }
    const std::string before = bytes();
    Run(row.command, row.inputs);
    EXPECT_FALSE(driver->RanAway());
    CCommandScript* script = driver->Controller().GetCurrentScript();
    EXPECT_TRUE(script == nullptr || script->m_currentStep == 0) << "the command waits inside its steps";
    Finish();
    const std::string after = bytes();
    if (row.board != nullptr) {
      EXPECT_TRUE(after == before) << "the board curve goes into its file only";
      CCurveSet set;
      ASSERT_EQ(set.ReadCurveFile(row.board, kCurveFileCrb), 0) << set.LastError().Describe();
      ASSERT_EQ(set.Stored().count, 1);
      ASSERT_EQ(set.Stored().curves.size(), 1u);
      const std::vector<FPoint> drawn = Points(curveNumber(data.GetMasterPiece()), data.GetMasterPiece());
      ASSERT_EQ(static_cast<size_t>(set.Stored().points), drawn.size());
      ASSERT_GE(set.Stored().curves[0].size(), drawn.size());
      for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_NEAR(set.Stored().curves[0][i].x, drawn[i].x, 1e-3f) << i;
        EXPECT_NEAR(set.Stored().curves[0][i].y, drawn[i].y, 1e-3f) << i;
      }
      continue;
    }
    if (!row.changes) {
      EXPECT_TRUE(after == before) << "the command changes the sample now: expect it";
      continue;
    }
    EXPECT_TRUE(after != before) << "the command changed nothing";
    if (row.command == 21691) {
      EXPECT_EQ(curvesBetween({20, 12}, {28, 12}), 1) << "the similar curve between the two points";
    }
    ASSERT_TRUE(data.CanUndo());
    data.Undo();
    const std::string undone = bytes();
    size_t at = 0;
    while (at < before.size() && at < undone.size() && before[at] == undone[at]) ++at;
    EXPECT_TRUE(undone == before) << "the bytes differ from offset " << at;
  }
}

// On the sample with all its sizes applying: the base size's curve raised in the
// middle, the other sizes' curve takes its course between its own ends in one undo.
TEST_F(CurveCommandsTest, ACurvesShapeIsCarriedOverTheSamplesSizes) {
  g_sysAttr.m_words[kWordApplyChecked] = 1;
  CParametricPattern data;
  ASSERT_NO_FATAL_FAILURE(BodiceWithTwoLines(data));
  Run(10208, {{'P', 0, 16}, {'P', 4, 19}, {'P', 8, 16}, {'R', 8, 16}});
  Finish();
  const int32_t master = data.GetMasterPiece();
  CIntArray sizes;
  driver->Controller().GetApplySizes(sizes);
  ASSERT_GT(sizes.GetSize(), 1) << "the sample's sizes apply besides the base size";
  int32_t curve = 0;
  for (int32_t n = 1; n <= data.GetMaxElementNumber() && curve == 0; ++n)
    if (Type(n, master) == kGeomSmoothCurve && Points(n, master).size() == 3) curve = n;
  ASSERT_NE(curve, 0);
  for (int i = 0; i < sizes.GetSize(); ++i) ASSERT_EQ(Points(curve, sizes.GetAt(i)).size(), 3u) << "drawn in every size";
  // The base size alone is raised to (4, 21).
  CShape raised;
  ASSERT_NE(driver->Controller().GetElement(PackElementId(curve, master, 0), raised), 0);
  const float points[] = {0, 16, 4, 21, 8, 16, /* trim */ 0, 0};
  const int16_t three = 3;
  ASSERT_EQ(raised.SetGeometry(kGeomSmoothCurve, points, &three), 0);
  ASSERT_EQ(data.ModifyElement(master, PackElementId(curve, master, 0), raised), 0);
  data.CommitJournalStep(0);
  const auto bytes = [&] { return WrittenToMemory([&](CFileStream& out) { return data.CPatternData::Write(out); }); };
  const std::string before = bytes();
  Run(10842, {{'P', 4, 21}});
  EXPECT_FALSE(driver->RanAway());
  Finish();
  for (int i = 0; i < sizes.GetSize(); ++i) {
    const int32_t piece = sizes.GetAt(i);
    SCOPED_TRACE(piece);
    const std::vector<FPoint> p = Points(curve, piece);
    if (piece == master) {
      EXPECT_EQ(p.size(), 3u) << "the picked size keeps its own";
      continue;
    }
    ASSERT_GT(p.size(), 3u);
    ExpectNear(p.front(), {0, 16}, 2e-3f);
    ExpectNear(p.back(), {8, 16}, 2e-3f);
    FPoint top = p.front();
    for (const FPoint& q : p) {
      EXPECT_TRUE(q.x > -0.1f && q.x < 8.1f && q.y > 15.9f && q.y < 21.1f) << "(" << q.x << ", " << q.y << ")";
      if (q.y > top.y) top = q;
    }
    ExpectNear(top, {4, 21}, 0.1f);
  }
  ASSERT_TRUE(data.CanUndo());
  data.Undo();
  EXPECT_TRUE(bytes() == before);
}

}  // namespace
