/*
 * Builds two property sheets as locals, wires their pages to the main frame and runs them modally.
 * The callbacks hold the frame by reference, which works because it outlives both calls.
 */
#include "programs/pexa/SettingsCommands.h"

#include "base/UnitSetting.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/PexaView.h"
#include "platform/sys/MessageBox.h"
#include "programs/pexa/MainFrame.h"
#include "shell/AttrSheet.h"
#include "shell/ContextPage.h"
#include "shell/CustomizeSheet.h"

namespace pexa {

namespace {
constexpr int kRestartText = 40680;
}

void SystemSettingsBody(CMainFrame& frame) {
  CFontPage::MarkerForm form;
  form.backColor = ReadViewBackground();
  // The layout is worked out after the images are rebuilt, since a new button size can change the
  // room the bar takes. Without a tool-bar window there is nothing to rebuild.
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

void CustomizeBody(CMainFrame& frame) {
  CCustomizeSheet sheet("", &frame);
  sheet.m_contextPageOnly = true;
  CContextPage page;
  page.m_module = CContextPage::kMarkerModule;
  page.m_relabel = [&frame](CMenu& menu, int) { frame.RelabelMenu(&menu); };
  sheet.AddPage(&page);
  // The result is not looked at: nothing further happens here on OK or Cancel.
  sheet.DoModal();
}

}  // namespace pexa
