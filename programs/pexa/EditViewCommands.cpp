/*
 * Changes the current layer through recorded steps, and steers the main view and the help without
 * touching the layer. The layer bodies choose their pieces or marks first, return when there is
 * nothing to do, and otherwise record their actions inside RunLayerStep, so that each command is
 * one step. Taking a piece off the fabric is two records, its bed set to 0 and its style piece's
 * count lowered by one. The view bodies install a tool or walk the document's command history,
 * which is separate from the layer's steps.
 */
#include "programs/pexa/EditViewCommands.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/BoundBox.h"
#include "base/Folders.h"
#include "marker/LayerAction.h"
#include "marker/LayerBeds.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/StyleActions.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerViewTools.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaDoc.h"
#include "markerviews/PexaView.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/MainFrame.h"
#include "programs/pexa/PexaApp.h"
#include "shell/ProgramHelp.h"

namespace pexa {

namespace {

// The piece off the fabric (bed 0) and, when it has a style piece, one fewer placed
// of its side and set kind in the layer.
void RecordRetract(CMarkerLayer& layer, CPlacedPiece* piece) {
  auto retract = std::make_unique<CPieceReturnAction>();
  retract->m_bed = 0;
  layer.RecordPieceAction(piece, std::move(retract));
}

void RecordCountDown(CMarkerLayer& layer, CPlacedPiece* piece) {
  CStylePiece* stylePiece = piece->GetStylePiece();
  // A piece without a style piece has no count to lower; its retraction alone is recorded.
  if (stylePiece == nullptr) return;
  CMarkerFile* file = GetMarkerFile();
  const int32_t layerNumber = file->GetCurrentLayerNumber();
  const CMarkerStyle* style = file->FindStyle(piece->GetStyleNumber());
  // The set flag is looked up by layer, size and set number; when the style is not found, 0 stands
  // in and the count is still recorded.
  const int32_t setFlag = style ? style->GetSetFlag(layerNumber, piece->GetSizeNumber(), piece->GetSetNumber()) : 0;
  auto count = std::make_unique<CMarkerAction83>();
  // The last field is a difference, not a new total: -1 takes one placed piece away.
  count->SetFields(layerNumber, setFlag, piece->GetSide(), -1);
  layer.RecordStylePieceAction(stylePiece, std::move(count));
}

// Call this only inside a RunLayerStep body, since it records into the open step. Passing the same
// piece twice would lower its count twice.
void Retract(CMarkerLayer& layer, CPlacedPiece* piece) {
  RecordRetract(layer, piece);
  RecordCountDown(layer, piece);
}

struct UsedArea {
  float rect[4];
};
// The used part of the fabric: (0, 0) to (used length, width).
UsedArea UsedAreaOf(const CMarkerLayer& layer) {
  return UsedArea{{0.0f, 0.0f, layer.Beds().GetUsedLength(), layer.GetWidth()}};
}

// The pieces on a bed whose box does not meet the used part of the fabric.
int SelectWaitingOutside(const CMarkerLayer& layer, const UsedArea& area, CPlacedPieceList& waiting) {
  const float* rect = area.rect;
  CPlacedPieceList onBeds;
  // Only pieces on a bed are candidates, so a piece already retracted to bed 0 is not found again.
  CLayerQueries(layer).SelectPieces(CPlacedPiece::kCritOnBed, 1, onBeds, 1);
  return onBeds.SelectInRect(rect, waiting, 0);
}

int SelectWaiting(const CMarkerLayer& layer, CPlacedPieceList& waiting) {
  return SelectWaitingOutside(layer, UsedAreaOf(layer), waiting);
}

// The pieces inside the band on `bed` (-1: all beds) off the fabric: every retract
// first, then every count.
void RetractInsideWidth(int32_t bed) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return;
  CPlacedPieceList inside, outside;
  CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, bed);
  // An empty selection returns before RunLayerStep, so the command leaves no empty step to undo.
  if (inside.GetCount() == 0) return;
  // The lists are complete before the step opens: retracting changes a piece's bed, which would
  // change the answer of a search made halfway.
  RunLayerStep(*layer, [&inside](CMarkerLayer& l) {
    for (int i = 0; i < inside.GetCount(); ++i) RecordRetract(l, inside.GetAt(i));
    for (int i = 0; i < inside.GetCount(); ++i) RecordCountDown(l, inside.GetAt(i));
    return true;
  });
}

CPexaDoc* MainDocument(CMainFrame& frame) {
  CPexaView* view = frame.GetMainView();
  // Null when there is no main view; the callers test the result before they use the history.
  return view != nullptr ? view->GetPexaDoc() : nullptr;
}

std::string ProgramFolder() {
  // The application's own program folder wins when it is set; with another application class or an
  // empty folder the general folder 0 is used.
  if (auto* app = dynamic_cast<CPexaApp*>(AfxGetApp()); app != nullptr && !app->m_programFolder.IsEmpty())
    return static_cast<const char*>(app->m_programFolder);
  return g_folders.Path(0);
}

constexpr const char* kHelpSubject = "the marker program";

}  // namespace

// ---- retracting

