// CPexaPartSetGrid: the piece set-up grid of the new-marker and piece-settings dialog.
// It shows one style of the marker for one layer (fabric) at a time: a column per
// piece, a row per size, and below the body the per-piece rows (angle, turn and flip
// locks, tilt limit, shrinkage, side gaps). It works on a copy of the values of all
// 50 layers, loaded by SetStyle and written back by ApplyToStyle or ApplyToPieces.
//
// The host dialog owns the in-place edit (CPartSetEdit), the two scroll bars and the
// shrink check box and links them to the grid. Presses on the grid reach the grid's
// own window (WindowProc calls OnLButtonDown and OnRButtonDown); the host calls
// CommitEdit on its own presses outside the grid and on the edit's end message
// (kEditDoneMessage), and forwards WM_HSCROLL and WM_VSCROLL of the two bars.
//
// The grid's work is split over three sources: PartSetGrid.cpp (data and transfer),
// PartSetGridPaint.cpp (layout, painting, printing) and PartSetGridEdit.cpp (hit
// test, marks, in-place edits, scrolling).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "draw/DevicePainter.h"
#include "marker/StylePieceList.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"

class CDC;
class CMarkerStyle;
class CStylePiece;

// The message the in-place edit posts to its parent when Enter is pressed in it or
// it loses the focus: the parent then calls CommitEdit.
inline constexpr UINT kEditDoneMessage = WM_USER + 100;

class CPexaPartSetGrid;

// The in-place edit of the grid's cells: Enter and the loss of the focus post
// kEditDoneMessage to the parent; Escape ends the edit without storing it.
class CPartSetEdit : public CEdit {
 public:
  static constexpr DWORD kWindowEdge = 0x00000100;  // WS_EX_WINDOWEDGE

  void SetGrid(CPexaPartSetGrid* grid) { m_grid = grid; }
  // Made with a window edge and a client edge.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CPexaPartSetGrid* m_grid = nullptr;
};

// What a right press on a column header opens for the style pieces of one piece (one
// per size): the fold line dialog unless another viewer is set; none after a null one.
using PartSetPieceViewer = std::function<void(CWnd* parent, const CStylePieceList& pieces)>;
void SetPartSetPieceViewer(PartSetPieceViewer viewer);
const PartSetPieceViewer& GetPartSetPieceViewer();

class CPexaPartSetGrid : public CStatic {
 public:
  static constexpr int kLayers = 50;
  static constexpr int kHalfColumn = 35, kRowHeight = 22;
  static constexpr int kFontHeight = 12;
  static constexpr int kImageList = 101, kImageWidth = 14, kImageHeight = 12;
  static constexpr COLORREF kImageMask = RGB(192, 192, 192);
  static constexpr COLORREF kMarkLight = RGB(255, 0, 0), kMarkDark = RGB(192, 0, 0);
  static constexpr const char* kShowSettings = "$$PexaPartSetST";
  static constexpr int16_t kShowAll = 31;
  enum ShowBit : int16_t { kShowNoTurn = 1, kShowNoFlip = 2, kShowTilt = 4, kShowShrink = 8, kShowGaps = 16 };
  // Hit codes of the regions.
  enum Region {
    kNone = 0, kTitle = 1, kCorner = 2, kColumnHeaders = 3, kSizeNames = 4, kSetCounts = 5, kBody = 6,
    kAngleRow = 7, kNoTurnRow = 8, kNoFlipRow = 9, kTiltRow = 10, kShrinkRows = 11, kGapRows = 12,
    // Bands without a hit code.
    kPerSetBand = 13, kTotalsBand = 14, kRegionCount = 15
  };
  // Label texts.
  enum Text {
    kTextAll = 920, kTextSets = 40009, kTextNormal = 40358, kTextReversed = 40359, kTextPieces = 40360,
    kTextPerSet = 40361, kTextNoTurn = 40362, kTextNoFlip = 40363, kTextTilt = 40364, kTextShrink = 40365,
    kTextGaps = 40366, kTextDivide = 40369, kTextMultiply = 40370, kTextTotal = 40374, kTextAngle = 40375,
    kTextGap1 = 811, kTextGap2 = 812, kTextGap3 = 509, kTextGap4 = 510, kTextPageTooSmall = 40390
  };

