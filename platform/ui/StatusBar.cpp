/*
 * Keeps a row of text panes, works out their rectangles and paints them. The pane list is the
 * shared state: setters change it and invalidate the window if there is one, and PaneRects derives
 * positions from it afresh for painting, hit rectangles and partial repaints. Window messages and
 * the command update object end in the same setters, which skip unchanged values. The setters work
 * before the window exists, and indexes out of range are ignored or give empty results.
 */
#include "platform/ui/StatusBar.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/GdiObject.h"

namespace {
HFONT GuiFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }
}  // namespace

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

CStatusBar::CStatusBar() { SetBorders(0, 2, 0, 0); }

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id) {
  // The status bar has no border line of its own: its panes are framed.
  return CreateBar(nullptr, nullptr, style & ~CBRS_BORDER_ANY, parent, id);
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count) {
  // A count of 0 is valid and clears the panes; a null array is accepted just in that case.
  if (count < 0 || (count > 0 && !ids)) return FALSE;
  m_panes.clear();
  for (int i = 0; i < count; ++i) {
    Pane p{ids[i], SBPS_NORMAL, kDefaultWidth, CString()};
    if (ids[i] == ID_SEPARATOR) p.width = 0;
    m_panes.push_back(p);
  }
  if (!m_panes.empty()) {
    // The first pane becomes the message pane whatever its id is: it has no frame, starts at width
    // 0 and grows into the spare room.
    m_panes[0].style |= SBPS_STRETCH | SBPS_NOBORDERS;
    m_panes[0].width = 0;
  }
  if (m_hWnd) Invalidate();
  return TRUE;
}

int CStatusBar::CommandToIndex(UINT id) const {
  for (size_t i = 0; i < m_panes.size(); ++i) {
    // With duplicate ids the leftmost pane is found. Separators share one id, so a lookup by it
    // finds the first of them.
    if (m_panes[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

UINT CStatusBar::GetItemID(int index) const {
  return (index >= 0 && index < GetCount()) ? m_panes[static_cast<size_t>(index)].id : 0;
}

void CStatusBar::GetPaneInfo(int index, UINT& id, UINT& style, int& width) const {
  if (index < 0 || index >= GetCount()) {
    id = style = 0;
    width = 0;
    return;
  }
  const Pane& p = m_panes[static_cast<size_t>(index)];
  id = p.id;
  style = p.style;
  width = p.width;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width) {
  if (index < 0 || index >= GetCount()) return;
  Pane& p = m_panes[static_cast<size_t>(index)];
  p.id = id;
  p.style = style;
  // A negative width would make PaneRects place the next pane over this one.
  p.width = std::max(0, width);
  if (m_hWnd) Invalidate();
}

UINT CStatusBar::GetPaneStyle(int index) const {
  return (index >= 0 && index < GetCount()) ? m_panes[static_cast<size_t>(index)].style : 0;
}

void CStatusBar::SetPaneStyle(int index, UINT style) {
  // An unchanged style returns early, so repeated command updates do not cause repainting.
  if (index < 0 || index >= GetCount() || m_panes[static_cast<size_t>(index)].style == style) return;
  m_panes[static_cast<size_t>(index)].style = style;
  if (m_hWnd) Invalidate();
}

CString CStatusBar::GetPaneText(int index) const {
  return (index >= 0 && index < GetCount()) ? m_panes[static_cast<size_t>(index)].text : CString();
}

BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL update) {
  if (index < 0 || index >= GetCount()) return FALSE;
  CString t = text ? text : "";
  Pane& p = m_panes[static_cast<size_t>(index)];
  // Unchanged text counts as success but repaints nothing.
  if (p.text == t) return TRUE;
  p.text = t;
  // With `update` false the text is stored and appears at the next paint.
  if (update && m_hWnd) {
    std::vector<CRect> rects = PaneRects();
    InvalidateRect(&rects[static_cast<size_t>(index)]);
  }
  return TRUE;
}

int CStatusBar::TextHeight() const {
  CClientDC dc(const_cast<CStatusBar*>(this));
  CFont* old = dc.SelectObject(CFont::FromHandle(GuiFont()));
  int h = dc.GetTextExtent("Xg", 2).cy;
  // The DC must get its previous font back before its destructor releases it.
  dc.SelectObject(old);
  return h;
}

CSize CStatusBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  CSize border = CControlBar::CalcFixedLayout(FALSE, TRUE);
  // A pane holds a line of text with a pixel of frame and margin above and below.
  int h = std::max(TextHeight() + 4 + border.cy, m_minHeight);
  (void)horz;
  // When stretching, the width is a large request rather than a measured size; the height comes
  // from the font, the borders and the minimum set by SB_SETMINHEIGHT.
  return CSize(stretch ? 32767 : border.cx, h);
}

std::vector<CRect> CStatusBar::PaneRects() const {
  std::vector<CRect> rects(m_panes.size());
  CRect inside;
  GetClientRect(&inside);
  CalcInsideRect(inside, TRUE);
  // Fixed panes from the right, the stretching ones share what is left.
  int fixed = 0, stretching = 0;
  for (const Pane& p : m_panes) {
    if (p.style & SBPS_STRETCH) ++stretching;
    else fixed += p.width + kGap;
  }
  // In 500 pixels with 200 taken by fixed panes and their gaps, 300 is spare and two stretching
  // panes get 150 each. If the fixed panes need more than there is, spare is 0, not negative.
  int spare = std::max(0, static_cast<int>(inside.Width()) - fixed);
  int x = inside.left;
  for (size_t i = 0; i < m_panes.size(); ++i) {
    const Pane& p = m_panes[i];
    // A stretching pane's own width is its lower limit, so it can exceed its share in a narrow
    // bar.
    int w = (p.style & SBPS_STRETCH) ? std::max(p.width, stretching ? spare / stretching : 0) : p.width;
    rects[i] = CRect(x, inside.top, x + w, inside.bottom);
    x += w + kGap;
  }
  return rects;
}

void CStatusBar::GetItemRect(int index, LPRECT rect) const {
  if (index < 0 || index >= GetCount()) {
    *rect = CRect(0, 0, 0, 0);
    return;
  }
  *rect = PaneRects()[static_cast<size_t>(index)];
}

void CStatusBar::DoPaint(CDC* dc) {
  std::vector<CRect> rects = PaneRects();
  CFont* old = dc->SelectObject(CFont::FromHandle(GuiFont()));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
  for (size_t i = 0; i < m_panes.size(); ++i) {
    const Pane& p = m_panes[i];
    CRect r = rects[i];
    if (!(p.style & SBPS_NOBORDERS)) {
      // A dark top-left edge makes a normal pane look sunken; SBPS_POPOUT swaps the two colours so
      // that it looks raised.
      if (p.style & SBPS_POPOUT) dc->Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
      else dc->Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    if (p.style & SBPS_DISABLED) continue;  // a disabled pane shows no text
    CRect tr = r;
    // Keeps the text off the frame: 3 pixels at the sides, 1 above and below.
    tr.DeflateRect(3, 1);
    // DT_NOPREFIX shows an & in the text as it is instead of underlining the next letter.
    dc->DrawText(p.text, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  dc->SelectObject(old);
}

LRESULT CStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      // The window text is the message pane's.
      CWnd::WindowProc(message, wParam, lParam);
      SetPaneText(0, reinterpret_cast<const char*>(lParam));
      return TRUE;
    case SB_SETTEXT:
      // The pane index is the low byte; the drawing type that Win32 puts in the bits above is
      // masked off.
      return SetPaneText(static_cast<int>(LOWORD(wParam) & 0xFF), reinterpret_cast<const char*>(lParam));
    case SB_GETTEXT:
    case SB_GETTEXTLENGTH: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= GetCount()) return 0;
      const CString& t = m_panes[static_cast<size_t>(i)].text;
      // The copy includes the terminating zero but the returned length does not, so the caller's
      // buffer needs one byte more than SB_GETTEXTLENGTH reports.
      if (message == SB_GETTEXT && lParam) std::memcpy(reinterpret_cast<char*>(lParam), t.GetString(), static_cast<size_t>(t.GetLength()) + 1);
      return t.GetLength();
    }
    case SB_SETMINHEIGHT:
      m_minHeight = static_cast<int>(wParam);
      // The minimum height takes effect through CalcFixedLayout, so the dock site has to lay out
      // its bars again.
      if (m_pDockSite) m_pDockSite->DelayRecalcLayout();
      return 0;
    case SB_GETRECT: {
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= GetCount() || !lParam) return FALSE;
      GetItemRect(i, reinterpret_cast<LPRECT>(lParam));
      return TRUE;
    }
    default:
      return CControlBar::WindowProc(message, wParam, lParam);
  }
}

