// CPreviewCell: a drawing surface of a dialog whose paint, clicks, mouse moves and its
// context-menu command go to six hooks. CCurveCell: one cell of a curve library page,
// a curve file (".crv"), a curve board file (".crb") or a part package (".pbu") drawn
// white on black, framed red when it is the chosen one.
//
// CCurveLibraryDlg (dialog 144): the curve files of one kind in the Curve folder,
// twelve to a page, for the curve library commands 10603 (browse and delete, either
// kind), 10604 and 10605 (place a ".crv" curve) and 10606 (place a ".crb" board curve).
// Its record "$$<command>.par" (258 bytes): the chosen file's full path, then the exit
// flag (7 OK, 8 Cancel).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/library/PreviewPane.h"
#include "dialogs/tool/ToolDialog.h"
#include "formula/CurveSet.h"
#include "draw/DevicePainter.h"
#include "draw/ShapeBlockFile.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CPreviewCell : public CPreviewEdit {
 public:
  static constexpr UINT kCellCommand = 10101;

  virtual void OnCellDoubleClick(UINT flags, CPoint point) { (void)flags; (void)point; }
  virtual void OnCellCommand() {}
  virtual void OnCellRightButtonDown(UINT flags, CPoint point) { (void)flags; (void)point; }
  virtual void OnCellMouseMove(UINT flags, CPoint point) { (void)flags; (void)point; }
  virtual void OnCellDraw(CDC* dc) { (void)dc; }
  virtual void OnCellLeftButtonDown(UINT flags, CPoint point) { (void)flags; (void)point; }

  // A one-pixel frame just inside the client area: red when selected, else black
  // (which takes a red frame off the black background).
  void DrawSelectionFrame(bool selected);

  void Draw(CDC* dc) override { OnCellDraw(dc); }
  void OnClick(UINT flags, int x, int y) override { OnCellLeftButtonDown(flags, CPoint(x, y)); }
  void OnDoubleClick(UINT flags, int x, int y) override { OnCellDoubleClick(flags, CPoint(x, y)); }
  void OnRightClick(UINT flags, int x, int y) override { OnCellRightButtonDown(flags, CPoint(x, y)); }
  void OnMove(UINT flags, int x, int y) override { OnCellMouseMove(flags, CPoint(x, y)); }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CCurveCell;

// What a dialog owning curve cells answers to them.
class CCurveCellOwner {
 public:
  virtual ~CCurveCellOwner() = default;
  // This cell becomes the only selected one; its file the chosen one.
  virtual void MarkSelection(CCurveCell* cell) = 0;
  virtual void SetChosenPath(const std::string& path) = 0;
  // The path is chosen and the dialog closes as with OK.
  virtual void AcceptPath(const std::string& path) = 0;
  // A cell's file was deleted: the path it had; the owner lists its folder again.
  virtual void FileDeleted(const std::string& path) = 0;
};

class CCurveCell : public CPreviewCell {
 public:
  static constexpr int16_t kCurveFile = 2;
  static constexpr int16_t kBoardFile = 3;
  static constexpr int16_t kPackage = 4;
  static constexpr size_t kNameRoom = 256;

  CCurveCell();
  ~CCurveCell() override;

  // Kinds 2 and 3: the file's stem in the Curve folder; kind 4: the package's full
  // path. Empty: an empty cell.
  void SetName(const char* name);
  const std::string& GetName() const { return m_name; }
  void SetKind(int16_t kind) { m_kind = kind; }
  int16_t GetKind() const { return m_kind; }
  void SetSelected(bool on) { m_selected = on ? 1 : 0; }
  bool IsSelected() const { return m_selected != 0; }
  // The file the cell shows, by its kind; "" for an empty cell.
  std::string FilePath() const;

  void OnCellDraw(CDC* dc) override;
  void OnCellLeftButtonDown(UINT flags, CPoint point) override;
  void OnCellDoubleClick(UINT flags, CPoint point) override;
  void OnCellRightButtonDown(UINT flags, CPoint point) override;
  void OnCellCommand() override;

  // The shapes of a part package (kind 4), filled by the owner.
  CShapeFile m_shapes;

 private:
  CCurveCellOwner* Owner() const;

  std::string m_name;
  std::unique_ptr<CDevicePainter> m_painter;
  CCurveSet m_curves;
  int16_t m_kind = kCurveFile;
  uint8_t m_selected = 0;
};

class CCurveLibraryDlg : public CDialog, public CCurveCellOwner {
  DECLARE_DYNAMIC(CCurveLibraryDlg)
 public:
  static constexpr UINT IDD = 144;
  static constexpr size_t kRecordSize = 258;
  static constexpr size_t kPathRoom = 256;
  static constexpr int kCells = 12;
  static constexpr int kFirstCell = 1008;
  static constexpr int kFirstLabel = 1020;
  static constexpr int kScroll = 1001;
  static constexpr int kCrvRadio = 1032, kCrbRadio = 1033;
  static constexpr int kBrowse = 10603;

  explicit CCurveLibraryDlg(CWnd* parent = nullptr);

  // Set by the factory: the command (10603 to 10606) and the kind (2 or 3).
  int16_t m_command = kBrowse;
  int16_t m_kind = CCurveCell::kCurveFile;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnKindRadio(UINT id);

  // Lists the folder again and shows page p (held to the pages there are).
  void FillPage(int page);

  void MarkSelection(CCurveCell* cell) override;
  void SetChosenPath(const std::string& path) override { m_chosen = path; }
  void AcceptPath(const std::string& path) override;
  void FileDeleted(const std::string& path) override;

  int GetPage() const { return m_page; }
  int GetLastPage() const { return m_lastPage; }
  const std::vector<std::string>& GetFiles() const { return m_files; }
  const std::string& GetChosenPath() const { return m_chosen; }
  CCurveCell& GetCell(int i) { return m_cells[i]; }
  std::string RecordName() const { return std::to_string(m_command); }

 private:
  void SaveChoice();
  const char* Extension() const;

  int m_page = 0;
  int m_lastPage = 0;
  std::vector<std::string> m_files;
  CCurveCell m_cells[kCells];
  std::string m_chosen;
  CFont m_font;
  CScrollBar m_scroll;

  DECLARE_MESSAGE_MAP()
};

// The files of `folder` whose extension is `ext` (any letter case), by name.
std::vector<std::string> ListFolderFiles(const std::string& folder, const char* ext);
