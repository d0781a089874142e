// CSizeShowDlg: per size of a style, whether the matching work area shows its pieces
// and whether the matching controls them (template 133): ten rows from a top row the
// scroll bar moves, select all and clear all. The dialog edits its own copy of the
// flags; the caller takes them back after IDOK.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CScrollBar;

class CSizeShowDlg : public CDialog {
 public:
  static constexpr UINT IDD = 133;
  static constexpr int kFontHeight = 12;
  static constexpr int kRows = 10, kPageStep = 9;
  static constexpr int kScrollBar = 1001, kSelectAll = 3, kClearAll = 1225, kFirstLabel = 1036;
  static constexpr int kShowBoxes[kRows] = {2029, 2030, 2031, 2032, 2033, 1024, 1025, 1026, 1027, 1028};
  static constexpr int kControlBoxes[kRows] = {1051, 1052, 1053, 1054, 1055, 1056, 1057, 1050, 1049, 1048};
  static constexpr int kTextNoSize = 40242;

  explicit CSizeShowDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

  // Filled by the caller: the names in size order, and per size show and control.
  std::vector<CString> m_names;
  std::vector<std::array<int32_t, 2>> m_flags;

  BOOL OnInitDialog() override;
  void OnVScroll(UINT code, UINT position, CScrollBar* bar);

  int GetTopRow() const { return m_top; }
  int LargestTopRow() const;

 protected:
  void OnBox(UINT id);
  void OnSelectAll() { SetAll(1); }
  void OnClearAll() { SetAll(0); }
  DECLARE_MESSAGE_MAP()

 private:
  void ShowRows();
  void SetAll(int32_t value);

  int m_top = 0;
  CFont m_font;
};
