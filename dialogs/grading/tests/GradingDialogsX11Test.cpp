// The grading dialogs as real windows under a private Xvfb, over the sample bodice's
// sizes, leaving their pictures under the build folder (dialogs/pictures/grading_*.png).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "dialogs/grading/RuleModifyDlg.h"
#include "dialogs/grading/RuleTableDlg.h"
#include "dialogs/grading/ReferenceWnd.h"
#include "pattern/PieceTable.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"
#include "testkit/PatternSamples.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace uitest;

}  // namespace

TEST(GradingDialogsX11Test, TheRuleDialogsWithTheSampleBodicesSizes) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server;
  if (!server.Ready()) return;
  g_textTable.Reload();
  AfxSetTextSource(&ProgramText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  g_unitSetting.SetUnit(kUnitCM);

  TestPattern bodice;
  CFileStream in;
  ASSERT_TRUE(in.Open((std::string(VK_TEST_PROGRAM_DIR) + "/Data/Bodice.pac").c_str(), 0));
  ASSERT_EQ(bodice.Read(in), 0);
  const int sizes = bodice.GetPieceTable().GetPieceCount();
  ASSERT_GE(sizes, 2);
  // Two rules graded from the base: the bust by 1 cm a size, the waist by 0.5.
  CLabeledTable& rules = bodice.GetNamedRules().GetTable();
  rules.Clear();
  for (int r = 0; r < sizes; ++r) rules.AppendRow(0, nullptr);
  const int base = bodice.GetPieceTable().GetPieceIndex(bodice.GetPieceTable().GetCurrentPiece());
  const char* names[2] = {"Bust", "Waist"};
  for (int q = 0; q < 2; ++q) {
    rules.AppendColumn(static_cast<int>(std::strlen(names[q])), names[q]);
    rules.AppendColumn(0, nullptr);
    for (int r = 1; r <= sizes; ++r) {
      rules.SetCell(r, 2 * q + 1, static_cast<float>(r - base) * (q == 0 ? 1.0f : 0.5f));
      rules.SetCell(r, 2 * q + 2, static_cast<float>(r - base) * 0.25f);
    }
  }
  CRuleTableDlg dlg;
  dlg.m_pattern = &bodice;
  ASSERT_TRUE(dlg.Create(CRuleTableDlg::IDD));
  dlg.Pending()[2] = 0.5f;  // a pending x value on the waist
  dlg.OnSelectLarger();
  dlg.OnLButtonDown(0, CPoint(8, 52));  // the bust selected
  dlg.RefreshGrid();
  dlg.ShowWindow(SW_SHOW);
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot("grading_rule_table").c_str()));
  dlg.SetEdit(CRuleTableDlg::kEditName, 2);
  dlg.BeginCellEdit();
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot("grading_rule_table_edit").c_str()));
  dlg.DestroyWindow();

  // The bust rule's two value columns over the bodice's sizes.
  CRuleModifyDlg modify;
  std::strcpy(modify.m_ruleText, "P12=mov(P12,D3,D4)");
  modify.m_rows = sizes;
  modify.m_columns[0] = 3;
  modify.m_columns[1] = 4;
  std::vector<float> values(static_cast<size_t>(5 * sizes), 0.0f);
  for (int j = 0; j < sizes; ++j) {
    values[static_cast<size_t>(j)] = static_cast<float>(j - base + 1);
    values[static_cast<size_t>(sizes + j)] = 0.25f * static_cast<float>(j - base + 1);
    CString name;
    bodice.GetPieceTable().GetPieceNameAt(j + 1, name);
    modify.m_rowNames.push_back(name.GetString());
  }
  modify.m_values = values.data();
  ASSERT_TRUE(modify.Create(CRuleModifyDlg::IDD));
  modify.ShowWindow(SW_SHOW);
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(modify.m_hWnd, Shot("grading_rule_modify").c_str()));
  modify.DestroyWindow();

  // The reference window holding the bodice, at its first place on a 1024 x 768 screen.
  CReferenceWnd reference;
  ASSERT_EQ(reference.Create(CRect(0, 0, 341, 384), nullptr), 1);
  reference.ShowWindow(SW_SHOWNORMAL);
  ASSERT_EQ(reference.OpenReferencePattern(std::string(VK_TEST_PROGRAM_DIR) + "/Data/Bodice"), 0);
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(reference.m_hWnd, Shot("grading_reference_window").c_str()));
  reference.DestroyWindow();
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
