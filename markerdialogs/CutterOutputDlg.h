// CCutterOutputDlg: the cutting file's form (TXT, TAC, GGT, ISO), where the piece
// outlines come from, and for GGT whether notches are cut as shapes or only marked
// (template 161). The three choices are remembered in "$$VovuOut", "$$VovuOutLine" and
// "$$VovuNotch" of the Par folder, each one 16-bit word; a missing file reads as 0.
#pragma once
#include <cstdint>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CCutterOutputDlg : public CDialog {
 public:
  static constexpr UINT IDD = 161;
  static constexpr int kFontHeight = 12;
  // Controls.
  static constexpr int kRebuiltOutline = 1032, kOwnOutline = 1033;
  static constexpr int kTxt = 1034, kTac = 1035, kGgt = 1036, kIso = 1039;
  static constexpr int kNotchShapes = 1037, kNotchPositions = 1038;

  explicit CCutterOutputDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // The remembered choices by settings name; 0 when missing or unreadable.
  static int16_t ReadSetting(const char* name);
  static void WriteSetting(const char* name, int16_t value);
  static constexpr const char* kFormFile = "$$VovuOut";
  static constexpr const char* kOutlineFile = "$$VovuOutLine";
  static constexpr const char* kNotchFile = "$$VovuNotch";

  // Results, read after OK.
  int16_t m_form = 0;           // 0 TXT, 1 TAC, 2 GGT, 3 ISO
  int16_t m_outlineSource = 0;  // 0 rebuilt from the elements, 1 the placed piece's own
  int16_t m_notchMode = 0;      // 0 notch shapes, 1 positions only

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnFormatNotGgt();
  void OnFormatGgt();

 private:
  void EnableNotchModes(bool enable);
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};
