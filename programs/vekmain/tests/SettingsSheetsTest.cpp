// The settings sheets as the studio's menus open them: each module's option sheet
// with its title and tabs (the plot layout's through the main frame), and the system
// settings sheet whose OK sets the unit of the running studio and Attribute.ini.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "dialogs/settings/OptionSheet.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/tests/StudioFixture.h"
#include "shell/AttrSheet.h"
#include "shell/ContextPage.h"
#include "shell/CustomizeSheet.h"
#include "shell/ToolBarEx.h"

namespace {

using namespace vk_studio_test;

class SettingsSheetsTest : public StudioTest {
 protected:
  void Command(uint32_t id) { Frame()->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0); }
};

TEST_F(SettingsSheetsTest, EachModuleOpensItsOptionSheet) {
  struct Row {
    const char* name;
    uint32_t module;  // 0: the pattern design window the style opens in
    uint32_t command;
    int title;
    std::vector<int> tabs;
  };
  const Row rows[] = {
      {"pattern design", 0, 12604, 18501, {18502, 18503, 18512}},
      {"grading", 16087, 14401, 18501, {18502, 38055}},
      {"plot layout", 16088, 32823, 50042, {18502}},
  };
  ASSERT_TRUE(StartStudio());
  ASSERT_EQ(m_app->OpenStyleFile((m_folder / "Data/Bodice.pac").c_str(), 0), 1);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    if (r.module != 0) Command(r.module);
    // The menu item is usable before it is chosen.
    HMENU popup = ::CreatePopupMenu();
    ::AppendMenu(popup, MF_STRING, r.command, "item");
    Frame()->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_EQ(::GetMenuState(popup, r.command, MF_BYCOMMAND) & MF_GRAYED, 0u);
    ::DestroyMenu(popup);
    bool seen = false;
    uitest::DialogScript script;
    script.Then([&](HWND dlg) {
      auto* sheet = dynamic_cast<COptionSheet*>(CWnd::FromHandlePermanent(dlg));
      ASSERT_NE(sheet, nullptr);
      seen = true;
      CString title;
      sheet->GetWindowText(title);
      EXPECT_EQ(title, AfxLoadText(r.title));
      ASSERT_EQ(sheet->GetTabControl()->GetItemCount(), static_cast<int>(r.tabs.size()));
      for (size_t k = 0; k < r.tabs.size(); ++k)
        EXPECT_EQ(sheet->GetTabControl()->GetItemText(static_cast<int>(k)), AfxLoadText(r.tabs[k]));
      ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    Command(r.command);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(script.Done());
  }
}

TEST_F(SettingsSheetsTest, SystemSettingsSetTheRunningStudiosUnitAndBackground) {
  ASSERT_TRUE(StartStudio());
  g_unitSetting.SetUnit(kUnitCM);
  g_elementFilter.SetBackColor(0);
  uitest::DialogScript script;
  script.Then([&](HWND dlg) {
    auto* sheet = dynamic_cast<CAttrSheet*>(CWnd::FromHandlePermanent(dlg));
    ASSERT_NE(sheet, nullptr);
    CString title;
    sheet->GetWindowText(title);
    EXPECT_EQ(title, AfxLoadText(CAttrSheet::kTitle));
    EXPECT_EQ(sheet->GetTabControl()->GetItemText(0), AfxLoadText(CAttrSheet::kTabText));
    HWND page = sheet->GetPage(0)->m_hWnd;
    uitest::Click(GetDlgItem(page, CFontPage::kInch));
    uitest::Click(GetDlgItem(page, CFontPage::kWhite));
    ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  Command(16094);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(g_unitSetting.GetUnit(), kUnitInch);
  EXPECT_EQ(g_elementFilter.GetBackColor(), 0xFFFFFFu);
  char type[16] = {};
  GetPrivateProfileString("Unit", "Type", "", type, sizeof type, AttributeIniPath().GetString());
  EXPECT_STREQ(type, "Inch");
  g_unitSetting.SetUnit(kUnitCM);
}

std::vector<UINT> Commands(CToolBar* bar) {
  std::vector<UINT> out;
  for (int i = 0, n = static_cast<int>(bar->SendMessage(TB_BUTTONCOUNT, 0, 0)); i < n; ++i) {
    TBBUTTON b{};
    bar->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
    out.push_back(static_cast<UINT>(b.idCommand));
  }
  return out;
}

// The screen point in the middle of a bar's button, or of its left or right quarter.
CPoint OnButton(CToolBar* bar, int index, int quarter = 2) {
  CRect r;
  bar->GetItemRect(index, &r);
  CPoint p(r.left + r.Width() * quarter / 4, r.top + r.Height() / 2);
  bar->ClientToScreen(&p);
  return p;
}

CPoint OnPool(CToolBarPage& page, int position) {
  CPoint p = page.PoolHitRect(position).CenterPoint();
  page.ClientToScreen(&p);
  return p;
}

class CustomizeSheetTest : public SettingsSheetsTest {
 protected:
  // The sheet from the pattern design module's menu; the step runs on its tool-bar
  // page and closes the sheet with `close`.
  void RunSheet(const std::function<void(CPropertySheet&, CToolBarPage&)>& step, int close = IDOK) {
    uitest::DialogScript script;
    script.Then([&](HWND dlg) {
      auto* sheet = dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(dlg));
      auto* page = sheet != nullptr ? dynamic_cast<CToolBarPage*>(sheet->GetPage(0)) : nullptr;
      if (sheet == nullptr || page == nullptr) {
        ADD_FAILURE() << "not the customise sheet: " << uitest::Text(dlg, 0).GetString();
        ::PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
        return;
      }
      EXPECT_EQ(Frame()->m_pToolBarPage, page);
      step(*sheet, *page);
      ::SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(close), 0);
    });
    Command(16093);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(Frame()->m_pToolBarPage, nullptr);
    EXPECT_EQ(Frame()->m_pContextPage, nullptr);
  }
  std::string Ini(const char* section, const char* key) {
    char out[64] = {};
    GetPrivateProfileString(section, key, "<none>", out, sizeof out, (m_folder / "Main.ini").c_str());
    return out;
  }
  void StartOnBodice() {
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    ASSERT_TRUE(StartStudio());
    ASSERT_EQ(m_app->OpenStyleFile((m_folder / "Data/Bodice.pac").c_str(), 0), 1);
    Frame()->GetActiveDocument();
    Frame()->OnIdleBars();
  }
  std::vector<CFrameToolBar*> PatternBars() {
    std::vector<CFrameToolBar*> out;
    for (CFrameToolBar* bar : Frame()->GetToolBarList())
      if (bar->GetMode() == kToolBarPattern && bar->IsWindowVisible()) out.push_back(bar);
    return out;
  }
};

TEST_F(CustomizeSheetTest, TheSheetHasItsTitleTabsAndThePagesOfTheModule) {
  StartOnBodice();
  RunSheet([&](CPropertySheet& sheet, CToolBarPage& page) {
    CString title;
    sheet.GetWindowText(title);
    EXPECT_EQ(title, AfxLoadText(CCustomizeSheet::kTitle));
    ASSERT_GE(sheet.GetTabControl()->GetItemCount(), 2);
    EXPECT_EQ(sheet.GetTabControl()->GetItemText(0), AfxLoadText(CCustomizeSheet::kToolBarTab));
    EXPECT_EQ(sheet.GetTabControl()->GetItemText(1), AfxLoadText(CCustomizeSheet::kContextTab));
    EXPECT_NE(sheet.GetDlgItem(ID_APPLY_NOW), nullptr);
    EXPECT_EQ(page.m_mode, kToolBarPattern);
    // Every button of the pattern design resource; the second row starts at 16.
    EXPECT_EQ(page.m_poolCount, 90);  // 80 buttons and 10 separators
    const CRect first = page.PoolHitRect(0), second = page.PoolHitRect(16), last = page.PoolHitRect(19);
    EXPECT_EQ(first.TopLeft(), CPoint(62, 42));
    EXPECT_EQ(second.left, first.left);
    EXPECT_EQ(second.top, first.top + first.Height() + 10);
    EXPECT_EQ(last.left, first.left + 3 * first.Width());
    EXPECT_EQ(page.PoolPositionAt(second.CenterPoint()), 16);
    EXPECT_EQ(page.PoolPositionAt(CPoint(10, 10)), -1);
    // The context page belongs to the pattern design module.
    auto* context = dynamic_cast<CContextPage*>(sheet.GetPage(1));
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->m_module, 0);
  }, IDCANCEL);
}

