// vektab::CChildFrame: the digitizer's document window around its view, the shell's
// child frame with the digitizer's look and numbers. Along the bottom: three picture
// buttons (left, all, right) that tell the frame at the press, the size tabs, the
// splitter in the digitizer's fill and the horizontal scroll bar; the vertical bar
// and the size box at the right. Scroll gestures are undoable scroll commands (the
// shell's); the wheel zooms about the point under the pointer. It keeps the element
// settings ("$$14143.par") that digitized elements take and the current size number.
// CDigiFrame (DigiFrame.h), the template's frame, adds the size messages and the tablet input.
#pragma once
#include <cstdint>

#include "base/GeomKernel.h"
#include "digitizer/DigiParFiles.h"
#include "digitizer/DigitToolBars.h"
#include "shell/ShellFrame.h"

class CDigiView;
class CDigiDoc;

namespace vektab {

using CSizeTabStrip = ::CSizeTabStrip;
using CSizeTabItem = ::CSizeTab;

class CChildFrame : public CShellFrame {
  DECLARE_DYNCREATE(CChildFrame)

 public:
  // The bar height along the bottom and the gap the splitter keeps.
  static constexpr int kBarHeight = 16;
  static constexpr int kSplitterGap = 5;
  // The splitter's fill.
  static constexpr COLORREF kSplitterFill = 0xDDEAEC;
  // The button width when the pictures cannot be read.
  static constexpr int kFallbackButtonWidth = 19;
  // A zoom out stops before the whole pattern would span fewer pixels; a zoom in
  // before it would span more, or the window would be narrower than kMinWindow.
  static constexpr int64_t kMinSpan = 50;
  static constexpr int64_t kMaxSpan = 2147482647;
  static constexpr float kMinWindow = 0.001f;
  static constexpr UINT kCommandElementSetting = 32799;

  CChildFrame();
  ~CChildFrame() override;

  CDigiView* GetDigiView() const;
  CDigiDoc* GetDigiDoc() const;
  // The width of the buttons' pictures ("TABLEFTD").
  int ButtonWidth() const;
  void RecalcLayout(BOOL notify = TRUE) override;

  // The element settings from the Par folder (the defaults when unreadable).
  void LoadElementSettings();

  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  LRESULT OnTabButton(WPARAM wp, LPARAM lp);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint p);
  // The wheel step about a client point of the view; false when refused.
  bool WheelZoomAt(short delta, CPoint cursor);
  // The element setting dialog; after OK the element settings are read again.
  void OnElementSetting();

  int32_t m_currentSize = 1;  // 1-based, set by the tablet input
  SElementSettings m_element;

 protected:
  void AfterResize() override;

 private:
  void LayoutBottom(int cx, int cy);

  DECLARE_MESSAGE_MAP()
};

}  // namespace vektab
