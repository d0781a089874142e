// CPexaGridSetEdit: the work area of plaid and stripe matching. An edit control used
// only as a drawing surface: it shows the style pieces of the matching dialog over the
// grid of one fabric (a marker layer's placement rules) and turns clicks into ties of
// piece points to the fabric grid, links between pieces, deletes and moves. The
// pieces, the layer and the match table belong to the dialog.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "base/FPoint.h"
#include "draw/DevicePainter.h"
#include "marker/StylePieceList.h"
#include "platform/ui/Controls.h"

class CMarkerLayer;
class CMatchTable;
class CStylePiece;

// What the work area asks of the dialog that holds it.
class CGridSetHost {
 public:
  virtual ~CGridSetHost() = default;
  virtual void ShowHint(int code) = 0;
  // Shows the hint of the current mode and state again.
  virtual void RefreshHint() = 0;
  // Applies the dialog's settings to the work area again (mode, picks).
  virtual void ApplySettings() = 0;
  virtual void InvalidateWorkArea() = 0;
};

// A picked element of a piece: point kind 0 start, 1 end, 2 middle, 3 the crossing
// with a second element.
struct GridSetPick {
  int32_t pieceNumber = 0;
  int16_t elementId = 0;
  int16_t elementType = 0;
  int16_t pointKind = 0;
  FPoint at;
  FPoint press;  // where the user pressed: picks the crossing of two elements
};

// One grid line in world coordinates with its index among the sixteen grid colours.
struct GridSetLine {
  FPoint from, to;
  int colour = 0;
};

// ---- the grid and its points, without a window

// 0 usable, 1 no usable grid for the mode (for modes 1 and 6 the stripe family has no
// cells), 2 plaid matching (modes 2 and 7) lacks a family.
int GridSetValidity(const CMarkerLayer* layer, int mode, int stripeDirection);
// The grid lines of every family with cells across the world window: horizontal ones
// (direction code 1) from x0 to x1, the others between the lower of y0 and 0 and the
// higher of y1 and the fabric width. Colour 0 where a repeat starts, (j - 1) mod 15 + 1
// after j cells.
std::vector<GridSetLine> StripeGridLines(const CMarkerLayer& layer, const WorldRect& window);
// The centre of the first widest cell, from the start of the repeat; 0 without cells.
float WidestCellCentre(const std::vector<float>& cells);
// The line crossing of the click's repeat nearest the click (ties to the earlier line);
// the click itself without a usable grid.
FPoint SnapToStripeCrossing(const CMarkerLayer* layer, const FPoint& click);
// In stripe matching: the point kept on the chosen family's line and moved across the
// other family into the middle of that family's widest cell.
FPoint StripeTargetPoint(const CMarkerLayer* layer, int stripeDirection, const FPoint& point);
// The world point of a pick on one piece (its own shapes of the pick's ids); false
// when the piece has no such element or the two elements do not cross.
bool PickPointOnPiece(const CStylePiece& piece, const GridSetPick pick[2], FPoint* out);
// The new world window of a wheel turn of `delta` about world point w, or false when
// the turn is refused: closer than 0.001 wide or beyond 32-bit pixel extents when
// zooming in, narrower than 50 pixels for the pieces' extents when zooming out.
bool WheelZoomWindow(const WorldRect& window, const FPoint& w, int delta, int clientWidth, int clientHeight,
                     float extentsWidth, WorldRect* out);

class CPexaGridSetEdit : public CEdit {
  DECLARE_DYNCREATE(CPexaGridSetEdit)

 public:
  static constexpr float kHoverHalf = 5.0f;      // world units around the cursor
  static constexpr float kGridPointReach = 0.05f;  // a pick on a grid point
  static constexpr int kCursorLight = 170, kCursorDark = 1105, kCursorPanning = 1681, kCursorPanned = 186;

  CPexaGridSetEdit();
  ~CPexaGridSetEdit() override;

  // ---- set by the dialog
  CGridSetHost* m_host = nullptr;
  CMarkerLayer* m_layer = nullptr;
  CMatchTable* m_matchTable = nullptr;
  intptr_t m_sizeFilter = 0;
  int m_stripeDirection = 0;
  uint8_t m_offsetOn = 0;
  float m_offset[2] = {0, 0};
  int m_pointKind = 0;
  int m_sizeCount = 0;
  std::unique_ptr<int[]> m_shownSizes, m_controlledSizes;  // [size number - 1]
  FPoint m_piecesCentre;

