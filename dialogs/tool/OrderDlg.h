// COrderDlg (dialog 219): puts a list of named items into a new order. Each item gets
// a number typed beside it; OK sorts the items by their numbers (equal numbers keep
// their order) and leaves in the order list, for each new position, the old index of
// the item that goes there. Ten items show at a time with a scroll bar.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Collections.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Dialog.h"

class CScrollBar;

class COrderDlg : public CDialog {
  DECLARE_DYNAMIC(COrderDlg)
 public:
  static constexpr UINT IDD = 219;
  static constexpr int kRows = 10;
  static constexpr int kBar = 1001;
  // Rows 1 to 10 of the template; the top row holds the column heads.
  static constexpr int kNameIds[kRows] = {2366, 2367, 2368, 2369, 2370, 2371, 2372, 2373, 2374, 1763};
  static constexpr int kPlaceIds[kRows] = {1765, 1766, 1767, 1768, 1769, 1770, 1771, 1772, 1773, 1774};
  static constexpr int kNumberIds[kRows] = {1776, 1777, 1778, 1779, 1780, 1781, 1782, 1783, 1784, 1785};

  explicit COrderDlg(CWnd* parent = nullptr);

  // Filled by the caller, one per item (an empty text for an item without a name).
  CStringArray m_names;
  // While open: the number typed for item i; after OK: the old index of the item at
  // position i.
  std::vector<int32_t> m_order;
  int32_t m_firstRow = 0;
  int32_t m_largestFirstRow = 0;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  // Frees the order list and empties the names; the caller calls it after DoModal.
  void Release();

 private:
  void ShowRows();
  void ReadRows();
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};

// The permutation that sorts the items by their numbers, stable for equal numbers:
// entry i is the index of the item that goes to position i (3, 1, 2 gives 1, 2, 0).
std::vector<int32_t> SortedOrder(const std::vector<int32_t>& numbers);
