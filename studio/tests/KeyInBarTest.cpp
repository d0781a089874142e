// The key-in bar in a headless frame over a small pattern: keypad typing into the
// key-in target, the key-in type's list, the grading-rule entry from typed values to
// the rule file and the pattern's value column, the variant buttons, the size names,
// the measurement panel's angle and its saving into the size table and as variables
// (one undo level), and the layer face: the strip's cells, its scrolling and a click
// that shows a layer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ElementId.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/StatusText.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "studio/StudioController.h"
#include "formula/ParametricPattern.h"
#include "geometry/GeometryEngine.h"
#include "pattern/LabeledTable.h"
#include "pattern/PatternHandle.h"
#include "pattern/PieceDrawing.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/ui/App.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Message.h"
#include "studio/KeyInBar.h"
#include "testkit/PatternSamples.h"

namespace {

class BarFrame : public CFrameWnd {
 public:
  LRESULT OnReply(WPARAM wp, LPARAM lp) {
    replies.emplace_back(static_cast<int>(wp), static_cast<int>(lp));
    return 0;
  }
  std::vector<std::pair<int, int>> replies;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(BarFrame, CFrameWnd)
  ON_MESSAGE(WM_USER + 100, OnReply)
END_MESSAGE_MAP()

class BarApp : public CWinApp {
 public:
  BarApp() : CWinApp("Vekora") {}
};

// The main frame's side as a test sets it: a status-bar input of its own.
class TestHost : public CKeyInBarHost {
 public:
  CEdit* GetStatusInput() override { return &status; }
  CWnd* GetKeyInTarget() override { return target; }
  void SetKeyInTarget(CWnd* t) override { target = t; }
  void FocusKeyInTarget() override {
    if (target != nullptr) target->SetFocus();
    else status.SetFocus();
  }
  bool IsGradingWindowActive() override { return grading; }
  CWnd* GetActiveView() override { return view; }
  void RunCommand(UINT id) override { commands.push_back(id); }
  CEdit status;
  CWnd* target = nullptr;
  bool grading = true;
  std::vector<UINT> commands;
  CWnd* view = nullptr;
};

class TestNames : public CMeasureNamePort {
 public:
  bool AskNames(int16_t, std::vector<MeasureName>* names) override {
    *names = answer;
    return true;
  }
  std::vector<MeasureName> answer;
};

std::string ParBytes(const char* name) {
  char path[kPathBufferSize] = {};
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CString TextOf(CWnd& w) {
  CString s;
  w.GetWindowText(s);
  return s;
}

class KeyInBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_savedWords.assign(std::begin(g_sysAttr.m_words), std::end(g_sysAttr.m_words));
    g_sysAttr.m_words[8] = 0;
    g_sysAttr.m_words[21] = 0;
    g_sysAttr.m_words[piece_drawing::kGradingKindWord] = 0;
    WriteKeyBarType(0);
    g_unitSetting.SetUnit(kUnitCM);
    g_unitSetting.SetResolution(1000);
    m_app = std::make_unique<BarApp>();
    m_frame = new BarFrame;
    ASSERT_TRUE(m_frame->Create(nullptr, "Bar", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1200, 400), nullptr, 0, nullptr));
    m_app->m_pMainWnd = m_frame;
    m_frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(m_host.status.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 160, 20), m_frame, 60010));
    m_bar.SetHost(&m_host);
    m_bar.SetNamePort(&m_names);
    ASSERT_TRUE(m_bar.Create("m_KeyBoardBar", m_frame, CSize(1000, 100), TRUE, 125, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    m_bar.MoveWindow(0, 100, 1000, 100);
    m_bar.CreateControls();
    m_pattern = std::make_unique<TestPattern>();
    g_designController.AttachPatternData(m_pattern.get());
  }
  void TearDown() override {
    g_designController.AttachPatternData(nullptr);
    m_frame->DestroyWindow();
    m_app->m_pMainWnd = nullptr;
    m_app.reset();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    std::copy(m_savedWords.begin(), m_savedWords.end(), g_sysAttr.m_words);
  }
  void Click(UINT id) { m_bar.SendMessage(WM_COMMAND, id, 0); }
  void Pump() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }
  // The main pieces "S", "M", "L", "XL"; the current one `base` (1-based).
  void MakeSizes(int base) {
    CPieceTable& t = m_pattern->GetPieceTable();
    for (const char* name : {"S", "M", "L", "XL"}) t.AddPiece(name);
    t.RebuildShownList();
    t.SetCurrentPiece(t.GetMainPieceId(base));
  }
  CRect ListRect() {
    CRect r;
    m_bar.GetList().GetWindowRect(&r);
    m_bar.ScreenToClient(&r);
    return r;
  }

  std::vector<int16_t> m_savedWords;
  std::unique_ptr<BarApp> m_app;
  BarFrame* m_frame = nullptr;
  TestHost m_host;
  TestNames m_names;
  CKeyInBar m_bar;
  std::unique_ptr<TestPattern> m_pattern;
};

