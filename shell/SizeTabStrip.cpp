/*
 * Turns mouse and key input on a module window's bottom bar into pick flags, pane sizes and
 * messages to the parent. In the strip, TabAt turns a click into an index, the flags change, and
 * the parent is told by SendMessage, which returns only after its handler has run; the repaint
 * comes last. TabAt and Draw each work out the tab positions from the height, the measured width
 * and the first shown tab, so their arithmetic must change together. The splitter resizes two
 * sibling windows it does not own, in their parent's coordinates.
 */
#include "shell/SizeTabStrip.h"

#include <algorithm>
#include <string>

#include "base/Folders.h"
#include "base/SysAttr.h"
#include "platform/gdi/DC.h"
#include "platform/ui/BitmapButton.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"

IMPLEMENT_DYNAMIC(CSizeTabStrip, CWnd)
IMPLEMENT_DYNAMIC(CPaneSplitterBar, CWnd)
IMPLEMENT_DYNAMIC(CBarButton, CWnd)

namespace {

const CFont* g_tabSystemFont = nullptr;

const COLORREF kFace = RGB(212, 208, 200);
const COLORREF kLight = RGB(255, 255, 255);
const COLORREF kShadow = RGB(128, 128, 128);
const COLORREF kInk = RGB(0, 0, 0);
const COLORREF kClear = 0xC0C0C0;  // transparent in the mark pictures

const char* ClassFor(UINT style, const char* cursor) {
  return AfxRegisterWndClass(style, ::LoadCursor(nullptr, cursor), kFace);
}

// A mark picture: the program's Bitmap/<number>.bmp, 8 x 8.
void LoadMark(int number, CImageList* mark) {
  const char* program = g_folders.Path(CDataFolders::kProgram);
  const std::string folder = program != nullptr && program[0] != 0 ? std::string(program) + "/" : std::string();
  const std::string path = folder + "Bitmap/" + std::to_string(number) + ".bmp";
  // AddFile runs only once Create has succeeded. Either failure deletes the list, so DrawMark
  // finds it not created and the tab is drawn without a mark.
  if (!mark->Create(8, 8, ILC_MASK | ILC_COLOR24, 1, 0) || mark->AddFile(path.c_str(), kClear) < 0) mark->DeleteImageList();
}

// A mark picture at (x, y); nothing when its bitmap was missing.
void DrawMark(CDC& dc, const CImageList& mark, int x, int y) {
  if (mark.IsCreated()) mark.Draw(&dc, 0, CPoint(x, y), ILD_TRANSPARENT);
}

// A window's rectangle in its parent's client coordinates.
CRect InParent(const CWnd& child) {
  CRect r;
  child.GetWindowRect(&r);
  if (CWnd* parent = child.GetParent()) parent->ScreenToClient(&r);
  return r;
}

}  // namespace

// ---- the size tab strip

BEGIN_MESSAGE_MAP(CSizeTabStrip, CWnd)
  ON_WM_CREATE()
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSizeTabStrip::CSizeTabStrip() : m_darkBackground(g_elementFilter.GetBackColor() == 0xFFFFFF ? 0 : 1) {}

void CSizeTabStrip::SetSystemFont(const CFont* font) { g_tabSystemFont = font; }

BOOL CSizeTabStrip::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(ClassFor(CS_DBLCLKS, IDC_ARROW), "", style | WS_CHILD, rect, parent, id, nullptr);
}

int CSizeTabStrip::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  LOGFONT lf{};
  if (g_tabSystemFont != nullptr && g_tabSystemFont->GetSafeHandle() != nullptr) g_tabSystemFont->GetLogFont(&lf);
  lf.lfHeight = 12;
  m_font.CreateFontIndirect(&lf);
  m_selectedFont.CreateFontIndirect(&lf);
  LoadMark(kMarkPicture, &m_mark);
  LoadMark(m_darkBackground != 0 ? kMarkPictureDark : kMarkPictureLight, &m_selectedMark);
  MeasureTabs();
  return 0;
}

// Gives all tabs one width, that of the widest text, plus 5 for a marked tab because Draw moves
// such a text 5 to the right. Texts 18 and 31 wide, the second marked, give 36.
void CSizeTabStrip::MeasureTabs() {
  if (m_hWnd == nullptr) return;
  CClientDC dc(this);
  CGdiObject* old = m_font.GetSafeHandle() != nullptr ? dc.SelectObject(&m_font) : nullptr;
  // Never narrower than "XL", however short the names.
  int width = dc.GetTextExtent("XL", 2).cx;
  for (const CSizeTab& tab : m_tabs) width = std::max(width, dc.GetTextExtent(tab.text).cx + (tab.marked != 0 ? 5 : 0));
  m_tabWidth = width;
  if (old != nullptr) dc.SelectObject(old);
}

