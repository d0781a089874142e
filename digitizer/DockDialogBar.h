// CDockDialogBar: a control bar hosting a modeless dialog, docked on any side of the
// main frame or floating; and CInputInfoDlg (dialog 130), the input information panel
// inside it, whose one edit shows the tablet input's prompt in large type.
#pragma once
#include <cstdint>

#include "platform/core/String.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/Dialog.h"

class CDockDialogBar : public CControlBar {
 public:
  // Limits of a corner drag of the floating frame (the system's minimum window
  // size and small caption height as this platform draws them).
  static constexpr int kMinFloatWidth = 112;
  static constexpr int kMinFloatHeight = 27;
  static constexpr int kCaptionHeight = 18;
  static constexpr int kSideMargin = 3;
  static constexpr int kResizeEdge = 0;
  // Where a floating frame is dragged from.
  enum class Corner { kNone, kTopLeft, kTopRight, kBottomLeft, kBottomRight };

  CDockDialogBar();
  using CWnd::Create;

  // The bar window with `title` and `style` and the dialog `dialogId` inside it; the
  // sizes follow the dialog's. 0 when the bar cannot be made, else 1.
  BOOL Create(CWnd* parent, CDialog* dialog, const CString& title, UINT dialogId, DWORD style);
  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  CSize CalcDynamicLayout(int length, DWORD mode) override;
  // The floating size a corner drag gives: the cursor against the frame's opposite
  // sides, kept at least at the minimum; the drag rectangle's left follows a left corner.
  CSize CornerDrag(Corner corner, CPoint cursor, const CRect& frame, int* dragLeft = nullptr);

  // The hosted dialog covers the client area; a double click in it docks a floating
  // bar at the top and floats a docked one where it is; the inside is painted with a
  // 3-D frame in the highlight colour and the bar's fill.
  void OnSize(UINT type, int cx, int cy);
  // A press on the bar (its edges around the dialog) while it sits in a dock bar
  // starts the drag that docks or floats it.
  void OnLButtonDown(UINT flags, CPoint p);
  void OnLButtonDblClk(UINT flags, CPoint p);
  // Idle updates reach the hosted dialog's controls: each control's command asks the
  // dialog's handlers, then the frame's; a push button nobody handles is disabled.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
  void DoPaint(CDC* dc) override;
  // The bar's edges for the side it lies on (a dock bar id, 0 floating): 4 pixels on
  // the gripper side, 3 on the two sides across it, the resize edge (0) towards the
  // frame's centre; 3 all round when floating. Kept as the bar's borders.
  static CRect EdgesFor(UINT dockBarId);
  void FollowDockSide();
  UINT m_dockBarId = 0;
  // The length of the frame's dock bar `dockBarId` across the side (its width for the
  // top, its height for the left); the fallbacks below without a frame or dock bar.
  int DockLength(UINT dockBarId, bool width) const;

  // Widths of the frame's top and left dock bars when the bar has no frame to ask.
  int m_dockWidth = 0;
  int m_dockHeight = 0;
  bool m_floating = false;
  CSize m_minSize{32, 32};
  CSize m_horzSize{200, 200}, m_vertSize{200, 200}, m_floatSize{200, 200};
  CDialog* m_dialog = nullptr;
  CBrush m_background;
  COLORREF m_highlight;
  COLORREF m_shadow;

 protected:
  DECLARE_MESSAGE_MAP()
};

class CInputInfoDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 130;
  static constexpr int kInfo = 1006;

  // The background from Attribute.ini [Line] "BackColor" of `attributeIni`: a number
  // other than 0 gives black, 0, no key or a text that is no number white.
  explicit CInputInfoDlg(const char* attributeIni = nullptr, CWnd* parent = nullptr);
  static COLORREF BackColorOf(const char* value);

  BOOL OnInitDialog() override;
  void SetInfo(const char* text);
  void SetMarkedInfo(const char* text);
  CString GetInfo() const;
  COLORREF GetBackColor() const { return m_backColor; }
  void OnSize(UINT type, int cx, int cy);
  BOOL OnEraseBkgnd(CDC* dc);

 private:
  COLORREF m_backColor = RGB(255, 255, 255);
  CBrush m_brush;
  CFont m_font;
  bool m_initialised = false;

  DECLARE_MESSAGE_MAP()
};
