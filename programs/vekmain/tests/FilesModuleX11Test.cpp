// The files and projects module in the running studio on a private Xvfb: chosen from
// the pattern window's menu, a folder of samples clicked in the project tree and
// shown as thumbnails, then a file clicked and a second one added with Ctrl held, the
// two dragged onto another folder, each step pictured on the screen (pictures/studio_files_module_*.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dialogs/files/TuvoView.h"
#include "dialogs/project/FileSearch.h"
#include "platform/ui/DialogManager.h"
#include "files/ProjectView.h"
#include "files/TuvoDoc.h"
#include "programs/vekmain/tests/ViewCommandsX11.h"

namespace {

using namespace vk_studio_test;

// Passed both to MenuOf, to find the menu that holds it, and to FromMenu, to choose it there, so
// the test relies on no fixed menu position.
constexpr UINT kSwitchToFiles = 16090;

class FilesModuleX11Test : public ViewCommandsX11 {
 protected:
  // Pumps messages for 700 ms first, so that painting still pending reaches the screen before the
  // picture is taken.
  bool Shot(const std::string& name) {
    uitest::PumpFor(700);
    return uitest::WriteScreenPng(m_server, m_pictures + "/studio_files_module_" + name + ".png");
  }
  // The TRUE asks for the rectangle of the label alone, so its centre lies on the text and not on
  // the expand button or the blank rest of the row. An item under a collapsed parent has no
  // rectangle, and the result is then false with no click made. True says only that the tool ran;
  // callers check the selection themselves.
  bool ClickItem(CProjectView* tree, HTREEITEM item, bool ctrl = false) {
    CRect r;
    if (!tree->GetTreeCtrl().GetItemRect(item, &r, TRUE)) return false;
    const CPoint c = r.CenterPoint();
    // Ctrl is released within the same tool run, so it can't stay held for later clicks.
    const std::string click = ctrl ? "keydown ctrl click 1 keyup ctrl" : "click 1";
    const bool ok = uitest::RunTool(m_server, "mousemove " + uitest::At(tree->m_hWnd, c.x, c.y) + " " + click);
    uitest::PumpFor(800);
    return ok;
  }
  // Looks at direct children only, so a file is found through its own folder's item, not through
  // the root. Gives null when no label matches exactly.
  HTREEITEM Child(CProjectView* tree, HTREEITEM parent, const char* label) {
    CTreeCtrl& ctrl = tree->GetTreeCtrl();
    for (HTREEITEM i = ctrl.GetChildItem(parent); i != nullptr; i = ctrl.GetNextSiblingItem(i))
      if (ctrl.GetItemText(i) == label) return i;
    return nullptr;
  }
};

TEST_F(FilesModuleX11Test, TheProjectTreeShowsAFolderAndAFileAndSelectsTwo) {
  namespace fs = std::filesystem;
  // Folders and copies are on disk before the studio starts. The drag later moves these copies,
  // leaving the samples in Data where they are.
  fs::create_directories(m_folder / "ProtoType/Spring");
  fs::create_directories(m_folder / "ProtoType/Summer");
  for (const char* name : {"Bodice.pac", "Skirt.pac", "Trouser.pac"})
    fs::copy_file(m_folder / ("Data/" + std::string(name)), m_folder / ("ProtoType/Spring/" + std::string(name)));
  VK_BODICE_STUDIO_ON_XVFB(server);
  const int menu = MenuOf(kSwitchToFiles);
  // Must stop here on a negative index, as the cast to UINT below would turn it into a huge menu
  // number.
  ASSERT_GE(menu, 0) << "no menu holds the files module";
  ASSERT_TRUE(FromMenu(static_cast<UINT>(menu), kSwitchToFiles));
  uitest::PumpFor(1500);
  auto* frame = dynamic_cast<CTuvoFrame*>(Frame()->MDIGetActive());
  ASSERT_NE(frame, nullptr) << "the files and projects window is not active";
  CProjectView* tree = frame->GetProjectView();
  CTuvoView* files = frame->GetFileView();
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(files, nullptr);
  CMultiSelTreeCtrl& ctrl = tree->GetTreeCtrl();
  ctrl.Expand(tree->m_protoTypeItem, TVE_EXPAND);
  HTREEITEM spring = Child(tree, tree->m_protoTypeItem, "Spring");
  ASSERT_NE(spring, nullptr);
  ASSERT_TRUE(ClickItem(tree, spring));
  EXPECT_EQ(files->m_shownPath, CString((m_folder / "ProtoType/Spring").c_str()));
  EXPECT_EQ(files->m_fileCount, 3);
  ASSERT_TRUE(Shot("folder"));

  // The click only selected Spring; its files need it expanded before they have rectangles to
  // click.
  ctrl.Expand(spring, TVE_EXPAND);
  uitest::PumpFor(300);
  ASSERT_TRUE(ClickItem(tree, Child(tree, spring, "Skirt.pac")));
  EXPECT_EQ(files->m_shownPath, CString((m_folder / "ProtoType/Spring/Skirt.pac").c_str()));
  ASSERT_TRUE(ClickItem(tree, Child(tree, spring, "Trouser.pac"), true));
  EXPECT_EQ(ctrl.GetSelectedCount(), 2u);
  ASSERT_TRUE(Shot("selection"));

  // The two dragged with the mouse onto the Summer folder: they move there.
  CRect from, to;
  // Measured only now, because expanding Spring shifted the rows below it.
  ASSERT_TRUE(ctrl.GetItemRect(Child(tree, spring, "Skirt.pac"), &from, TRUE));
  ASSERT_TRUE(ctrl.GetItemRect(Child(tree, tree->m_protoTypeItem, "Summer"), &to, TRUE));
  const CPoint f = from.CenterPoint(), t = to.CenterPoint();
  // There is no mouseup in this run, so the drag is still in progress for the checks and picture
  // that follow. The first short move, 12 right and 4 down, turns the press into a drag; the
  // pauses let the tree handle each move separately.
  ASSERT_TRUE(uitest::RunTool(m_server, "mousemove " + uitest::At(tree->m_hWnd, f.x, f.y) + " mousedown 1 sleep 0.2 mousemove " +
                                            uitest::At(tree->m_hWnd, f.x + 12, f.y + 4) + " sleep 0.2 mousemove " +
                                            uitest::At(tree->m_hWnd, t.x, t.y - 2) + " sleep 0.2 mousemove " +
                                            uitest::At(tree->m_hWnd, t.x, t.y)));
  uitest::PumpFor(600);
  EXPECT_EQ(tree->m_dragging, 1);
  ASSERT_TRUE(Shot("drag"));
  ASSERT_TRUE(uitest::RunTool(m_server, "mouseup 1"));
  uitest::PumpFor(800);
  EXPECT_EQ(tree->m_dragging, 0);
  EXPECT_TRUE(fs::exists(m_folder / "ProtoType/Summer/Skirt.pac"));
  EXPECT_TRUE(fs::exists(m_folder / "ProtoType/Summer/Trouser.pac"));
  // Bodice was not in the selection, so it stays behind.
  EXPECT_TRUE(fs::exists(m_folder / "ProtoType/Spring/Bodice.pac"));
  ASSERT_TRUE(Shot("dropped"));

  // The search from the tree on the ProtoType folder: "trou" finds the moved Trouser
  // pattern, and its row goes to the file view's details list.
  ASSERT_TRUE(ClickItem(tree, tree->m_protoTypeItem));
  struct Search {
    std::string server, path;
    int opened = 0;
    bool written = false;
  } search{m_server, m_pictures + "/studio_files_module_search.png"};
  // The hook must be set before the command is sent, since the modal dialog runs inside that call.
  // The lambda captures nothing and reaches its results through the context pointer.
  SetModalDialogHook(
      [](HWND dlg, void* context) {
        auto* s = static_cast<Search*>(context);
        ++s->opened;
        ::SetWindowText(::GetDlgItem(dlg, CFileSearchDlg::kName), "trou");
        ::SendMessage(dlg, WM_COMMAND, CFileSearchDlg::kStart, 0);
        uitest::PumpFor(800);
        s->written = uitest::WriteScreenPng(s->server, s->path);
        ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
      },
      &search);
  // Returns once the hook's IDCANCEL has closed the dialog, so the results can be read afterwards.
  // The hook is then cleared, as it points at a local.
  tree->SendMessage(WM_COMMAND, 178, 0);
  SetModalDialogHook(nullptr, nullptr);
  EXPECT_EQ(search.opened, 1) << "the search dialog";
  EXPECT_TRUE(search.written);
  // Data also holds a Trouser.pac, so a single row shows that the search kept to ProtoType.
  ASSERT_EQ(files->m_details.GetItemCount(), 1);
  EXPECT_EQ(files->m_details.GetItemText(0, 0), "Trouser.pac");
  // The studio ends before its display goes; the headless one is then left in place for whatever
  // runs next in this process.
  EndStudio();
  ShutDownDisplay();
  InitDisplay(DisplayKind::kHeadless);
}

}  // namespace
