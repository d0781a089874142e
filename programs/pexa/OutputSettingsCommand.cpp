#include "programs/pexa/OutputSettingsCommand.h"

#include "marker/MarkerFile.h"
#include "markerdialogs/OutputSettingsDlg.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "programs/pexa/MainFrame.h"

namespace pexa {

void OutputSettingsBody(CMainFrame& frame) {
  CMarkerLayer* layer = GetMarkerFile()->GetCurrentLayer();
  if (layer == nullptr) return;
  COutputSettingsDlg dlg(&frame);
  dlg.m_pLayer = layer;
  if (dlg.DoModal() != IDOK) return;
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  // Description, set count and note changed outside the undo history: the marker
  // still counts as changed.
  ws->NoteChange();
  ws->LoadOutputFlags();
  ws->RedrawAllViews();
}

}  // namespace pexa
