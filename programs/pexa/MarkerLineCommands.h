// The alignment lines' settings (command 21081) and a new length mark (21082): each
// runs its dialog, then the marker views are redrawn (for the mark, the strip of the
// fabric around it in the main and auxiliary views).
#pragma once

namespace pexa {

class CMainFrame;

void AlignLinesBody(CMainFrame& frame);
void AddLengthMarkBody(CMainFrame& frame);

}  // namespace pexa
