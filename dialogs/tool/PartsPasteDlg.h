// The parts paste dialog (1639, command 12703): a folder tree of the Pbu folder, twelve
// previews of the part packages (".pbu") of the chosen folder a page at a time, two
// options and a switch; the chosen package's path goes to the paste tool through
// "$$12703". The margin dialog (206, command 13002): four margins by which the
// command's tool enlarges a rectangle, in "$$13002".
#pragma once
#include <string>

#include "dialogs/library/LibraryFolder.h"
#include "dialogs/library/PreviewPane.h"
#include "dialogs/tool/ToolDialog.h"
#include "draw/ShapeBlockFile.h"
#include "studio/ShellFolderTree.h"

class CPartsPasteDlg;

// One package slot: the package's shapes fitted on black, framed red when it holds
// the dialog's chosen package; a click chooses it, a double click chooses and accepts.
class CPackageCell : public CPreviewEdit {
 public:
  CPackageCell();
  ~CPackageCell() override;
  void SetOwner(CPartsPasteDlg* owner) { m_owner = owner; }
  // The package's full path ("" for an empty slot) and its shapes read from it; a
  // package that does not read shows an empty preview.
  void SetName(const std::string& path);
  const std::string& Name() const { return m_name; }
  void Clear();
  void SetSelected(bool on) { m_selected = on; }
  bool IsSelected() const { return m_selected; }
  const CShapeFile& Shapes() const { return m_shapes; }

  void Draw(CDC* dc) override;
  void OnClick(UINT flags, int x, int y) override;
  void OnDoubleClick(UINT flags, int x, int y) override;

 private:
  CPartsPasteDlg* m_owner = nullptr;
  std::string m_name;
  CShapeFile m_shapes;
  std::unique_ptr<CDevicePainter> m_painter;
  bool m_selected = false;
};

class CPartsPasteDlg : public CToolDialog {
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

  // The cells' calls: the clicked cell alone framed and its package chosen; a package
  // chosen and the dialog closed as OK.
  void MarkSelection(CPackageCell* cell);
  void AcceptPath(const std::string& path);

  // What the dialog shows, for its callers and tests.
  const CLibraryPages& Pages() const { return m_pages; }
  const CPackageCell& Cell(int i) const { return m_cells[i]; }
  int LastPage() const { return m_pages.lastPage; }

 protected:
  BOOL OnInitDialog() override;
  int CaptionText() const override { return 0; }
  void Show() override;
  void ReadControls() override;
  void FillPage(int page);
  void MarkChosen();
  LRESULT OnTreePath(WPARAM kind, LPARAM path);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);

  CPackageCell m_cells[kCells];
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
