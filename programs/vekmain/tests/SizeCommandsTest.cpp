// The new style (16051) and size table (10504) commands on the headless studio,
// driven through the size table editor as the user drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/StatusText.h"
#include "base/ElementId.h"
#include "pattern/Shape.h"
#include "control/ControllerMessages.h"
#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "dialogs/size/SizeTableDlg.h"
#include "formula/HistoryStep.h"
#include "pattern/PieceTable.h"
#include "pattern/SizeFile.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/vekmain/SizeTableCommand.h"
#include "programs/vekmain/tests/StudioFixture.h"
#include "base/SysAttr.h"
#include "control/KeyInSteps.h"

namespace {

using namespace vk_studio_test;

// The size name of screen column c in the editor's grid (client pixels).
CPoint SizeNameCell(int c) { return CPoint(190 + 62 * c, 25); }

std::string StyleBytes(CStyleFile& style) {
  CFileStream out;
  out.OpenMemory();
  if (style.Write(out) != 0) return "<failed>";
  const auto bytes = out.Writer()->Bytes();
  return std::string(bytes.begin(), bytes.end());
}

std::string TableBytes(const CLabeledTable& t) {
  CFileStream out;
  out.OpenMemory();
  if (t.Write(out) != 0) return "<failed>";
  const auto bytes = out.Writer()->Bytes();
  return std::string(bytes.begin(), bytes.end());
}

class SizeCommandsTest : public StudioWordsTest {
 protected:
  void Command(uint32_t id) { Frame()->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0); }
  static void Pump() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }
  // Text typed into the status bar's input field, then Return.
  void Type(const char* text) {
    std::strcpy(g_statusText.m_keyInText, text);
    Frame()->SendMessage(CMainFrame::kReplyMessage, kInputKeyIn, VK_RETURN);
    Pump();
  }
  CVekView* View() const {
    CMDIChildWnd* child = Frame() ? Frame()->MDIGetActive() : nullptr;
    return child ? dynamic_cast<CVekView*>(child->GetActiveView()) : nullptr;
  }
  CStyleFile* Style() const { return View() ? View()->GetStyle() : nullptr; }
  // Runs `id` with `drive` working the editor when it opens; whether it opened.
  // `after`: the dialogs that open once the editor has gone, each ended with OK.
  bool WithEditor(uint32_t id, const std::function<void(CSizeTableDlg&)>& drive, int after = 0) {
    uitest::DialogScript script;
    script.Then([&](HWND h) { drive(*static_cast<CSizeTableDlg*>(CWnd::FromHandle(h))); });
    for (int i = 0; i < after; ++i)
      script.Then([&](HWND h) {
        ++m_shownAfter;
        ::SendMessage(h, WM_COMMAND, IDOK, 0);
      });
    Command(id);
    return script.Opened() == 1 + after && script.Done();
  }
  int m_shownAfter = 0;
  static void Ok(CSizeTableDlg& d) { SendMessage(d.m_hWnd, WM_COMMAND, IDOK, 0); }
  static void Cancel(CSizeTableDlg& d) { SendMessage(d.m_hWnd, WM_COMMAND, IDCANCEL, 0); }
  // The in-place editor on a cell (kind 1 size name of column c, 2 measure name of
  // row m, 4 value of row m and column c), the text typed and Enter.
  // (The text is put into the editor rather than typed: simulated keys go to the
  // focus window, which a studio started earlier in the process can still hold.)
  static void TypeInto(CSizeTableDlg& d, int kind, int index, const char* text) {
    d.SetEdit(kind, index);
    d.BeginCellEdit();
    ::SetWindowText(::GetDlgItem(d.m_hWnd, CSizeTableDlg::kEditor), text);
    EXPECT_EQ(d.EndCellEdit(), 0) << text;
  }
  static void SetChecked(CSizeTableDlg& d, int column, bool on) {
    ::CheckDlgButton(d.m_hWnd, static_cast<int>(CSizeTableDlg::kFirstShownBox) + column, on ? BST_CHECKED : BST_UNCHECKED);
  }
  // Five sizes named S to XXL with a chest measure, every one checked but the
  // third, then OK.
  static void FiveSizesThirdUnchecked(CSizeTableDlg& d) {
    SendMessage(d.m_hWnd, WM_COMMAND, CSizeTableDlg::kAppendFive, 0);
    const char* names[] = {"S", "M", "L", "XL", "XXL"};
    TypeInto(d, 2, 0, "chest");
    for (int c = 0; c < 5; ++c) {
      TypeInto(d, 1, c, names[c]);
      char value[16];
      std::snprintf(value, sizeof value, "%d", 84 + 4 * c);
      TypeInto(d, 4, c, value);
      SetChecked(d, c, c != 2);
    }
    Ok(d);
  }
};

