// The size table editor driven headless: opened in pattern and standalone mode, cells
// edited through the grid, the context menu, the last table file and OK.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "dialogs/size/SizeTableDlg.h"
#include "dialogs/size/tests/SizeTableKit.h"
#include "dialogs/size/SizeNameLibDlg.h"
#include "dialogs/size/SubSizeDlg.h"
#include "dialogs/controls/GridEditControls.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/PatternSamples.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using sizetest::Companion;
using sizetest::TableBytes;

// Sizes S and M, each with a sub size (count 2, master 1), lengths that the display
// unit rounds, and a graded kind-1 table.
void SubSizePattern(TestPattern& p) {
  CPieceTable& pieces = p.GetPieceTable();
  pieces.SetSizeRange(2, 1);
  pieces.AddNameRecord(1, 0, 1);
  pieces.AddNameRecord(2, 1, 2);
  pieces.AddNameRecord(3, 0, 1);
  pieces.AddNameRecord(4, 3, 2);
  pieces.SetCurrentPiece(1);
  CLabeledTable& sizes = p.GetSizeTable();
  sizes.AppendColumn(9, "chest\nCH");
  sizes.AppendColumn(4, "hip");
  for (const char* name : {"S", "S_2", "M", "M_2"}) sizes.AppendRow(static_cast<int>(std::strlen(name)), name);
  for (int r = 1; r <= 4; ++r) sizes.SetCell(r, 1, 80.123456f + static_cast<float>(r)), sizes.SetCell(r, 2, 90);
  Companion(p.GetGradeRules().GetValueTable(1), {1.5f, 2.5f, 3.5f, 4.5f});
  Companion(p.GetGradeRules().GetValueTable(0), {7, 8});
}

class SizeTableDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    g_textTable.Reload();
    AfxSetTextSource(&ProgramText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    m_unit = g_unitSetting.GetUnit();
    g_unitSetting.SetUnit(kUnitCM);
  }
  void TearDown() override {
    g_unitSetting.SetUnit(m_unit);
    MessageBoxHook::Reset();
    AfxSetTextSource(nullptr);
    AfxSetResourceFolder(nullptr);
  }
  // Runs the dialog modally, `step` driving it (and ending it).
  static INT_PTR Run(CSizeTableDlg& dlg, std::function<void(CSizeTableDlg&)> step) {
    uitest::DialogScript script;
    script.Then([&](HWND h) {
      step(*static_cast<CSizeTableDlg*>(CWnd::FromHandle(h)));
    });
    return dlg.DoModal();
  }
  static void Ok(CSizeTableDlg& d) { SendMessage(d.m_hWnd, WM_COMMAND, IDOK, 0); }

  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
  int16_t m_unit = kUnitCM;
};

}  // namespace

TEST_F(SizeTableDlgTest, OpenAndOkWithoutAChangeGivesEveryTableBackByteForByte) {
  TestPattern p;
  SubSizePattern(p);
  std::vector<std::string> before = {TableBytes(p.GetSizeTable()), TableBytes(p.GetGradeRules().GetValueTable(0)),
                                     TableBytes(p.GetGradeRules().GetValueTable(1))};
  CSizeTableDlg dlg;
  dlg.m_patternMode = 1;
  dlg.m_saveOnOK = 0;
  dlg.m_model.LoadFromPattern(p);
  bool listShown = false;
  ASSERT_EQ(Run(dlg, [&](CSizeTableDlg& d) {
              listShown = ::IsWindowVisible(::GetDlgItem(d.m_hWnd, CSizeTableDlg::kViewList)) != 0;
              // A click on a value cell and away again stores the visible cells.
              uitest::ClickAt(d.m_hWnd, 190, 45);
              uitest::ClickAt(d.m_hWnd, 300, 300);
              Ok(d);
            }),
            IDOK);
  EXPECT_TRUE(listShown);  // sub sizes: the view list shows
  CLabeledTable sizes;
  dlg.m_model.GetSizeTable(sizes);
  // The kind-1 grading table used to be emptied on opening; the rounded lengths
  // shown in the grid used to be stored back over the exact ones.
  EXPECT_TRUE(TableBytes(sizes) == before[0]);
  EXPECT_TRUE(TableBytes(dlg.m_model.companions[3]) == before[1]);
  EXPECT_TRUE(TableBytes(dlg.m_model.companions[4]) == before[2]);
  EXPECT_FALSE(std::filesystem::exists(CSizeTableDlg::LastTablePath()));  // saving on OK was off
}

