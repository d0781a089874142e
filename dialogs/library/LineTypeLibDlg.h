// CLineTypeLibDlg (dialog 1640): picks one line type from the library under the Line
// folder: system line styles (".ldf" in SysDef) or user line types (".lin" in
// UserDef). A folder tree, the folder's files twelve to a page in preview panes, a
// scroll bar over the pages. Mode 3 (command 11108) keeps "$$11108": 260 bytes, the
// exit word at offset 2, 7 after OK and 8 after Cancel.
#pragma once
#include <string>

#include "dialogs/library/LibraryFolder.h"
#include "dialogs/library/PreviewPane.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/ui/Dialog.h"
#include "studio/ShellFolderTree.h"

// The record's fields, byte offsets of its 260 bytes.
namespace LineTypeLibRecord {
constexpr size_t kLibrary = 0;  // 0 system line styles, 1 user line types
constexpr size_t kResult = 2;
constexpr size_t kPath = 4;  // 256 bytes: the chosen line-type file
constexpr size_t kPathRoom = 256;
constexpr size_t kSize = 260;
}  // namespace LineTypeLibRecord

class CLineTypeLibDlg : public CDialog, public CLibraryPaneOwner {
  DECLARE_DYNAMIC(CLineTypeLibDlg)
 public:
  static constexpr UINT IDD = 1640;
  static constexpr int kPanes = 12;
  static constexpr int kFirstPane = 1008;
  static constexpr int kFirstCaption = 2376;
  static constexpr int kScroll = 1001;
  static constexpr int kTree = 2215;
  static constexpr int kSystem = 1032, kUser = 1033;
  // The mode that keeps the record; the command's dialog step sets it.
  static constexpr int32_t kModeCommand = 3;

  explicit CLineTypeLibDlg(CWnd* parent = nullptr);

  int32_t m_mode = 1;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnLibraryRadioId(UINT id);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  LRESULT OnTreePath(WPARAM kind, LPARAM path);

  // CLibraryPaneOwner: a pane holding a file was clicked.
  void SetChosenPath(const char* path) override { m_pages.chosen = path; }
  void SelectPane(CLibraryPreviewPane* pane) override;

  void ShowPage(int page);
  void ReadControls();

  int GetPage() const { return m_pages.page; }
  int GetLastPage() const { return m_pages.lastPage; }
  const std::string& GetChosenPath() const { return m_pages.chosen; }
  CLibraryPreviewPane& GetPane(int i) { return m_panes[i]; }
  CShellFolderTree& GetTree() { return m_tree; }
  const CToolRecord& GetRecord() const { return m_record; }

 private:
  bool User() const { return m_record.Word(LineTypeLibRecord::kLibrary) == 1; }
  // The library's tree, its root's files, page 0 and the chosen file marked.
  void LoadLibrary(const std::string& chosen);
  void MarkChosen() { m_pages.MarkChosen(m_panes, kPanes); }

  CLibraryPages m_pages;
  CToolRecord m_record{LineTypeLibRecord::kSize};
  CLibraryPreviewPane m_panes[kPanes];
  CScrollBar m_scroll;
  CShellFolderTree m_tree;
  CFont m_font;

  DECLARE_MESSAGE_MAP()
};