TEST_F(SizeCommandsTest, NewStyleWithFiveSizesTheThirdUncheckedGivesFivePiecesFourIdsAndOneSizeStep) {
  ASSERT_TRUE(StartStudio());
  ASSERT_TRUE(WithEditor(16051, FiveSizesThirdUnchecked));
  ASSERT_EQ(OpenDocuments(), 1u);
  CStyleFile* style = Style();
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(ActiveDoc()->GetDocTemplate(), m_app->m_pPatternTemplate);

  const CPieceTable& pieces = style->GetPieceTable();
  ASSERT_EQ(pieces.GetPieceCount(), 5);
  const char* names[] = {"S", "M", "L", "XL", "XXL"};
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    const int id = pieces.GetPieceIdAt(i);
    CString name;
    pieces.GetPieceName(id, name);
    EXPECT_EQ(std::string(name), names[i - 1]);
    EXPECT_EQ(pieces.IsPieceChecked(id), i != 3);
    if (i == 3) {
      EXPECT_FALSE(pieces.IsPieceShown(id));
    }
  }
  const CIntArray& extra = style->GetExtraIds();
  ASSERT_EQ(extra.GetSize(), 4);
  EXPECT_EQ(std::vector<int32_t>(extra.GetData(), extra.GetData() + 4),
            (std::vector<int32_t>{pieces.GetPieceIdAt(1), pieces.GetPieceIdAt(2), pieces.GetPieceIdAt(4),
                                  pieces.GetPieceIdAt(5)}));
  // The current size is the master piece, and shown.
  EXPECT_EQ(style->GetMasterPiece(), pieces.GetCurrentPiece());
  EXPECT_TRUE(pieces.IsPieceShown(pieces.GetCurrentPiece()));

  // One construction step: the size table with the master's row.
  const CStepList& steps = style->GetStepList();
  ASSERT_EQ(steps.GetTotalCount(), 1);
  const CHistoryStep* step = steps.GetStep(0);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->m_commandId, kSizeTableCommand);
  ASSERT_EQ(step->GetSizeEntryCount(), 1);
  EXPECT_STREQ(step->GetSizeLabel(0), "chest\n");
  EXPECT_FLOAT_EQ(step->GetSizeValue(0), 84.0f);

  // Without "$$SysStuff": fifty unnamed values of 255. Not on disk, no extension.
  ASSERT_EQ(style->GetNamedValues().GetCount(), 50);
  EXPECT_EQ(std::string(style->GetPath()), m_folder / "Data/Vekora1");
  EXPECT_TRUE(style->IsJournalEnabled());
}

