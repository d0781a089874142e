// The marker commands that take pieces back off the fabric, cut the fabric to the
// pieces' width, delete every length mark (each one undo step), move the main view
// through its navigation and history, and open the help.
#pragma once

namespace pexa {

class CMainFrame;

// Retracting: every piece; the pieces placed inside the fabric band; the pieces
// waiting beside it; the placed pieces of the bed the main view shows.
void RetractAllBody(CMainFrame& frame);
void RetractPlacedBody(CMainFrame& frame);
void RetractWaitingBody(CMainFrame& frame);
void RetractShownBedBody(CMainFrame& frame);
// The fabric width cut down to the highest piece of the main view's bed.
void CutFabricWidthBody(CMainFrame& frame);
// Every length mark of the layer deleted, the last first.
void DeleteAllLengthMarksBody(CMainFrame& frame);

// Zoom in (a rectangle to draw), zoom out, by fabric width, by length; previous and
// next view of the history; redraw.
void ZoomInBody(CMainFrame& frame);
void ZoomOutBody(CMainFrame& frame);
void FitWidthBody(CMainFrame& frame);
void FitLengthBody(CMainFrame& frame);
void PreviousViewBody(CMainFrame& frame);
void NextViewBody(CMainFrame& frame);
void RedrawBody(CMainFrame& frame);

// The help file, the help program and the forum page.
void HelpFileBody(CMainFrame& frame);
void HelpProgramBody(CMainFrame& frame);
void ForumPageBody(CMainFrame& frame);

}  // namespace pexa