TEST_F(KeyInBarTest, TheKeypadTypesIntoTheTargetAndOnlyTheStatusInputTakesCR) {
  m_host.status.SetWindowText("");
  for (UINT key : {901u, 924u, 905u}) Click(key);  // "1" "." "5"
  EXPECT_EQ(TextOf(m_host.status), "1.5");
  Click(928);  // "BS"
  EXPECT_EQ(TextOf(m_host.status), "1.");
  Click(927);  // "CR"
  EXPECT_STREQ(g_statusText.m_keyInText, "1.");
  EXPECT_EQ(TextOf(m_host.status), "");
  Pump();
  ASSERT_EQ(m_frame->replies.size(), 1u);
  EXPECT_EQ(m_frame->replies[0], std::make_pair(static_cast<int>(WM_USER + 7), 13));

  Click(927);  // nothing typed: nothing posted
  Pump();
  EXPECT_EQ(m_frame->replies.size(), 1u);

  // A value edit of the bar as the target: keys go there, "CR" changes nothing.
  CKeyInValueEdit& edit = m_bar.GetValueEdit(0);
  m_host.target = &edit;
  edit.SetWindowText("2");
  edit.SendMessage(EM_SETSEL, 1, 1);
  Click(915);  // "/2"
  EXPECT_EQ(TextOf(edit), "2/2");
  Click(927);
  EXPECT_EQ(TextOf(edit), "2/2");
  Pump();
  EXPECT_EQ(m_frame->replies.size(), 1u);
}

TEST_F(KeyInBarTest, TheSizeTableListSpansTheBarUnlessAGradingCommandRuns) {
  MakeSizes(2);
  CLabeledTable& table = m_pattern->GetSizeTable();
  table.Clear();
  for (const char* size : {"S", "M", "L", "XL"}) table.AppendRow(static_cast<int>(std::strlen(size)), size);
  for (const char* label : {"Bust", "Waist", "Hip", "Back", "Neck"}) table.AppendColumn(static_cast<int>(std::strlen(label)), label);
  Click(CKeyInBar::kIdTypeFirst + 1);
  EXPECT_EQ(CKeyInBar::KeyInType(), 1);
  EXPECT_EQ(ParBytes("$$KeyBarType"), std::string("\x01\x00", 2));
  EXPECT_TRUE(m_bar.GetList().IsWindowVisible());
  EXPECT_EQ(ListRect().left, 315);
  EXPECT_EQ(ListRect().right, 990);
  EXPECT_EQ(m_bar.GetListColumnCount(), 12);
  EXPECT_EQ(m_bar.GetList().GetItemCount(), 2);  // five entries in groups of four
  EXPECT_EQ(m_bar.GetList().GetItemText(1, 0), "Neck");

  m_bar.SetGradingCommand(14001);
  m_bar.BeginRuleInput(0);
  EXPECT_EQ(ListRect().left, 480);
  EXPECT_EQ(m_bar.GetListColumnCount(), 9);
  EXPECT_EQ(m_bar.GetList().GetItemCount(), 2);  // five in groups of three
  // Formula entry: one dx edit at the left, no size check boxes.
  EXPECT_TRUE(m_bar.GetValueEdit(0).IsWindowVisible());
  EXPECT_FALSE(m_bar.GetRuleCheck(0).IsWindowVisible());
  EXPECT_FALSE(m_bar.GetValueEdit(2).IsWindowVisible());
}

