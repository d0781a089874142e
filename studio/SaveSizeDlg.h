// CSaveSizeDlg: the sizes to save by size (command 13081): ten check boxes, one size
// each, and a scroll bar that pages through styles of more than ten sizes. The caller
// fills the names, checks and enabled flags and runs it modally; after OK the checks
// hold the choice, kept over every page.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CSaveSizeDlg : public CDialog {
  DECLARE_DYNAMIC(CSaveSizeDlg)

 public:
  enum { IDD = 195 };
  static constexpr int kBoxes = 10;
  static constexpr UINT kBoxIds[kBoxes] = {2029, 2030, 2031, 2032, 2033, 2038, 2039, 2036, 2037, 1138};
  static constexpr UINT kScrollBar = 1001;
  static constexpr int kFontHeight = 13;

  explicit CSaveSizeDlg(CWnd* parent = nullptr);

  // Filled by the caller; m_checked is written back.
  std::vector<CString> m_names;
  std::vector<int16_t> m_checked;
  std::vector<int16_t> m_enabled;
  int m_first = 0;    // the entry in the first box
  int m_largest = 0;  // the largest first entry: count - 10, at least 0

  // Where the list starts after a scroll bar message from `first` (held within 0 to
  // largest).
  static int ScrolledFirst(int first, UINT code, int position, int largest);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnVScroll(UINT code, UINT position, CScrollBar* bar);

 private:
  int Count() const { return static_cast<int>(m_names.size()); }
  // The boxes show the entries from m_first on.
  void Fill();
  // The boxes' checks into the entries they show.
  void KeepChoice();
  CFont m_font;

  DECLARE_MESSAGE_MAP()
};
