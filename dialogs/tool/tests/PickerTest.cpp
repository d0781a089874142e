// The size and variable picker over a pattern of two sizes: a double click puts the
// name in brackets into the field it was opened from, the variable view evaluates
// each variable for each size, and the viewer deletes the one row clicked.
#include <gtest/gtest.h>

#include "base/SysAttr.h"
#include "dialogs/tool/AmountDlgs.h"
#include "dialogs/tool/LibraryNameDlg.h"
#include "dialogs/tool/tests/ToolDialogKit.h"
#include "formula/GradingFormula.h"
#include "formula/ParamPatternModel.h"
#include "formula/ParametricPattern.h"
#include "pattern/LabeledTable.h"
#include "dialogs/tool/tests/PickerPattern.h"

using namespace tooltest;
using uitest::Click;
using uitest::DialogScript;
using uitest::Text;

namespace {

class PickerTest : public ToolDialogTest {
 protected:
  void SetUp() override {
    ToolDialogTest::SetUp();
    pattern = std::make_unique<PickerPattern>();
  }
  void TearDown() override {
    pattern.reset();
    ToolDialogTest::TearDown();
  }
  static void SetView(int16_t view, int16_t differences) {
    int16_t words[2] = {view, differences};
    ASSERT_EQ(ReadWriteParFile(0, ToolRecordPath("ViewTb").c_str(), nullptr, 0, nullptr, 0, 0, words, 2), 0);
  }
  static HWND List(HWND dlg) { return GetDlgItem(dlg, CPieceTableDlg::kList); }
  // A client point inside row `row`, in the first column.
  static POINT RowPoint(HWND list, int row) {
    RECT r{};
    SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    return {10, (r.top + r.bottom) / 2};
  }
  std::unique_ptr<PickerPattern> pattern;
  CParamPatternModel& Model() { return pattern->model; }
};

TEST_F(PickerTest, ADoubleClickPutsTheBracketedNameAtTheCaret) {
  SetView(0, 0);
  DialogScript script;
  script
      .Then([](HWND trapezoid) {
        HWND edit = GetDlgItem(trapezoid, 1008);
        SetWindowText(edit, "a+b");
        SendMessage(edit, EM_SETSEL, 1, 1);
        Click(GetDlgItem(trapezoid, 2322));  // the picker of the first field
        EXPECT_EQ(Text(trapezoid, 1008), "a[W]+b");
        DWORD start = 0, end = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 4u);  // the caret after the closing bracket
        EXPECT_EQ(GetFocus(), edit);
        Click(GetDlgItem(trapezoid, IDOK));
      })
      .Then([](HWND picker) {
        HWND list = List(picker);
        ASSERT_EQ(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 2);
        const POINT p = RowPoint(list, 0);
        uitest::DoubleClickAt(list, p.x, p.y);
      });
  CTrapezoidDlg d;
  d.DoModal();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(FileBytes("10226").size(), 4u + 386u);
}

TEST_F(PickerTest, ThePleatPickerServesTheAmountLastClicked) {
  SetView(0, 0);
  DialogScript script;
  script
      .Then([](HWND pleat) {
        // The lower amount of piece 1 takes the focus, then the one picker button.
        SetWindowText(GetDlgItem(pleat, 598), "");
        Click(GetDlgItem(pleat, 598));
        Click(GetDlgItem(pleat, 1225));
        EXPECT_EQ(Text(pleat, 598), "[H]");
        EXPECT_EQ(Text(pleat, 595), "1");
        Click(GetDlgItem(pleat, IDOK));
      })
      .Then([](HWND picker) {
        HWND list = List(picker);
        const POINT p = RowPoint(list, 1);
        uitest::DoubleClickAt(list, p.x, p.y);
      });
  CPleatDlg d;
  d.m_mode = 1;
  d.DoModal();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(FileBytes("11201").data()) + 4 + 196), "[H]");
}

TEST_F(PickerTest, TheVariableViewEvaluatesEachSizeAndItsDifferences) {
  SetView(1, 1);
  CPieceTableDlg picker;
  std::vector<std::string> cells;
  DialogScript script;
  script.Then([&](HWND dlg) {
    auto* self = static_cast<CPieceTableDlg*>(CWnd::FromHandle(dlg));
    ASSERT_EQ(self->m_sizes.size(), 2u);
    ASSERT_EQ(self->m_values.size(), 4u);
    // Each variable is evaluated with the evaluator bound to the size it is read in.
    EXPECT_FLOAT_EQ(self->m_values[0], 20);
    EXPECT_FLOAT_EQ(self->m_values[1], 22);
    EXPECT_FLOAT_EQ(self->m_values[2], 40);
    EXPECT_FLOAT_EQ(self->m_values[3], 44);
    CListCtrl list;
    list.Attach(List(dlg));
    // With differences, the current size shows 0 in every row: the base value is
    // read in the current size, not in the size the previous row ended on.
    for (int r = 0; r < 2; ++r) cells.push_back(list.GetItemText(r, 1).GetString() + std::string("|") + list.GetItemText(r, 2).GetString());
    // A table to read: no row shows selected.
    for (int r = 0; r < list.GetItemCount(); ++r) EXPECT_FALSE(list.GetItemState(r, LVIS_SELECTED) & LVIS_SELECTED) << r;
    list.Detach();
    Click(GetDlgItem(dlg, IDOK));
  });
  picker.DoModal();
  EXPECT_EQ(cells, (std::vector<std::string>{"|2", "|4"}));
}

