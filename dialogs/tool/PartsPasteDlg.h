// The parts paste dialog (1639, command 12703): a folder tree of the Pbu folder, twelve
// previews of the part packages (".pbu") of the chosen folder a page at a time, two
// options and a switch; the chosen package's path goes to the paste tool through
// "$$12703". The margin dialog (206, command 13002): four margins by which the
// command's tool enlarges a rectangle, in "$$13002".
#pragma once
#include <string>

#include "dialogs/library/CurveLibraryDlg.h"
#include "dialogs/library/LibraryFolder.h"
#include "dialogs/tool/ToolDialog.h"
#include "studio/ShellFolderTree.h"

// The twelve cells are curve cells of the package kind: a click chooses a package, a
// double click chooses and accepts it, the cell's menu deletes its package file.
class CPartsPasteDlg : public CToolDialog, public CCurveCellOwner {
  DECLARE_DYNAMIC(CPartsPasteDlg)
 public:
  static constexpr UINT IDD = 1639;
  static constexpr size_t kRecordSize = 280;
  static constexpr int kCells = 12;
  static constexpr int kFirstCell = 1008;
  static constexpr int kFirstLabel = 2376;
  static constexpr int kScroll = 1001;
  static constexpr int kTree = 2215;
  static constexpr size_t kPathRoom = 256;
  enum : size_t { kOption = 0, kSwitch = 2, kPath = 22 };

  CPartsPasteDlg();
  std::string RecordName() const override { return "12703"; }

  // The cells' calls: the clicked cell alone framed, its package the chosen one; a
  // package chosen and the dialog closed as OK; after a package file was deleted, the
  // Pbu folder listed again from page 0.
  void MarkSelection(CCurveCell* cell) override;
  void SetChosenPath(const std::string& path) override;
  void AcceptPath(const std::string& path) override;
  void FileDeleted(const std::string& path) override;

  // What the dialog shows, for its callers and tests.
  const CLibraryPages& Pages() const { return m_pages; }
  CCurveCell& Cell(int i) { return m_cells[i]; }
  const std::string& ChosenPath() const { return m_pages.chosen; }
  int LastPage() const { return m_pages.lastPage; }

 protected:
  BOOL OnInitDialog() override;
  int CaptionText() const override { return 0; }
  void Show() override;
  void ReadControls() override;
  // The packages of the Pbu folder in the tree and the list; `select` is selected there.
  void ListPbuFolder(const std::string& select, bool focus);
  void FillPage(int page);
  void MarkChosen();
  LRESULT OnTreePath(WPARAM kind, LPARAM path);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);

  CCurveCell m_cells[kCells];
  CScrollBar m_scroll;
  CShellFolderTree m_tree;
  CLibraryPages m_pages;
  DECLARE_MESSAGE_MAP()
};

class CMarginDlg : public CToolDialog {
  DECLARE_DYNAMIC(CMarginDlg)
 public:
  static constexpr UINT IDD = 206;
  static constexpr size_t kRecordSize = 42;
  // Centimetres added beyond the rectangle's largest y, smallest y, smallest x, largest x.
  enum : size_t { kTop = 0, kBottom = 4, kLeft = 8, kRight = 12 };
  CMarginDlg();
  std::string RecordName() const override { return "13002"; }

 protected:
  int CaptionText() const override { return 13004; }
  void SetDefaults() override;
  void Show() override;
  void ReadControls() override;
};
