// CSubSizeDlg (dialog 141): how many sub sizes every main size gets, which of them
// stands for the main size itself (the master), and their names. On OK it gives the
// full name of every (main size, sub size) pair and a flag per pair.
#pragma once
#include <string>
#include <vector>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CSubSizeDlg : public CDialog {
  DECLARE_DYNAMIC(CSubSizeDlg)
 public:
  static constexpr UINT IDD = 141;
  static constexpr int kCount = 1008, kMaster = 1009, kBar = 1001;
  static constexpr int kNameEdits[10] = {1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1022, 1023};
  static constexpr int kNumberEdits[10] = {1024, 1020, 1021, 1025, 1026, 1027, 1028, 1029, 1030, 1031};

  explicit CSubSizeDlg(CWnd* parent = nullptr);

  // In: the table's settings; out after IDOK: the count (0 for none) and master.
  int m_count = 0;
  int m_master = 1;
  std::vector<std::string> m_mainNames;
  // In: a name per sub size; out (count above 0): the names of the pairs, main size
  // by main size, and m_flags beside them (1: make the size).
  std::vector<std::string> m_names;
  std::vector<int> m_flags;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);

 private:
  void ShowNames();
  void StoreNames();
  int m_first = 0;
  int m_inputCount = 0;
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};
