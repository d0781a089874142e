// The context-menu page: the module's menus and their commands, the list built with
// the four buttons, and the file OK writes (its size, its bytes read back, texts too
// long for their field), over the program's menu resources.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "dialogs/library/tests/LibraryTestKit.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/ContextPage.h"

using uitest::DialogScript;

namespace {

class ContextPageTest : public libtest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    AfxSetTextSource(&libtest::TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    for (const char* name : {"$$14506", "$$14507"}) std::remove(ContextMenuFilePath(name).GetString());
  }
  // The page in a sheet run modally; the step ends it.
  void Run(int16_t module, const std::function<void(HWND, CContextPage&)>& step) {
    CPropertySheet sheet("", &owner);
    CContextPage page;
    page.m_module = module;
    // The studio gives the items their texts; here one command gets a shortcut.
    page.m_relabel = [this](CMenu& menu, int which) {
      relabels.push_back(which);
      menu.ModifyMenu(16051, MF_BYCOMMAND | MF_STRING, 16051, "Open\tCtrl+O");
    };
    sheet.AddPage(&page);
    DialogScript script;
    script.Then([&](HWND dlg) { step(dlg, page); });
    sheet.DoModal();
    EXPECT_TRUE(script.Done());
  }
  static void Press(HWND dlg, int id) { uitest::Click(GetDlgItem(dlg, id)); }
  static CListBox& List(CContextPage& page, int id) { return *static_cast<CListBox*>(page.GetDlgItem(id)); }
  static CString Item(CContextPage& page, int list, int row) {
    CString text;
    List(page, list).GetText(row, text);
    return text;
  }
  static void Choose(CContextPage& page, int list, int row) {
    List(page, list).SetCurSel(row);
    if (list == CContextPage::kMenus) page.OnMenuChange();
  }
  std::vector<int> relabels;
};

TEST_F(ContextPageTest, ThreeEntriesMakeAFileOf796BytesThatReadsBackEqual) {
  std::vector<ContextMenuEntry> built;
  Run(0, [&](HWND dlg, CContextPage& page) {
    EXPECT_EQ(List(page, CContextPage::kContext).GetCount(), 0);  // no file yet
    CListBox& commands = List(page, CContextPage::kCommands);
    Choose(page, CContextPage::kCommands, 0);
    Press(page.m_hWnd, CContextPage::kAdd);
    Choose(page, CContextPage::kCommands, commands.GetCount() - 1);  // the separator
    Press(page.m_hWnd, CContextPage::kAdd);
    Choose(page, CContextPage::kCommands, 1);
    Press(page.m_hWnd, CContextPage::kAdd);
    built = page.Entries();
    Press(dlg, IDOK);
  });
  ASSERT_EQ(built.size(), 3u);
  EXPECT_EQ(built[0].id, 16051);
  EXPECT_EQ(built[1].id, -1);
  EXPECT_EQ(built[2].id, 57601);
  const CString path = ContextMenuFilePath("$$14506");
  EXPECT_EQ(std::filesystem::file_size(path.GetString()), 796u);
  std::vector<ContextMenuEntry> read;
  ASSERT_EQ(ReadContextMenuFile(path, &read), 3);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read[i].id, built[i].id);
    EXPECT_EQ(read[i].text, built[i].text);
  }
  // The page opens on the file; OK with the list emptied writes the count alone.
  Run(0, [&](HWND dlg, CContextPage& page) {
    EXPECT_EQ(page.Entries().size(), 3u);
    EXPECT_EQ(List(page, CContextPage::kContext).GetCurSel(), 0);
    for (int i = 0; i < 3; ++i) Press(page.m_hWnd, CContextPage::kDelete);
    Press(dlg, IDOK);
  });
  EXPECT_EQ(std::filesystem::file_size(path.GetString()), 4u);
}

TEST_F(ContextPageTest, TheCommandListShowsShortcutsAtByteTwentyAndEndsWithTheSeparator) {
  Run(0, [&](HWND dlg, CContextPage& page) {
    EXPECT_EQ(relabels, (std::vector<int>{0, 0}));  // the names, then the first menu's commands
    EXPECT_EQ(Item(page, CContextPage::kCommands, 0), CString("Open                Ctrl+O"));
    CListBox& commands = List(page, CContextPage::kCommands);
    // Menu 0 has 20 items; the first recent-file entry is passed over.
    EXPECT_EQ(commands.GetCount(), 20);
    for (int i = 0; i < commands.GetCount(); ++i)
      EXPECT_NE(static_cast<uint32_t>(commands.GetItemData(i)), CContextPage::kFirstRecentFile);
    EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(commands.GetItemData(commands.GetCount() - 1))), -1);
    Press(dlg, IDCANCEL);
  });
  EXPECT_FALSE(std::filesystem::exists(ContextMenuFilePath("$$14506").GetString()));
  struct Row {
    const char* in;
    const char* out;
  };
  const std::string longName(25, 'n');
  static const Row rows[] = {{"Cut", "Cut"}, {"Cut\tCtrl+X", "Cut                 Ctrl+X"}, {"\tF1", "                    F1"}};
  for (const Row& r : rows) EXPECT_EQ(ColumnShortcut(r.in), CString(r.out)) << r.in;
  EXPECT_EQ(ColumnShortcut((longName + "\tF2").c_str()), CString((longName + " F2").c_str()));
  const std::string tooLong = "Name\t" + std::string(400, 'k');
  EXPECT_EQ(ColumnShortcut(tooLong.c_str()).GetLength(), 259);
}

