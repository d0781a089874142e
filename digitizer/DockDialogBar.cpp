/*
 * Hosts a modeless dialog in a control bar and works out the bar's size while docked, floating or
 * dragged, and adds a large-type text panel for such a bar. Create makes the bar window, then the
 * dialog as its child, and derives three layout sizes from the dialog's window. The layout methods
 * hand these sizes out, while CornerDrag and CalcDynamicLayout rewrite m_floatSize as the frame is
 * resized. On WM_SIZE the bar rereads its dock side, sets its borders from it and fits the dialog
 * inside them. The panel fixes its background colour at construction and ignores sizes until its
 * dialog is initialised.
 */
#include "digitizer/DockDialogBar.h"

#include <algorithm>
#include <cstdlib>

#include "digitizer/DigiGlobals.h"
#include "platform/gdi/DC.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Frame.h"

BEGIN_MESSAGE_MAP(CDockDialogBar, CControlBar)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {

// One control of the hosted dialog while its command is updated.
class CDialogControlUI : public CCmdUI {
 public:
  // Has to be set before an update runs, because the three overrides act on this handle.
  HWND m_control = nullptr;
  void Enable(BOOL on) override {
    // Records that a handler has decided the state; otherwise DoUpdate could disable the control
    // as one without a handler.
    m_bEnableChanged = TRUE;
    ::EnableWindow(m_control, on != 0);
  }
  void SetCheck(int check) override { ::SendMessage(m_control, BM_SETCHECK, static_cast<WPARAM>(check), 0); }
  void SetText(const char* text) override { ::SetWindowText(m_control, text); }
};

// Buttons a missing handler disables: not check boxes, radio buttons or group boxes,
// which hold a state rather than give a command, nor any control that is no button.
bool DisabledWithoutHandler(HWND control) {
  if ((::SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) == 0) return false;
  // The low four bits of the style hold the button kind, so BS_PUSHBUTTON (0) and BS_DEFPUSHBUTTON
  // (1) pass the test below.
  const DWORD kind = static_cast<DWORD>(::GetWindowLong(control, GWL_STYLE)) & 0x0F;
  return kind != BS_AUTOCHECKBOX && kind != BS_AUTO3STATE && kind != BS_GROUPBOX && kind != BS_AUTORADIOBUTTON;
}

}  // namespace

// The system colours are read once here, so a later change of the colour scheme does not reach an
// existing bar.
CDockDialogBar::CDockDialogBar()
    : m_highlight(GetSysColor(COLOR_BTNHIGHLIGHT)), m_shadow(GetSysColor(COLOR_BTNSHADOW)) {
  m_background.CreateSolidBrush(kDigitGround);
}

int CDockDialogBar::DockLength(UINT dockBarId, bool width) const {
  if (m_pDockSite != nullptr) {
    // The live dock bar is measured when its window exists; otherwise the stored fallback lengths
    // are used.
    if (CControlBar* dock = m_pDockSite->GetControlBar(dockBarId); dock != nullptr && dock->GetSafeHwnd() != nullptr) {
      CRect r;
      dock->GetWindowRect(&r);
      return width ? r.Width() : r.Height();
    }
  }
  return width ? m_dockWidth : m_dockHeight;
}

// The CRect serves as four border widths, not as a rectangle: a bar docked at the top gets left 4,
// top 3, right 3, bottom 0.
CRect CDockDialogBar::EdgesFor(UINT dockBarId) {
  switch (dockBarId) {  // left, top, right, bottom
    case AFX_IDW_DOCKBAR_TOP: return CRect(4, 3, 3, kResizeEdge);
    case AFX_IDW_DOCKBAR_LEFT: return CRect(3, 4, kResizeEdge, 3);
    case AFX_IDW_DOCKBAR_RIGHT: return CRect(kResizeEdge, 4, 3, 3);
    case AFX_IDW_DOCKBAR_BOTTOM: return CRect(4, kResizeEdge, 3, 3);
    default: return CRect(3, 3, 3, 3);
  }
}

void CDockDialogBar::FollowDockSide() {
  // A floating bar also has a dock bar, the one in its mini frame, so IsFloating must be asked
  // too; id 0 then selects the even borders.
  const UINT side = m_pDockBar != nullptr && !IsFloating() ? static_cast<UINT>(m_pDockBar->GetDlgCtrlID()) : 0;
  m_dockBarId = side;
  const CRect e = EdgesFor(side);
  SetBorders(e.left, e.top, e.right, e.bottom);
}

