// CPatternPreviewWnd: a child window that draws a whole pattern with its own zoom and
// pan, and in which the grading commands that work in a dialog (14803, 14804, 14806,
// 14807) take their mouse input as in a pattern view. A left drag pans, the wheel
// zooms about the pointer, a right click opens the zoom menu (zoom box, zoom out,
// whole pattern). While one of those commands runs, presses and moves go to the
// design controller, bound for the moment to this window's pattern and painter.
#pragma once
#include <cstdint>
#include <memory>

#include "draw/ViewTransform.h"
#include "platform/ui/Wnd.h"

class CDevicePainter;
class CPatternData;

class CPatternPreviewWnd : public CWnd {
 public:
  static constexpr UINT kZoomBox = 36865, kZoomOut = 36866, kWholePattern = 36867;
  static constexpr int kTextZoomBox = 38131, kTextZoomOut = 38132, kTextWholePattern = 38133;
  enum : int16_t { kIdle = 0, kZoomBoxState = 1, kPanState = 2 };

  CPatternPreviewWnd();
  ~CPatternPreviewWnd() override;

  void SetPattern(CPatternData* pattern) { m_pattern = pattern; }
  CPatternData* GetPattern() const { return m_pattern; }
  // The whole pattern (the zoom menu's third command).
  void FitView() { OnZoomCommand(kWholePattern); }
  const WorldRect& GetWorldWindow() const { return m_world; }
  // Takes the world window and applies the mapping.
  void SetWorldWindow(const WorldRect& world);
  CDevicePainter& GetPainter() { return *m_painter; }

  // The owner's calls (window coordinates; the mouse flags as the message gives them).
  void OnButtonDown(UINT flags, int x, int y);
  void OnButtonUp(UINT flags, int x, int y);
  void OnMove(UINT flags, int x, int y);
  // `point` in window coordinates.
  void OnWheel(UINT flags, short delta, CPoint point);
  void OnRightButton(UINT flags, int x, int y);
  void OnZoomCommand(UINT id);
  // The controller's next step (WM_USER+100): wParam the message, lParam its argument.
  LRESULT OnControllerMessage(WPARAM wParam, LPARAM lParam);
  // One of the dialog's grading commands is the controller's current script.
  static bool GradingCommandRunning();

  int16_t m_state = kIdle;
  int32_t m_step = 0;
  CPoint m_first;
  CPoint m_second;

  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint p) { OnButtonDown(flags, p.x, p.y); }
  void OnLButtonUp(UINT flags, CPoint p) { OnButtonUp(flags, p.x, p.y); }
  void OnMouseMove(UINT flags, CPoint p) { OnMove(flags, p.x, p.y); }
  BOOL OnMouseWheel(UINT flags, short delta, CPoint screen);
  void OnRButtonDown(UINT flags, CPoint p) { OnRightButton(flags, p.x, p.y); }
  void OnRButtonUp(UINT, CPoint) {}
  LRESULT OnReply(WPARAM wParam, LPARAM lParam) { return OnControllerMessage(wParam, lParam); }

 private:
  // The view transform from the client rectangle and the world window; with the
  // window's place redrawn in the parent.
  void SetTransform();
  void ApplyMapping();
  void ToWorld(CPoint p, float* x, float* y) const;
  void Forward(int32_t message, UINT flags, CPoint p);
  void DrawBox();
  // Binds the controller to this window for one call and puts its own back after.
  template <typename Call>
  void WithController(Call call);

  CPatternData* m_pattern = nullptr;
  std::unique_ptr<CDevicePainter> m_painter;
  WorldRect m_world{0, 0, 0, 0};
  DECLARE_MESSAGE_MAP()
};
