// The cutter output command (21088): the cutter output dialog, then the cutting file
// of the current layer in the chosen form.
#pragma once

namespace pexa {

class CMainFrame;

void CutterOutputBody(CMainFrame& frame);

}  // namespace pexa
