// The digitizer program's settings dialogs and controls, headless: what they show on
// opening, what their buttons, scroll bars and clicks change and what OK stores.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "digitizer/DigiGlobals.h"
#include "digitizer/DigiParFiles.h"
#include "digitizer/ElementAttrDlg.h"
#include "digitizer/ImageCellCtrl.h"
#include "digitizer/SizeSetDlg.h"
#include "digitizer/SymbolPicker.h"
#include "draw/SymbolLibrary.h"
#include "pattern/PatternData.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"
#include "shell/ColorGridPopup.h"
#include "shell/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using uitest::DialogScript;

// A system symbol library of `strokes` marks `length` long, in its file form.
std::string StrokeSymbolFile(float length, int strokes = 2) {
  CSymbolItem s;
  s.m_kind = CSymbolItem::kKindSystem;
  s.m_count = static_cast<int16_t>(strokes);
  // Record i holds its kind in bytes 0 and 1 and its length as a float from byte 4. Kinds
  // alternate 1, 2 and the length shrinks after every second mark: length 0.8 with four strokes
  // gives 0.8, 0.8, 0.4, 0.4. The caller must keep strokes within the room of m_records.
  for (int i = 0; i < strokes; ++i) {
    const int16_t kind = static_cast<int16_t>(i % 2 + 1);
    const float a = length / static_cast<float>(i / 2 + 1);
    std::memcpy(s.m_records[i], &kind, 2);
    std::memcpy(s.m_records[i] + 4, &a, 4);
  }
  // The string is built from the byte range, not from a C string, so zero bytes in the file form
  // are kept.
  std::vector<uint8_t> bytes = s.ToBytes();
  return std::string(bytes.begin(), bytes.end());
}

// Gives each test an empty program folder, a headless display and the program's own texts. The
// tests open real dialogs through Run, work their controls from inside the modal loop and then
// read the parameter files. Resource folder, texts, message hook and attribute switch outlive a
// test, so SetUp puts them into a known state.
class DigitDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    saved = AfxGetResourceFolder();
    AfxSetResourceFolder(VK_VEKTAB_RESOURCES);
    LoadOwnTexts(VK_VEKTAB_RESOURCES "/vektabstr.edt");
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    g_attrTextFlag = 0;
  }
  void TearDown() override {
    FreeOwnTexts();
    AfxSetResourceFolder(saved.GetString());
    MessageBoxHook::Reset();
  }
  // File i gets length 0.6 + 0.1 * (i % 6) and 2 + i % 3 strokes: i = 7 gives 0.7 and 3 strokes. A
  // failed write ends only this helper, not the test that called it.
  void MakeSystemSymbols(int n, const char* pattern = "Symbol/SysDef/S%02d.sdf") {
    for (int i = 0; i < n; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, pattern, i);
      ASSERT_TRUE(folder.Write(name, StrokeSymbolFile(0.6f + 0.1f * static_cast<float>(i % 6), 2 + i % 3)));
    }
  }
  static bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
  static CString Text(HWND dlg, int id) { return uitest::Text(dlg, id); }
  static void Click(HWND dlg, int id) { uitest::Click(GetDlgItem(dlg, id)); }
  std::string Par(const char* name) const { return folder.Read(std::string("Par/") + name); }
  // Queues the step, then blocks in DoModal until the step has closed the dialog. The step must
  // therefore end by clicking OK or Cancel. Checking Done afterwards catches a dialog that closed
  // without running the step.
  template <class Dialog>
  INT_PTR Run(Dialog& d, const std::function<void(Dialog&, HWND)>& step) {
    DialogScript script;
    script.Then([&](HWND dlg) { step(d, dlg); });
    const INT_PTR result = d.DoModal();
    EXPECT_TRUE(script.Done());
    return result;
  }
  static std::string PngPath(const char* name) { return std::string(VK_TEST_PROGRAM_DIR) + "/../" + name; }

  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  CString saved;
};

