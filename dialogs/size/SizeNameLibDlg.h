// CSizeNameLibDlg (dialog 137): the size table editor's library of measure names, a
// modeless panel. Ten rows of entries (number, name, code) with one in-place editor,
// selection by the number column, ".nam" files opened and saved, and the library
// kept between runs in "$$sizenamelib". It tells the editor by posted messages:
// kInsertNames (wParam 0 every selected entry, k the k-th entry) and kSendNames.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "dialogs/size/SizeTableDlg.h"
#include "pattern/SizeNameFile.h"

// The text library's picker, handed in by the program (the library dialogs sit above
// this folder): run modally over `parent`, it puts a picked text into `target` at its
// selection. Without one the Texts button stays disabled.
using SizeNameTextPicker = void (*)(CWnd* parent, CEdit* target);
void SetSizeNameTextPicker(SizeNameTextPicker picker);

class CSizeNameLibDlg : public CDialog {
  DECLARE_DYNAMIC(CSizeNameLibDlg)
 public:
  static constexpr UINT IDD = 137;
  static constexpr UINT kInsertNames = WM_USER + 101;
  static constexpr UINT kSendNames = WM_USER + 102;
  static constexpr int kRows = 10;
  enum : int { kBar = 1000, kInsert = 1001, kSelectAll = 1002, kOpen = 1003, kTakeNames = 1004, kTexts = 1099,
               kEditor = 7549 };

  CSizeNameLibDlg() : CDialog(IDD) {}
  // Made hidden as a child of the editor, with the library of "$$sizenamelib".
  bool CreatePanel(CWnd* parent);
  static std::string LibraryPath();

  int GetCount() const { return static_cast<int>(m_entries.size()); }
  bool IsSelected(int index) const { return m_selection.count(index) != 0; }
  bool GetEntry(int index, std::string* name, std::string* second) const;
  void ClearSelection();
  // Measure labels (name, line feed, code) from the editor, from the first empty entry on.
  void AddNames(const std::vector<std::string>& labels);
  // Replaces the list by the file's (the list stays when the file does not read),
  // padded to ten rows; 0 done, 1 not.
  int LoadFile(const char* path);
  int SaveFile(const char* path) const;

  std::vector<CSizeNameEntry> m_entries;

  // Handlers (public for the message map and the tests).
  void OnLButtonDown(UINT flags, CPoint p);
  void OnLButtonDblClk(UINT flags, CPoint p);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnDestroy();
  void OnOpen();
  void OnSaveAs();
  void OnTakeNames();
  void OnSelectAll();
  void OnInsertSelected();
  // A library text into the field being edited; nothing while no field is.
  void OnTexts();
  void OnClose();
  void OnOK() override { OnSaveAs(); }
  void OnCancel() override { OnClose(); }
  LRESULT OnCellKey(WPARAM key, LPARAM);
  int EndEdit();  // 1 when the typed text is refused
  void BeginEdit(int row, int column);
  void StoreRows();    // what the rows show into the list
  void RefreshRows();  // the list into the rows

 private:
  void AppendEmpty(int n);
  void SetScroll();
  int RowAt(CPoint p) const;  // data row 1 to 10, 0 none

  int m_top = 0;
  std::set<int> m_selection;
  int m_anchor = -1;
  int m_editRow = -1, m_editColumn = -1;
  std::string m_cells[kRows + 1][3];
  CCellNavEdit m_edit;
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};