  // Per piece and size: the first and second piece count of one set in each layer.
  struct PieceSizeRecord {
    int32_t counts[kLayers][2] = {};
  };
  // Per piece and layer (shared by every size of the piece).
  struct PieceLayerRecord {
    int16_t noTurn = -1;
    int16_t noFlip = -1;
    float tilt = -1;
    float shrink[2] = {0, 0};
    float gaps[4] = {0, 0, 0, 0};  // largest y, smallest y, smallest x, largest x (cm)
    float angle = 0;
  };
  // What a press hit.
  struct Hit {
    int row = 0;     // size number, 1-based
    int column = 0;  // 1-based entry of the column list
    int pieceIndex = 0;
    int subCell = 0;
    int region = kNone;
  };

  CPexaPartSetGrid();
  ~CPexaPartSetGrid() override;

  // ---- links set by the host dialog (not owned)
  void SetShrinkBox(CWnd* box) { m_shrinkBox = box; }
  void SetEdit(CEdit* edit);
  void SetScrollBars(CScrollBar* vertical, CScrollBar* horizontal) {
    m_vBar = vertical;
    m_hBar = horizontal;
  }
  void SetShrinkFlag(int32_t flag) { m_shrinkFlag = flag; }
  int32_t GetShrinkFlag() const { return m_shrinkFlag; }

  // ---- data and transfer
  void SetStyle(CMarkerStyle* style);
  CMarkerStyle* GetStyle() const { return m_style; }
  void FreeData();
  void ResetView();
  void ApplyToStyle();
  void ApplyToPieces();
  void SetLayer(int layer);
  int GetLayer() const { return m_layer; }
  bool IsLayerValid() const { return m_layerValid != 0; }
  void SetListMode(int mode);
  int GetListMode() const { return m_listMode; }
  void SetPictureMode(int mode);
  int GetPictureMode() const { return m_pictureMode; }

  int PieceIndexOf(int32_t pieceNumber) const;
  void GetPieceTotals(int32_t pieceNumber, int& first, int& second) const;
  int GetSizePieceCount(int size) const;
  int SizeHasPieces(int layer, int size) const;

  int GetSizeCount() const;
  const CStylePieceList& GetAllPieces() const { return m_allPieces; }
  const CStylePieceList& GetColumns() const { return m_columns; }
  const std::vector<int32_t>& GetPieceNumbers() const { return m_pieceNumbers; }
  // Normal and reversed sets and the size state of (layer 1..50, size 1..count).
  int32_t GetSetCount(int layer, int size, int reversed) const;
  void SetSetCount(int layer, int size, int reversed, int32_t value);
  int16_t GetSizeState(int layer, int size) const;
  PieceSizeRecord* FindSizeRecord(int pieceIndex, int size);
  const PieceSizeRecord* FindSizeRecord(int pieceIndex, int size) const;
  PieceLayerRecord* FindLayerRecord(int pieceIndex, int layer);
  const PieceLayerRecord* FindLayerRecord(int pieceIndex, int layer) const;
  float GetHeightExtent() const { return m_extentHeight; }
  float GetWidthExtent() const { return m_extentWidth; }

  // ---- layout, painting, printing
  // The screen layout; the scroll bars' rectangles in the parent's client coordinates.
  void Layout(CRect* verticalBar, CRect* horizontalBar);
  void LayoutForPrint(int left, int top, int right, int bottom);
  void UpdateScrollRanges();
  void OnPaint();
  // Paints the screen grid into any context (what WM_PAINT does).
  void Paint(CDC& dc);
  void DrawPage(CDC& dc);
  // Prints through the print dialog; false when nothing was printed.
  bool Print();
  // The pages of the last print, each as its first column and first size (0-based).
  const std::vector<std::pair<int, int>>& GetPrintedPages() const { return m_printedPages; }

  int GetHalfColumn() const { return m_hc; }
  int GetRowHeightPixels() const { return m_rh; }
  int GetHeaderHeight() const { return m_headerHeight; }
  int GetLabelWidth() const { return m_labelWidth; }
  int GetVisibleColumns() const { return m_visibleColumns; }
  int GetVisibleRows() const { return m_visibleRows; }
  int GetExtraRows() const { return m_extraRows; }
  bool IsShown(ShowBit bit) const { return (m_showBits & bit) != 0; }
  // Whether the last layout holds at least one column and one row.
  bool HoldsACell() const { return m_visibleColumns > 0 && m_visibleRows > 0; }
  CRect RegionRect(int region) const;
  int GetHScrollPos() const { return m_hPos; }
  int GetVScrollPos() const { return m_vPos; }
  int GetHScrollMax() const { return m_hMax; }
  int GetVScrollMax() const { return m_vMax; }

