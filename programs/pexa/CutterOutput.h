// The cutter output command (21088): the cutter output dialog, then the cutting file
// of the current layer in the chosen form; and the DXF export of the marker's pieces.
#pragma once

namespace pexa {

class CMainFrame;

void CutterOutputBody(CMainFrame& frame);

// The DXF export of every layer's pieces (21093) into the file the user names.
void DxfExportBody(CMainFrame& frame);

}  // namespace pexa
