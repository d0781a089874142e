/*
 * Runs two modal dialogs on the open marker and redraws only after OK, either every view or just
 * the strip around a new mark.
 */
#include "programs/pexa/MarkerLineCommands.h"

#include "base/BoundBox.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/AlignLinesDlg.h"
#include "markerdialogs/LengthMarkDlgs.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaAuxView.h"
#include "markerviews/PexaView.h"
#include "programs/pexa/MainFrame.h"

namespace pexa {

namespace {

// How far on either side of a new mark the views are redrawn (cm).
constexpr float kMarkStrip = 10.0f;

}  // namespace

void AlignLinesBody(CMainFrame& frame) {
  CAlignLinesDlg dlg(GetMarkerWorkspace(), GetMarkerFile(), &frame);
  if (dlg.DoModal() != IDOK) return;
  GetMarkerWorkspace()->RedrawAllViews();
}

void AddLengthMarkBody(CMainFrame& frame) {
  CMarkerLayer* layer = GetMarkerFile()->GetCurrentLayer();
  if (layer == nullptr) return;
  CLengthMarkAddDlg dlg(&frame);
  if (dlg.DoModal() != IDOK) return;
  float position = 0;
  // False ends the command before any redraw; position is used only after success.
  if (!AddLengthMarkFromDialog(*layer, GetMarkerWorkspace()->GetMainBed(), dlg, &position)) return;
  // A mark at 250 gives a strip from 240 to 260 over the layer's full width.
  const CBoundBox strip(position - kMarkStrip, 0, position + kMarkStrip, layer->GetWidth());
  // The main view can be null, hence the check.
  if (CPexaView* view = frame.GetMainView()) view->InvalidateBox(strip);
  frame.m_auxBar.GetView().InvalidateBox(strip);
}

}  // namespace pexa
