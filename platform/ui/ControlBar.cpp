/*
 * Lays out, drags, docks and floats the bars along a frame window's edges, and carries the frame's
 * own side of that work. A layout pass offers one shrinking rectangle to the frame's children in
 * turn; each bar cuts its strip off an edge and the rest goes to the view. Docked bars sit inside
 * dock bars, whose m_arrBars holds the rows with a null after the last bar of each. A floating bar
 * sits in the same kind of dock bar inside a small popup frame, so docking and floating are both a
 * move from one dock bar to another. Shows, hides and layouts can be put off and are then carried
 * out together by OnIdleBars.
 */
#include "platform/ui/ControlBar.h"
#include "platform/ui/DialogTemplate.h"

#include <algorithm>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/App.h"

namespace {

// The sides in the order the frame creates their dock bars and docks by default.
struct SideOf {
  UINT id;
  DWORD align;
};
// DockBarAt and CFrameWnd::DockControlBar take the first side that fits, so this order also
// settles ties: where a top and a left band overlap in a corner, the top wins.
constexpr SideOf kSides[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT},
};
// A press that moves less than this is a click, not a drag.
constexpr int kDragThreshold = 3;
// Width of the band along an empty side that takes a dragged bar.
constexpr int kDockBand = 24;

CMiniDockFrameWnd* MiniFrameOf(CControlBar* bar) { return AfxBarMiniFrame(bar); }

CRect ScreenRectOf(HWND h) {
  CRect r;
  ::GetWindowRect(h, &r);
  return r;
}

}  // namespace

// Sends WM_SIZEPARENT to the children with ids from first to last, each cutting its share off
// lay.rect, then gives what remains to the child leftOver. With an 800 by 600 client, a top bar 28
// high and a bottom bar 20 high leave (0, 28, 800, 580).
void RepositionBars(CWnd* parent, UINT first, UINT last, UINT leftOver, BOOL queryOnly, LPRECT out,
                    LPCRECT within) {
  AFX_SIZEPARENTPARAMS lay{};
  CRect client;
  if (within) client = *within;
  else parent->GetClientRect(&client);
  lay.rect = client;
  lay.bStretch = TRUE;
  lay.bMove = !queryOnly;
  HWND rest = nullptr;
  std::vector<HWND> kids;
  // The children are gathered before any message goes out, so the walk does not follow sibling
  // links while handlers are running.
  for (HWND c = ::GetWindow(parent->m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) kids.push_back(c);
  for (HWND c : kids) {
    UINT id = static_cast<UINT>(::GetDlgCtrlID(c));
    // Tested before the range, so the leftover window is not asked to take a strip even when its
    // id lies between first and last.
    if (id == leftOver) {
      rest = c;
    } else if (id >= first && id <= last) {
      ::SendMessage(c, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&lay));
    }
  }
  CRect r(lay.rect);
  // Bars that want more room than there is leave an empty rectangle here, not one turned inside
  // out.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  // A query went through the same messages with bMove off, so the answer matches what a real pass
  // would leave while no window has moved.
  if (queryOnly) {
    if (out) *out = r;
    return;
  }
  if (rest) ::MoveWindow(rest, r.left, r.top, r.Width(), r.Height(), true);
}

// Follows a bar to its dock bar and on to that window's parent. The result is null for a null bar,
// a bar docked on a side, and a floating dock bar whose window is gone, so callers use it as the
// test for "has a floating frame now".
CMiniDockFrameWnd* AfxBarMiniFrame(CControlBar* bar) {
  CDockBar* dock = bar ? bar->m_pDockBar : nullptr;
  if (!dock || !dock->m_bFloating || !dock->m_hWnd) return nullptr;
  CWnd* w = CWnd::FromHandlePermanent(::GetParent(dock->m_hWnd));
  return (w && w->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))) ? static_cast<CMiniDockFrameWnd*>(w) : nullptr;
}

// ---------------------------------------------------------------- CControlBar

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CAPTURECHANGED()
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() {
  if (m_hWnd) DestroyWindow();
}

// One style word carries two sets of bits: those in CBRS_ALL stay in m_dwStyle for the layout
// code, the rest go to the window. The window starts with no size; a later layout pass gives it
// one.
BOOL CControlBar::CreateBar(const char* className, const char* name, DWORD style, CWnd* parent, UINT id) {
  m_dwStyle = style & CBRS_ALL;
  DWORD ws = (style & ~CBRS_ALL) | WS_CHILD;
  // A bar's picture depends on its whole size (rows, stretching panes): all of it is
  // painted again when it changes.
  if (!className) className = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursor(nullptr, IDC_ARROW), 0xFFFFFFFF);
  return CWnd::CreateEx(0, className, name, ws, 0, 0, 0, 0, parent ? parent->m_hWnd : nullptr, id);
}

int CControlBar::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // The frame the bar is made in keeps it on its list and receives its commands.
  CWnd* parent = GetParent();
  CFrameWnd* frame = (parent && parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) ? static_cast<CFrameWnd*>(parent)
                                                                             : GetParentFrame();
  // Dock bars stay off the list because they are containers found by id, and a mini frame is
  // passed over because it is a temporary holder and not a site to dock at.
  if (frame && !IsDockBar() && !frame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd))) {
    m_pDockSite = frame;
    // An owner set before creation is kept.
    if (!m_hWndOwner) m_hWndOwner = frame->m_hWnd;
    auto& list = frame->m_listControlBars;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  }
  return 0;
}

