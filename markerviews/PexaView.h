// CPexaView: the marker program's main view. It shows one bed of the current marker
// layer, hands its mouse and key input to the navigation tool in the view's tool slot
// or else to the interactive tools in its tool-stack slot, shows the pointer's marker
// coordinates, offers the right-button menu, zooms with the wheel and pans with the
// middle button; and it gives the rest of the program the view's services: its
// painter, world window, invalidation, fitting and taking waiting pieces into it.
// World units are marker centimetres (x along the fabric, y across it, y up); device
// units client pixels (y down).
#pragma once
#include <cstdint>
#include <memory>

#include "base/BoundBox.h"
#include "devices/PieceLabels.h"
#include "marker/PlacedPieceList.h"
#include "markerviews/MarkerPorts.h"
#include "platform/gdi/GdiObject.h"
#include "shell/ShellView.h"

class CMarkerLayer;
class CMarkerToolSlot;
class CMarkCmdStack;
class CPexaDoc;
class CPlacedPiece;
class CMenu;

// The scroll-bar and layout services the view asks of the frame around it (the
// program's main frame implements them; the view never includes it).
class CViewScrollPort {
 public:
  virtual ~CViewScrollPort() = default;
  // Sets both scroll bars from the range and the window, the window fitted to the
  // client aspect on the way (in and out).
  virtual void FitScrollBars(CBoundBox& range, CBoundBox& window) = 0;
  virtual void SwapScrollStates() = 0;
  // Both bars reset: position 0, the client size as range and page.
  virtual void ResetScrollBars(int width, int height) = 0;
  // Lays out the view, the scroll bars and the corner after a size change.
  virtual void ArrangeClientArea() = 0;
  // The frame's own scroll bar: 0 horizontal, 1 vertical.
  virtual CScrollBar* GetScrollBar(int direction) = 0;
};

// The marker views' background from Attribute.ini ([Line] BackColor): a nonzero
// decimal value is black; missing, it reads as white's value, so black too; present
// but empty or "0" is white.
uint32_t ReadViewBackground();

// A marker view's painter on a fresh DC of its window (one it still holds given back
// first), clipping off; and giving that DC back (0 when none was held).
CDevicePainter* AttachWindowPainter(CDevicePainter& painter, CWnd* window, bool& holds);
int DetachWindowPainter(CDevicePainter& painter, CWnd* window, bool& holds);

// Each of red, green and blue of a background taken from 255.
uint32_t ContrastColour(uint32_t background);
// The marker views' cursor kinds: 0 (and any other) the class cursor, 1 size-all, 2 to
// 8 the program's cursors, 9 the arrow; 1 to 9 set only when the cursor differs.
void ShowMarkerCursor(int kind, HCURSOR classCursor);

// After pieces were placed or moved: the current layer's statistics again and its bed
// ends redrawn in the main view and, when it shows the marker, the auxiliary view.
void RefreshBedEndMarks();

class CPexaView : public CShellView, public CMarkerViewPort {
  DECLARE_DYNCREATE(CPexaView)

 public:
  // The world window of a new view, before anything is fitted.
  static constexpr float kInitialWindow[4] = {-1.5f, -1.5f, 1000.0f, 121.5f};
  // The margin around the fabric in the scroll extent and the fits.
  static constexpr float kMargin = 1.5f;
  // The right-button menu file's limits: one record is an id and a 260-byte text.
  static constexpr int kMenuTextBytes = 260;
  static constexpr int kMenuRecordBytes = 4 + kMenuTextBytes;
  static constexpr int32_t kMaxMenuRecords = 256;
  // The cursor resources of SetViewCursor's kinds 2 to 8, and the pan cursors.
  static constexpr int kCursorResources[7] = {186, 135, 137, 1108, 144, 101, 170};
  static constexpr int kCursorPanWhite = 1680;
  static constexpr int kCursorPanBlack = 1681;
  static constexpr int kCursorAfterPan = 186;
  // The Delete key a right double-click sends.
  static constexpr int kKeyDelete = 46;
  // Text numbers: the coordinate label of the status pane.
  static constexpr int kTextCoordinates = 14;
  // The marker as half-automatic placement found it, in the Par folder.
  static constexpr const char* kHalfAutoSnapshot = "HalfAuto.Pxm";

  CPexaView();
  ~CPexaView() override;

  CPexaDoc* GetPexaDoc() const;

  // ---- the slots
  // The interactive tools' stack; null until the tools come (no tool runs then).
  void SetToolStack(CMarkerToolSlot* stack) { m_toolStack = stack; }
  CMarkerToolSlot* GetToolStack() const { return m_toolStack; }
  // The frame's scroll bars and layout.
  void SetScrollPort(CViewScrollPort* port) { m_scrollPort = port; }
  CViewScrollPort* GetScrollPort() const { return m_scrollPort; }

  // ---- painter and colours
  // The painter on a fresh window device context of the view (a held one given back
  // first), clipping off.
  CDevicePainter* GetPainter();
  // Gives back the device context the painter holds; 0 when it held none.
  int ReleasePainterDC();
  CDevicePainter* GetPainterObject() { return &m_painter; }
  uint32_t GetBackColor() const { return m_backColor; }
  // Each of red, green and blue taken from 255.
  uint32_t GetContrastColor() const;
  // 1 on a white background, 2 on black; the inverse mode the other way round.
  int GetDrawMode() const { return m_backColor != 0 ? 1 : 2; }
  int GetInverseDrawMode() const { return m_backColor != 0 ? 2 : 1; }

