// The order dialog; see OrderDlg.h.
#include "dialogs/tool/OrderDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "dialogs/tool/ToolDialog.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"

namespace {
constexpr int kTextCaption = 38191;
constexpr int kTextOk = 901;
constexpr int kTextClose = 905;
}  // namespace

IMPLEMENT_DYNAMIC(COrderDlg, CDialog)

BEGIN_MESSAGE_MAP(COrderDlg, CDialog)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

COrderDlg::COrderDlg(CWnd* parent) : CDialog(IDD, parent) {}

// Sorts a list of indexes by the numbers they point at, leaving the numbers themselves untouched.
// For 5, 2, 5 the indexes 0, 1, 2 become 1, 0, 2: the two fives keep their old sequence because
// the sort is stable. An empty list gives an empty result.
std::vector<int32_t> SortedOrder(const std::vector<int32_t>& numbers) {
  std::vector<int32_t> order(numbers.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    return numbers[static_cast<size_t>(a)] < numbers[static_cast<size_t>(b)];
  });
  return order;
}

BOOL COrderDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogFont(this, m_font, 13);
  const int n = static_cast<int>(m_names.GetSize());
  m_order.assign(static_cast<size_t>(n), 0);
  // Numbering starts at 1, 2, 3 and so on, so OK without any typing gives the unchanged order 0,
  // 1, 2.
  for (int i = 0; i < n; ++i) m_order[static_cast<size_t>(i)] = i + 1;
  m_firstRow = 0;
  // The last page is always full: 13 items give 3, and ten or fewer give 0, which leaves nothing
  // to scroll.
  m_largestFirstRow = std::max(n - kRows, 0);
  ::SendMessage(::GetDlgItem(m_hWnd, kBar), SBM_SETRANGE, 0, m_largestFirstRow);
  ShowRows();
  SetDlgItemText(IDOK, AfxLoadText(kTextOk));
  SetDlgItemText(IDCANCEL, AfxLoadText(kTextClose));
  SetWindowText(AfxLoadText(kTextCaption));
  CenterWindow();
  return TRUE;
}

void COrderDlg::ShowRows() {
  const int n = static_cast<int>(m_names.GetSize());
  for (int r = 0; r < kRows; ++r) {
    const int k = m_firstRow + r;
    char place[16] = "", number[16] = "";
    CString name;
    // Rows past the last item are written too, as empty texts, so nothing from an earlier page
    // stays visible.
    if (k < n) {
      name = m_names[k];
      std::snprintf(place, sizeof place, "%d", k + 1);
      std::snprintf(number, sizeof number, "%d", m_order[static_cast<size_t>(k)]);
    }
    SetDlgItemText(kNameIds[r], name);
    SetDlgItemText(kPlaceIds[r], place);
    SetDlgItemText(kNumberIds[r], number);
  }
}

// Takes the typed numbers back from the visible rows. It finds their items through m_firstRow, so
// it has to run before that changes.
void COrderDlg::ReadRows() {
  const int n = static_cast<int>(m_order.size());
  for (int r = 0; r < kRows; ++r) {
    const int k = m_firstRow + r;
    if (k >= n) break;
    CString text;
    GetDlgItemText(kNumberIds[r], text);
    // Text that does not start with a number reads as 0 and so sorts ahead of the positive
    // numbers.
    m_order[static_cast<size_t>(k)] = std::atoi(text.GetString());
  }
}

void COrderDlg::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  ReadRows();
  int first = m_firstRow;
  switch (code) {
    case SB_LINEUP: first = std::max(first - 1, 0); break;
    case SB_LINEDOWN: first = std::min(first + 1, m_largestFirstRow); break;
    // A page moves by nine of the ten rows, so one row stays in view as a link.
    case SB_PAGEUP: first = std::max(first - 9, 0); break;
    case SB_PAGEDOWN: first = std::min(first + 9, m_largestFirstRow); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: first = std::clamp(static_cast<int>(pos), 0, m_largestFirstRow); break;
    default: break;
  }
  if (first != m_firstRow) {
    m_firstRow = first;
    ShowRows();
  }
  ::SendMessage(::GetDlgItem(m_hWnd, kBar), SBM_SETPOS, static_cast<WPARAM>(m_firstRow), TRUE);
}

void COrderDlg::OnOK() {
  ReadRows();
  // From here m_order holds old indexes from 0, no longer typed numbers.
  m_order = SortedOrder(m_order);
  CDialog::OnOK();
}

void COrderDlg::Release() {
  m_order.clear();
  m_names.RemoveAll();
}