// A new style from a cleared table: five sizes 36 to 44 with a hip measure, 38 to 44
// ticked, 40 made current. The current size is the master, and with the shipped
// all-sizes option a rectangle drafted from a click and a typed offset goes into every
// ticked size, each as wide as its own hip gives; a measure changed later regrades
// that size alone.
TEST_F(SizeCommandsTest, ARectangleDraftedOnANewStyleGoesIntoEveryTickedSizeWithItsOwnMeasure) {
  ASSERT_TRUE(StartStudio());
  EXPECT_EQ(g_sysAttr.m_words[61], 1) << "the program folder ships the all-sizes option on";
  ASSERT_TRUE(WithEditor(16051, [](CSizeTableDlg& d) {
    SendMessage(d.m_hWnd, WM_COMMAND, MAKEWPARAM(CSizeTableDlg::kNewTable, BN_CLICKED), 0);
    SendMessage(d.m_hWnd, WM_COMMAND, CSizeTableDlg::kAppendFive, 0);
    TypeInto(d, 2, 0, "Hip");
    TypeInto(d, 3, 0, "HI");
    for (int c = 0; c < 5; ++c) {
      TypeInto(d, 1, c, std::to_string(36 + 2 * c).c_str());
      TypeInto(d, 4, c, std::to_string(90 + 4 * c).c_str());
      SetChecked(d, c, c >= 1);
    }
    // The right button on 40's name: the grid is kept first, as its click keeps it.
    d.StoreGrid();
    ASSERT_FALSE(d.ContextMenuItems(SizeNameCell(2)).empty());
    SendMessage(d.m_hWnd, WM_COMMAND, CSizeTableDlg::kMakeCurrent, 0);
    Ok(d);
  }));
  CStyleFile* style = Style();
  ASSERT_NE(style, nullptr);
  const CPieceTable& pieces = style->GetPieceTable();
  ASSERT_EQ(pieces.GetPieceCount(), 5);
  const int32_t forty = pieces.GetPieceIdAt(3);
  EXPECT_EQ(pieces.GetCurrentPiece(), forty);
  EXPECT_EQ(style->GetMasterPiece(), forty);

  // Draw > Rectangle: a click, then the far corner typed as an offset.
  Frame()->SendMessage(WM_COMMAND, 10209, 0);
  Pump();
  CRect client;
  View()->GetClientRect(&client);
  const CPoint at = client.CenterPoint();
  View()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  View()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  Pump();
  Type("[HI]/4+1,-60");

  // The rectangle's width and height in a size (0 when it has none).
  const auto extent = [&](int32_t piece, float* height) {
    float box[4] = {1e9f, 1e9f, -1e9f, -1e9f};
    int lines = 0;
    for (int32_t e = 1; e <= style->GetMaxElementNumber(); ++e) {
      CShape shape;
      if (style->GetElementShape(PackElementId(e, piece, 0), shape) == 0 || shape.GetType() <= 0) continue;
      float b[4];
      if (!shape.GetBoundingBox(b)) continue;
      ++lines;
      box[0] = std::min(box[0], b[0]), box[1] = std::min(box[1], b[1]);
      box[2] = std::max(box[2], b[2]), box[3] = std::max(box[3], b[3]);
    }
    *height = lines > 0 ? box[3] - box[1] : 0;
    return lines > 0 ? box[2] - box[0] : 0.0f;
  };
  const float hips[5] = {90, 94, 98, 102, 106};
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(36 + 2 * (i - 1));
    float height = 0;
    const float width = extent(pieces.GetPieceIdAt(i), &height);
    if (i == 1) {
      EXPECT_EQ(width, 0.0f) << "the unticked size is left alone";
      continue;
    }
    EXPECT_NEAR(width, hips[i - 1] / 4 + 1, 0.01f);
    EXPECT_NEAR(height, 60, 0.01f);
  }

  // 44's hip to 107: 44 follows, the others keep theirs.
  ASSERT_TRUE(WithEditor(10504, [](CSizeTableDlg& d) {
    TypeInto(d, 4, 4, "107");
    Ok(d);
  }));
  float height = 0;
  EXPECT_NEAR(extent(pieces.GetPieceIdAt(5), &height), 107.0f / 4 + 1, 0.01f);
  EXPECT_NEAR(extent(pieces.GetPieceIdAt(4), &height), 102.0f / 4 + 1, 0.01f);
}

TEST_F(SizeCommandsTest, NewStylesAreNumberedOnAndCancelMakesNothing) {
  ASSERT_TRUE(StartStudio());
  ASSERT_TRUE(WithEditor(16051, Cancel));
  EXPECT_EQ(OpenDocuments(), 0u);
  ASSERT_TRUE(WithEditor(16051, FiveSizesThirdUnchecked));
  ASSERT_TRUE(WithEditor(16051, FiveSizesThirdUnchecked));
  ASSERT_EQ(OpenDocuments(), 2u);
  EXPECT_EQ(std::string(Style()->GetPath()), m_folder / "Data/Vekora2");
  EXPECT_NE(std::string(ActiveDoc()->GetTitle()).find("Vekora2"), std::string::npos);
}

