// The marker set-up commands: a new marker (21001) and the piece settings of the open
// marker (21006), both through the marker set-up dialog.
#pragma once

namespace pexa {

class CMainFrame;

constexpr int kTextNewMarker = 40909;  // asked before a new marker empties the open one

// File > New (21001): asked first; Yes empties the marker into 50 fabrics of 120 by
// 1000 and runs the set-up on no styles. New or Modify gives the marker the styles
// that received pieces; the marker is then untitled.
void NewMarkerBody(CMainFrame& frame);
// Piece settings (21006): the set-up on copies of the marker's styles (nothing without
// layers). New builds the
// marker again from them; Modify merges them, keeping the places of what did not change.
void PieceSettingsBody(CMainFrame& frame);

}  // namespace pexa
