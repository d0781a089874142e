// The placed pieces put to the waiting side (command 21014): every piece on the fabric
// of the current layer's beds moves past the pieces already lying beyond the used
// rectangle and above the fabric, as one undo step.
// Cutting the fabric start (21035): the pieces on the fabric of the main view's bed
// move back by the start's shift, the placement rules' origins with them so that the
// plaid still meets the pieces where it did, as one undo step.
// The overlapping pieces (21055) and the pieces beyond their limits (21056) of the
// main view's bed marked in red over the view, the overlap amounts written beside
// them; nothing of the marker changes.
#pragma once

namespace pexa {

class CMainFrame;

void PiecesToWaitingSideBody(CMainFrame& frame);
void CutFabricStartBody(CMainFrame& frame);
void ShowOverlapsBody(CMainFrame& frame);
void ShowOutOfLimitBody(CMainFrame& frame);

}  // namespace pexa