TEST_F(SizeTableDlgTest, StandaloneStartsQuietlyAndOkKeepsTheTableForNextTime) {
  std::filesystem::remove(CSizeTableDlg::LastTablePath());
  CSizeTableDlg dlg;
  ASSERT_EQ(Run(dlg, [&](CSizeTableDlg& d) {
              EXPECT_EQ(d.m_model.MeasureCount(), 20);
              // Two sizes from the context menu, a measure named and a length typed.
              SendMessage(d.m_hWnd, WM_COMMAND, CSizeTableDlg::kAppendSize, 0);
              SendMessage(d.m_hWnd, WM_COMMAND, CSizeTableDlg::kAppendSize, 0);
              uitest::ClickAt(d.m_hWnd, 10, 45);  // measure name of row 0
              uitest::Type("chest");
              uitest::Press(VK_RETURN);
              uitest::ClickAt(d.m_hWnd, 10 + 62, 45);  // its second text
              uitest::Type("CH");
              uitest::Press(VK_RETURN);
              uitest::ClickAt(d.m_hWnd, 190 + 62, 45);  // second size, chest
              uitest::Type("92.5");
              uitest::Press(VK_RETURN);
              // A second measure of the same name in other letters is refused.
              uitest::ClickAt(d.m_hWnd, 10, 65);
              uitest::Type("CHEST");
              MessageBoxHook::PushAnswer(IDOK);
              EXPECT_EQ(d.EndCellEdit(), 1);
              EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
              EXPECT_EQ(std::string(MessageBoxHook::LastText().GetString()), "Another measure has this name");
              // The editor stays open with the refused text; it is typed over.
              SendMessage(GetDlgItem(d.m_hWnd, CSizeTableDlg::kEditor), EM_SETSEL, 0, -1);
              uitest::Type("waist");
              Ok(d);
            }),
            IDOK);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);  // none for the missing last table
  ASSERT_EQ(dlg.m_model.SizeCount(), 2);
  EXPECT_EQ(ColumnLabelText(dlg.m_model.data.table, 1), "chest\nCH");
  EXPECT_EQ(ColumnLabelText(dlg.m_model.data.table, 2), "waist\n");
  EXPECT_FLOAT_EQ(dlg.m_model.data.table.GetCell(2, 1), 92.5f);
  EXPECT_EQ(dlg.m_model.data.records[0].shown, 1);  // the current size came back shown

  CSizeTableDlg again;
  ASSERT_EQ(Run(again, [&](CSizeTableDlg& d) { Ok(d); }), IDOK);
  EXPECT_EQ(again.m_model.SizeCount(), 2);
  EXPECT_EQ(ColumnLabelText(again.m_model.data.table, 1), "chest\nCH");
  EXPECT_FLOAT_EQ(again.m_model.data.table.GetCell(2, 1), 92.5f);
}