TEST_F(ContextPageTest, TheButtonsArrangeTheList) {
  Run(0, [&](HWND dlg, CContextPage& page) {
    CListBox& context = List(page, CContextPage::kContext);
    for (int row : {0, 1, 2}) {
      Choose(page, CContextPage::kCommands, row);
      Press(page.m_hWnd, CContextPage::kAdd);
      EXPECT_EQ(context.GetCurSel(), row);
    }
    auto ids = [&] {
      std::vector<int32_t> out;
      for (const ContextMenuEntry& e : page.Entries()) out.push_back(e.id);
      return out;
    };
    // The same command twice is allowed.
    Press(page.m_hWnd, CContextPage::kAdd);
    EXPECT_EQ(ids(), (std::vector<int32_t>{16051, 57601, 57603, 57603}));
    Press(page.m_hWnd, CContextPage::kDelete);  // the last: entry 0 is selected
    EXPECT_EQ(context.GetCurSel(), 0);
    Press(page.m_hWnd, CContextPage::kUp);  // the first stays first
    EXPECT_EQ(ids(), (std::vector<int32_t>{16051, 57601, 57603}));
    EXPECT_EQ(context.GetCurSel(), 0);
    Press(page.m_hWnd, CContextPage::kDown);
    EXPECT_EQ(ids(), (std::vector<int32_t>{57601, 16051, 57603}));
    EXPECT_EQ(context.GetCurSel(), 1);
    Press(page.m_hWnd, CContextPage::kDown);
    Press(page.m_hWnd, CContextPage::kDown);  // the last stays last
    EXPECT_EQ(ids(), (std::vector<int32_t>{57601, 57603, 16051}));
    EXPECT_EQ(context.GetCurSel(), 2);
    Press(page.m_hWnd, CContextPage::kUp);
    EXPECT_EQ(ids(), (std::vector<int32_t>{57601, 16051, 57603}));
    Choose(page, CContextPage::kContext, 1);
    Press(page.m_hWnd, CContextPage::kDelete);  // the entry after it is selected
    EXPECT_EQ(context.GetCurSel(), 1);
    EXPECT_EQ(ids(), (std::vector<int32_t>{57601, 57603}));
    Press(dlg, IDCANCEL);
  });
}

TEST_F(ContextPageTest, TheGradingModuleListsItsMenusThenThePatternDesignOnes) {
  CMenu grading, pattern;
  ASSERT_TRUE(grading.LoadMenu(CContextPage::kGradingMenu));
  ASSERT_TRUE(pattern.LoadMenu(CContextPage::kPatternMenu));
  const int first = static_cast<int>(grading.GetMenuItemCount());
  Run(1, [&](HWND dlg, CContextPage& page) {
    CListBox& menus = List(page, CContextPage::kMenus);
    EXPECT_EQ(menus.GetCount(), first + static_cast<int>(pattern.GetMenuItemCount()));
    CString name;
    grading.GetMenuString(0, name, MF_BYPOSITION);
    EXPECT_EQ(Item(page, CContextPage::kMenus, 0), name);
    // The grading menu's first pop-up, relabelled as the first menu.
    CMenu* popup = grading.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(static_cast<UINT>(List(page, CContextPage::kCommands).GetItemData(0)), popup->GetMenuItemID(0));
    // The entry after the grading menus is the pattern design's first, relabelled as the second.
    Choose(page, CContextPage::kMenus, first);
    EXPECT_EQ(relabels.back(), 1);
    EXPECT_EQ(Item(page, CContextPage::kCommands, 0), CString("Open                Ctrl+O"));
    Choose(page, CContextPage::kCommands, 0);
    Press(page.m_hWnd, CContextPage::kAdd);
    Press(dlg, IDOK);
  });
  // The grading module's own file.
  std::vector<ContextMenuEntry> read;
  EXPECT_EQ(ReadContextMenuFile(ContextMenuFilePath("$$14507"), &read), 1);
  EXPECT_FALSE(std::filesystem::exists(ContextMenuFilePath("$$14506").GetString()));
}

TEST(ContextMenuFileTest, ATextTooLongForItsFieldIsCutAndTerminated) {
  std::vector<ContextMenuEntry> entries(2);
  entries[0].id = 7;
  entries[0].text = CString(std::string(300, 'x').c_str());
  entries[1].id = -1;
  entries[1].text = "----";
  const std::vector<uint8_t> bytes = ContextMenuFileBytes(entries);
  ASSERT_EQ(bytes.size(), 4u + 2 * 264u);
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[4 + 4 + 258], 'x');
  EXPECT_EQ(bytes[4 + 4 + 259], 0);  // the field's last byte ends the text
  EXPECT_EQ(bytes[4 + 264], 0xFF);   // the separator's -1
  EXPECT_EQ(bytes[4 + 264 + 4], '-');
}

}  // namespace
