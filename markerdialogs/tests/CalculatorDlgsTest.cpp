// The three calculators: what they start with from the layer's figures, the
// allowances of the fabric quantity, the factor list, and the results, with an empty
// result for a divisor of 0.
#include "markerdialogs/CalculatorDlgs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "markerdialogs/tests/MarkerDialogKit.h"
#include "platform/ui/tests/DialogKit.h"

using uitest::DialogScript;

namespace {

using CalculatorDlgsTest = markerdialogs_test::MarkerDialogTest;

// Get returns the text with its leading blanks, so the expected values below carry the padding of
// the number formats, as in "  47.24".
void Set(HWND dlg, int id, const char* text) { SetWindowText(GetDlgItem(dlg, id), text); }
std::string Get(HWND dlg, int id) { return uitest::Text(dlg, id).GetString(); }
void Press(HWND dlg, int id) { uitest::Click(GetDlgItem(dlg, id)); }

// Runs `dlg` modally with `drive`, which ends it with OK.
void RunModal(CDialog& dlg, const std::function<void(HWND)>& drive) {
  // DoModal returns only once the dialog is closed, so the work on its controls has to be queued
  // in the script beforehand.
  DialogScript script;
  script.Then([&](HWND h) {
    drive(h);
    Press(h, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The checks inside `drive` count only if it ran, which the IDOK result alone does not show.
  EXPECT_TRUE(script.Done());
}

// Centimetres in, inches and yards out: 120 / 2.54 = 47.24, 150 / 2.54 = 59.06 and 914.4 / 91.44 =
// 10.00.
TEST_F(CalculatorDlgsTest, FabricQuantityStartsFromTheLayerInInchesAndYards) {
  const struct {
    float width, used;
    const char *inches, *yards;
  } rows[] = {
      {120.0f, 0.0f, "  47.24", "   0.00"},
      {150.0f, 914.4f, "  59.06", "  10.00"},
      {0.005f, 0.005f, "   0.00", "   0.00"},  // at or below 0.01 counts as none
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.width);
    CFabricCalcDlg dlg;
    dlg.m_fWidth = row.width;
    dlg.m_fUsedLength = row.used;
    RunModal(dlg, [&](HWND h) {
      EXPECT_EQ(Get(h, CFabricCalcDlg::kWidth), row.inches);
      EXPECT_EQ(Get(h, CFabricCalcDlg::kLength), row.yards);
      EXPECT_EQ(Get(h, CFabricCalcDlg::kFactor), "1.000");
      EXPECT_EQ(Get(h, CFabricCalcDlg::kConversion), " 0.0000515");
      EXPECT_EQ(Get(h, CFabricCalcDlg::kResult), "0.00000000");
      for (int id : CFabricCalcDlg::kAllowEdits) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, id)));
    });
  }
}

TEST_F(CalculatorDlgsTest, AllowanceBoxAddsAndTakesOffTheChosenAllowances) {
  CFabricCalcDlg dlg;
  dlg.m_fWidth = 120.0f;
  dlg.m_fUsedLength = 0.0f;
  RunModal(dlg, [](HWND h) {
    Press(h, CFabricCalcDlg::kAllowances);
    for (int id : CFabricCalcDlg::kAllowEdits) EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, id)));
    // The width allowance is in inches and added as typed, 47.24 + 2 = 49.24; the length one is
    // typed in inches but shown in yards, 18 / 36 = 0.50.
    Set(h, 1215, "2");   // first width allowance
    Set(h, 1217, "18");  // first length allowance, inches
    // Setting a text moves no focus. The edit must first have the focus and then lose it for the
    // dialog to take the new allowances.
    SetFocus(GetDlgItem(h, 1217));
    SetFocus(GetDlgItem(h, 1216));  // leaving the edit updates
    uitest::PumpDialogs();
    EXPECT_EQ(Get(h, CFabricCalcDlg::kWidth), "  49.24");
    EXPECT_EQ(Get(h, CFabricCalcDlg::kLength), "   0.50");
    // Unchoosing one allowance takes off that one only: the width falls back to 47.24 while the
    // length keeps its half yard.
    Press(h, 1211);  // the first width allowance alone unchosen
    EXPECT_EQ(Get(h, CFabricCalcDlg::kWidth), "  47.24");
    EXPECT_EQ(Get(h, CFabricCalcDlg::kLength), "   0.50");
    Press(h, CFabricCalcDlg::kAllowances);  // the box clears all four
    EXPECT_EQ(IsDlgButtonChecked(h, 1211), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, 1215)));
    EXPECT_EQ(Get(h, CFabricCalcDlg::kWidth), "  47.24");
    EXPECT_EQ(Get(h, CFabricCalcDlg::kLength), "   0.00");
  });
}