TEST_F(KeyInBarTest, StepsTypedAtTheBaseAndAppliedBecomeAValueColumnAndPointRule) {
  MakeSizes(2);
  g_sysAttr.m_words[8] = 1;  // step input
  m_bar.SetGradingCommand(14001);
  m_bar.BeginRuleInput(0);
  ASSERT_EQ(m_bar.GetRowsKind(), kRowsDx);
  EXPECT_EQ(m_bar.GetGrid().basePosition, 2);
  // The base size's dx edit (second column) takes the keys; the status input is off.
  EXPECT_EQ(m_host.target, &m_bar.GetValueEdit(2));
  EXPECT_FALSE(m_host.status.IsWindowEnabled());
  EXPECT_EQ(TextOf(m_bar.GetRuleCheck(2)), "L");
  EXPECT_FALSE(m_bar.GetRuleCheck(1).IsWindowEnabled());  // the base
  EXPECT_EQ(TextOf(m_bar.GetRuleCheck(4)), "");  // past the four sizes

  m_bar.GetValueEdit(2).SetWindowText("1.5");
  Click(CKeyInBar::kIdRuleFirst);  // 401
  EXPECT_FLOAT_EQ(g_unitSetting.ParseLength(TextOf(m_bar.GetValueEdit(0))), 1.5f);
  EXPECT_EQ(TextOf(m_bar.GetValueEdit(2)), "");
  EXPECT_FLOAT_EQ(g_unitSetting.ParseLength(TextOf(m_bar.GetValueEdit(6))), 1.5f);
  Click(CKeyInBar::kIdRuleFirst + 2);  // 403

  const std::string rule = ParBytes("$$PointRule");
  ASSERT_EQ(rule.size(), 104u);
  ASSERT_EQ(rule[0], 'D');
  const int column = std::atoi(rule.c_str() + 1);
  ASSERT_GE(column, 1);
  const CLabeledTable& values = m_pattern->GetGradeRules().GetValueTable(0);
  const float expected[4] = {-1.5f, 0, 1.5f, 3.0f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(values.GetCell(i + 1, column), expected[i], 1e-5) << i;
  EXPECT_EQ(m_bar.GetGradingCommand(), 0);
  EXPECT_TRUE(m_host.status.IsWindowEnabled());
  EXPECT_EQ(m_host.target, nullptr);
}

TEST_F(KeyInBarTest, AVariantButtonStoresItsChoice) {
  MakeSizes(1);
  m_bar.SetGradingCommand(14009);
  m_bar.BeginRuleInput(1);
  EXPECT_EQ(m_bar.GetRowsKind(), kRowsNone);
  for (int q = 0; q < 3; ++q) EXPECT_TRUE(m_bar.GetVariantButton(q).IsWindowVisible()) << q;
  EXPECT_FALSE(m_bar.GetVariantButton(3).IsWindowVisible());
  EXPECT_FALSE(m_bar.GetRuleButton(2).IsWindowVisible());  // no apply without value rows
  Click(CKeyInBar::kIdVariantFirst + 1);
  EXPECT_EQ(m_bar.ChosenVariant(14009), 2);
  const std::string rule = ParBytes("$$PointRule");
  ASSERT_EQ(rule.size(), 104u);
  int16_t slot1 = 0;
  std::memcpy(&slot1, rule.data() + 80 + 2, 2);
  EXPECT_EQ(slot1, 2);
}

TEST_F(KeyInBarTest, SizeNamesFillTheSlotOfTheirSizeNumber) {
  CPieceTable& t = m_pattern->GetPieceTable();
  t.SetSizeRange(3, 2);
  const int front = t.AddPiece("Front");
  const char* names[3] = {"Front_S", "M_Front", "L"};
  for (int s = 1; s <= 3; ++s) {
    t.AddNameRecord(100 + s, front, s);
    t.SetPieceName(100 + s, names[s - 1]);
  }
  t.SetCurrentPiece(front);
  std::vector<CString> got;
  m_bar.BuildSizeNames(got);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], "S");
  EXPECT_EQ(got[1], "M");
  EXPECT_EQ(got[2], "L");
}

// Two straight lines as a picked pair, each an element of its own.
CGeoRef PickedLines(FPoint a0, FPoint a1, FPoint b0, FPoint b1) {
  auto line = [](FPoint p, FPoint q) {
    CShape shape;
    const float points[4] = {p.x, p.y, q.x, q.y};
    shape.SetGeometry(2, points, nullptr);
    return g_geometry.MakeElementFromShape(shape);
  };
  const CGeoRef list[2] = {line(a0, a1), line(b0, b1)};
  return g_geometry.MakeCompositeFromArray(list, 2);
}

TEST_F(KeyInBarTest, TheAngleBetweenTwoLinesIsNeverAbove180) {
  struct Row {
    const char* name;
    FPoint a0, a1, b0, b1;
    float expected;
  };
  const Row rows[] = {
      {"perpendicular", {0, 0}, {10, 0}, {5, -5}, {5, 5}, 90},
      {"perpendicular, picked the other way", {5, 5}, {5, -5}, {10, 0}, {0, 0}, 90},
      {"meeting at an end", {0, 0}, {10, 0}, {0, 0}, {10, 10}, 45},
      {"the far ends 340 degrees apart", {0, 0}, {10, 1.7633f}, {0, 0}, {10, -1.7633f}, 20},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    m_bar.Measure(2, PickedLines(row.a0, row.a1, row.b0, row.b1), CGeoRef{});
    EXPECT_EQ(m_bar.GetPerSize(), 0);
    EXPECT_NEAR(m_bar.GetValues().v[0][0], row.expected, 0.01);
  }
}