void CControlBar::OnDestroy() {
  HideDragFrame();
  // Dock bar and frame hold plain pointers to this bar, so it takes itself out of both before its
  // window goes; a layout or idle pass would otherwise reach a dead bar.
  if (m_pDockBar) {
    m_pDockBar->RemoveControlBar(this);
    m_pDockBar = nullptr;
  }
  if (m_pDockSite) {
    auto& list = m_pDockSite->m_listControlBars;
    // A side's dock bar has a site but is not on the site's list; the erase then removes nothing.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy() {
  // Runs after the window's last message, so a bar with this flag must come from new and must not
  // be touched by its creator once its window is destroyed.
  if (m_bAutoDelete) delete this;
}

// Repaints but does not lay out: after a change of side or borders the caller has to ask the frame
// for a new layout.
void CControlBar::SetBarStyle(DWORD style) {
  if (m_dwStyle == style) return;
  m_dwStyle = style;
  if (m_hWnd) Invalidate();
}

void CControlBar::SetBorders(int left, int top, int right, int bottom) {
  m_cxLeftBorder = left;
  m_cyTopBorder = top;
  m_cxRightBorder = right;
  m_cyBottomBorder = bottom;
}

// Keeps the sides the bar may dock on. With none, a docked bar cannot be dragged or floated by
// double click, and a floating one can be dragged but finds no side to land on.
void CControlBar::EnableDocking(DWORD style) { m_dwDockStyle = style & CBRS_ALIGN_ANY; }

BOOL CControlBar::IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }

// A pending show or hide counts as done already, so dock bars measure their rows for the state
// that is coming, not the one on screen.
BOOL CControlBar::IsVisible() const {
  if (m_nDelay == kDelayShow) return TRUE;
  if (m_nDelay == kDelayHide) return FALSE;
  return m_hWnd && (GetStyle() & WS_VISIBLE) != 0;
}

// A request for the state the window already has cancels a pending one: hiding a shown bar and
// showing it again before the next idle pass leaves nothing to do.
void CControlBar::DelayShow(BOOL show) {
  BOOL shown = m_hWnd && (GetStyle() & WS_VISIBLE) != 0;
  m_nDelay = (show == shown) ? kNoDelay : (show ? kDelayShow : kDelayHide);
}

// Takes off the drawn edges, then the blank margins, then the gripper, which lies at the left of a
// horizontal bar and at the top of a vertical one. A floating bar has no gripper, since its
// frame's caption is the handle.
void CControlBar::CalcInsideRect(CRect& rect, BOOL horz) const {
  DWORD s = m_dwStyle;
  if (s & CBRS_BORDER_LEFT) rect.left += kEdge;
  if (s & CBRS_BORDER_TOP) rect.top += kEdge;
  if (s & CBRS_BORDER_RIGHT) rect.right -= kEdge;
  if (s & CBRS_BORDER_BOTTOM) rect.bottom -= kEdge;
  rect.left += m_cxLeftBorder;
  rect.top += m_cyTopBorder;
  rect.right -= m_cxRightBorder;
  rect.bottom -= m_cyBottomBorder;
  if ((s & CBRS_GRIPPER) && !(s & CBRS_FLOATING)) {
    if (horz) rect.left += kGripper;
    else rect.top += kGripper;
  }
}

// Shrinks an empty rectangle so that its negative size tells how much the borders need. Margins of
// 6 on the left and 4 on the right give left 6, right -4, width -10, and so a size of 10.
CSize CControlBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  CRect r(0, 0, 0, 0);
  CalcInsideRect(r, horz);
  CSize size(-r.Width(), -r.Height());
  if (stretch) {
    // Stands for "as long as there is room"; OnSizeParent cuts it to the space left.
    if (horz) size.cx = 32767;
    else size.cy = 32767;
  }
  return size;
}

// The length is ignored here: a plain bar has one size, whatever width is proposed.
CSize CControlBar::CalcDynamicLayout(int, DWORD mode) {
  return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
}

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

void CControlBar::GetStateSizes(CSize* horz, CSize* vert, CSize* floating) const {
  *horz = *vert = *floating = CSize(0, 0);
}

void CControlBar::SetStateSizes(const CSize&, const CSize&, const CSize&) {}

// Cuts this bar's strip off the rectangle the layout pass carries round. It looks at the window's
// real visibility, not IsVisible, so a delayed show of a bar directly in the frame takes room once
// OnIdleBars has carried it out.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lp) {
  auto* lay = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lp);
  // Hidden bars and bars that float take no room.
  if (!(GetStyle() & WS_VISIBLE) || (m_dwStyle & CBRS_FLOATING)) return 0;
  DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
  if (!align) return 0;
  CRect r(lay->rect);
  BOOL horz = (align & CBRS_ORIENT_HORZ) != 0;
  CSize size = CalcFixedLayout(lay->bStretch, horz);
  // Without the cut a stretched top bar would be 32767 wide. In a space of 800 by 600 it becomes
  // 800 wide, and with a height of 28 the next bar starts at top 28. A bar that finds no room left
  // gets 0.
  size.cx = std::max(0, std::min<int>(size.cx, r.Width()));
  size.cy = std::max(0, std::min<int>(size.cy, r.Height()));
  CRect bar;
  switch (align) {
    case CBRS_ALIGN_TOP:
      bar = CRect(r.left, r.top, r.left + size.cx, r.top + size.cy);
      lay->rect.top += size.cy;
      break;
    case CBRS_ALIGN_BOTTOM:
      bar = CRect(r.left, r.bottom - size.cy, r.left + size.cx, r.bottom);
      lay->rect.bottom -= size.cy;
      break;
    case CBRS_ALIGN_LEFT:
      bar = CRect(r.left, r.top, r.left + size.cx, r.top + size.cy);
      lay->rect.left += size.cx;
      break;
    case CBRS_ALIGN_RIGHT:
      bar = CRect(r.right - size.cx, r.top, r.right, r.top + size.cy);
      lay->rect.right -= size.cx;
      break;
    // Reached when the style names several sides at once; such a bar takes no room and stays where
    // it is.
    default:
      return 0;
  }
  if (horz) lay->sizeTotal.cy += size.cy;
  else lay->sizeTotal.cx += size.cx;
  if (lay->bMove) MoveWindow(&bar);
  return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wp, LPARAM) {
  if (!(GetStyle() & WS_VISIBLE)) return 0;
  CWnd* owner = GetOwner();
  // Command states are asked of the owner when it is a frame, else of the frame around the bar, so
  // a bar handed to another owner follows that owner's commands.
  CFrameWnd* target = (owner && owner->IsKindOf(RUNTIME_CLASS(CFrameWnd))) ? static_cast<CFrameWnd*>(owner)
                                                                           : GetParentFrame();
  if (target) OnUpdateCmdUI(target, static_cast<BOOL>(wp));
  return 0;
}

