// CShellView: the view base of a program's module windows. It draws the document's
// pattern through its element painter and view transform, refits the whole pattern
// when its size changes (unless a command runs), keeps the state of the last zoom for
// the previous view, and holds the current view tool. What a program's commands make
// of the view's input sits in its subclass, which the hooks below call.
#pragma once
#include <cstdint>
#include <memory>

#include "base/BoundBox.h"
#include "draw/DevicePainter.h"
#include "platform/ui/View.h"
#include "shell/ViewCommands.h"

class CPatternData;
class CScrollBar;
class CShellFrame;
class CViewDocument;
class CViewTool;

class CShellView : public CView {
  DECLARE_DYNCREATE(CShellView)

 public:
  // The world margin around the pattern when the view fits it.
  static constexpr float kFitMargin = 10.0f;

  CShellView();
  ~CShellView() override;

  BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
              UINT nID, CCreateContext* context) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // Draws every shown and checked piece of the pattern.
  void OnDraw(CDC* dc) override;
  // After a style was loaded or a module window opened on it; the module views fill
  // their piece tabs and fit the pattern.
  virtual void InitStyleView() {}

  // The document when it is a view document, and the pattern it shows (or null).
  CViewDocument* GetViewDocument() const;
  CPatternData* GetPattern() const;
  // The child frame around the view when it is a shell frame.
  CShellFrame* GetShellFrame() const;
  // The scroll bar (0 horizontal, 1 vertical) that follows the view: the shell
  // frame's; a program whose frame keeps its own bars answers those. Null for none.
  virtual CScrollBar* GetFrameBar(int direction) const;
  // Whether the zoom tools, and the frame's scroll gestures and wheel turns, keep
  // their commands in the history for the previous view (0: the view keeps only its
  // previous view).
  virtual int RecordsZoomCommands() const { return 0; }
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

  // ---- what a program's subclass adds to the view's behaviour
  // Whether a command runs: a resize then keeps the user's view.
  virtual bool IsCommandRunning() const { return false; }
  // The mapping is about to change under the pointer at client point (x, y) (a pan
  // drag, a wheel step): the painter goes onto the view's window. A subclass whose
  // commands draw rubber bands keeps them in world units meanwhile and answers true.
  virtual bool BeginMappingChange(int x, int y);
  // The world point a held rubber band follows when the pointer is moved with it.
  virtual void MoveHeldPoint(float x, float y) {
    (void)x;
    (void)y;
  }
  // The change is done: held bands back, the painter off the window.
  virtual void EndMappingChange(bool held);

  // ---- the current tool's share of the mouse, for a subclass's handlers: each hands
  // the event to the tool and answers whether there was one to take it.
  bool ToolButtonDown(UINT flags, CPoint p);
  bool ToolButtonUp(UINT flags, CPoint p);
  bool ToolMouseMove(UINT flags, CPoint p);
  bool ToolRightButton(UINT flags, CPoint p);
  bool ToolSetCursor(CWnd* window, UINT hitTest, UINT message);
  // The middle button pans whatever tool was current: a new pan tool (staying for
  // the next drag or not) takes the press, under the hand cursor; the release ends
  // the drag (true when a tool took it) and the arrow comes back.
  void BeginMiddlePan(UINT flags, CPoint p, bool stays);
  bool EndMiddlePan(UINT flags, CPoint p);

  // The view drawn into its window's picture and written as PNG, as the window
  // shows it; false when the view has no window or the file fails.
  bool WritePicture(const char* path);

  // ---- message handlers
  void OnSize(UINT type, int cx, int cy);

  int16_t m_darkBackground = 0;      // the element filter's background is not white
  CDevicePainter m_painter;
  CBoundBox m_extent;                // the world window of the last whole fit
  std::unique_ptr<CViewTool> m_viewTool;
  uint8_t m_sizeLocked = 0;          // resized while a command ran: no more refits
  int16_t m_previousSaved = 0;       // the previous view below was recorded
  ViewState m_previous;

 protected:
  // The pattern's bounds, grown by the margin, onto the whole client rectangle.
  void FitPattern(int cx, int cy);

  DECLARE_MESSAGE_MAP()
};
