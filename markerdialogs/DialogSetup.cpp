#include "markerdialogs/DialogSetup.h"

#include "base/Folders.h"
#include "base/ParFile.h"
#include "markerdialogs/DialogFont.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/ui/Wnd.h"

void SetUpMarkerDialog(CWnd* dlg, CFont& font, int height, int caption, const DialogText* texts, size_t count) {
  const bool haveFont = CreateDialogFont(font, height);
  if (haveFont) dlg->SetFont(&font, TRUE);
  if (caption >= 0) dlg->SetWindowText(MarkerText(caption).GetString());
  for (size_t i = 0; i < count; ++i)
    if (CWnd* control = dlg->GetDlgItem(texts[i].id)) control->SetWindowText(MarkerText(texts[i].number).GetString());
  if (haveFont)
    for (CWnd* child = dlg->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
      child->SetFont(&font);
}

void ReleaseViewCaptures() {
  HWND held = ::GetCapture();
  if (held == nullptr) return;
  for (CWnd* bar : {g_markerWorkspace.GetAuxBar(), g_markerWorkspace.GetWaitingBar()}) {
    if (bar == nullptr || bar->m_hWnd == nullptr) continue;
    if (held == bar->m_hWnd || ::IsChild(bar->m_hWnd, held)) {
      ::ReleaseCapture();
      return;
    }
  }
}

void MarkerParPath(const char* name, char out[256]) {
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", out);
}