TEST_F(KeyInBarTest, ASavedMeasurementGoesToEachPieceBySize) {
  // "A" with a checked size variant that the main-pieces filter leaves unshown.
  CPieceTable& t = m_pattern->GetPieceTable();
  const int a = t.AddPiece("A");
  t.AddNameRecord(50, a, 1);
  const int b = t.AddPiece("B");
  t.SetPieceFilter(-1);
  t.RebuildShownList();
  ASSERT_EQ(t.GetShownPieceCount(), 2);
  ASSERT_TRUE(t.IsPieceChecked(50));
  CLabeledTable& table = m_pattern->GetSizeTable();
  table.Clear();
  for (const char* size : {"A", "A2", "B"}) ASSERT_EQ(table.AppendRow(static_cast<int>(std::strlen(size)), size), 0);
  m_names.answer = {{"Seam", true}};

  struct Row {
    const char* name;
    int16_t mode;
    float c0[2], c1[2], c2[2];
    float expected[3];  // A, its variant, B
  };
  const Row rows[] = {
      {"a chain's length", 6, {0, 0}, {0, 0}, {10, 20}, {10, 0, 20}},
      {"two groups: their difference", 3, {4, 5}, {7, 9}, {0, 0}, {3, 0, 4}},
  };
  int column = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    m_bar.Measure(row.mode, CGeoRef{}, CGeoRef{});
    for (int i = 0; i < 2; ++i) {
      m_bar.GetValues().v[0][i] = row.c0[i];
      m_bar.GetValues().v[1][i] = row.c1[i];
      m_bar.GetValues().v[2][i] = row.c2[i];
    }
    Click(CKeyInBar::kIdSaveSizeTable);
    ++column;
    int rowsCount = 0, columns = 0;
    table.GetSize(&rowsCount, &columns);
    ASSERT_EQ(columns, column);
    const int pieces[3] = {a, 50, b};
    for (int k = 0; k < 3; ++k)
      EXPECT_FLOAT_EQ(table.GetCell(t.GetPieceIndex(pieces[k]), column), row.expected[k]) << k;
    ASSERT_FALSE(m_host.commands.empty());
    EXPECT_EQ(m_host.commands.back(), 10504u);
  }
}

TEST_F(KeyInBarTest, TheFactorsComeFromTheFactorEditsNotTheRuleLabelsSharingTheirIds) {
  MakeSizes(1);
  m_bar.Measure(3, CGeoRef{}, CGeoRef{});
  EXPECT_EQ(TextOf(m_bar.GetFactorEdit(0)), "1");
  m_bar.GetRuleLabel(1).SetWindowText("9");  // id 602 as well
  m_bar.GetFactorEdit(0).SetWindowText("2");
  m_bar.GetFactorEdit(1).SetWindowText("0.5");
  Click(CKeyInBar::kIdFactorButton);
  EXPECT_FLOAT_EQ(m_bar.GetFactor(1), 2.0f);
  EXPECT_FLOAT_EQ(m_bar.GetFactor(2), 0.5f);
}

// A picked element of the pattern, as the pick of a measuring command hands it on.
CGeoRef Pick(CPatternData& data, int32_t id, FPoint at = {}) {
  return g_geometry.MakeTaggedPoint(1, &at, &at, 1, GetPatternHandle(&data), id, "");
}

TEST_F(KeyInBarTest, AnElementIsMeasuredInEverySize) {
  MakeSizes(1);
  CPieceTable& t = m_pattern->GetPieceTable();
  // The line grows with the size; in the third size it is missing.
  const float lines[4][4] = {{0, 0, 3, 4}, {0, 0, 6, 8}, {0, 0, 0, 0}, {0, 0, 0, 12}};
  for (int p = 1; p <= 4; ++p)
    if (p != 3) m_pattern->Place(7, t.GetMainPieceId(p), 1, 2, lines[p - 1], nullptr);
  const CGeoRef pick = Pick(*m_pattern, PackElementId(7, t.GetMainPieceId(1), 0));
  m_bar.Measure(4, pick, pick);
  EXPECT_EQ(m_bar.GetPerSize(), 1);
  const float length[4] = {5, 10, 0, 12}, angle[4] = {53.1301f, 53.1301f, 0, 90};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(m_bar.GetValues().v[0][i], i == 2 ? 0.0f : 2.0f);  // type: a line
    EXPECT_FLOAT_EQ(m_bar.GetValues().v[1][i], i == 2 ? 0.0f : 2.0f);  // its two points
    EXPECT_NEAR(m_bar.GetValues().v[2][i], length[i], 1e-4);
    EXPECT_NEAR(m_bar.GetValues().v[3][i], angle[i], 1e-3);
  }
  g_sysAttr.m_words[21] = 3;
  m_bar.Refresh();
  EXPECT_EQ(m_bar.GetListColumnCount(), 5);
  ASSERT_EQ(m_bar.GetList().GetItemCount(), 4);
  EXPECT_EQ(m_bar.GetList().GetItemText(1, 0), "M");
  EXPECT_EQ(m_bar.GetList().GetItemText(1, 2), "2");
}

