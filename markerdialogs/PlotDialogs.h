// The marker program's plot output and plotter setting dialogs: the shell's two, in the
// marker's form. The plot output keeps its answers in "$$14606.par", its spool-folder
// button is 1089, and it shows and takes back the workspace's plot scale; the plotter
// setting shows and stores the cloth of the current layer. Both use the marker's dialog
// font.
#pragma once
#include "platform/core/String.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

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

// The plot file name dialog (203) of the marker program: the name typed for the plot
// file, asked when the plot goes to a file and the plot output says so. GetText is
// empty when it was closed without OK (Cancel is hidden; Esc closes it).
class CMarkerPlotNameDlg : public CDialog {
 public:
  static constexpr UINT IDD = 203;
  static constexpr int kName = 1008;

  explicit CMarkerPlotNameDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  const CString& GetText() const { return m_text; }

 private:
  CString m_text;
  CFont m_font;
};
