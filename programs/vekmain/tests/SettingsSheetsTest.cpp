// The settings sheets as the studio's menus open them: each module's option sheet
// with its title and tabs (the plot layout's through the main frame), and the system
// settings sheet whose OK sets the unit of the running studio and Attribute.ini.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "dialogs/settings/AttrSheet.h"
#include "dialogs/settings/OptionSheet.h"
#include "platform/sys/Profile.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/vekmain/tests/StudioFixture.h"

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

}  // namespace
