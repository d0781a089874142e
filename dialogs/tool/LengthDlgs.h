// The length-modify dialog (1653, command 10808), the horizontal correction dialog
// (197, 10836) and the scale dialog (1660: commands 10824, 16085, 16091).
#pragma once
#include "dialogs/tool/ToolDialog.h"

class CLengthModifyDlg : public CToolDialog {
  DECLARE_DYNAMIC(CLengthModifyDlg)
 public:
  static constexpr UINT IDD = 1653;
  static constexpr size_t kRecordSize = 328;
  enum : size_t { kMode = 0, kChoice = 2, kSubChoice = 4, kMode0First = 6, kMode0Second = 86, kMode1First = 166,
                  kMode1Second = 246 };
  static constexpr size_t kWidth = 80;
  CLengthModifyDlg();
  std::string RecordName() const override { return "10808"; }
  BOOL OnInitDialog() override;

 protected:
  void Show() override;
  void ReadControls() override;
  void OnMode(UINT id);
  void OnChoice(UINT id);
  void OnPicker1() { OpenPicker(2303); }
  void OnPicker2() { OpenPicker(2308); }
  void ShowFormulas();
  // The choices as the radios hold them; the record takes them on OK only, so Cancel
  // writes them as opened.
  int16_t m_kind = 0;  // 0 two formulas, 1 one formula
  int16_t m_choice = 0;
  int16_t m_subChoice = 0;
  DECLARE_MESSAGE_MAP()
};

class CHorzCorrectionDlg : public CToolDialog {
  DECLARE_DYNAMIC(CHorzCorrectionDlg)
 public:
  static constexpr UINT IDD = 197;
  static constexpr size_t kRecordSize = 4;
  CHorzCorrectionDlg();
  std::string RecordName() const override { return "10836"; }

 protected:
  void SetDefaults() override { m_record.SetWord(0, 1); }
  void Show() override { CheckRadio(1032, 1035, m_record.Word(0)); }
  void ReadControls() override;
};

class CScaleDlg : public CToolDialog {
  DECLARE_DYNAMIC(CScaleDlg)
 public:
  static constexpr UINT IDD = 1660;
  static constexpr size_t kRecordSize = 108;
  enum : size_t { kRow = 0, kFirst = 2, kSecond = 22, kOption = 42 };
  CScaleDlg();
  std::string RecordName() const override { return m_mode == 1 ? "10824" : m_mode == 2 ? "16085" : "16091"; }

 protected:
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;
  void OnChoice(UINT id);
  void OnOption() { OnChoice(2029); }
  DECLARE_MESSAGE_MAP()
};
