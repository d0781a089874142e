// Tool commands run through the headless command driver with their dialog shown by
// the program's step-dialog factory and answered as a user answers it (typed values,
// picture buttons, OK), against the same command answered with the record a test
// writes by hand: both must leave the same pattern bytes, in centimetres and in
// millimetres, and Cancel must leave the pattern as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/RecordLayout.h"
#include "commands/tests/SizedCommands.h"
#include "control/ParamBranches.h"
#include "dialogs/tool/AmountDlgs.h"
#include "dialogs/tool/DartDlgs.h"
#include "dialogs/tool/NotchDlgs.h"
#include "base/FPoint.h"
#include "base/StatusText.h"
#include "dialogs/tool/tests/ToolDialogKit.h"
#include "formula/ParametricPattern.h"
#include "tools/draw/DrawTool.h"
#include "tools/pattern/PatternTool.h"

using uitest::Click;
using uitest::DialogScript;

namespace {

// Typed into an edit as a user does: emptied, clicked, typed.
void TypeInto(HWND dlg, int id, const char* text) {
  HWND edit = GetDlgItem(dlg, id);
  SetWindowText(edit, "");
  Click(edit);
  uitest::Type(text);
}

// A click or a right click at a world point.
struct Input {
  char kind;  // 'P', 'R'
  float x, y;
};

class DialogCommandsTest : public ToolDialogTest {
 protected:
  void SetUp() override {
    ToolDialogTest::SetUp();
    std::ifstream in(std::string(VK_TEST_PROGRAM_DIR) + "/Acommand.cm3", std::ios::binary);
    const std::vector<uint8_t> commands((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(commands.empty());
    table.LoadBytes(&commands, nullptr);
  }

  // The command run once on the sample bodice after `setup` (commands without
  // dialogs): `answer` prepares the driver; `before` gets the bytes before the
  // command. The pattern's bytes afterwards.
  std::string Run(int32_t command, int16_t dialog, const std::vector<Input>& inputs,
                  const std::vector<std::pair<int32_t, std::vector<Input>>>& setup,
                  const std::function<void(CCommandDriver&)>& answer, std::string* before) {
    // Every run starts as on first use: no record from an earlier run.
    std::remove(CParRecord::PathOf(dialog).c_str());
    CParametricPattern sample;
    EXPECT_TRUE(ReadSample(sample, "Bodice.pac"));
    CRecordBranchSteps branches;  // the dart's script branches on its settings
    CCommandDriver driver(sample, table);
    CCommandGroups groups;
    groups.Tools().draw = &g_drawTool;
    groups.Tools().pattern = &g_patternTool;
    groups.Register(driver.Controller());
    driver.Controller().SetStepFamily(ActionFamily::kRecordBranch, &branches);
    CIntArray sizes;
    driver.Controller().GetApplySizes(sizes);
    driver.Controller().SetSizeList(sizes);
    const auto feed = [&](int32_t id, const std::vector<Input>& clicks) {
      driver.Start(id);
      for (const Input& input : clicks) {
        if (input.kind == 'P') driver.Click(input.x, input.y);
        if (input.kind == 'R') driver.RightClick(input.x, input.y);
      }
      driver.EndCommands();
    };
    for (const auto& [id, clicks] : setup) feed(id, clicks);
    *before = PatternBytes(sample);
    answer(driver);
    feed(command, inputs);
    EXPECT_FALSE(driver.RanAway());
    return PatternBytes(sample);
  }

  CCommandTable table;
};

std::vector<uint8_t> TrapezoidRecord(const char* t, const char* b, const char* h, int16_t flag) {
  std::vector<uint8_t> r(CTrapezoidDlg::kRecordSize, 0);
  std::memcpy(r.data(), t, std::strlen(t));
  std::memcpy(r.data() + 128, b, std::strlen(b));
  std::memcpy(r.data() + 256, h, std::strlen(h));
  RecSetI16(r.data(), 384, flag);
  return r;
}

// Both notch sets on: the first of shape 2 with depth 1.5 and width 0.75, the second
// of shape 1 with the first-use sizes 1 and 0.5; closed with OK.
std::vector<uint8_t> NotchRecord() {
  std::vector<uint8_t> r(CNotchDlg::kRecordSize, 0);
  RecSetI16(r.data(), CNotchDlg::kOn1, 1);
  RecSetI16(r.data(), CNotchDlg::kOn2, 1);
  RecSetI16(r.data(), CNotchDlg::kShape1, 2);
  RecSetI16(r.data(), CNotchDlg::kShape2, 1);
  RecSetF32(r.data(), CNotchDlg::kSize11, 1.5f);
  RecSetF32(r.data(), CNotchDlg::kSize12, 0.75f);
  RecSetF32(r.data(), CNotchDlg::kSize21, 1.0f);
  RecSetF32(r.data(), CNotchDlg::kSize22, 0.5f);
  RecSetI16(r.data(), 26, 7);
  return r;
}

// The dart dialog's first-use settings (straight legs built in place and kept, width
// "2", length "5") with the width typed; closed with OK.
std::vector<uint8_t> DartRecord(const char* width) {
  std::vector<uint8_t> r(CDartDlg::kRecordSize, 0);
  for (size_t at = 0; at <= 16; at += 2) RecSetI16(r.data(), at, 1);
  RecSetI16(r.data(), CDartDlg::kSwitch2032, 2);
  std::memcpy(r.data() + CDartDlg::kFormula1, width, std::strlen(width));
  std::memcpy(r.data() + CDartDlg::kFormula2, "5", 1);
  RecSetF32(r.data(), CDartDlg::kLength1009, 1.0f);
  RecSetI16(r.data(), 308, 7);
  return r;
}

TEST_F(DialogCommandsTest, TheDialogAnsweredByHandGivesThePatternOfItsRecord) {
  struct Row {
    const char* what;
    int32_t command;
    int16_t unit;
    std::vector<uint8_t> record;
    std::function<void(HWND)> answer;  // fills the dialog and ends it
    bool changes;                      // whether the command changes the pattern
    std::vector<std::pair<int32_t, std::vector<Input>>> setup;
    std::vector<Input> inputs;
  };
  // Lines B (0, 6)-(8, 6) and C (6, 4)-(6, 12) for the notch: C crosses the outline B.
  const std::vector<std::pair<int32_t, std::vector<Input>>> lines = {{10203, {{'P', 0, 6}, {'P', 8, 14}}},
                                                                      {10204, {{'P', 6, 4}, {'P', 8, 12}}}};
  const auto trapezoidAnswer = [](const char* t, const char* b, const char* h) {
    return [=](HWND dlg) {
      TypeInto(dlg, 1008, t);
      TypeInto(dlg, 1009, b);
      TypeInto(dlg, 1010, h);
      Click(GetDlgItem(dlg, IDOK));
    };
  };
  const auto notchAnswer = [](const char* depth, const char* width) {
    return [=](HWND dlg) {
      Click(GetDlgItem(dlg, 1227));  // the first set's third shape
      Click(GetDlgItem(dlg, 1230));  // the second set's second shape
      TypeInto(dlg, 1008, depth);
      TypeInto(dlg, 1009, width);
      Click(GetDlgItem(dlg, IDOK));
    };
  };
  // The edge D (0, 6)-(8, 6) and the dart's centre line E (4, 11)-(4, 6) ending on it.
  const std::vector<std::pair<int32_t, std::vector<Input>>> dartLines = {{10203, {{'P', 0, 6}, {'P', 8, 14}}},
                                                                          {10204, {{'P', 4, 11}, {'P', 5, 6}}}};
  const Row rows[] = {
      {"dart, its width typed", 11250, kUnitCM, DartRecord("1.5"),
       [](HWND dlg) {
         TypeInto(dlg, 2322, "1.5");
         Click(GetDlgItem(dlg, IDOK));
       },
       true, dartLines, {{'P', 4, 10}, {'R', 4, 10}}},
      {"trapezoid, widths and a negative height typed", 10226, kUnitCM, TrapezoidRecord("6", "14", "-4", 7),
       trapezoidAnswer("6", "14", "-4"), true, {}, {{'P', 10, 10}}},
      // The texts go to the tool as typed: it converts them in the display unit.
      {"trapezoid in millimetres, a product for the height", 10226, kUnitMM, TrapezoidRecord("60", "140", "4*10", 7),
       trapezoidAnswer("60", "140", "4*10"), true, {}, {{'P', 10, 10}}},
      {"trapezoid cancelled after typing", 10226, kUnitCM, TrapezoidRecord("6", "14", "-4", 8),
       [](HWND dlg) {
         TypeInto(dlg, 1008, "6");
         Click(GetDlgItem(dlg, IDCANCEL));
       },
       false, {}, {{'P', 10, 10}}},
      {"cut notch, sizes typed in centimetres", 11805, kUnitCM, NotchRecord(), notchAnswer("1.5", "0.75"), true, lines,
       {{'P', 6, 10}, {'R', 6, 10}, {'P', 1, 6}}},
      // Typed in millimetres, the dialog stores centimetres.
      {"cut notch, sizes typed in millimetres", 11805, kUnitMM, NotchRecord(), notchAnswer("15", "7.5"), true, lines,
       {{'P', 6, 10}, {'R', 6, 10}, {'P', 1, 6}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    g_unitSetting.SetUnit(row.unit);
    const auto dialog = static_cast<int16_t>(row.command);
    std::string before, beforeRecord;
    const std::string byRecord = Run(
        row.command, dialog, row.inputs, row.setup,
        [&](CCommandDriver& driver) { driver.AnswerDialog(dialog, row.record); }, &beforeRecord);

    DialogScript script;
    script.Then(row.answer);
    const std::string byDialog = Run(
        row.command, dialog, row.inputs, row.setup,
        [](CCommandDriver& driver) { driver.Controller().SetDialogFactory(&StepDialogFactory()); }, &before);
    EXPECT_EQ(script.Opened(), 1) << "the command's own dialog, from the factory";
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(before == beforeRecord) << "both runs start from the same pattern";
    EXPECT_EQ(byDialog != before, row.changes);
    EXPECT_EQ(byRecord != before, row.changes);
    EXPECT_TRUE(byDialog == byRecord) << "the dialog's answer and the record give different patterns";
  }
  g_unitSetting.SetUnit(kUnitCM);
}

// A dart whose centre line stops short of the outline, or ends on its corner, makes
// nothing, and the prompt says what a centre line needs rather than that nothing was
// made.
TEST_F(DialogCommandsTest, ADartWhoseCentreLineMissesTheOutlineSaysWhatItNeeds) {
  const struct Row {
    const char* what;
    FPoint centreEnd;  // the centre line runs from (4, 11) down to this level
    bool made;
  } rows[] = {
      {"on the edge", {5, 6}, true},
      {"two short of it", {5, 8}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    g_statusText.Compose(1, 1, 0, nullptr, nullptr, "");
    std::string before;
    const std::string after = Run(11250, 11250, {{'P', 4, 10}, {'R', 4, 10}},
                                  {{10203, {{'P', 0, 6}, {'P', 8, 14}}}, {10204, {{'P', 4, 11}, {'P', row.centreEnd.x, row.centreEnd.y}}}},
                                  [](CCommandDriver& driver) { driver.AnswerDialog(11250, DartRecord("1.5")); }, &before);
    EXPECT_EQ(after != before, row.made);
    const std::string prompt = g_statusText.m_prompt;
    if (row.made) continue;
    EXPECT_NE(prompt.find("centre line must end on an edge of the outline"), std::string::npos) << prompt;
    EXPECT_EQ(prompt.find("Nothing was made"), std::string::npos) << prompt;
  }
}

}  // namespace