TEST_F(KeyInBarTest, EachPickedPointSumsTheNamedPointNearestItself) {
  MakeSizes(1);
  CSpecialElementEdit& edit = m_pattern->GetSpecialElementEdit();
  const float chain[4] = {0, 0, 100, 0};
  const int32_t first = edit.AddSpecialElement(0, chain, 2);
  const int32_t second = edit.AddSpecialElement(0, chain, 2);
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  // Named points whose names are formulas: at the left end and at the right end.
  const struct { int32_t element; float x; const char* name; } cuts[] = {
      {first, 0, "1"}, {first, 100, "10"}, {second, 0, "100"}, {second, 100, "1000"}};
  for (const auto& cut : cuts) {
    char name[128] = {};
    std::strcpy(name, cut.name);
    ASSERT_EQ(edit.AddCutPoint(cut.element, cut.x, 0, 0, nullptr, name), 0);
  }
  // The first pick at the left end of the first, the second at the right end of the
  // second: 1 + 1000 in every size.
  const CGeoRef picks[2] = {Pick(*m_pattern, first, FPoint{0, 0}), Pick(*m_pattern, second, FPoint{100, 0})};
  const CGeoRef both = g_geometry.MakeCompositeFromArray(picks, 2);
  m_bar.Measure(7, both, both);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(m_bar.GetValues().v[0][i], 1001.0f) << i;
}

// The named-value group as the bar calls it: each call adds one named formula.
class CountingValues : public CCommandGroup {
 public:
  explicit CountingValues(CParametricPattern& pattern) : m_pattern(pattern) {}
  int16_t RunGroup(CDesignController&, int16_t first, int16_t second, CGeoRef*) override {
    calls.emplace_back(first, second);
    m_pattern.AddNamedFormula(("v" + std::to_string(calls.size())).c_str(), "1");
    return 2;
  }
  std::vector<std::pair<int16_t, int16_t>> calls;

 private:
  CParametricPattern& m_pattern;
};

// The variables saved from one measurement are one undo level of their own: nothing
// of them waits in the journal for the next command to take back, and a save of no
// name leaves no empty level behind.
TEST_F(KeyInBarTest, VariablesSavedAtOnceAreOneUndoLevel) {
  CParametricPattern pattern;
  pattern.GetPieceTable().AddPiece("S");
  pattern.GetPieceTable().RebuildShownList();
  pattern.GetPieceTable().SetCurrentPiece(pattern.GetPieceTable().GetMainPieceId(1));
  g_designController.AttachPatternData(&pattern);
  CountingValues values(pattern);
  g_designController.SetCommandGroup(5, &values);
  m_bar.Measure(4, CGeoRef{}, CGeoRef{});
  m_names.answer = {{"a", true}, {"b", false}, {"c", true}};
  Click(CKeyInBar::kIdSaveVariables);
  EXPECT_EQ(values.calls, (std::vector<std::pair<int16_t, int16_t>>{{2, 4}, {2, 4}}));
  EXPECT_EQ(pattern.GetPendingRecordCount(), 0);
  pattern.RollbackPending(0, 0);  // what the next command does first
  EXPECT_EQ(pattern.GetNamedFormulaList().GetCount(), 2);
  pattern.Undo();
  EXPECT_EQ(pattern.GetNamedFormulaList().GetCount(), 0) << "one undo takes both back";

  m_names.answer = {{"d", false}};
  Click(CKeyInBar::kIdSaveVariables);
  pattern.Redo();
  EXPECT_EQ(pattern.GetNamedFormulaList().GetCount(), 2) << "the empty save cut the redo off";
  g_designController.SetCommandGroup(5, nullptr);
  g_designController.AttachPatternData(m_pattern.get());
}


