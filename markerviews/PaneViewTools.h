// The side views' navigation tools: the main view's zoom window, zoom out, zoom by
// length and by width and pan, applied straight to a pane's mapping (a side view keeps
// no view history). Zoom window and pan stay in the pane's own tool slot until they
// finish; the others act when made. Points are client pixels.
#pragma once
#include <cstdint>

#include "base/BoundBox.h"
#include "platform/core/Types.h"
#include "shell/ViewTool.h"

class CPexaPaneView;

// Kinds, as GetKind answers them (the main view's numbering).
enum : int16_t {
  kPaneZoomWindow = 0,
  kPaneZoomOut = 1,
  kPanePan = 2,
  kPaneZoomAll = 3,
  kPaneZoomNormal = 5,
};

// A tool on a pane: the view tool's input, its Finish giving the pane's own slot free.
class CPaneTool : public CViewTool {
 public:
  CPaneTool(CPexaPaneView* pane, int16_t kind) : CViewTool(nullptr, kind), m_pane(pane) {}
  void Finish() override;

 protected:
  CPexaPaneView* m_pane;  // not owned
};

// The main view's zoom window on a pane: two clicks give a window that then fills the
// pane, applied to its mapping; the tool stays for the next.
class CPaneZoomWindowTool : public CZoomWindowTool {
 public:
  explicit CPaneZoomWindowTool(CPexaPaneView* pane) : CZoomWindowTool(nullptr), m_pane(pane) {}
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
  void Finish() override;

 protected:
  CWnd* RubberWindow() const override;
  void ZoomTo(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

 private:
  CPexaPaneView* m_pane;  // not owned
};

// Twice the window about its centre, only while the pane's box times 10 still covers
// the window both ways.
class CPaneZoomOutTool : public CPaneTool {
 public:
  explicit CPaneZoomOutTool(CPexaPaneView* pane);
};

// The pane's zoom box at least as wide as the client aspect asks (by length).
class CPaneZoomAllTool : public CPaneTool {
 public:
  explicit CPaneZoomAllTool(CPexaPaneView* pane);
};

// The pane's zoom box with its height filling the pane (by width).
class CPaneZoomNormalTool : public CPaneTool {
 public:
  explicit CPaneZoomNormalTool(CPexaPaneView* pane);
};

// A drag moves the pane's window with the pointer; the tool finishes at the release.
class CPanePanTool : public CPaneTool {
 public:
  explicit CPanePanTool(CPexaPaneView* pane) : CPaneTool(pane, kPanePan) {}
  void OnLButtonDown(UINT flags, const int32_t* point) override;
  void OnLButtonUp(UINT flags, const int32_t* point) override;
  void OnMouseMove(UINT flags, const int32_t* point) override;
  void OnRButtonDown(UINT flags, const int32_t* point) override;
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;

 private:
  void ShiftBy(const int32_t* point);
};

// Installs a pane tool: the one in the pane's slot finishes first; the immediate ones
// (zoom out, by length, by width) act and leave the slot empty.
void InstallPaneTool(CPexaPaneView* pane, int kind);
