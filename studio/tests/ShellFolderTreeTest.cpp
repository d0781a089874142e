// The folder tree over the file system: what it lists and in which order, what a
// click tells the parent (a file told from a folder by the item, not by a dot), long
// roots, refreshing and resetting, the icons, and the right-click menu's open, delete
// and rename.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/TextTable.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "studio/ShellFolderTree.h"
#include "testkit/ProgramTexts.h"
#include "testkit/TempProgramFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs the folder tree in a headless window over a small folder made on disk for each test. The
// tree sends its parent a message with a path, and TreeOwner keeps these as Told records, which
// the tests clear before a step and compare after it. Clicks and keys go in as raw input and take
// effect only when Pump dispatches them. The menu tests add a private trash folder and message
// boxes answered from a queue, so an answer must be pushed before the call that asks.
struct Told {
  WPARAM kind;
  std::string path;
};

// The tree's parent: keeps each path the tree sends.
class TreeOwner : public CWnd {
 public:
  // wParam tells file from folder and lParam points to the path. The text is copied at once, since
  // the pointer need not stay good after the message returns. Other messages go to the base class.
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_SHELLTREE_PATH) {
      told.push_back({wp, reinterpret_cast<const char*>(lp)});
      return 0;
    }
    return CWnd::WindowProc(msg, wp, lp);
  }
  std::vector<Told> told;
};

// Empties the message queue and returns without waiting for more. PM_REMOVE takes each message
// out; without it the loop would meet the same one again.
void Pump() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

class ShellFolderTreeTest : public ::testing::Test {
 protected:
  // The display is chosen before any window exists, and the owner is made before the tree, which
  // needs it as parent. The names are test cases: "z.dir" is a folder with a dot, "b.SYM" differs
  // from the filter in case, "c.txt" matches no filter used here, and "empty" has nothing to
  // expand.
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    root = fs::path(temp.Path()) / "Lib";
    fs::create_directories(root / "z.dir");
    fs::create_directories(root / "empty");
    fs::create_directories(root / "Sub");
    for (const char* f : {"b.SYM", "a.sym", "c.txt", "z.dir/in.sym", "Sub/deep.sym"}) std::ofstream(root / f) << "x";
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 0));
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 400), &owner, 2215));
  }
  // The child window goes before its parent, so the tree is still a live window when it is
  // destroyed.
  void TearDown() override {
    tree.DestroyWindow();
    owner.DestroyWindow();
  }
  // Walks one level in sibling order, so a comparison with the result checks the order as well as
  // the names.
  std::vector<std::string> Names(HTREEITEM parent) {
    std::vector<std::string> out;
    for (HTREEITEM c = tree.GetChildItem(parent); c; c = tree.GetNextSiblingItem(c)) {
      out.push_back(tree.GetItemText(c).GetString());
    }
    return out;
  }
  // Finds a direct child by its exact label, case included, and gives null when there is none.
  // Tests use the null to show that an item has gone.
  HTREEITEM Child(HTREEITEM parent, const char* name) {
    for (HTREEITEM c = tree.GetChildItem(parent); c; c = tree.GetNextSiblingItem(c)) {
      if (tree.GetItemText(c) == name) return c;
    }
    return nullptr;
  }
  // Presses and releases the left button over the item's label. An ASSERT that fails here leaves
  // only this function, so the calling test goes on.
  void ClickLabel(HTREEITEM item) {
    RECT r{};
    *reinterpret_cast<HTREEITEM*>(&r) = item;
    // The message reads the item handle from the first bytes of the rectangle it then fills. TRUE
    // asks for the label alone instead of the whole row.
    ASSERT_TRUE(tree.SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
    POINT p{r.left + 6, (r.top + r.bottom) / 2};
    ClientToScreen(tree.m_hWnd, &p);
    // The queue is emptied between press and release, so the tree has handled the press before the
    // release arrives.
    UiInput::MouseButton(UiInput::kLeft, true, p.x, p.y);
    Pump();
    UiInput::MouseButton(UiInput::kLeft, false, p.x, p.y);
    Pump();
  }
  // Members are destroyed in reverse order, so the folder on disk outlasts both window objects.
  TempProgramFolder temp{TempProgramFolder::kEmpty};
  fs::path root;
  TreeOwner owner;
  CShellFolderTree tree;
};