void CSizeTabStrip::Repaint() {
  if (m_hWnd != nullptr) Invalidate();
}

void CSizeTabStrip::AddTab(CSizeTab tab) {
  m_tabs.push_back(std::move(tab));
  MeasureTabs();
  Repaint();
}

void CSizeTabStrip::RemoveAllTabs() { m_tabs.clear(); }

void CSizeTabStrip::ScrollLeft() {
  m_first = std::max(0, m_first - 1);
  Repaint();
}

void CSizeTabStrip::ScrollRight() {
  // The last tab can become the first shown, but nothing beyond it: with 3 tabs, 2 stays 2.
  // Without tabs the inner minimum is -1, which the outer maximum lifts to 0.
  m_first = std::max(0, std::min(m_first + 1, GetCount() - 1));
  Repaint();
}

void CSizeTabStrip::SelectAllTabs() {
  for (CSizeTab& tab : m_tabs) tab.selected = 1;
  Repaint();
}

void CSizeTabStrip::ClearAllTabs() {
  for (CSizeTab& tab : m_tabs) tab.selected = 0;
  Repaint();
}

void CSizeTabStrip::SetMarked(int index) {
  for (size_t i = 0; i < m_tabs.size(); ++i) m_tabs[i].marked = static_cast<int>(i) == index ? 1 : 0;
}

void CSizeTabStrip::OnRButtonDown(UINT flags, CPoint p) {
  (void)flags;
  const int hit = TabAt(p.x);
  if (hit < 0) return;
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_SIZE_TAB_RIGHT, static_cast<WPARAM>(hit), 0);
}

void CSizeTabStrip::Report(int index) {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_SIZE_TAB, static_cast<WPARAM>(index), 0);
}

void CSizeTabStrip::SetSelected(int index, bool selected) {
  if (index < 0 || index >= GetCount()) return;
  m_tabs[static_cast<size_t>(index)].selected = selected ? 1 : 0;
}

int CSizeTabStrip::GetMarked() const {
  for (size_t i = 0; i < m_tabs.size(); ++i)
    if (m_tabs[i].marked != 0) return static_cast<int>(i);
  return 0;
}

// With several tabs picked, Left starts from the rightmost one and Right from the leftmost, and
// the other picks are dropped. Of 5 tabs with 1 and 3 picked, Left goes from 3 to 2 and Right from
// 1 to 2.
void CSizeTabStrip::StepSelection(UINT key) {
  const int n = GetCount();
  if (n == 0 || (key != VK_LEFT && key != VK_RIGHT)) return;
  int from = -1;
  if (key == VK_LEFT) {
    for (int i = n - 1; i >= 0 && from < 0; --i)
      if (m_tabs[static_cast<size_t>(i)].selected != 0) from = i;
  } else {
    for (int i = 0; i < n && from < 0; ++i)
      if (m_tabs[static_cast<size_t>(i)].selected != 0) from = i;
  }
  for (CSizeTab& tab : m_tabs) tab.selected = 0;
  int report = 0;
  if (from < 0) {
    // Nothing was picked: the end is reported but not picked.
    report = key == VK_LEFT ? n - 1 : 0;
  } else {
    report = key == VK_LEFT ? (from == 0 ? n - 1 : from - 1) : (from == n - 1 ? 0 : from + 1);
    m_tabs[static_cast<size_t>(report)].selected = 1;
  }
  Report(report);
  Repaint();
}

// Zones start a quarter of the height in, about half-way along the slopes, so neighbours share the
// overlap. With height 22, width 30 and no scrolling, q is 5.5 and span 40: x 6 to 45 gives tab 0,
// 46 to 85 tab 1. Tabs scrolled off to the left are not found.
int CSizeTabStrip::TabAt(int x) const {
  const double q = m_height / 4.0;
  const int span = m_tabWidth + m_height / 2 - 1;
  for (int i = m_first; i < GetCount(); ++i) {
    const double start = q + (i - m_first) * span;
    if (x > start && x < start + span) return i;
  }
  return -1;
}

