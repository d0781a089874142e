// The digitizer and plotter set-up sheets as real windows under a private Xvfb: the
// digitizer key test runs over a pseudo-terminal pair while a name is typed with
// xdotool, a tab is clicked, and every page leaves its picture under the build folder
// (pictures/device_*.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/TextTable.h"
#include "devices/DevConfigPage.h"
#include "devices/DevManager.h"
#include "devices/DigitizerPages.h"
#include "devices/PlotterPages.h"
#include "devices/SetupPageKit.h"
#include "platform/sys/MessageBox.h"
#include "platform/tests/PtyPair.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"
#include "testkit/ScopedProgramFolder.h"
#include "testkit/ProgramTexts.h"
#include "testkit/OutsideTool.h"

namespace {

using namespace uitest;
using namespace DigitizerFields;

// Drives the digitizer and plotter sheets with real X11 input and saves a picture of each page.
// The device data goes into the global g_devManager and is saved before a sheet opens, and
// Ports.ini ties COM1 to the pseudo-terminal before the key test starts. The sheets are modeless,
// so the test pumps messages itself between steps and waits on conditions such as the active page,
// the focus or the key counter.
std::string Shot(const char* name) {
  return PicturePath("pictures", name);
}

TEST(DeviceSheetsX11Test, SheetsOnTheScreenWithTheKeyTestRunning) {
  VK_SKIP_WITHOUT_TOOL("xdotool");
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server;
  // Leaves before the global text source and device manager are touched, so this exit has nothing
  // to restore.
  if (!server.Ready()) return;
  AfxSetTextSource(&ProgramText);
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);

  // A listed digitizer and two listed plotters, the first one calibrated.
  g_devManager.SelectPlotterKind(0);
  ASSERT_TRUE(g_devManager.LoadDeviceFile());
  CDigitizer d;
  d.m_name = "Tablet 12";
  SetPort(d, "COM2");
  SetBaudRate(d, 9600);
  Set16(d, CDigitizer::kDataBits, 8);
  SetParity(d, "None");
  SetPrecision(d, 1000);
  SetDefaultAssignment(d);
  g_devManager.AddDigitizer(d);
  g_devManager.m_userDigitizers = {"Tablet 12"};
  g_devManager.SetCurrentDigitizer("Tablet 12");
  auto* cutter = new CPlotter;
  cutter->m_name = "Cutter";
  g_devManager.AddPlotter(cutter);
  // Only "Cutter" is added here; "Plotter" has to be known to the manager already.
  g_devManager.m_userPlotters = {"Plotter", "Cutter"};
  g_devManager.SetCurrentPlotter("Plotter");
  ASSERT_TRUE(g_devManager.SaveDeviceFile());

  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  // Only COM1 gets a path, while the stored "Tablet 12" sits on COM2.
  ASSERT_TRUE(folder.Write("Ports.ini", "[Ports]\nCOM1=" + pty.Path() + "\n"));

