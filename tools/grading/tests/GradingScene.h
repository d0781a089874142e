// The grading tool over a pattern of three sizes ("S" the master and current piece,
// "M", "L", all checked and shown) through the headless driver: a square of lines
// through points 1 (0, 0), 2 (10, 0), 3 (10, 10) and 4 (0, 10) in every size, picks
// of points as the point picker makes them, and a host that answers questions as a
// test tells and counts what it was asked to do.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/SysAttr.h"
#include "control/tests/ControllerFixture.h"
#include "pattern/GradeRuleTable.h"
#include "pattern/PieceTable.h"
#include "pattern/PatternGrading.h"
#include "pattern/PatternPoints.h"
#include "pattern/PieceDrawing.h"
#include "testkit/InstanceSamples.h"
#include "tools/grading/GradingTool.h"

class CTestGradingHost : public CGradingHost {
 public:
  bool AskYesNo(const char* text) override {
    questions.emplace_back(text);
    return yes;
  }
  void ShowMessage(const char* text) override { messages.emplace_back(text); }
  void RedrawView() override { ++redraws; }
  void PostRefresh() override { ++refreshes; }
  void FocusMainWindow() override { ++focused; }
  void RunPointRuleTable(CPatternData& data, const float* places) override {
    pointRuleTable.assign(places, places + 2 * data.GetPieceTable().GetPieceCount());
    ++pointRuleTables;
  }
  void RunSizeTableWithColumns(CPatternData&, const std::vector<std::vector<float>>& columns) override {
    sizeTableColumns = columns;
    ++sizeTables;
  }

  bool yes = false;
  std::vector<float> pointRuleTable;  // the places the last point-mode rule table got
  int pointRuleTables = 0;
  std::vector<std::vector<float>> sizeTableColumns;  // the columns the last size table got
  int sizeTables = 0;
  std::vector<std::string> questions, messages;
  int redraws = 0, refreshes = 0, focused = 0;
};

class GradingScene : public ControllerFixture {
 protected:
  static constexpr int16_t kWordKind = piece_drawing::kGradingKindWord;
  static constexpr int16_t kWordSeveral = 68;

  GradingScene() {
    data.GetPieceTable().AddPiece("L");
    l = data.GetPieceTable().GetPieceIdAt(3);
    data.GetPieceTable().SetPieceChecked(l, 1);
    data.GetPieceTable().RebuildShownList();
    m_savedKind = g_sysAttr.m_words[kWordKind];
    m_savedSeveral = g_sysAttr.m_words[kWordSeveral];
    g_sysAttr.m_words[kWordKind] = 0;
    g_sysAttr.m_words[kWordSeveral] = 0;
    for (int32_t piece : {s, m, l}) {
      const FPoint p[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
      for (int k = 0; k < 4; ++k) {
        CShape line;
        MakeLine(line, p[k].x, p[k].y, p[(k + 1) % 4].x, p[(k + 1) % 4].y);
        data.AddElement(piece, 1, k + 1, line);
      }
    }
    Load({FixtureCommand{14002, Chain("E")}});
    std::remove(ParPath("$$PointRule").c_str());
    std::remove(ParPath("$$StepGrd").c_str());
  }
  ~GradingScene() override {
    g_sysAttr.m_words[kWordKind] = m_savedKind;
    g_sysAttr.m_words[kWordSeveral] = m_savedSeveral;
    std::remove(ParPath("$$PointRule").c_str());
    std::remove(ParPath("$$StepGrd").c_str());
  }

  static std::string ParPath(const char* name) {
    char path[kPathBufferSize];
    BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
    return path;
  }
  // "$$PointRule" as the key-in bar writes it.
  static void WritePointRule(const std::string& value, std::vector<std::pair<int, int16_t>> words = {}) {
    char record[80] = {};
    std::snprintf(record, sizeof record, "%s", value.c_str());
    int16_t w[12] = {};
    for (auto [index, v] : words) w[index] = v;
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$PointRule").c_str(), nullptr, 0, record, 80, 1, w, 12), 0);
  }
  static void WriteStepGrading(int16_t value) {
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$StepGrd").c_str(), nullptr, 0, nullptr, 0, 0, &value, 1), 0);
  }

  // A pick of point `number` of the current piece, as the point picker makes it.
  CGeoRef Pick(int32_t number) {
    FPoint p;
    data.GetPoints().GetPointCoords(s, number, &p.x, &p.y);
    return g_geometry.MakeTaggedPoint(1, &p, &p, 0, -1, number, nullptr);
  }
  CGeoRef Picks(std::initializer_list<int32_t> numbers) {
    std::vector<CGeoRef> list;
    for (int32_t n : numbers) list.push_back(Pick(n));
    return g_geometry.MakeCompositeFromArray(list.data(), static_cast<int16_t>(list.size()));
  }

  CPatternGrading& Grading() { return data.GetGrading(); }
  // No rules and so no grade points left.
  void ClearGrading() {
    Grading().RemoveAllGradeRules(0);
    Grading().RemoveAllGradeRules(1);
  }
  // Keys made grade points in this order (positions 1, 2, ...).
  void GradePoints(std::initializer_list<int32_t> keys) {
    for (int32_t key : keys) ASSERT_GE(Grading().AddGradePoint(key), 1);
  }
  void SetRule(int32_t position, int16_t type, const char* text, int16_t kind = 0, int32_t piece = 0) {
    CIntArray pieces;
    pieces.Add(piece != 0 ? piece : s);
    Grading().SetGradeRules(position, kind, pieces, type, text, 0);
  }
  // Rule `number` of grade point `position` as "type:text" ("" for none).
  std::string Rule(int32_t position, int16_t kind = 0, int number = 1) {
    if (Grading().GetGradeRuleCount(position, kind) < number) return "";
    int32_t piece = 0, stamp = 0;
    int16_t type = 0;
    char text[kGradeRuleTextSize + 1] = {};
    Grading().GetGradeRule(position, kind, number, &piece, &type, text, &stamp);
    return std::to_string(type) + ":" + text;
  }
  std::string RuleOfPoint(int32_t key, int16_t kind = 0) {
    const int32_t position = Grading().FindGradePoint(key);
    return position < 1 ? "" : Rule(position, kind);
  }

  int32_t l = 0;
  CTestGradingHost host;

 private:
  int16_t m_savedKind = 0;
  int16_t m_savedSeveral = 0;
};
