// The text library as real windows under a private Xvfb: a key text typed with xdotool,
// the text attribute dialog opened from its "..." button and closed with OK, and the
// library's OK storing both files while it stays on the screen; then the digitizer
// program's set-up sheet with the tablet size group, its custom entry chosen from the
// keyboard. Pictures under the build folder (pictures/digitizer_textlib_*.png,
// pictures/digitizer_setup_size.png).
#include <gtest/gtest.h>

#include <string>

#include "devices/DevManager.h"
#include "devices/DigitizerPages.h"
#include "digitizer/DigiGlobals.h"
#include "digitizer/TextLibDlg.h"
#include "digitizer/TextLibFiles.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"
#include "platform/ui/tests/X11Session.h"
#include "shell/ProgramTexts.h"
#include "testkit/OutsideTool.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace uitest;

// Real key strokes and mouse clicks arrive as X events, so each action is followed by a wait that
// pumps messages until its effect shows. The library part and the set-up part share one display
// and one program folder but no windows.
TEST(TextLibraryX11Test, AKeyTextTypedAndEditedOnTheScreenIsStoredByOkAndTheSetUpShowsTheTabletSize) {
  VK_SKIP_WITHOUT_TOOL("xdotool");
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server;
  if (!server.Ready()) return;
  const CString saved = AfxGetResourceFolder();
  AfxSetResourceFolder(VK_VEKTAB_RESOURCES);
  LoadOwnTexts(VK_VEKTAB_RESOURCES "/vektabstr.edt");
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  {
    CDigitTextLibDlg library;
    ShowTextLibrary(library, nullptr);
    ASSERT_NE(library.GetSafeHwnd(), nullptr);
    const HWND h = library.GetSafeHwnd();
    ASSERT_TRUE(WaitShown(server.Name(), "Text Library"));
    HWND key1 = GetDlgItem(h, 1109);
    // xdotool types into whatever has the focus, so typing may start only when the edit has it.
    ASSERT_TRUE(ClickUntil(server.Name(), Middle(key1), [&] { return GetFocus() == key1; }));
    ASSERT_TRUE(RunTool(server.Name(), "type --delay 20 'FRONT'"));
    // Returns as soon as the text is complete; the limit only bounds a failing run.
    PumpFor(3000, [&] { return Text(h, 1109) == "FRONT"; });
    EXPECT_EQ(Text(h, 1109), "FRONT");

    // Key 2's "...": the attribute dialog on the screen, its text typed, OK.
    bool attrShown = false;
    DialogScript script;
    // Runs while the attribute dialog is open, inside the click on key 2's "..." button below. The
    // flag carries the result out, to be checked once the dialog is gone.
    script.Then([&](HWND attr) {
      attrShown = WaitShown(server.Name(), "Text input");
      HWND text = GetDlgItem(attr, 1089);
      if (!ClickUntil(server.Name(), Middle(text), [&] { return GetFocus() == text; })) return;
      RunTool(server.Name(), "type --delay 20 'BACK'");
      PumpFor(3000, [&] { return Text(attr, 1089) == "BACK"; });
      PumpFor(200);
      EXPECT_TRUE(WriteWindowPng(attr, PicturePath("pictures", "digitizer_textlib_attributes.png").c_str()));
      // The step ends with the dialog hidden, which lets the outer click see the script as done.
      ClickUntil(server.Name(), Middle(GetDlgItem(attr, IDOK)), [&] { return !IsWindowVisible(attr); });
    });
    ASSERT_TRUE(ClickUntil(server.Name(), Middle(GetDlgItem(h, 1120)), [&] { return script.Done(); }));
    EXPECT_TRUE(attrShown);
    PumpFor(2000, [&] { return Text(h, 1110) == "BACK"; });
    EXPECT_EQ(Text(h, 1110), "BACK");

    // Waits for the names file and then reads the key texts, so it relies on OK having written
    // "$$14602.par" by the time "$$14604.par" exists.
    ASSERT_TRUE(ClickUntil(server.Name(), Middle(GetDlgItem(h, IDOK)), [&] { return folder.Has("Par/$$14604.par"); }));
    EXPECT_TRUE(IsWindowVisible(h));
    PumpFor(200);
    EXPECT_TRUE(WriteWindowPng(h, PicturePath("pictures", "digitizer_textlib_library.png").c_str()));
    const std::string keys = folder.Read("Par/$$14602.par");
    ASSERT_EQ(keys.size(), kKeyTextsFileSize);
    SKeyTexts stored;
    ASSERT_EQ(ReadKeyTextsBytes({reinterpret_cast<const uint8_t*>(keys.data()), keys.size()}, stored), 0);
    EXPECT_EQ(TextRecordText(stored.records[0]), "FRONT");
    EXPECT_EQ(TextRecordText(stored.records[1]), "BACK");
    // Closed before the second part, which brings up its own windows on the same display.
    library.DestroyWindow();
  }
  {
    using namespace DigitizerFields;
    // Lets AfxLoadText find the program's own texts, such as the sheet's title 56054. It is taken
    // back below before those texts are freed.
    AfxSetTextSource(&OwnTextSource);
    CDevManager devices;
    devices.SelectPlotterKind(0);
    ASSERT_TRUE(devices.LoadDeviceFile());
    CDigitizer d;
    d.m_name = "Tablet A1";
    SetPort(d, "COM1");
    SetBaudRate(d, 9600);
    Set16(d, CDigitizer::kDataBits, 8);
    SetParity(d, "None");
    SetPrecision(d, 1000);
    SetDefaultAssignment(d);
    SetTabletSizeName(d, "A1");
    // Height first, then width: the width edit must show 61.00.
    SetTabletSize(d, 91.4f, 61.0f);
    devices.AddDigitizer(d);
    devices.m_userDigitizers = {"Tablet A1"};
    devices.SetCurrentDigitizer("Tablet A1");
    // Saved before the sheet exists, as neither page is handed `devices`.
    ASSERT_TRUE(devices.SaveDeviceFile());
    CDigitizerSheet sheet("");
    CDigitizerPage modify(SetupVariant::kDigitizerProgram);
    CAddDigitPage add(SetupVariant::kDigitizerProgram);
    sheet.AddPage(&modify);
    sheet.AddPage(&add);
    ASSERT_TRUE(sheet.Create());
    ASSERT_TRUE(WaitShown(server.Name(), AfxLoadText(56054).GetString()));
    EXPECT_EQ(Text(modify.m_hWnd, CDigitizerPage::kWidthEdit), "61.00");
    // The size list from the keyboard: Down to its last entry, the custom one.
    HWND sizes = GetDlgItem(modify.m_hWnd, CDigitizerPage::kSizeList);
    HWND height = GetDlgItem(modify.m_hWnd, CDigitizerPage::kHeightEdit);
    // The focus may land on a child window of the list instead of the list itself, so IsChild is
    // asked.
    ASSERT_TRUE(ClickUntil(server.Name(), Middle(sizes), [&] { return GetFocus() != nullptr && IsChild(sizes, GetFocus()); }));
    // More than one step is needed from A1 to the custom entry at the end. The height edit
    // becoming enabled is the sign that it was reached.
    RunTool(server.Name(), "key Down Down Down Down Down");
    PumpFor(3000, [&] { return IsWindowEnabled(height) != FALSE; });
    EXPECT_TRUE(IsWindowEnabled(height));
    // The custom entry starts empty and does not take over A1's 91.4.
    EXPECT_EQ(Text(modify.m_hWnd, CDigitizerPage::kHeightEdit), "");
    PumpFor(200);
    EXPECT_TRUE(WriteWindowPng(sheet.m_hWnd, PicturePath("pictures", "digitizer_setup_size.png").c_str()));
    // The windows go while both page objects are still alive; those are destroyed only at the end
    // of the block.
    sheet.DestroyWindow();
    AfxSetTextSource(nullptr);
  }
  FreeOwnTexts();
  AfxSetResourceFolder(saved.GetString());
  PumpFor(100);
  // The display is closed here while its X server still runs, since `server` is destroyed only
  // when the test returns.
  ShutDownDisplay();
}

}  // namespace
