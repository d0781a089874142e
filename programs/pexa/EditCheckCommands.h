// The placed pieces put to the waiting side (command 21014): every piece on the fabric
// of the current layer's beds moves past the pieces already lying beyond the used
// rectangle and above the fabric, as one undo step.
#pragma once

namespace pexa {

class CMainFrame;

void PiecesToWaitingSideBody(CMainFrame& frame);

}  // namespace pexa
