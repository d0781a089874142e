// CTextInputDlg (dialog 1654): the settings of the three text commands. Mode 1 (11001,
// "$$11001") the text to place and how it is placed; mode 2 (11004, "$$11004") the
// picked texts, each with its own block, and the switches that apply one field to
// all of them; mode 3 (11005, "$$11005") a text to find and its replacement. One
// template, laid out by code for each mode.
//
// The record (29634 bytes): the placing or replace kind, the text to find, the
// replacement, the current text block (288 bytes, what the controls show), the count
// and the blocks of up to 100 picked texts, the five switches, the height factor and
// the angle the design view sets while a text is placed, the exit flag last.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "dialogs/tool/ToolDialog.h"

class CDesignController;

class CTextInputDlg : public CToolDialog {
  DECLARE_DYNAMIC(CTextInputDlg)
 public:
  static constexpr UINT IDD = 1654;
  static constexpr size_t kRecordSize = 29634;
  static constexpr size_t kBlockSize = 288;
  static constexpr int kMaxPicked = 100;
  static constexpr size_t kKind = 0, kFind = 2, kReplacement = 258, kTextRoom = 256, kBlock = 514, kPickCount = 802,
                          kPicked = 804, kSwitches = 29604, kSwitchBytes = 20, kFactor = 29624,
                          kAngleFromMouse = 29628;
  // Offsets in a text block.
  static constexpr size_t kOption = 2, kAlign1 = 4, kAlign2 = 6, kAngle = 8, kAddedAngle = 12, kHeight = 16,
                          kText = 32;
  static constexpr int kModeInput = 1, kModeModify = 2, kModeReplace = 3;

  CTextInputDlg();

  // The controller whose command opened the dialog (its picks, mode 2).
  CDesignController* m_controller = nullptr;

  std::string RecordName() const override;
  int PickedCount() const { return m_record.Word(kPickCount); }

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  int CaptionText() const override;
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;

  // Mode 2: the blocks of the texts among the command's picks; false when none.
  bool CollectTexts();
  void Arrange();
  void OnPlaceOnLeader();
  void OnReplaceKind(UINT id);
  void OnSwitch(UINT id);
  void OnLibrary(UINT id);
  size_t BlockAt(int i) const { return kPicked + kBlockSize * static_cast<size_t>(i); }
  CDesignController& Controller() const;

  DECLARE_MESSAGE_MAP()
};