  // ---- bed and windows
  int32_t GetBed() const { return m_bed; }
  void SetBed(int32_t bed);
  CBoundBox GetWorldWindow() const { return m_window; }
  CBoundBox GetPreviousWindow() const { return m_previousWindow; }
  // The marker's extent for scrolling and zooming: the used length or the width, and
  // the width, with the margin; a 121.5 square without a current layer.
  CBoundBox GetScrollExtent() const;
  void SetWorldWindow(const CBoundBox& box);
  void ShowWindowBox(const CBoundBox& box);
  void ShowPreviousWindow();
  // The zoom tool's rectangle: shown as ShowWindowBox shows it; a box thinner than
  // kMinZoomSpan either way keeps the window (no scale of zero).
  static constexpr float kMinZoomSpan = 0.01f;
  void ZoomToBox(const CBoundBox& box);
  void CenterOn(float x, float y);
  void ResizeWorldWindow();
  void FitToExtent();
  // 0 zoom out around the window, 1 the pieces of the view's bed, 2 the used length.
  void ZoomToFit(int mode);
  // The box ZoomToFit shows before the aspect fit; false without a current layer.
  bool ComputeFitBox(int mode, CBoundBox* box) const;
  void InvalidateBox(const CBoundBox& box);
  void InvalidateSegment(float ax, float ay, float bx, float by);
  // 0 the class cursor, 1 size-all, 2 to 8 the program's cursors, 9 the arrow.
  void SetViewCursor(int kind);

  // ---- taking waiting pieces into the view
  bool TakePiece(CPlacedPiece* piece);
  bool TakePieces(CPlacedPieceList& pieces);
  // The piece put on the view's bed and placed half-automatically at once, whatever
  // the flags (the part table's double click); false, with nothing changed, when it
  // found no position.
  bool PlaceHalfAutomatic(CPlacedPiece* piece);

  // ---- the right-button menu
  // Fills `menu` from the menu file (or the default table when the file does not
  // open or is damaged); false when the file asks for no menu.
  bool BuildContextMenu(CMenu* menu) const;

  // ---- the wheel step, as its handler computes it; false when refused
  bool WheelZoom(UINT flags, short delta, int clientX, int clientY);

  // ---- what the workspace asks of the view
  CWnd* GetPortWindow() override { return this; }
  CDevicePainter* TakePortPainter() override { return GetPainter(); }
  CDevicePainter* GetPortPainter() override { return &m_painter; }
  void ReleasePortPainter() override { ReleasePainterDC(); }
  int GetPortBed() const override { return m_bed; }
  void SetPortBed(int bed) override { SetBed(bed); }
  void FitPort(int mode) override { ZoomToFit(mode); }
  void RedrawPort() override;
  void SetPortCursor(int kind) override { SetViewCursor(kind); }
  bool CanStartCommand(int flags) override;

  // ---- view base hooks
  CScrollBar* GetFrameBar(int direction) const override;
  int RecordsZoomCommands() const override { return 1; }
  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  // ---- message handlers
  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  BOOL OnEraseBkgnd(CDC* dc);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonDblClk(UINT flags, CPoint point);
  void OnMButtonDown(UINT flags, CPoint point);
  void OnMButtonUp(UINT flags, CPoint point);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT character, UINT repeat, UINT flags);

  // The status text the pointer at a client point shows (text 14 and its world point).
  CString FormatPointerStatus(int x, int y) const;

 private:
  // The view's own DC and, when the auxiliary view shows this bed, its DC too.
  void ReleaseDCs();
  void ShowContextMenu(CPoint point);
  bool PrepareTaking() const;
  // Half-automatic placement on and plaid matching to the fabric off.
  bool HalfAutoTaking() const;
  // One piece put on the bed and placed at once; false (nothing left pending) when it
  // found no position.
  bool PlaceTakenHalfAutomatic(CMarkerLayer* layer, CPlacedPiece* piece);
  // The part table and the waiting view after pieces were taken.
  void AfterTaking();
  void PutOnBed(CMarkerLayer* layer, CPlacedPiece* piece);
  void MoveToCentre(CMarkerLayer* layer, CPlacedPiece* piece);
  void StartDrag();

  uint32_t m_backColor = 0;
  CMarkerToolSlot* m_toolStack = nullptr;   // not owned
  // The view's own stack, made at creation when the program registered its tools.
  std::unique_ptr<CMarkCmdStack> m_ownStack;
  CViewScrollPort* m_scrollPort = nullptr;  // not owned
  CPlacedPieceList m_takingQueue;           // pieces still to come into the view
  CBrush m_backBrush;
  int32_t m_bed = 1;
  CBoundBox m_window;
  CBoundBox m_previousWindow;
  CPlacedPieceList m_takingList;            // the pieces coming in now
  HCURSOR m_classCursor = nullptr;
  int32_t m_lastPoint[2] = {0, 0};
  bool m_holdsDC = false;

  DECLARE_MESSAGE_MAP()
};
