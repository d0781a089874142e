// Small parameter dialogs of single commands: the drawing tool's formulas and angle
// (204, command 10229), the trapezoid (198, 10226), the rotate-and-move amount (1682,
// 10405) and the grading move amount (207, 14820).
#pragma once
#include "dialogs/tool/ToolDialog.h"

class CDrawOptionsDlg : public CToolDialog {
  DECLARE_DYNAMIC(CDrawOptionsDlg)
 public:
  static constexpr UINT IDD = 204;
  static constexpr size_t kRecordSize = 794;
  enum : size_t { kFormulas = 0, kAngle = 768, kOrientation = 772, kFlip = 774 };
  static constexpr size_t kWidth = 256;
  CDrawOptionsDlg();
  std::string RecordName() const override { return "10229"; }

 protected:
  void Show() override;
  void ReadControls() override;
  void OnPicker(UINT id);
  DECLARE_MESSAGE_MAP()
};

class CTrapezoidDlg : public CToolDialog {
  DECLARE_DYNAMIC(CTrapezoidDlg)
 public:
  static constexpr UINT IDD = 198;
  static constexpr size_t kRecordSize = 386;
  static constexpr size_t kWidth = 128;  // top width, bottom width, height at 0, 128, 256
  CTrapezoidDlg();
  std::string RecordName() const override { return "10226"; }

 protected:
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;
  void OnPicker(UINT id);
  DECLARE_MESSAGE_MAP()
};

class CRotateMoveDlg : public CToolDialog {
  DECLARE_DYNAMIC(CRotateMoveDlg)
 public:
  static constexpr UINT IDD = 1682;
  static constexpr size_t kRecordSize = 16;
  enum : size_t { kKind = 0, kDistance = 2, kAngle = 6, kChord = 10 };
  CRotateMoveDlg();
  std::string RecordName() const override { return "10405"; }

 protected:
  void Show() override;
  void ReadControls() override;
  void OnKind(UINT id);
  DECLARE_MESSAGE_MAP()
};

// The grading move amount keeps two 80-byte texts and the entry's 32-bit id, with no
// size header and no exit flag: the id is 0 after Cancel.
class CMoveAmountDlg : public CDialog {
  DECLARE_DYNAMIC(CMoveAmountDlg)
 public:
  static constexpr UINT IDD = 207;
  static constexpr size_t kWidth = 80;
  CMoveAmountDlg();
  int32_t m_mode = 0;  // not used
  int32_t m_id = 0;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  // Reads or writes "$$14820": texts x and y and the id.
  static bool ReadFile(std::string* x, std::string* y, int32_t* id);
  static bool WriteFile(const std::string& x, const std::string& y, int32_t id);

 protected:
  void Write();
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};

