// CDigiView: the digitizer's view of its document's pattern, the shell's view base
// with the digitizer's numbers: the view commands 27001 to 27005 (zoom in by a band,
// redraw, display all, pan, zoom out), every change of the window an undoable command
// of the document's history, a left click without an input mode panning at once, the
// background of Attribute.ini [Line] "BackColor", and the picks and box fitting the
// tablet input asks for.
#pragma once
#include <cstdint>

#include "base/BoundBox.h"
#include "platform/gdi/GdiObject.h"
#include "shell/ShellView.h"
#include "shell/ViewCommands.h"
#include "shell/ViewTool.h"

class CDigiDoc;
class CDigiFrame;

namespace vektab {

inline constexpr UINT kCommandZoomIn = 27001;
inline constexpr UINT kCommandRedraw = 27002;
inline constexpr UINT kCommandDisplayAll = 27003;
inline constexpr UINT kCommandPan = 27004;
inline constexpr UINT kCommandZoomOut = 27005;

// The view's cursors.
inline constexpr int kCursorZoomIn = 148;
inline constexpr int kCursorAreaLight = 155;
inline constexpr int kCursorAreaDark = 156;
inline constexpr int kCursorPan = 1681;

// The tools, under the digitizer's kinds and cursors.
class CZoomInTool : public ::CZoomWindowTool {
 public:
  explicit CZoomInTool(CShellView* view) : ::CZoomWindowTool(view) {}
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
};
class CZoomOutTool : public ::CZoomOutTool {
 public:
  explicit CZoomOutTool(CShellView* view) : ::CZoomOutTool(view) {}
};
class CZoomAllTool : public ::CZoomPatternTool {
 public:
  explicit CZoomAllTool(CShellView* view) : ::CZoomPatternTool(view) {}
  int GetKind() const override { return 3; }
};
class CPanTool : public ::CPanTool {
 public:
  explicit CPanTool(CShellView* view) : ::CPanTool(view) {}
  int GetKind() const override { return 7; }
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
};

using CViewWindowCommand = ::CViewZoomCommand;  // "Zoom In", "Zoom Out", "Zoom All"
using CPanCommand = ::CViewPanCommand;          // "Pan"
using CScrollCommand = ::CViewScrollCommand;    // "Scroll"
using CWheelZoomCommand = ::CViewWheelCommand;  // "Wheel"

}  // namespace vektab

class CDigiView : public CShellView {
  DECLARE_DYNCREATE(CDigiView)

 public:
  // Attribute.ini [Line] "BackColor": the number 0 or no number gives white, any
  // other number black (the program, its view and its panel read it alike).
  static COLORREF BackColorOf(const char* value);
  static COLORREF ReadBackColor();

  CDigiView();
  ~CDigiView() override;

  int RecordsZoomCommands() const override { return 1; }
  CDigiDoc* GetDigiDoc() const;
  CDigiFrame* GetDigiFrame() const;

  // The whole pattern and its margin onto the client, both bars reset; 0 without a
  // document.
  int FitToPattern();
  // The box made the client's shape about its centre, then narrowed by 50 on both
  // sides of the stretched direction (the tablet input's work area).
  void AdjustBoxToClient(CBoundBox& box) const;

  // Special-area mode: the end point nearer the click of the nearest line or curve
  // (closer than 10) within 5 of a world point becomes the frame's next corner and
  // its piece the frame's piece. 0 the point was stored; 1 refused: no line near
  // enough (the click does not count, so no corner is left unset), or the second
  // point on the first.
  int PickAreaPoint(float x, float y);

  // The pattern, then the element the tablet input has in progress.
  void OnDraw(CDC* dc) override;
  void OnViewCommand(UINT id);
  void OnLButtonDown(UINT flags, CPoint p);
  void OnLButtonUp(UINT flags, CPoint p);
  void OnMouseMove(UINT flags, CPoint p);
  void OnRButtonDown(UINT flags, CPoint p);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT type, int cx, int cy);

  COLORREF m_backColor;
  CBrush m_backBrush;
  CBoundBox m_secondBox;       // the input's own fit
  int16_t m_areaClicks = 0;    // the special-area end points picked (0 to 2)

  DECLARE_MESSAGE_MAP()
};