// Draws a one-pixel line per bordered side and shrinks the caller's rectangle by kEdge for each,
// the same amounts CalcInsideRect takes off. Change the two together, or the contents will no
// longer meet the edges.
void CControlBar::DrawBorders(CDC* dc, CRect& rect) {
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  DWORD s = m_dwStyle;
  if (s & CBRS_BORDER_TOP) {
    dc->FillSolidRect(rect.left, rect.top, rect.Width(), 1, light);
    rect.top += kEdge;
  }
  if (s & CBRS_BORDER_BOTTOM) {
    dc->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, shadow);
    rect.bottom -= kEdge;
  }
  if (s & CBRS_BORDER_LEFT) {
    dc->FillSolidRect(rect.left, rect.top, 1, rect.Height(), light);
    rect.left += kEdge;
  }
  if (s & CBRS_BORDER_RIGHT) {
    dc->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), shadow);
    rect.right -= kEdge;
  }
}

// Expects the rectangle already inside edges and margins. On a horizontal bar the ridges fill
// columns 2 and 3, then 5 and 6, light before shadow, and stop 3 pixels short of both ends.
void CControlBar::DrawGripper(CDC* dc, const CRect& r) {
  if (!(m_dwStyle & CBRS_GRIPPER) || (m_dwStyle & CBRS_FLOATING)) return;
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // Two raised ridges along the bar's leading edge.
  if (IsHorz()) {
    for (int x : {r.left + 2, r.left + 5}) {
      dc->FillSolidRect(x, r.top + 3, 1, r.Height() - 6, light);
      dc->FillSolidRect(x + 1, r.top + 3, 1, r.Height() - 6, shadow);
    }
  } else {
    for (int y : {r.top + 2, r.top + 5}) {
      dc->FillSolidRect(r.left + 3, y, r.Width() - 6, 1, light);
      dc->FillSolidRect(r.left + 3, y + 1, r.Width() - 6, 1, shadow);
    }
  }
}

void CControlBar::DoPaint(CDC*) {}

void CControlBar::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
  // DrawBorders narrows r, so the margins below are taken from inside the edges and the gripper
  // lands where CalcInsideRect left room for it. The bar's own picture comes last, over the face.
  DrawBorders(&dc, r);
  r.DeflateRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder);
  DrawGripper(&dc, r);
  DoPaint(&dc);
}

BOOL CControlBar::HitDragArea(CPoint) const { return TRUE; }

void CControlBar::OnLButtonDown(UINT flags, CPoint p) {
  // A floating bar may be dragged even when it can dock nowhere; it then just moves.
  if (m_pDockSite && (m_dwDockStyle || IsFloating()) && HitDragArea(p)) {
    CPoint s = p;
    ClientToScreen(&s);
    StartDrag(s);
    return;
  }
  CWnd::OnLButtonDown(flags, p);
}

// Starts a drag from a press on the bar or on its mini frame's caption. Points are kept in screen
// coordinates because the drag crosses several windows. The bar takes the capture itself, so the
// moves and the release reach it wherever the pointer goes.
void CControlBar::StartDrag(CPoint screen) {
  CRect r = ScreenRectOf(m_hWnd);
  // A floating bar is carried by its mini frame.
  if (CMiniDockFrameWnd* mini = MiniFrameOf(this)) r = ScreenRectOf(mini->m_hWnd);
  m_bDragging = TRUE;
  m_ptDragStart = screen;
  // Where inside the carried window the user took hold; the outline and the final position
  // subtract it, so the window does not jump to put its corner under the pointer.
  m_ptDragOffset = CPoint(screen.x - r.left, screen.y - r.top);
  SetCapture();
}

void CControlBar::OnMouseMove(UINT flags, CPoint p) {
  if (m_bDragging) {
    ::SetCursor(LoadCursor(nullptr, IDC_SIZEALL));
    CPoint s = p;
    ClientToScreen(&s);
    ShowDragFrame(s);
    return;
  }
  CWnd::OnMouseMove(flags, p);
}

void CControlBar::ShowDragFrame(CPoint screen) {
  // Both directions have to stay under the threshold for a click: a move of (2, 2) shows nothing,
  // one of (3, 0) starts the outline.
  if (std::abs(screen.x - m_ptDragStart.x) < kDragThreshold && std::abs(screen.y - m_ptDragStart.y) < kDragThreshold) {
    return;
  }
  // The bar's size as it is, turned when the side under the pointer runs the other way.
  CRect now = ScreenRectOf(m_hWnd);
  if (CMiniDockFrameWnd* mini = MiniFrameOf(this)) now = ScreenRectOf(mini->m_hWnd);
  CSize size = now.Size();
  CDockBar* dock = DockBarAt(screen);
  // A bar of 300 by 28 over the left side is outlined as 28 by 300.
  if (dock && dock->IsHorz() != IsHorz()) size = CSize(size.cy, size.cx);
  m_rectDrag = CRect(CPoint(screen.x - m_ptDragOffset.x, screen.y - m_ptDragOffset.y), size);
  // Thin over a side, thick where it would float.
  const int t = dock ? 2 : 3;
  const CRect& r = m_rectDrag;
  // The left and right strips run between the top and bottom ones, so the four do not overlap at
  // the corners.
  const CRect edges[4] = {CRect(r.left, r.top, r.right, r.top + t), CRect(r.left, r.bottom - t, r.right, r.bottom),
                          CRect(r.left, r.top + t, r.left + t, r.bottom - t), CRect(r.right - t, r.top + t, r.right, r.bottom - t)};
  const char* cls = AfxRegisterWndClass(0, LoadCursor(nullptr, IDC_SIZEALL), RGB(64, 64, 64));
  for (int i = 0; i < 4; ++i) {
    // The outline is four thin windows made on the first real move and then moved along. A handle
    // whose window has gone in the meantime gets a new one.
    if (!::IsWindow(m_hDragFrame[i])) {
      m_hDragFrame[i] = ::CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, cls, "", WS_POPUP, 0, 0, 1,
                                         1, m_pDockSite ? m_pDockSite->m_hWnd : nullptr, 0, nullptr);
    }
    const CRect& e = edges[i];
    ::SetWindowPos(m_hDragFrame[i], HWND_TOP, e.left, e.top, std::max<int>(1, e.Width()), std::max<int>(1, e.Height()),
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
  }
}