TEST_F(ShellFolderTreeTest, ListsFoldersThenFilteredFilesInNameOrder) {
  tree.AddFilter(".sym");
  tree.AddRoot(root.string().c_str(), 1);
  tree.Fill();
  HTREEITEM top = tree.GetRootItem();
  ASSERT_NE(top, nullptr);
  // Fill selects the first root. The order checked next ignores case: by plain bytes "Sub" would
  // stand before "empty".
  EXPECT_EQ(tree.GetSelectedItem(), top);
  // A file differing from the filter only in case is shown; ".txt" is not.
  EXPECT_EQ(Names(top), (std::vector<std::string>{"empty", "Sub", "z.dir", "a.sym", "b.SYM"}));
  EXPECT_EQ(tree.GetChildItem(Child(top, "empty")), nullptr);  // no expand button
  EXPECT_NE(tree.GetChildItem(Child(top, "z.dir")), nullptr);
  // Only the files come back, in the tree's order, so the three folders are left out and files[0]
  // is "a.sym".
  auto files = tree.GetFileChildren(top);
  ASSERT_EQ(files.size(), 2u);
  CString path;
  const int length = tree.GetItemPath(files[0], path);
  EXPECT_EQ(length, path.GetLength());
  EXPECT_EQ(std::string(path.GetString()), (root / "a.sym").string());
  // Reset drops the roots and the filters along with the items, which is why the Fill after it has
  // nothing to list.
  tree.Reset();
  EXPECT_EQ(tree.GetCount(), 0u);
  tree.Fill();  // without roots or filters nothing comes back
  EXPECT_EQ(tree.GetCount(), 0u);
}

TEST_F(ShellFolderTreeTest, AClickTellsTheParentThePathAndWhetherItIsAFile) {
  // The slash at the end is part of the case: the root must send it back unchanged, while the
  // paths below it must not get a second one.
  const std::string added = root.string() + "/";
  tree.AddFilter(".sym");
  tree.AddRoot(added.c_str(), 1);
  tree.Fill();
  HTREEITEM top = tree.GetRootItem();
  struct Row {
    const char* name;
    const char* item;  // null: the root
    WPARAM kind;
    std::string path;
  };
  const Row rows[] = {
      {"a root sends its path as it was added", nullptr, kShellTreeFolder, added},
      {"a folder with a dot in its name is a folder", "z.dir", kShellTreeFolder, (root / "z.dir").string()},
      {"a file", "b.SYM", kShellTreeFile, (root / "b.SYM").string()},
      {"a folder", "Sub", kShellTreeFolder, (root / "Sub").string()},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Cleared for each row, so the size check below proves that one click sends exactly one
    // message.
    owner.told.clear();
    HTREEITEM item = r.item ? Child(top, r.item) : top;
    ASSERT_NE(item, nullptr);
    ClickLabel(item);
    ASSERT_EQ(owner.told.size(), 1u);
    EXPECT_EQ(owner.told[0].kind, r.kind);
    EXPECT_EQ(owner.told[0].path, r.path);
  }
  // The clicked path is that of the last row, "Sub".
  EXPECT_EQ(std::string(tree.GetClickedPath().GetString()), (root / "Sub").string());
  // Moving the selection with the keyboard tells the parent nothing.
  owner.told.clear();
  // Key input goes to the window with the focus, so the tree must have it before the key is
  // pressed.
  tree.SetFocus();
  UiInput::Key(VK_DOWN, true);
  Pump();
  UiInput::Key(VK_DOWN, false);
  Pump();
  EXPECT_TRUE(owner.told.empty());
}

TEST_F(ShellFolderTreeTest, ALongRootPathIsSentWhole) {
  // The path is built from names of 60 letters because file systems limit the length of a single
  // name. Each step adds 61 characters with the slash, so the loop ends between 1700 and 1760.
  fs::path deep = root;
  while (deep.string().size() < 1700) deep /= std::string(60, 'd');
  fs::create_directories(deep);
  tree.AddRoot(deep.string().c_str(), 1);
  tree.Fill();
  ClickLabel(tree.GetRootItem());
  ASSERT_EQ(owner.told.size(), 1u);
  EXPECT_EQ(owner.told[0].path, deep.string());
}

