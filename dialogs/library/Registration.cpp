// The library dialogs this folder makes, by template, added to the step-dialog factory.
#include "dialogs/library/Registration.h"

#include "dialogs/library/TextLibDlg.h"
#include "dialogs/tool/ToolDialog.h"

namespace {

// The text library dialog as a command's step dialog: its mode from the command.
class CTextLibStep : public CStepDialog {
 public:
  explicit CTextLibStep(int32_t mode) { m_dialog.m_mode = mode; }
  int DoModal() override { return static_cast<int>(m_dialog.DoModal()); }

 private:
  CTextLibDlg m_dialog;
};

}  // namespace

void RegisterLibraryDialogs() {
  RegisterStepDialog(CTextLibDlg::IDD, [](const StepDialogSpec& spec) -> std::unique_ptr<CStepDialog> {
    return std::make_unique<CTextLibStep>(spec.mode);
  });
}
