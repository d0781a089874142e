// The marker commands that switch display and placement options, show and hide the
// frame's bars and panels, the preview, the cut information, the alignment lines and
// the two colour choosers. Each option lives in its own one-word ".par" file of the
// Par folder, written at once, so it lasts to the next run.
#pragma once
#include <cstdint>

namespace pexa {

class CMainFrame;

// The one-word toggles: rotation lock, flip lock, overlap, gap beyond the selvedge,
// solid fill, solid marking and the source outline.
void RotationLockBody(CMainFrame& frame);
void FlipLockBody(CMainFrame& frame);
void OverlapBody(CMainFrame& frame);
void GapBeyondSelvedgeBody(CMainFrame& frame);
void SolidFillBody(CMainFrame& frame);
void SolidMarkingBody(CMainFrame& frame);
void SourceOutlineBody(CMainFrame& frame);

// The grid and the two plaid matchings. The matchings exclude each other: switching
// one on switches the other off, and both files are written so that the next start
// does not find both on.
void GridShownBody(CMainFrame& frame);
void MatchToFabricBody(CMainFrame& frame);
void MatchToPieceBody(CMainFrame& frame);

// The alignment lines, drawn in exclusive-or: a second switch removes them.
void HorizontalLinesBody(CMainFrame& frame);
void VerticalLineBody(CMainFrame& frame);

// The docking bars and the status bar shown when hidden and hidden when shown.
void PartTableBarBody(CMainFrame& frame);
void AuxBarBody(CMainFrame& frame);
void WaitingBarBody(CMainFrame& frame);
void StatusBarBody(CMainFrame& frame);
// The statistics panel and the file quick-select bar, with their shown words.
void StatisticsPanelBody(CMainFrame& frame);
void FileQuickBarBody(CMainFrame& frame);

// Preview mode with the scale bar; the cut information on the pieces.
void PreviewBody(CMainFrame& frame);
void CutInfoBody(CMainFrame& frame);

// The colour choosers: the piece colours ("$$PexaPartColor", 50 values, the first 16
// the chooser's custom colours) and the grid colours ("$$Pexagridcolor", 16).
void PieceColoursBody(CMainFrame& frame);
void GridColoursBody(CMainFrame& frame);

}  // namespace pexa