// The token goes in at the caret's character, so a double-byte character before it
// stays whole, and the caret lands behind the closing bracket.
TEST(KeyInTokenInsert, TheTokenGoesInAtTheCaretCharacter) {
  struct Case {
    const char* text;
    int start, end;
    const char* after;
    int caret;
  } cases[] = {
      {"", 0, 0, "[Bust]", 6},
      {"2*", 2, 2, "2*[Bust]", 8},
      {"\xB3\xA4", 0, 0, "[Bust]\xB3\xA4", 6},
      {"\xB3\xA4+", 1, 1, "\xB3\xA4[Bust]+", 7},
      {"\xB3\xA4\xBF\xED", 2, 2, "\xB3\xA4\xBF\xED[Bust]", 8},
      {"1+2", 1, 2, "1[Bust]2", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    const KeyInTokenInsert r = InsertKeyInToken(c.text, c.start, c.end, "Bust");
    EXPECT_EQ(r.text, c.after);
    EXPECT_EQ(r.caret, c.caret);
  }
}

TEST_F(KeyInBarTest, AClickOnAListEntryTypesItsNameInBrackets) {
  MakeSizes(2);
  CLabeledTable& table = m_pattern->GetSizeTable();
  table.Clear();
  for (const char* size : {"S", "M", "L", "XL"}) table.AppendRow(static_cast<int>(std::strlen(size)), size);
  for (const char* label : {"Bust", "Waist", "Hip", "Back", "Neck"}) table.AppendColumn(static_cast<int>(std::strlen(label)), label);
  CKeyInTokenList& list = m_bar.GetList();
  // A click at a cell (list client): its row's rectangle, x from the list's left. The
  // list reads the pointer, so it is put there first.
  auto clickCell = [&](int row, int x) {
    CRect r;
    ASSERT_NE(::SendMessage(list.m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r)), 0);
    CPoint at(x, r.top + 2);
    list.ClientToScreen(&at);
    ::SetCursorPos(at.x, at.y);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, r.top + 2));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, r.top + 2));
  };
  Click(CKeyInBar::kIdTypeFirst + 1);
  ASSERT_EQ(list.GetItemCount(), 2);
  struct Row {
    const char* before;
    int selStart, selEnd;
    int row, x;
    const char* after;
  } rows[] = {
      {"", 0, 0, 1, 10, "[Neck]"},                  // second row, first group
      {"2*", 2, 2, 0, 64 + 42 + 10, "2*[Bust]"},     // the sub-label column names the same entry
      {"1+2", 1, 2, 0, 168 + 5, "1[Waist]2"},        // a selection is replaced
      {"x", 1, 1, 1, 168 + 5, "x"},                  // a cell past the last entry
      {"x", 1, 1, 0, 4 * 168 + 5, "x"},              // right of the last column
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.after);
    m_host.status.SetWindowText(r.before);
    m_host.status.SetSel(r.selStart, r.selEnd);
    clickCell(r.row, r.x);
    EXPECT_EQ(TextOf(m_host.status), r.after);
  }
  int start = 0, end = 0;
  m_host.status.SetWindowText("");
  clickCell(0, 10);
  m_host.status.GetSel(start, end);
  EXPECT_EQ(start, 6);  // behind "[Bust]"
  EXPECT_EQ(end, 6);

  // While a grading command runs the groups are three a row and the names go to its edit.
  m_bar.SetGradingCommand(14001);
  m_bar.BeginRuleInput(0);
  ASSERT_NE(m_host.target, nullptr);
  m_host.target->SetWindowText("");
  clickCell(1, 10);
  EXPECT_EQ(TextOf(*m_host.target), "[Back]");

  // The values type lists nothing to pick.
  m_bar.SetGradingCommand(0);
  m_host.target = nullptr;
  Click(CKeyInBar::kIdTypeFirst);
  m_host.status.SetWindowText("");
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 30));
  EXPECT_EQ(TextOf(m_host.status), "");
}

TEST_F(KeyInBarTest, AVariantTipShowsAfterItsTimerAndGoesWithThePointer) {
  const std::string table = "21555,Second variant\n";
  g_textTable.Parse(reinterpret_cast<const uint8_t*>(table.data()), table.size());
  MakeSizes(1);
  m_bar.SetGradingCommand(14009);
  m_bar.BeginRuleInput(1);
  const CPoint second(390 + 48 + 5, 40);
  m_bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(second.x, second.y));
  EXPECT_EQ(m_bar.GetTipCommand(), 14009);
  EXPECT_EQ(m_bar.GetTipButton(), 1);
  EXPECT_FALSE(m_bar.GetTip().IsShown());  // not before the timer
  m_bar.SendMessage(WM_TIMER, CKeyInBar::kTipTimer, 0);
  EXPECT_TRUE(m_bar.GetTip().IsShown());
  EXPECT_EQ(m_bar.GetTip().GetText(), "Second variant");
  // Moving on the same button keeps the tip; off the buttons it goes.
  m_bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(second.x + 3, second.y));
  EXPECT_TRUE(m_bar.GetTip().IsShown());
  m_bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(second.x, 80));
  EXPECT_FALSE(m_bar.GetTip().IsShown());
  EXPECT_EQ(m_bar.GetTipCommand(), -1);
  EXPECT_EQ(m_bar.GetTipButton(), -1);
  // A button past the command's three: no tip timer.
  m_bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(390 + 48 * 3 + 5, 40));
  EXPECT_EQ(m_bar.GetTipButton(), -1);
  // The variant button itself reports the pointer through the hover message.
  CPoint onFirst(390 + 5, 40);
  m_bar.ClientToScreen(&onFirst);
  ::SetCursorPos(onFirst.x, onFirst.y);
  m_bar.GetVariantButton(0).SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 16));
  EXPECT_EQ(m_bar.GetTipButton(), 0);
  // With the command over the tip goes, even without the pointer crossing the bar.
  m_bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(second.x, second.y));
  m_bar.SendMessage(WM_TIMER, CKeyInBar::kTipTimer, 0);
  ASSERT_TRUE(m_bar.GetTip().IsShown());
  m_bar.SetGradingCommand(0);
  m_bar.Refresh();
  EXPECT_FALSE(m_bar.GetTip().IsShown());
  m_bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(second.x, second.y));
  EXPECT_FALSE(m_bar.GetTip().IsShown());
  const std::string none;
  g_textTable.Parse(reinterpret_cast<const uint8_t*>(none.data()), 0);
}

