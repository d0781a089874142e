// The tool dialogs this folder makes, by template, handed to the design controller.
#include "studio/StudioController.h"
#include "dialogs/tool/AlignDlg.h"
#include "dialogs/tool/AmountDlgs.h"
#include "dialogs/tool/ColourDlgs.h"
#include "dialogs/tool/DartDlgs.h"
#include "dialogs/tool/LengthDlgs.h"
#include "dialogs/tool/MovePointInfoDlg.h"
#include "dialogs/tool/NotchDlgs.h"
#include "dialogs/tool/PleatDlg.h"
#include "dialogs/tool/SleeveArmholeDlg.h"
#include "dialogs/tool/ToolDialog.h"
#include "dialogs/tool/VariablePointDlg.h"

// Pairs the template number of each dialog listed here with a maker for its class, then gives the
// design controller the factory for step dialogs. The number comes from the class's own IDD, so a
// line must name the same class twice: a mismatch would tie one dialog's template number to
// another's maker. A further dialog of this kind needs its own line, with an IDD that no other
// line uses.
void RegisterToolDialogs() {
  RegisterStepDialog(CPleatDlg::IDD, MakerOf<CPleatDlg>());
  RegisterStepDialog(CDartDlg::IDD, MakerOf<CDartDlg>());
  RegisterStepDialog(CSplitDlg::IDD, MakerOf<CSplitDlg>());
  RegisterStepDialog(CSplit2Dlg::IDD, MakerOf<CSplit2Dlg>());
  RegisterStepDialog(CNotchDlg::IDD, MakerOf<CNotchDlg>());
  RegisterStepDialog(CSelectNotchDlg::IDD, MakerOf<CSelectNotchDlg>());
  RegisterStepDialog(CSeamCornerDlg::IDD, MakerOf<CSeamCornerDlg>());
  RegisterStepDialog(CDrawOptionsDlg::IDD, MakerOf<CDrawOptionsDlg>());
  RegisterStepDialog(CTrapezoidDlg::IDD, MakerOf<CTrapezoidDlg>());
  RegisterStepDialog(CRotateMoveDlg::IDD, MakerOf<CRotateMoveDlg>());
  RegisterStepDialog(CMoveAmountDlg::IDD, MakerOf<CMoveAmountDlg>());
  RegisterStepDialog(CLengthModifyDlg::IDD, MakerOf<CLengthModifyDlg>());
  RegisterStepDialog(CHorzCorrectionDlg::IDD, MakerOf<CHorzCorrectionDlg>());
  RegisterStepDialog(CScaleDlg::IDD, MakerOf<CScaleDlg>());
  RegisterStepDialog(CVariablePointDlg::IDD, MakerOf<CVariablePointDlg>());
  RegisterStepDialog(CColourChangeDlg::IDD, MakerOf<CColourChangeDlg>());
  RegisterStepDialog(CStepChoiceDlg::IDD, MakerOf<CStepChoiceDlg>());
  RegisterStepDialog(CSleeveArmholeDlg::IDD, MakerOf<CSleeveArmholeDlg>());
  RegisterStepDialog(CAlignDlg::IDD, MakerOf<CAlignDlg>());
  RegisterStepDialog(CMovePointInfoDlg::IDD, MakerOf<CMovePointInfoDlg>());
  // The factory is handed over last, so the makers above are already registered when the
  // controller receives it.
  g_designController.SetDialogFactory(&StepDialogFactory());
}
