// The sleeve cap and armhole relation dialog (1661, command 10823): four two-way
// choices of how a sleeve cap is related to its armhole, kept in "$$10823".
#pragma once
#include "dialogs/tool/ToolDialog.h"

class CSleeveArmholeDlg : public CToolDialog {
  DECLARE_DYNAMIC(CSleeveArmholeDlg)
 public:
  static constexpr UINT IDD = 1661;
  // Four choices of one word each, then the exit flag; a new file is all zero.
  static constexpr size_t kRecordSize = 10;
  CSleeveArmholeDlg();
  std::string RecordName() const override { return "10823"; }

 protected:
  void Show() override;
  void ReadControls() override;
  // A click on a radio of the first or third group: every choice read and shown again.
  void OnChoice(UINT id);
  DECLARE_MESSAGE_MAP()
};
