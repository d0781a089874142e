// The tables of the part information dialogs: CPartInfoCellEdit, the in-place cell
// editor both dialogs lay over a cell, and CPartInfoTable, what the group table and
// the sheet table share: the group's rows, the factor and region-number rows, the
// preview of one piece with its numbered regions, the scrolling piece grid, the cell
// edits and the piece commands. Pixels of the table's 943 x 576 client area.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/Controls.h"

class CDevicePainter;
class CPartInfoGroup;
class CPartInfoPiece;
class CPartInfoSheet;

// Messages the cell editor posts to its parent.
inline constexpr UINT kMsgCellMove = WM_USER + 97;    // wParam 2 up, 4 down
inline constexpr UINT kMsgCellRButton = WM_USER + 98;  // wParam key flags, lParam screen point
inline constexpr UINT kMsgCellEnter = WM_USER + 99;

class CPartInfoCellEdit : public CEdit {
 public:
  CPartInfoCellEdit() = default;
  ~CPartInfoCellEdit() override = default;
  // Made as a child of `parent` with an empty rectangle: out of sight until a cell
  // edit places it.
  BOOL CreateFor(CWnd* parent);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  // Every key, Enter too, comes to the editor rather than to the dialog's buttons.
  UINT OnGetDlgCode() { return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL; }
  void OnRButtonDown(UINT flags, CPoint point);

  DECLARE_MESSAGE_MAP()
};

class CPartInfoTable : public CStatic {
 public:
  static constexpr int kWidth = 943;
  static constexpr int kHeight = 576;
  static constexpr int kShownFactors = 7;
  // Edit targets; k > 0 is the k-th shown factor cell.
  static constexpr int16_t kEditSheetFactor = -5;
  static constexpr int16_t kEditSheetText = -4;
  static constexpr int16_t kEditSheetRemark = -3;
  static constexpr int16_t kEditGroupFactor = -2;
  static constexpr int16_t kEditGroupRemark = -1;
  // Context menu commands.
  static constexpr UINT kCmdShowPiece = 36865;
  static constexpr UINT kCmdDeletePiece = 36866;
  static constexpr UINT kCmdOrderPieces = 36867;
  static constexpr UINT kCmdDeleteGroup = 36868;
  static constexpr UINT kCmdOrderGroups = 36869;

  // `top` is where the group's rows begin: 0 in the group table, 48 below the
  // sheet's rows in the sheet table.
  explicit CPartInfoTable(int top);
  ~CPartInfoTable() override;

  void Connect(CPartInfoCellEdit* editor, CScrollBar* vertical, CScrollBar* horizontal);
  CPartInfoGroup* CurrentGroup() const { return m_group; }
  int CurrentPiece() const { return m_piece; }
  int ColumnOffset() const { return m_columnOffset; }
  int RowOffset() const { return m_rowOffset; }
  int MaxColumnOffset() const { return m_maxColumnOffset; }
  int MaxRowOffset() const { return m_maxRowOffset; }
  int16_t EditTarget() const { return m_editTarget; }
  int16_t ClickedRow() const { return m_clickedRow; }
  int PieceRows() const { return (kHeight - m_top - 96) / 48; }

  // Points in table coordinates; the dialogs forward their clicks inside the table.
  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  // Takes the editor's text into the value it edits; nothing without an edit.
  void EndCellEdit();
  void MoveCellEdit(int direction);  // 2 up, 4 down
  virtual void OnMenuCommand(UINT command);
  virtual void Recalculate() = 0;
  // The cell rectangle of an edit target (empty for a target that has none).
  CRect TargetRect(int16_t target) const;
  // Opens the editor on a target with its value; false when the cell is not there.
  bool BeginCellEdit(int16_t target);
  void OnPaint();

  // Texts of the tables.
  static CString Area(float squareCm);
  static CString Length(float cm);
  static CString Factor(float f);

 protected:
  // The sheet table's parts; the group table has none.
  virtual CPartInfoSheet* Sheet() const { return nullptr; }
  virtual void PaintSheetRows(CDC&) {}
  virtual bool SheetRowsClick(CPoint) { return false; }
  // The number written in the preview's corner: the piece's in the group table.
  virtual int PreviewNumber() const { return m_piece + 1; }
  // The group in view, its piece and offsets reset and the scroll bars set.
  void ResetView(CPartInfoGroup* group);
  void FramedText(CDC& dc, const CRect& cell, const CString& text);
  void DrawPreview(CDC& dc);
  // The piece's region outlines, each with its number in the middle of its box,
  // through the painter as it is mapped and bound.
  void DrawRegions(CDC& dc, const CPartInfoPiece& piece);
  void DrawGroupRows(CDC& dc);
  void DrawPieceGrid(CDC& dc);
  void Repaint(const CRect& area);
  // The 1-based piece row under a point of the name column; 0 when none.
  int16_t PieceRowAt(CPoint point) const;
  void SetScrollBars();
  std::vector<int16_t> EditRing() const;

  const int m_top;
  CPartInfoGroup* m_group = nullptr;
  CPartInfoCellEdit* m_editor = nullptr;
  CScrollBar* m_vertical = nullptr;
  CScrollBar* m_horizontal = nullptr;
  int16_t m_editTarget = 0;
  CString m_editStart;  // the text the editor opened with
  int16_t m_clickedRow = 0;
  int m_piece = 0;
  int m_columnOffset = 0;
  int m_rowOffset = 0;
  int m_maxColumnOffset = 0;
  int m_maxRowOffset = 0;
  COLORREF m_shadow = 0;
  COLORREF m_highlight = 0;
  std::unique_ptr<CDevicePainter> m_painter;

  DECLARE_MESSAGE_MAP()
};

// Shows the order dialog over `names`: for each new place, the index of the entry to
// put there (entries sorted by the numbers typed, equal numbers keeping their order);
// empty on Cancel.
std::vector<int> RunOrderDialog(CWnd* parent, const std::vector<CString>& names);
