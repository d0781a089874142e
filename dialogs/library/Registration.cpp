// The library dialogs this folder makes, by template, added to the step-dialog factory.
#include "dialogs/library/Registration.h"

#include "dialogs/library/CurveLibraryDlg.h"
#include "dialogs/library/FillStyleDlg.h"
#include "dialogs/library/LineTypeDlg.h"
#include "dialogs/library/LineTypeLibDlg.h"
#include "dialogs/library/PartAttributeDlg.h"
#include "dialogs/library/SymbolLibDlg.h"
#include "dialogs/library/SymbolRegisterDlg.h"
#include "dialogs/library/TextInputDlg.h"
#include "dialogs/library/TextLibDlg.h"
#include "dialogs/library/TextTableDlg.h"
#include "dialogs/tool/ToolDialog.h"

namespace {

// A library dialog as a command's step dialog: its mode from the command.
template <class D>
class CLibraryStep : public CStepDialog {
 public:
  explicit CLibraryStep(int32_t mode) {
    if constexpr (requires { m_dialog.m_mode; }) m_dialog.m_mode = mode;
  }
  int DoModal() override { return static_cast<int>(m_dialog.DoModal()); }
  D& Dialog() { return m_dialog; }

 private:
  D m_dialog;
};

template <class D>
void Register() {
  RegisterStepDialog(D::IDD, [](const StepDialogSpec& spec) -> std::unique_ptr<CStepDialog> {
    auto step = std::make_unique<CLibraryStep<D>>(spec.mode);
    // A dialog that works on the command's picks takes the asking controller.
    if constexpr (requires(D& d) { d.m_controller = spec.controller; }) step->Dialog().m_controller = spec.controller;
    return step;
  });
}

}  // namespace

void RegisterLibraryDialogs() {
  Register<CTextLibDlg>();
  Register<CTextTableDlg>();
  Register<CSymbolLibDlg>();
  Register<CSymbolRegisterDlg>();
  Register<CLineTypeLibDlg>();
  Register<CFillStyleDlg>();
  Register<CLineTypeRegisterDlg>();
  Register<CLineTypeChangeDlg>();
  // The piece attribute dialog works on the pattern and the picks of the controller
  // whose command opened it, the text dialog collects its picked texts.
  RegisterStepDialog(CPartAttributeDlg::IDD, MakerOf<CPartAttributeDlg>());
  RegisterStepDialog(CTextInputDlg::IDD, MakerOf<CTextInputDlg>());
  // The curve library takes its command and its file kind from the factory.
  RegisterStepDialog(CCurveLibraryDlg::IDD, [](const StepDialogSpec& spec) -> std::unique_ptr<CStepDialog> {
    auto step = std::make_unique<CLibraryStep<CCurveLibraryDlg>>(0);
    step->Dialog().m_command = spec.commandField;
    step->Dialog().m_kind = static_cast<int16_t>(spec.mode);
    return step;
  });
}
