#include "programs/pexa/SettingsCommands.h"

#include "base/UnitSetting.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/PexaView.h"
#include "platform/sys/MessageBox.h"
#include "programs/pexa/MainFrame.h"
#include "shell/AttrSheet.h"

namespace pexa {

namespace {
constexpr int kRestartText = 40680;
}

void SystemSettingsBody(CMainFrame& frame) {
  CFontPage::MarkerForm form;
  form.backColor = ReadViewBackground();
  form.largeIcon = [&frame](bool) {
    if (frame.m_toolBar.GetSafeHwnd() == nullptr) return;
    frame.m_toolBar.RebuildImages();
    frame.RecalcLayout();
  };
  CAttrSheet sheet("", &frame);
  CFontPage page(g_unitSetting, form);
  page.m_sysFontTarget = &g_systemFont;
  sheet.AddPage(&page);
  if (sheet.DoModal() != IDOK) return;
  AfxMessageBox(MarkerText(kRestartText).GetString(), MB_OK);
}

}  // namespace pexa
