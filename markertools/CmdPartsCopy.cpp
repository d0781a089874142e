// Copying a picked group of pieces from the waiting pieces.
#include "markertools/CmdPartsCopy.h"

#include "base/BoundBox.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/CopyOptionsDlg.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerWorkspace.h"

namespace markertools {

CCmdPartsCopy::CCmdPartsCopy() : m_ask(AskWithDialog) { m_name = "CCmdPartsCopy"; }

bool CCmdPartsCopy::AskWithDialog(GroupCopyCounts& counts) {
  CCopyOptionsDlg dlg;
  if (dlg.DoModal() != IDOK) return false;
  for (int k = 0; k < 4; ++k) counts.counts[k] = dlg.m_nCount[k];
  counts.otherSizes = dlg.m_nOtherSizes;
  return true;
}

void CCmdPartsCopy::Act(CDevicePainter* ctx) {
  CBoundBox box;
  GetSelectionDrawBox(&box);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (m_selection.GetCount() < 2 || layer == nullptr || m_markerFile == nullptr) {
    InvalidateMarkerBox(box);
    Abort(ctx);
    return;
  }
  const int32_t bed = m_workspace != nullptr ? m_workspace->GetMainBed() : 1;
  GroupCopyCounts counts;
  const bool ok = m_ask && m_ask(counts);
  layer->CancelPending();
  if (ok) CopyGroupAllDirections(*m_markerFile, bed, m_selection, counts);
  CommitPendingStep(layer);
  InvalidateMarkerBox(box);
  RefreshAfterPieceEdit(m_workspace);
}

}  // namespace markertools
