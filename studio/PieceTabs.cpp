/*
 * Runs three kinds of small child window that paint themselves; the strip and the buttons report
 * to their parent with SendMessage. The strip keeps a copy of each tab and a parallel list of
 * widths, and painting and hit testing both go through GetTabRect, so a click finds the tab that
 * was drawn there. Shown marks are changed before WM_PIECE_TAB goes out, so the parent can read
 * the new state while it handles the message. The buttons do not touch the strip; scrolling and
 * marking all are left to whoever receives WM_TAB_BUTTON. The gripper moves the strip, the scroll
 * bar and itself directly.
 */
#include "studio/PieceTabs.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"

IMPLEMENT_DYNAMIC(CPieceTabStrip, CWnd)
IMPLEMENT_DYNAMIC(CTabButton, CWnd)
IMPLEMENT_DYNAMIC(CTabGripper, CWnd)

namespace {

const COLORREF kFace = RGB(212, 208, 200);
const COLORREF kShownFace = RGB(255, 255, 255);
const COLORREF kLight = RGB(255, 255, 255);
const COLORREF kShadow = RGB(128, 128, 128);
const COLORREF kInk = RGB(0, 0, 0);

const char* ClassFor(UINT style) { return AfxRegisterWndClass(style, ::LoadCursor(nullptr, IDC_ARROW), kFace); }

}  // namespace

// ---- the tab strip

BEGIN_MESSAGE_MAP(CPieceTabStrip, CWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_WM_GETDLGCODE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CPieceTabStrip::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(ClassFor(CS_DBLCLKS), "", style | WS_CHILD, rect, parent, id, nullptr);
}

// m_first and m_selected are indexes into m_items and must be reset with it. The window test here
// and in the methods below lets the strip be filled before its window exists.
void CPieceTabStrip::RemoveAll() {
  m_items.clear();
  m_widths.clear();
  m_first = 0;
  m_selected = -1;
  if (m_hWnd != nullptr) Invalidate();
}

// Layout measures every tab again, so tabs added before the window existed get their true widths
// with the first tab added after it.
void CPieceTabStrip::AddTab(const PieceTabItem& item) {
  m_items.push_back(item);
  Layout();
  if (m_hWnd != nullptr) Invalidate();
}

// Neither tells the parent nor changes m_selected, so the next arrow key still starts from the tab
// last used.
void CPieceTabStrip::SelectAll() {
  for (PieceTabItem& item : m_items) item.shown = 1;
  if (m_hWnd != nullptr) Invalidate();
}

void CPieceTabStrip::ScrollLeft() {
  if (m_first > 0) --m_first;
  if (m_hWnd != nullptr) Invalidate();
}

// Stops when the last tab is the first one shown: with 5 tabs m_first goes no higher than 4. An
// empty strip stays at 0.
void CPieceTabStrip::ScrollRight() {
  if (m_first + 1 < GetCount()) ++m_first;
  if (m_hWnd != nullptr) Invalidate();
}

// At least one pixel, as a tab without height could never be hit. GetTabRect reads the value
// afresh, so the widths need no new layout.
void CPieceTabStrip::SetBarHeight(int pixels) { m_barHeight = std::max(1, pixels); }

void CPieceTabStrip::MoveSelection(int direction) {
  const int n = GetCount();
  if (n == 0) return;
  // From the tab last clicked or moved to; the mark becomes single.
  const int from = m_selected >= 0 && m_selected < n ? m_selected : 0;
  // The remainder of a negative number is negative in C++, hence the added n: with 4 tabs, left
  // from tab 0 gives -1, then 3, and right from tab 3 gives 0.
  const int next = ((from + (direction < 0 ? -1 : 1)) % n + n) % n;
  for (int i = 0; i < n; ++i) m_items[static_cast<size_t>(i)].shown = i == next ? 1 : 0;
  m_selected = next;
  if (m_hWnd != nullptr) Invalidate();
  Notify(next);
}

// Keeps m_widths as long as m_items. Without a window a name of 6 characters counts as 42 pixels,
// and 58 with its padding.
void CPieceTabStrip::Layout() {
  m_widths.resize(m_items.size());
  CClientDC* dc = nullptr;
  if (m_hWnd != nullptr) dc = new CClientDC(this);
  for (size_t i = 0; i < m_items.size(); ++i) {
    int text = static_cast<int>(m_items[i].name.GetLength()) * 7;  // without a window: an average glyph
    if (dc != nullptr) {
      // The font OnPaint draws with, so that the measured width fits the drawn name.
      CGdiObject* old = dc->SelectStockObject(DEFAULT_GUI_FONT);
      text = dc->GetTextExtent(m_items[i].name).cx;
      dc->SelectObject(old);
    }
    m_widths[i] = text + 2 * kTabPadding;
  }
  delete dc;
}