// Also called when no outline is up, as on every destroy; dead or null handles are skipped.
void CControlBar::HideDragFrame() {
  m_rectDrag = CRect(0, 0, 0, 0);
  for (HWND& h : m_hDragFrame) {
    if (::IsWindow(h)) ::DestroyWindow(h);
    h = nullptr;
  }
}

void CControlBar::OnLButtonUp(UINT flags, CPoint p) {
  if (m_bDragging) {
    CPoint s = p;
    ClientToScreen(&s);
    EndDrag(s, TRUE);
    return;
  }
  CWnd::OnLButtonUp(flags, p);
}

void CControlBar::OnCaptureChanged(CWnd* wnd) {
  if (m_bDragging && wnd != this) {
    m_bDragging = FALSE;  // the drag was taken away: nothing moves
    HideDragFrame();
  }
  CWnd::OnCaptureChanged(wnd);
}

void CControlBar::OnLButtonDblClk(UINT flags, CPoint p) {
  // A double click on a docked bar's drag area floats it where it is.
  if (m_pDockSite && m_dwDockStyle && !IsFloating() && HitDragArea(p)) {
    CRect r = ScreenRectOf(m_hWnd);
    // The first click of the pair already began and ended a drag, but without movement, so EndDrag
    // left the bar in its place. The bar keeps its direction when it floats.
    m_pDockSite->FloatControlBar(this, r.TopLeft(), IsHorz() ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
    return;
  }
  CWnd::OnLButtonDblClk(flags, p);
}

// Finds the side that would take a bar dropped at this screen point, or null where it would float.
// ShowDragFrame and EndDrag both ask it, so the outline shown and the result agree.
CDockBar* CControlBar::DockBarAt(CPoint screen) const {
  CFrameWnd* site = m_pDockSite;
  if (!site) return nullptr;
  CRect client;
  site->GetClientRect(&client);
  site->ClientToScreen(&client);
  for (const SideOf& side : kSides) {
    if (!(m_dwDockStyle & side.align)) continue;
    auto* dock = static_cast<CDockBar*>(site->GetControlBar(side.id));
    if (!dock) continue;
    // A side with bars takes the pointer over them; every side, a band along its edge.
    CRect zone = ScreenRectOf(dock->m_hWnd);
    // Bands are measured inward from the frame's client edges. For a client area from (100, 100)
    // to (900, 700), the top band covers y 100 to 123, so (105, 110) is in the top and the left
    // band and the top is returned.
    CRect band = client;
    switch (side.align) {
      case CBRS_ALIGN_TOP: band.bottom = band.top + kDockBand; break;
      case CBRS_ALIGN_BOTTOM: band.top = band.bottom - kDockBand; break;
      case CBRS_ALIGN_LEFT: band.right = band.left + kDockBand; break;
      default: band.left = band.right - kDockBand; break;
    }
    if ((dock->GetDockedVisibleCount() > 0 && zone.PtInRect(screen)) || band.PtInRect(screen)) return dock;
  }
  return nullptr;
}

void CControlBar::EndDrag(CPoint screen, BOOL apply) {
  // Cleared before the capture is released: the release brings OnCaptureChanged, which would
  // otherwise take this for a drag that was taken away.
  m_bDragging = FALSE;
  HideDragFrame();
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  CFrameWnd* site = m_pDockSite;
  if (!apply || !site) return;
  // Measured from the press to the release, so dropping the bar back where it was picked up
  // changes nothing.
  if (std::abs(screen.x - m_ptDragStart.x) < kDragThreshold && std::abs(screen.y - m_ptDragStart.y) < kDragThreshold) {
    return;
  }
  // Over a side the bar may dock on: it docks there, in the row under the pointer.
  if (CDockBar* dock = DockBarAt(screen)) {
    // Looked up now because docking changes the bar's dock bar, after which the way to the old
    // frame is lost.
    CMiniDockFrameWnd* oldMini = MiniFrameOf(this);
    m_dwStyle &= ~CBRS_FLOATING;
    dock->DockControlBarAt(this, screen);
    // The bar must have left by now: the frame's OnDestroy hides the bars it still holds.
    if (oldMini) oldMini->DestroyWindow();
    ShowWindow(SW_SHOWNA);
    site->RecalcLayout();
    return;
  }
  site->FloatControlBar(this, CPoint(screen.x - m_ptDragOffset.x, screen.y - m_ptDragOffset.y),
                        IsHorz() ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
}

// ---------------------------------------------------------------- CDockBar

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
  ON_WM_PAINT()
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

CDockBar::CDockBar(BOOL floating) : m_bFloating(floating) {
  SetBorders(0, 0, 0, 0);
}

BOOL CDockBar::Create(CWnd* parent, DWORD style, UINT id) {
  // Clipping the children keeps the plain face that OnPaint fills from being drawn over the bars.
  return CreateBar(nullptr, nullptr, style | WS_VISIBLE | WS_CLIPCHILDREN, parent, id);
}

int CDockBar::GetDockedCount() const {
  int n = 0;
  for (CControlBar* b : m_arrBars) n += b != nullptr;
  return n;
}

// Bars with a show pending count and those with a hide pending do not, as IsVisible has it. Null
// row ends are skipped.
int CDockBar::GetDockedVisibleCount() const {
  int n = 0;
  for (CControlBar* b : m_arrBars) n += (b && b->IsVisible());
  return n;
}

// Replaces the list and adds the null after the last row if it lacks one. The bars' m_pDockBar and
// their window parents are left alone.
void CDockBar::SetBars(std::vector<CControlBar*> bars) {
  m_arrBars = std::move(bars);
  if (!m_arrBars.empty() && m_arrBars.back()) m_arrBars.push_back(nullptr);
}

BOOL CDockBar::RemoveControlBar(CControlBar* bar) {
  auto it = std::find(m_arrBars.begin(), m_arrBars.end(), bar);
  if (it == m_arrBars.end()) return FALSE;
  size_t at = static_cast<size_t>(it - m_arrBars.begin());
  m_arrBars.erase(it);
  // A row that became empty goes with its end marker.
  bool rowStart = at == 0 || m_arrBars[at - 1] == nullptr;
  // In {A, null, B, null} taking out B leaves {A, null, null}; the entry at its place is a row end
  // right after another, so it goes too and {A, null} remains.
  if (rowStart && at < m_arrBars.size() && m_arrBars[at] == nullptr) m_arrBars.erase(m_arrBars.begin() + static_cast<long>(at));
  // The window stays a child of this dock bar; whoever takes the bar next gives it a new parent.
  if (bar->m_pDockBar == this) bar->m_pDockBar = nullptr;
  return TRUE;
}

// Puts the bar at position before in row rowHint, or at the row's end when before is negative or
// too large. A rowHint of -1 or past the last row opens a new last row, anything lower a new first
// one.
void CDockBar::DockControlBar(CControlBar* bar, int rowHint, int before) {
  // Comes before the rows are counted, since taking the bar out of this same dock bar can remove a
  // row and shift the numbers.
  if (bar->m_pDockBar) bar->m_pDockBar->RemoveControlBar(bar);
  // Row starts: indexes of the first entry of each row.
  std::vector<size_t> starts;
  for (size_t i = 0; i < m_arrBars.size(); ++i) {
    if (i == 0 || m_arrBars[i - 1] == nullptr) starts.push_back(i);
  }
  if (rowHint < 0 || static_cast<size_t>(rowHint) >= starts.size()) {
    if (rowHint < -1 && !starts.empty()) {  // a new first row
      m_arrBars.insert(m_arrBars.begin(), {bar, nullptr});
    } else {
      m_arrBars.push_back(bar);
      m_arrBars.push_back(nullptr);
    }
  } else {
    size_t at = starts[static_cast<size_t>(rowHint)];
    // The walk to the row's end has no bounds check; it relies on the null that closes every row.
    size_t end = at;
    while (m_arrBars[end]) ++end;
    // In {A, B, null, C, null}, row 0 with before 1 gives position 1, between A and B; row 1 with
    // before 5 runs past the end of its row and gives position 4, after C.
    size_t pos = (before < 0 || at + static_cast<size_t>(before) > end) ? end : at + static_cast<size_t>(before);
    m_arrBars.insert(m_arrBars.begin() + static_cast<long>(pos), bar);
  }
  bar->m_pDockBar = this;
  // A side imposes its own direction on the bar. In a floating frame the bar keeps the one it has,
  // so FloatControlBar sets that first.
  DWORD align = m_bFloating ? (bar->m_dwStyle & CBRS_ALIGN_ANY) : (m_dwStyle & CBRS_ALIGN_ANY);
  if (!align) align = CBRS_ALIGN_TOP;
  bar->m_dwStyle = (bar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | align | (m_bFloating ? CBRS_FLOATING : 0);
  if (::GetParent(bar->m_hWnd) != m_hWnd) bar->SetParent(this);
}

// Turns a screen point into a row and a place in it. The point is split into its distance along
// the side and across it, so one walk serves horizontal and vertical sides.
void CDockBar::DockControlBarAt(CControlBar* bar, CPoint screen) {
  // The bar leaves first so that the row numbers and places found below count the other bars
  // alone, as DockControlBar will see them.
  if (bar->m_pDockBar == this) RemoveControlBar(bar);
  CPoint p = screen;
  ScreenToClient(&p);
  BOOL horz = IsHorz();
  int along = horz ? p.x : p.y;
  int across = horz ? p.y : p.x;
  // Rows by their extent across the side, as laid out now.
  int row = 0;
  int rowStartAcross = 0;
  size_t i = 0;
  while (i < m_arrBars.size()) {
    int thickness = 0;
    int before = 0;
    size_t j = i;
    for (; j < m_arrBars.size() && m_arrBars[j]; ++j) {
      CControlBar* b = m_arrBars[j];
      if (!b->IsVisible()) continue;
      CRect r = ScreenRectOf(b->m_hWnd);
      ScreenToClient(&r);
      thickness = std::max(thickness, horz ? r.Height() : r.Width());
      // Ends as one past the last bar whose middle lies before the pointer. Hidden bars are not
      // compared, but they keep their index in the row.
      if ((horz ? r.CenterPoint().x : r.CenterPoint().y) < along) before = static_cast<int>(j - i) + 1;
    }
    // The pointer lies beyond the outer edge of the first row, so the bar gets a new row in front
    // of it.
    if (across < rowStartAcross) {
      DockControlBar(bar, row == 0 ? -2 : row, 0);
      return;
    }
    // With two rows 26 thick, a pointer 30 across passes the first (0 to 25) and falls in the
    // second (26 to 51). A row of hidden bars has no thickness and is passed by.
    if (across < rowStartAcross + thickness) {
      DockControlBar(bar, row, before);
      return;
    }
    rowStartAcross += thickness;
    ++row;
    i = j + 1;
  }
  // Past the last row, or no rows at all: the bar opens a new one at the end.
  DockControlBar(bar, -1);
}

// Sets the bars of each row end to end and the rows side by side, and returns the space they fill.
// It moves the windows only when asked, so the same arithmetic measures first and places later.
CSize CDockBar::LayoutRows(int length, BOOL move) {
  BOOL horz = IsHorz() || m_bFloating;
  CSize total(0, 0);
  int across = 0;
  size_t i = 0;
  while (i < m_arrBars.size()) {
    int pos = 0;
    int thickness = 0;
    size_t j = i;
    for (; j < m_arrBars.size() && m_arrBars[j]; ++j) {
      CControlBar* b = m_arrBars[j];
      if (!b->IsVisible()) continue;
      CSize s = m_bFloating ? b->CalcDynamicLayout(-1, (b->IsHorz() ? LM_HORZ : 0) | LM_MRUWIDTH)
                            : b->CalcFixedLayout(FALSE, horz);
      // Bars late in a full row are cut, down to nothing. At length 800, bars of 500 by 26 and 400
      // by 28 get 500 and 300, and the row is 28 thick.
      int room = std::max(0, length - pos);
      if (horz) s.cx = std::min<int>(s.cx, room);
      else s.cy = std::min<int>(s.cy, room);
      if (move) {
        CRect r = horz ? CRect(pos, across, pos + s.cx, across + s.cy) : CRect(across, pos, across + s.cx, pos + s.cy);
        b->MoveWindow(&r);
      }
      pos += horz ? s.cx : s.cy;
      thickness = std::max<int>(thickness, horz ? s.cy : s.cx);
    }
    across += thickness;
    if (horz) total.cx = std::max(total.cx, static_cast<LONG>(pos));
    else total.cy = std::max(total.cy, static_cast<LONG>(pos));
    i = j + 1;
  }
  if (horz) total.cy = across;
  else total.cx = across;
  return total;
}

// Measures the rows at their natural length, with no side to limit them.
CSize CDockBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  CSize rows = LayoutRows(32767, FALSE);
  if (stretch) {
    if (horz) rows.cx = 32767;
    else rows.cy = 32767;
  }
  return rows;
}

// Unlike a plain bar, a dock bar takes the whole length of its side, and as much thickness as its
// rows need. A side without visible bars takes nothing and so disappears from the layout.
LRESULT CDockBar::OnSizeParent(WPARAM, LPARAM lp) {
  auto* lay = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lp);
  if (m_bFloating) return 0;
  CRect r(lay->rect);
  BOOL horz = IsHorz();
  int length = horz ? r.Width() : r.Height();
  CSize size = LayoutRows(length, FALSE);
  int thick = std::max(0, static_cast<int>(horz ? std::min<LONG>(size.cy, r.Height()) : std::min<LONG>(size.cx, r.Width())));
  CRect bar;
  switch (m_dwStyle & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_TOP:
      bar = CRect(r.left, r.top, r.right, r.top + thick);
      lay->rect.top += thick;
      break;
    case CBRS_ALIGN_BOTTOM:
      bar = CRect(r.left, r.bottom - thick, r.right, r.bottom);
      lay->rect.bottom -= thick;
      break;
    case CBRS_ALIGN_LEFT:
      bar = CRect(r.left, r.top, r.left + thick, r.bottom);
      lay->rect.left += thick;
      break;
    default:
      bar = CRect(r.right - thick, r.top, r.right, r.bottom);
      lay->rect.right -= thick;
      break;
  }
  if (lay->bMove) {
    MoveWindow(&bar);
    // Bars are placed in the dock bar's own coordinates, so this follows its move and uses the
    // same length the thickness was measured with.
    LayoutRows(length, TRUE);
    Invalidate();  // bars may have left it, uncovering its face
  }
  return 0;
}

void CDockBar::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
}

