// Dialogs on the X11 display under a private Xvfb: a property sheet, a dialog with
// each kind of control, a message box and a file dialog open as real windows, take
// clicks and typing from xdotool, and leave their pictures under the build folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/sys/MessageBox.h"
#include "platform/tests/TempFolder.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/tests/X11Kit.h"
#include "testkit/OutsideTool.h"

namespace {

using namespace uitest;

// The name is appended as it stands, so Shot("ui_x11_sheet.png") lands one folder above the test
// program's own.
std::string Shot(const char* name) { return std::string(VK_TEST_PROGRAM_DIR) + "/../" + name; }


// Takes its layout from template text, not a resource, so each page's control ids can be read
// beside the checks that use them.
class CNamePage : public CPropertyPage {
 public:
  explicit CNamePage(const char* text) {
    InitModalIndirect(uitest::Template(text));
  }
};

// Order matters here: autobuddy ties an up-down to the control just before it, so edit 25 must
// stay directly ahead of updown 20. The "group" on radio button 12 starts the set that 13 belongs
// to.
const char kAllKinds[] = R"(dialog 930
caption "Every control"
size 300 210
control groupbox -1 4 2 140 58 "Buttons"
control pushbutton 10 10 14 50 14 "Push"
control autocheckbox 11 70 14 60 10 "Check"
control autoradiobutton 12 10 34 40 10 "One" group tabstop
control autoradiobutton 13 55 34 40 10 "Two"
control autostate3 14 70 44 60 10 "Three"
control ltext -1 150 6 40 10 "Label:"
control edit 15 190 4 100 12 -
control listbox 16 150 20 70 44 - vscroll
control combobox 17 226 20 64 60 - droplist
control combobox 18 226 36 64 60 - dropdown
control scrollbar 19 4 66 140 10 -
control edit 25 150 66 30 12 - number
control updown 20 180 66 10 12 - autobuddy setbuddyint arrowkeys alignright
control slider 21 200 66 90 14 -
control progress 26 4 82 140 10 -
control tab 22 4 98 140 40 -
control listview 23 150 84 140 54 - clientedge
control treeview 24 4 142 140 60 - clientedge
control edit 27 150 142 140 40 - multiline wantreturn vscroll
control defpushbutton 1 186 190 50 14 "OK" group
control pushbutton 2 240 190 50 14 "Cancel"
)";

