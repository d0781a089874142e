// CVekFrame: the child frame base of the studio's module windows. On the shell's
// child frame it lays the main frame's key-in bar out again after a resize, leaves
// the wheel alone while the main frame's switch says so, and after the size tabs
// changed brings the current step, size, evaluator and key-in bar to the master piece.
#pragma once

#include "shell/ShellFrame.h"

class CVekView;

class CVekFrame : public CShellFrame {
  DECLARE_DYNCREATE(CVekFrame)

 public:
  CVekFrame();
  ~CVekFrame() override;

  // The active view when it is one of the studio's.
  CVekView* GetVekView() const;

 protected:
  void AfterResize() override;
  bool IsWheelZoomOff() const override;
  void AfterTabMarks(CPatternData& pattern) override;
};
