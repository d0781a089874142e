#include "programs/pexa/FabricSetUp.h"

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markersetup/FabricTableDlg.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/ui/Controls.h"
#include "programs/pexa/MainFrame.h"

namespace pexa {

void FabricSetUpBody(CMainFrame& frame) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  CMarkerFile* file = GetMarkerFile();
  // A marker without layers (none made or opened yet) has no fabrics to set up.
  if (ws == nullptr || file == nullptr || file->GetLayerCount() == 0) return;
  CComboBox* selector = ws->GetLayerSelector();
  int kept = selector != nullptr ? selector->GetCurSel() : 0;
  if (kept < 1) kept = 0;
  CFabricTableDlg dlg(&frame);
  if (dlg.DoModal() != IDOK) return;
  int used = 0;
  if (selector != nullptr) selector->ResetContent();
  for (int i = 0; i < file->GetLayerCount(); ++i) {
    const CMarkerLayer* layer = file->GetLayer(i);
    if (layer == nullptr || layer->IsInUse() != 1) continue;
    CString name;
    layer->GetName(name);
    if (selector != nullptr) selector->AddString(name);
    ++used;
  }
  const bool stays = kept < used;
  if (!stays) kept = 0;
  if (selector != nullptr) selector->SetCurSel(kept);
  ws->SelectUsedLayer(kept);
  // The auxiliary view shows a bed of the fabric now current: one beyond its beds
  // falls back to the first, as it does with another fabric.
  const CMarkerLayer* current = file->GetCurrentLayer();
  if (!stays || current == nullptr || ws->GetAuxBed() > current->GetBedCount()) ws->SetAuxBed(1);
  ws->FitAllViews();
  ws->UpdateInfoPanel();
}

}  // namespace pexa