// A typed length that is no length as a whole is refused naming the measure and the
// size; the cell keeps its value and a length beside it is taken.
TEST_F(SizeTableDlgTest, ATypedMeasureThatIsNoLengthIsRefusedNamingIt) {
  for (const char* typed : {"12,5", "inf", "1e39"}) {
    SCOPED_TRACE(typed);
    MessageBoxHook::Reset();
    MessageBoxHook::PushAnswer(IDOK);
    CSizeTableDlg dlg;
    ASSERT_EQ(Run(dlg,
                  [&](CSizeTableDlg& d) {
                    SendMessage(d.m_hWnd, WM_COMMAND, CSizeTableDlg::kAppendSize, 0);
                    SendMessage(d.m_hWnd, WM_COMMAND, CSizeTableDlg::kAppendSize, 0);
                    uitest::ClickAt(d.m_hWnd, 10, 45);  // measure name of row 0
                    uitest::Type("chest");
                    uitest::Press(VK_RETURN);
                    uitest::ClickAt(d.m_hWnd, 190, 45);  // first size, chest
                    uitest::Type("92.5");
                    uitest::Press(VK_RETURN);
                    uitest::ClickAt(d.m_hWnd, 190 + 62, 45);  // second size, chest
                    uitest::Type(typed);
                    uitest::Press(VK_RETURN);
                    Ok(d);
                  }),
              IDOK);
    ASSERT_EQ(MessageBoxHook::ShownCount(), 1);
    const std::string told = MessageBoxHook::LastText().GetString();
    EXPECT_EQ(told.rfind("Measure chest of size ", 0), 0u) << told;
    EXPECT_NE(told.find(std::string(": \"") + typed + "\" is no length."), std::string::npos) << told;
    EXPECT_FLOAT_EQ(dlg.m_model.data.table.GetCell(1, 1), 92.5f);
    EXPECT_FLOAT_EQ(dlg.m_model.data.table.GetCell(2, 1), 0.0f);
  }
}

TEST_F(SizeTableDlgTest, TheContextMenuOffersWhatTheClickedCellAllows) {
  CSizeTableDlg dlg;
  dlg.m_patternMode = 1;
  dlg.m_saveOnOK = 0;
  for (const char* s : {"S", "M", "L"}) {
    dlg.m_model.data.table.AppendRow(1, s);
    dlg.m_model.data.records.push_back({dlg.m_model.SizeCount() + 1, 1, 0, 0});
    dlg.m_model.data.colours.push_back(0);
  }
  dlg.m_model.data.table.AppendColumn(6, "chest");
  dlg.m_model.data.currentSizeId = 2;
  dlg.m_model.PadSizeRows();  // measure 0 came with the table
  using D = CSizeTableDlg;
  static const struct Row {
    const char* name;
    int x, y;
    std::vector<UINT> items;
  } rows[] = {
      {"size name of an empty column", 188 + 62 * 5 + 5, 25, {D::kAppendSize, D::kAppendFive}},
      {"size name of the current size", 188 + 62 + 5, 25, {D::kAppendSize, D::kAppendFive, D::kInsertSize, D::kSizeColour}},
      {"size name of another size", 188 + 5, 25,
       {D::kAppendSize, D::kAppendFive, D::kInsertSize, D::kDeleteSize, D::kSizeColour}},
      {"value of an empty column, a measure of the table", 188 + 62 * 5 + 5, 45,
       {D::kAppendSize, D::kAppendFive, D::kShowAll, D::kShowNone}},
      {"value of an empty column, an added measure", 188 + 62 * 5 + 5, 65,
       {D::kAppendSize, D::kAppendFive, D::kInsertMeasure, D::kDeleteMeasure, D::kShowAll, D::kShowNone}},
      {"name of a measure of the table", 10, 45, {}},
      {"name of an added measure, last row", 10, 42 + 20 * 19 + 5, {D::kInsertMeasure, D::kDeleteMeasure}},
      {"left of the size names", 10, 25, {}},
  };
  ASSERT_EQ(Run(dlg, [&](CSizeTableDlg& d) {
              for (const Row& row : rows) {
                SCOPED_TRACE(row.name);
                EXPECT_EQ(d.ContextMenuItems(CPoint(row.x, row.y)), row.items);
              }
              // Through the in-place editor: its corner cells give the value menu, never
              // the show-all and show-none items.
              EXPECT_EQ(d.ContextMenuItems(CPoint(10, 5), true), (std::vector<UINT>{D::kAppendSize, D::kAppendFive}));
              EXPECT_EQ(d.ContextMenuItems(CPoint(188 + 5, 45), true),
                        (std::vector<UINT>{D::kAppendSize, D::kAppendFive, D::kInsertSize, D::kDeleteSize}));
              // A colour for the size under the last right click (L).
              d.ContextMenuItems(CPoint(188 + 62 * 2 + 5, 25));
              SendMessage(d.m_hWnd, CSizeTableDlg::kSetSizeColour, 0x123456, 0);
              EXPECT_EQ(d.m_model.data.colours[2], 0x123456u);
              // Delete the size under the last right click: S.
              d.ContextMenuItems(CPoint(188 + 5, 25));
              SendMessage(d.m_hWnd, WM_COMMAND, CSizeTableDlg::kDeleteSize, 0);
              Ok(d);
            }),
            IDOK);
  ASSERT_EQ(dlg.m_model.SizeCount(), 2);
  EXPECT_EQ(dlg.m_model.SizeName(0), "M");
}