TEST_F(DigitDialogTest, ElementSettingsWithoutFilesShowTheDefaultsAndOkStoresBothFiles) {
  MakeSystemSymbols(3);
  CElementAttrDlg d;
  EXPECT_EQ(Run<CElementAttrDlg>(d, [&](CElementAttrDlg& dlg, HWND h) {
              EXPECT_TRUE(Checked(h, 1066));  // kind 3: one arrow head at each end
              for (int id : {1068, 1069, 1070, 1067}) EXPECT_FALSE(Checked(h, id)) << id;
              EXPECT_EQ(Text(h, 1072), "1.00");
              EXPECT_EQ(Text(h, 1131), "1.00");
              EXPECT_EQ(Text(h, 1134), "0.30");
              EXPECT_EQ(Text(h, 1138), "0.30");
              // The cells count from 0 and the kinds from 1, so kind 2 is cell 1 and kind 4 is
              // cell 3.
              EXPECT_EQ(dlg.m_notch1.GetSelected(), 1);  // notch 1 kind 2
              EXPECT_EQ(dlg.m_notch2View.GetSelected(), 3);  // notch 2 kind 4
              EXPECT_TRUE(Checked(h, 1130));
              EXPECT_TRUE(Checked(h, 1032));  // attribute text: no
              EXPECT_TRUE(Checked(h, 1081));  // system symbols
              EXPECT_EQ(Text(h, 1087), "1.00");
              EXPECT_EQ(dlg.m_picker.m_chosenSystem, "S00.sdf");  // the first system symbol
              EXPECT_TRUE(IsWindowVisible(GetDlgItem(h, 1084)));
              EXPECT_FALSE(IsWindowVisible(GetDlgItem(h, 1085)));
              EXPECT_EQ(Text(h, 1086), "Symbol size");
              EXPECT_EQ(Text(h, 1073), "Grain line");  // the program's own text, not the shared one
              uitest::PumpDialogs();
              EXPECT_TRUE(WriteWindowPng(h, PngPath("digitizer_element_settings.png").c_str()));
              // The user's changes: grain kind 1, vertical, notch 1 kind 4, new sizes.
              Click(h, 1069);
              Click(h, 1129);
              // CellRect is in the control's own coordinates while HandlePress takes a point in
              // the dialog's, so the cell's centre goes through screen coordinates. Cell 3 is kind
              // 4, and the press has to reach m_notch1View as well.
              CRect cell = dlg.m_notch1.CellRect(3);
              CPoint at(cell.CenterPoint());
              dlg.m_notch1.ClientToScreen(&at);
              ::ScreenToClient(h, &at);
              dlg.HandlePress(at);
              EXPECT_EQ(dlg.m_notch1View.GetSelected(), 3);
              SetWindowText(GetDlgItem(h, 1072), "2.5");
              SetWindowText(GetDlgItem(h, 1087), "1.75");
              Click(h, IDOK);
            }),
            IDOK);
  const std::string element = Par("$$14143.par"), symbol = Par("$$14601.par");
  // The exact sizes pin the file forms; a field added or resized shows up here before the values
  // are looked at.
  ASSERT_EQ(element.size(), 28u);
  ASSERT_EQ(symbol.size(), 538u);
  SElementSettings e;
  SSymbolSettings s;
  ASSERT_EQ(ReadElementSettingsBytes({reinterpret_cast<const uint8_t*>(element.data()), element.size()}, e), 0);
  ASSERT_EQ(ReadSymbolSettingsBytes({reinterpret_cast<const uint8_t*>(symbol.data()), symbol.size()}, s), 0);
  EXPECT_EQ(e.grainKind, 1);
  EXPECT_EQ(e.adjustDirection, 1);
  EXPECT_EQ(e.notch1Kind, 4);
  EXPECT_EQ(e.notch2Kind, 4);
  EXPECT_FLOAT_EQ(e.arrowLength, 2.5f);
  EXPECT_FLOAT_EQ(s.size, 1.75f);
  EXPECT_EQ(s.systemName, "S00.sdf");
  EXPECT_EQ(s.attrTextFlag, 0);
  // Opened again, the dialog shows what was stored, and OK stores the same bytes.
  CElementAttrDlg again;
  // Only OK is clicked here: 2.5 is shown as 2.50 and read back as 2.5, so the trip through the
  // text fields must not alter a byte.
  Run<CElementAttrDlg>(again, [&](CElementAttrDlg&, HWND h) {
    EXPECT_TRUE(Checked(h, 1069));
    EXPECT_TRUE(Checked(h, 1129));
    EXPECT_EQ(Text(h, 1072), "2.50");
    Click(h, IDOK);
  });
  EXPECT_EQ(Par("$$14143.par"), element);
  EXPECT_EQ(Par("$$14601.par"), symbol);
}

