// CSubSizeDlg (dialog 141): how many sub sizes every main size gets, which of them
// stands for the main size itself (the master), and their names. On OK it gives the
// full name of every (main size, sub size) pair and a flag per pair.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dialogs/controls/GridEditControls.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

// CSubSizeNamesDlg (dialog 172): the generated names of the (main size, sub size)
// pairs, one column per main size and one row per sub size, each with a check box
// that leaves the pair out when cleared. Ten columns and rows show at a time.
class CSubSizeNamesDlg : public CDialog {
  DECLARE_DYNAMIC(CSubSizeNamesDlg)
 public:
  static constexpr UINT IDD = 172;
  static constexpr int kFirstEdit = 36865, kFirstBox = 36965, kHorzBar = 1112, kVertBar = 1001;
  CSubSizeNamesDlg(int columns, int rows, CWnd* parent = nullptr);

  // Indexed main index x rows + sub index.
  std::vector<std::string> m_names;
  std::vector<int> m_flags;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  // An arrow key in a name field (wParam 1 left, 2 up, 3 right, 4 down; lParam the
  // field's id): the next field that way, the grid scrolled or wrapped round at its
  // edge. Enter in a field is OK.
  LRESULT OnCellMove(WPARAM direction, LPARAM id);
  LRESULT OnCellEnter(WPARAM, LPARAM);
  // The control ids of visible cell (i, j): its edit and its check box.
  int EditId(int i, int j) const { return kFirstEdit + i * m_visibleRows + j; }
  int BoxId(int i, int j) const { return kFirstBox + i * m_visibleRows + j; }

 private:
  void RefreshGrid();
  void StoreGrid();
  // One step along an axis: the visible index, the scroll position and its largest
  // value, the visible count; true when the position changed.
  static bool Step(bool back, int* index, int* position, int largest, int visible);
  int m_columns, m_rows, m_visibleColumns, m_visibleRows;
  int m_h = 0, m_v = 0, m_maxH = 0, m_maxV = 0;
  std::vector<std::unique_ptr<CButton>> m_boxes;
  std::vector<std::unique_ptr<CEdit>> m_edits;
  CScrollBar m_hbar, m_vbar;
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};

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
