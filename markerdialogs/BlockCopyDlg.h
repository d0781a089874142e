// CBlockCopyDlg: the choices of the block copy (template 607): up to nine further
// copies of the active bed's pieces, rows 1 to 9 standing for two to ten times, each
// row laid as the original or turned by 180 degrees and perhaps flipped; lengthwise
// or widthwise, and whether the copies are slid back against the marker. Chosen rows
// always form an unbroken run from row 1. Nothing is remembered between uses.
#pragma once
#include <cstdint>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CBlockCopyDlg : public CDialog {
 public:
  static constexpr UINT IDD = 607;
  static constexpr int kFontHeight = 12;
  static constexpr int kRows = 9;
  static constexpr int kLabel[kRows] = {1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047};
  static constexpr int kRowBox[kRows] = {2030, 2031, 2032, 2033, 1024, 1025, 1026, 1027, 1028};
  static constexpr int kTurnBox[kRows] = {282, 284, 285, 287, 288, 291, 292, 294, 295};
  static constexpr int kFlipBox[kRows] = {1147, 1148, 1149, 1150, 1151, 1152, 1153, 1154, 1155};
  static constexpr int kLengthwise = 2126, kWidthwise = 2105, kNoSlide = 1165, kClear = 1065;

  explicit CBlockCopyDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // Results after IDOK, in this order: per row 1 when flipped; per row 0 not chosen,
  // 1 laid as the original, 2 turned by 180 degrees; 1 lengthwise, 2 widthwise; 1
  // when the copies are not slid back.
  int32_t m_flip[kRows] = {};
  int32_t m_mode[kRows] = {};
  int32_t m_direction = 1;
  int32_t m_noSlide = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  bool Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
  void Check(int id, bool on) { CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }
  // A turn or flip choice chooses its row; a chosen row chooses the rows before it.
  void MakeRowsConsistent();
  CFont m_font;
};
