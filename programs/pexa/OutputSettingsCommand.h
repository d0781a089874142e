// The output settings (command 21059): the dialog on the current layer; after OK the
// workspace takes the output switches again and the marker views are redrawn.
#pragma once

namespace pexa {

class CMainFrame;

void OutputSettingsBody(CMainFrame& frame);

}  // namespace pexa