TEST_F(CalculatorDlgsTest, FabricQuantityCalculatesAndTheSecondFactorRecalculatesAtOnce) {
  CFabricCalcDlg dlg;
  dlg.m_fWidth = 150.0f;
  dlg.m_fUsedLength = 914.4f;  // 10 yards
  RunModal(dlg, [](HWND h) {
    Set(h, CFabricCalcDlg::kFactor, "2");
    Press(h, CFabricCalcDlg::kCalculate);
    // The product uses the width as displayed, 59.06, not 150 / 2.54 = 59.0551; with eight
    // decimals in the result the two would differ.
    const float width = 59.06f, length = 10.0f;
    char want[32];
    std::snprintf(want, sizeof want, "%10.8f", width * length * 2.0f * 0.0000515f);
    EXPECT_EQ(Get(h, CFabricCalcDlg::kResult), want);
    const double first = std::stod(Get(h, CFabricCalcDlg::kResult));
    HWND list = GetDlgItem(h, CFabricCalcDlg::kFactorList);
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's choice would cause is
    // sent by hand. Calculate is not pressed again: the notification alone must renew the result.
    SendMessage(list, CB_SETCURSEL, 1, 0);
    SendMessage(h, WM_COMMAND, MAKEWPARAM(CFabricCalcDlg::kFactorList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(Get(h, CFabricCalcDlg::kConversion), " 0.0008240");
    // 0.0008240 / 0.0000515 = 16. The tolerance absorbs the rounding of the first result to eight
    // decimals, which the factor 16 enlarges.
    EXPECT_NEAR(std::stod(Get(h, CFabricCalcDlg::kResult)), 16.0 * first, 1e-6);
    Set(h, CFabricCalcDlg::kDivisor, "0");
    Press(h, CFabricCalcDlg::kCalculate);
    EXPECT_EQ(Get(h, CFabricCalcDlg::kResult), "");
  });
}

// 30 over 4 pieces gives 7.500 each and 12 x 7.5 = 90.000 a dozen. A count of "x" empties the
// results just as 0 does, while an empty length counts as 0 and still gives the result 0.000.
TEST_F(CalculatorDlgsTest, DozenLengthDividesByTheCount) {
  const struct {
    const char *length, *count, *each, *dozen;
  } rows[] = {
      {"30", "4", " 7.500", "90.000"},
      {"30", "0", "", ""},
      {"30", "x", "", ""},
      {"", "3", " 0.000", " 0.000"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.length) + " / " + row.count);
    CDozenLengthCalcDlg dlg;
    dlg.m_fWidth = 150.0f;
    // Set before the dialog opens, since its first text depends on the unit: 150 cm shows as
    // "150.00". The value comes from m_fWidth although it fills the length edit.
    g_unitSetting.SetUnit(kUnitCM);
    RunModal(dlg, [&](HWND h) {
      EXPECT_EQ(Get(h, CDozenLengthCalcDlg::kLengthEdit), "150.00");
      EXPECT_EQ(Get(h, CDozenLengthCalcDlg::kCount), "1");
      EXPECT_EQ(Get(h, CDozenLengthCalcDlg::kDozen), "0.00");
      Set(h, CDozenLengthCalcDlg::kLengthEdit, row.length);
      Set(h, CDozenLengthCalcDlg::kCount, row.count);
      Press(h, CDozenLengthCalcDlg::kCalculate);
      EXPECT_EQ(Get(h, CDozenLengthCalcDlg::kPerPiece), row.each);
      EXPECT_EQ(Get(h, CDozenLengthCalcDlg::kPerPiece2), row.each);
      EXPECT_EQ(Get(h, CDozenLengthCalcDlg::kDozen), row.dozen);
    });
  }
}

TEST_F(CalculatorDlgsTest, YardsPerDozenDividesByWidthCountAndFactor) {
  // After the one good row, each row sets a single divisor to 0, so each of the three is shown to
  // empty the result by itself.
  const struct {
    const char *width, *count, *factor, *result;
  } rows[] = {
      {"10", "2", "0.5", "20.000"},  // 40 x 5 / 10 / 2 / 0.5
      {"0", "2", "0.5", ""},
      {"10", "0", "0.5", ""},
      {"10", "2", "0", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.width) + " " + row.count + " " + row.factor);
    CYardsPerDozenCalcDlg dlg;
    dlg.m_fWidth = 0.0f;
    RunModal(dlg, [&](HWND h) {
      EXPECT_EQ(Get(h, CYardsPerDozenCalcDlg::kWidth), "0.00");
      EXPECT_EQ(Get(h, CYardsPerDozenCalcDlg::kFactor), "0.34730");
      // The result starts as "0.00", so an empty text after Calculate means it was cleared, not
      // that it was never touched.
      EXPECT_EQ(Get(h, CYardsPerDozenCalcDlg::kResult), "0.00");
      Set(h, CYardsPerDozenCalcDlg::kFirst, "40");
      Set(h, CYardsPerDozenCalcDlg::kSecond, "5");
      Set(h, CYardsPerDozenCalcDlg::kWidth, row.width);
      Set(h, CYardsPerDozenCalcDlg::kCount, row.count);
      Set(h, CYardsPerDozenCalcDlg::kFactor, row.factor);
      Press(h, CYardsPerDozenCalcDlg::kCalculate);
      EXPECT_EQ(Get(h, CYardsPerDozenCalcDlg::kResult), row.result);
    });
  }
}

TEST_F(CalculatorDlgsTest, WidthIsShownInTheDisplayUnit) {
  // Chosen before the dialog is opened, as the width is converted for its first display: 150 cm x
  // 10 = 1500 mm.
  g_unitSetting.SetUnit(kUnitMM);
  CYardsPerDozenCalcDlg dlg;
  dlg.m_fWidth = 150.0f;
  RunModal(dlg, [](HWND h) { EXPECT_EQ(Get(h, CYardsPerDozenCalcDlg::kWidth), "1500.00"); });
}

}  // namespace