TEST_F(ShellFolderTreeTest, RefreshShowsNewFilesAndTellsTheFirstRoot) {
  tree.AddFilter(".czl");
  tree.AddRoot(root.string().c_str(), 0);
  tree.Fill();
  EXPECT_TRUE(tree.GetFileChildren(tree.GetRootItem()).empty());
  std::ofstream(root / "new.czl") << "x";
  EXPECT_TRUE(tree.GetFileChildren(tree.GetRootItem()).empty());  // nothing is re-read by itself
  tree.Refresh();
  // Refresh sends the first root's path by itself, with no click. The root item is then asked for
  // again, not kept from before the refresh.
  ASSERT_EQ(owner.told.size(), 1u);
  EXPECT_EQ(owner.told[0].path, root.string());
  EXPECT_EQ(tree.GetFileChildren(tree.GetRootItem()).size(), 1u);
}

}  // namespace

TEST_F(ShellFolderTreeTest, ItemsShowFolderFileAndComputerIcons) {
  tree.AddFilter(".sym");
  tree.AddRoot(root.string().c_str(), 1);
  tree.Fill();
  HTREEITEM top = tree.GetRootItem();
  auto images = [&](HTREEITEM item) {
    // The mask names the fields the tree is to fill in; the handle says for which item.
    TVITEM it{};
    it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.hItem = item;
    // EXPECT and not ASSERT, since ASSERT returns without a value and this lambda has to return a
    // pair.
    EXPECT_TRUE(tree.SendMessage(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it)));
    return std::make_pair(it.iImage, it.iSelectedImage);
  };
  using Pair = std::pair<int, int>;
  // The first icon is the normal one, the second the one shown while the item is selected. Folders
  // change between the two and files do not.
  EXPECT_EQ(images(top), Pair(CShellFolderTree::kIconFolder, CShellFolderTree::kIconOpenFolder));
  EXPECT_EQ(images(Child(top, "z.dir")), Pair(CShellFolderTree::kIconFolder, CShellFolderTree::kIconOpenFolder));
  EXPECT_EQ(images(Child(top, "a.sym")), Pair(CShellFolderTree::kIconFile, CShellFolderTree::kIconFile));
  // The list is the tree's: setting another hands back the tree's own, of four icons.
  CImageList other;
  // The message returns the list that was set before, which is the only way this test gets at the
  // tree's own icons.
  auto* shown = reinterpret_cast<CImageList*>(tree.SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(&other)));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetImageCount(), 4);
  // The folder and the file icons differ where they are drawn.
  EXPECT_NE(shown->GetPixel(CShellFolderTree::kIconFolder, 7, 8), shown->GetPixel(CShellFolderTree::kIconFile, 7, 8));
  // The tree's own list goes back before "other" leaves scope, as the tree lives on until TearDown
  // and would otherwise hold a pointer to a dead list.
  tree.SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(shown));

  tree.FillRoot("Computer", "Home", "File system");
  EXPECT_EQ(images(tree.GetRootItem()), Pair(CShellFolderTree::kIconComputer, CShellFolderTree::kIconComputer));
}

// The right-click menu's delete and rename act on the user's files: the trash takes
// a deleted file so it can come back, and nothing is lost when either is refused.
class ShellFolderTreeMenuTest : public ShellFolderTreeTest {
 protected:
  // The base part runs first, because it makes the files and the windows that the roots below
  // need.
  void SetUp() override {
    ShellFolderTreeTest::SetUp();
    // The desktop trash lies under this folder, so deleted files land in data/Trash inside the
    // temporary folder and not in the user's own trash.
    setenv("XDG_DATA_HOME", (fs::path(temp.Path()) / "data").c_str(), 1);
    // The messages read as the studio shows them.
    fs::copy_file(fs::path(DefaultProgramFolder()) / "vekstr.edt", fs::path(temp.Path()) / "vekstr.edt");
    // The table is read again only after the copy, so that it finds the text file in its place.
    g_textTable.Reload();
    AfxSetTextSource(&ProgramText);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    tree.AddFilter(".sym");
    tree.AddRoot(root.string().c_str(), 1);
    // "Sub" appears twice in the tree: as a child of the first root and here as a root of its own.
    // The menu test needs a second root to compare with the first.
    tree.AddRoot((root / "Sub").string().c_str(), 0);
    tree.Fill();
    top = tree.GetRootItem();
  }
  // The environment, the text source and the message box hook belong to the whole process, so they
  // are reset for the tests that follow. The windows go last, through the base class.
  void TearDown() override {
    unsetenv("XDG_DATA_HOME");
    AfxSetTextSource(nullptr);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(true);
    ShellFolderTreeTest::TearDown();
  }
  HTREEITEM top = nullptr;
};

