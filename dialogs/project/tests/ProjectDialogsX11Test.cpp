// The project dialogs as windows under a private Xvfb with their pictures
// (dialogs/pictures/project_*.png): the file search with its results in a details
// list, the restore and backup dialogs with the folder tree open on a home folder,
// the new database, the folder chooser and the delete question.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/Folders.h"
#include "base/TextTable.h"
#include "dialogs/files/QuietRead.h"
#include "dialogs/project/DatabaseDialogs.h"
#include "dialogs/project/FileSearch.h"
#include "formula/ParametricPattern.h"
#include "marker/MarkerFile.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace uitest;
namespace fs = std::filesystem;

// Creates the dialog modeless, lets it paint by pumping messages, then saves its picture. The
// window stays open so that the caller can work it further, and the caller has to destroy it.
void Picture(CDialog& dlg, UINT id, const char* name) {
  ASSERT_TRUE(dlg.Create(id));
  dlg.ShowWindow(SW_SHOW);
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot(name).c_str()));
}

// A copy of the stock Bodice.pac with its own style, author and season; the category and note
// remain those of the stock file. Missing folders are made on the way, and the marker saved later
// into winter depends on that.
void Pattern(const std::string& path, const char* style, const char* author, int season) {
  CParametricPattern pattern;
  ASSERT_TRUE(ReadPatternQuietly((std::string(VK_TEST_PROGRAM_DIR) + "/Data/Bodice.pac").c_str(), &pattern, false));
  std::snprintf(pattern.GetDesignInfo().m_styleName, kStyleNameSize, "%s", style);
  std::snprintf(pattern.GetDesignInfo().m_author, kAuthorSize, "%s", author);
  pattern.GetDesignInfo().m_season = static_cast<int16_t>(season);
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_EQ(pattern.SaveFile(path.c_str()), 0);
}

}  // namespace