void CSizeTabStrip::OnLButtonDown(UINT flags, CPoint p) {
  const int hit = TabAt(p.x);
  if (hit >= 0) {
    if ((flags & MK_CONTROL) != 0) {
      uint8_t& selected = m_tabs[static_cast<size_t>(hit)].selected;
      // Ctrl flips this tab alone, and the parent is told even when that unpicks it, so a message
      // does not mean the tab is now picked.
      selected = selected != 0 ? 0 : 1;
    } else {
      for (CSizeTab& tab : m_tabs) tab.selected = 0;
      m_tabs[static_cast<size_t>(hit)].selected = 1;
    }
    Report(hit);
  }
  Repaint();
}

BOOL CSizeTabStrip::OnEraseBkgnd(CDC* dc) {
  (void)dc;
  return TRUE;  // the paint fills everything
}

void CSizeTabStrip::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  Draw(dc, client);
}

// Paints in two passes: the tabs from m_first on as outline and text, then the picked ones filled
// on top. The fill has to come second, since it covers the ordinary text and lines of the same
// tab. The shapes hang from the top edge, wide at y 0 and narrow at the bottom.
void CSizeTabStrip::Draw(CDC& dc, const CRect& client) {
  const int h = m_height - 1;
  const int half = static_cast<int>(h * 0.5);
  // Tabs are one step apart, less than their full width, so slopes overlap. Height 22 and width 30
  // give h 21, half 10, step 40, and a tab 50 wide at the top.
  const int step = half + m_tabWidth;
  dc.SetBkMode(TRANSPARENT);
  CRgn ground;
  ground.CreateRectRgn(client.left, client.top, client.right, client.bottom);
  CBrush groundBrush(kGround);
  dc.FillRgn(&ground, &groundBrush);
  dc.MoveTo(client.left, client.top);
  dc.LineTo(client.right, client.top);
  dc.SetTextAlign(0);
  const int n = GetCount();

  CGdiObject* oldFont = m_font.GetSafeHandle() != nullptr ? dc.SelectObject(&m_font) : nullptr;
  int x = 0;
  for (int i = m_first; i < n; ++i, x += step) {
    const CSizeTab& tab = m_tabs[static_cast<size_t>(i)];
    // Each right slope ends half-way down under the next tab.
    POINT outline[4] = {{x, 0}, {x + half, h}, {x + step, h}, {x + step + half / 2, h / 2}};
    // The last tab has no neighbour over it, so its right slope runs up to the top edge: with
    // those numbers and x 0 it ends at (50, 0) instead of (45, 10).
    if (i == n - 1) outline[3] = {x + 2 * half + m_tabWidth, 0};
    dc.Polyline(outline, 4);
    dc.SetTextColor(tab.colour);
    int textX = x + half + m_tabWidth / 2 - dc.GetTextExtent(tab.text).cx / 2;
    if (tab.marked != 0) {
      DrawMark(dc, m_mark, textX - 4, h / 4 + 1);
      textX += 5;
    }
    dc.TextOut(textX, h / 4, tab.text);
  }

  if (m_selectedFont.GetSafeHandle() != nullptr) dc.SelectObject(&m_selectedFont);
  CBrush fill(m_darkBackground != 0 ? RGB(0, 0, 0) : RGB(255, 255, 255));  // the view's background
  // This pass starts at 0, so a tab scrolled off gets a negative x0. With m_first 2 and step 40,
  // tab 1 starts at -40 and its right slope still reaches x 10.
  for (int i = 0; i < n; ++i) {
    const CSizeTab& tab = m_tabs[static_cast<size_t>(i)];
    if (tab.selected == 0) continue;
    const int x0 = (i - m_first) * step;
    // The full trapezoid. When the left neighbour is picked too, its right slope is already drawn,
    // and cutting the corner off here keeps that slope in front.
    POINT shape[4] = {{x0, 0}, {x0 + half, h}, {x0 + step, h}, {x0 + 2 * half + m_tabWidth, 0}};
    // Beside a picked neighbour the left slope starts half-way down.
    if (i > 0 && m_tabs[static_cast<size_t>(i - 1)].selected != 0) shape[0] = {x0 + m_height / 4, h / 2};
    CRgn region;
    region.CreatePolygonRgn(shape, 4, ALTERNATE);
    dc.FillRgn(&region, &fill);
    dc.Polyline(shape, 4);
    // A size drawn in the view's background colour shows in the opposite one there,
    // as the view shows it; on the tab filled in that colour it would not show at all.
    const COLORREF fillColour = m_darkBackground != 0 ? RGB(0, 0, 0) : RGB(255, 255, 255);
    dc.SetTextColor((tab.colour & 0xFFFFFF) == fillColour ? fillColour ^ 0xFFFFFF : tab.colour);
    int textX = x0 + half + m_tabWidth / 2 - dc.GetTextExtent(tab.text).cx / 2;
    if (tab.marked != 0) {
      DrawMark(dc, m_selectedMark, textX - 2, h / 4);
      textX += 6;
    } else {
      textX += 2;
    }
    dc.TextOut(textX, h / 4 - 2, tab.text);
  }
  if (oldFont != nullptr) dc.SelectObject(oldFont);
}