TEST_F(ShellFolderTreeMenuTest, RootsOfferOnlyOpenAndTheFirstRootNothing) {
  using Commands = std::vector<UINT>;
  EXPECT_EQ(tree.MenuCommands(top), Commands{});
  EXPECT_EQ(tree.MenuCommands(tree.GetNextSiblingItem(top)), Commands{kShellTreeOpen});
  EXPECT_EQ(tree.MenuCommands(Child(top, "a.sym")), (Commands{kShellTreeOpen, kShellTreeDelete, kShellTreeRename}));
  // A command not offered does nothing: the second root stays on disk.
  tree.RunMenuCommand(tree.GetNextSiblingItem(top), kShellTreeDelete);
  EXPECT_TRUE(fs::is_directory(root / "Sub"));
  // No box was shown either, so the command is turned down before the question about deleting is
  // asked.
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

TEST_F(ShellFolderTreeMenuTest, OpenTellsTheParentAsAClickDoes) {
  tree.RunMenuCommand(Child(top, "z.dir"), kShellTreeOpen);
  // Only the last message is checked, so opening may send more than one.
  ASSERT_FALSE(owner.told.empty());
  EXPECT_EQ(owner.told.back().path, (root / "z.dir").string());
  EXPECT_EQ(owner.told.back().kind, kShellTreeFolder);
  // Opening a folder also expands it in the tree.
  EXPECT_TRUE(tree.GetItemState(Child(top, "z.dir"), TVIS_EXPANDED) & TVIS_EXPANDED);
  tree.RunMenuCommand(Child(top, "a.sym"), kShellTreeOpen);
  EXPECT_EQ(owner.told.back().path, (root / "a.sym").string());
  EXPECT_EQ(owner.told.back().kind, kShellTreeFile);
}

TEST_F(ShellFolderTreeMenuTest, DeleteAsksFirstAndMovesToTheTrash) {
  // No: nothing happens.
  MessageBoxHook::PushAnswer(IDNO);
  // DeleteItemFile returns true only when the file has really gone, so a No counts as false, just
  // like a failure.
  EXPECT_FALSE(tree.DeleteItemFile(Child(top, "a.sym")));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_TRUE(fs::exists(root / "a.sym"));
  EXPECT_NE(Child(top, "a.sym"), nullptr);
  // Yes: the file goes to the trash, a folder with what it holds too.
  MessageBoxHook::PushAnswer(IDYES);
  EXPECT_TRUE(tree.DeleteItemFile(Child(top, "a.sym")));
  EXPECT_FALSE(fs::exists(root / "a.sym"));
  EXPECT_TRUE(fs::exists(fs::path(temp.Path()) / "data/Trash/files/a.sym"));
  EXPECT_EQ(Child(top, "a.sym"), nullptr);
  MessageBoxHook::PushAnswer(IDYES);
  EXPECT_TRUE(tree.DeleteItemFile(Child(top, "z.dir")));
  EXPECT_TRUE(fs::exists(fs::path(temp.Path()) / "data/Trash/files/z.dir/in.sym"));
  // Both items have left the tree without a refresh, and the others keep their order.
  EXPECT_EQ(Names(top), (std::vector<std::string>{"empty", "Sub", "b.SYM"}));
}

TEST_F(ShellFolderTreeMenuTest, AFailedDeleteSaysWhyAndKeepsTheItem) {
  HTREEITEM file = Child(top, "b.SYM");
  fs::remove(root / "b.SYM");  // gone behind the tree's back
  MessageBoxHook::PushAnswer(IDYES);
  EXPECT_FALSE(tree.DeleteItemFile(file));
  // Two boxes: the question, answered Yes, and then the reason for the failure.
  EXPECT_EQ(MessageBoxHook::ShownCount(), 2);
  EXPECT_NE(std::string(MessageBoxHook::LastText().GetString()).find("not there"), std::string::npos)
      << MessageBoxHook::LastText().GetString();
  // The same handle is still there, so the item was kept and not removed and added again.
  EXPECT_EQ(Child(top, "b.SYM"), file);

  // A trash that cannot be made (a file where its folder goes): the file stays.
  std::ofstream(fs::path(temp.Path()) / "data") << "x";
  // The trash would lie below "data", and a plain file of that name blocks it. This relies on the
  // failed delete above not having made that folder, since a file could not then be opened in its
  // place.
  MessageBoxHook::PushAnswer(IDYES);
  EXPECT_FALSE(tree.DeleteItemFile(Child(top, "a.sym")));
  EXPECT_TRUE(fs::exists(root / "a.sym"));
  EXPECT_NE(std::string(MessageBoxHook::LastText().GetString()).find("trash"), std::string::npos)
      << MessageBoxHook::LastText().GetString();
}

TEST_F(ShellFolderTreeMenuTest, RenameRefusesBadAndTakenNamesAndLosesNothing) {
  struct Row {
    const char* name;
    const char* to;
    const char* said;  // in the refusal
  };
  const Row refused[] = {
      {"a name holding a slash", "../a.sym", "\"/\""},
      {"an empty name", "", "cannot be a name"},
      {"dot dot", "..", "cannot be a name"},
      {"an existing file", "b.SYM", "there already"},
      {"an existing folder", "Sub", "there already"},
  };
  for (const Row& row : refused) {
    SCOPED_TRACE(row.name);
    // Clears the count, so each refusal has to show exactly one box of its own.
    MessageBoxHook::Reset();
    EXPECT_FALSE(tree.RenameItemFile(Child(top, "a.sym"), row.to));
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_NE(std::string(MessageBoxHook::LastText().GetString()).find(row.said), std::string::npos)
        << MessageBoxHook::LastText().GetString();
    // Reading the text back shows more than that the name exists: a file that had been emptied
    // would not give "x".
    std::ifstream kept(root / "a.sym");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "x");
    EXPECT_EQ(std::ifstream(root / "b.SYM").good(), true);
  }
  EXPECT_NE(Child(top, "a.sym"), nullptr);
}