// ---------------------------------------------------------------- CMiniDockFrameWnd

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CFrameWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {
constexpr int kMiniBorder = 2;
}

CMiniDockFrameWnd::CMiniDockFrameWnd() = default;

// Makes a hidden popup owned by the parent; RecalcLayout replaces the 40 by 40 size once a bar is
// in it. On FALSE the window may already exist, and the caller must then not delete the object
// itself.
BOOL CMiniDockFrameWnd::Create(CWnd* parent, DWORD barStyle) {
  const char* cls = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursor(nullptr, IDC_ARROW), 0xFFFFFFFF);
  if (!CWnd::CreateEx(WS_EX_TOOLWINDOW, cls, "", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 40, 40,
                      parent ? parent->m_hWnd : nullptr, 0)) {
    return FALSE;
  }
  if (!m_wndDockBar.Create(this, (barStyle & CBRS_ALIGN_ANY) | CBRS_FLOATING, AFX_IDW_DOCKBAR_FLOAT)) return FALSE;
  return TRUE;
}

// The frame sizes, titles and drags itself by this one bar, the first found. FloatControlBar makes
// a new frame for each bar that has none.
CControlBar* CMiniDockFrameWnd::GetBar() const {
  for (CControlBar* b : m_wndDockBar.m_arrBars) {
    if (b) return b;
  }
  return nullptr;
}

