// The favourite folders bar and its icon list box: the built-in entries in their
// order (only folders that exist), entries read from "$$14607.par", a click sending
// the dialog its path, a confirmed delete that stays deleted, an add without a name
// refused, a reset bringing the built-in entries back; the list box's codes with the
// selection.
#include <cstring>

#include "base/Folders.h"
#include "dialogs/files/tests/FilesTestKit.h"
#include "shell/FavoriteFile.h"
#include "shell/FileDialogLayout.h"
#include "shell/PathView.h"

using uitest::DialogScript;

namespace {

// A window that records the messages 1625 and 1626 it gets.
class Owner : public CWnd {
 public:
  std::vector<std::pair<WPARAM, std::string>> opened;  // 1626: code, path
  std::vector<std::pair<WPARAM, LPARAM>> actions;      // 1625: code, index
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == kMsgPathBarOpen) opened.emplace_back(wp, reinterpret_cast<const char*>(lp));
    if (msg == kMsgListAction) actions.emplace_back(wp, lp);
    return CWnd::WindowProc(msg, wp, lp);
  }
};

class PathViewTest : public filestest::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 600), nullptr, 0));
  }
  void TearDown() override {
    bar.reset();
    owner.DestroyWindow();
    FilesTest::TearDown();
  }
  void MakeBar() {
    bar = std::make_unique<CPathView>();
    ASSERT_TRUE(bar->Create(&owner, CRect(5, 5, 90, 500), kIdPathBar));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const FavoriteEntry& e : bar->Entries()) out.emplace_back(e.name);
    return out;
  }
  std::string FavoritesFile() const { return folder / "Par/$$14607.par"; }
  Owner owner;
  std::unique_ptr<CPathView> bar;
};

TEST_F(PathViewTest, WithoutAFileTheBuiltInEntriesComeInOrderOnlyWhereFoldersExist) {
  ASSERT_TRUE(folder.Write("Projects/Coats/keep", ""));
  const std::string ini = folder / "Attribute.ini";
  WritePrivateProfileString("Project", "Count", "3", ini.c_str());
  WritePrivateProfileString("Project", "Data1", (folder / "Projects/Coats").c_str(), ini.c_str());
  WritePrivateProfileString("Project", "Data2", (folder / "Projects/Gone").c_str(), ini.c_str());
  WritePrivateProfileString("Project", "Data3", "/", ini.c_str());
  MakeBar();
  EXPECT_EQ(Names(), (std::vector<std::string>{AfxLoadText(81700).GetString(), "Coats", "/", "DXF", "Size", "Curve", "Text"}));
  EXPECT_EQ(bar->Entries()[1].icon, 1);
  EXPECT_EQ(bar->Entries()[6].icon, 5);
  EXPECT_EQ(bar->List().GetCount(), 7);
  EXPECT_FALSE(folder.Has("Par/$$14607.par"));  // the built-in list is not written
  EXPECT_EQ(CFavoriteDlg::NameFromPath("C:\\"), "C:");
  EXPECT_EQ(CFavoriteDlg::NameFromPath("/data/Coats"), "Coats");
  EXPECT_EQ(CFavoriteDlg::NameFromPath("/data/"), "");
}

