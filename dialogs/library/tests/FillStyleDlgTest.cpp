// The fill style dialog: its defaults without a record and the record OK writes
// (golden bytes from its layout), pages of six, tree clicks on a file and a folder,
// pictures of every listed extension, the picture scale held to its range, Cancel
// keeping the file's values, and a picture of the dialog with its panes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "base/Folders.h"
#include "shell/ColorGridPopup.h"
#include "dialogs/library/FillStyleDlg.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "dialogs/tool/PieceTableDlg.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Picture.h"
#include "testkit/ImageBytes.h"

using libtest::Bytes;
using uitest::DialogScript;

namespace {

namespace R = FillStyleRecord;

// Each test puts a stored record and library files into the private program folder, then lets Run
// open the real dialog and act inside it while it is modal. Once the dialog has closed, most tests
// read the record back from disk. The mode ties a run to its record: mode 1 works on "10218" and
// mode 2 on "10220", so Store and Run must be given matching values.
class FillStyleDlgTest : public libtest::ControlTest {
 protected:
  // The base SetUp comes first because it reloads the text table that TableText queries. The two
  // paths are built at run time from the folder table, and the tests compare them as whole strings
  // with what the dialog returns.
  void SetUp() override {
    ControlTest::SetUp();
    AfxSetTextSource(&libtest::TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    sysDef = std::string(g_folders.Path(CDataFolders::kSymbol)) + "/SysDef";
    pictures = std::string(g_folders.Path(CDataFolders::kImage)) + "/Meterial";
  }
  void TearDown() override { MessageBoxHook::Reset(); }
  // Two-digit names keep name order equal to creation order, so F00 is the first file listed.
  // Length cycles through six values and stroke count through three: i = 7 gives length 0.7 and 3
  // strokes. A failed ASSERT leaves this helper only, and the calling test runs on.
  void MakeSymbols(int n) {
    for (int i = 0; i < n; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Symbol/SysDef/F%02d.sdf", i);
      ASSERT_TRUE(folder.Write(name, libtest::StrokeSymbolFile(0.6f + 0.1f * static_cast<float>(i % 6), 2 + i % 3)));
    }
  }
  // A stored record: the defaults with the kind, library, chosen file and scale.
  void Store(const char* name, int16_t kind, int16_t library = 0, const std::string& path = "", float scale = 0) {
    // The result word is not set here, so a 7 or 8 found there later was written by the dialog.
    // The 90 and the two "2.0" texts equal the defaults the dialog uses without a record.
    CToolRecord r(R::kSize);
    r.SetWord(R::kKind, kind);
    r.SetWord(R::kLibrary, library);
    r.SetText(R::kPath, R::kPathRoom, path.c_str());
    r.SetFloat(R::kNumberB, 90);
    r.SetText(R::kExpressionA, R::kExpressionRoom, "2.0");
    r.SetText(R::kExpressionB, R::kExpressionRoom, "2.0");
    r.SetFloat(R::kPictureScale, scale);
    ASSERT_TRUE(r.Write(name));
  }
  // DoModal does not return until the dialog closes, so the work is queued beforehand and runs
  // with the open dialog's handle. The button is clicked after the step; with button 0 the step
  // itself would have to close the dialog.
  int Run(int mode, int button, const std::function<void(CFillStyleDlg&)>& step) {
    DialogScript script;
    script.Then([&](HWND dlg) {
      step(*static_cast<CFillStyleDlg*>(CWnd::FromHandlePermanent(dlg)));
      if (button) uitest::Click(GetDlgItem(dlg, button));
    });
    CFillStyleDlg d;
    d.m_mode = mode;
    int result = static_cast<int>(d.DoModal());
    // Without this check a step that was never reached would pass silently, together with every
    // expectation inside it.
    EXPECT_TRUE(script.Done());
    return result;
  }
  // Sends what the scroll bar itself would send, and returns after the dialog has handled it. The
  // high word of wParam stays 0, so this suits line and page codes but not thumb codes, which
  // carry a position there.
  static void Scroll(CFillStyleDlg& d, UINT code) {
    d.SendMessage(WM_HSCROLL, code, reinterpret_cast<LPARAM>(d.GetDlgItem(CFillStyleDlg::kScroll)->m_hWnd));
  }
  static std::string Text(CFillStyleDlg& d, int id) {
    CString t;
    d.GetDlgItemText(id, t);
    return t.GetString();
  }
  // Counts the pixels that are not black, leaving out a 12-pixel margin on every side so that
  // nothing drawn along the edge can count as a picture. A pane 24 pixels wide or high, or
  // smaller, gives 0.
  static int LitPixels(HWND pane) {
    int w = 0, h = 0;
    std::vector<DWORD> px = GetWindowPixels(pane, &w, &h);
    int lit = 0;
    for (int y = 12; y < h - 12; ++y)
      for (int x = 12; x < w - 12; ++x) lit += px[static_cast<size_t>(y * w + x)] != 0 ? 1 : 0;
    return lit;
  }
  std::string sysDef, pictures;
};

TEST_F(FillStyleDlgTest, WithoutARecordTheDefaultsOpenAndOkWritesThem) {
  struct Row {
    const char* name;
    int mode;
    const char* file;
  };
  const Row rows[] = {{"area fill", 1, "10218"}, {"piece fill", 2, "10220"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // An earlier run's file would be loaded in place of the defaults, so it has to go before the
    // dialog opens.
    std::remove(ToolRecordPath(r.file).c_str());
    Run(r.mode, IDOK, [](CFillStyleDlg& d) {
      EXPECT_TRUE(d.IsDlgButtonChecked(CFillStyleDlg::kFirstKind));
      EXPECT_FLOAT_EQ(std::stof(Text(d, CFillStyleDlg::kNumberBEdit)), 90.0f);
      EXPECT_EQ(Text(d, CFillStyleDlg::kExpressionAEdit), "2.0");
      EXPECT_EQ(Text(d, CFillStyleDlg::kExpressionBEdit), "2.0");
      EXPECT_TRUE(d.GetPane(0).GetPath().IsEmpty());  // kind 0 browses nothing
    });
    // The file is a 4-byte float followed by the record, so each field sits at 4 plus its record
    // offset. Everything not set below must be zero in the file, since the comparison covers every
    // byte.
    std::vector<uint8_t> golden(4 + R::kSize, 0);
    const float size = 792.0f, b = 90.0f;
    std::memcpy(golden.data(), &size, 4);
    std::memcpy(golden.data() + 4 + R::kNumberB, &b, 4);
    // Three characters are copied without a terminator; the zero fill behind them ends the string.
    std::memcpy(golden.data() + 4 + R::kExpressionA, "2.0", 3);
    std::memcpy(golden.data() + 4 + R::kExpressionB, "2.0", 3);
    // Setting the low byte is enough for the word 7, because the high byte is already zero.
    golden[4 + R::kResult] = 7;
    EXPECT_EQ(Bytes(ToolRecordPath(r.file)), golden);
  }
}

TEST_F(FillStyleDlgTest, ThirteenSymbolsMakeThreePagesAndTheChoiceStays) {
  MakeSymbols(13);
  Store("10218", 1);
  const std::string second = sysDef + "/F01.sdf";
  Run(1, IDOK, [&](CFillStyleDlg& d) {
    // Pages count from 0: thirteen files at six a page fill pages 0 and 1 and leave one file on
    // page 2.
    EXPECT_EQ(d.GetLastPage(), 2);
    EXPECT_EQ(d.GetChosenPath(), sysDef + "/F00.sdf");  // nothing stored: the first
    uitest::Click(d.GetPane(1).m_hWnd);
    EXPECT_EQ(d.GetChosenPath(), second);
    // Two steps reach the last page; the third must have no effect, so the page is still 2
    // afterwards.
    for (int i = 0; i < 3; ++i) Scroll(d, SB_LINERIGHT);
    EXPECT_EQ(d.GetPage(), 2);
    EXPECT_FALSE(d.GetPane(0).GetPath().IsEmpty());
    for (int i = 1; i < CFillStyleDlg::kPanes; ++i) {
      EXPECT_TRUE(d.GetPane(i).GetPath().IsEmpty()) << i;
      EXPECT_EQ(Text(d, CFillStyleDlg::kFirstCaption + i), "") << i;
    }
    EXPECT_EQ(d.GetChosenPath(), second);
    // Back to page 0, because F01 is shown in pane 1 there only; the same pane on page 1 would
    // hold F07. The selection mark has to return with the file.
    Scroll(d, SB_PAGELEFT);
    Scroll(d, SB_PAGELEFT);
    EXPECT_EQ(d.GetPane(1).IsSelected(), 1);
  });
  CToolRecord r(R::kSize);
  ASSERT_TRUE(r.Read("10218"));
  EXPECT_EQ(r.Text(R::kPath, R::kPathRoom), second);
  EXPECT_EQ(r.Word(R::kKind), 1);
  EXPECT_EQ(r.Word(R::kResult), 7);
}

TEST_F(FillStyleDlgTest, ATreeClickOnAFileShowsItAloneAndOnAFolderListsItsFiles) {
  MakeSymbols(4);
  ASSERT_TRUE(folder.Write("Symbol/SysDef/More/M0.sdf", libtest::StrokeSymbolFile(1.0f)));
  ASSERT_TRUE(folder.Write("Symbol/SysDef/More/M1.sdf", libtest::StrokeSymbolFile(0.8f)));
  Store("10218", 1);
  Run(1, IDCANCEL, [&](CFillStyleDlg& d) {
    HTREEITEM third = libtest::TreeFile(d.GetTree(), "F02.sdf");
    // A failed ASSERT here returns from the step only. Run still clicks its button afterwards, so
    // the dialog closes and the test does not hang.
    ASSERT_NE(third, nullptr);
    // The click needs the label's rectangle, which a tree control gives only for an item whose
    // parents are expanded.
    libtest::ClickTreeLabel(d.GetTree(), third);
    EXPECT_EQ(d.GetChosenPath(), sysDef + "/F02.sdf");
    EXPECT_EQ(std::string(d.GetPane(0).GetPath().GetString()), sysDef + "/F02.sdf");
    for (int i = 1; i < CFillStyleDlg::kPanes; ++i) EXPECT_TRUE(d.GetPane(i).GetPath().IsEmpty()) << i;
    // The sub-folder: its two files, the first chosen.
    HTREEITEM more = nullptr;
    // TreeFile looks at file items only, so the folder is found by walking the root's direct
    // children and comparing labels.
    for (HTREEITEM c = d.GetTree().GetChildItem(d.GetTree().GetRootItem()); c; c = d.GetTree().GetNextSiblingItem(c))
      if (d.GetTree().GetItemText(c) == "More") more = c;
    ASSERT_NE(more, nullptr);
    // The click below therefore lands on an item that is already selected and expanded.
    d.GetTree().SelectItem(more);
    d.GetTree().ExpandItem(more);
    libtest::ClickTreeLabel(d.GetTree(), more);
    EXPECT_EQ(d.GetChosenPath(), sysDef + "/More/M0.sdf");
    EXPECT_EQ(std::string(d.GetPane(1).GetPath().GetString()), sysDef + "/More/M1.sdf");
    EXPECT_TRUE(d.GetPane(2).GetPath().IsEmpty());
    EXPECT_EQ(d.GetPane(0).IsSelected(), 1);
  });
}

TEST_F(FillStyleDlgTest, PicturesOfEachExtensionAreListedChosenAndDrawn) {
  const std::string bmp = BmpBytes(4, 4, 0x00C000, 0x0000C0);
  // The panes read a picture by its content; the tree lists it by its extension.
  for (const char* name : {"Denim.bmp", "Linen.jpg", "Silk.gif", "Tweed.tif", "Notes.txt"})
    ASSERT_TRUE(folder.Write(std::string("Image/Meterial/") + name, bmp));
  // Linen is second by name, so it must come up selected in pane 1. The scale 0.5 lies within the
  // range and has to survive OK unchanged.
  Store("10220", 3, 0, pictures + "/Linen.jpg", 0.5f);
  Run(2, IDOK, [&](CFillStyleDlg& d) {
    EXPECT_EQ(d.GetChosenPath(), pictures + "/Linen.jpg");
    EXPECT_EQ(d.GetPane(1).IsSelected(), 1);
    EXPECT_EQ(d.GetPane(1).GetKind(), CLibraryPreviewPane::kPicture);
    EXPECT_EQ(Text(d, CFillStyleDlg::kFirstCaption + 1), "Linen");
    EXPECT_TRUE(d.GetPane(4).GetPath().IsEmpty());  // four pictures, no text file
    EXPECT_FALSE(d.GetDlgItem(CFillStyleDlg::kNumberBEdit)->IsWindowVisible());  // kind 3: the scale only
    // Pending paint messages must be handled before the pixels are read, or the panes could still
    // be blank.
    uitest::PumpDialogs();
    for (int i = 0; i < 4; ++i) EXPECT_GT(LitPixels(d.GetPane(i).m_hWnd), 0) << i;
    // Clicked last, after the checks on the stored choice, so the record written by OK must name
    // the fourth picture, Tweed.
    uitest::Click(d.GetPane(3).m_hWnd);
  });
  CToolRecord r(R::kSize);
  ASSERT_TRUE(r.Read("10220"));
  EXPECT_EQ(r.Text(R::kPath, R::kPathRoom), pictures + "/Tweed.tif");
  EXPECT_FLOAT_EQ(r.Float(R::kPictureScale), 0.5f);
}

TEST_F(FillStyleDlgTest, ThePictureScaleIsHeldToItsRangeAndTheUserTold) {
  ASSERT_TRUE(folder.Write("Image/Meterial/Denim.bmp", BmpBytes(4, 4)));
  struct Row {
    const char* name;
    float stored;
    const char* typed;  // null: the shown value kept
    float kept;
    int told;
  };
  // The limits are 0.01 and 10. A stored value outside them is corrected silently, while a typed
  // one is corrected with one message: 25 becomes 10 either way, but only the typed 25 counts as
  // told.
  const Row rows[] = {{"a stored 0", 0.0f, nullptr, 0.01f, 0},
                      {"a stored 25", 25.0f, nullptr, 10.0f, 0},
                      {"in range", 2.5f, nullptr, 2.5f, 0},
                      {"typed 25", 1.0f, "25", 10.0f, 1},
                      {"typed 0.001", 1.0f, "0.001", 0.01f, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Done for every row so that the count of shown boxes belongs to that row alone. The queued
    // answer lets the typed rows get past their message.
    MessageBoxHook::Reset();
    MessageBoxHook::PushAnswer(IDOK);
    // With kind 3 the first number field holds the picture scale, which is why the step types into
    // it and reads it there.
    Store("10218", 3, 0, "", r.stored);
    Run(1, IDOK, [&](CFillStyleDlg& d) {
      if (r.typed) d.SetDlgItemText(CFillStyleDlg::kNumberAEdit, r.typed);
      else EXPECT_FLOAT_EQ(std::stof(Text(d, CFillStyleDlg::kNumberAEdit)), r.kept);
    });
    CToolRecord rec(R::kSize);
    ASSERT_TRUE(rec.Read("10218"));
    EXPECT_FLOAT_EQ(rec.Float(R::kPictureScale), r.kept);
    EXPECT_EQ(MessageBoxHook::ShownCount(), r.told);
  }
}

TEST_F(FillStyleDlgTest, CancelKeepsTheFilesValuesAndWritesEight) {
  Store("10218", 0);
  Run(1, IDCANCEL, [&](CFillStyleDlg& d) {
    d.SetDlgItemText(CFillStyleDlg::kNumberAEdit, "45");
    d.SetDlgItemText(CFillStyleDlg::kExpressionAEdit, "[A]*2");
    uitest::Click(d.GetDlgItem(CFillStyleDlg::kFirstKind + 2)->m_hWnd);  // the colour kind, the fields read
  });
  std::vector<uint8_t> expected(4 + R::kSize, 0);
  // The same record is stored under a second name and serves as the expected file. Only its result
  // byte is changed to 8, so any edited field that leaked into the file on Cancel would show up as
  // a difference.
  Store("expected", 0);
  expected = Bytes(ToolRecordPath("expected"));
  expected[4 + R::kResult] = 8;
  EXPECT_EQ(Bytes(ToolRecordPath("10218")), expected);
  // No file: Cancel writes the defaults, not zeros.
  std::remove(ToolRecordPath("10220").c_str());
  Run(2, IDCANCEL, [](CFillStyleDlg&) {});
  CToolRecord r(R::kSize);
  ASSERT_TRUE(r.Read("10220"));
  EXPECT_FLOAT_EQ(r.Float(R::kNumberB), 90.0f);
  EXPECT_EQ(r.Text(R::kExpressionA, R::kExpressionRoom), "2.0");
  EXPECT_EQ(r.Word(R::kResult), 8);
}

TEST_F(FillStyleDlgTest, TheColourKindOpensThePaletteAndTakesItsColour) {
  Store("10218", 2);
  Run(1, IDOK, [&](CFillStyleDlg& d) {
    EXPECT_EQ(Text(d, CFillStyleDlg::kApply), std::string(AfxLoadText(18013).GetString()));
    // The palette's choice, and its default cell, which is no colour.
    d.SendMessage(WM_COLORGRID_CHOSEN, RGB(0, 128, 255), 0);
    d.SendMessage(WM_COLORGRID_CHOSEN, kColorGridDefault, 0);
  });
  CToolRecord r(R::kSize);
  ASSERT_TRUE(r.Read("10218"));
  EXPECT_EQ(r.Int(R::kColour), static_cast<int32_t>(RGB(0, 128, 255)));
}

TEST_F(FillStyleDlgTest, TheTableButtonsOpenTheViewTableAndGiveTheFocusBack) {
  Store("10218", 0);
  for (int button : {CFillStyleDlg::kTableA, CFillStyleDlg::kTableB}) {
    SCOPED_TRACE(button);
    const int edit = button == CFillStyleDlg::kTableA ? CFillStyleDlg::kExpressionAEdit : CFillStyleDlg::kExpressionBEdit;
    // Run queues a single step, but two are needed here. The click in the first step opens the
    // table modally, so the second step runs while the first is still inside that click.
    DialogScript script;
    bool table = false, focused = false;
    script.Then([&](HWND dlg) {
      uitest::Click(GetDlgItem(dlg, button));
      // Reached only when the table has closed again, so it sees where the focus was returned to.
      focused = ::GetFocus() == GetDlgItem(dlg, edit);
      uitest::Click(GetDlgItem(dlg, IDCANCEL));
    });
    script.Then([&](HWND tableDlg) {
      table = GetDlgItem(tableDlg, CPieceTableDlg::kList) != nullptr;
      // Posted rather than sent, so the table closes after this step has returned and not in the
      // middle of it.
      PostMessage(tableDlg, WM_COMMAND, IDCANCEL, 0);
    });
    CFillStyleDlg d;
    d.m_mode = 1;
    d.DoModal();
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(table) << "the view table opened";
    EXPECT_TRUE(focused) << "the focus back on the expression";
  }
}

TEST_F(FillStyleDlgTest, TheDialogShowsTheSymbolsInItsPanes) {
  // Eight files are more than one page holds, so all six panes of the first page must show a
  // picture.
  MakeSymbols(8);
  Store("10218", 1);
  Run(1, IDCANCEL, [&](CFillStyleDlg& d) {
    uitest::Click(d.GetPane(2).m_hWnd);
    uitest::PumpDialogs();
    for (int i = 0; i < CFillStyleDlg::kPanes; ++i) EXPECT_GT(LitPixels(d.GetPane(i).m_hWnd), 0) << i;
    // The picture goes beside the program's folder for viewing; only the writing is checked, not
    // its content.
    std::string png = std::string(VK_TEST_PROGRAM_DIR) + "/../library_fill_style_dialog.png";
    EXPECT_TRUE(WriteWindowPng(d.m_hWnd, png.c_str()));
  });
}

}  // namespace
