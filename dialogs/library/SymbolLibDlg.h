// CSymbolLibDlg (dialog 1061): picks a symbol from the system (".sdf") or user
// (".sym") library before the mark commands place it: a folder tree, the folder's
// symbols eight to a page in preview panes, the placement and list options and the
// sizes in an editable list. Mode 1 (command 11109) keeps "$$11109", mode 2 (11107)
// "$$11107": 458 bytes, the exit word 7 after OK and 8 after Cancel.
#pragma once
#include <string>

#include "dialogs/library/EditableListCtrl.h"
#include "dialogs/library/LibraryFolder.h"
#include "dialogs/library/PreviewPane.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/ui/Dialog.h"
#include "studio/ShellFolderTree.h"

// The record's fields, byte offsets of its 458 bytes.
namespace SymbolLibRecord {
constexpr size_t kLibrary = 0;     // 0 system, 1 user, 2 user sized by one value
constexpr size_t kPlacement = 2;   // radio 1034 + value
constexpr size_t kListKind = 4;    // radio 1037 + value
constexpr size_t kSizes = 6;       // 24 floats, centimetres
constexpr size_t kCount = 102;     // marks
constexpr size_t kPositions = 104; // 24 floats, centimetres
constexpr size_t kPath = 200;      // 256 bytes: the chosen symbol file
constexpr size_t kPathRoom = 256;
constexpr size_t kResult = 456;
constexpr size_t kSize = 458;
constexpr int kRows = 24;
}  // namespace SymbolLibRecord

class CSymbolLibDlg : public CDialog, public CLibraryPaneOwner {
  DECLARE_DYNAMIC(CSymbolLibDlg)
 public:
  static constexpr UINT IDD = 1061;
  static constexpr int kPanes = 8;
  static constexpr int kFirstPane = 1008;
  static constexpr int kFirstCaption = 2376;
  static constexpr int kScroll = 1001;
  static constexpr int kTree = 2215;
  static constexpr int kList = 2385;
  static constexpr int kSystem = 1032, kUser = 1033;
  static constexpr int kPlacement0 = 1034, kPlacement2 = 1036;
  static constexpr int kList0 = 1037, kList1 = 1038;
  static constexpr int kPlacementGroup = 2384, kListGroup = 2387;

  explicit CSymbolLibDlg(CWnd* parent = nullptr);

  int32_t m_mode = 1;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnLibraryRadio();
  void OnOptionRadio();
  void OnLibraryRadioId(UINT id);
  void OnOptionRadioId(UINT id);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  LRESULT OnTreePath(WPARAM kind, LPARAM path);

  // CLibraryPaneOwner: a pane holding a file was clicked.
  void SetChosenPath(const char* path) override { m_pages.chosen = path; }
  void SelectPane(CLibraryPreviewPane* pane) override;

  void ShowPage(int page);
  void ShowOptions();
  void ReadControls();

  int GetPage() const { return m_pages.page; }
  int GetLastPage() const { return m_pages.lastPage; }
  const std::string& GetChosenPath() const { return m_pages.chosen; }
  CLibraryPreviewPane& GetPane(int i) { return m_panes[i]; }
  CEditableListCtrl& GetList() { return m_list; }
  CShellFolderTree& GetTree() { return m_tree; }
  const CToolRecord& GetRecord() const { return m_record; }

 private:
  std::string RecordName() const { return m_mode == 1 ? "11109" : "11107"; }
  int16_t Library() const { return m_record.Word(SymbolLibRecord::kLibrary); }
  // The library's tree and file list, the page of the chosen file shown.
  void LoadLibrary();
  void MarkChosen() { m_pages.MarkChosen(m_panes, kPanes); }

  CLibraryPages m_pages;
  CToolRecord m_record{SymbolLibRecord::kSize};
  CLibraryPreviewPane m_panes[kPanes];
  CScrollBar m_scroll;
  CShellFolderTree m_tree;
  CEditableListCtrl m_list;
  CFont m_font;

  DECLARE_MESSAGE_MAP()
};
