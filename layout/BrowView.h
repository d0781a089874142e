// CBrowView: the browse strip above the plot sheet. It builds one browse list
// (column) per part of a style: one per layer other than 1, then the loose elements of
// layer 1 grouped by position, each list holding one CLayoutPiece per size, and one
// CLayerChoice per pattern in the layout view's list. Columns show ten to a page; a
// column is redrawn whenever one of its pieces is placed or taken back.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "draw/DevicePainter.h"
#include "layout/LayoutLists.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/View.h"
#include "shell/VekTipWnd.h"

class CPatternData;
class CVintView;

class CBrowView : public CView {
  DECLARE_DYNCREATE(CBrowView)

 public:
  static constexpr int kColumnsPerPage = 10;
  // Loose element boxes grow by this on each side before they are grouped (cm).
  static constexpr float kLooseMargin = 0.5f;
  // The part's name shows this long after the pointer enters a column (ms).
  static constexpr UINT_PTR kTipTimer = 1832;
  static constexpr UINT kTipDelay = 600;
  // The size menu: a column's position s is this id plus s; "All Size" has its own.
  static constexpr UINT kCommandSizeFirst = 36864;
  static constexpr UINT kCommandAllSizes = 37376;
  static constexpr UINT kCommandSizeLast = 37377;
  static constexpr int kCursor = 1685;
  // A column's name shows at most this many bytes.
  static constexpr int kNameBytes = 8;

  CBrowView();
  ~CBrowView() override;

  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;

  // The layout view whose layer-choice list this view fills; not owned.
  void SetLayoutView(CVintView* view) { m_layoutView = view; }
  CVintView* GetLayoutView() const { return m_layoutView; }
  void SetCurrentStyle(CPatternData* style) { m_currentStyle = style; }
  CPatternData* GetCurrentStyle() const { return m_currentStyle; }

  // Empties the browse lists and the layer choices and builds both from the current
  // style: a column per layer (other than 1) in order of first appearance over the
  // checked sizes, then the loose elements.
  void LoadCurrentStyle();
  // Appends the columns and the layer choice of a further pattern.
  void AddPattern(CPatternData* pattern);
  // Groups layer 1's shapes of every size by position into further columns and adds
  // their piece numbers to the choice's present ones.
  void SplitLooseElements(CPatternData* pattern, CLayerChoice* choice);

  int GetListCount() const { return static_cast<int>(m_lists.size()); }
  CLayoutPieceList* GetList(int index) const;  // null out of range
  // The piece at a position of a list; null when either is out of range.
  CLayoutPiece* GetPiece(int column, int position) const;
  // Every piece of every list available again.
  void SetAllAvailable();

  // The cell's rectangle: ten equal cells across the client, clamped to 0..9.
  CRect GetColumnRect(int cell);
  // Repaints the column of a browse list when it is on the page shown.
  void RedrawColumn(int index);
  void PageLeft();
  void PageRight();
  int GetLeftmostColumn() const { return m_firstColumn; }
  // The browse list the last click chose; -1 before any.
  int GetOperationColumn() const { return m_operationColumn; }
  void SetOperationColumn(int column) { m_operationColumn = column; }
  // 1: a click carries every chosen piece of a column, else only its last one. From
  // byte 0 of "$$14502.par" (0 without the file).
  int16_t GetOnNet() const { return m_onNet; }
  void SetOnNet(int16_t onNet) { m_onNet = onNet; }
  // The cell under a client point, -1 outside the cells.
  int CellAt(CPoint p);
  // A left click: the add operation starts on the clicked column unless pieces are
  // being carried already.
  void OnLButtonDown(UINT flags, CPoint p);
  int GetColumnsPerPage() const { return kColumnsPerPage; }
  // Invalidates the whole strip (after the layer choice changed).
  void InvalidateAll();

  // The pointer: the cell under it is framed in blue and, after a while, the part's
  // name shows as a tip; the mouse is held while the pointer is over a cell.
  void OnMouseMove(UINT flags, CPoint p);
  void OnTimer(UINT_PTR id);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  // The size menu of the column under a right click.
  void OnRButtonDown(UINT flags, CPoint p);
  void OnSizeCommand(UINT id);
  int GetHotCell() const { return m_hotCell; }
  CVekTipWnd& GetTip() { return m_tip; }
  // The size menu of a browse list: one item per available chosen piece (its size
  // name, the id kCommandSizeFirst + its position), then "All Size" when there are
  // two or more. Empty for a list beyond the last.
  struct SizeItem {
    UINT id;
    CString text;
  };
  std::vector<SizeItem> SizeMenu(int index) const;
  // The tip of a browse list: the part's name of its last piece, "None name" when it
  // has none; empty for an empty or missing list.
  CString TipText(int index) const;
  // The column's part name as drawn: cut to kNameBytes.
  static CString ShownName(const CString& name);

 private:
  // Appends the layer choice of a pattern with its display name; `count` numbers
  // an unnamed one.
  CLayerChoice* AddChoice(CPatternData* pattern, bool numbered);
  // A column per layer number; `strict` (the current style) also asks the layer
  // pieces for a box and shapes when making pieces.
  void BuildLayerColumns(CPatternData* pattern, CLayerChoice* choice, bool strict);
  // A column per shape group of a plot file read in (the layout view's imported
  // shapes), the pattern as their style; the view's pending flag is cleared.
  void BuildImportedColumns(CPatternData* pattern, CLayerChoice* choice);
  // The last available, chosen piece of a list, which its column shows; null for none.
  CLayoutPiece* ShownPiece(const CLayoutPieceList& list) const;
  void DrawColumn(CDC* dc, int index, int cell);
  void DrawHotFrame(CDC* dc);
  // The cell under a client point by the column width of the last paint; -1 for none.
  int HitCell(CPoint p) const;
  // The add operation on the layout view, unless one carries pieces: false then.
  bool StartAddTool();

  CVintView* m_layoutView = nullptr;    // not owned
  CPatternData* m_currentStyle = nullptr;  // not owned
  int m_firstColumn = 0;
  int m_operationColumn = -1;
  int16_t m_onNet = 0;
  int m_hotCell = -1;
  int m_lastHotCell = -1;
  float m_columnWidth = 0;  // of the last paint
  CFont m_font;
  CVekTipWnd m_tip;
  CDevicePainter m_painter;
  std::vector<std::unique_ptr<CLayoutPieceList>> m_lists;

  DECLARE_MESSAGE_MAP()
};
