// The registration of the tool dialogs with pattern access; see PatternToolDialogs.h.
#include "dialogs/tool/PatternToolDialogs.h"

#include "dialogs/tool/ElementNotchDlgs.h"
#include "dialogs/tool/MeasureDisplayDlg.h"
#include "dialogs/tool/PartsPasteDlg.h"
#include "dialogs/tool/SleeveCollarDlg.h"
#include "dialogs/tool/ToolDialog.h"

// Each line pairs a dialog's template number with a maker of the same class, and both arguments
// must name that one class. A further dialog of this group needs its own line here as well as its
// header included above.
void RegisterPatternToolDialogs() {
  RegisterStepDialog(CPartsPasteDlg::IDD, MakerOf<CPartsPasteDlg>());
  RegisterStepDialog(CMarginDlg::IDD, MakerOf<CMarginDlg>());
  RegisterStepDialog(CElementNotchDlg::IDD, MakerOf<CElementNotchDlg>());
  RegisterStepDialog(CSleeveNotchDlg::IDD, MakerOf<CSleeveNotchDlg>());
  RegisterStepDialog(CMeasureDisplayDlg::IDD, MakerOf<CMeasureDisplayDlg>());
  RegisterStepDialog(CSleeveConvertDlg::IDD, MakerOf<CSleeveConvertDlg>());
  RegisterStepDialog(CCollarDlg::IDD, MakerOf<CCollarDlg>());
}