// Fits the window round the bar. The popup has no system border, so caption and margins are added
// by hand: a bar of 200 by 24 gives a width of 204 and a height of 24 + kCaption + 4. An empty
// frame uses 40 by 20.
void CMiniDockFrameWnd::RecalcLayout(BOOL) {
  if (!m_wndDockBar.m_hWnd) return;
  CControlBar* bar = GetBar();
  CSize inner(40, 20);
  if (bar) inner = bar->CalcDynamicLayout(-1, (bar->IsHorz() ? LM_HORZ : 0) | LM_MRUWIDTH);
  CRect me;
  GetWindowRect(&me);
  int cx = inner.cx + 2 * kMiniBorder;
  int cy = inner.cy + kCaption + 2 * kMiniBorder;
  if (me.Width() != cx || me.Height() != cy) ::MoveWindow(m_hWnd, me.left, me.top, cx, cy, true);
  m_wndDockBar.MoveWindow(kMiniBorder, kCaption + kMiniBorder, inner.cx, inner.cy);
  // Relative to the dock bar, the bar's parent, hence the origin.
  if (bar) bar->MoveWindow(0, 0, inner.cx, inner.cy);
  Invalidate();
}

void CMiniDockFrameWnd::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
  dc.Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  CRect cap(kMiniBorder, kMiniBorder, r.right - kMiniBorder, kCaption);
  dc.FillSolidRect(&cap, GetSysColor(COLOR_ACTIVECAPTION));
  CString title;
  if (CControlBar* bar = GetBar()) bar->GetWindowText(title);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
  CFont* old = dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
  CRect text = cap;
  text.left += 3;
  // Keeps a long title out of the close box.
  text.right -= kCaption;
  dc.DrawText(title, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The close box: a cross at the caption's right end.
  CPen pen(PS_SOLID, 1, GetSysColor(COLOR_CAPTIONTEXT));
  CPen* oldPen = dc.SelectObject(&pen);
  int x = cap.right - kCaption + 4, y = cap.top + 3, n = kCaption - 9;
  dc.MoveTo(x, y);
  dc.LineTo(x + n, y + n);
  // A line leaves out its end point, so this stroke starts one pixel in and ends one further out
  // to cross the other evenly.
  dc.MoveTo(x + n - 1, y);
  dc.LineTo(x - 1, y + n);
  // The pen must be out of the device context before it is destroyed at the end of this method.
  dc.SelectObject(oldPen);
  dc.SelectObject(old);
}