  // ---- the digitizer sheet: the first page, then a click on the second tab
  {
    CDigitizerSheet sheet("");
    CDigitizerPage modify;
    CAddDigitPage add;
    sheet.AddPage(&modify);
    sheet.AddPage(&add);
    ASSERT_TRUE(sheet.Create());
    PumpFor(300);
    const CString title = AfxLoadText(56054);
    // With --sync xdotool waits until a visible window matches. The title comes from the text
    // source, so that must be set by now.
    ASSERT_TRUE(RunTool(server.Name(), std::string("search --sync --onlyvisible --name '") + title.GetString() + "'"));
    PumpFor(300);
    EXPECT_TRUE(WriteWindowPng(sheet.m_hWnd, Shot("device_digitizer_modify.png").c_str()));
    HWND tabs = GetDlgItem(sheet.m_hWnd, AFX_IDC_TAB_CONTROL);
    RECT tab;
    // Index 1 is the second tab. Its rectangle is in the tab control's own coordinates, hence the
    // click relative to tabs: edges 60 and 120 would give x = 90.
    SendMessage(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
    ASSERT_TRUE(ClickUntil(server.Name(), At(tabs, (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2),
                           [&] { return sheet.GetActiveIndex() == 1; }));
    HWND name = GetDlgItem(add.m_hWnd, 1051);
    // xdotool types into whichever window has the focus, so the name field must own it first.
    ASSERT_TRUE(ClickUntil(server.Name(), Middle(name), [&] { return GetFocus() == name; }));
    ASSERT_TRUE(RunTool(server.Name(), "type --delay 30 'Tablet 24'"));
    PumpFor(3000, [&] { return Text(add.m_hWnd, 1051) == "Tablet 24"; });
    EXPECT_EQ(Text(add.m_hWnd, 1051), "Tablet 24");
    HWND test = GetDlgItem(add.m_hWnd, 1225);
    ASSERT_TRUE(ClickUntil(server.Name(), Middle(test), [&] { return add.Reader().IsRunning(); }));
    // Each record waits for the key counter to move before the next is sent, so the last one is
    // what stays on show.
    for (const char* record : {"+01234,+05678,1\r", "+01240,+05690,2\r", "+01250,+05700,3\r"}) {
      pty.Send(record);
      const int count = add.KeyCounter();
      PumpFor(3000, [&] { return add.KeyCounter() > count; });
    }
    // The carriage return that ends the record is shown as "#".
    EXPECT_EQ(Text(add.m_hWnd, 2075), "+01250,+05700,3#");
    EXPECT_EQ(Text(add.m_hWnd, 1009), "3");
    PumpFor(300);
    EXPECT_TRUE(WriteWindowPng(sheet.m_hWnd, Shot("device_digitizer_add.png").c_str()));
    // Locals die in reverse order, pages before the sheet, so the window is closed while both
    // pages still exist.
    sheet.DestroyWindow();
  }
  {
    CKeySettingDlg keys;
    ASSERT_TRUE(keys.Create(CKeySettingDlg::IDD));
    keys.ShowWindow(SW_SHOW);
    PumpFor(500);
    EXPECT_TRUE(WriteWindowPng(keys.m_hWnd, Shot("device_key_setting.png").c_str()));
    keys.DestroyWindow();
  }

  // ---- the plotter sheet: each of its four pages
  {
    CPlotterSheet sheet("");
    CAdjustPlotter adjust;
    CModifyPlotter modify;
    CAddPlotter add;
    CDevConfigPage config;
    sheet.AddPage(&adjust);
    sheet.AddPage(&modify);
    sheet.AddPage(&add);
    sheet.AddPage(&config);
    ASSERT_TRUE(sheet.Create());
    PumpFor(300);
    const CString title = AfxLoadText(50500);
    ASSERT_TRUE(RunTool(server.Name(), std::string("search --sync --onlyvisible --name '") + title.GetString() + "'"));
    SetDlgItemText(adjust.m_hWnd, 2020, "99.80");
    SetDlgItemText(adjust.m_hWnd, 2021, "100.30");
    // Same order as the AddPage calls, because i picks both the page and the picture name.
    static const char* const kShots[] = {"device_plotter_adjust.png", "device_plotter_modify.png",
                                         "device_plotter_add.png", "device_config.png"};
    for (int i = 0; i < 4; ++i) {
      ASSERT_TRUE(sheet.SetActivePage(i));
      PumpFor(400);
      if (i == 1) {
        // The default plotter's empty parity and flow control show as "None".
        for (int id : {2063, 2064}) {
          SetupPages::ComboOn box(&modify, id);
          CString chosen;
          // With no selection GetCurSel is negative; chosen then stays empty and the comparison
          // fails instead of reading a bad index.
          if (box->GetCurSel() >= 0) box->GetLBText(box->GetCurSel(), chosen);
          EXPECT_EQ(chosen, "None") << "list " << id;
        }
      }
      EXPECT_TRUE(WriteWindowPng(sheet.m_hWnd, Shot(kShots[i]).c_str()));
    }
    sheet.DestroyWindow();
  }
  AfxSetTextSource(nullptr);
  PumpFor(100);
  // Runs after the sheets are destroyed and while server, a local, is still alive.
  ShutDownDisplay();
}

}  // namespace