// Drags on the live bars: within a bar, a refused duplicate (from the pool and from
// another bar), onto free space for a new bar, that bar's last button back onto the
// page, and the layout the sheet's OK writes.
TEST_F(CustomizeSheetTest, ButtonsDraggedBetweenBarsAndThePage) {
  StartOnBodice();
  RunSheet([&](CPropertySheet&, CToolBarPage& page) {
    std::vector<CFrameToolBar*> bars = PatternBars();
    ASSERT_GE(bars.size(), 2u);
    CFrameToolBar* a = bars[0];
    CFrameToolBar* b = bars[1];
    const std::vector<UINT> before = Commands(a);
    ASSERT_GE(before.size(), 3u);
    // Within one bar: the first button after the third (dropped on its right half).
    page.Press(OnButton(a, 0));
    ASSERT_TRUE(page.m_dragging);
    EXPECT_EQ(page.m_sourceBar, a);
    page.Move(OnButton(a, 2, 3));
    page.Release(OnButton(a, 2, 3));
    std::vector<UINT> moved = before;
    moved.erase(moved.begin());
    moved.insert(moved.begin() + 3, before[0]);
    EXPECT_EQ(Commands(a), moved);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
    // From the pool, a command the bar holds: refused with the message.
    int held = -1;
    TBBUTTON pooled{};
    for (int p = 0; p < 80 && held < 0; ++p) {
      page.Press(OnPool(page, p));
      if (page.m_dragging && page.m_dragged.idCommand == static_cast<int>(moved[1])) held = p;
      pooled = page.m_dragged;
      if (held < 0) page.m_dragging = false;
    }
    ASSERT_GE(held, 0);
    MessageBoxHook::PushAnswer(IDOK);
    page.Release(OnButton(a, 0));
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_EQ(MessageBoxHook::LastText(), AfxLoadText(CToolBarPage::kTextDuplicate));
    EXPECT_EQ(Commands(a), moved);
    // From bar b onto a, which holds it already: b keeps its button.
    const std::vector<UINT> ofB = Commands(b);
    a->SendMessage(TB_INSERTBUTTON, 0, reinterpret_cast<LPARAM>(&pooled));  // a holds b's first as well
    TBBUTTON first{};
    b->SendMessage(TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&first));
    a->SendMessage(TB_INSERTBUTTON, 0, reinterpret_cast<LPARAM>(&first));
    const std::vector<UINT> ofA = Commands(a);
    MessageBoxHook::PushAnswer(IDOK);
    page.Press(OnButton(b, 0));
    page.Release(OnButton(a, 1));
    EXPECT_EQ(MessageBoxHook::ShownCount(), 2);
    EXPECT_EQ(Commands(b), ofB);
    EXPECT_EQ(Commands(a), ofA);
    // A pool button dropped on free space: a new bar holding it alone.
    const size_t count = Frame()->GetToolBarList().size();
    CRect frame;
    Frame()->GetWindowRect(&frame);
    const CPoint free(frame.right - 40, frame.bottom - 60);
    page.Press(OnPool(page, held));
    page.Release(free);
    ASSERT_EQ(Frame()->GetToolBarList().size(), count + 1);
    CFrameToolBar* made = Frame()->GetToolBarList().back();
    EXPECT_EQ(made->GetMode(), kToolBarPattern);
    EXPECT_EQ(Commands(made), std::vector<UINT>{static_cast<UINT>(pooled.idCommand)});
    EXPECT_TRUE(made->IsWindowVisible());
    // Its only button dragged back onto the page: the bar goes.
    page.Press(OnButton(made, 0));
    ASSERT_EQ(page.m_sourceBar, made);
    CRect inside;
    page.GetWindowRect(&inside);
    page.Release(inside.CenterPoint());
    EXPECT_EQ(Frame()->GetToolBarList().size(), count);
    for (CFrameToolBar* bar : Frame()->GetToolBarList()) EXPECT_NE(bar, made);
    // A drop onto a bar outside its buttons appends.
    page.Press(OnPool(page, held));
    CRect whole;
    b->GetWindowRect(&whole);
    CRect mark;
    EXPECT_EQ(CToolBarPage::InsertionIndex(*b, CPoint(whole.right - 1, whole.bottom - 1), &mark), -1);
    page.m_dragging = false;
  });
  // OK wrote the layout: the pattern design and grading bars in list order.
  int stored = 0;
  for (CFrameToolBar* bar : Frame()->GetToolBarList())
    if (bar->GetMode() == kToolBarPattern || bar->GetMode() == kToolBarGrading) ++stored;
  EXPECT_EQ(Ini("ToolBars", "Count"), std::to_string(stored));
  EXPECT_EQ(Ini("ToolBar1", "ButtonNum"), std::to_string(Commands(PatternBars()[0]).size()));
}