  // ---- marking, editing, scrolling
  bool HitTest(int x, int y, CRect* cell);
  const Hit& GetHit() const { return m_hit; }
  bool IsEditing() const { return m_editing != 0; }
  void OnLButtonDown(UINT flags, int x, int y);
  void OnRButtonDown(UINT flags, int x, int y);
  void CommitEdit();
  // Ends a running edit without storing it (Escape in the edit).
  void CancelEdit();
  void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  bool IsColumnMarked(int column) const;  // 1-based entry of the column list
  bool IsSizeMarked(int size) const;      // 1-based
  bool IsGapMarked(int value) const;      // 1..4

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // data
  void CollectStylePieces();
  void BuildColumnsAll();
  void BuildColumnsWithQuantity();
  void PrepareColumns();
  void ComputeExtents();
  size_t StateIndex(int layer, int size) const;
  void WriteBack(bool toStyle);

  // layout and painting
  void ReadShowFlags();
  void SetRegions(int width, int height);
  COLORREF FrameLight() const;
  COLORREF FrameDark() const;
  void Cell(CDC& dc, const CRect& r, const char* text, UINT format) const;
  void PaintTitle(CDC& dc, bool withText);
  void PaintColumnHeaders(CDC& dc, bool print);
  void PaintPicture(CDC& dc, CDevicePainter& painter, const CStylePiece& piece, const CRect& area, bool print);
  void PaintSizeNames(CDC& dc);
  void PaintCorner(CDC& dc);
  void PaintSetCounts(CDC& dc);
  void PaintBody(CDC& dc);
  void PaintTotals(CDC& dc);
  void PaintPerSet(CDC& dc);
  void PaintPieceRows(CDC& dc, bool print);
  void PaintGapRows(CDC& dc);
  void PaintGapMarks(CDC& dc);
  void PaintColumnMarks(CDC& dc);
  void PaintSizeMarks(CDC& dc);
  void PaintMark(CDC& dc, const CRect& r, bool marked) const;
  CRect ColumnRect(int visible, const CRect& band) const;  // the column's part of a band
  CRect RowRect(int visible, const CRect& band) const;     // the row's part of a band
  CRect ColumnHeaderRect(int visible) const;
  CRect GapHeaderRect(int value) const;  // 1..4
  CRect GapCellRect(int visible, int value) const;

  // editing
  void StartEdit(const CRect& cell, const char* text);
  void EndEdit();
  void RedrawRect(const CRect& r);
  std::vector<int> PiecesConcerned() const;  // column list entries (1-based)
  void ScrollTo(bool horizontal, int position);

  // links
  CMarkerStyle* m_style = nullptr;
  CWnd* m_shrinkBox = nullptr;
  CEdit* m_edit = nullptr;
  CScrollBar* m_vBar = nullptr;
  CScrollBar* m_hBar = nullptr;
  int32_t m_shrinkFlag = 0;

  // what is shown
  int32_t m_layer = 1;
  uint8_t m_layerValid = 1;
  int16_t m_listMode = 1;
  int16_t m_pictureMode = 0;

  // pieces and records
  CStylePieceList m_allPieces;
  CStylePieceList m_columns;
  std::vector<int32_t> m_pieceNumbers;
  std::vector<int32_t> m_setCounts;   // [((layer - 1) * sizes + size - 1) * 2 + reversed]
  std::vector<int16_t> m_sizeStates;  // [(layer - 1) * sizes + size - 1]
  std::map<int32_t, PieceSizeRecord> m_sizeRecords;
  std::map<int32_t, PieceLayerRecord> m_layerRecords;
  int m_sizeCount = 0;  // of the loaded arrays
  float m_extentHeight = 0, m_extentWidth = 0;

  // marks
  std::vector<int16_t> m_columnMarks;
  std::vector<int16_t> m_sizeMarks;
  int16_t m_gapMarks[4] = {0, 0, 0, 0};

  // layout
  int m_hMax = 0, m_hPos = 0, m_vMax = 0, m_vPos = 0;
  int m_visibleColumns = 0, m_visibleRows = 0;
  int m_headerHeight = 0, m_labelWidth = 0, m_rh = kRowHeight, m_hc = kHalfColumn;
  int16_t m_showBits = kShowAll;
  int m_extraRows = 9;
  int m_frameLight = COLOR_BTNSHADOW, m_frameDark = COLOR_BTNHIGHLIGHT;
  CRect m_client;
  CRect m_regions[kRegionCount];
  bool m_printing = false;
  std::vector<std::pair<int, int>> m_printedPages;

  // editing
  Hit m_hit;
  uint8_t m_editing = 0;

  // drawing resources
  CDevicePainter m_painter;
  std::unique_ptr<CImageList> m_images;
  CFont m_font;
};
