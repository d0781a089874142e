// The dart dialog (5636: commands 11206, 11248, 11250), the split dialog (5637:
// command 11227) and the second split dialog (5657: command 11251).
#pragma once
#include "dialogs/tool/ToolDialog.h"

// m_mode picks the record name, so the three commands share one layout but each has its own
// record; any mode other than 2 or 3 falls back to "11206".
class CDartDlg : public CToolDialog {
  DECLARE_DYNAMIC(CDartDlg)
 public:
  static constexpr UINT IDD = 5636;
  static constexpr size_t kRecordSize = 310;
  // Several switches are stored 1 off, 2 on.
  enum : size_t { kKind = 0, kOpen = 2, kDirection = 4, kLegs = 6, kChoice = 8, kSmooth = 10, kSwitch2032 = 12,
                  kSwitch2033 = 14, kSwitch2030 = 16, kFormula1 = 18, kFormula2 = 146, kCheck2038 = 274,
                  kLength1009 = 276, kLength1008 = 280, kCheck2039 = 284, kCheck2040 = 286 };
  // Bytes per formula text. The offsets depend on it: 18 + 128 puts kFormula2 at 146, and 146 +
  // 128 puts kCheck2038 at 274.
  static constexpr size_t kFormulaWidth = 128;
  CDartDlg();
  std::string RecordName() const override { return m_mode == 2 ? "11248" : m_mode == 3 ? "11250" : "11206"; }

 protected:
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;
  void OnChoice(UINT id);
  void OnPicker1() { OpenPicker(2322); }
  void OnPicker2() { OpenPicker(2324); }
  DECLARE_MESSAGE_MAP()
};

class CSplitDlg : public CToolDialog {
  DECLARE_DYNAMIC(CSplitDlg)
 public:
  static constexpr UINT IDD = 5637;
  static constexpr size_t kRecordSize = 1308;
  // kCounts has room for ten words (6 to 26), and each formula block for ten texts of kWidth bytes
  // (26 + 640 = 666), one entry per slot.
  enum : size_t { kType = 0, kMode = 2, kMove = 4, kCounts = 6, kFormula1 = 26, kFormula2 = 666 };
  static constexpr size_t kWidth = 64;
  // Both arguments count from 1, with five modes to a type: type 2, mode 3 gives 5 + 2 = slot 7. A
  // zero argument can wrap to a huge index.
  static size_t Slot(int type, int mode) { return static_cast<size_t>((type - 1) * 5 + (mode - 1)); }
  CSplitDlg();
  std::string RecordName() const override { return "11227"; }

 protected:
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;
  void OnChoice(UINT id);
  void OnPicker1() { OpenPicker(1009); }
  void OnPicker2() { OpenPicker(1010); }
  bool SlotValid() const;
  DECLARE_MESSAGE_MAP()
};

class CSplit2Dlg : public CToolDialog {
  DECLARE_DYNAMIC(CSplit2Dlg)
 public:
  static constexpr UINT IDD = 5657;
  static constexpr size_t kRecordSize = 792;
  // Each formula block holds six texts of 64 bytes: 2 + 384 = 386.
  enum : size_t { kMode = 0, kFormula1 = 2, kFormula2 = 386 };
  static constexpr size_t kWidth = 64;
  CSplit2Dlg();
  std::string RecordName() const override { return "11251"; }

 protected:
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;
  void OnChoice(UINT id);
  void OnPicker1() { OpenPicker(1009); }
  void OnPicker2() { OpenPicker(1010); }
  DECLARE_MESSAGE_MAP()
};
