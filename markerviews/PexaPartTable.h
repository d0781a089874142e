// The part table: for the current marker layer and style, how many copies of each
// piece are still to be placed, per size row (normal and reversed sets) and side, with
// a picture of each piece over its column; the user takes one copy from a cell, a set
// from a row, a column's copies from its menu, or places a copy at once with a double
// click. It sits in the docking bar "Select Table" (CPexaPartTblBar). Pixels, client
// coordinates: the header is y 0..66, each row 16 high below it; 14 grid columns
// (the row headers and 13 pieces).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "draw/DevicePainter.h"
#include "marker/PieceValues.h"
#include "marker/StylePieceList.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/SizingBar.h"

class CPlacedPiece;
class CPlacedPieceList;
class CStylePiece;

class CPexaPartTblWnd : public CWnd {
 public:
  static constexpr const char* kClassName = "CPexaPartTblWnd";
  static constexpr int kHeaderHeight = 66;
  static constexpr int kRowHeight = 16;
  static constexpr int kColumns = 14;
  static constexpr int kPieceColumns = 13;
  // Commands: the scroll buttons, the row menu (36864 + row) and the column menu.
  enum : UINT {
    kCommandLeft = 1000,
    kCommandRight = 1001,
    kCommandUp = 1096,
    kCommandDown = 1097,
    kCommandFirstRow = 36864,
    kCommandLastRow = 37633,
    kCommandLeftAll = 37648,
    kCommandLeftSets = 37649,
    kCommandRightAll = 37650,
    kCommandRightSets = 37651,
  };
  // The scroll buttons' pictures: normal and pressed.
  static constexpr int kButtonPictures[4][2] = {{163, 170}, {165, 171}, {166, 168}, {167, 169}};
  static constexpr int kTextAll = 920, kTextSets = 40917;
  static constexpr int kTextNormalRow = 40916, kTextReversedRow = 40915;
  // What a point hits.
  enum HitCode { kHitNothing = 0, kHitColumnHeader = 1, kHitCell = 2, kHitCorner = 3, kHitRowHeader = 4 };

  CPexaPartTblWnd();
  ~CPexaPartTblWnd() override;

  using CWnd::Create;
  BOOL Create(const RECT& rect, CWnd* parent, UINT id);

  // Rows, columns and the pictures' scale again from the marker; redrawn.
  void Refresh();
  // Back to the first row and column.
  void ResetPosition();
  void InvalidateRows();
  // Lets go of every pointer into the marker (the frame resets the marker first).
  void Clear();

  // ---- read access (the workspace's space-bar walk, the tests)
  const CSizeCountArray& GetRows() const { return m_rows; }
  const CStylePieceList& GetColumns() const { return m_columns; }
  const CIntArray& GetSelection() const { return m_selection; }
  int GetTopRow() const { return m_topRow; }
  int GetLeftCol() const { return m_leftCol; }
  int GetCurRow() const { return m_curRow; }
  int GetCurCol() const { return m_curCol; }
  int GetHalf() const { return m_half; }
  int GetVisibleRows() const { return m_visibleRows; }
  int ColumnX(int j) const { return m_columnX[j]; }
  // 0 outside the rows; the size number of a normal row, minus it for a reversed one.
  int32_t SignedSize(int row) const;
  // The style piece of a row's size and a column's piece (column 1..13), or null.
  CStylePiece* CellPiece(int row, int column) const;
  // The copies of a row's set kind still to place on that side.
  int32_t CellRemaining(int row, int column, int side) const;

  // ---- input and taking
  HitCode HitTest(CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void RunCommand(UINT id);
  // One copy of the style piece's side and set kind into the main view.
  bool TakeOne(CStylePiece* stylePiece, int side, int setKind);
  // The lowest unplaced set of the pieces (those of the selection when there is one).
  bool TakeSet(const CStylePieceList& pieces, int setKind);
  // A column's unplaced copies of a side in every row: all, or one set per row.
  bool TakeColumn(int32_t pieceNumber, int side, bool all);
  // Rows by dr, columns by dc, within their bounds.
  void Scroll(int dr, int dc);

  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnDrawItem(int id, LPDRAWITEMSTRUCT item);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  int MaxTop() const;
  int MaxLeft() const;
  void RebuildColumns();
  void ToggleSelected(int32_t piece);
  bool IsSelected(int32_t piece) const;
  void ShowRowMenu(CPoint point);
  void ShowColumnMenu(CPoint point);
  void DrawHeaderFrame(CDC& dc, int column);
  void DrawPiecePicture(CDC& dc, const CStylePiece& piece, const CRect& area);
  bool TakeList(CPlacedPieceList& pieces);

  int m_curRow = 0, m_curCol = 0, m_topRow = 0, m_leftCol = 0;
  CFont m_font;
  CSizeCountArray m_rows;
  CStylePieceList m_columns;     // from leftCol on
  CStylePieceList m_allColumns;  // every column, largest piece first
  CStylePieceList m_allPieces;
  float m_maxWidth = 0, m_maxHeight = 0;
  CIntArray m_selection;
  int m_columnX[kColumns + 1] = {};
  CButton m_buttons[4];
  std::unique_ptr<CImageList> m_pictures[4][2];
  CDevicePainter m_painter;
  int m_half = 0;
  int m_visibleRows = 0;
  int m_rowLimit = 1;
  int m_pieceCount = 0;
  int m_backValue = 0;
};

// The docking bar "Select Table" (id 123) around the table.
class CPexaPartTblBar : public CSizingControlBar {
 public:
  static constexpr UINT kWindowId = 49;

  void OnCreateView();
  CPexaPartTblWnd& GetTable() { return m_table; }
  void Refresh() { m_table.Refresh(); }
  void Reset() { m_table.ResetPosition(); }

  void OnSize(UINT type, int cx, int cy);
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnPaint();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CPexaPartTblWnd m_table;
  CFont m_font;
};