TEST_F(SizeTableDlgTest, ANewTableWaitsForARefusedEdit) {
  CSizeTableDlg dlg;
  ASSERT_EQ(Run(dlg, [&](CSizeTableDlg& d) {
              SendMessage(d.m_hWnd, WM_COMMAND, CSizeTableDlg::kAppendSize, 0);
              uitest::ClickAt(d.m_hWnd, 10, 45);
              uitest::Type("chest");
              uitest::Press(VK_RETURN);
              uitest::ClickAt(d.m_hWnd, 10, 65);
              uitest::Type("Chest");
              MessageBoxHook::PushAnswer(IDOK);
              // The new-table button used to drop the pending edit unchecked.
              SendMessage(d.m_hWnd, WM_COMMAND, MAKEWPARAM(CSizeTableDlg::kNewTable, BN_CLICKED), 0);
              EXPECT_EQ(d.m_model.SizeCount(), 1);
              EXPECT_EQ(d.EditKind(), 2);
              uitest::Type("hip");
              SendMessage(d.m_hWnd, WM_COMMAND, MAKEWPARAM(CSizeTableDlg::kNewTable, BN_CLICKED), 0);
              EXPECT_EQ(d.m_model.SizeCount(), 0);
              EXPECT_EQ(d.EditKind(), 0);
              SendMessage(d.m_hWnd, WM_COMMAND, IDCANCEL, 0);
            }),
            IDCANCEL);
}

// A size name typed into the first empty header cell adds the size (the right
// button's menu is not the only way); Return is the cell's: it ends an edit and never
// the table, even where a click began no edit (a header cell past the first empty
// one) and the typing went nowhere.
TEST_F(SizeTableDlgTest, ANameTypedIntoTheFirstEmptyHeaderAddsASizeAndReturnEndsTheCellNotTheTable) {
  CSizeTableDlg dlg;
  ASSERT_EQ(Run(dlg, [&](CSizeTableDlg& d) {
              SendMessage(d.m_hWnd, WM_COMMAND, MAKEWPARAM(CSizeTableDlg::kNewTable, BN_CLICKED), 0);
              const int firstSizeName = 2 + 62 * 3 + 20;
              struct Row {
                int column;          // the header cell clicked
                const char* typed;
                int edit;            // the edit kind the click began
                int sizes;           // the sizes after Return
              };
              const Row rows[] = {
                  {1, "36", 0, 0},  // past the first empty cell: no edit, nothing added
                  {0, "36", 1, 1},  // the first empty cell: a new size named 36
                  {1, "", 1, 1},    // an empty name adds nothing
                  {1, "38", 1, 2},
                  {0, "35", 1, 2},  // an existing size is renamed
              };
              for (const Row& row : rows) {
                SCOPED_TRACE(std::to_string(row.column) + " " + row.typed);
                uitest::ClickAt(d.m_hWnd, firstSizeName + 62 * row.column, 32);
                EXPECT_EQ(d.EditKind(), row.edit);
                if (row.edit != 0) ::SetWindowText(::GetDlgItem(d.m_hWnd, CSizeTableDlg::kEditor), "");
                if (*row.typed != 0) uitest::Type(row.typed);
                uitest::Press(VK_RETURN);
                EXPECT_FALSE(::DialogEnded(d.m_hWnd)) << "Return ended the table";
                EXPECT_EQ(d.m_model.SizeCount(), row.sizes);
              }
              EXPECT_EQ(d.m_model.SizeName(0), "35");
              EXPECT_EQ(d.m_model.SizeName(1), "38");
              // Every tick box says what a tick does.
              ASSERT_EQ(d.Tips().GetToolCount(), CSizeTableDlg::kColumns);
              for (int j = 0; j < CSizeTableDlg::kColumns; ++j) {
                char text[128] = {};
                TOOLINFO ti{};
                ti.cbSize = sizeof ti;
                ti.hwnd = d.m_hWnd;
                ti.uId = reinterpret_cast<UINT_PTR>(::GetDlgItem(d.m_hWnd, static_cast<int>(CSizeTableDlg::kFirstShownBox) + j));
                ti.lpszText = text;
                d.Tips().SendMessage(TTM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(&ti));
                EXPECT_STREQ(text, AfxLoadText(CSizeTableDlg::kTickTipText).GetString()) << j;
              }
              Ok(d);
            }),
            IDOK);
}