TEST_F(DigitDialogTest, SymbolPagesFollowTheListAndStopAtTheLastPage) {
  // A page holds six symbols, and the bar's range grows by 360 for each page after the first. With
  // n symbols there are (n - 1) / 6 further pages, rounded down: 12 gives 1, so top 360 and first
  // entry 6; 13 gives 2, so top 720 and first entry 12.
  struct Row {
    int symbols;
    int top;         // the scroll range's top
    int lastFirst;   // the first shown entry after many page-rights
  } rows[] = {{6, 0, 0}, {7, 360, 6}, {12, 360, 6}, {13, 720, 12}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.symbols);
    std::filesystem::remove_all(folder / "Symbol/SysDef");
    MakeSystemSymbols(row.symbols);
    CElementAttrDlg d;
    Run<CElementAttrDlg>(d, [&](CElementAttrDlg& dlg, HWND h) {
      int lo = -1, hi = -1;
      dlg.m_systemBar.GetScrollRange(&lo, &hi);
      EXPECT_EQ(lo, 0);
      EXPECT_EQ(hi, row.top);
      // Thirteen symbols need two page steps at most, so the spare messages check that paging
      // stops at the end of the range.
      for (int i = 0; i < 4; ++i) SendMessage(h, WM_HSCROLL, SB_PAGERIGHT, reinterpret_cast<LPARAM>(dlg.m_systemBar.m_hWnd));
      EXPECT_EQ(dlg.m_picker.m_firstSystem, row.lastFirst);
      EXPECT_EQ(dlg.m_systemBar.GetScrollPos(), row.top);
      // The message carries position 0, so a handler that obeyed it would jump back to the first
      // page.
      SendMessage(h, WM_HSCROLL, SB_THUMBTRACK, reinterpret_cast<LPARAM>(dlg.m_systemBar.m_hWnd));
      EXPECT_EQ(dlg.m_picker.m_firstSystem, row.lastFirst);  // thumb drags change nothing
      // Four line steps have to cover the twelve entries back from the last page, so a line step
      // moves by more than one column of two.
      for (int i = 0; i < 4; ++i) SendMessage(h, WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(dlg.m_systemBar.m_hWnd));
      EXPECT_EQ(dlg.m_picker.m_firstSystem, 0);
      EXPECT_EQ(dlg.m_systemBar.GetScrollPos(), 0);
      Click(h, IDCANCEL);
    });
  }
}

// The Yes button sets the global at once, without waiting for OK, and Cancel does not take it
// back. The two then differ: global 1, file 0.
TEST_F(DigitDialogTest, YesThenCancelKeepsTheSwitchOnButNotInTheFile) {
  SSymbolSettings stored;
  stored.attrTextFlag = 0;
  ASSERT_EQ(SaveSymbolSettings(DigitParFolder(), stored), 0);
  const std::string before = Par("$$14601.par");
  CElementAttrDlg d;
  EXPECT_EQ(Run<CElementAttrDlg>(d, [&](CElementAttrDlg&, HWND h) {
              Click(h, 1033);
              EXPECT_EQ(g_attrTextFlag, 1);
              Click(h, IDCANCEL);
            }),
            IDCANCEL);
  EXPECT_EQ(g_attrTextFlag, 1);
  EXPECT_EQ(Par("$$14601.par"), before);
  EXPECT_FALSE(folder.Has("Par/$$14143.par"));
  // The frame's start reads the stored switch back.
  CElementAttrDlg reader;
  reader.ReadSymbolSettings();
  EXPECT_EQ(g_attrTextFlag, 0);
}

