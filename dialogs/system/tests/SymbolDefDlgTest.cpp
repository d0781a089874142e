// The symbol definition dialog driven headless: primitives added and removed, the
// whole symbol recomposed, parameters applied in the display unit, and the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "dialogs/system/SymbolDefDlg.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

class SymbolDefDlgTest : public ::testing::Test {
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
  }
  void TearDown() override {
    g_unitSetting.SetUnit(m_unit);
    MessageBoxHook::Reset();
    AfxSetTextSource(nullptr);
    AfxSetResourceFolder(nullptr);
  }
  static void Click(HWND h, int id) { ::SendMessage(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  static void AddKind(HWND h, int kind) {
    Click(h, CSymbolDefDlg::kFirstKind + kind - 1);
    Click(h, CSymbolDefDlg::kAdd);
  }
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
  int16_t m_unit = kUnitCM;
};

std::vector<int> Kinds(const CSymbolData& s) {
  std::vector<int> out;
  for (int i = 0; i < s.m_count; ++i) out.push_back(GetSymbolEntry(s, i).kind);
  return out;
}

}  // namespace

TEST(SymbolRecordTest, EachKindStartsWithItsFlagHeaderAndParameters) {
  struct Row {
    int kind;
    uint8_t flag;
    float header2;
    float params[3];
  };
  static const Row kRows[] = {
      {1, 0, 0, {1, 0, 0}}, {5, 1, 1, {1, 0.2f, 1}}, {8, 1, 1, {1, 1, 1}}, {9, 0, 0, {1, 0, 0}},
      {11, 1, 1, {1, 60, 0}}, {12, 1, 1, {0, 1, 0.8f}}, {14, 1, 1, {1, 1, 0.2f}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.kind);
    const CSymbolData s = MakePrimitiveRecord(row.kind);
    EXPECT_EQ(s.m_count, 1);
    EXPECT_EQ(s.m_scale, 1.0f);
    EXPECT_EQ(s.m_kind, 1);
    EXPECT_EQ(s.m_origin[0], 0.0f);
    EXPECT_EQ(s.m_origin[1], row.header2);
    const SymbolEntry e = GetSymbolEntry(s, 0);
    EXPECT_EQ(e.kind, row.kind);
    EXPECT_EQ(e.flag, row.flag);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(e.params[i], row.params[i]) << i;
  }
}

