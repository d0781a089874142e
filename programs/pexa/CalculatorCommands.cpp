/*
 * Copies figures of the current layer into a modal calculator dialog; without a layer the command
 * ends silently. Nothing is read back once the dialog closes, so what the user enters there does
 * not reach the layer.
 */
#include "programs/pexa/CalculatorCommands.h"

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/CalculatorDlgs.h"
#include "markerviews/MarkerGlobals.h"
#include "programs/pexa/MainFrame.h"

namespace pexa {

void FabricCalcBody(CMainFrame& frame) {
  const CMarkerLayer* layer = GetMarkerFile()->GetCurrentLayer();
  if (layer == nullptr) return;
  CFabricCalcDlg dlg(&frame);
  dlg.m_fWidth = layer->GetWidth();
  // Filled before DoModal, which returns only after the dialog has closed. The other two
  // calculators get the width alone.
  dlg.m_fUsedLength = layer->Beds().GetUsedLength();
  dlg.DoModal();
}

void DozenLengthCalcBody(CMainFrame& frame) {
  const CMarkerLayer* layer = GetMarkerFile()->GetCurrentLayer();
  if (layer == nullptr) return;
  CDozenLengthCalcDlg dlg(&frame);
  dlg.m_fWidth = layer->GetWidth();
  dlg.DoModal();
}

void YardsPerDozenCalcBody(CMainFrame& frame) {
  const CMarkerLayer* layer = GetMarkerFile()->GetCurrentLayer();
  if (layer == nullptr) return;
  CYardsPerDozenCalcDlg dlg(&frame);
  dlg.m_fWidth = layer->GetWidth();
  dlg.DoModal();
}

}  // namespace pexa
