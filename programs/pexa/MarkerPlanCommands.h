// The marker plans (21005), the output of several fabrics (21051) and the material
// usage sheet (22954): each runs its dialog over the marker; the usage sheet is the
// frame's, so what was typed survives the dialog.
#pragma once

namespace pexa {

class CMainFrame;

void MarkerPlansBody(CMainFrame& frame);
void MultiFabricPrintBody(CMainFrame& frame);
void MaterialUsageBody(CMainFrame& frame);

}  // namespace pexa