// ---- the splitter bar

BEGIN_MESSAGE_MAP(CPaneSplitterBar, CWnd)
  ON_WM_SETCURSOR()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CPaneSplitterBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(AfxRegisterWndClass(0), "", style | WS_CHILD, rect, parent, id, nullptr);
}

// Both panes are stored before any window is tested, so a call too early for the layout still
// gives the drag its panes. The right pane keeps its right edge: if the left one ends at 200 and
// the right one at 500, the bar takes 200 to 204 and the right pane becomes 296 wide.
void CPaneSplitterBar::Attach(CWnd* left, CWnd* right) {
  m_left = left;
  m_right = right;
  if (m_hWnd == nullptr || m_left == nullptr || m_left->GetSafeHwnd() == nullptr) return;
  const CRect pane = InParent(*m_left);
  const CRect bar(pane.right, pane.top, pane.right + kWidth, pane.bottom);
  MoveWindow(&bar, TRUE);
  m_left->SetWindowPos(nullptr, 0, 0, bar.left - pane.left, pane.Height(), SWP_NOMOVE | SWP_NOREDRAW);
  if (m_right != nullptr && m_right->GetSafeHwnd() != nullptr) {
    const CRect r = InParent(*m_right);
    m_right->MoveWindow(bar.right, r.top, std::max(0, r.right - bar.right), r.Height(), TRUE);
  }
}

BOOL CPaneSplitterBar::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  const DWORD pos = ::GetMessagePos();
  // GetMessagePos packs screen coordinates into two 16-bit halves; going through short keeps the
  // sign for monitors left of or above the primary one.
  const CPoint at(static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos)));
  CRect me;
  GetWindowRect(&me);
  if (!me.PtInRect(at)) return CWnd::OnSetCursor(wnd, hitTest, message);
  ::SetCursor(::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kCursorSplit)));
  return TRUE;
}

void CPaneSplitterBar::OnLButtonDown(UINT flags, CPoint p) {
  CPoint screen = p;
  ClientToScreen(&screen);
  CRect me;
  GetWindowRect(&me);
  if (!me.PtInRect(screen)) {
    CWnd::OnLButtonDown(flags, p);
    return;
  }
  // The bar is only 4 wide, so the pointer soon leaves it; capture keeps the moves and the release
  // coming here.
  SetCapture();
  m_dragging = 1;
  m_dragStart = me;
}

void CPaneSplitterBar::OnMouseMove(UINT flags, CPoint p) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  if ((flags & MK_LBUTTON) == 0 || m_dragging == 0 || m_left == nullptr || m_right == nullptr) {
    CWnd::OnMouseMove(flags, p);
    return;
  }
  CPoint at = p;
  // The bar moves during the drag and its client coordinates with it, so the point is taken into
  // the parent's, which stay put.
  ClientToScreen(&at);
  parent->ScreenToClient(&at);
  CRect client;
  parent->GetClientRect(&client);
  // With W 400, x stays within 57 and 340. When the parent is narrower than 117 the two limits
  // cross and the left one wins, so x is 57.
  const int W = client.Width(), H = client.Height();
  // The three buttons keep their room on the left, and some bar stays on the right.
  const int x = std::max(kButtonsWidth, std::min(at.x, W - kRightRoom));
  const int h1 = InParent(*m_left).Height();
  // This height also sets the free square at the pane's end: with W 400, x 200 and h2 16 the pane
  // becomes 180 wide and ends at 384.
  const int h2 = InParent(*m_right).Height();
  m_left->SetWindowPos(nullptr, 0, 0, x - kButtonsWidth, h1, SWP_NOMOVE | SWP_NOREDRAW);
  MoveWindow(x, H - h1, kWidth, h1);
  // The square at the right end is the frame's corner box.
  m_right->MoveWindow(x + kWidth, H - h2, std::max(0, W - x - h2 - kWidth), h2);
}

void CPaneSplitterBar::OnLButtonUp(UINT flags, CPoint p) {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_dragging = 0;
  CWnd::OnLButtonUp(flags, p);
}

