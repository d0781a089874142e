// The step dialogs this folder makes, by template.
#include "dialogs/player/Registration.h"

#include "dialogs/player/PieceInfoDlg.h"
#include "dialogs/tool/ToolDialog.h"

namespace {
// The table only reads the pattern: its step dialog runs it and writes no record.
class CPieceInfoStep : public CStepDialog {
 public:
  explicit CPieceInfoStep(CDesignController* controller) { m_dialog.m_controller = controller; }
  int DoModal() override { return static_cast<int>(m_dialog.DoModal()); }

 private:
  CPieceInfoDlg m_dialog;
};
}  // namespace

void RegisterPlayerDialogs() {
  RegisterStepDialog(CPieceInfoDlg::IDD, [](const StepDialogSpec& spec) -> std::unique_ptr<CStepDialog> {
    return std::make_unique<CPieceInfoStep>(spec.controller);
  });
}