TEST_F(SizeTableDlgTest, TheTemplateHoldsOkAndCancelAndEveryTextIsInTheTable) {
  CDialogTemplate t;
  CTemplateError e;
  ASSERT_TRUE(LoadDialogTemplate(CSizeTableDlg::IDD, &t, &e)) << "line " << e.line << ": " << e.message.GetString();
  EXPECT_NE(t.Item(IDOK), nullptr);
  EXPECT_NE(t.Item(IDCANCEL), nullptr);
  // Caption, buttons, headers, view list, context menu and messages.
  for (int number : {504, 506, 901, 902, 909, 913, 914, 915, 929, 930, 933, 20071, 20072, 20074, 20078, 20079, 20080,
                     20081, 20082, 20083, 20084, 20085, 20086, 20087, 20088, 20107, 20108, 20993, 20994}) {
    char text[128];
    EXPECT_EQ(g_textTable.Query(1, number, text), 0) << "text " << number;
  }
}

TEST_F(SizeTableDlgTest, SubSizesRegroupTheSizesAndRemovingThemIsAsked) {
  CSizeTableDlg dlg;
  dlg.m_patternMode = 1;
  dlg.m_saveOnOK = 0;
  for (const char* s : {"S", "M"}) {
    dlg.m_model.data.table.AppendRow(1, s);
    dlg.m_model.data.records.push_back({dlg.m_model.SizeCount() + 1, 1, 0, 0});
    dlg.m_model.data.colours.push_back(0);
  }
  dlg.m_model.data.lastSizeId = 2;
  dlg.m_model.data.table.AppendColumn(6, "chest");
  dlg.m_model.data.table.SetCell(2, 1, 88);
  dlg.m_model.PadSizeRows();
  const auto press = [](HWND h, UINT id) { SendMessage(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
  uitest::DialogScript script;
  script
      .Then([&](HWND h) {
        press(h, CSizeTableDlg::kSubSizes);  // count 3, master 2, names A, -, C
        auto& d = *static_cast<CSizeTableDlg*>(CWnd::FromHandle(h));
        EXPECT_EQ(d.m_model.SizeCount(), 5);
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(h, CSizeTableDlg::kViewList)));
        // Count 1 asks before the sub sizes go; Cancel keeps them.
        MessageBoxHook::PushAnswer(IDCANCEL);
        press(h, CSizeTableDlg::kSubSizes);
        EXPECT_EQ(d.m_model.SizeCount(), 5);
        press(h, IDOK);
      })
      .Then([&](HWND h) {
        SetDlgItemText(h, 1008, "3");
        SetDlgItemText(h, 1009, "2");
        SetDlgItemText(h, 1012, "A");
        SetDlgItemText(h, 1013, "");
        SetDlgItemText(h, 1014, "C");
        press(h, IDOK);
      })
      .Then([&](HWND h) {
        // The names dialog: a column per main size, a row per sub size. M_C is left
        // out and S_A renamed.
        auto* names = static_cast<CSubSizeNamesDlg*>(CWnd::FromHandle(h));
        EXPECT_EQ(uitest::Text(h, names->EditId(1, 2)), "M_C");
        EXPECT_EQ(uitest::Text(h, names->EditId(0, 1)), "S");
        CheckDlgButton(h, names->BoxId(1, 2), BST_UNCHECKED);
        SetDlgItemText(h, names->EditId(0, 0), "S-a");
        press(h, IDOK);
      })
      .Then([&](HWND h) {
        EXPECT_EQ(uitest::Text(h, 1008), "3");
        SetDlgItemText(h, 1008, "1");
        press(h, IDOK);  // asked: Cancel, the dialog stays with the sub sizes
        EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
        EXPECT_EQ(static_cast<CSubSizeDlg*>(CWnd::FromHandle(h))->m_count, 3);
        press(h, IDCANCEL);
      });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(script.Done());
  std::vector<std::string> names;
  for (int r = 0; r < dlg.m_model.SizeCount(); ++r) names.push_back(dlg.m_model.SizeName(r));
  EXPECT_EQ(names, (std::vector<std::string>{"S-a", "S", "S_C", "M_A", "M"}));
  EXPECT_FLOAT_EQ(dlg.m_model.data.table.GetCell(5, 1), 88);
  EXPECT_EQ(dlg.m_model.data.subSizeCount, 3);
}

