// The marker program's automatic nesting commands: nesting the bed shown in the main
// view with the internal engine or, as "AutoMark.ini" chooses, with the "Auto Mark"
// dialog's column engine (21022 with the waiting pieces, 22957 without), each as one
// undo step that also holds the fabric's lengthening; and the half-automatic
// placement switch (21086).
#pragma once

#include "devices/PieceLabels.h"

class CAutoMarkEngine;
class CDevicePainter;
class CMarkerWorkspace;

namespace pexa {

class CMainFrame;

// "Auto" of [Pexa] in the Par folder's "AutoMark.ini" as a decimal number; 0 (the
// internal engine) when the file or the key is missing.
int ReadAutoMarkChoice();

// The drawing request the nesting hands its engine: the main painter and the
// workspace's display options.
PieceDrawParams NestingDrawParams(const CMarkerWorkspace& ws, CDevicePainter* painter);

void AutoNestBody(CMainFrame& frame);        // 21022
void AutoNestBedBody(CMainFrame& frame);     // 22957
void HalfAutoPlacementBody(CMainFrame& frame);  // 21086

}  // namespace pexa
