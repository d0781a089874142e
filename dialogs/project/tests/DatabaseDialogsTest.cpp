// The database, folder, delete, backup and restore dialogs driven as a user drives
// them, the folder chooser tree over a home of the test's own, and the desktop
// places read from a user-dirs file and a mount table.
#include <cstdlib>

#include "dialogs/project/DatabaseDialogs.h"
#include "dialogs/project/tests/ProjectTestKit.h"
#include "platform/sys/Files.h"
#include "platform/sys/Places.h"
#include "platform/tests/TempFolder.h"

namespace {

using namespace projecttest;
using uitest::DialogScript;

// Looks at direct children only and gives the first match, or null. The same folder can stand both
// under the root and under the home item, so the parent decides which one is meant.
HTREEITEM ChildNamed(CTreeCtrl& tree, HTREEITEM parent, const char* name) {
  for (HTREEITEM c = tree.GetChildItem(parent); c != nullptr; c = tree.GetNextSiblingItem(c))
    if (tree.GetItemText(c) == name) return c;
  return nullptr;
}

void ClickItem(CTreeCtrl& tree, HTREEITEM item) { ClickTreeItem(tree.m_hWnd, item); }

bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != FALSE; }

// HOME and the user-dirs file point into a folder of the test's own.
class ChooserTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    // The value is copied into a string at once, because the setenv below may make the pointer
    // from getenv invalid.
    const char* was = std::getenv("HOME");
    m_home = was != nullptr ? was : "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    m_config = config != nullptr ? config : "";
    setenv("HOME", home.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    // Documents exists on disk and Gone does not, so the tree can be checked for leaving out a
    // place that is only named. The hidden folder and the plain file below are there to be left
    // out of the home folder's children.
    Put(home / ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\nXDG_MUSIC_DIR=\"$HOME/Gone\"\n");
    Put(home / "Documents/Styles/keep", "");
    Put(home / ".hidden/keep", "");
    Put(home / "plain.txt", "x");
  }
  void TearDown() override {
    setenv("HOME", m_home.c_str(), 1);
    // An empty string stands for a variable that was not set, which is removed again rather than
    // left behind as an empty one.
    if (m_config.empty()) unsetenv("XDG_CONFIG_HOME");
    else setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
    ProjectTest::TearDown();
  }
  TempFolder home;

 private:
  std::string m_home, m_config;
};

}  // namespace