TEST_F(DigitDialogTest, SymbolPickerListsSortedNamesAndTakesClicksOnFilledCellsOnly) {
  // Four system symbols, written out of order; names differ from the chosen one in case.
  for (const char* name : {"Symbol/SysDef/dd.sdf", "Symbol/SysDef/ABC.sdf", "Symbol/SysDef/cc.SDF", "Symbol/SysDef/bb.sdf"})
    ASSERT_TRUE(folder.Write(name, StrokeSymbolFile(0.8f)));
  ASSERT_TRUE(folder.Write("Symbol/SysDef/notes.txt", "not a symbol"));
  CSymbolPicker picker;
  // A missing folder counts as an empty list, not as an error.
  EXPECT_EQ(picker.LoadLists(), 0);  // no UserDef
  ASSERT_EQ(picker.List(0).size(), 4u);
  const char* order[] = {"ABC.sdf", "bb.sdf", "cc.SDF", "dd.sdf"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(CSymbolPicker::FileNameOf(*picker.List(0)[i]), order[i]);
  // The chosen name is matched without regard to case, so it finds ABC.sdf in cell 0; a name that
  // is not in the list gives -1.
  picker.m_chosenSystem = "abc.SDF";
  EXPECT_EQ(picker.ChosenCellOnPage(), 0);
  picker.m_chosenSystem = "nothing.sdf";
  EXPECT_EQ(picker.ChosenCellOnPage(), -1);
  // Cells: columns of two; cells 4 and 5 are empty on a page of four.
  struct Click {
    int x, y;
    const char* chosen;
  } clicks[] = {{300, 60, "nothing.sdf"}, {300, 180, "nothing.sdf"}, {130, 200, "dd.sdf"}, {130, 60, "cc.SDF"}, {10, 130, "bb.sdf"},
                {400, 10, "bb.sdf"}};
  // Cells run down a column before moving right, so (130, 200) is the second column's lower cell,
  // number 3: dd.sdf. The order of the rows matters, as a click on an empty cell or outside the
  // cells keeps the choice made before: (400, 10) leaves bb.sdf.
  for (const Click& c : clicks) {
    picker.OnClick(c.x, c.y);
    EXPECT_EQ(picker.m_chosenSystem, c.chosen) << c.x << "," << c.y;
  }
}

TEST_F(DigitDialogTest, WithoutASystemFolderTheUserSymbolsAreStillListed) {
  CSymbolItem user;
  user.m_kind = CSymbolItem::kKindUser;
  std::vector<uint8_t> bytes = user.ToBytes();
  ASSERT_TRUE(folder.Write("Symbol/UserDef/Mine.sym", std::string(bytes.begin(), bytes.end())));
  std::filesystem::remove_all(folder / "Symbol/SysDef");
  CSymbolPicker picker;
  EXPECT_EQ(picker.LoadLists(), 0);
  EXPECT_TRUE(picker.List(0).empty());
  ASSERT_EQ(picker.List(1).size(), 1u);
  picker.m_listShown = 1;
  picker.OnClick(60, 60);
  EXPECT_EQ(picker.m_chosenUser, "Mine.sym");
}

TEST_F(DigitDialogTest, ImageCellsHitTheCellUnderThePoint) {
  CImageCellCtrl cells;
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0));
  ASSERT_TRUE(cells.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 40), &owner, 100));
  ASSERT_TRUE(cells.SetImages(CImageCellCtrl::kGrid, 176, 20));
  EXPECT_EQ(cells.GetImages()->GetImageCount(), 4);
  // In the 40 by 40 control, layout 0 has two rows of two cells, counted row by row: (5, 30) is
  // cell 2. A point outside, such as x 45, gives -1. Layout 1 has no cell at (5, 5), and layout 2
  // counts from left to right, from cell 0 at x 3 to cell 4 at x 39.
  struct Hit {
    int32_t layout;
    int x, y, cell;
  } hits[] = {{0, 5, 5, 0}, {0, 30, 5, 1}, {0, 5, 30, 2}, {0, 30, 30, 3}, {0, 45, 5, -1},
              {1, 5, 5, -1}, {2, 3, 10, 0}, {2, 39, 10, 4}};
  for (const Hit& h : hits) {
    cells.SetImages(h.layout, 176, 20);
    EXPECT_EQ(cells.HitTest(CPoint(h.x, h.y)), h.cell) << h.layout << " " << h.x << "," << h.y;
  }
  EXPECT_FALSE(cells.SetImages(CImageCellCtrl::kGrid, 9999, 20));  // no such bitmap
  // A failed load also drops the images set before, so GetImages gives null and not the earlier
  // set.
  EXPECT_EQ(cells.GetImages(), nullptr);
  owner.DestroyWindow();
}