void RetractAllBody(CMainFrame&) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return;
  // The used area as it is before anything leaves the fabric.
  const UsedArea area = UsedAreaOf(*layer);
  CPlacedPieceList inside, outside, waiting;
  CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, -1);
  SelectWaitingOutside(*layer, area, waiting);
  // Both lists must be empty to stop here: with nothing in the band but one piece waiting beside
  // it, the step still runs.
  if (inside.GetCount() == 0 && waiting.GetCount() == 0) return;  // nothing to commit
  RunLayerStep(*layer, [&inside, &area](CMarkerLayer& l) {
    for (int i = 0; i < inside.GetCount(); ++i) Retract(l, inside.GetAt(i));
    // The pieces still on a bed after the band was emptied: those waiting beside it.
    CPlacedPieceList rest;
    // Searched again instead of using the earlier waiting list. A piece inside the width but
    // beyond the used length could be in both lists; by now it is on bed 0 and drops out, so its
    // count goes down once. The area saved beforehand is needed because the used length may shrink
    // as the band empties.
    SelectWaitingOutside(l, area, rest);
    for (int i = 0; i < rest.GetCount(); ++i) Retract(l, rest.GetAt(i));
    // The matches are released for both groups in one call, after the retractions and within the
    // same step.
    CPlacedPieceList retracted;
    for (int i = 0; i < inside.GetCount(); ++i) retracted.Append(inside.GetAt(i));
    for (int i = 0; i < rest.GetCount(); ++i) retracted.Append(rest.GetAt(i));
    // Pieces off the fabric hold no plaid match.
    l.ReleaseMatchesOfPieces(retracted);
    return true;
  });
}

void RetractPlacedBody(CMainFrame&) { RetractInsideWidth(-1); }

void RetractShownBedBody(CMainFrame&) { RetractInsideWidth(GetMarkerWorkspace()->GetMainBed()); }

void RetractWaitingBody(CMainFrame&) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return;
  CPlacedPieceList waiting;
  if (SelectWaiting(*layer, waiting) == 0) return;
  RunLayerStep(*layer, [&waiting](CMarkerLayer& l) {
    for (int i = 0; i < waiting.GetCount(); ++i) Retract(l, waiting.GetAt(i));
    return true;
  });
}

// ---- the fabric width and the length marks

void CutFabricWidthBody(CMainFrame&) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return;
  CPlacedPieceList inside, outside;
  CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, GetMarkerWorkspace()->GetMainBed());
  float top = 0.0f;
  // Keeps the highest upper edge: boxes ending at 1.20, 1.45 and 0.90 give 1.45.
  for (int i = 0; i < inside.GetCount(); ++i) top = std::max(top, inside.GetAt(i)->GetBoundingBox().ymax);
  // This also covers an empty bed, where top stays 0 and would otherwise make a fabric without
  // width.
  if (top < 0.01f) return;
  RunLayerStep(*layer, [top](CMarkerLayer& l) {
    auto size = std::make_unique<CFabricSizeAction>();
    size->m_width = top;
    // The action carries both sizes, so the present length is passed along to keep it unchanged.
    size->m_length = l.GetLength();
    // RecordLayerAction returns 0 on success, which becomes true for RunLayerStep.
    return l.RecordLayerAction(&l, std::move(size)) == 0;
  });
}

void DeleteAllLengthMarksBody(CMainFrame& frame) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return;
  const int count = layer->GetLengthMarkCount();
  if (count <= 0) return;
  RunLayerStep(*layer, [count](CMarkerLayer& l) {
    // Mark numbers start at 1 and close up after a deletion. With three marks, 3, 2, 1 stay valid;
    // counting upwards, number 3 would no longer exist after the first removal.
    for (int k = count; k >= 1; --k) {
      auto remove = std::make_unique<CDeleteLengthMarkAction>();
      remove->m_index = k;
      // The first mark that cannot be recorded ends the loop and reports failure for the whole
      // step.
      if (l.RecordLayerAction(&l, std::move(remove)) != 0) return false;
    }
    return true;
  });
  if (CPexaView* view = frame.GetMainView()) view->Invalidate(TRUE);
}

// ---- the view

void ZoomInBody(CMainFrame& frame) { InstallMarkerViewTool(frame.GetMainView(), kToolZoomWindow); }
void ZoomOutBody(CMainFrame& frame) { InstallMarkerViewTool(frame.GetMainView(), kToolZoomOut); }
void FitWidthBody(CMainFrame& frame) { InstallMarkerViewTool(frame.GetMainView(), kMarkerZoomNormal); }
void FitLengthBody(CMainFrame& frame) { InstallMarkerViewTool(frame.GetMainView(), kMarkerZoomAll); }

void PreviousViewBody(CMainFrame& frame) {
  // This is the document's history of view commands, where CMainFrame::OnScroll puts its scrolls;
  // going back one view undoes no change to the pieces.
  if (CPexaDoc* doc = MainDocument(frame)) doc->GetCommandHistory().Undo(1);
}

void NextViewBody(CMainFrame& frame) {
  if (CPexaDoc* doc = MainDocument(frame)) doc->GetCommandHistory().Redo(1);
  // The redraw runs even when there is no document and nothing was redone.
  GetMarkerWorkspace()->RedrawAllViews();
}

void RedrawBody(CMainFrame&) { GetMarkerWorkspace()->RedrawAllViews(); }

// ---- help

void HelpFileBody(CMainFrame&) { OpenProgramHelp(HelpTarget::kHelpFile, ProgramFolder(), kHelpSubject); }
void HelpProgramBody(CMainFrame&) { OpenProgramHelp(HelpTarget::kHelpProgram, ProgramFolder(), kHelpSubject); }
void ForumPageBody(CMainFrame&) { OpenProgramHelp(HelpTarget::kForumPage, ProgramFolder(), kHelpSubject); }

}  // namespace pexa
