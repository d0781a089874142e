// The order dialog; see PieceOrderDlg.h.
#include "dialogs/partinfo/PieceOrderDlg.h"

#include <cstdlib>
#include <numeric>

#include "dialogs/partinfo/PartInfoTable.h"
#include "platform/ui/DialogTemplate.h"

// Shows the names in a list beside one edit field that holds the rank of the selected row.
// OnSelect copies a rank from m_ranks into the field, and OnRankChange copies typed text back and
// redraws that row. OnOK turns the ranks into m_order, which RunOrderDialog returns: ranks 3, 1, 2
// give the order 1, 2, 0.
IMPLEMENT_DYNAMIC(CPieceOrderDlg, CDialog)

BEGIN_MESSAGE_MAP(CPieceOrderDlg, CDialog)
  ON_CONTROL(LBN_SELCHANGE, CPieceOrderDlg::kList, OnSelect)
  ON_CONTROL(EN_CHANGE, CPieceOrderDlg::kRank, OnRankChange)
END_MESSAGE_MAP()

CPieceOrderDlg::CPieceOrderDlg(const std::vector<CString>& names, CWnd* parent)
    : CDialog(IDD, parent), m_ranks(names.size()), m_names(names) {
  std::iota(m_ranks.begin(), m_ranks.end(), 1);
}

CString CPieceOrderDlg::Line(int i) const {
  CString line;
  line.Format("%d.  %s", m_ranks[size_t(i)], m_names[size_t(i)].GetString());
  return line;
}

BOOL CPieceOrderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(AfxLoadText(32201));
  SetDlgItemText(kRankLabel, AfxLoadText(32202));
  SetDlgItemText(IDOK, AfxLoadText(901));
  SetDlgItemText(IDCANCEL, AfxLoadText(902));
  m_list.SubclassDlgItem(kList, this);
  for (size_t i = 0; i < m_names.size(); ++i) m_list.AddString(Line(int(i)));
  if (!m_names.empty()) m_list.SetCurSel(0);
  OnSelect();
  return TRUE;
}

void CPieceOrderDlg::OnSelect() {
  CListBox* list = m_list.m_hWnd ? &m_list : nullptr;
  const int at = list != nullptr ? list->GetCurSel() : -1;
  if (at < 0 || size_t(at) >= m_ranks.size()) return;
  CString rank;
  rank.Format("%d", m_ranks[size_t(at)]);
  // Setting the field's text raises EN_CHANGE too; the flag makes OnRankChange ignore it, so a
  // mere selection does not rewrite the row.
  m_filling = true;
  SetDlgItemText(kRank, rank);
  m_filling = false;
}

void CPieceOrderDlg::OnRankChange() {
  if (m_filling) return;
  CListBox* list = m_list.m_hWnd ? &m_list : nullptr;
  const int at = list != nullptr ? list->GetCurSel() : -1;
  if (at < 0 || size_t(at) >= m_ranks.size()) return;
  CString text;
  GetDlgItemText(kRank, text);
  // Text that does not start with a number, such as an emptied field, reads as 0 and so ranks
  // ahead of the initial 1 to n.
  m_ranks[size_t(at)] = std::atoi(text.GetString());
  list->DeleteString(UINT(at));
  list->InsertString(at, Line(at));
  // Deleting the row to redraw it drops the selection; without setting it again the next keystroke
  // would find no row.
  list->SetCurSel(at);
}

void CPieceOrderDlg::OnOK() {
  m_order = OrderByRanks(m_ranks);
  CDialog::OnOK();
}

std::vector<int> RunOrderDialog(CWnd* parent, const std::vector<CString>& names) {
  CPieceOrderDlg dlg(names, parent);
  if (dlg.DoModal() != IDOK) return {};
  return dlg.m_order;
}
