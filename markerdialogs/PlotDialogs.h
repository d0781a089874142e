// The marker program's plot output and plotter setting dialogs: the shell's two, in the
// marker's form. The plot output keeps its answers in "$$14606.par", its spool-folder
// button is 1089, and it shows and takes back the workspace's plot scale; the plotter
// setting shows and stores the cloth of the current layer. Both use the marker's dialog
// font.
#pragma once

class CFont;
class CMarkerLayer;
class CMarkerWorkspace;
class CPlotOutputDlg;
class CPlotterSettingDlg;

inline constexpr const char* kMarkerPlotSettingsName = "$$14606";
inline constexpr int kMarkerSpoolFolderButton = 1089;

// Sets the marker's options on `dlg`, the workspace's scale to show and the marker's
// dialog font, made into `font` (which must outlive the dialog).
void UseMarkerPlotOptions(CPlotOutputDlg& dlg, const CMarkerWorkspace& ws, CFont& font);
// Runs the plot output in the marker's form; on IDOK the scale typed becomes the
// workspace's plot scale. The dialog's result.
int RunMarkerPlotOutput(CPlotOutputDlg& dlg, CMarkerWorkspace& ws);

// The cloth length of a layer: its used length, plus the skew offset when the fabric
// is a parallelogram.
float MarkerClothLength(const CMarkerLayer& layer);
// Runs the plotter setting with the layer's cloth; the dialog's result.
int RunMarkerPlotterSetting(CPlotterSettingDlg& dlg, const CMarkerLayer& layer);
