// CVekView: the view base of the studio's module windows. It draws the style through
// its element painter and view transform, hands its mouse input to the input
// controller and carries out the controller's replies, refits the whole pattern when
// its size changes (unless a command runs), and keeps the state of the last zoom.
#pragma once
#include <cstdint>
#include <memory>

#include "base/BoundBox.h"
#include "control/ControllerPorts.h"
#include "draw/DevicePainter.h"
#include "platform/ui/View.h"
#include "studio/ViewCommands.h"

class CInputController;
class CStyleFile;
class CVekDoc;
class CVekFrame;
class CViewTool;

// How the controller answers the view it was last bound to: each reply posted to that
// view's window. One for all views, living as long as the program, so that the
// controller never holds a port of a view that is gone.
class CViewReplyTarget : public CViewReplyPort {
 public:
  void SetView(CVekView* view) { m_view = view; }
  CVekView* GetView() const { return m_view; }
  void PostReply(int32_t message, intptr_t parameter) override;
  void Redraw() override;

 private:
  CVekView* m_view = nullptr;  // not owned; null once it goes
};

class CVekView : public CView {
  DECLARE_DYNCREATE(CVekView)

 public:
  // The world margin around the pattern when the view fits it.
  static constexpr float kFitMargin = 10.0f;

  CVekView();
  ~CVekView() override;

  BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT nID, CCreateContext* context) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Draws every shown and checked piece of the style.
  void OnDraw(CDC* dc) override;
  // After a style was loaded or a module window opened on it; the module views fill
  // their piece tabs and fit the pattern.
  virtual void InitStyleView() {}

  CStyleFile* GetStyle() const;
  CVekDoc* GetVekDoc() const;
  // The child frame around the view when it is the studio's.
  CVekFrame* GetVekFrame() const;
  // The whole pattern fitted onto the window as it is now, as a resize fits it (not a
  // command: nothing to undo); a window opened at its final size has no resize.
  void FitToClient();
  // The whole pattern fitted into the view, through a zoom command.
  void ZoomToPattern();
  CDevicePainter& GetPainter() { return m_painter; }
  const CDevicePainter& GetPainter() const { return m_painter; }
  const CBoundBox& GetExtent() const { return m_extent; }
  // The current view tool: a new one finishes the old first; null finishes it.
  void SetViewTool(std::unique_ptr<CViewTool> tool);
  CViewTool* GetViewTool() const { return m_viewTool.get(); }
  // The tool lets go of itself (its Finish); deletes it.
  void ReleaseViewTool();

  // ---- the view's state, for the view commands
  // Device rectangle, world window and both frame bars as they are now.
  ViewState CaptureState() const;
  // Takes the state back: mapping, both bars, and a redraw.
  void RestoreState(const ViewState& state);
  // Records the state as the previous view (a view command is about to change it).
  void SavePreviousView();
  // Previous view (command 12113): the recorded state and the current one change
  // places, recorded or not; a second swap brings the first view back.
  void SwapPreviousView();
  // Both frame bars set from the extent for the current window (position in
  // proportion to the window's offset in the extent).
  void UpdateScrollBars();

  // ---- the controller the view talks to (g_designController unless set)
  static void SetController(CInputController* controller);
  static CInputController& Controller();
  // The port the controller answers every view through.
  static CViewReplyTarget& ReplyTarget();
  // The exchange bracket of every handler: the style to the controller, the
  // painter onto the view's context (and, with `givePainter`, to the controller).
  // The detach also lets go of the pointer once no rubber band follows it.
  void AttachController(bool givePainter);
  void DetachController();

  // The view drawn into its window's picture and written as PNG, as the window
  // shows it; false when the view has no window or the file fails.
  bool WritePicture(const char* path);

  // ---- message handlers (module views call these from their own)
  void OnLButtonDown(UINT flags, CPoint p);
  void OnRButtonDown(UINT flags, CPoint p);
  void OnMouseMove(UINT flags, CPoint p);
  void OnSize(UINT type, int cx, int cy);
  LRESULT OnInputReply(WPARAM wp, LPARAM lp);

  int16_t m_darkBackground = 0;      // the element filter's background is not white
  CDevicePainter m_painter;
  CBoundBox m_extent;                // the world window of the last whole fit
  std::unique_ptr<CViewTool> m_viewTool;
  uint8_t m_sizeLocked = 0;          // resized while a command ran: no more refits
  int16_t m_previousSaved = 0;       // the previous view below was recorded
  ViewState m_previous;
  bool m_pointerOutside = false;     // a command's pointer left the view

 protected:
  // The pattern's bounds, grown by the margin, onto the whole client rectangle.
  void FitPattern(int cx, int cy);

  DECLARE_MESSAGE_MAP()
};