// Goes through the dialogs one after another in a single X session. The text source, the resource
// folder and HOME hold for the whole process, so they are set once at the start and put back at
// the end.
TEST(ProjectDialogsX11Test, EachDialogAsAWindow) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server;
  // Leaves before the text source, the resource folder and HOME are changed, so there is nothing
  // to put back.
  if (!server.Ready()) return;
  g_textTable.Reload();
  AfxSetTextSource(&ProgramText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  MessageBoxHook::SetEcho(false);
  const std::string program = g_folders.Path(CDataFolders::kProgram);
  const std::string home = program + "/../home";
  fs::create_directories(home + "/Documents/Styles");
  fs::create_directories(home + "/Backups/VekBackup_2026-3-7_12-5-9");
  // The desktop's folder list is looked up under XDG_CONFIG_HOME, which is pointed at this same
  // home below. The temporary stream closes at the end of the statement, so the file is complete
  // before a dialog reads it.
  std::ofstream(home + "/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";
  // Copied into a string because setenv may invalidate the pointer getenv returned; the null check
  // is needed since a string cannot be built from null.
  const std::string savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  // canonical resolves the ".." in home and throws if the path does not exist, so the folders are
  // created first.
  setenv("HOME", fs::canonical(home).c_str(), 1);
  setenv("XDG_CONFIG_HOME", fs::canonical(home).c_str(), 1);

  // The search over a small folder, its rows in a details list as the file view has.
  const std::string styles = home + "/Documents/Styles";
  Pattern(styles + "/Coat.spring.PAC", "Coat", "Lin", 0);
  Pattern(styles + "/winter/Coat long.pac", "Coat long", "Lin", 3);
  Pattern(styles + "/Shirt.pac", "Shirt", "Mo", 1);
  CMarkerFile marker;
  BuildSampleMarker(marker);
  ASSERT_EQ(marker.SaveFile((styles + "/winter/order.pxm").c_str()), 0);
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "File view", WS_POPUP | WS_VISIBLE, CRect(0, 330, 900, 520), nullptr, 0));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | WS_BORDER, CRect(0, 0, 900, 190), &owner, 1177));
  // Text numbers of the headings, in the order of the eight columns of a search row.
  const int headings[8] = {81310, 80012, 969, 26, 80017, 823, 80018, 80032};
  const int widths[8] = {110, 80, 110, 60, 90, 60, 120, 270};
  for (int i = 0; i < 8; ++i) list.InsertColumn(i, AfxLoadText(headings[i]), LVCFMT_LEFT, widths[i]);
  CFileSearchDlg search;
  search.m_folder = fs::canonical(styles).c_str();
  search.m_fileList = [&list] { return &list; };
  Picture(search, CFileSearchDlg::IDD, "project_file_search");
  search.SetDlgItemText(CFileSearchDlg::kName, "coa");
  // The message a real click on Start would send to the dialog.
  search.SendMessage(WM_COMMAND, MAKEWPARAM(CFileSearchDlg::kStart, BN_CLICKED), 0);
  PumpFor(300);
  // "coa" matches Coat.spring.PAC and winter/Coat long.pac; the shirt and the marker order.pxm
  // drop out.
  EXPECT_EQ(list.GetItemCount(), 2);
  EXPECT_TRUE(WriteWindowPng(search.m_hWnd, Shot("project_file_search_coa").c_str()));
  EXPECT_TRUE(WriteWindowPng(owner.m_hWnd, Shot("project_file_search_rows").c_str()));
  search.SetDlgItemText(CFileSearchDlg::kName, "");
  search.SendMessage(WM_COMMAND, MAKEWPARAM(CFileSearchDlg::kStart, BN_CLICKED), 0);
  PumpFor(300);
  // All three patterns and the marker. Four and not six, because the second search replaces the
  // two rows of the first.
  EXPECT_EQ(list.GetItemCount(), 4);
  EXPECT_TRUE(WriteWindowPng(owner.m_hWnd, Shot("project_file_search_all").c_str()));
  // The search goes first, since its m_fileList still hands out the list that lives in the owner
  // window.
  search.DestroyWindow();
  owner.DestroyWindow();

  // The restore with its tree: the home place opened and its backups folder clicked.
  CRestoreDlg restore;
  Picture(restore, CRestoreDlg::IDD, "project_restore");
  CShellFolderTree& tree = restore.Tree();
  HTREEITEM homeItem = tree.GetChildItem(tree.GetRootItem());
  ASSERT_NE(homeItem, nullptr);
  // Opened before the loop because an item under a closed parent has no rectangle to ask for.
  tree.Expand(homeItem, TVE_EXPAND);
  for (HTREEITEM c = tree.GetChildItem(homeItem); c != nullptr; c = tree.GetNextSiblingItem(c)) {
    if (tree.GetItemText(c) != "Backups") continue;
    // The rectangle carries the item's handle in and the label's bounds out, and the click goes to
    // the middle of them: 40 to 100 across gives 70.
    RECT r{};
    *reinterpret_cast<HTREEITEM*>(&r) = c;
    ::SendMessage(tree.m_hWnd, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
    ClickAt(tree.m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  PumpFor(300);
  // A folder chosen in the tree enables OK, which shows that the click reached the dialog.
  EXPECT_TRUE(IsWindowEnabled(restore.GetDlgItem(IDOK)->m_hWnd));
  EXPECT_TRUE(WriteWindowPng(restore.m_hWnd, Shot("project_restore_clicked").c_str()));
  restore.DestroyWindow();

  CBackupDlg backup;
  Picture(backup, CBackupDlg::IDD, "project_backup");
  backup.DestroyWindow();
  CNewDatabaseDlg database;
  Picture(database, CNewDatabaseDlg::IDD, "project_new_database");
  database.DestroyWindow();
  CFolderBrowseDlg browse;
  Picture(browse, CFolderBrowseDlg::IDD, "project_folder_browse");
  browse.DestroyWindow();
  CDeleteDatabaseDlg remove;
  // Set before Picture, which creates the window and takes its picture in one go.
  remove.m_message.Format("%s %s ?", AfxLoadText(81314).GetString(), "Coats");
  Picture(remove, CDeleteDatabaseDlg::IDD, "project_delete_database");
  remove.DestroyWindow();

  // Tests that run later in this process must not see the temporary home.
  setenv("HOME", savedHome.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}
