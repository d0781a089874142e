#include "markerdialogs/PlotDialogs.h"

#include "marker/LayerBeds.h"
#include "marker/MarkerLayer.h"
#include "markerviews/MarkerWorkspace.h"
#include "shell/PlotOutputDlg.h"
#include "shell/PlotterSettingDlg.h"

void UseMarkerPlotOptions(CPlotOutputDlg& dlg, const CMarkerWorkspace& ws) {
  dlg.m_options.settingsName = kMarkerPlotSettingsName;
  dlg.m_options.folderButton = kMarkerSpoolFolderButton;
  dlg.m_options.markerForm = true;
  dlg.m_shownScale = ws.GetOutputScale();
}

int RunMarkerPlotOutput(CPlotOutputDlg& dlg, CMarkerWorkspace& ws) {
  UseMarkerPlotOptions(dlg, ws);
  const int result = static_cast<int>(dlg.DoModal());
  if (result == IDOK) ws.SetOutputScale(dlg.m_settings.scale);
  return result;
}

float MarkerClothLength(const CMarkerLayer& layer) {
  float length = layer.Beds().GetUsedLength();
  if (layer.GetFabricShape() == 1) length += layer.Beds().GetSkewOffset();
  return length;
}

int RunMarkerPlotterSetting(CPlotterSettingDlg& dlg, const CMarkerLayer& layer) {
  dlg.SetCloth(MarkerClothLength(layer), layer.GetWidth());
  return static_cast<int>(dlg.DoModal());
}