void CDockDialogBar::OnSize(UINT type, int cx, int cy) {
  CControlBar::OnSize(type, cx, cy);
  // Comes before the dialog is placed, because it sets the border members that the deflation below
  // uses.
  FollowDockSide();
  if (m_dialog != nullptr && m_dialog->GetSafeHwnd() != nullptr) {
    // The dialog inside the edges: the edges stay the bar's own, to be pressed for a
    // drag (the dialog's controls take the presses on them).
    CRect inside;
    GetClientRect(&inside);
    inside.DeflateRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder);
    // A client area smaller than its borders would turn the rectangle inside out: at width 0 with
    // borders 4 and 3, left is 4 and right -3, so right is raised to 4 and the width is 0.
    if (inside.right < inside.left) inside.right = inside.left;
    if (inside.bottom < inside.top) inside.bottom = inside.top;
    m_dialog->MoveWindow(&inside);
  }
}

void CDockDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  if (m_dialog == nullptr || m_dialog->GetSafeHwnd() == nullptr || target == nullptr) return;
  CDialogControlUI ui;
  for (HWND child = ::GetTopWindow(m_dialog->GetSafeHwnd()); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    ui.m_control = child;
    // The id is what both routes below look up, so it must change together with the control.
    ui.m_nID = static_cast<UINT>(::GetDlgCtrlID(child));
    // The dialog's own update handler first, then the frame's routing.
    if (m_dialog->CCmdTarget::OnCmdMsg(ui.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr)) continue;
    // Reached only when the dialog has no handler of its own; the second argument keeps check
    // boxes, edits and the like enabled when the frame has none either.
    ui.DoUpdate(target, disableIfNoHandler && DisabledWithoutHandler(child));
  }
}

void CDockDialogBar::OnLButtonDown(UINT flags, CPoint p) {
  // In a dock bar (docked, or floating in its mini frame) one press starts the drag
  // that docks or floats the bar.
  if (m_pDockSite != nullptr && m_pDockBar != nullptr) {
    CPoint screen = p;
    ClientToScreen(&screen);
    // StartDrag takes screen coordinates, and the return keeps the base class from handling the
    // same press again.
    StartDrag(screen);
    return;
  }
  CControlBar::OnLButtonDown(flags, p);
}

void CDockDialogBar::OnLButtonDblClk(UINT flags, CPoint p) {
  if (m_pDockSite == nullptr) {
    CControlBar::OnLButtonDblClk(flags, p);
    return;
  }
  if (IsFloating()) {
    m_pDockSite->DockControlBar(this, AFX_IDW_DOCKBAR_TOP);
  } else {
    // The floating position is given in screen coordinates, so the bar appears at the point of the
    // double click.
    CPoint screen = p;
    ClientToScreen(&screen);
    m_pDockSite->FloatControlBar(this, screen);
  }
}

void CDockDialogBar::DoPaint(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  // The first colour draws the top and left edges, the second the bottom and right ones.
  dc->Draw3dRect(&r, m_highlight, kDigitGround);
}

BOOL CDockDialogBar::Create(CWnd* parent, CDialog* dialog, const CString& title, UINT dialogId, DWORD style) {
  // Stored before the window exists, so OnSize may run while the dialog has no window yet; its
  // handle check covers that. The pointer is borrowed, so the dialog must live as long as the bar
  // uses it.
  m_dialog = dialog;
  if (!CreateEx(0, nullptr, title.GetString(), style, CRect(0, 0, 0, 0), parent, 0)) return FALSE;
  // If the dialog cannot be created, m_floatSize keeps its earlier value (200 x 200 by default)
  // and the bar still counts as made.
  if (dialog != nullptr && dialog->Create(dialogId, this)) {
    CRect r;
    dialog->GetWindowRect(&r);
    m_floatSize = r.Size();
  }
  // The docked sizes add the margins across the dock side only: a 300 x 100 dialog gives 300 x 103
  // for a horizontal bar and 303 x 100 for a vertical one.
  m_vertSize = m_horzSize = m_floatSize;
  m_horzSize.cy += kSideMargin + kResizeEdge;
  m_vertSize.cx += kSideMargin + kResizeEdge;
  return TRUE;
}

CSize CDockDialogBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  if (m_floating || (m_pDockBar != nullptr && IsFloating())) return m_floatSize;
  // 32767 asks for as much length as the frame can give; without stretch the bar spans the dock
  // bar plus 4 pixels. The size across comes from the dialog.
  if (horz) return CSize(stretch ? 32767 : DockLength(AFX_IDW_DOCKBAR_TOP, true) + 4, m_horzSize.cy);
  return CSize(m_vertSize.cx, stretch ? 32767 : DockLength(AFX_IDW_DOCKBAR_LEFT, false) + 4);
}

