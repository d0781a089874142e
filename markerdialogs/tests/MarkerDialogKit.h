// What the marker dialogs' tests share: the headless display on a private program
// folder with the marker program's laid-out resources (templates, pictures, texts),
// message boxes answered without showing, and the display unit and marker put back.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/UnitSetting.h"
#include "marker/MarkerFile.h"
#include "markerviews/MarkerGlobals.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "testkit/ScopedProgramFolder.h"

namespace markerdialogs_test {

class MarkerDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    saved = AfxGetResourceFolder();
    AfxSetResourceFolder(VK_PEXA_RESOURCES);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    unit = g_unitSetting.GetUnit();
  }
  void TearDown() override {
    g_unitSetting.SetUnit(unit);
    g_markerFile.Reset();
    AfxSetResourceFolder(saved.GetString());
    MessageBoxHook::Reset();
  }
  static std::vector<std::string> Entries(CComboBox& box) {
    std::vector<std::string> out;
    for (int i = 0; i < box.GetCount(); ++i) {
      CString text;
      box.GetLBText(i, text);
      out.emplace_back(text.GetString());
    }
    return out;
  }
  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  CString saved;
  int unit = kUnitCM;
};

// The buttons, check boxes and radio buttons of a dialog whose text is wider than the
// room their control leaves it (a push button's raised frame; the 13-pixel mark and its
// gap of a check box or radio button), each as "id: text"; controls without size (kept
// hidden by their dialog) are left out.
inline std::vector<std::string> CutLabels(HWND dialog) {
  std::vector<std::string> cut;
  for (HWND c = ::GetWindow(dialog, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
    CString cls;
    if (!GetClassName(c, &cls) || cls.CompareNoCase("Button") != 0) continue;
    const DWORD type = static_cast<DWORD>(::GetWindowLongPtr(c, GWL_STYLE)) & BS_TYPEMASK;
    int frame = 0;
    switch (type) {
      case BS_PUSHBUTTON: frame = 4; break;
      case BS_DEFPUSHBUTTON: frame = 6; break;
      case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE:
      case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: frame = 13 + 4; break;
      default: continue;
    }
    CRect r;
    ::GetClientRect(c, &r);
    if (r.Width() <= 0 || r.Height() <= 0) continue;
    char text[256] = {};
    ::GetWindowText(c, text, sizeof text);
    CWnd* control = CWnd::FromHandle(c);
    CClientDC dc(control);
    CFont* old = dc.SelectObject(control->GetFont());
    const int width = dc.GetTextExtent(text).cx;
    dc.SelectObject(old);
    if (width > r.Width() - frame) cut.push_back(std::to_string(::GetDlgCtrlID(c)) + ": " + text);
  }
  return cut;
}

}  // namespace markerdialogs_test
