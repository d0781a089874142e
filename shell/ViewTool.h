// CViewTool and the view tools: small objects that change what a module view shows.
// Some act once when made (refresh, zoom out, zoom to the pattern, the layout fits);
// zoom window and pan stay on the view and take its mouse input until they finish. A
// view holds at most one and deletes it when a new one replaces it or the view goes.
// Points are client pixels (y down); windows are world centimetres (y up).
#pragma once
#include <cstdint>

#include "base/BoundBox.h"
#include "base/Containers.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"
#include "shell/ViewCommands.h"

class CShellView;
class CWnd;

// Tool kinds, as GetKind answers them.
enum : int16_t {
  kToolZoomWindow = 0,
  kToolZoomOut = 1,
  kToolFitExtent = 3,
  kToolZoomPattern = 4,
  kToolZoomNormal = 5,
  kToolPan = 9,
  kToolRefresh = 15,
};

// The tools' cursors: on a light view, and on a dark one.
inline constexpr int kCursorZoomLight = 168;
inline constexpr int kCursorZoomDark = 1103;
inline constexpr int kCursorPanLight = 1680;
inline constexpr int kCursorPanDark = 1681;
inline constexpr int kCursorArrowLight = 167;
inline constexpr int kCursorArrowDark = 1102;

// The rubber rectangle of a zoom window (corners x1, y1, x2, y2) drawn inverting on
// the window: drawing it twice removes it.
void DrawRubberRectangle(CWnd* window, const int32_t rect[4]);

class CViewTool : public CObject {
  DECLARE_DYNAMIC(CViewTool)

 public:
  CViewTool(CShellView* view, int16_t kind) : m_view(view), m_kind(kind) {}
  explicit CViewTool(CShellView* view) : CViewTool(view, 0) {}
  ~CViewTool() override = default;
  CViewTool(const CViewTool&) = delete;
  CViewTool& operator=(const CViewTool&) = delete;

  virtual int GetKind() const { return m_kind; }
  // Points: two 32-bit client coordinates.
  virtual void OnLButtonDown(UINT /*flags*/, const int32_t* /*point*/) {}
  virtual void OnLButtonUp(UINT /*flags*/, const int32_t* /*point*/) {}
  virtual void OnMouseMove(UINT /*flags*/, const int32_t* /*point*/) {}
  virtual void OnRButtonDown(UINT /*flags*/, const int32_t* /*point*/) {}
  virtual BOOL OnSetCursor(CWnd* /*window*/, UINT /*hitTest*/, UINT /*message*/) { return TRUE; }
  // Ends the tool: the view lets go of it (which deletes it).
  virtual void Finish();

  int32_t GetState() const { return m_state; }

 protected:
  // The view's command history runs a zoom command (not recorded).
  void RunZoom(int16_t kind, const char* name, const int32_t device[4], const CBoundBox& window);
  // The client rectangle as left, top, right, bottom.
  void ClientRect(int32_t out[4]) const;
  // A client point converted to world.
  void ToWorld(int32_t x, int32_t y, float* wx, float* wy) const;
  // One of the program's own cursors, by the view's background.
  void ShowCursor(int light, int dark) const;

  int32_t m_state = 0;  // 0 idle, 1 dragging or first corner placed
  int32_t m_lastPoint[2] = {0, 0};
  CShellView* m_view;  // not owned
  int16_t m_kind;
};

// The current window shown again: scroll bars and previous view brought up to date.
class CRefreshViewTool : public CViewTool {
 public:
  explicit CRefreshViewTool(CShellView* view);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;

 private:
  int32_t m_rect[4] = {0, 0, 0, 0};
};

// Two clicks give a window that then fills the view; the tool stays for the next.
class CZoomWindowTool : public CViewTool {
 public:
  explicit CZoomWindowTool(CShellView* view) : CViewTool(view, kToolZoomWindow) {}
  void OnLButtonDown(UINT flags, const int32_t* point) override;
  void OnMouseMove(UINT flags, const int32_t* point) override;
  void OnRButtonDown(UINT flags, const int32_t* point) override;
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;

 protected:
  // The window the rectangle is drawn on, in whose client it is given.
  virtual CWnd* RubberWindow() const;
  // The normalised rectangle (client pixels) comes to fill the window: the view's
  // "Zoom In" command.
  virtual void ZoomTo(int32_t left, int32_t top, int32_t right, int32_t bottom);

 private:
  // The rubber rectangle drawn inverting: drawing it twice removes it.
  void DrawRubber() const;

  int32_t m_rect[4] = {0, 0, 0, 0};  // the two corners: x1, y1, x2, y2
};

// Twice the window, about the same centre. With a limit, only while the view's
// extent times the limit is at least the window in both directions (the marker
// views stop at ten times their extent).
class CZoomOutTool : public CViewTool {
 public:
  explicit CZoomOutTool(CShellView* view, float extentLimit = 0);
};

// The whole pattern, grown by the fit margin, becomes the view's extent and is shown.
class CZoomPatternTool : public CViewTool {
 public:
  // mode 1 takes only the elements on the listed layers (the pattern's bounds' mode).
  explicit CZoomPatternTool(CShellView* view, int mode = 0, const CIntArray* layers = nullptr);
};

// The layout views: the extent fitted inside a margin of `margin` pixels.
class CFitExtentTool : public CViewTool {
 public:
  CFitExtentTool(CShellView* view, int32_t margin);
};

// The layout views: the extent at its own aspect ratio inside the margin.
class CZoomNormalTool : public CViewTool {
 public:
  CZoomNormalTool(CShellView* view, int32_t margin);
};

// A drag moves the view with the pointer; the whole drag is one recorded "Pan".
// On pattern and grading views the tool finishes after each drag; a layout view's
// pan (`stays`) waits for the next.
class CPanTool : public CViewTool {
 public:
  explicit CPanTool(CShellView* view, bool stays = false) : CViewTool(view, kToolPan), m_stays(stays) {}
  void OnLButtonDown(UINT flags, const int32_t* point) override;
  void OnLButtonUp(UINT flags, const int32_t* point) override;
  void OnMouseMove(UINT flags, const int32_t* point) override;
  void OnRButtonDown(UINT flags, const int32_t* point) override;
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;

 private:
  CBoundBox m_startWindow;
  ViewState m_startState;
  int32_t m_startPoint[2] = {0, 0};
  bool m_stays;
};