  void SetMode(int mode);
  int GetMode() const { return m_mode; }
  void SetLayerNumber(int n) { m_layerNumber = n; }
  int GetLayerNumber() const { return m_layerNumber; }
  int GetValidity() const { return m_validity; }
  int GetClickState() const { return m_clickState; }
  // The size arrays for `count` sizes, every size shown and controlled.
  void SetSizeCount(int count);

  int AddPieces(const CStylePieceList& list);
  int RemoveAllPieces();
  int HasPieceNumber(int32_t n) const;
  const CStylePieceList& GetPieces() const { return m_pieces; }
  void Reset();
  void ClearPicks();
  void ZoomToExtents();
  WorldRect GetExtents() const;
  const WorldRect& GetHomeBox() const { return m_homeBox; }
  void ShowStateHint();
  CDevicePainter* GetPainter() { return &m_painter; }

  // ---- the gestures, as the mouse handlers run them (client pixels)
  void MouseMove(CPoint point);
  void LeftPress(CPoint point);
  void RightPress();
  void RightDoubleClick(CPoint point);
  // 1 done, 0 refused.
  int Wheel(short delta, CPoint point);
  void MiddlePress(CPoint point);
  void MiddleRelease(CPoint point);
  // The navigation tools of the dialog's tool bar: a zoom box dragged with the left
  // button (it takes the mouse until released, a right press drops it), and twice the
  // window about its centre while ten times the home box still covers it.
  void StartZoomBox();
  void ZoomOut();
  bool HasActiveTool() const { return m_tool != Tool::kNone; }
  void LeftRelease(CPoint point);

  // ---- the operations of completed gestures
  void ApplyToFabric();
  void ApplyToPiece();
  void DeleteNearestMatchPoint(const FPoint& w);
  void MovePieces(int32_t pieceNumber, const FPoint& from, const FPoint& to);
  void PlaceByMainGridPoint(CStylePiece& piece);
  void SetPicks(const GridSetPick first[2], const GridSetPick second[2]);
  void SetFabricPoint(const FPoint& p) { m_fabricPoint = p; }

  // The hover search at a world point; true when an element was found.
  bool HitTestElement(const FPoint& w);
  bool IsHovered() const { return m_hovered != nullptr; }
  const GridSetPick& GetHoverPick() const { return m_hoverPick; }
  const GridSetPick* GetFirstPick() const { return m_firstPick; }
  const GridSetPick* GetSecondPick() const { return m_secondPick; }
  const CIntArray& GetAllowed() const { return m_allowed; }
  const CIntArray& GetExcluded() const { return m_excluded; }

  // Paints pieces and grid into `dc` over `client` (what WM_PAINT does).
  void Paint(CDC& dc, const CRect& client);

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSetFocus(CWnd* old);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMButtonDown(UINT flags, CPoint point);
  void OnMButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonDblClk(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  bool SizeShown(const CStylePiece& piece) const;
  bool SizeControlled(const CStylePiece& piece) const;
  bool Hoverable(const CStylePiece& piece) const;
  void Hint(int code) const;
  void Invalidated() const;
  void SetCursorKind();
  void ClearHover() { m_hovered = nullptr; }
  FPoint ToWorld(CPoint point) const;
  void DrawPieces(CDC& dc, const CRect& client);
  void DrawStripeGrid(CDC& dc);
  void RemovePieceNumber(int32_t n);

  void FinishTool();

  enum class Tool { kNone, kZoomBox, kPan };
  WorldRect m_homeBox;
  Tool m_tool = Tool::kNone;
  bool m_boxStarted = false;
  CPoint m_boxFrom;
  bool m_panning = false;
  CPoint m_panFrom;
  CDevicePainter m_painter;
  int m_layerNumber = 1;
  CStylePieceList m_pieces;
  const void* m_hovered = nullptr;  // the shape under the cursor
  GridSetPick m_hoverPick;
  CIntArray m_allowed, m_excluded;
  int m_validity = 0;
  int m_mode = 1;
  int m_clickState = 0;
  GridSetPick m_firstPick[2], m_secondPick[2];
  FPoint m_fabricPoint, m_moveBase;
  int m_cursor = 0;
};
