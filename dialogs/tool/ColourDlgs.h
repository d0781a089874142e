// The colour change dialog (1606, command 12201: a palette colour or colouring by
// element kind) and the step choice dialog (199, command 12806: three option groups).
#pragma once
#include "dialogs/tool/ToolDialog.h"

class CColourChangeDlg : public CToolDialog {
  DECLARE_DYNAMIC(CColourChangeDlg)
 public:
  static constexpr UINT IDD = 1606;
  static constexpr size_t kRecordSize = 4;
  static constexpr int kCells = 16;
  static constexpr int kFirstCell = 8100;
  CColourChangeDlg();
  std::string RecordName() const override { return "12201"; }
  int Selected() const { return m_selected; }
  // The cell whose client rectangle holds the point, or -1.
  int CellAt(CPoint client) const;

 protected:
  bool LoadRecord() override;
  void Show() override;
  void ReadControls() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void Choose(int cell);
  void OnLButtonUp(UINT flags, CPoint p);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
  CStatic m_cells[kCells];
  int m_selected = -1;
  DECLARE_MESSAGE_MAP()
};

class CStepChoiceDlg : public CToolDialog {
  DECLARE_DYNAMIC(CStepChoiceDlg)
 public:
  static constexpr UINT IDD = 199;
  static constexpr size_t kRecordSize = 8;
  CStepChoiceDlg();
  std::string RecordName() const override { return "12806"; }

 protected:
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;
};