// With widths 50, 60 and 40 and m_first at 1, tab 1 spans 0 to 60 and tab 2 spans 62 to 102. Tab 0
// is scrolled out and gets an empty rectangle, which no point can hit.
CRect CPieceTabStrip::GetTabRect(int index) const {
  int x = 0;
  for (int i = m_first; i < index && i < static_cast<int>(m_widths.size()); ++i) x += m_widths[static_cast<size_t>(i)] + kTabGap;
  if (index < m_first || index >= static_cast<int>(m_widths.size())) return CRect(0, 0, 0, 0);
  return CRect(x, 0, x + m_widths[static_cast<size_t>(index)], m_barHeight);
}

int CPieceTabStrip::HitTest(CPoint p) const {
  for (int i = m_first; i < GetCount(); ++i) {
    const CRect r = GetTabRect(i);
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return i;
  }
  return -1;
}

void CPieceTabStrip::Notify(int index) {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_PIECE_TAB, static_cast<WPARAM>(index), 0);
}

void CPieceTabStrip::OnLButtonDown(UINT flags, CPoint p) {
  // Taken even when the click misses every tab, so that the arrow keys reach the strip afterwards.
  SetFocus();
  const int hit = HitTest(p);
  if (hit < 0) return;
  // Ctrl+click may clear the only mark left, so having no tab shown is a valid state.
  if ((flags & MK_CONTROL) != 0) {
    uint8_t& shown = m_items[static_cast<size_t>(hit)].shown;
    shown = shown != 0 ? 0 : 1;
  } else {
    for (int i = 0; i < GetCount(); ++i) m_items[static_cast<size_t>(i)].shown = i == hit ? 1 : 0;
  }
  m_selected = hit;
  Invalidate();
  Notify(hit);
}

void CPieceTabStrip::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  if (ch == VK_LEFT) MoveSelection(-1);
  else if (ch == VK_RIGHT) MoveSelection(1);
  else CWnd::OnKeyDown(ch, repeat, flags);
}

// Inside a dialog the arrow keys would otherwise move the focus between controls and not arrive in
// OnKeyDown.
UINT CPieceTabStrip::OnGetDlgCode() { return DLGC_WANTARROWS; }

BOOL CPieceTabStrip::OnEraseBkgnd(CDC* dc) {
  (void)dc;
  return TRUE;  // the paint fills everything
}