TEST_F(CustomizeSheetTest, LargeIconsAndTheResetAreWrittenToMainIni) {
  StartOnBodice();
  const std::string count = Ini("ToolBars", "Count");
  RunSheet([&](CPropertySheet&, CToolBarPage& page) {
    EXPECT_EQ(page.IsDlgButtonChecked(CToolBarPage::kLargeIcons), BST_UNCHECKED);  // no key: off
    page.OnLargeIcons();
    EXPECT_EQ(page.IsDlgButtonChecked(CToolBarPage::kLargeIcons), BST_CHECKED);
    EXPECT_EQ(Ini("ToolBars", "LargeIcon"), "1");
    for (CFrameToolBar* bar : Frame()->GetToolBarList()) EXPECT_EQ(bar->m_largeIcons, 1);
    page.OnLargeIcons();
    EXPECT_EQ(Ini("ToolBars", "LargeIcon"), "0");
    for (CFrameToolBar* bar : Frame()->GetToolBarList()) EXPECT_EQ(bar->m_largeIcons, 0);
    MessageBoxHook::PushAnswer(IDNO);
    page.OnResetLayout();
    EXPECT_EQ(Ini("ToolBars", "ResetAll"), "<none>");
    MessageBoxHook::PushAnswer(IDYES);
    page.OnResetLayout();
    EXPECT_EQ(Ini("ToolBars", "ResetAll"), "1");
    EXPECT_EQ(Ini("ToolBars", "LargeIcon"), "1");
    EXPECT_EQ(::GetCapture(), page.m_hWnd);
  }, IDCANCEL);
  // Cancel writes no layout.
  EXPECT_EQ(Ini("ToolBars", "Count"), count);
}

}  // namespace