// The names grid of twelve main sizes (ten shown) and three sub sizes: the arrows go from
// field to field, scroll at the grid's edge and wrap round past its end (left from the
// first column to the last, up from the first row only when the rows scroll); what was
// typed stays through the scrolling, and Enter is OK.
TEST_F(SizeTableDlgTest, TheNamesGridTakesTheArrowKeysAndEnter) {
  CSubSizeNamesDlg dlg(12, 3);
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 3; ++j) {
      dlg.m_names.push_back("c" + std::to_string(i) + "r" + std::to_string(j));
      dlg.m_flags.push_back(1);
    }
  const auto key = [](HWND h, WPARAM direction, int from) { SendMessage(h, WM_CELL_MOVE, direction, from); };
  const auto focused = [](HWND h, int id) { return ::GetFocus() == ::GetDlgItem(h, id); };
  constexpr WPARAM kLeft = 1, kUp = 2, kRight = 3, kDown = 4;
  uitest::DialogScript script;
  script.Then([&](HWND h) {
    auto* names = static_cast<CSubSizeNamesDlg*>(CWnd::FromHandle(h));
    key(h, kRight, names->EditId(0, 1));
    EXPECT_TRUE(focused(h, names->EditId(1, 1)));
    SetDlgItemText(h, names->EditId(9, 0), "typed");
    key(h, kRight, names->EditId(9, 0));  // the last shown column: the grid scrolls
    EXPECT_TRUE(focused(h, names->EditId(9, 0)));
    EXPECT_EQ(uitest::Text(h, names->EditId(9, 0)), "c10r0");
    EXPECT_EQ(uitest::Text(h, names->EditId(8, 0)), "typed");
    key(h, kRight, names->EditId(9, 0));
    EXPECT_EQ(uitest::Text(h, names->EditId(9, 0)), "c11r0");
    key(h, kRight, names->EditId(9, 0));  // past the end: back to the first column
    EXPECT_TRUE(focused(h, names->EditId(0, 0)));
    EXPECT_EQ(uitest::Text(h, names->EditId(0, 0)), "c0r0");
    key(h, kLeft, names->EditId(0, 2));  // before the start: the last column, scrolled
    EXPECT_TRUE(focused(h, names->EditId(9, 2)));
    EXPECT_EQ(uitest::Text(h, names->EditId(9, 2)), "c11r2");
    key(h, kDown, names->EditId(9, 2));  // the rows do not scroll: round to the first
    EXPECT_TRUE(focused(h, names->EditId(9, 0)));
    key(h, kUp, names->EditId(9, 0));  // and up from the first row stays
    EXPECT_TRUE(focused(h, names->EditId(9, 0)));
    SetDlgItemText(h, names->EditId(9, 0), "last");
    SendMessage(h, WM_CELL_ENTER, 0, 0);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(dlg.m_names[9 * 3 + 0], "typed");
  EXPECT_EQ(dlg.m_names[11 * 3 + 0], "last");
}

TEST_F(SizeTableDlgTest, TheSubSizeTemplateHoldsEveryControlItsCodeNames) {
  CDialogTemplate t;
  CTemplateError e;
  ASSERT_TRUE(LoadDialogTemplate(141, &t, &e)) << "line " << e.line << ": " << e.message.GetString();
  for (int id : {1008, 1009, 1010, 1011, 1108, 1001, 1, 2}) EXPECT_NE(t.Item(id), nullptr) << id;
  for (int k = 0; k < 10; ++k) {
    EXPECT_NE(t.Item(CSubSizeDlg::kNameEdits[k]), nullptr);
    EXPECT_NE(t.Item(CSubSizeDlg::kNumberEdits[k]), nullptr);
  }
  ASSERT_TRUE(LoadDialogTemplate(CSubSizeNamesDlg::IDD, &t, &e)) << "line " << e.line << ": " << e.message.GetString();
  EXPECT_NE(t.Item(IDOK), nullptr);
  EXPECT_NE(t.Item(IDCANCEL), nullptr);
  for (int number : {20075, 20076, 20077, 20995, 20997}) {
    char text[128];
    EXPECT_EQ(g_textTable.Query(1, number, text), 0) << "text " << number;
  }
}

TEST_F(SizeTableDlgTest, LibraryNamesGoIntoTheTableAndTheLibraryIsKeptForNextTime) {
  std::filesystem::remove(CSizeTableDlg::LastTablePath());
  std::filesystem::remove(CSizeNameLibDlg::LibraryPath());
  CSizeTableDlg dlg;
  const auto press = [](HWND h, UINT id) { SendMessage(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
  ASSERT_EQ(Run(dlg, [&](CSizeTableDlg& d) {
              d.m_model.data.table.SetColumnLabel(1, 9, "chest\nCH");
              d.RefreshGrid();
              press(d.m_hWnd, CSizeTableDlg::kNameLibrary);
              CSizeNameLibDlg* lib = d.Library();
              ASSERT_NE(lib, nullptr);
              EXPECT_TRUE(::IsWindowVisible(lib->m_hWnd));
              EXPECT_EQ(lib->GetCount(), 0);  // no library file yet: an empty list, quietly
              lib->m_entries.resize(4);
              lib->m_entries[0].Set("Chest", "C", true);
              lib->m_entries[1].Set("hip", "HI", true);
              lib->m_entries[3].Set("waist", "WA", true);
              press(lib->m_hWnd, CSizeNameLibDlg::kSelectAll);
              MessageBoxHook::PushAnswer(IDOK);  // "Chest" is taken
              press(lib->m_hWnd, CSizeNameLibDlg::kInsert);
              uitest::PumpDialogs();
              EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
              EXPECT_EQ(ColumnLabelText(d.m_model.data.table, 2), "hip\nHI");
              EXPECT_EQ(ColumnLabelText(d.m_model.data.table, 3), "waist\nWA");
              EXPECT_FALSE(lib->IsSelected(1));
              // The table's names into an empty library.
              lib->m_entries.assign(10, CSizeNameEntry());
              press(lib->m_hWnd, CSizeNameLibDlg::kTakeNames);
              uitest::PumpDialogs();
              std::string name, second;
              ASSERT_TRUE(lib->GetEntry(2, &name, &second));
              EXPECT_EQ(name + "/" + second, "waist/WA");
              lib->m_entries[1] = CSizeNameEntry();  // a cleared entry in the middle
              Ok(d);
            }),
            IDOK);
  // The library went with the editor and kept every named entry, also after the gap.
  std::vector<CSizeNameEntry> kept;
  ASSERT_EQ(ReadSizeNameFile(CSizeNameLibDlg::LibraryPath().c_str(), kept, nullptr, false), 0);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].Name(), "chest");
  EXPECT_EQ(kept[1].Name(), "waist");
}

// The library's Texts button runs the program's text picker into the field being
// edited, at its selection; with no field being edited it does nothing, and with no
// picker handed in it is disabled.
TEST_F(SizeTableDlgTest, TheTextsButtonPutsALibraryTextIntoTheFieldBeingEdited) {
  static int picked = 0;
  picked = 0;
  const auto press = [](HWND h, UINT id) { SendMessage(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
  for (bool withPicker : {false, true}) {
    SCOPED_TRACE(withPicker);
    SetSizeNameTextPicker(withPicker ? [](CWnd*, CEdit* target) {
      ++picked;
      target->ReplaceSel("Waist");
    } : nullptr);
    CSizeTableDlg dlg;
    ASSERT_EQ(Run(dlg, [&](CSizeTableDlg& d) {
                press(d.m_hWnd, CSizeTableDlg::kNameLibrary);
                CSizeNameLibDlg* lib = d.Library();
                ASSERT_NE(lib, nullptr);
                EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(lib->m_hWnd, CSizeNameLibDlg::kTexts)) != FALSE, withPicker);
                press(lib->m_hWnd, CSizeNameLibDlg::kTexts);  // no field being edited
                EXPECT_EQ(picked, 0);
                lib->BeginEdit(1, 1);
                SetDlgItemText(lib->m_hWnd, CSizeNameLibDlg::kEditor, "Low ");
                SendDlgItemMessage(lib->m_hWnd, CSizeNameLibDlg::kEditor, EM_SETSEL, 4, 4);
                press(lib->m_hWnd, CSizeNameLibDlg::kTexts);
                EXPECT_EQ(uitest::Text(lib->m_hWnd, CSizeNameLibDlg::kEditor), withPicker ? "Low Waist" : "Low ");
                lib->EndEdit();
                Ok(d);
              }),
              IDOK);
  }
  EXPECT_EQ(picked, 1);
  SetSizeNameTextPicker(nullptr);
}

TEST_F(SizeTableDlgTest, ArrowKeysMoveTheEditFromCellToCell) {
  CSizeTableDlg dlg;
  dlg.m_patternMode = 1;
  dlg.m_saveOnOK = 0;
  for (int s = 0; s < 15; ++s) {
    const std::string name = "s" + std::to_string(s);
    dlg.m_model.data.table.AppendRow(static_cast<int>(name.size()), name.c_str());
    dlg.m_model.data.records.push_back({s + 1, 1, 0, 0});
    dlg.m_model.data.colours.push_back(0);
  }
  for (int m = 0; m < 20; ++m) dlg.m_model.data.table.AppendColumn(0, nullptr);
  dlg.m_model.PadSizeRows();
  ASSERT_EQ(Run(dlg, [&](CSizeTableDlg& d) {
              const auto key = [&](int kind, int index, int k) {
                d.SetEdit(kind, index);
                d.BeginCellEdit();
                SendMessage(d.m_hWnd, CSizeTableDlg::kCellKey, static_cast<WPARAM>(k), 0);
              };
              // Left on the first size name with the view at its start: the last size,
              // the view scrolled to 5 and the edit on screen column 9.
              key(1, 0, 1);
              EXPECT_EQ(d.EditKind(), 1);
              EXPECT_EQ(d.EditIndex(), 9);
              EXPECT_EQ(d.FirstVisibleSize(), 5);
              // Right on a step cell: the first size's value in that row, scrolled back.
              key(5, 3, 3);
              EXPECT_EQ(d.EditKind(), 4);
              EXPECT_EQ(d.EditIndex(), 30);
              EXPECT_EQ(d.FirstVisibleSize(), 0);
              // Down on the last of exactly twenty measures: a 21st, scrolled by one.
              key(4, 10 * 19 + 2, 4);
              EXPECT_EQ(d.m_model.MeasureCount(), 21);
              EXPECT_EQ(d.FirstVisibleMeasure(), 1);
              EXPECT_EQ(d.EditKind(), 4);
              EXPECT_EQ(d.EditIndex(), 10 * 19 + 2);  // the new last row
              // Up from the first value row at the top: the size name of that column.
              SendMessage(d.m_hWnd, WM_VSCROLL, SB_TOP, 0);
              key(4, 2, 2);
              EXPECT_EQ(d.EditKind(), 1);
              EXPECT_EQ(d.EditIndex(), 2);
              Ok(d);
            }),
            IDOK);
}