// ---- idle updates

void CStatusCmdUI::Enable(BOOL on) {
  m_bEnableChanged = TRUE;
  auto* bar = static_cast<CStatusBar*>(m_pOther);
  // Reads the style and changes one bit, so the stretch, frame and raised bits survive.
  UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
  if (!on) style |= SBPS_DISABLED;
  bar->SetPaneStyle(static_cast<int>(m_nIndex), style);
}

void CStatusCmdUI::SetCheck(int check) {
  // A checked indicator stands out.
  auto* bar = static_cast<CStatusBar*>(m_pOther);
  // Any nonzero check raises the pane, the indeterminate state included.
  UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
  if (check) style |= SBPS_POPOUT;
  bar->SetPaneStyle(static_cast<int>(m_nIndex), style);
}

void CStatusCmdUI::SetText(const char* text) {
  static_cast<CStatusBar*>(m_pOther)->SetPaneText(static_cast<int>(m_nIndex), text);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* target, BOOL) {
  // Panes are indicators, not commands: one without a command handler keeps its
  // text; only its update handler may disable it.
  CStatusCmdUI ui;
  // One object serves all the panes. Its index and id must be set before DoUpdate, because the
  // overrides above use m_pOther and m_nIndex to find the pane to change.
  ui.m_pOther = this;
  for (int i = 0; i < GetCount(); ++i) {
    ui.m_nIndex = static_cast<UINT>(i);
    ui.m_nID = m_panes[static_cast<size_t>(i)].id;
    // The message pane belongs to the frame's prompts.
    if (ui.m_nID == ID_SEPARATOR) continue;
    ui.DoUpdate(target, FALSE);
  }
}
