// CCellComboEditor and CCellTextEditor: the short-lived editors that a report list
// opens over one cell, a drop-down list of choices or a one-line edit with an
// optional character filter; each reports its end as the list's own end-of-label-
// edit notification. One object of each kind serves the whole program.
#pragma once
#include "platform/core/Collections.h"  // CStringArray: the ordered choices
#include "platform/core/String.h"
#include "platform/ui/Controls.h"

// The label-edit notifications of a list view (ANSI forms) and their record.
inline constexpr UINT LVN_BEGINLABELEDIT_A = static_cast<UINT>(-105);
inline constexpr UINT LVN_ENDLABELEDIT_A = static_cast<UINT>(-106);
inline constexpr DWORD LVS_EDITLABELS_STYLE = 0x200;
struct NMLVDISPINFO {
  NMHDR hdr;
  LVITEM item;
};

class CCellComboEditor : public CComboBox {
 public:
  CCellComboEditor() = default;
  ~CCellComboEditor() override = default;

  // Starts an edit of (row, column) over `rect` of `parent` with a copy of `items`;
  // 1 when the window of an earlier edit still stands (only the cell and the
  // strings are taken then), else whether the window was made.
  BOOL Begin(DWORD style, const RECT& rect, CWnd* parent, UINT id, int row, int column, const CStringArray& items,
             const char* text, int selection);

  int GetRow() const { return m_row; }
  int GetColumn() const { return m_column; }
  BOOL IsCancelled() const { return m_cancelled; }

  BOOL PreTranslateMessage(MSG* msg) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* next);
  void OnCloseUp();

 private:
  int m_row = -1;
  int m_column = -1;
  BOOL m_cancelled = FALSE;
  CString m_startText;
  CStringArray m_items;

  DECLARE_MESSAGE_MAP()
};

class CCellTextEditor : public CEdit {
 public:
  CCellTextEditor() = default;
  ~CCellTextEditor() override = default;

  // Starts an edit of (row, column); an empty `allowed` lets every character in.
  // 1 when the window of an earlier edit still stands, else whether it was made.
  BOOL Begin(DWORD style, const RECT& rect, CWnd* parent, UINT id, int row, int column, const char* allowed,
             const char* text);

  int GetRow() const { return m_row; }
  int GetColumn() const { return m_column; }
  BOOL IsCancelled() const { return m_cancelled; }
  // Characters refused since the object was made (each answered with a beep).
  int GetRefusedCount() const { return m_refused; }

  BOOL PreTranslateMessage(MSG* msg) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnKillFocus(CWnd* next);

 private:
  bool Allowed(char c) const { return m_allowed.Find(c) >= 0; }
  // The paste of the clipboard's text: refused silently when a character is not
  // allowed; with no filter every paste goes through.
  void Paste();
  void Refuse();

  int m_row = -1;
  int m_column = -1;
  BOOL m_cancelled = FALSE;
  CString m_allowed;
  CString m_initialText;
  int m_refused = 0;

  DECLARE_MESSAGE_MAP()
};

// The shared editors: made on first use (the object, not its window), deleted by
// the Free calls (the editable list's destructor), made again by the next use.
CCellComboEditor* GetCellComboEditor();
CCellTextEditor* GetCellTextEditor();
void FreeCellComboEditor();
void FreeCellTextEditor();