// A close can destroy the window while its handlers are still running on this object. The count
// lets PostNcDestroy put the deletion off until the outermost WM_CLOSE has returned; after the
// delete just the local result is used.
LRESULT CMiniDockFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_CLOSE) return CFrameWnd::WindowProc(message, wParam, lParam);
  ++m_nInClose;
  LRESULT r = CFrameWnd::WindowProc(message, wParam, lParam);
  if (--m_nInClose == 0 && m_bDeletePending) delete this;
  return r;
}

// The frame owns itself and must come from new. Outside a close it is deleted at once, so a caller
// of DestroyWindow must not use the pointer afterwards.
void CMiniDockFrameWnd::PostNcDestroy() {
  if (m_nInClose) m_bDeletePending = TRUE;
  else delete this;
}

void CMiniDockFrameWnd::OnDestroy() {
  // The bars it holds belong to their frame: they leave, hidden, instead of going
  // with this window, and float again when shown.
  std::vector<CControlBar*> bars = m_wndDockBar.m_arrBars;
  for (CControlBar* bar : bars) {
    // Skips the row ends, and bars whose frame has no window left to take them back.
    if (!bar || !bar->m_hWnd || !bar->m_pDockSite || !::IsWindow(bar->m_pDockSite->m_hWnd)) continue;
    bar->ShowWindow(SW_HIDE);
    m_wndDockBar.RemoveControlBar(bar);
    // WM_DESTROY arrives before the child windows are destroyed, so a bar given back to its site
    // here outlives this frame. Its floating style is kept, which is how ShowBarNow knows to make
    // a new frame.
    bar->SetParent(bar->m_pDockSite);
  }
  CFrameWnd::OnDestroy();
}

void CMiniDockFrameWnd::OnClose() {
  if (!m_hWnd) return;  // a derived handler destroyed the frame already
  // Closing a floating bar's frame hides the bar; the frame stays for the next show.
  CControlBar* bar = GetBar();
  if (bar && bar->m_pDockSite) bar->m_pDockSite->ShowControlBar(bar, FALSE, FALSE);
  else ShowWindow(SW_HIDE);
}

void CMiniDockFrameWnd::OnLButtonDown(UINT flags, CPoint p) {
  CRect r;
  GetClientRect(&r);
  if (p.y >= kCaption) {
    CFrameWnd::OnLButtonDown(flags, p);
    return;
  }
  if (p.x >= r.right - kMiniBorder - kCaption) {
    // Posted, not sent, so the close runs after this handler has returned.
    PostMessage(WM_CLOSE);
    return;
  }
  // From here the bar holds the mouse and ends the drag; this frame hears no more of it.
  if (CControlBar* bar = GetBar()) {
    CPoint s = p;
    ClientToScreen(&s);
    bar->StartDrag(s);
  }
}

void CMiniDockFrameWnd::OnLButtonDblClk(UINT flags, CPoint p) {
  CControlBar* bar = GetBar();
  if (p.y < kCaption && bar && bar->m_pDockSite && bar->m_dwDockStyle) {
    // Back to a side: the frame's default one for the bar.
    bar->m_pDockSite->DockControlBar(bar);
    // Docking the bar normally destroys this frame, and the object with it, so this goes through
    // the local bar and no member is touched.
    bar->m_pDockSite->RecalcLayout();
    return;
  }
  CFrameWnd::OnLButtonDblClk(flags, p);
}

// ---------------------------------------------------------------- the frame's side

namespace {
// Shows or hides a bar with its floating frame; a floating bar whose frame was
// destroyed gets a new one where it last floated.
void ShowBarNow(CFrameWnd* site, CControlBar* bar, BOOL show) {
  if (show && bar->IsFloating() && !MiniFrameOf(bar)) {
    // Shown first because FloatControlBar shows its new frame only for a bar that is visible.
    bar->ShowWindow(SW_SHOWNA);
    site->FloatControlBar(bar, bar->m_ptFloat, bar->IsHorz() ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
    return;
  }
  bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
  if (CMiniDockFrameWnd* mini = MiniFrameOf(bar)) {
    // Sized before it appears, since the bar may have changed while hidden.
    mini->RecalcLayout();
    mini->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
  }
}
}  // namespace

// Makes a dock bar for each requested side that has none, so a later call can add sides without
// disturbing the present ones.
void CFrameWnd::EnableDocking(DWORD dockStyle) {
  for (const SideOf& side : kSides) {
    if (!(dockStyle & side.align) || GetControlBar(side.id)) continue;
    auto* dock = new CDockBar;
    // No pointer to it is kept here; it is found again by id and goes with its window.
    dock->m_bAutoDelete = TRUE;
    if (!dock->Create(this, side.align, side.id)) {
      delete dock;
      continue;
    }
    // Set by hand, because OnCreate leaves dock bars out.
    dock->m_pDockSite = this;
  }
  // A frame class chosen earlier is kept.
  if (!m_pFloatingFrameClass) m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const {
  CWnd* w = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, static_cast<int>(id)));
  if (w && w->IsKindOf(RUNTIME_CLASS(CControlBar))) return static_cast<CControlBar*>(w);
  // Docked and floating bars are children of a dock bar, not of the frame, so the first lookup
  // misses them and the list has to answer.
  for (CControlBar* b : m_listControlBars) {
    if (b->m_hWnd && static_cast<UINT>(b->GetDlgCtrlID()) == id) return b;
  }
  return nullptr;
}

