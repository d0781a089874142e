/*
 * Runs three modal dialogs on the global marker; their results are not looked at, and nothing is
 * redrawn here afterwards.
 */
#include "programs/pexa/MarkerPlanCommands.h"

#include "marker/MarkerFile.h"
#include "markerdialogs/MarkerPlansDlg.h"
#include "markerdialogs/MaterialUsageDlg.h"
#include "markerdialogs/MultiFabricPrint.h"
#include "markerviews/MarkerGlobals.h"
#include "programs/pexa/MainFrame.h"

namespace pexa {

void MarkerPlansBody(CMainFrame& frame) {
  CMarkerFile* file = GetMarkerFile();
  if (file->GetCurrentLayer() == nullptr) return;
  CMarkerPlansDlg dlg(file, &frame);
  dlg.DoModal();
}

void MultiFabricPrintBody(CMainFrame& frame) {
  CMarkerFile* file = GetMarkerFile();
  // Without a current layer the command ends silently, before the dialog is built.
  if (file->GetCurrentLayer() == nullptr) return;
  CMultiFabricPrintDlg dlg(file, &frame);
  dlg.DoModal();
}

void MaterialUsageBody(CMainFrame& frame) {
  // No current layer is required here, unlike the other two commands.
  CMaterialUsageDlg dlg(&frame.m_usageSheet, GetMarkerFile(), &frame);
  dlg.DoModal();
}

}  // namespace pexa
