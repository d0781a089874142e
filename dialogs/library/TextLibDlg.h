// CTextLibDlg (dialog 147): the text libraries (".czl" in the Text folder). Mode 1,
// the text library command: pick or make a library and edit its texts in place; OK
// saves it and records it in "$$11009" (the library's path, then the exit word 7).
// Mode 2, the picker: the list is read-only and a double click puts the clicked text
// into the target edit and closes.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/library/EditableListCtrl.h"
#include "dialogs/tool/ToolDialog.h"
#include "formula/TextLibrary.h"
#include "platform/ui/Dialog.h"
#include "studio/ShellFolderTree.h"

class CTextLibDlg : public CDialog {
  DECLARE_DYNAMIC(CTextLibDlg)
 public:
  static constexpr UINT IDD = 147;
  static constexpr int kTree = 2377;
  static constexpr int kList = 2358;
  static constexpr int kNew = 1047;
  static constexpr int kTreeLabel = 1034;
  static constexpr int kListLabel = 1036;
  // Rows the list shows at least; a library holding more shows them all.
  static constexpr int kRows = 100;
  static constexpr size_t kRecordSize = 258;
  static constexpr size_t kPathField = 256;
  static constexpr int kModeCommand = 1;
  static constexpr int kModePicker = 2;

  explicit CTextLibDlg(CWnd* parent = nullptr);

  int32_t m_mode = kModeCommand;
  CEdit* m_target = nullptr;  // mode 2: the edit the picked text goes into

  BOOL OnInitDialog() override;
  void OnOK() override;
  LRESULT OnTreePath(WPARAM kind, LPARAM path);
  void OnNew();
  void OnEntryDblClk(NMHDR* nm, LRESULT* result);
  void OnLButtonDown(UINT flags, CPoint p);

  // The list from the current library; the library from the list, written.
  void ShowEntries();
  void StoreEntries();
  const std::string& GetCurrentPath() const { return m_current; }
  CTextLibrary& GetLibrary() { return m_library; }
  CEditableListCtrl& GetList() { return m_list; }
  CShellFolderTree& GetTree() { return m_tree; }

 private:
  // The library of the path made current and read; an unreadable file leaves the
  // library empty, never the last one's texts.
  void OpenLibrary(const std::string& path);
  std::string LibraryPath(const std::string& name) const;
  // Selects the first file child of the selected tree item matching `want` (any
  // when empty) and opens it; false when there is none.
  bool OpenFirstMatch(const std::string& want);

  CEditableListCtrl m_list;
  CShellFolderTree m_tree;
  CTextLibrary m_library;
  CToolRecord m_record{kRecordSize};
  CFont m_font;
  std::string m_current;

  DECLARE_MESSAGE_MAP()
};