TEST_F(ShellFolderTreeMenuTest, RenameMovesTheFileAndTheFolderWithWhatItHolds) {
  EXPECT_TRUE(tree.RenameItemFile(Child(top, "a.sym"), "new.sym"));
  EXPECT_FALSE(fs::exists(root / "a.sym"));
  EXPECT_TRUE(fs::exists(root / "new.sym"));
  HTREEITEM renamed = Child(top, "new.sym");
  ASSERT_NE(renamed, nullptr);
  CString path;
  tree.GetItemPath(renamed, path);
  EXPECT_EQ(std::string(path.GetString()), (root / "new.sym").string());

  // This handle is used again after the rename, so the folder's item must be relabelled in place
  // and not replaced.
  HTREEITEM folder = Child(top, "z.dir");
  EXPECT_TRUE(tree.RenameItemFile(folder, "moved"));
  EXPECT_TRUE(fs::exists(root / "moved/in.sym"));
  HTREEITEM inside = tree.GetChildItem(folder);
  ASSERT_NE(inside, nullptr);
  // The child was not renamed itself, yet its path must contain the new folder name,
  // "moved/in.sym".
  tree.GetItemPath(inside, path);
  EXPECT_EQ(std::string(path.GetString()), (root / "moved/in.sym").string()) << "the children follow";
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

TEST_F(ShellFolderTreeMenuTest, RenameThroughTheLabelEdit) {
  HTREEITEM file = Child(top, "a.sym");
  // The command only opens the edit box on the label. The file is renamed when the edit ends.
  tree.RunMenuCommand(file, kShellTreeRename);
  HWND edit = reinterpret_cast<HWND>(tree.SendMessage(TVM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(edit, nullptr);
  ::SetWindowText(edit, "typed.sym");
  // FALSE ends the edit by accepting the text; TRUE would cancel it.
  tree.SendMessage(TVM_ENDEDITLABELNOW, FALSE, 0);
  EXPECT_TRUE(fs::exists(root / "typed.sym"));
  EXPECT_EQ(tree.GetItemText(file), "typed.sym");
  // A refused name leaves the label as it was.
  tree.RunMenuCommand(file, kShellTreeRename);
  edit = reinterpret_cast<HWND>(tree.SendMessage(TVM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(edit, nullptr);
  ::SetWindowText(edit, "b.SYM");
  // "b.SYM" is already in the folder, so the edit ends with a refusal and both the label and the
  // file keep "typed.sym".
  tree.SendMessage(TVM_ENDEDITLABELNOW, FALSE, 0);
  EXPECT_EQ(tree.GetItemText(file), "typed.sym");
  EXPECT_TRUE(fs::exists(root / "typed.sym"));
}