// A second garment piece shares the size rows of the first: a table of a row per size
// gives the back's sizes the rows of their sizes, not rows past the table's end.
TEST_F(PickerTest, ASecondGarmentPieceReadsTheRowsOfItsSizes) {
  CPieceTable& pieces = pattern->data.GetPieceTable();
  pieces.AddPiece("Back");
  ASSERT_EQ(pieces.GetPieceCount(), 4);
  for (int k = 3; k <= 4; ++k) {
    pieces.SetPieceChecked(pieces.GetPieceIdAt(k), 1);
    pieces.SetPieceShown(pieces.GetPieceIdAt(k), 1);
  }
  pieces.RebuildShownList();
  SetView(0, 0);
  CPieceTableDlg picker;
  std::vector<float> values;
  DialogScript script;
  script.Then([&](HWND dlg) {
    auto* self = static_cast<CPieceTableDlg*>(CWnd::FromHandle(dlg));
    values = self->m_values;
    EXPECT_EQ(self->m_sizes.size(), 4u);
    Click(GetDlgItem(dlg, IDOK));
  });
  picker.DoModal();
  // Two measures by the four pieces shown: front 1, front 2, back 1, back 2.
  EXPECT_EQ(values, (std::vector<float>{40, 44, 40, 44, 60, 62, 60, 62}));
}

TEST_F(PickerTest, DeleteRemovesOnlyTheClickedVariableAfterAsking) {
  SetView(1, 0);
  CPieceTableDlg picker;  // the viewer: no target field
  DialogScript script;
  script.Then([&](HWND dlg) {
    auto* self = static_cast<CPieceTableDlg*>(CWnd::FromHandle(dlg));
    HWND list = List(dlg);
    // No row shows selected after the fill: the clicked row is the one deleted.
    EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
    self->HitTest(RowPoint(list, 1));
    ASSERT_EQ(self->m_hitRow, 1);
    MessageBoxHook::PushAnswer(IDNO);
    SendMessage(dlg, WM_COMMAND, CPieceTableDlg::kDeleteCommand, 0);
    EXPECT_EQ(Model().GetNamedFormulaCount(), 2);
    MessageBoxHook::PushAnswer(IDYES);
    SendMessage(dlg, WM_COMMAND, CPieceTableDlg::kDeleteCommand, 0);
    Click(GetDlgItem(dlg, IDOK));
  });
  picker.DoModal();
  ASSERT_EQ(Model().GetNamedFormulaCount(), 1);
  const char* name = nullptr;
  const char* text = nullptr;
  Model().GetNamedFormula(0, &name, &text);
  EXPECT_STREQ(name, "half");
}

TEST_F(PickerTest, AVariableBecomesAMeasureUnderANewName) {
  SetView(1, 0);
  CPieceTableDlg picker;
  DialogScript script;
  script
      .Then([&](HWND dlg) {
        auto* self = static_cast<CPieceTableDlg*>(CWnd::FromHandle(dlg));
        self->HitTest(RowPoint(List(dlg), 0));
        SendMessage(dlg, WM_COMMAND, CPieceTableDlg::kToMeasureCommand, 0);  // first name taken
        SendMessage(dlg, WM_COMMAND, CPieceTableDlg::kToMeasureCommand, 0);
        Click(GetDlgItem(dlg, IDOK));
      })
      .Then([](HWND names) {
        SetDlgItemText(names, CLibraryNameDlg::kName, "W");
        MessageBoxHook::PushAnswer(IDOK);
        Click(GetDlgItem(names, IDOK));  // a measure has this name: refused
        EXPECT_EQ(MessageBoxHook::LastText(), AfxLoadText(997));
        uitest::Press(VK_ESCAPE);  // nothing changes
      })
      .Then([](HWND names) {
        SetDlgItemText(names, CLibraryNameDlg::kName, "HalfW");
        Click(GetDlgItem(names, IDOK));
      });
  picker.DoModal();
  EXPECT_TRUE(script.Done());
  ASSERT_EQ(Model().GetSizeCount(), 3);
  char label[128] = {};
  Model().GetSizeColumnLabel(2, label);
  EXPECT_STREQ(label, "HalfW");
  EXPECT_FLOAT_EQ(Model().GetSizeTableValue(2, 1), 20);
  EXPECT_FLOAT_EQ(Model().GetSizeTableValue(2, 2), 22);
}

TEST_F(PickerTest, LibraryNamesStayInsideTheirFolder) {
  CLibraryNameDlg names(3);
  EXPECT_NE(names.PathFor("Labels").find("/Text/Labels.czl"), std::string::npos);
  DialogScript script;
  script.Then([](HWND dlg) {
    SetDlgItemText(dlg, CLibraryNameDlg::kName, "../../escape");
    MessageBoxHook::PushAnswer(IDOK);
    Click(GetDlgItem(dlg, IDOK));  // a separator would put the file elsewhere
    EXPECT_EQ(MessageBoxHook::LastText(), AfxLoadText(18136));
    SetDlgItemText(dlg, CLibraryNameDlg::kName, "Labels");
    MessageBoxHook::PushAnswer(IDNO);  // the sample library exists: not replaced
    Click(GetDlgItem(dlg, IDOK));
    EXPECT_EQ(MessageBoxHook::LastText(), AfxLoadText(996));
    MessageBoxHook::PushAnswer(IDYES);
    Click(GetDlgItem(dlg, IDOK));
  });
  names.DoModal();
  EXPECT_EQ(names.m_name, "Labels");
}

}  // namespace
