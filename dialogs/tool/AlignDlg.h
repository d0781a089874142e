// CAlignDlg (dialog 163): how the size alignment stacks the sizes on the base, by a
// point or a direction, on the size's own point or on a reference on another layer
// ("$$14301": the exit flag first, then the two choices as 32-bit values).
#pragma once
#include "dialogs/tool/ToolDialog.h"

class CAlignDlg : public CToolDialog {
  DECLARE_DYNAMIC(CAlignDlg)
 public:
  static constexpr UINT IDD = 163;
  static constexpr size_t kRecordSize = 10;
  enum : size_t { kExit = 0, kKind = 2, kReference = 6 };

  CAlignDlg();
  std::string RecordName() const override { return "14301"; }

 protected:
  void Show() override;
  void ReadControls() override;
  DECLARE_MESSAGE_MAP()
};