void CPaneSplitterBar::OnPaint() {
  CPaintDC dc(this);
  // The panes come to the top of their siblings again.
  for (CWnd* pane : {m_left, m_right}) {
    if (pane == nullptr || pane->GetSafeHwnd() == nullptr) continue;
    const CRect r = InParent(*pane);
    // A null insert-after handle means HWND_TOP, and without SWP_NOZORDER the call raises the
    // pane; the size given is the one it has.
    pane->SetWindowPos(nullptr, 0, 0, r.Width(), r.Height(), SWP_NOMOVE | SWP_NOREDRAW);
  }
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, GetFill());
  dc.Draw3dRect(&r, RGB(0, 0, 0), RGB(0xA8, 0xA8, 0xA8));
}

COLORREF CPaneSplitterBar::GetFill() const { return m_fill != CLR_INVALID ? m_fill : ::GetSysColor(COLOR_BTNFACE); }

// ---- the bar buttons

BEGIN_MESSAGE_MAP(CBarButton, CWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CBarButton::Create(const char* caption, Picture picture, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  m_picture = picture;
  // Without CS_DBLCLKS a quick second press arrives as a plain WM_LBUTTONDOWN, so fast clicking
  // counts every press.
  return CWnd::Create(ClassFor(0, IDC_ARROW), caption, style | WS_CHILD, rect, parent, id, nullptr);
}

void CBarButton::OnLButtonDown(UINT flags, CPoint p) {
  (void)flags;
  (void)p;
  // What a push button does: pressed, holding the mouse until the button-up.
  m_pressed = true;
  // The flip comes before the message, so a parent told at the press reads the new state.
  if (m_toggles) m_toggle = !m_toggle;
  SetCapture();
  Invalidate();
  if (m_reportsOnPress)
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_BAR_BUTTON, 0, 0);
}

// The parent is told while m_pressed is still true and before capture is let go. The position is
// not tested, so a release outside the button counts too.
void CBarButton::OnLButtonUp(UINT flags, CPoint p) {
  (void)flags;
  (void)p;
  if (!m_reportsOnPress)
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_BAR_BUTTON, static_cast<WPARAM>(GetDlgCtrlID()), 0);
  m_pressed = false;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  Invalidate();
}

bool CBarButton::SetPictures(const char* up, const char* down) {
  m_up = up != nullptr ? LoadBitmapResource(up, 0, ILC_COLOR24, CLR_INVALID) : nullptr;
  // A down picture is not loaded without an up picture. With up alone, OnPaint uses it for both
  // states.
  m_down = m_up != nullptr && down != nullptr ? LoadBitmapResource(down, 0, ILC_COLOR24, CLR_INVALID) : nullptr;
  if (GetSafeHwnd() != nullptr) Invalidate();
  return m_up != nullptr;
}

CSize CBarButton::GetPictureSize() const { return m_up != nullptr ? m_up->GetImageSize() : CSize(0, 0); }

void CBarButton::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  if (const CImageList* picture = m_pressed && m_down != nullptr ? m_down.get() : m_up.get()) {
    dc.FillSolidRect(&r, kFace);
    picture->Draw(&dc, 0, CPoint(0, 0), ILD_NORMAL);
    return;
  }
  dc.FillSolidRect(&r, kFace);
  if (m_pressed) dc.Draw3dRect(&r, kShadow, kLight);
  else dc.Draw3dRect(&r, kLight, kShadow);
  const int cx = r.Width() / 2 + (m_pressed ? 1 : 0);
  const int cy = r.Height() / 2 + (m_pressed ? 1 : 0);
  CBrush ink(kInk);
  CGdiObject* oldBrush = dc.SelectObject(&ink);
  // A dir of 1 puts the tip on the left, -1 on the right: at (9, 11) with 1 the tip is (7, 11) and
  // the base runs from (11, 7) to (11, 15).
  auto triangle = [&dc](int x, int y, int dir) {
    const POINT pts[3] = {{x - 2 * dir, y}, {x + 2 * dir, y - 4}, {x + 2 * dir, y + 4}};
    dc.Polygon(pts, 3);
  };
  switch (m_picture) {
    case Picture::kLeft: triangle(cx, cy, 1); break;
    case Picture::kRight: triangle(cx, cy, -1); break;
    case Picture::kAll:
      dc.FillSolidRect(cx - 4, cy - 4, 3, 8, kInk);
      dc.FillSolidRect(cx + 1, cy - 4, 3, 8, kInk);
      break;
  }
  // The local brush is destroyed before dc, so it must not still be selected then.
  dc.SelectObject(oldBrush);
}
