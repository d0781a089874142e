// CPieceOrderDlg: the order dialog: a list of names, each with a rank number the user
// types (1 to n at the start); OK gives, for each new place, the index of the entry to
// put there: entries sorted by rank, equal ranks keeping their order.
#pragma once
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CPieceOrderDlg : public CDialog {
  DECLARE_DYNAMIC(CPieceOrderDlg)
 public:
  enum { IDD = 219 };
  enum : int { kList = 1001, kRank = 1002, kRankLabel = 1003 };

  CPieceOrderDlg(const std::vector<CString>& names, CWnd* parent = nullptr);
  ~CPieceOrderDlg() override = default;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSelect();
  void OnRankChange();

  std::vector<int> m_ranks;
  std::vector<int> m_order;  // after OK

 private:
  CString Line(int i) const;

  std::vector<CString> m_names;
  CListBox m_list;
  bool m_filling = false;

  DECLARE_MESSAGE_MAP()
};
