// CVariablePointDlg (dialog 1644, command 12901): the kind of a point that depends
// on other points and the formula texts of its distances and ratios ("$$12901").
#pragma once
#include "dialogs/tool/ToolDialog.h"

class CVariablePointDlg : public CToolDialog {
  DECLARE_DYNAMIC(CVariablePointDlg)
 public:
  static constexpr UINT IDD = 1644;
  static constexpr size_t kRecordSize = 774;
  static constexpr size_t kOldRecordSize = 30;
  enum : size_t { kLineKind = 0, kPointKind = 2, kFirst = 4, kSecond = 388 };
  static constexpr size_t kWidth = 128;
  CVariablePointDlg();
  std::string RecordName() const override { return "12901"; }
  // The controller whose command opened the dialog (the step dialog factory sets it);
  // the studio's when none did.
  CDesignController* m_controller = nullptr;

 protected:
  bool LoadRecord() override;
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;
  void OnKind(UINT id);
  void OnPicker1() { OpenPicker(1008); }
  void OnPicker2() { OpenPicker(1009); }
  DECLARE_MESSAGE_MAP()
};