TEST_F(DigitDialogTest, SizeSettingShowsThePatternsSizesAndRefusesABaseBeyondTheNames) {
  CPatternData pattern;
  CPieceTable& pieces = pattern.GetPieceTable();
  const int s = pieces.AddPiece("S"), m = pieces.AddPiece("M"), l = pieces.AddPiece("L");
  pieces.SetPieceColor(s, 0x0000FF);
  pieces.SetPieceColor(m, 0x00FF00);
  pieces.SetPieceColor(l, 0xFF0000);
  // The current piece decides the base line: M is the second piece, so radio 1033 is checked and
  // not 1032.
  pieces.SetCurrentPiece(m);
  CSizeSetDlg d;
  d.m_pPattern = &pattern;
  EXPECT_EQ(Run<CSizeSetDlg>(d, [&](CSizeSetDlg& dlg, HWND h) {
              EXPECT_EQ(Text(h, 1008), "S");
              EXPECT_EQ(Text(h, 1009), "M");
              EXPECT_EQ(Text(h, 1010), "L");
              EXPECT_EQ(Text(h, 1011), "");
              EXPECT_EQ(dlg.m_swatches[2].GetSwatchColor(), 0xFF0000u);
              EXPECT_EQ(dlg.m_swatches[3].GetSwatchColor(), kDefaultSizeColor);
              EXPECT_TRUE(Checked(h, 1033));
              EXPECT_FALSE(Checked(h, 1032));
              uitest::PumpDialogs();
              EXPECT_TRUE(WriteWindowPng(h, PngPath("digitizer_size_setting.png").c_str()));
              // Names in lines 1 and 2 only, the base on line 3: refused, the dialog stays.
              SetWindowText(GetDlgItem(h, 1010), "");
              Click(h, 1034);
              // The answer is queued before the click, because the message box opens and waits
              // inside it.
              MessageBoxHook::PushAnswer(IDOK);
              Click(h, IDOK);
              EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
              EXPECT_EQ(MessageBoxHook::LastText(), DigitText(56061));
              EXPECT_TRUE(IsWindowVisible(h));
              // A page down and back up keeps what was typed.
              SetWindowText(GetDlgItem(h, 1010), "XL");
              // The controls are reused for other rows, so XL has to go into the table before the
              // rows from 10 on are shown, or the page up could not bring it back.
              SendMessage(h, WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(dlg.m_scrollBar.m_hWnd));
              EXPECT_EQ(dlg.m_firstRow, 10);
              EXPECT_EQ(Text(h, 1008), "");
              SendMessage(h, WM_VSCROLL, SB_PAGEUP, reinterpret_cast<LPARAM>(dlg.m_scrollBar.m_hWnd));
              EXPECT_EQ(Text(h, 1010), "XL");
              EXPECT_TRUE(Checked(h, 1034));
              // One line down, a right click on the third swatch picks row 3's colour.
              SendMessage(h, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(dlg.m_scrollBar.m_hWnd));
              EXPECT_EQ(dlg.m_firstRow, 1);
              CRect swatch;
              ::GetWindowRect(GetDlgItem(h, 1203), &swatch);
              CPoint at = swatch.CenterPoint();
              ::ScreenToClient(GetDlgItem(h, 1203), &at);
              SendMessage(GetDlgItem(h, 1203), WM_RBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
              EXPECT_EQ(dlg.m_colourLine, 2);
              // The pop-up holds the mouse; a click on its sixth colour answers.
              auto* popup = dynamic_cast<CColorGridPopup*>(CWnd::FromHandlePermanent(GetCapture()));
              ASSERT_NE(popup, nullptr);
              EXPECT_EQ(popup->GetCurrentColor(), kDefaultSizeColor);  // row 3's colour offered
              const CPoint cell = popup->GetCellRect(5).CenterPoint();
              uitest::ClickAt(popup->m_hWnd, cell.x, cell.y);
              uitest::PumpDialogs();
              EXPECT_EQ(dlg.m_table.rows[3].color, CColorGridPopup::GetColor(5));
              EXPECT_EQ(dlg.m_swatches[2].GetSwatchColor(), CColorGridPopup::GetColor(5));
              Click(h, IDOK);
            }),
            IDOK);
  SSizeTable table;
  ASSERT_EQ(LoadSizeTable(DigitParFolder(), table), 0);
  EXPECT_EQ(table.NamedCount(), 3);
  EXPECT_EQ(table.rows[2].name, "XL");
  // Still the third row, counted from 0, although the dialog was one line down when OK was
  // clicked.
  EXPECT_EQ(table.baseRow, 2);
  // Row 3 has no name, so it is not among the three counted, yet its colour is stored.
  EXPECT_EQ(table.rows[3].color, CColorGridPopup::GetColor(5));
  EXPECT_EQ(folder.Read("Par/$$14603.par").size(), 26404u);
}

}  // namespace
