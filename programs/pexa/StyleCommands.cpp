#include "programs/pexa/StyleCommands.h"

#include "base/Folders.h"
#include "marker/MarkerFile.h"
#include "markerdialogs/PexaModFileDlg.h"
#include "markerfiles/StyleReplace.h"
#include "markerfiles/TempLayerFiles.h"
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
  if (markerfiles::ReplaceStylePattern(*file, dlg.m_nStyleIndex, path.GetString()) != 0) return;
  DeleteTempLayerFiles(g_folders.Path(CDataFolders::kPar));
  file->ClearAllHistory();
  SetCurrentMarkerPath("");
  frame.SetMainTitle("Pexa");
  GetMarkerWorkspace()->RedrawAllViews();
  frame.ResetPartTable();
}

}  // namespace pexa
