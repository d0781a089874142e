// The registration of the tool dialogs with pattern access; see PatternToolDialogs.h.
#include "dialogs/tool/PatternToolDialogs.h"

#include "dialogs/tool/ElementNotchDlgs.h"
#include "dialogs/tool/MeasureDisplayDlg.h"
#include "dialogs/tool/PartsPasteDlg.h"
#include "dialogs/tool/SleeveCollarDlg.h"
#include "dialogs/tool/ToolDialog.h"

namespace {

// A dialog that works on the asking controller's pattern and script.
template <class D>
StepDialogMaker MakerWithController() {
  return [](const StepDialogSpec& spec) -> std::unique_ptr<CStepDialog> {
    auto step = std::make_unique<CStepDialogOf<D>>(spec.mode);
    if (spec.controller != nullptr) step->Dialog().m_controller = spec.controller;
    return step;
  };
}

}  // namespace

void RegisterPatternToolDialogs() {
  RegisterStepDialog(CPartsPasteDlg::IDD, MakerOf<CPartsPasteDlg>());
  RegisterStepDialog(CMarginDlg::IDD, MakerOf<CMarginDlg>());
  RegisterStepDialog(CElementNotchDlg::IDD, MakerWithController<CElementNotchDlg>());
  RegisterStepDialog(CSleeveNotchDlg::IDD, MakerOf<CSleeveNotchDlg>());
  RegisterStepDialog(CMeasureDisplayDlg::IDD, MakerOf<CMeasureDisplayDlg>());
  RegisterStepDialog(CSleeveConvertDlg::IDD, MakerWithController<CSleeveConvertDlg>());
  RegisterStepDialog(CCollarDlg::IDD, MakerWithController<CCollarDlg>());
}
