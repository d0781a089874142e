// CVintDoc and CVintFrame: the document and child frame of the plot layout module.
// The document keeps no layout data (the views do) and routes save, undo and redo;
// the frame splits its client into the browse strip (58 pixels) over the sheet view,
// carries the sheet's scroll bars on the splitter, and zooms the sheet with the wheel
// about the pointer.
#pragma once
#include "platform/ui/Splitter.h"
#include "studio/VekDoc.h"
#include "studio/VekFrame.h"

class CVintView;
class CBrowView;

class CVintDoc : public CVekDoc {
  DECLARE_DYNCREATE(CVintDoc)

 public:
  static constexpr UINT kCommandUndo = 57643;
  static constexpr UINT kCommandRedo = 57644;

  CVintDoc() = default;
  ~CVintDoc() override = default;

  // Save: a layout file path (".out", any case) is written again; any other path, or
  // none, goes to Save As.
  void OnFileSave();
  // Save As: a layout file (".out") or the style's pattern file (".pac"), by the
  // chosen name's extension; the document then carries the chosen path.
  void OnFileSaveAs();
  // The layout view of this document's window; null without one.
  CVintView* GetLayoutView() const;

  void OnEditUndo();
  void OnEditRedo();
  void OnUpdateEditUndo(CCmdUI* ui);
  void OnUpdateEditRedo(CCmdUI* ui);

  DECLARE_MESSAGE_MAP()
};

// Hands the scroll bars' and the wheel's messages, which arrive here because the bars
// are its children, to the frame.
class CVintSplitter : public CSplitterWnd {
  DECLARE_DYNAMIC(CVintSplitter)

 public:
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint p);

  DECLARE_MESSAGE_MAP()
};

class CVintFrame : public CVekFrame {
  DECLARE_DYNCREATE(CVintFrame)

 public:
  static constexpr int kBrowseHeight = 58;
  // The scroll bars' thickness on the splitter.
  static constexpr int kBar = 17;
  // Zooming in narrows the window by at most this share per wheel step: a step wider
  // than the pane would turn the window over.
  static constexpr float kMinWheelFactor = 0.1f;

  CVintFrame() = default;
  ~CVintFrame() override = default;

  BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
  void RecalcLayout(BOOL notify = TRUE) override;
  CVintView* GetLayoutView() const;
  CBrowView* GetBrowseView() const;
  CVintSplitter& GetSplitter() { return m_splitter; }

  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint p);
  // The wheel step about a client point of the sheet view: false when refused.
  BOOL WheelZoomAt(short delta, CPoint cursor);

 private:
  void PlaceBars(int cx, int cy);

  CVintSplitter m_splitter;

  DECLARE_MESSAGE_MAP()
};
