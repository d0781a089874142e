// CEditableListCtrl: a report list whose cells are edited in place with one click:
// a click on a cell of the focused row opens the shared text editor over it, or the
// shared drop-down editor for a choice column; the edited text is stored back into
// the cell.
#pragma once
#include "platform/core/Collections.h"
#include "platform/ui/Controls.h"

class CCellTextEditor;
class CCellComboEditor;
struct NMHDR;

// To the parent (SendMessage): fill the choices of a drop-down edit (wParam the
// column, lParam a CStringArray*), and an edited text was stored (wParam the list's
// id, lParam the end-of-edit record).
inline constexpr UINT WM_EDITLIST_CHOICES = 0x8000 + 1020;  // WM_APP + 1020
inline constexpr UINT WM_EDITLIST_STORED = 0x8000 + 1021;

class CEditableListCtrl : public CListCtrl {
 public:
  // A drop-down edit shows this many choices at most without scrolling.
  static constexpr int kMostShownChoices = 10;
  // A column narrower than this opens no drop-down editor.
  static constexpr int kNarrowestComboColumn = 10;

  CEditableListCtrl() = default;
  ~CEditableListCtrl() override;

  void SetComboColumn(int column, BOOL on);
  void SetReadOnlyColumn(int column, BOOL on);
  BOOL IsComboColumn(int column) const;
  BOOL IsReadOnlyColumn(int column) const;
  void SetEditText(const char* allowed) { m_allowed = allowed ? allowed : ""; }
  void SetComboHScroll(BOOL on);
  void SetComboVScroll(BOOL on);
  DWORD GetComboStyle() const { return m_comboStyle; }
  CCellTextEditor* GetActiveEditor() const { return m_activeEditor; }

  // The cell under a client point: TRUE with its row and column.
  BOOL HitTestCell(CPoint p, int* row, int* column) const;
  // The cell's rectangle in client coordinates, the list scrolled to show it first.
  BOOL GetCellRect(int column, int row, CRect* out);
  CCellTextEditor* ShowTextEditor(int row, int column, const char* text);
  CCellComboEditor* ShowComboEditor(int row, int column, const CStringArray& choices, const char* text,
                                    int selection);

  void OnLButtonDown(UINT flags, CPoint p);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnBeginLabelEdit(NMHDR* nm, LRESULT* result);
  void OnEndLabelEdit(NMHDR* nm, LRESULT* result);

 private:
  int ColumnLeft(int column) const;

  CDWordArray m_comboColumns;
  CDWordArray m_readOnlyColumns;
  CString m_allowed;
  DWORD m_textStyle = 0x1C0;
  DWORD m_comboStyle = 0x508008C3;
  int m_column = -1;
  int m_row = -1;
  CCellTextEditor* m_activeEditor = nullptr;

  DECLARE_MESSAGE_MAP()
};
