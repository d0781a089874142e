#include "programs/pexa/AutoMarkCommands.h"

#include <cstdlib>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "draw/DevicePainter.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/AutoMarkDlg.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "nesting/AutoMarkEngine.h"
#include "nesting/NestRun.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "programs/pexa/Dispatcher.h"

namespace pexa {

int ReadAutoMarkChoice() {
  char path[kPathBufferSize] = {};
  BuildFilePath("AutoMark", g_folders.Path(CDataFolders::kPar), ".ini", path);
  char value[20] = {};
  GetPrivateProfileString("Pexa", "Auto", "0", value, sizeof value, path);
  return std::atoi(value);
}

PieceDrawParams NestingDrawParams(const CMarkerWorkspace& ws, CDevicePainter* painter) {
  PieceDrawParams p;
  p.painter = painter;
  p.regionOutline = ws.GetDisplayOption(CMarkerWorkspace::kSourceOutline);
  p.entityForm = ws.GetDisplayOption(CMarkerWorkspace::kSolidMarking);
  p.colorBasis = ws.GetColourMode();
  p.fillWithPieceColor = ws.GetDisplayOption(CMarkerWorkspace::kSolidFill);
  const auto* view = dynamic_cast<const CPexaView*>(ws.GetMainView());
  p.scheme = static_cast<int16_t>(view != nullptr ? view->GetDrawMode() : 1);
  return p;
}

namespace {

// Nests the main view's bed; `withWaiting` hands the pieces on no bed to the
// dialog's engine too (the internal engine takes them either way).
void Nest(bool withWaiting) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  CMarkerFile* file = GetMarkerFile();
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (ws == nullptr || file == nullptr || layer == nullptr) return;
  layer->CancelPending();
  const int choice = ReadAutoMarkChoice();
  CDevicePainter* painter = ws->GetMainPainter();
  const PieceDrawParams params = NestingDrawParams(*ws, painter);
  const int bed = ws->GetPainterBed(painter);
  if (choice == 0) {
    nesting::RunInternalNesting(painter != nullptr ? &params : nullptr, *file, bed, *layer, 1);
  } else {
    CAutoMarkEngine job;
    nesting::PrepareAutoMarkJob(job, *file, bed, withWaiting);
    job.draw = painter != nullptr ? &params : nullptr;
    job.workers = 0;  // the machine's threads; the layout is the serial one
    // A copy of the marker as it was, in case the run is to be undone by hand.
    char copy[kPathBufferSize] = {};
    BuildFilePath("Auto", g_folders.Path(CDataFolders::kPar), ".Pxm", copy);
    if (file->SaveFile(copy) != 0) AfxMessageBox("bFile f", MB_OK);
    CAutoMarkDlg dialog;
    dialog.SetJob(&job);
    dialog.DoModal();
  }
  // The lengthening is part of the nesting's step, so one undo takes both back.
  nesting::LengthenToUsedLength(*layer, bed);
  layer->CommitStep();
  ws->NoteChange();
  ws->RedrawAllViews();
  if (painter != nullptr) ws->ReleasePainter(painter);
  ws->UpdateInfoPanel();
}

}  // namespace

void AutoNestBody(CMainFrame&) { Nest(true); }

void AutoNestBedBody(CMainFrame&) { Nest(false); }

void HalfAutoPlacementBody(CMainFrame&) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (ws == nullptr) return;
  int16_t word = ws->IsHalfAutoPlacement() ? 1 : 0;
  ToggleOptionFile("PexaAutoMark", word);
  ws->SetHalfAutoPlacement(word != 0);
}

}  // namespace pexa
