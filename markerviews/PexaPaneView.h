// CPexaPaneView: what the marker program's two side views share (the auxiliary view
// and the waiting view in their docking bars): a window class of their own, the box
// they are meant to show and its mapping into the client area, the painter, the
// background read from Attribute.ini, the cursor kinds, the view's own navigation tool
// (zoom window, pan), the middle-button pan and the wheel zoom about the pointer.
// World units are centimetres (y up); device units client pixels (y down).
#pragma once
#include <cstdint>
#include <memory>

#include "base/BoundBox.h"
#include "draw/DevicePainter.h"
#include "markerviews/MarkerPorts.h"
#include "platform/ui/Wnd.h"

class CViewTool;

// Registers a marker side window's class once per process: double clicks, redraw on
// resize, the arrow cursor, the face colour. False when it cannot be registered.
bool RegisterMarkerWindowClass(const char* className);

class CPexaPaneView : public CWnd, public CMarkerViewPort {
 public:
  // The box of a new view.
  static constexpr float kInitialBox[4] = {-1.5f, -1.5f, 1000.0f, 121.5f};
  // The cursor resources of SetCursorKind's kinds 2 to 8; the middle-button pan's.
  static constexpr int kCursorPan = 1681;
  static constexpr int kCursorAfterPan = 186;

  // `minZoomPixels`: the wheel refuses to zoom out once the box would span fewer
  // pixels than this across the view.
  explicit CPexaPaneView(int minZoomPixels);
  ~CPexaPaneView() override;

  // Creates the child window with the window class `className` (registered on first
  // use: double clicks, redraw on resize, arrow cursor), always WS_CHILD | WS_VISIBLE.
  BOOL CreatePane(const char* className, const RECT& rect, CWnd* parent, UINT id);

  // ---- painter
  // The painter on a fresh window DC (one still held given back first), clipping off.
  CDevicePainter* GetPainter();
  // Gives back the DC; 0 when none was held.
  int ReleasePainterDC();
  CDevicePainter& Painter() { return m_painter; }
  const CDevicePainter& Painter() const { return m_painter; }

  // ---- box and mapping
  const CBoundBox& GetBox() const { return m_box; }
  // The box becomes the given one; its height fills the view; redrawn.
  void SetBox(const CBoundBox& box);
  // The box shown, widened to the client aspect when relatively taller; no redraw.
  void FitToWindow();
  // The world window mapped into the client rectangle, then redrawn (the pane tools).
  void ShowWindowBox(const CBoundBox& window);
  // The box the pane tools zoom to by length and by width.
  virtual CBoundBox GetZoomBox() const { return m_box; }
  void InvalidateBox(const CBoundBox& box);
  // The device point of a world point, and back.
  CPoint ToDevice(float x, float y) const;
  void ToWorld(int x, int y, float* wx, float* wy) const { m_painter.ViewToWorld(x, y, wx, wy); }

  // ---- colours and cursors
  // Attribute.ini's [Line] BackColor, as the main view reads it.
  void ReadBackColor();
  uint32_t GetBackColor() const { return m_backColor; }
  // Each of red, green and blue taken from 255.
  uint32_t GetContrastColor() const;
  // 0 (and above 9) the class cursor; 1 size-all; 2 to 8 the program's; 9 the arrow.
  void SetCursorKind(int kind);
  void ReleaseMouse();

  // ---- the view's own navigation tool
  void SetOwnTool(std::unique_ptr<CViewTool> tool);
  CViewTool* GetOwnTool() const { return m_ownTool.get(); }
  // Deletes the tool (its Finish calls this; nothing of the tool may run after).
  void ReleaseOwnTool();

  // ---- what the workspace asks of a side view (the views add bed, fit and redraw)
  CWnd* GetPortWindow() override { return this; }
  CDevicePainter* TakePortPainter() override { return GetPainter(); }
  CDevicePainter* GetPortPainter() override { return &m_painter; }
  void ReleasePortPainter() override { ReleasePainterDC(); }
  void SetPortCursor(int kind) override { SetCursorKind(kind); }
  bool CanStartCommand(int) override { return true; }
  // The background again, then the whole view redrawn.
  void RedrawPort() override;

  // The wheel's zoom about the client point; false when refused (nothing changes).
  bool WheelZoom(short delta, int clientX, int clientY);

  // ---- message handlers the views share
  BOOL OnEraseBkgnd(CDC* dc);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  void OnMButtonDown(UINT flags, CPoint point);
  void OnMButtonUp(UINT flags, CPoint point);

 protected:
  // The own tool takes a button or move when there is one; true when it did.
  bool OfferToOwnTool(int kind, UINT flags, CPoint point);
  enum { kOwnDown, kOwnUp, kOwnMove, kOwnRightDown };

  CDevicePainter m_painter;
  CBoundBox m_box;
  uint32_t m_backColor = 0;
  HCURSOR m_classCursor = nullptr;

 private:
  std::unique_ptr<CViewTool> m_ownTool;
  int m_minZoomPixels;
  bool m_holdsDC = false;

  DECLARE_MESSAGE_MAP()
};