// The layer face over a pattern whose layers hold a line each: layer numbers with
// gaps, so that a cell's position and its layer's number differ.
class LayerFaceTest : public KeyInBarTest {
 protected:
  void MakeLayers(std::initializer_list<int32_t> numbers) {
    MakeSizes(1);
    const int32_t piece = m_pattern->GetPieceTable().GetCurrentPiece();
    int32_t element = 1;
    for (int32_t layer : numbers) {
      m_pattern->Place(element, piece, layer, *LineGeom(0, 0, 10.0f + static_cast<float>(layer), 20));
      ++element;
    }
  }
  void LayerFace() {
    m_bar.SetLayerStripSwitch(1);
    m_bar.Refresh();
  }
  // A click on the bar at x in the strip's row.
  void ClickStrip(int x) { m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 30)); }
  std::vector<int32_t> Shown() {
    const CIntArray& shown = m_pattern->GetWorkingLayers();
    return std::vector<int32_t>(shown.GetData(), shown.GetData() + shown.GetSize());
  }
};

// The active view: the commands it gets.
class CommandView : public CWnd {
 public:
  BOOL OnCommand(WPARAM wp, LPARAM) override {
    commands.push_back(LOWORD(wp));
    return TRUE;
  }
  std::vector<UINT> commands;
};

// A raster device that keeps the numbers written into it.
class StripDevice : public CRasterDevice {
 public:
  StripDevice() : CRasterDevice(CLayerStrip::kCells * CLayerStrip::kCellWidth, CLayerStrip::kCellHeight) {}
  bool Record(const SRecordedCall& call) override {
    if (call.name == "TextOut") numbers.push_back(call.text);
    return CRasterDevice::Record(call);
  }
  std::vector<std::string> numbers;
};

TEST_F(LayerFaceTest, TheFaceShowsTheStripAndItsScrollBarInsteadOfTheKeypad) {
  MakeLayers({1, 2});
  LayerFace();
  EXPECT_TRUE(m_bar.GetLayerStrip().IsWindowVisible());
  EXPECT_TRUE(m_bar.GetLayerScroll().IsWindowVisible());
  EXPECT_TRUE(m_bar.GetLayerButton().IsWindowVisible());
  EXPECT_FALSE(m_bar.GetKey(0).IsWindowVisible());
  EXPECT_FALSE(m_bar.GetTypeRadio(0).IsWindowVisible());
  EXPECT_EQ(m_bar.GetLayerStrip().GetPattern(), m_pattern.get());
  m_bar.SendMessage(WM_COMMAND, CKeyInBar::kIdLayerButton, 0);
  EXPECT_EQ(m_bar.GetLayerStripSwitch(), 0);
  EXPECT_FALSE(m_bar.GetLayerStrip().IsWindowVisible());
  EXPECT_TRUE(m_bar.GetKey(0).IsWindowVisible());
}

// Cells past the last layer are numbered and empty; a shown layer's cell is shaded;
// every layer's cell holds its drawing. Scrolled, the numbers start further on.
TEST_F(LayerFaceTest, EachCellIsNumberedShadedWhenShownAndDrawsItsLayer) {
  MakeLayers({1, 2, 5, 7});
  m_pattern->GetWorkingLayers().Add(5);
  LayerFace();
  struct Row {
    const char* name;
    int32_t first;
    int firstNumber;
    std::vector<int> drawn;   // cells holding a layer
    std::vector<int> shaded;  // cells of shown layers
  };
  const Row rows[] = {
      {"from the first layer", 0, 1, {0, 1, 2, 3}, {2}},
      {"scrolled by three", 3, 4, {0}, {}},
  };
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto device = std::make_shared<StripDevice>();
    CDC dc(device);
    m_bar.GetLayerStrip().SetFirstLayer(row.first);
    m_bar.GetLayerStrip().DrawCells(dc);
    ASSERT_EQ(device->numbers.size(), static_cast<size_t>(CLayerStrip::kCells));
    for (int i = 0; i < CLayerStrip::kCells; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(device->numbers[i], std::to_string(row.firstNumber + i));
      const int left = i * CLayerStrip::kCellWidth;
      const bool shaded = std::find(row.shaded.begin(), row.shaded.end(), i) != row.shaded.end();
      // Inside the frame, outside the drawing's box.
      EXPECT_EQ(device->PixelAt(left + 2, CLayerStrip::kCellHeight - 3) == shadow, shaded);
      int ink = 0;
      const COLORREF fill = device->PixelAt(left + 2, CLayerStrip::kCellHeight - 3);
      for (int y = 35; y < CLayerStrip::kCellHeight - 3; ++y)
        for (int x = left + 3; x < left + CLayerStrip::kCellWidth - 3; ++x) ink += device->PixelAt(x, y) != fill;
      const bool drawn = std::find(row.drawn.begin(), row.drawn.end(), i) != row.drawn.end();
      EXPECT_EQ(ink > 0, drawn) << ink;
    }
    if (row.first == 0) {
      const std::string folder = (std::filesystem::current_path() / "pictures").string();
      std::filesystem::create_directories(folder);
      EXPECT_TRUE(device->WritePng(folder + "/keyin_layer_strip.png"));
    }
  }
}