TEST(X11DialogTest, SheetControlsMessageBoxAndFileDialogOnTheScreen) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  Xvfb server;
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  // The environment has to be in place before InitDisplay; the name check then stops the test
  // before a window opens on some other display.
  setenv("DISPLAY", server.Name().c_str(), 1);
  unsetenv("VK_DISPLAY");
  CDisplay* display = InitDisplay(DisplayKind::kAuto);
  ASSERT_STREQ(display->Name(), "x11");
  UseTexts({{64010, "Apply"}, {64011, "OK"}, {64012, "Cancel"}, {64016, "Yes"}, {64017, "No"}, {64101, "Open"},
            {64103, "Look in:"}, {64104, "File name:"}, {64105, "Files of type:"}});
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);

  // ---- a property sheet: a click on the second tab, typing into its edit
  CNamePage first("dialog 931\ncaption \"General\"\nsize 160 90\nstyle child\n"
                  "control ltext -1 6 8 40 10 \"Name:\"\ncontrol edit 401 50 6 100 12 -\n"
                  "control autocheckbox 402 6 26 100 10 \"Keep a copy\"\n");
  CNamePage second("dialog 932\ncaption \"Port\"\nsize 160 90\nstyle child\n"
                   "control groupbox -1 4 2 150 50 \"Port Setting\"\n"
                   "control ltext -1 10 16 40 10 \"Baud:\"\ncontrol edit 501 50 14 60 12 - number\n"
                   "control combobox 502 50 32 60 60 - droplist\n");
  // Declared after its pages, so it is destroyed before them and the pointers given to AddPage
  // stay good for its whole life.
  CPropertySheet sheet("Device set-up");
  sheet.AddPage(&first);
  sheet.AddPage(&second);
  // Create, unlike DoModal, returns at once, which leaves this test to pump the messages itself.
  ASSERT_TRUE(sheet.Create());
  PumpFor(300);
  // RunTool blocks this thread, so no message is handled while xdotool waits; the pump before it
  // lets the window get onto the screen first.
  ASSERT_TRUE(WaitShown(server.Name(), "Device set-up"));
  RECT tab;
  // Item 1 is the second tab, counted from 0. The rectangle is in the tab control's client
  // coordinates: edges 60 and 100 give x = 80, which At turns into a screen point.
  SendMessage(GetDlgItem(sheet.m_hWnd, AFX_IDC_TAB_CONTROL), TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
  HWND tabs = GetDlgItem(sheet.m_hWnd, AFX_IDC_TAB_CONTROL);
  bool clicked = ClickUntil(server.Name(), At(tabs, (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2),
                            [&] { return sheet.GetActiveIndex() == 1; });
  ASSERT_TRUE(clicked);
  // The page's window handle is used only now that the page is active, since a sheet may create a
  // page's window no earlier than its first showing.
  SendDlgItemMessage(second.m_hWnd, 502, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("COM1"));
  SendDlgItemMessage(second.m_hWnd, 502, CB_SETCURSEL, 0, 0);
  HWND baud = GetDlgItem(second.m_hWnd, 501);
  ASSERT_TRUE(ClickUntil(server.Name(), Middle(baud), [&] { return GetFocus() == baud; }));
  ASSERT_TRUE(RunTool(server.Name(), "type --delay 30 9600"));
  // xdotool returns once the keys are sent; the edit gets them only while messages are pumped,
  // hence the wait for the whole text.
  PumpFor(3000, [&] { return Text(second.m_hWnd, 501) == "9600"; });
  EXPECT_EQ(Text(second.m_hWnd, 501), "9600");
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(sheet.m_hWnd, Shot("ui_x11_sheet.png").c_str()));
  sheet.DestroyWindow();

  // ---- a dialog with every kind of control: clicks and typing
  HWND dlg = CreateDialogIndirectParam(Template(kAllKinds), nullptr, &ParentLog::DlgProc, 0);
  ASSERT_NE(dlg, nullptr);
  ShowWindow(dlg, SW_SHOW);
  for (const char* s : {"Front", "Back", "Sleeve", "Collar"}) {
    SendDlgItemMessage(dlg, 16, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessage(dlg, 17, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendDlgItemMessage(dlg, 18, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  // Index 2 counts from 0, so the closed drop-down list shows "Sleeve".
  SendDlgItemMessage(dlg, 17, CB_SETCURSEL, 2, 0);
  SendDlgItemMessage(dlg, 19, SBM_SETRANGE, 0, 10);
  // SBM_SETPOS takes the position first and the redraw flag second; TBM_SETPOS below takes them
  // the other way round. Ranges are set first so that the positions fall inside them.
  SendDlgItemMessage(dlg, 19, SBM_SETPOS, 4, TRUE);
  SendDlgItemMessage(dlg, 20, UDM_SETRANGE32, 0, 99);
  SendDlgItemMessage(dlg, 21, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  SendDlgItemMessage(dlg, 21, TBM_SETPOS, TRUE, 6);
  SendDlgItemMessage(dlg, 26, PBM_SETPOS, 60, 0);
  SendDlgItemMessage(dlg, 14, BM_SETCHECK, BST_INDETERMINATE, 0);
  CheckRadioButton(dlg, 12, 13, 12);
  CTabCtrl tabCtl;
  tabCtl.Attach(GetDlgItem(dlg, 22));
  tabCtl.InsertItem(0, "Size");
  tabCtl.InsertItem(1, "Grade");
  // Detach leaves the control to the dialog; a wrapper still attached when it is destroyed would
  // take the window with it. The list and the tree below follow the same rule.
  tabCtl.Detach();
  CListCtrl list;
  list.Attach(GetDlgItem(dlg, 23));
  list.InsertColumn(0, "Piece", LVCFMT_LEFT, 80);
  list.InsertColumn(1, "Qty", LVCFMT_LEFT, 50);
  list.InsertItem(0, "Front");
  list.SetItemText(0, 1, "2");
  list.InsertItem(1, "Back");
  list.SetItemText(1, 1, "1");
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  list.Detach();
  CTreeCtrl tree;
  tree.Attach(GetDlgItem(dlg, 24));
  HTREEITEM root = tree.InsertItem("Shirt");
  tree.InsertItem("Front", root);
  tree.InsertItem("Back", root);
  tree.InsertItem("Skirt");
  // Expanded only after its children are in, as an item without children has nothing to open.
  tree.Expand(root, TVE_EXPAND);
  tree.Detach();
  SetDlgItemText(dlg, 27, "Two lines\r\nof text");
  PumpFor(300);
  ASSERT_TRUE(WaitShown(server.Name(), "Every control"));
  // Filling the controls can log commands too; emptying the log makes its first entry below the
  // one from the mouse click.
  ParentLog::Get().entries.clear();
  ASSERT_TRUE(ClickUntil(server.Name(), Middle(GetDlgItem(dlg, 11)), [&] { return IsDlgButtonChecked(dlg, 11) == 1; }));
  HWND edit = GetDlgItem(dlg, 15);
  ASSERT_TRUE(ClickUntil(server.Name(), Middle(edit), [&] { return GetFocus() == edit; }));
  ASSERT_TRUE(RunTool(server.Name(), "type --delay 30 'Vekora'"));
  PumpFor(3000, [&] { return Text(dlg, 15) == "Vekora"; });
  EXPECT_EQ(IsDlgButtonChecked(dlg, 11), 1u);
  EXPECT_EQ(Text(dlg, 15), "Vekora");
  ASSERT_FALSE(ParentLog::Get().entries.empty());
  EXPECT_EQ(ParentLog::Get().entries.front(), "cmd 11 0");  // the check box's BN_CLICKED first
  PumpFor(300);
  EXPECT_TRUE(WriteWindowPng(dlg, Shot("ui_x11_controls.png").c_str()));
  DestroyWindow(dlg);

  // ---- a message box, answered by a click on No
  struct Box {
    // The hooks are lambdas without captures, passed as plain functions, so whatever they need or
    // report travels through this struct by way of ctx.
    std::string server;
    bool shot = false;
    bool typesInside = false;  // the file dialog's type list opened inside the dialog
  } box{server.Name()};
  // Set before the call, because MessageBox does not return until the box is answered; the hook
  // does the answering while it is open.
  SetModalDialogHook(
      [](HWND h, void* ctx) {
        auto* b = static_cast<Box*>(ctx);
        PumpFor(300);
        WaitShown(b->server, "Vekora");
        PumpFor(300);
        // Taken before the click, since the window is on its way out once No is pressed.
        b->shot = WriteWindowPng(h, Shot("ui_x11_msgbox.png").c_str());
        ClickUntil(b->server, Middle(GetDlgItem(h, IDNO)), [&] { return DialogEnded(h); });
      },
      &box);
  EXPECT_EQ(MessageBox("The file exists already.\nReplace it?", "Vekora", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_TRUE(box.shot);

  // ---- a file dialog: a name typed and Enter
  TempFolder dir;
  std::ofstream(dir / "front.pxm") << "x";
  std::ofstream(dir / "back.pxm") << "x";
  std::filesystem::create_directories(dir / "styles");
  // The user types only "back"; the default extension "pxm" makes it back.pxm, which must exist
  // under OFN_FILEMUSTEXIST.
  CFileDialog open(TRUE, "pxm", nullptr, OFN_FILEMUSTEXIST, "Markers (*.pxm)|*.pxm|All files (*.*)|*.*||");
  open.m_ofn.lpstrInitialDir = dir.Path().c_str();
  // Still true from the message box; without the reset the later check would pass even if this
  // hook took no picture.
  box.shot = false;
  SetModalDialogHook(
      [](HWND h, void* ctx) {
        auto* b = static_cast<Box*>(ctx);
        PumpFor(300);
        WaitShown(b->server, "Open");
        // The type list at the dialog's bottom edge opens upward, inside the dialog.
        HWND types = GetDlgItem(h, kIdFileType);
        ClickUntil(b->server, Middle(types), [&] { return SendMessage(types, CB_GETDROPPEDSTATE, 0, 0) != 0; });
        PumpFor(300);
        CRect open, area;
        GetWindowRect(types, &open);
        GetClientRect(h, &area);
        POINT origin{0, 0};
        ClientToScreen(h, &origin);
        // GetClientRect starts at 0,0 while GetWindowRect gives screen coordinates, so the area is
        // moved to match: a height of 300 with its origin at y = 40 spans 40 to 340.
        area.OffsetRect(origin.x, origin.y);
        // The dropped state is asked again because a closed list would fit inside the dialog as
        // well and prove nothing.
        b->typesInside = SendMessage(types, CB_GETDROPPEDSTATE, 0, 0) != 0 && open.top >= area.top && open.bottom <= area.bottom;
        WriteWindowPng(h, Shot("ui_x11_filedlg_types.png").c_str());
        // Meant for the open list alone: the steps below need the dialog still up.
        RunTool(b->server, "key Escape");
        PumpFor(300);
        HWND name = GetDlgItem(h, kIdFileName);
        ClickUntil(b->server, Middle(name), [&] { return GetFocus() == name; });
        RunTool(b->server, "type --delay 30 back");
        PumpFor(2000, [&] { return Text(h, kIdFileName) == "back"; });
        b->shot = WriteWindowPng(h, Shot("ui_x11_filedlg.png").c_str());
        RunTool(b->server, "key Return");
        // Keeps pumping so that the Enter just sent is handled and can end the dialog.
        PumpFor(3000, [&] { return DialogEnded(h); });
      },
      &box);
  ASSERT_EQ(open.DoModal(), IDOK);
  EXPECT_EQ(open.GetPathName(), (dir.Path() + "/back.pxm").c_str());
  EXPECT_TRUE(box.shot);
  EXPECT_TRUE(box.typesInside);
  // The hook holds the address of box, a local, so it must be cleared before this function
  // returns.
  SetModalDialogHook(nullptr, nullptr);
  PumpFor(100);
  // Runs while the X server is still alive; server's destructor stops it only at the end of the
  // test.
  ShutDownDisplay();
}

}  // namespace