// With frame (100, 100, 300, 250) and the top left corner dragged to (80, 90), the width is 300 -
// 80 - 3 = 217, the height 250 - 90 - 18 - 1 = 141, and dragLeft becomes 79. The minimum is
// applied before the margin comes off, so a left corner can give a width of 109 and a top corner a
// height of 26.
CSize CDockDialogBar::CornerDrag(Corner corner, CPoint cursor, const CRect& frame, int* dragLeft) {
  const bool left = corner == Corner::kTopLeft || corner == Corner::kBottomLeft;
  const bool top = corner == Corner::kTopLeft || corner == Corner::kTopRight;
  int width = std::max<int>(left ? frame.right - cursor.x : cursor.x - frame.left, kMinFloatWidth);
  if (left) {
    width -= kSideMargin;
    if (dragLeft != nullptr) *dragLeft = std::min<int>(cursor.x, frame.right - kMinFloatWidth) - 1;
  }
  int height;
  if (top)
    height = std::max<int>(frame.bottom - cursor.y - kCaptionHeight, kMinFloatHeight) - 1;
  else
    height = std::max<int>(cursor.y - frame.top - kCaptionHeight, kMinFloatHeight);
  m_floatSize = CSize(width, height);
  return m_floatSize;
}

CSize CDockDialogBar::CalcDynamicLayout(int length, DWORD mode) {
  // The order of these tests matters, as mode is a set of flags: docked layouts go to the base
  // class before any floating size is used or changed.
  if (mode & (LM_HORZDOCK | LM_VERTDOCK)) return CControlBar::CalcDynamicLayout(length, mode);
  if (mode & LM_MRUWIDTH) return m_floatSize;
  if (mode & LM_COMMIT) {
    m_floatSize.cx = length;
    return m_floatSize;
  }
  // With LM_LENGTHY the length is a height, otherwise a width. The last return only answers a
  // trial width and stores nothing; LM_COMMIT is what keeps it.
  if (mode & LM_LENGTHY) {
    m_floatSize.cy = std::max<int>(length, m_minSize.cy);
    return m_floatSize;
  }
  return CSize(std::max<int>(length, m_minSize.cx), m_floatSize.cy);
}

BEGIN_MESSAGE_MAP(CInputInfoDlg, CDialog)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

COLORREF CInputInfoDlg::BackColorOf(const char* value) {
  // strtol leaves end at the start when it finds no digits, which tells a text without a number
  // from a real one: "12abc" reads as 12 and gives black, "abc" gives white.
  char* end = nullptr;
  const long number = value != nullptr ? std::strtol(value, &end, 10) : 0;
  if (value == nullptr || end == value || number == 0) return RGB(255, 255, 255);
  return RGB(0, 0, 0);
}

CInputInfoDlg::CInputInfoDlg(const char* attributeIni, CWnd* parent) : CDialog(kTemplate, parent) {
  char value[64] = {};
  if (attributeIni != nullptr) GetPrivateProfileString("Line", "BackColor", "", value, sizeof value, attributeIni);
  m_backColor = BackColorOf(value);
  m_brush.CreateSolidBrush(m_backColor);
}

BOOL CInputInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  LOGFONT lf{};
  if (g_systemFont.GetSafeHandle() != nullptr) g_systemFont.GetLogFont(&lf);
  // A negative height asks for the character height without internal leading, here 52 units; the
  // other attributes come from the system font if there is one.
  lf.lfHeight = -52;
  if (m_font.CreateFontIndirect(&lf)) {
    SetFont(&m_font);
    if (CWnd* info = GetDlgItem(kInfo)) info->SetFont(&m_font);
    // Room for a point's prompt in this font: a line break, the text, the point.
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    TEXTMETRIC tm{};
    CRect r;
    GetWindowRect(&r);
    if (dc.GetTextMetrics(&tm) && tm.tmHeight > 0) {
      // Three lines plus 6 pixels: with a text height of 60 and a leading of 2 this is 3 * 62 + 6
      // = 192. The window only grows, and its width stays.
      const int need = 3 * (tm.tmHeight + tm.tmExternalLeading) + 6;
      if (r.Height() < need) SetWindowPos(nullptr, 0, 0, r.Width(), need, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The font must leave the context before the context is destroyed at the end of this block.
    dc.SelectObject(old);
  }
  // Set last, so the WM_SIZE messages sent during creation and by the resize above do not move the
  // edit.
  m_initialised = true;
  return TRUE;
}

void CInputInfoDlg::SetInfo(const char* text) { SetDlgItemText(kInfo, text != nullptr ? text : ""); }

void CInputInfoDlg::SetMarkedInfo(const char* text) {
  CString marked("* ");
  marked += text != nullptr ? text : "";
  SetDlgItemText(kInfo, marked.GetString());
}

CString CInputInfoDlg::GetInfo() const {
  CString text;
  GetDlgItemText(kInfo, text);
  return text;
}

void CInputInfoDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (!m_initialised) return;
  if (CWnd* info = GetDlgItem(kInfo)) info->MoveWindow(0, 0, cx, cy);
}

BOOL CInputInfoDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_backColor);
  // A nonzero result says the background is done, so the default erase does not paint over the
  // colour.
  return TRUE;
}
