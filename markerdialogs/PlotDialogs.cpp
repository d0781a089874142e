/*
 * Fits the shell's plot output and plotter setting dialogs to the marker program and runs them,
 * carrying values from the workspace or layer. The plot scale makes a round trip through
 * RunMarkerPlotOutput, while the cloth size is only passed in. The plot name dialog stands apart
 * and just keeps a trimmed text.
 */
#include "markerdialogs/PlotDialogs.h"

#include "marker/LayerBeds.h"
#include "markerdialogs/DialogFont.h"
#include "markerdialogs/DialogSetup.h"
#include "marker/MarkerLayer.h"
#include "markerviews/MarkerWorkspace.h"
#include "shell/PlotOutputDlg.h"
#include "shell/PlotterSettingDlg.h"
#include "platform/gdi/GdiObject.h"

namespace {

constexpr int kFontHeight = 12;

}  // namespace

void UseMarkerPlotOptions(CPlotOutputDlg& dlg, const CMarkerWorkspace& ws, CFont& font) {
  if (CreateDialogFont(font, kFontHeight)) dlg.m_options.font = &font;
  dlg.m_options.settingsName = kMarkerPlotSettingsName;
  dlg.m_options.folderButton = kMarkerSpoolFolderButton;
  dlg.m_options.markerForm = true;
  dlg.m_shownScale = ws.GetOutputScale();
}

int RunMarkerPlotOutput(CPlotOutputDlg& dlg, CMarkerWorkspace& ws) {
  // Declared here because the dialog holds only a pointer to it and needs it until DoModal
  // returns.
  CFont font;
  UseMarkerPlotOptions(dlg, ws, font);
  const int result = static_cast<int>(dlg.DoModal());
  if (result == IDOK) ws.SetOutputScale(dlg.m_settings.scale);
  return result;
}

float MarkerClothLength(const CMarkerLayer& layer) {
  float length = layer.Beds().GetUsedLength();
  // A used length of 500 with a skew offset of 20 gives 520 for shape 1 and 500 for other shapes.
  if (layer.GetFabricShape() == 1) length += layer.Beds().GetSkewOffset();
  return length;
}

int RunMarkerPlotterSetting(CPlotterSettingDlg& dlg, const CMarkerLayer& layer) {
  dlg.SetCloth(MarkerClothLength(layer), layer.GetWidth());
  CFont font;
  if (CreateDialogFont(font, kFontHeight)) dlg.SetDialogFont(&font);
  return static_cast<int>(dlg.DoModal());
}

BOOL CMarkerPlotNameDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetUpMarkerDialog(this, m_font, kFontHeight, -1, nullptr, 0);
  return TRUE;
}

void CMarkerPlotNameDlg::OnOK() {
  GetDlgItemText(kName, m_text);
  m_text.Trim();
  CDialog::OnOK();
}
