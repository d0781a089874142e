// The files-and-projects module in an MDI frame: the explorer with the project tree on
// the left, the file view on the right; a click on a folder or a file in the tree
// reaches the file view through the module frame; the tab strip's hit test. Pictured
// with a selection of two files.
#include <filesystem>
#include <string>

#include "dialogs/files/TuvoView.h"
#include "dialogs/files/tests/FilesTestKit.h"
#include "files/ExplorFrame.h"
#include "files/ProjectView.h"
#include "files/TuvoDoc.h"
#include "platform/ui/App.h"
#include "platform/ui/Mdi.h"
#include "platform/ui/Message.h"
#include "platform/ui/Picture.h"
#include "platform/sys/Files.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh application, main frame and module window over a folder holding three
// sample files.
class ModuleTest : public filestest::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    const std::string samples = std::string(VK_TEST_PROGRAM_DIR) + "/Data/";
    // The files have to be in place before the document opens, as the project tree is built along
    // with the frame.
    fs::create_directories(folder / "ProtoType/Spring");
    for (const char* name : {"Bodice.pac", "Skirt.pac", "Trouser.pac"})
      ASSERT_TRUE(CopyFile((samples + name).c_str(), (folder / ("ProtoType/Spring/" + std::string(name))).c_str(), false));
    app = new CWinApp("Vekora");
    main = new CMDIFrameWnd;
    ASSERT_TRUE(main->LoadFrame(1));
    app->m_pMainWnd = main;
    main->MoveWindow(0, 0, 1000, 700);
    main->ShowWindow(SW_SHOW);
    auto* t = new CMultiDocTemplate(1104, RUNTIME_CLASS(CTuvoDoc), RUNTIME_CLASS(CTuvoFrame), RUNTIME_CLASS(CTuvoView));
    app->AddDocTemplate(t);
    // Opening with no path makes a new, empty document, and the template creates the module frame
    // with it.
    ASSERT_NE(t->OpenDocumentFile(nullptr), nullptr);
    frame = dynamic_cast<CTuvoFrame*>(main->MDIGetActive());
    ASSERT_NE(frame, nullptr);
    main->MDIMaximize(frame);
    Pump();
  }
  void TearDown() override {
    // Documents are closed while the main window still exists. The frame windows are made with new
    // but not deleted here, since they delete themselves when destroyed.
    app->CloseAllDocuments(TRUE);
    if (app->m_pMainWnd != nullptr) app->m_pMainWnd->DestroyWindow();
    delete app;
    Pump();
    FilesTest::TearDown();
  }
  // Empties the queue without blocking, so that posted messages and repaints take effect before a
  // check. It stops at WM_QUIT.
  static void Pump() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_QUIT) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  // The release is posted before the press is sent. The press handler can enter a loop that waits
  // for a button-up, and SendMessage would not return if none were queued already. A failed
  // assertion leaves this helper, not the test.
  void ClickOn(CProjectView* view, HTREEITEM item, UINT keys = 0) {
    CRect r;
    ASSERT_TRUE(view->GetTreeCtrl().GetItemRect(item, &r, TRUE));
    const CPoint p = r.CenterPoint();
    ::PostMessage(view->m_hWnd, WM_LBUTTONUP, keys, MAKELPARAM(p.x, p.y));
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(p.x, p.y));
    Pump();
  }
  // Searches direct children only and returns null when no label matches, so a branch further down
  // needs one call per level.
  HTREEITEM Child(CProjectView* view, HTREEITEM parent, const char* label) {
    CTreeCtrl& tree = view->GetTreeCtrl();
    for (HTREEITEM i = tree.GetChildItem(parent); i != nullptr; i = tree.GetNextSiblingItem(i))
      if (tree.GetItemText(i) == label) return i;
    return nullptr;
  }
  CWinApp* app = nullptr;
  CMDIFrameWnd* main = nullptr;
  CTuvoFrame* frame = nullptr;
};