TEST_F(SizeCommandsTest, NewStyleTakesTheSystemsNamedValues) {
  ASSERT_TRUE(StartStudio());
  char path[kPathBufferSize];
  BuildFilePath("$$SysStuff", g_folders.Path(CDataFolders::kPar), "", path);
  char records[50][21] = {};
  int16_t values[100] = {};
  const char* materials[] = {"Cotton", "Twenty characters ab", "Wool"};
  for (int i = 0; i < 3; ++i) std::memcpy(records[i], materials[i], std::strlen(materials[i]));
  records[1][20] = 'X';  // a name without its terminator is cut at 20 characters
  values[0] = 0x1234;
  values[1] = 0x0056;  // 0x00561234
  values[4] = -1;
  values[5] = 0x7FFF;  // 0x7FFFFFFF
  ASSERT_EQ(ReadWriteParFile(2, path, nullptr, 0, records, 21, 50, values, 100), 0);
  ASSERT_TRUE(WithEditor(16051, FiveSizesThirdUnchecked));
  CNamedValueList& list = Style()->GetNamedValues();
  ASSERT_EQ(list.GetCount(), 50);
  const struct Row {
    int index;
    const char* name;
    int32_t value;
  } rows[] = {{0, "Cotton", 0x00561234}, {1, "Twenty characters ab", 0}, {2, "Wool", 0x7FFFFFFF}, {3, "", 0}, {49, "", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    char name[CNamedValueList::kNameChars + 1] = {};
    list.GetName(row.index, name);
    EXPECT_STREQ(name, row.name);
    EXPECT_EQ(list.GetValue(row.index), row.value);
  }
}

// The new style leaves the grading options' size columns on the main pieces when it
// has no sub sizes, and the shown key-in bar lists the new style's measures (the bar
// was refreshed when the window opened, before the style had them).
TEST_F(SizeCommandsTest, NewStyleResetsTheSizeColumnSchemeAndRefreshesTheShownKeyInBar) {
  ASSERT_TRUE(StartStudio());
  g_sysAttr.m_words[kWordGradingKind] = 1;
  g_sysAttr.m_words[kWordKeyInBarShown] = 1;
  g_sysAttr.m_words[21] = 1;  // the key-in type: the size table's measures
  ASSERT_TRUE(WithEditor(16051, FiveSizesThirdUnchecked));
  EXPECT_EQ(g_sysAttr.m_words[kWordGradingKind], 0);
  CListCtrl& list = Frame()->m_keyInBar.GetList();
  ASSERT_GE(list.GetItemCount(), 1);
  EXPECT_EQ(std::string(list.GetItemText(0, 0)), "chest");
}

// A style made empty in the new-style editor, then a size and measures added to it:
// the drawing is replayed with a base value for every column of the new table, where
// the old one had none.
TEST_F(SizeCommandsTest, ASizeAndMeasuresAddedToAnEmptyStyleAreTaken) {
  ASSERT_TRUE(StartStudio());
  ASSERT_TRUE(WithEditor(16051, [](CSizeTableDlg& d) {
    SendMessage(d.m_hWnd, WM_COMMAND, CSizeTableDlg::kNewTable, 0);
    Ok(d);
  }));
  CStyleFile* style = Style();
  ASSERT_NE(style, nullptr);
  int rowsBefore = 0, columnsBefore = 0;
  style->GetSizeTable().GetSize(&rowsBefore, &columnsBefore);
  ASSERT_EQ(columnsBefore, 0);
  ASSERT_TRUE(WithEditor(10504, [&](CSizeTableDlg& d) {
    SendMessage(d.m_hWnd, WM_COMMAND, CSizeTableDlg::kAppendSize, 0);
    TypeInto(d, 2, 0, "chest");
    TypeInto(d, 2, 1, "waist");
    TypeInto(d, 4, rowsBefore, "92");  // the appended size's column
    Ok(d);
  }));
  int rows = 0, columns = 0;
  style->GetSizeTable().GetSize(&rows, &columns);
  EXPECT_EQ(rows, rowsBefore + 1);
  ASSERT_EQ(columns, 2);
  EXPECT_FLOAT_EQ(style->GetSizeTable().GetCell(rows, 1), 92.0f);
  EXPECT_EQ(style->GetPieceTable().GetPieceCount(), rows);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

// The sample pattern in the pattern design window: its pieces are garment pieces
// with a variant per size, not one entry per size row.
class SampleSizeTableTest : public SizeCommandsTest {
 protected:
  void SetUp() override {
    SizeCommandsTest::SetUp();
    ASSERT_TRUE(StartStudio());
    ASSERT_EQ(m_app->OpenStyleFile((m_folder / "Data/Bodice.pac").c_str(), 0), 1);
    ASSERT_NE(Style(), nullptr);
  }
};

TEST_F(SampleSizeTableTest, OkWithoutAChangeLeavesThePatternsBytes) {
  CStyleFile* style = Style();
  const std::string before = StyleBytes(*style);
  const bool couldUndo = style->CanUndo();
  ASSERT_TRUE(WithEditor(10504, [&](CSizeTableDlg& d) {
    // A value cell edited without a change.
    d.SetEdit(4, 0);
    d.BeginCellEdit();
    EXPECT_EQ(d.EndCellEdit(), 0);
    Ok(d);
  }));
  EXPECT_TRUE(StyleBytes(*style) == before);
  EXPECT_EQ(style->CanUndo(), couldUndo);  // no empty undo step either
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

TEST_F(SampleSizeTableTest, AChangeThatWouldDropPiecesIsRefusedAndSaid) {
  CStyleFile* style = Style();
  const std::string before = StyleBytes(*style);
  const int pieces = style->GetPieceTable().GetPieceCount();
  ASSERT_GT(pieces, 5);  // two pieces in five sizes, five size rows
  ASSERT_TRUE(WithEditor(10504, [&](CSizeTableDlg& d) {
    TypeInto(d, 4, 0, "85");
    Ok(d);
  }, 1));
  EXPECT_EQ(style->GetPieceTable().GetPieceCount(), pieces);
  EXPECT_TRUE(StyleBytes(*style) == before);
  EXPECT_EQ(m_shownAfter, 1);
}

// A new style of five sizes (S to XXL, the third unchecked, S the master) in the
// pattern design window.
class SizeTableCommandTest : public SizeCommandsTest {
 protected:
  void SetUp() override {
    SizeCommandsTest::SetUp();
    ASSERT_TRUE(StartStudio());
    ASSERT_TRUE(WithEditor(16051, FiveSizesThirdUnchecked));
    ASSERT_NE(Style(), nullptr);
  }
  int32_t IdAt(int position) const { return Style()->GetPieceTable().GetPieceIdAt(position); }
  float PointX(int32_t piece) const {
    float x = -1, y = -1;
    Style()->GetPoints().GetPointCoords(piece, 900, &x, &y);
    return x;
  }
};

TEST_F(SizeTableCommandTest, AMeasureChangedByMoreThanAHundredthIsOneUndoableStep) {
  CStyleFile* style = Style();
  const std::string tableBefore = TableBytes(style->GetSizeTable());
  const int stepsBefore = style->GetStepList().GetStepCount();
  ASSERT_EQ(stepsBefore, 1);
  const struct Row {
    const char* name;
    const char* typed;  // M's chest, 88 before
    bool step;
  } rows[] = {{"exactly 0.01 is no change", "88.01", false}, {"0.0101 is", "88.0101", true}, {"a centimetre is", "89", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(WithEditor(10504, [&](CSizeTableDlg& d) {
      TypeInto(d, 4, 1, row.typed);
      Ok(d);
    }));
    EXPECT_FLOAT_EQ(style->GetSizeTable().GetCell(2, 1), std::stof(row.typed));
    ASSERT_EQ(style->GetStepList().GetStepCount(), stepsBefore + (row.step ? 1 : 0));
    if (row.step) {
      const CHistoryStep* last = style->GetStepList().GetStep(stepsBefore);
      ASSERT_NE(last, nullptr);
      EXPECT_EQ(last->m_commandId, kSizeTableCommand);
      EXPECT_FLOAT_EQ(last->GetSizeValue(0), 84.0f);  // the master's row
    }
    ASSERT_TRUE(style->CanUndo());
    // One undo takes the whole change back.
    Command(10401);
    EXPECT_TRUE(TableBytes(style->GetSizeTable()) == tableBefore);
    EXPECT_EQ(style->GetStepList().GetStepCount(), stepsBefore);
  }
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

TEST_F(SizeTableCommandTest, CancelChangesNothingAndKeepsTheFilter) {
  CStyleFile* style = Style();
  style->GetPieceTable().SetPieceFilter(1);
  const std::string before = StyleBytes(*style);
  ASSERT_TRUE(WithEditor(10504, [&](CSizeTableDlg& d) {
    EXPECT_EQ(Style()->GetPieceTable().GetPieceFilter(), 0);  // all checked sizes while it runs
    SendMessage(d.m_hWnd, WM_COMMAND, CSizeTableDlg::kAppendSize, 0);
    Cancel(d);
  }));
  EXPECT_EQ(style->GetPieceTable().GetPieceFilter(), 1);
  EXPECT_TRUE(StyleBytes(*style) == before);
}

TEST_F(SizeTableCommandTest, ARemovedSizeTakesItsDataAnUncheckedOneKeepsItAndNewSizesGetAColour) {
  CStyleFile* style = Style();
  const int32_t xl = IdAt(4), xxl = IdAt(5);
  int32_t xxlColour = -1;
  ASSERT_EQ(style->GetPieceTable().GetPieceColorAt(5, &xxlColour), 0);
  ASSERT_NE(xxlColour, 0);
  for (int32_t piece : {xl, xxl}) {
    style->GetPointTable().AddPoint(piece, 1, 900, 7, 0);
    style->GetPointTable().RaiseHighestNumber(piece, 900);
    ASSERT_EQ(PointX(piece), 7);
  }
  ASSERT_TRUE(WithEditor(10504, [&](CSizeTableDlg& d) {
    d.ContextMenuItems(SizeNameCell(4));  // where the menu was asked for
    for (int i = 0; i < 4; ++i) MessageBoxHook::PushAnswer(IDYES);
    SendMessage(d.m_hWnd, WM_COMMAND, CSizeTableDlg::kDeleteSize, 0);  // XXL
    // Two sizes more: past the colours the command was given.
    SendMessage(d.m_hWnd, WM_COMMAND, CSizeTableDlg::kAppendSize, 0);
    SendMessage(d.m_hWnd, WM_COMMAND, CSizeTableDlg::kAppendSize, 0);
    SetChecked(d, 3, false);  // XL
    Ok(d);
  }));
  const CPieceTable& pieces = style->GetPieceTable();
  ASSERT_EQ(pieces.GetPieceCount(), 6);
  EXPECT_EQ(pieces.GetPieceIndex(xxl), 0);
  EXPECT_EQ(PointX(xxl), -1) << "the removed size kept its data";
  EXPECT_NE(pieces.GetPieceIndex(xl), 0);
  EXPECT_FALSE(pieces.IsPieceChecked(xl));
  EXPECT_EQ(PointX(xl), 7) << "the unchecked size lost its data";
  // Colours follow positions: the fifth row takes the colour the fifth had, the
  // sixth, past what the command was given, black.
  int32_t colour = -1;
  EXPECT_EQ(pieces.GetPieceColorAt(5, &colour), 0);
  EXPECT_EQ(colour, xxlColour);
  EXPECT_EQ(pieces.GetPieceColorAt(6, &colour), 0);
  EXPECT_EQ(colour, 0);
  // S and M stay checked.
  const CIntArray& extra = style->GetExtraIds();
  EXPECT_EQ(std::vector<int32_t>(extra.GetData(), extra.GetData() + extra.GetSize()),
            (std::vector<int32_t>{IdAt(1), IdAt(2)}));
}


// The names a measurement is saved under, asked in the key-in text dialog: two points
// give four names, each used only when ticked and named; the others one name.
TEST_F(StudioTest, TheKeyInTextDialogGivesTheNamesToUse) {
  ASSERT_TRUE(StartStudio());
  CMainFrame* frame = Frame();
  ASSERT_NE(frame, nullptr);
  std::vector<MeasureName> names;
  {
    uitest::DialogScript script;
    script.Then([](HWND h) {
      for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(h, 2029 + k))) << k;
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(h, 2049 + k))) << k;
      }
      for (int k : {2029, 2030, 2032}) ::CheckDlgButton(h, k, BST_CHECKED);
      ::SetWindowText(::GetDlgItem(h, 2049), " Across ");
      ::SetWindowText(::GetDlgItem(h, 2050), "Down");
      ::CheckDlgButton(h, 2030, BST_UNCHECKED);  // named but not wanted
      ::SetWindowText(::GetDlgItem(h, 2052), "Seam");  // the third stays empty
      ::SendMessage(h, WM_COMMAND, IDOK, 0);
    });
    ASSERT_TRUE(frame->m_keyInLink.AskNames(1, &names));
    EXPECT_TRUE(script.Done());
  }
  ASSERT_EQ(names.size(), 4u);
  const struct {
    const char* name;
    bool used;
  } expected[4] = {{"Across", true}, {"", false}, {"", false}, {"Seam", true}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(names[static_cast<size_t>(k)].name, expected[k].name);
    EXPECT_EQ(names[static_cast<size_t>(k)].used, expected[k].used);
  }

  // Two groups: one name on its row; Cancel gives nothing.
  uitest::DialogScript script;
  script.Then([](HWND h) {
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, 2029)));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(h, 2049)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, 2050)));
    EXPECT_EQ(uitest::Text(h, 2055), "Both groups...");
    ::SendMessage(h, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_FALSE(frame->m_keyInLink.AskNames(3, &names));
}

}  // namespace