// Docks a bar on the side named by id, or on one chosen from its styles when the id is 0. A named
// side is used without asking whether the bar allows it. Nothing happens when no dock bar fits.
void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, LPCRECT rect) {
  if (!bar || !bar->m_hWnd) return;
  CDockBar* dock = nullptr;
  if (dockBarId) {
    CControlBar* b = GetControlBar(dockBarId);
    if (b && b->IsDockBar()) dock = static_cast<CDockBar*>(b);
  } else {
    // The side the bar's own style names first, then the first side it may use.
    DWORD want = bar->m_dwStyle & CBRS_ALIGN_ANY;
    // The first pass wants a side that the bar both allows and has in its style; the second
    // accepts one it merely allows. A bar styled left but allowed only at the top goes to the top.
    for (int pass = 0; pass < 2 && !dock; ++pass) {
      for (const SideOf& side : kSides) {
        if (!(bar->m_dwDockStyle & side.align)) continue;
        if (pass == 0 && !(want & side.align)) continue;
        CControlBar* b = GetControlBar(side.id);
        if (b && b->IsDockBar()) {
          dock = static_cast<CDockBar*>(b);
          break;
        }
      }
    }
  }
  if (!dock) return;
  CMiniDockFrameWnd* oldMini = MiniFrameOf(bar);
  bar->m_dwStyle &= ~CBRS_FLOATING;
  // The rectangle is in screen coordinates, and its top left corner alone picks the row and the
  // place.
  if (rect) dock->DockControlBarAt(bar, CRect(rect).TopLeft());
  else dock->DockControlBar(bar);
  bar->m_pDockSite = this;
  if (oldMini) oldMini->DestroyWindow();
  // Left to the idle pass, so docking several bars in a row costs one layout.
  DelayRecalcLayout();
}

// Puts the bar in a mini frame at a screen point, reusing the one it has, so moving a floating bar
// comes through here too. The style decides just the direction.
void CFrameWnd::FloatControlBar(CControlBar* bar, CPoint point, DWORD style) {
  if (!bar || !bar->m_hWnd) return;
  DWORD align = (style & CBRS_ORIENT_VERT) ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
  CMiniDockFrameWnd* mini = MiniFrameOf(bar);
  if (!mini) {
    const CRuntimeClass* cls = m_pFloatingFrameClass ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
    CObject* o = AfxCreateObject(cls);
    mini = dynamic_cast<CMiniDockFrameWnd*>(o);
    if (!mini) {
      delete o;
      return;
    }
    if (!mini->Create(this, align)) {
      if (!mini->m_hWnd) delete mini;  // a frame whose window exists deletes itself
      return;
    }
  }
  bar->m_dwStyle = (bar->m_dwStyle & ~CBRS_ALIGN_ANY) | align;
  mini->m_wndDockBar.DockControlBar(bar);
  bar->m_pDockSite = this;
  // Remembered so that ShowBarNow can bring the bar back here if its frame is destroyed.
  bar->m_ptFloat = point;
  ::SetWindowPos(mini->m_hWnd, nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  mini->RecalcLayout();
  // A hidden bar gets its frame all the same, and the frame stays hidden with it.
  if (bar->IsVisible()) {
    bar->ShowWindow(SW_SHOWNA);
    mini->ShowWindow(SW_SHOWNA);
  }
  RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay) {
  if (!bar || !bar->m_hWnd) return;
  if (delay) {
    bar->DelayShow(show);
    DelayRecalcLayout();
    return;
  }
  // Drops an earlier delayed request, which would otherwise undo this one at the next idle pass.
  bar->m_nDelay = CControlBar::kNoDelay;
  ShowBarNow(this, bar, show);
  RecalcLayout();
}

void CFrameWnd::DelayRecalcLayout(BOOL) { m_nIdleFlags |= kIdleLayout; }

void CFrameWnd::OnIdleBars() {
  // Works on a copy because showing a bar can create and reparent windows, and handlers may change
  // the list meanwhile.
  std::vector<CControlBar*> bars = m_listControlBars;
  for (CControlBar* bar : bars) {
    if (!bar->m_hWnd || bar->m_nDelay == CControlBar::kNoDelay) continue;
    BOOL show = bar->m_nDelay == CControlBar::kDelayShow;
    // Cleared first, so IsVisible reports the real window while the bar is shown or hidden.
    bar->m_nDelay = CControlBar::kNoDelay;
    ShowBarNow(this, bar, show);
    m_nIdleFlags |= kIdleLayout;
  }
  // Floating bars are not below the frame: their updates come from here.
  for (CControlBar* bar : bars) {
    if (bar->m_hWnd && bar->IsFloating()) bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
  }
  if (m_nIdleFlags & kIdleLayout) {
    // Cleared before the layout, so a request made during it is kept for the next idle pass.
    m_nIdleFlags &= ~kIdleLayout;
    RecalcLayout();
  }
}

// ---- status prompts

void CFrameWnd::GetMessageString(UINT id, CString& message) const {
  // The command's text up to its line break; a number the text table lacks shows no
  // prompt, except the idle one.
  CString text = AfxLoadText(static_cast<int>(id));
  CString missing;
  missing.Format("#%u", id);
  // The text table answers an unknown number with "#" and the number: a command 1234 without text
  // loads as "#1234" and becomes an empty prompt.
  if (text == missing) text = id == AFX_IDS_IDLEMESSAGE ? CString("Ready") : CString();
  int nl = text.Find('\n');
  message = nl >= 0 ? text.Left(nl) : text;
}

CWnd* CFrameWnd::GetMessageBar() { return CWnd::FromHandle(::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR)); }

// The message is sent, not posted, so the text has to live just for the length of the call.
void CFrameWnd::SetMessageText(const char* text) { SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text)); }

void CFrameWnd::SetMessageText(UINT id) { SendMessage(WM_SETMESSAGESTRING, id, 0); }

// A text given directly wins over an id, and with neither the prompt is cleared. Returns the id of
// the message shown before, which is 0 after a direct text.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wp, LPARAM lp) {
  UINT last = m_nIDLastMessage;
  CString text;
  if (lp) {
    text = reinterpret_cast<const char*>(lp);
  } else if (wp) {
    GetMessageString(static_cast<UINT>(wp), text);
  }
  // Only the prompt goes to the status bar, not the tip after the line break.
  int nl = text.Find('\n');
  // An id's text was cut already; this is for text passed in directly.
  if (nl >= 0) text = text.Left(nl);
  if (CWnd* bar = GetMessageBar()) bar->SetWindowText(text);
  m_nIDLastMessage = static_cast<UINT>(wp);
  m_nIDTracking = static_cast<UINT>(wp);
  return static_cast<LRESULT>(last);
}