TEST_F(PathViewTest, StoredEntriesAClickTheDeleteAndTheReset) {
  FavoriteEntry mine;
  mine.userFlag = 1;
  mine.icon = 5;
  std::strcpy(mine.name, "Mine");
  std::snprintf(mine.path, sizeof mine.path, "%s", g_folders.Path(CDataFolders::kData));
  FavoriteEntry gone = mine;
  std::strcpy(gone.name, "Gone");
  std::strcpy(gone.path, "/no/such/folder");
  FavoriteEntry text = mine;
  std::strcpy(text.name, "Texts");
  std::snprintf(text.path, sizeof text.path, "%s", g_folders.Path(CDataFolders::kText));
  ASSERT_TRUE(WriteFavoriteFile(FavoritesFile().c_str(), {mine, gone, text}));
  MakeBar();
  ASSERT_EQ(Names(), (std::vector<std::string>{"Mine", "Texts"}));  // a missing folder is dropped
  // A click on the second entry opens its path in the dialog.
  bar->SendMessage(kMsgListAction, CListBoxEx::kCodeClick, 1);
  ASSERT_EQ(owner.opened.size(), 1u);
  EXPECT_EQ(owner.opened[0].first, 1u);
  EXPECT_EQ(owner.opened[0].second, std::string(g_folders.Path(CDataFolders::kText)));
  bar->SendMessage(kMsgListAction, CListBoxEx::kCodeClick, -1);
  EXPECT_EQ(owner.opened.size(), 1u);
  // A confirmed delete is written: the entry does not come back.
  MessageBoxHook::PushAnswer(IDOK);
  EXPECT_EQ(bar->SendMessage(kMsgListAction, CListBoxEx::kCodeDelete, 0), 1);
  EXPECT_EQ(MessageBoxHook::LastText(), AfxLoadText(41701) + " Mine ?");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Texts"}));
  std::vector<FavoriteEntry> stored;
  ASSERT_TRUE(ReadFavoriteFile(FavoritesFile().c_str(), &stored));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_STREQ(stored[0].name, "Texts");
  EXPECT_EQ(bar->SendMessage(kMsgListAction, CListBoxEx::kCodeEdit, 5), 0);  // out of range
  // The reset removes the file and brings back the built-in entries.
  EXPECT_EQ(bar->SendMessage(kMsgListAction, CListBoxEx::kCodeReset, -1), 1);
  EXPECT_FALSE(folder.Has("Par/$$14607.par"));
  EXPECT_EQ(Names().front(), AfxLoadText(81700).GetString());
}

TEST_F(PathViewTest, AnAddNeedsANameAndIsWritten) {
  MakeBar();
  const size_t before = bar->Entries().size();
  DialogScript script;
  script.Then([&](HWND dlg) {
    SetDlgItemText(dlg, CFavoriteDlg::kIdName, "");
    MessageBoxHook::PushAnswer(IDOK);
    SendMessage(dlg, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(IsWindow(dlg));
    EXPECT_EQ(MessageBoxHook::LastText(), AfxLoadText(81805));
    SetDlgItemText(dlg, CFavoriteDlg::kIdName, "Work");
    SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(bar->SendMessage(kMsgListAction, CListBoxEx::kCodeAdd, -1), 1);
  EXPECT_TRUE(script.Done());
  ASSERT_EQ(bar->Entries().size(), before + 1);
  EXPECT_STREQ(bar->Entries().back().name, "Work");
  EXPECT_EQ(bar->Entries().back().userFlag, 1);
  std::vector<FavoriteEntry> stored;
  ASSERT_TRUE(ReadFavoriteFile(FavoritesFile().c_str(), &stored));
  EXPECT_EQ(stored.size(), before + 1);
}

TEST_F(PathViewTest, TheListBoxTellsItsOwnerTheCodesWithTheSelection) {
  std::vector<FavoriteEntry> items(3);
  for (int i = 0; i < 3; ++i) std::snprintf(items[i].name, sizeof items[i].name, "Item %d", i);
  CListBoxEx list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 80, 400), &owner, 7));
  list.m_notifyWnd = &owner;
  list.SetItems(items.data(), 3);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.HitTestItem(CPoint(10, 10)), 0);
  EXPECT_EQ(list.HitTestItem(CPoint(10, 75)), 1);
  EXPECT_EQ(list.HitTestItem(CPoint(10, 250)), -1);  // below the last item
  // The menu's commands give the codes 2 to 5 with the selection.
  list.SetCurSel(1);
  for (UINT k = 0; k < 4; ++k) list.SendMessage(WM_COMMAND, CListBoxEx::kMenuFirst + k, 0);
  list.SetCurSel(-1);
  list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 250));
  const std::vector<std::pair<WPARAM, LPARAM>> expected = {{2, 1}, {3, 1}, {4, 1}, {5, 1}, {1, -1}};
  EXPECT_EQ(owner.actions, expected);
  // An empty list: its commands report no selection.
  owner.actions.clear();
  list.SetItems(nullptr, 0);
  list.SendMessage(WM_COMMAND, CListBoxEx::kMenuFirst, 0);
  EXPECT_EQ(owner.actions, (std::vector<std::pair<WPARAM, LPARAM>>{{2, -1}}));
  list.DestroyWindow();
}

}  // namespace
