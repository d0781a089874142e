// The view commands that the frame's scroll bars and mouse wheel run through the
// document's command history: a scroll gesture applied or confirmed, and a wheel zoom
// step. Each keeps what it changed, so it can be taken back.
#pragma once
#include <cstdint>

#include "base/BoundBox.h"
#include "platform/ui/DlgDefs.h"
#include "shell/DocCommand.h"

class CShellView;

// What a view shows: its device rectangle, world window and both frame scroll bars.
struct ViewState {
  int32_t device[4] = {0, 0, 0, 0};  // left, top, right, bottom
  float window[4] = {0, 0, 0, 0};    // x min, y min, x max, y max
  SCROLLINFO horizontal{};
  SCROLLINFO vertical{};
};

// Kinds of the view commands, as the view tools name them.
enum : int16_t {
  kViewCommandZoomIn = 0,
  kViewCommandZoomOut = 1,
  kViewCommandPan = 2,
  kViewCommandZoomAll = 3,
  kViewCommandScroll = 6,
  kViewCommandWheel = 7,
  kViewCommandRefresh = 15,
};

// A world window mapped onto a device rectangle of the view.
class CViewZoomCommand : public CDocCommand {
  DECLARE_DYNAMIC(CViewZoomCommand)

 public:
  // device: left, top, right, bottom. The view's state before it is kept in the
  // view (its previous view) and in the command.
  CViewZoomCommand(int16_t kind, const char* name, CShellView* view, const int32_t device[4], const CBoundBox& window);

  int Execute() override;
  int Unexecute() override;

 private:
  CShellView* View() const { return static_cast<CShellView*>(m_target); }

  [[maybe_unused]] int16_t m_kind;  // the view change this command stands for
  int32_t m_device[4];
  CBoundBox m_window;
  ViewState m_before;
};

// A finished pan drag: the final world window, on the view's device rectangle. The
// drag showed most of it live, so the first Execute scrolls only what the last move
// left; a redo scrolls the whole drag.
class CViewPanCommand : public CDocCommand {
  DECLARE_DYNAMIC(CViewPanCommand)

 public:
  // window: the final world window. The view's window now (the drag's start) is kept
  // for undo, and the view's state is recorded as its previous view.
  CViewPanCommand(int16_t kind, const char* name, CShellView* view, const CBoundBox& window);
  // Client points of the drag: where it began, where it ended, and the last point the
  // live pan showed.
  void SetPoints(const int32_t start[2], const int32_t end[2], const int32_t last[2]);

  int Execute() override;
  int Unexecute() override;

 private:
  CShellView* View() const { return static_cast<CShellView*>(m_target); }
  void Scroll(int32_t dx, int32_t dy) const;

  [[maybe_unused]] int16_t m_kind;  // the view change this command stands for
  CBoundBox m_window;
  CBoundBox m_startWindow;
  int32_t m_start[2] = {0, 0};
  int32_t m_end[2] = {0, 0};
  int32_t m_last[2] = {0, 0};
  bool m_executed = false;
};

class CViewScrollCommand : public CDocCommand {
  DECLARE_DYNAMIC(CViewScrollCommand)

 public:
  // Mode -1: a line or page move still to apply; 5: a thumb drag already shown.
  static constexpr int32_t kModeStep = -1;
  static constexpr int32_t kModeThumb = 5;

  // direction 0 horizontal, 1 vertical; start: the bar's position and the view's
  // world window when the gesture began; delta: the pixels to move.
  CViewScrollCommand(int16_t kind, const char* name, CShellView* view, int direction, int32_t start,
                     const CBoundBox& startWindow, int32_t delta);
  void SetMode(int32_t mode) { m_mode = mode; }
  int32_t GetMode() const { return m_mode; }

  int Execute() override;
  int Unexecute() override;

 private:
  CShellView* View() const { return static_cast<CShellView*>(m_target); }

  [[maybe_unused]] int16_t m_kind;  // the view change this command stands for
  int m_direction;
  int32_t m_start;
  CBoundBox m_startWindow;
  int32_t m_delta;
  int32_t m_mode = kModeStep;
  // A thumb drag's end, taken at its first run, which a redo shows again.
  bool m_executed = false;
  int32_t m_endPosition = 0;
  CBoundBox m_endWindow;
};

class CViewWheelCommand : public CDocCommand {
  DECLARE_DYNAMIC(CViewWheelCommand)

 public:
  // window: the world window the step shows. The view's state before it is kept
  // in the view (its previous view) and in the command.
  CViewWheelCommand(int16_t kind, const char* name, CShellView* view, const CBoundBox& window);
  void SetZoomIn(int flag) { m_zoomIn = flag != 0 ? 1 : 0; }
  int GetZoomIn() const { return m_zoomIn; }

  int Execute() override;
  int Unexecute() override;

 private:
  CShellView* View() const { return static_cast<CShellView*>(m_target); }

  [[maybe_unused]] int16_t m_kind;  // the view change this command stands for
  CBoundBox m_window;
  ViewState m_before;
  int m_zoomIn = 0;
};
