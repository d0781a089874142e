// The folder tree as a window under a private Xvfb: its icons, and its right-click
// menu open over it (studio/pictures/folder_tree_*.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/TextTable.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Window.h"
#include "platform/ui/tests/X11Session.h"
#include "studio/ShellFolderTree.h"
#include "testkit/ProgramTexts.h"
#include "testkit/TempProgramFolder.h"

namespace {

using namespace uitest;
namespace fs = std::filesystem;

// Pictures the tree in a real X11 window, then right-clicks an item and pictures the menu that
// opens. The menu runs its own message loop, so a timer set beforehand calls ShootMenu from inside
// it to write the picture and close the menu. A timer callback gets no pointer of the test's own,
// so the file name and the result pass through these two globals.
std::string g_menuShot;
bool g_menuShown = false;

// Runs inside the menu's loop: the popup under the pointer is pictured, then closed.
void ShootMenu(HWND, UINT, UINT_PTR, DWORD) {
  // The timer repeats, so a tick that comes before the menu is open does nothing and a later one
  // tries again.
  if (!IsMenuActive()) return;
  POINT at{};
  GetCursorPos(&at);
  // Moves the point a little right and down of the pointer, into the popup that opens there.
  at.x += 8;
  at.y += 8;
  if (HWND popup = WindowFromPoint(at)) g_menuShown = WriteWindowPng(popup, g_menuShot.c_str());
  // Ends the menu's loop even when no picture was written, so the test can go on.
  EndMenu();
}

TEST(ShellFolderTreeX11, IconsAndTheRightClickMenu) {
  X11Session x;
  if (!x.Ready()) return;
  TempProgramFolder temp;
  g_textTable.Reload();
  AfxSetTextSource(&ProgramText);
  const fs::path root = fs::path(temp.Path()) / "Symbols";
  fs::create_directories(root / "Buttons");
  fs::create_directories(root / "Labels");
  for (const char* f : {"collar.sym", "pocket.sym", "Buttons/round.sym", "notes.txt"}) std::ofstream(root / f) << "x";
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "Folder tree", WS_POPUP | WS_VISIBLE, CRect(40, 40, 300, 260), nullptr, 0));
  CShellFolderTree tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                          CRect(0, 0, 260, 220), &owner, 2215));
  tree.AddFilter(".sym");
  tree.AddRoot(root.string().c_str(), 1);
  tree.Fill();
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(owner.m_hWnd, PicturePath("studio/pictures", "folder_tree_icons.png").c_str()));

  HTREEITEM file = nullptr;
  for (HTREEITEM c = tree.GetChildItem(tree.GetRootItem()); c; c = tree.GetNextSiblingItem(c))
    if (tree.GetItemText(c) == "pocket.sym") file = c;
  ASSERT_NE(file, nullptr);
  RECT r{};
  *reinterpret_cast<HTREEITEM*>(&r) = file;
  ASSERT_TRUE(tree.SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
  g_menuShot = PicturePath("studio/pictures", "folder_tree_menu.png");
  // The menu's loop runs the owner's timer.
  SetTimer(owner.m_hWnd, 7, 300, &ShootMenu);
  ASSERT_TRUE(RunTool(x.Name(), "mousemove " + At(tree.m_hWnd, r.left + 10, (r.top + r.bottom) / 2) + " click 3"));
  // Stops as soon as the picture is written, or after two seconds at most.
  PumpFor(2000, [] { return g_menuShown; });
  EXPECT_TRUE(g_menuShown);
  // The timer is stopped before its window is destroyed.
  owner.KillTimer(7);
  EXPECT_EQ(tree.GetSelectedItem(), file) << "the right click selects the item";
  EXPECT_TRUE(WriteWindowPng(owner.m_hWnd, PicturePath("studio/pictures", "folder_tree_clicked.png").c_str()));
  AfxSetTextSource(nullptr);
  tree.DestroyWindow();
  owner.DestroyWindow();
}

}  // namespace
