#include "programs/pexa/MarkerSetupCommands.h"

#include <string>

#include "base/Folders.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerfiles/TempLayerFiles.h"
#include "markersetup/MarkerSetupDlg.h"
#include "markersetup/SetUpMerge.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "platform/sys/MessageBox.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/MainFrame.h"
#include "programs/pexa/MarkerFileCommands.h"

namespace pexa {

namespace {

constexpr float kNewFabricWidth = 120.0f, kNewFabricLength = 1000.0f;

// The dialog's Open replaces the marker through the frame's marker open.
void LinkOpen(CMarkerSetupDlg& dlg, CMainFrame& frame) {
  dlg.SetMarkerOpener([&frame](const char* path, std::string* error) { return OpenMarkerFile(frame, path, error); });
}

// Every layer's figures worked out again from its pieces.
void RecomputeLayers(CMarkerFile& file) {
  file.RebuildAllMatchRecords();
  for (int i = 0; i < file.GetLayerCount(); ++i)
    if (CMarkerLayer* layer = file.GetLayer(i)) layer->Beds().RecalcStatistics();
}

// The marker's content was replaced: selectors, the part table and every view.
void ResetWindows(CMainFrame& frame) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  ws->RefreshSelectors();
  frame.RefreshPartTable();
  frame.ResetPartTable();
  if (CPexaView* view = frame.GetMainView()) view->FitToExtent();
  if (CMarkerViewPort* aux = frame.GetAuxView()) aux->FitPort(0);
  if (CMarkerViewPort* waiting = frame.GetWaitingView()) waiting->FitPort(0);
  ws->RedrawAllViews();
  ws->UpdateInfoPanel();
}

// Close or Modify: what the dialog's Save, Open or merge changed shows. The styles may
// have been replaced (a merge makes new ones), so the part table and the waiting view
// are built again before anything paints.
void RefreshAfterClose(CMainFrame& frame) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  ws->RefreshSelectors();
  frame.RefreshPartTable();
  frame.ResetPartTable();
  ws->RedrawAllViews();
  if (CMarkerViewPort* aux = frame.GetAuxView()) aux->FitPort(0);
}

void DeleteSlotFiles() { DeleteTempLayerFiles(g_folders.Path(CDataFolders::kPar)); }

// After the styles were given to the marker: pieces linked, the first fabric in use
// and the first style current, the figures worked out.
void SettleMarker(CMarkerFile& file) {
  file.LinkPieces();
  const int first = file.GetFirstUsedLayerNumber();
  file.SetCurrentLayerNumber(first >= 1 ? first : 1);
  file.SetCurrentStyleIndex(0);
  RecomputeLayers(file);
}

}  // namespace

void NewMarkerBody(CMainFrame& frame) {
  if (AfxMessageBox(MarkerText(kTextNewMarker).GetString(), MB_YESNO) != IDYES) return;
  CMarkerFile* file = GetMarkerFile();
  file->Reset();
  file->CreateLayers(CMarkerFile::kMaxLayers, kNewFabricWidth, kNewFabricLength);
  ResetWindows(frame);
  CMarkerSetupDlg dlg(&frame);
  LinkOpen(dlg, frame);
  dlg.EmptyStyles();
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK || result == CMarkerSetupDlg::kModify) {
    DeleteSlotFiles();
    AddSetUpStylesToMarker(*file, dlg.GetStyles());
    SettleMarker(*file);
    ResetWindows(frame);
  } else {
    RefreshAfterClose(frame);
  }
  SetCurrentMarkerPath("");
  frame.SetMainTitle(MarkerWindowTitle(""));
  dlg.EmptyStyles();
  GetMarkerWorkspace()->RedrawAllViews();
}

void PieceSettingsBody(CMainFrame& frame) {
  CMarkerFile* file = GetMarkerFile();
  // A marker without layers (none made or opened yet) has no pieces to set up: New,
  // Modify and Save would all be refused.
  if (file == nullptr || file->GetLayerCount() == 0) return;
  CMarkerSetupDlg dlg(&frame);
  LinkOpen(dlg, frame);
  dlg.EmptyStyles();
  dlg.TakeStylesOf(*file);
  const INT_PTR result = dlg.DoModal();
  if (result == IDOK) {
    DeleteSlotFiles();
    file->Clear();
    AddSetUpStylesToMarker(*file, dlg.GetStyles());
    SettleMarker(*file);
    ResetWindows(frame);
  } else if (result == CMarkerSetupDlg::kModify) {
    DeleteSlotFiles();
    file->ClearAllHistory();
    const std::vector<int16_t>& reloaded = dlg.GetReloadedFlags();
    markersetup::MergeSetUpIntoMarker(*file, dlg.GetStyles(), static_cast<int>(reloaded.size()), reloaded.data());
    file->LinkPieces();
    file->SetCurrentLayerNumber(1);
    file->SetCurrentStyleIndex(0);
    RecomputeLayers(*file);
    RefreshAfterClose(frame);
  } else {
    RefreshAfterClose(frame);
  }
  dlg.EmptyStyles();
}

}  // namespace pexa
