// The marker commands that start an interactive tool on the main view's stack.
#pragma once

namespace pexa {

class CMainFrame;

// The piece measuring tool: each click shows the piece under it in the selected-piece
// bar, which is shown while the tool runs.
void MeasurePieceBody(CMainFrame& frame);
// The cut of one piece along a line a typed distance before its bed's used end.
void CutPieceByLineBody(CMainFrame& frame);
// The distance grid following the pointer, and the distance line from a clicked point.
void DistanceGridBody(CMainFrame& frame);
void DistanceLineBody(CMainFrame& frame);
// The nudge by arrow keys; the active view takes the keyboard first.
void NudgeBody(CMainFrame& frame);
// The arrow-key slides to contact.
void SlideByKeysBody(CMainFrame& frame);
// The selected pieces taken out of the marker.
void DeletePiecesBody(CMainFrame& frame);
// One piece cut along the line drawn in the piece cut dialog.
void CutPieceBody(CMainFrame& frame);
// The group copy: a picked group copied from the waiting pieces as the dialog asks.
void GroupCopyBody(CMainFrame& frame);
// The pieces past a pressed position moved along the fabric by a clicked or typed length.
void SeparateRightBody(CMainFrame& frame);
// The four gaps kept around a clicked piece.
void PieceGapBody(CMainFrame& frame);
// One piece turned freely about a picked centre.
void FreeRotationBody(CMainFrame& frame);
// A cut piece put back together from its two parts.
void PairMergeBody(CMainFrame& frame);
// A polyline drawn on the fabric; the drawn polylines with a corner in a rectangle deleted.
void DrawLineBody(CMainFrame& frame);
void DeleteDrawnLinesBody(CMainFrame& frame);
// The length mark nearest a click deleted, or its texts edited.
void DeleteLengthMarkBody(CMainFrame& frame);
void EditLengthMarkBody(CMainFrame& frame);
// Copies of the selected pieces within the layer, and into (or moved to) other layers.
void CopyWithinLayerBody(CMainFrame& frame);
void CopyToLayersBody(CMainFrame& frame);
// The cutting-path marks: a reverse-cut element set or deleted, all of the layer's
// deleted; a cut start set or deleted, all of the layer's deleted.
void ReverseCutBody(CMainFrame& frame);
void DeleteReverseCutBody(CMainFrame& frame);
void DeleteAllReverseCutsBody(CMainFrame& frame);
void CutStartBody(CMainFrame& frame);
void DeleteCutStartBody(CMainFrame& frame);
void DeleteAllCutStartsBody(CMainFrame& frame);

}  // namespace pexa
