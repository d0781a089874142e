// The folder tree over the file system: what it lists and in which order, what a
// click tells the parent (a file told from a folder by the item, not by a dot), long
// roots, refreshing and resetting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "studio/ShellFolderTree.h"
#include "testkit/TempProgramFolder.h"

namespace fs = std::filesystem;

namespace {

struct Told {
  WPARAM kind;
  std::string path;
};

// The tree's parent: keeps each path the tree sends.
class TreeOwner : public CWnd {
 public:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == WM_SHELLTREE_PATH) {
      told.push_back({wp, reinterpret_cast<const char*>(lp)});
      return 0;
    }
    return CWnd::WindowProc(msg, wp, lp);
  }
  std::vector<Told> told;
};

void Pump() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

class ShellFolderTreeTest : public ::testing::Test {
 protected:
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
  void TearDown() override {
    tree.DestroyWindow();
    owner.DestroyWindow();
  }
  std::vector<std::string> Names(HTREEITEM parent) {
    std::vector<std::string> out;
    for (HTREEITEM c = tree.GetChildItem(parent); c; c = tree.GetNextSiblingItem(c)) {
      out.push_back(tree.GetItemText(c).GetString());
    }
    return out;
  }
  HTREEITEM Child(HTREEITEM parent, const char* name) {
    for (HTREEITEM c = tree.GetChildItem(parent); c; c = tree.GetNextSiblingItem(c)) {
      if (tree.GetItemText(c) == name) return c;
    }
    return nullptr;
  }
  void ClickLabel(HTREEITEM item) {
    RECT r{};
    *reinterpret_cast<HTREEITEM*>(&r) = item;
    ASSERT_TRUE(tree.SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
    POINT p{r.left + 6, (r.top + r.bottom) / 2};
    ClientToScreen(tree.m_hWnd, &p);
    UiInput::MouseButton(UiInput::kLeft, true, p.x, p.y);
    Pump();
    UiInput::MouseButton(UiInput::kLeft, false, p.x, p.y);
    Pump();
  }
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
  EXPECT_EQ(tree.GetSelectedItem(), top);
  // A file differing from the filter only in case is shown; ".txt" is not.
  EXPECT_EQ(Names(top), (std::vector<std::string>{"empty", "Sub", "z.dir", "a.sym", "b.SYM"}));
  EXPECT_EQ(tree.GetChildItem(Child(top, "empty")), nullptr);  // no expand button
  EXPECT_NE(tree.GetChildItem(Child(top, "z.dir")), nullptr);
  auto files = tree.GetFileChildren(top);
  ASSERT_EQ(files.size(), 2u);
  CString path;
  const int length = tree.GetItemPath(files[0], path);
  EXPECT_EQ(length, path.GetLength());
  EXPECT_EQ(std::string(path.GetString()), (root / "a.sym").string());
  tree.Reset();
  EXPECT_EQ(tree.GetCount(), 0u);
  tree.Fill();  // without roots or filters nothing comes back
  EXPECT_EQ(tree.GetCount(), 0u);
}

TEST_F(ShellFolderTreeTest, AClickTellsTheParentThePathAndWhetherItIsAFile) {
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
    owner.told.clear();
    HTREEITEM item = r.item ? Child(top, r.item) : top;
    ASSERT_NE(item, nullptr);
    ClickLabel(item);
    ASSERT_EQ(owner.told.size(), 1u);
    EXPECT_EQ(owner.told[0].kind, r.kind);
    EXPECT_EQ(owner.told[0].path, r.path);
  }
  EXPECT_EQ(std::string(tree.GetClickedPath().GetString()), (root / "Sub").string());
  // Moving the selection with the keyboard tells the parent nothing.
  owner.told.clear();
  tree.SetFocus();
  UiInput::Key(VK_DOWN, true);
  Pump();
  UiInput::Key(VK_DOWN, false);
  Pump();
  EXPECT_TRUE(owner.told.empty());
}

TEST_F(ShellFolderTreeTest, ALongRootPathIsSentWhole) {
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
  ASSERT_EQ(owner.told.size(), 1u);
  EXPECT_EQ(owner.told[0].path, root.string());
  EXPECT_EQ(tree.GetFileChildren(tree.GetRootItem()).size(), 1u);
}

}  // namespace
