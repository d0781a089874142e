/*
 * Runs three edits of the open marker that share one course: fetch the marker, let a modal dialog
 * collect the choices, pass them to the library routine that does the work, then bring the views
 * up to date. A missing marker or a cancelled dialog ends a command before the marker is touched.
 * They differ in how they treat undo: replacing a pattern clears the history, while the block copy
 * commits one step on the current layer.
 */
#include "programs/pexa/StyleCommands.h"

#include <vector>

#include "base/Folders.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/BlockCopyDlg.h"
#include "markerdialogs/PexaModFileDlg.h"
#include "markerdialogs/SizeSetsDlg.h"
#include "markerfiles/StyleReplace.h"
#include "markerfiles/TempLayerFiles.h"
#include "markertools/BlockCopy.h"
#include "markertools/SelectionTools.h"
#include "markertools/SizeSets.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "programs/pexa/MainFrame.h"

namespace pexa {

void FileReplaceBody(CMainFrame& frame) {
  CMarkerFile* file = GetMarkerFile();
  if (file == nullptr || file->GetStyleCount() < 1) return;
  CPexaModFileDlg dlg(file, &frame);
  if (dlg.DoModal() != IDOK) return;
  const CString path = dlg.GetPathName();
  // Any result but 0 counts as failure and leaves the slots, the history, the path and the title
  // as they were.
  if (markerfiles::ReplaceStylePattern(*file, dlg.m_nStyleIndex, path.GetString()) != 0) return;
  DeleteTempLayerFiles(g_folders.Path(CDataFolders::kPar));
  file->ClearAllHistory();
  SetCurrentMarkerPath("");
  frame.SetMainTitle("Pexa");
  GetMarkerWorkspace()->RedrawAllViews();
  frame.ResetPartTable();
}

void SizeSetsBody(CMainFrame& frame) {
  CMarkerFile* file = GetMarkerFile();
  if (file == nullptr) return;
  CSizeSetsDlg dlg(file, &frame);
  if (dlg.DoModal() != IDOK || dlg.m_changes.empty()) return;
  std::vector<markertools::SizeSetRow> rows;
  for (const CSizeSetsDlg::Change& c : dlg.m_changes) rows.push_back({c.style, c.layer, c.size, c.kind, c.count});
  const int added = markertools::AddSizeSets(*file, static_cast<int>(rows.size()), rows.data());
  const int removed = markertools::RemoveSizeSets(*file, static_cast<int>(rows.size()), rows.data());
  // The results are tested as status codes, not counts, and one 0 is enough: 0 and 3 refresh the
  // views, 2 and 3 do not.
  if (added == 0 || removed == 0) {
    GetMarkerWorkspace()->RedrawAllViews();
    markertools::RefreshAfterPieceEdit(GetMarkerWorkspace());
  }
}

void BlockCopyBody(CMainFrame& frame) {
  CMarkerFile* file = GetMarkerFile();
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  CMarkerLayer* layer = file != nullptr ? file->GetCurrentLayer() : nullptr;
  if (layer == nullptr || ws == nullptr) return;
  CBlockCopyDlg dlg(&frame);
  if (dlg.DoModal() != IDOK) return;
  // Drops whatever was still pending, so that the step committed below holds the copy alone.
  layer->CancelPending();
  CDevicePainter* ctx = ws->GetMainPainter();
  const int result = markertools::CopyBlockRepeated(*file, ws->GetMainBed(), ctx, dlg.m_direction, dlg.m_mode,
                                                     dlg.m_flip, dlg.m_noSlide);
  // Given back before the result is tested, so the failure path releases the painter too.
  if (ctx != nullptr) ws->ReleasePainter(ctx);
  if (result != 0) {
    // Takes back what the failed copy may have left pending; no step is committed.
    layer->CancelPending();
    return;
  }
  layer->CommitStep();
  layer->Beds().RecalcStatistics();
  ws->RedrawAllViews();
  markertools::RefreshAfterPieceEdit(ws);
}

}  // namespace pexa