// Each kind's mark is drawn where a placed symbol puts it, about the origin: the box
// of what the symbol draws, for kinds of lines, a circle and an arc, and for a whole
// symbol of two parts.
TEST(SymbolRecordTest, ASystemSymbolDrawsItsMarksAboutTheOrigin) {
  struct Row {
    const char* name;
    std::vector<int> kinds;
    float box[4];  // xmin, ymin, xmax, ymax
  };
  const Row rows[] = {
      {"kind 1, a level line as long as the first parameter", {1}, {-0.5f, 0, 0.5f, 0}},
      {"kind 2, an upright line", {2}, {0, -0.5f, 0, 0.5f}},
      {"kind 5, a stem and its bar", {5}, {-0.2f, 0, 0.2f, 1}},
      {"kind 9, a circle", {9}, {-0.5f, -0.5f, 0.5f, 0.5f}},
      {"kind 10, a half circle", {10}, {-0.5f, 0, 0.5f, 0.5f}},
      {"kind 13, a line and its end bar", {13}, {0, -0.2f, 1, 0.2f}},
      {"kinds 5 and 13 together", {5, 13}, {-0.2f, -0.2f, 1, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CSymbolItem item;
    static_cast<CSymbolData&>(item) = MakePrimitiveRecord(row.kinds[0]);
    for (size_t k = 1; k < row.kinds.size(); ++k) {
      const CSymbolData more = MakePrimitiveRecord(row.kinds[k]);
      SetSymbolEntry(item, item.m_count++, GetSymbolEntry(more, 0));
    }
    const CBoundBox b = item.GetBounds();
    ASSERT_FALSE(b.IsEmpty());
    EXPECT_NEAR(b.xmin, row.box[0], 1e-4);
    EXPECT_NEAR(b.ymin, row.box[1], 1e-4);
    EXPECT_NEAR(b.xmax, row.box[2], 1e-4);
    EXPECT_NEAR(b.ymax, row.box[3], 1e-4);
  }
}

// The preview shows the current part, or the whole symbol when its button is current:
// nothing lit before a part is added; a circle and a stem with its bar afterwards.
TEST_F(SymbolDefDlgTest, ThePreviewDrawsTheShownSymbol) {
  CSymbolDefDlg dlg;
  ASSERT_TRUE(dlg.Create(CSymbolDefDlg::IDD));
  dlg.ShowWindow(SW_SHOW);
  const HWND preview = dlg.GetPreview().m_hWnd;
  ASSERT_NE(preview, nullptr);
  const auto lit = [&] {
    uitest::PumpDialogs();
    int w = 0, h = 0, n = 0;
    for (DWORD p : GetWindowPixels(preview, &w, &h)) n += p != RGB(0, 0, 0) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(lit(), 0);
  AddKind(dlg.m_hWnd, 9);
  const int circle = lit();
  EXPECT_GT(circle, 100);
  AddKind(dlg.m_hWnd, 5);
  EXPECT_GT(lit(), 20);
  dlg.SendMessage(WM_COMMAND, CSymbolPartBar::kFirstId, 0);  // the whole symbol
  EXPECT_EQ(dlg.GetPreview().Shown().m_count, 2);
  EXPECT_GT(lit(), 100);
  EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, (std::string(VK_TEST_PROGRAM_DIR) + "/../symbol_definition.png").c_str()));
  dlg.DestroyWindow();
}

TEST_F(SymbolDefDlgTest, PartsAddedRemovedAppliedAndSaved) {
  g_unitSetting.SetUnit(kUnitMM);
  CSymbolDefDlg dlg;
  uitest::DialogScript script;
  script.Then([&](HWND h) {
    CSymbolPartBar& bar = dlg.GetPartBar();
    // Nothing to save yet.
    MessageBoxHook::PushAnswer(IDOK);
    Click(h, CSymbolDefDlg::kSave);
    EXPECT_EQ(MessageBoxHook::LastText(), "Add a primitive to the symbol before saving it.");
    // Three primitives, the second taken away: the rest in bar order.
    AddKind(h, 2);
    AddKind(h, 11);
    AddKind(h, 5);
    EXPECT_EQ(Kinds(bar.Record(0)), (std::vector<int>{2, 11, 5}));
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(CSymbolPartBar::kFirstId + 2, BN_CLICKED), 0);
    EXPECT_EQ(bar.Current(), 2);
    Click(h, CSymbolDefDlg::kRemove);
    EXPECT_EQ(Kinds(bar.Record(0)), (std::vector<int>{2, 5}));
    // Kind 5 offers the second and third fields; typed in millimetres.
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(CSymbolPartBar::kFirstId + 2, BN_CLICKED), 0);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, 1009)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, 1010)));
    EXPECT_EQ(uitest::Text(h, 1010), "2");  // 0.2 cm
    ::SetWindowText(::GetDlgItem(h, 1010), "15");
    ::CheckDlgButton(h, 2029, BST_CHECKED);
    Click(h, CSymbolDefDlg::kApply);
    const SymbolEntry e = GetSymbolEntry(bar.Record(0), 1);
    EXPECT_FLOAT_EQ(e.params[1], 1.5f);
    EXPECT_EQ(e.checked, 1);
    // Kind 11's angle stays as typed whatever the unit.
    AddKind(h, 11);
    ::SetWindowText(::GetDlgItem(h, 1010), "45");
    Click(h, CSymbolDefDlg::kApply);
    EXPECT_EQ(GetSymbolEntry(bar.Record(0), 2).params[1], 45.0f);
    AddKind(h, 1);
    AddKind(h, 1);
    // A sixth part is refused.
    MessageBoxHook::PushAnswer(IDOK);
    AddKind(h, 3);
    EXPECT_EQ(MessageBoxHook::LastText(), "A symbol holds at most five primitives.");
    EXPECT_EQ(bar.Count(), 6);
    // Saved under a name: the largest flag goes into the header.
    Click(h, CSymbolDefDlg::kSave);
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
  });
  script.Then([](HWND n) {  // the name dialog of the save
    ::SetWindowText(::GetDlgItem(n, 1051), "star");
    ::SendMessage(n, WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  const std::string path = std::string(g_folders.Path(CDataFolders::kSymbol)) + "/SysDef/star.sdf";
  EXPECT_EQ(dlg.SavedPath(), path);
  CSymbolItem item;
  item.SetName(path.c_str());
  ASSERT_EQ(item.LoadSymbolLibrary(CSymbolItem::kKindSystem), 0);
  EXPECT_EQ(Kinds(item), (std::vector<int>{2, 5, 11, 1, 1}));
  EXPECT_EQ(item.m_attributes[2], 1);
}