TEST(PlacesTest, UserDirsAndMountsAreReadAsTheDesktopWritesThem) {
  const std::vector<std::string> dirs = ParseUserDirs(
      "# written by xdg-user-dirs-update\n"
      "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
      "XDG_DOWNLOAD_DIR=\"$HOME\"\n"              // the home folder itself: not a place of its own
      "XDG_PUBLICSHARE_DIR=\"/srv/Sha\\\"red\"\n"  // absolute, with an escaped quote
      "XDG_TEMPLATES_DIR=\"Templates\"\n"         // relative: passed over
      "XDG_VIDEOS_DIR=\"$HOME/Vid eos/\"\n"
      "XDG_MUSIC_DIR=\"$HOME/Music\n"             // not closed
      "NOT_A_DIR=\"$HOME/x\"\n",
      "/home/ann/");
  // Only three lines survive. The home folder is passed with a closing '/', and the results must
  // still hold a single separator, and none at the end.
  EXPECT_EQ(dirs, (std::vector<std::string>{"/home/ann/Desktop", "/srv/Sha\"red", "/home/ann/Vid eos"}));
  // Without a home folder a $HOME path has nothing to stand on and gives no place.
  EXPECT_TRUE(ParseUserDirs("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "").empty());

  // The mount table writes a space as the octal escape \040, which must come back as a space. The
  // root, /proc, the path with a ".." component and the line without fields are all expected to
  // drop out.
  const std::vector<std::string> mounts = ParseVolumeMounts(
      "/dev/sda1 / ext4 rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sdb1 /media/ann/USB\\040STICK vfat rw 0 0\n"
      "/dev/sdb1 /media/ann/USB\\040STICK vfat rw 0 0\n"  // mounted twice: listed once
      "/dev/sdc1 /run/media/ann/CARD exfat rw 0 0\n"
      "/dev/sdd1 /mnt/../etc ext4 rw 0 0\n"
      "/dev/sde1 /mnt/backup ext4 rw 0 0\n"
      "broken-line\n");
  EXPECT_EQ(mounts, (std::vector<std::string>{"/media/ann/USB STICK", "/run/media/ann/CARD", "/mnt/backup"}));
}

TEST_F(ChooserTest, TheTreeStartsOnTheComputerAndOnlyAFolderEnablesOk) {
  CFolderBrowseDlg dialog;
  DialogScript script;
  // The steps are handed over before DoModal, which does not return until the dialog closes; they
  // run while it is open.
  script.Then([&](HWND dlg) {
    CShellFolderTree& tree = dialog.Tree();
    EXPECT_FALSE(Enabled(dlg, IDOK));  // until a folder is clicked
    HTREEITEM root = tree.GetRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(tree.GetItemText(root), Text(32816));
    // The root is selected from the start, yet OK is off: a selection without a folder path does
    // not count.
    EXPECT_EQ(tree.GetSelectedItem(), root);
    EXPECT_TRUE(tree.GetItemState(root, TVIS_EXPANDED) & TVIS_EXPANDED);
    HTREEITEM homeItem = ChildNamed(tree, root, Text(32817));
    ASSERT_NE(homeItem, nullptr);
    EXPECT_NE(ChildNamed(tree, root, "Documents"), nullptr);
    EXPECT_EQ(ChildNamed(tree, root, "Gone"), nullptr);  // named in the file, not on disk
    EXPECT_NE(ChildNamed(tree, root, Text(32818)), nullptr);

    // Folders only, no hidden ones, and a second opening lists nothing twice.
    tree.Expand(homeItem, TVE_EXPAND);
    // Collapsing and expanding again would show children that are filled in a second time.
    tree.Expand(homeItem, TVE_COLLAPSE);
    tree.Expand(homeItem, TVE_EXPAND);
    std::vector<CString> names;
    for (HTREEITEM c = tree.GetChildItem(homeItem); c != nullptr; c = tree.GetNextSiblingItem(c))
      names.push_back(tree.GetItemText(c));
    // The home folder also holds .config, .hidden and plain.txt; none of them may appear.
    EXPECT_EQ(names, (std::vector<CString>{"Documents"}));

    HTREEITEM documents = ChildNamed(tree, homeItem, "Documents");
    ClickItem(tree, documents);
    EXPECT_TRUE(Enabled(dlg, IDOK));
    // The chosen folder follows the click at once, before OK is pressed.
    EXPECT_EQ(dialog.m_chosenFolder, CString((home / "Documents").c_str()));
    // Going back to the root must take the earlier choice away, path and OK button both, and not
    // just leave the last folder standing.
    ClickItem(tree, root);
    EXPECT_FALSE(Enabled(dlg, IDOK));
    EXPECT_TRUE(tree.m_path.IsEmpty());
    ClickItem(tree, documents);
    uitest::Click(GetDlgItem(dlg, IDOK));
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_chosenFolder, CString((home / "Documents").c_str()));
}

TEST_F(ChooserTest, BackupAndRestoreCloseOnlyOnAnExistingFolderWithTheirOwnTicks) {
  {
    // The folder box cleared by hand: OK does nothing, though a click enabled it.
    CBackupDlg backup;
    DialogScript script;
    script.Then([&](HWND dlg) {
      // All three parts start ticked, so the values checked after DoModal show which one was
      // cleared.
      for (int id : {2300, 2301, 2302}) EXPECT_EQ(IsDlgButtonChecked(dlg, id), BST_CHECKED);
      CShellFolderTree& tree = backup.Tree();
      ClickItem(tree, ChildNamed(tree, tree.GetRootItem(), "Documents"));
      EXPECT_EQ(uitest::Text(dlg, 2303), CString((home / "Documents").c_str()));
      SetDlgItemText(dlg, 2303, "");
      uitest::Click(GetDlgItem(dlg, IDOK));
      EXPECT_TRUE(IsWindow(dlg));
      // A path that is not on disk must keep the dialog open just as the empty box does.
      SetDlgItemText(dlg, 2303, (home / "nowhere").c_str());
      uitest::Click(GetDlgItem(dlg, IDOK));
      EXPECT_TRUE(IsWindow(dlg));
      SetDlgItemText(dlg, 2303, home.Path().c_str());  // typed
      // Clears one tick only; m_systemParams alone must then be 0, which shows that the three
      // boxes are not mixed up.
      uitest::Click(GetDlgItem(dlg, 2301));
      uitest::Click(GetDlgItem(dlg, IDOK));
    });
    EXPECT_EQ(backup.DoModal(), IDOK);
    EXPECT_EQ(backup.m_chosenFolder, CString(home.Path().c_str()));
    EXPECT_EQ(backup.m_userData, 1);
    EXPECT_EQ(backup.m_systemParams, 0);
    EXPECT_EQ(backup.m_deviceSettings, 1);
  }
  CRestoreDlg restore;
  DialogScript script;
  script.Then([&](HWND dlg) {
    // Typing a folder does not enable OK; a click on a folder does.
    SetDlgItemText(dlg, 2305, home.Path().c_str());
    EXPECT_FALSE(Enabled(dlg, IDOK));
    ClickFirstPlace(GetDlgItem(dlg, 2304));
    EXPECT_TRUE(Enabled(dlg, IDOK));
    // The typed path replaces the clicked one while OK stays usable, so the dialog can close on a
    // folder that was typed after a click.
    SetDlgItemText(dlg, 2305, home.Path().c_str());
    uitest::Click(GetDlgItem(dlg, 2308));
    uitest::Click(GetDlgItem(dlg, IDOK));
  });
  EXPECT_EQ(restore.DoModal(), IDOK);
  EXPECT_EQ(restore.m_deviceSettings, 0);
  EXPECT_EQ(restore.m_systemParams, 1);
  EXPECT_EQ(restore.m_userData, 1);
}

TEST_F(ProjectTest, DeleteDialogAnswersItsCheckBox) {
  // A new dialog for each case, so the tick of one cannot carry over. OK closes it both ways, and
  // only m_deleteFiles tells them apart.
  for (const bool tick : {false, true}) {
    SCOPED_TRACE(tick);
    CDeleteDatabaseDlg dialog;
    dialog.m_message = "Delete the database Coats ?";
    DialogScript script;
    script.Then([&](HWND dlg) {
      EXPECT_EQ(uitest::Text(dlg, 2272), "Delete the database Coats ?");
      if (tick) uitest::Click(GetDlgItem(dlg, 2271));
      uitest::Click(GetDlgItem(dlg, IDOK));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_deleteFiles, tick ? 1 : 0);
  }
}

TEST_F(ProjectTest, NewDatabaseRefusesTakenAndPathNamesAndMakesItsFolder) {
  const std::string program = folder.Path();
  // Putting a file there makes the folder Data, which the row "DATA" must then run into.
  Put(fs::path(program) / "Data/keep", "");
  struct Row {
    const char* name;
    int text;  // the message, 0 for none (OK)
  };
  const Row rows[] = {
      {"", 32807},
      {"DATA", 32808},  // a sub-folder Data is there, compared without case
      {"../Outside", 32810},
      {"a/b", 32810},
      {"..", 32810},
      {"Coats", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Forgets the messages of the row before, so that the last text and the count below belong to
    // this row alone.
    MessageBoxHook::Reset();
    if (row.text != 0) MessageBoxHook::PushAnswer(IDOK);
    CNewDatabaseDlg dialog;
    DialogScript script;
    script.Then([&](HWND dlg) {
      // The click puts the focus in the name box, where the typed keys then go.
      uitest::Click(GetDlgItem(dlg, 1180));
      uitest::Type(row.name);
      // The path display follows every keystroke.
      EXPECT_EQ(uitest::Text(dlg, 1182), CString((program + "/" + row.name).c_str()));
      uitest::Click(GetDlgItem(dlg, IDOK));
      if (row.text != 0) {
        EXPECT_TRUE(IsWindow(dlg));
        // A refused name leaves the dialog open, so it has to be cancelled or DoModal would not
        // return. This is why the refused rows expect IDCANCEL below.
        uitest::Click(GetDlgItem(dlg, IDCANCEL));
      }
    });
    EXPECT_EQ(dialog.DoModal(), row.text == 0 ? IDOK : IDCANCEL);
    if (row.text != 0) {
      EXPECT_EQ(MessageBoxHook::LastText(), Text(row.text));
    } else {
      EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
    }
  }
  EXPECT_TRUE(FolderExists((program + "/Coats").c_str()));
  // The refused "../Outside" must not have made a folder next to the program folder either.
  EXPECT_FALSE(fs::exists(fs::path(program) / "../Outside"));
}

TEST_F(ProjectTest, NewDatabaseOnABrowsedBaseSaysWhenItsFolderCannotBeMade) {
  TempFolder outside;
  const std::string base = outside / "base";
  // A plain file already has the name, so the folder cannot be made although the name itself is
  // allowed.
  Put(base + "/Shirts", "a file where the folder would go");
  // Both answers are queued before the dialog runs: the folder for the browse button, IDOK for the
  // message about the failure.
  CommonDialogHook::PushFolder(base.c_str());
  MessageBoxHook::PushAnswer(IDOK);
  CNewDatabaseDlg dialog;
  DialogScript script;
  script.Then([&](HWND dlg) {
    uitest::Click(GetDlgItem(dlg, 1178));
    uitest::Click(GetDlgItem(dlg, 1180));
    uitest::Type("Shirts");
    EXPECT_EQ(uitest::Text(dlg, 1182), CString((base + "/Shirts").c_str()));
    uitest::Click(GetDlgItem(dlg, IDOK));
    EXPECT_TRUE(IsWindow(dlg));  // not OK without the folder
    uitest::Click(GetDlgItem(dlg, IDCANCEL));
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Only the start of the message is compared, so more text may follow it.
  EXPECT_EQ(MessageBoxHook::LastText().Find(Text(32809)), 0);

  // The file system's root as the base keeps its one separator.
  CommonDialogHook::PushFolder("/");
  CNewDatabaseDlg atRoot;
  // Set before the dialog opens; the name box is then expected to be read-only, while the base can
  // still be browsed.
  atRoot.m_name = "Fixed";
  DialogScript again;
  again.Then([&](HWND dlg) {
    uitest::Click(GetDlgItem(dlg, 1178));
    // Joining "/" and the name with another separator would show "//Fixed".
    EXPECT_EQ(uitest::Text(dlg, 1182), "/Fixed");
    EXPECT_TRUE(GetWindowLongPtr(GetDlgItem(dlg, 1180), GWL_STYLE) & ES_READONLY);
    uitest::Click(GetDlgItem(dlg, IDCANCEL));
  });
  atRoot.DoModal();
  EXPECT_EQ(atRoot.m_baseFolder, "/");
}