TEST_F(ModuleTest, ATreeClickShowsTheFolderOrTheFileInTheFileView) {
  CProjectView* tree = frame->GetProjectView();
  CTuvoView* files = frame->GetFileView();
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(frame->GetActiveView(), files);
  CRect explorer;
  // The width is measured on screen, so it covers the splitter's layout as well as the constant.
  frame->GetExplorer()->GetWindowRect(&explorer);
  EXPECT_EQ(explorer.Width(), CTuvoFrame::kExplorerWidth);
  // The tab window fills the explorer below its strip with the tree.
  CRect treeRect;
  tree->GetWindowRect(&treeRect);
  EXPECT_EQ(treeRect.top - explorer.top, 32);

  CMultiSelTreeCtrl& ctrl = tree->GetTreeCtrl();
  // Expanded first, because an item in a collapsed branch has no rectangle to click on.
  ctrl.Expand(tree->m_protoTypeItem, TVE_EXPAND);
  HTREEITEM spring = Child(tree, tree->m_protoTypeItem, "Spring");
  ASSERT_NE(spring, nullptr);
  ClickOn(tree, spring);
  EXPECT_EQ(files->m_shownPath, CString((folder / "ProtoType/Spring").c_str()));
  // Matches the three samples that SetUp copied into Spring.
  EXPECT_EQ(files->m_fileCount, 3);
  ctrl.Expand(spring, TVE_EXPAND);
  Pump();
  HTREEITEM skirt = Child(tree, spring, "Skirt.pac");
  ClickOn(tree, skirt);
  EXPECT_EQ(files->m_shownPath, CString((folder / "ProtoType/Spring/Skirt.pac").c_str()));
  EXPECT_EQ(files->m_shownKind, static_cast<int16_t>(kBranchProtoType));
  // Skirt.pac and Trouser.pac share the parent Spring, so the Ctrl click adds to the selection
  // instead of replacing it, and the count becomes 2.
  ClickOn(tree, Child(tree, spring, "Trouser.pac"), MK_CONTROL);
  EXPECT_EQ(ctrl.GetSelectedCount(), 2u);
  // Forces all panes to paint now, so the picture shows the finished selection.
  main->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Pump();
  EXPECT_TRUE(WriteWindowPng(main->m_hWnd, (std::string(VK_TEST_PROGRAM_DIR) + "/../files_module.png").c_str()));
}

TEST_F(ModuleTest, TheTabStripAnswersOnlyInsideItsTabs) {
  CTabWnd& tabs = frame->GetExplorer()->GetTabWnd();
  ASSERT_EQ(tabs.GetTabs().size(), 1u);
  EXPECT_EQ(tabs.GetTabs()[0].view, frame->GetProjectView());
  EXPECT_STREQ(tabs.GetTabs()[0].caption, "Projects");
  const int right = tabs.GetTabs()[0].right;
  // The tab's right edge comes from painting, so the rows below would mean nothing before the
  // strip has been drawn.
  ASSERT_GT(right, 18);  // painted: the caption's width and 18
  struct Row {
    int x, y, tab;
  };
  // The pairs sit on either side of each edge: y 5 and 25 hit the tab while 4 and 26 miss, and x
  // one past the right edge misses too.
  const Row rows[] = {{10, 15, 0}, {10, 5, 0}, {10, 4, -1}, {10, 25, 0}, {10, 26, -1}, {right + 1, 15, -1}};
  // The streamed coordinates name the failing row, as the loop goes on after a mismatch.
  for (const Row& row : rows) EXPECT_EQ(tabs.HitTest(row.x, row.y), row.tab) << row.x << "," << row.y;
  // The one tab is the current one: choosing it changes nothing.
  tabs.SelectTab(0);
  EXPECT_EQ(tabs.GetCurrent(), 0);
  // Selecting the current tab again must not hide its view.
  EXPECT_TRUE(frame->GetProjectView()->IsWindowVisible());
}

}  // namespace
