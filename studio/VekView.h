// CVekView: the view base of the studio's module windows. On the shell's view base it
// hands its mouse input to the input controller and carries out the controller's
// replies, and keeps a running command's rubber band in place while the view moves.
#pragma once
#include <cstdint>

#include "control/ControllerPorts.h"
#include "shell/ShellView.h"

class CInputController;
class CStyleFile;
class CVekDoc;
class CVekFrame;
class CVekView;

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

class CVekView : public CShellView {
  DECLARE_DYNCREATE(CVekView)

 public:
  CVekView();
  ~CVekView() override;

  CStyleFile* GetStyle() const;
  CVekDoc* GetVekDoc() const;
  // The child frame around the view when it is the studio's.
  CVekFrame* GetVekFrame() const;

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

  bool IsCommandRunning() const override;
  // The controller bound with the painter; a command's rubber band waits in world
  // units while the mapping changes.
  bool BeginMappingChange(int x, int y) override;
  void MoveHeldPoint(float x, float y) override;
  void EndMappingChange(bool held) override;

  // ---- message handlers (module views call these from their own)
  void OnLButtonDown(UINT flags, CPoint p);
  void OnRButtonDown(UINT flags, CPoint p);
  void OnMouseMove(UINT flags, CPoint p);
  LRESULT OnInputReply(WPARAM wp, LPARAM lp);

  bool m_pointerOutside = false;  // a command's pointer left the view

 protected:
  DECLARE_MESSAGE_MAP()
};