// The strip keeps the pattern of the last refresh; closed since (the controller lets
// go of it), it is never read again and the cells are drawn empty.
TEST_F(LayerFaceTest, AClosedStyleIsNotDrawn) {
  MakeLayers({1, 2});
  LayerFace();
  g_designController.AttachPatternData(nullptr);
  m_pattern.reset();
  auto device = std::make_shared<StripDevice>();
  CDC dc(device);
  m_bar.GetLayerStrip().DrawCells(dc);
  ASSERT_EQ(device->numbers.size(), static_cast<size_t>(CLayerStrip::kCells));
  EXPECT_EQ(device->numbers[0], "1");
  m_pattern = std::make_unique<TestPattern>();
}

TEST_F(LayerFaceTest, ScrollingStopsAtTheLayersLessEleven) {
  MakeLayers({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16});  // 15 layers
  LayerFace();
  EXPECT_EQ(m_bar.GetLastFirstLayer(), 4);
  struct Row {
    const char* name;
    UINT code;
    UINT position;
    int32_t from;
    int32_t to;
  };
  const Row rows[] = {
      {"line right", SB_LINERIGHT, 0, 0, 1},         {"line right at the end", SB_LINERIGHT, 0, 4, 4},
      {"page right", SB_PAGERIGHT, 0, 1, 4},         {"line left at 0", SB_LINELEFT, 0, 0, 0},
      {"page left", SB_PAGELEFT, 0, 3, 0},           {"thumb", SB_THUMBTRACK, 2, 0, 2},
      {"end", SB_RIGHT, 0, 0, 4},                    {"home", SB_LEFT, 0, 4, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    m_bar.OnHScroll(SB_THUMBPOSITION, static_cast<UINT>(row.from), &m_bar.GetLayerScroll());
    m_bar.OnHScroll(row.code, row.position, &m_bar.GetLayerScroll());
    EXPECT_EQ(m_bar.GetFirstLayer(), row.to);
    EXPECT_EQ(m_bar.GetLayerStrip().GetFirstLayer(), row.to) << "the strip draws from there";
    EXPECT_EQ(m_bar.GetLayerScroll().GetScrollPos(), row.to);
  }
  // Fewer than eleven layers: no scrolling at all.
  m_pattern = std::make_unique<TestPattern>();
  g_designController.AttachPatternData(m_pattern.get());
  MakeLayers({1, 2, 3});
  m_bar.Refresh();
  EXPECT_EQ(m_bar.GetLastFirstLayer(), 0);
}

// A click on a cell adds its layer (by the cell's position in the layer list) to the
// shown layers once; the grading view then shows the whole pattern.
TEST_F(LayerFaceTest, AClickShowsTheLayerOfItsCellOnce) {
  MakeLayers({1, 2, 5, 7});
  LayerFace();
  CommandView view;
  ASSERT_TRUE(view.Create(nullptr, "view", WS_CHILD, CRect(0, 0, 10, 10), m_frame, 60011));
  m_host.view = &view;
  struct Row {
    const char* name;
    int x;
    std::vector<int32_t> shown;
    size_t commands;
  };
  const Row rows[] = {
      {"the third cell", 75 * 2 + 80, {5}, 1},
      {"the same again", 75 * 2 + 80, {5}, 1},
      {"the first cell", 80, {5, 1}, 2},
      {"right of the last layer", 75 * 4 + 80, {5, 1}, 2},
      {"left of the strip", 60, {5, 1}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClickStrip(row.x);
    EXPECT_EQ(Shown(), row.shown);
    EXPECT_EQ(view.commands.size(), row.commands);
  }
  ASSERT_FALSE(view.commands.empty());
  EXPECT_EQ(view.commands.back(), 12112u);
  // Scrolled by one, the first cell is the second layer; the keypad face takes no clicks.
  m_bar.OnHScroll(SB_THUMBPOSITION, 0, &m_bar.GetLayerScroll());
  m_bar.SetLayerStripSwitch(0);
  m_bar.Refresh();
  ClickStrip(80 + 75);
  EXPECT_EQ(Shown(), (std::vector<int32_t>{5, 1}));
  m_host.view = nullptr;
}

}  // namespace