void CPieceTabStrip::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, kFace);
  CGdiObject* oldFont = dc.SelectStockObject(DEFAULT_GUI_FONT);
  dc.SetBkMode(TRANSPARENT);
  for (int i = m_first; i < GetCount(); ++i) {
    CRect r = GetTabRect(i);
    // Tabs run from left to right, so once one starts past the edge the rest do too.
    if (r.left >= client.right) break;
    const PieceTabItem& item = m_items[static_cast<size_t>(i)];
    dc.FillSolidRect(&r, item.shown != 0 ? kShownFace : kFace);
    dc.Draw3dRect(&r, kLight, kShadow);
    // The current piece's blue wins over the tab's own colour; a colour of 0 counts as none set.
    dc.SetTextColor(item.current != 0 ? RGB(0, 0, 192) : (item.colour != 0 ? item.colour : kInk));
    dc.DrawText(item.name, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  dc.SelectObject(oldFont);
}

// ---- the tab buttons

BEGIN_MESSAGE_MAP(CTabButton, CWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CTabButton::Create(const char* caption, Glyph glyph, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Set before the window is made, so that its first paint already has the right picture.
  m_glyph = glyph;
  return CWnd::Create(ClassFor(0), caption, style | WS_CHILD, rect, parent, id, nullptr);
}

void CTabButton::OnLButtonDown(UINT flags, CPoint p) {
  (void)flags;
  (void)p;
  m_pressed = true;
  // With the capture the release arrives here even when the mouse has left the button; without it
  // the button could stay pressed.
  SetCapture();
  Invalidate();
}

void CTabButton::OnLButtonUp(UINT flags, CPoint p) {
  (void)flags;
  // The press is remembered before it is cleared, since a release counts only if the press began
  // here and the mouse is still over the button. Dragging off before releasing cancels it.
  const bool was = m_pressed;
  m_pressed = false;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  Invalidate();
  CRect client;
  GetClientRect(&client);
  const bool over = p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom;
  if (was && over)
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_TAB_BUTTON, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

void CTabButton::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, kFace);
  if (m_pressed) dc.Draw3dRect(&r, kShadow, kLight);
  else dc.Draw3dRect(&r, kLight, kShadow);
  const int cx = r.Width() / 2 + (m_pressed ? 1 : 0);
  const int cy = r.Height() / 2 + (m_pressed ? 1 : 0);
  CBrush ink(kInk);
  CGdiObject* oldBrush = dc.SelectObject(&ink);
  // `dir` 1 points left and -1 right: around x = 8 the tip is at 6 and the base at 10, or the
  // other way round.
  auto triangle = [&dc](int x, int y, int dir) {
    const POINT pts[3] = {{x - 2 * dir, y}, {x + 2 * dir, y - 4}, {x + 2 * dir, y + 4}};
    dc.Polygon(pts, 3);
  };
  switch (m_glyph) {
    case Glyph::kLeft: triangle(cx, cy, 1); break;
    case Glyph::kRight: triangle(cx, cy, -1); break;
    case Glyph::kAll:
      dc.FillSolidRect(cx - 4, cy - 4, 3, 8, kInk);
      dc.FillSolidRect(cx + 1, cy - 4, 3, 8, kInk);
      break;
  }
  dc.SelectObject(oldBrush);
}

// ---- the gripper

BEGIN_MESSAGE_MAP(CTabGripper, CWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CTabGripper::Create(const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_SIZEWE), kFace), "",
                      WS_CHILD | WS_VISIBLE, rect, parent, id, nullptr);
}

// All three windows must be children of the same parent, because rectangles taken through InParent
// are handed straight to MoveWindow.
void CTabGripper::Attach(CPieceTabStrip* strip, CScrollBar* bar) {
  m_strip = strip;
  m_bar = bar;
  Place();
}

// Rectangles of the strip and the bar in the common parent's client coordinates.
static CRect InParent(CWnd* child) {
  CRect r;
  child->GetWindowRect(&r);
  if (CWnd* parent = child->GetParent()) parent->ScreenToClient(&r);
  return r;
}

void CTabGripper::Place() {
  // Does nothing until both windows exist, so Attach may come before they are created if Place is
  // called again later.
  if (m_strip == nullptr || m_strip->GetSafeHwnd() == nullptr || m_hWnd == nullptr) return;
  const CRect strip = InParent(m_strip);
  MoveWindow(strip.right, strip.top, kWidth, strip.Height());
}

void CTabGripper::OnLButtonDown(UINT flags, CPoint p) {
  (void)flags;
  m_dragging = true;
  m_grabX = p.x;
  SetCapture();
}

void CTabGripper::OnMouseMove(UINT flags, CPoint p) {
  (void)flags;
  if (!m_dragging || m_strip == nullptr || m_bar == nullptr) return;
  const CRect strip = InParent(m_strip);
  const CRect bar = InParent(m_bar);
  // The mouse point is relative to the gripper, which moves during the drag, so its present
  // position is read anew at each move.
  CRect me = InParent(this);
  // The new border, kept so that neither side vanishes.
  int border = me.left + (p.x - m_grabX);
  // With strip.left 48 and bar.right 400 the border stays within 64 and 380. The inner max keeps
  // the upper limit from falling below the lower one in a narrow window, where std::clamp would be
  // undefined.
  border = std::clamp(border, strip.left + kMinPane, std::max(strip.left + kMinPane, bar.right - kMinPane - kWidth));
  m_strip->MoveWindow(strip.left, strip.top, border - strip.left, strip.Height());
  const int barLeft = border + kWidth;
  m_bar->MoveWindow(barLeft, bar.top, std::max(0, bar.right - barLeft), bar.Height());
  MoveWindow(border, strip.top, kWidth, strip.Height());
}

void CTabGripper::OnLButtonUp(UINT flags, CPoint p) {
  (void)flags;
  (void)p;
  m_dragging = false;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CTabGripper::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, kFace);
  dc.Draw3dRect(&r, kLight, kShadow);
}
