// The colour grid pop-up: geometry, painting, mouse and keyboard walks, the end of a
// selection.
#include "shell/ColorGridPopup.h"

#include <algorithm>

#include "base/TextTable.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Display.h"

namespace {

constexpr UINT kWmActivateApp = 0x001C;
constexpr UINT kWmQueryNewPalette = 0x030F;
constexpr UINT kWmPaletteChanged = 0x0311;
// Cell i takes text 40590 + i, so the table's first entry, black, has 40590 and entry 39, white,
// has 40629.
constexpr int kFirstTipText = 40590;

// The position is the cell index and also selects the tip text, so moving a colour means moving
// its text too.
const COLORREF kTable[CColorGridPopup::kTableCount] = {
    RGB(0, 0, 0),       RGB(165, 42, 0),    RGB(0, 64, 64),     RGB(0, 85, 0),
    RGB(0, 0, 94),      RGB(0, 0, 139),     RGB(75, 0, 130),    RGB(40, 40, 40),
    RGB(139, 0, 0),     RGB(255, 104, 32),  RGB(139, 139, 0),   RGB(0, 147, 0),
    RGB(56, 142, 142),  RGB(0, 0, 255),     RGB(123, 123, 192), RGB(102, 102, 102),
    RGB(255, 0, 0),     RGB(255, 173, 91),  RGB(50, 205, 50),   RGB(60, 179, 113),
    RGB(127, 255, 212), RGB(125, 158, 192), RGB(128, 0, 128),   RGB(127, 127, 127),
    RGB(238, 176, 203), RGB(255, 215, 0),   RGB(255, 255, 0),   RGB(0, 255, 0),
    RGB(64, 224, 208),  RGB(192, 255, 255), RGB(181, 153, 111), RGB(192, 192, 192),
    RGB(240, 192, 203), RGB(210, 180, 140), RGB(255, 255, 144), RGB(152, 251, 152),
    RGB(175, 238, 238), RGB(104, 131, 139), RGB(230, 166, 170), RGB(255, 255, 255),
};

}  // namespace

BEGIN_MESSAGE_MAP(CColorGridPopup, CWnd)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_WM_KILLFOCUS()
  ON_MESSAGE(kWmActivateApp, OnActivateApp)
  ON_MESSAGE(kWmQueryNewPalette, OnQueryNewPalette)
  ON_MESSAGE(kWmPaletteChanged, OnPaletteChanged)
END_MESSAGE_MAP()

CColorGridPopup::CColorGridPopup() {
  m_count = std::min(kTableCount, kMaxCount);
  // Rounds up so that a partly filled last row counts: with 8 columns, 40 cells give 47 / 8 = 5
  // rows and 41 cells give 6.
  m_rows = (m_count + m_columns - 1) / m_columns;
  // DrawCell insets the swatch by the margin plus one on each side, so this keeps it at least 5
  // pixels wide. With a margin of 2 the smallest cell is 11, and 11 - 4 - 2 = 5.
  if (m_cellSize - 2 * m_margin - 2 < 5) m_cellSize = 2 * m_margin + 7;
}

CColorGridPopup::~CColorGridPopup() = default;

// An index outside the table gives kColorGridDefault and not a table colour.
COLORREF CColorGridPopup::GetColor(int index) {
  return index >= 0 && index < kTableCount ? kTable[index] : kColorGridDefault;
}

// The window starts with a placeholder size because the texts are measured with a DC of the window
// itself. SetWindowSize must run before CreateToolTips, whose cell rectangles depend on the height
// of the default entry.
BOOL CColorGridPopup::Create(CPoint at, COLORREF initial, CWnd* parent, const char* defaultText,
                             const char* customText) {
  m_font.CreatePointFont(90, "Sans");
  m_initial = m_colour = initial;
  m_defaultText = defaultText ? defaultText : "";
  m_customText = customText ? customText : "";
  m_parent = parent;
  const char* cls = AfxRegisterWndClass(0x843, nullptr, static_cast<DWORD>(COLOR_BTNFACE + 1));
  if (!CreateEx(0, cls, "", WS_POPUP | WS_VISIBLE, at.x, at.y, 100, 100, parent ? parent->GetSafeHwnd() : nullptr,
                0)) {
    return FALSE;
  }
  SetWindowSize();
  CreateToolTips();
  FindColor(m_initial);
  // With the capture held, a button release outside the pop-up still arrives here, and OnLButtonUp
  // turns it into a cancel.
  SetCapture();
  SetFocus();
  return TRUE;
}

// Stacks the default entry, the grid and the custom entry from top to bottom. With a margin of 2,
// cells of 18, 8 columns and 5 rows, the grid alone takes 148 by 94. A text height of 15 makes
// text.cy 25, the default entry 27 high, and the window 31 higher.
void CColorGridPopup::SetWindowSize() {
  CSize text(0, 0);
  if (HasDefault() || HasCustom()) {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    CSize a = dc.GetTextExtent(m_defaultText), b = dc.GetTextExtent(m_customText);
    dc.SelectObject(old);
    // Both entries take the larger of the two text sizes, so one widening of the window suits
    // both.
    text = CSize(std::max(a.cx, b.cx) + 2 * m_margin, std::max(a.cy, b.cy) + 2 * m_margin);
    text.cy += 2 * m_margin + 2;
  }
  CRect r;
  GetWindowRect(&r);
  m_windowRect = CRect(r.left, r.top, r.left + m_columns * m_cellSize + 2 * m_margin,
                       r.top + m_rows * m_cellSize + 2 * m_margin);
  if (HasDefault()) {
    if (m_windowRect.Width() < text.cx) m_windowRect.right = m_windowRect.left + text.cx;
    int width = m_windowRect.Width() - 2 * m_margin;
    m_defaultRect = CRect(m_margin, m_margin, m_margin + width, text.cy + 2 * m_margin);
    m_windowRect.bottom += m_defaultRect.Height() + 2 * m_margin;
  }
  if (HasCustom()) {
    if (m_windowRect.Width() < text.cx) m_windowRect.right = m_windowRect.left + text.cx;
    int width = m_windowRect.Width() - 2 * m_margin;
    // The height so far, with the default entry included, becomes the top of the custom entry, so
    // it has to be read before the bottom is moved.
    int h = m_windowRect.Height();
    m_customRect = CRect(m_margin, h, m_margin + width, h + m_margin + text.cy);
    m_windowRect.bottom += m_customRect.Height() + 2 * m_margin;
  }
  // Keep the pop-up on the screen; near the bottom it jumps above its parent.
  CRect screen = GetDisplay() ? GetDisplay()->ScreenRect() : CRect(0, 0, 1280, 1024);
  // The right edge is corrected before the left one, so a pop-up wider than the screen ends up at
  // the left edge.
  if (m_windowRect.right > screen.Width()) m_windowRect.OffsetRect(screen.Width() - m_windowRect.right, 0);
  if (m_windowRect.left < 0) m_windowRect.OffsetRect(-m_windowRect.left, 0);
  if (m_windowRect.bottom > screen.Height()) {
    CRect parentRect(0, 0, 0, 0);
    if (m_parent) m_parent->GetWindowRect(&parentRect);
    // For a pop-up that opened directly under its parent, this puts its bottom on the parent's
    // top: top 700, parent height 24 and own height 156 give 520 to 676, and the parent begins at
    // 676.
    m_windowRect.OffsetRect(0, -(parentRect.Height() + m_windowRect.Height()));
  }
  MoveWindow(m_windowRect.left, m_windowRect.top, m_windowRect.Width(), m_windowRect.Height());
}

void CColorGridPopup::CreateToolTips() {
  auto* tips = new CToolTipCtrl;
  // The pop-up works without tips: m_tips stays empty and PreTranslateMessage checks for that.
  if (!tips->Create(this)) {
    delete tips;
    return;
  }
  for (int i = 0; i < m_count; ++i) {
    char text[256] = {};
    g_textTable.Query(1, kFirstTipText + i, text);
    CRect r = GetCellRect(i);
    // Tool ids are one more than the cell index, which keeps 0 out of use.
    tips->AddTool(this, text, &r, static_cast<UINT>(i + 1));
  }
  m_tips.reset(tips);
}

// Sets the chosen cell for the starting colour. Without a default entry, kColorGridDefault is
// looked up like any other colour; a colour not in the table selects the custom entry if there is
// one, otherwise nothing.
void CColorGridPopup::FindColor(COLORREF colour) {
  if (colour == kColorGridDefault && HasDefault()) {
    m_chosen = kDefault;
    return;
  }
  for (int i = 0; i < m_count; ++i) {
    if (kTable[i] == colour) {
      m_chosen = i;
      return;
    }
  }
  m_chosen = HasCustom() ? kCustom : kNone;
}

// Client coordinates, and the counterpart of HitTest: a change to the layout must be made in both.
// With a margin of 2, cells of 18, 8 columns and no default entry, cell 10 is row 1, column 2, so
// left is 38 and top 20. An unknown cell gives an empty rectangle.
CRect CColorGridPopup::GetCellRect(int cell) const {
  if (cell == kCustom) return m_customRect;
  if (cell == kDefault) return m_defaultRect;
  if (cell < 0 || cell >= m_count) return CRect(0, 0, 0, 0);
  int row = cell / m_columns, column = cell % m_columns;
  int top = row * m_cellSize + m_margin + (HasDefault() ? m_margin + m_defaultRect.Height() : 0);
  int left = column * m_cellSize + m_margin;
  return CRect(left, top, left + m_cellSize, top + m_cellSize);
}

int CColorGridPopup::HitTest(CPoint client) const {
  if (HasCustom() && m_customRect.PtInRect(client)) return kCustom;
  if (HasDefault() && m_defaultRect.PtInRect(client)) return kDefault;
  int x = client.x - m_margin, y = client.y - m_margin;
  if (HasDefault()) y -= m_defaultRect.Height() + m_margin;
  // Must come before the division, which rounds toward zero: -1 / 18 is 0 and would hit the first
  // row or column.
  if (x < 0 || y < 0) return kNone;
  int row = y / m_cellSize, column = x / m_cellSize;
  // Without the column test, a point right of the grid would count as a cell of the next row.
  if (row >= m_rows || column >= m_columns) return kNone;
  int cell = row * m_columns + column;
  // The last row may have fewer cells than columns.
  return cell < m_count ? cell : kNone;
}

// The tip control learns of the mouse only through messages relayed to it.
BOOL CColorGridPopup::PreTranslateMessage(MSG* msg) {
  if (m_tips && msg->message >= WM_MOUSEMOVE && msg->message <= WM_MBUTTONUP) m_tips->RelayEvent(msg);
  return CWnd::PreTranslateMessage(msg);
}

// ---- keyboard walks

int CColorGridPopup::CellBelow() const {
  // Down runs from the grid to the custom entry, then the default entry, then cell 0, passing over
  // entries that are absent. With 40 cells in 8 columns, cell 38 leads to 46, past the last cell
  // 39, and so leaves the grid.
  if (m_hot == kDefault) return 0;
  if (m_hot == kCustom) return HasDefault() ? kDefault : 0;
  int next = m_hot < 0 ? 0 : m_hot + m_columns;
  if (m_hot >= 0 && next > LastCell()) return HasCustom() ? kCustom : HasDefault() ? kDefault : 0;
  return next;
}

int CColorGridPopup::CellAbove() const {
  if (m_hot == kDefault) return HasCustom() ? kCustom : LastCell();
  if (m_hot == kCustom) return LastCell();
  // Cells of the first row, and no hot cell at all, fall through to the next line. The column is
  // not kept when the walk wraps round.
  if (m_hot >= m_columns) return m_hot - m_columns;
  return HasDefault() ? kDefault : HasCustom() ? kCustom : LastCell();
}

// Takes the same ring as CellBelow, but one cell at a time, so the end of a row continues at the
// start of the next.
int CColorGridPopup::CellRight() const {
  if (m_hot == kDefault) return 0;
  if (m_hot == kCustom) return HasDefault() ? kDefault : 0;
  if (m_hot < 0) return 0;
  if (m_hot + 1 > LastCell()) return HasCustom() ? kCustom : HasDefault() ? kDefault : 0;
  return m_hot + 1;
}

int CColorGridPopup::CellLeft() const {
  if (m_hot == kDefault) return HasCustom() ? kCustom : LastCell();
  if (m_hot == kCustom) return LastCell();
  // Cell 0 and the state with no hot cell both leave the grid here.
  if (m_hot > 0) return m_hot - 1;
  return HasDefault() ? kDefault : HasCustom() ? kCustom : LastCell();
}

void CColorGridPopup::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  switch (ch) {
    case VK_DOWN: ChangeHotCell(CellBelow()); return;
    case VK_UP: ChangeHotCell(CellAbove()); return;
    case VK_RIGHT: ChangeHotCell(CellRight()); return;
    case VK_LEFT: ChangeHotCell(CellLeft()); return;
    case VK_RETURN:
    // The hot cell decides what is sent, not the chosen one; if no cell was ever hot, the starting
    // colour goes back to the parent.
    case VK_SPACE: EndSelection(WM_COLORGRID_CHOSEN); return;
    case VK_ESCAPE:
      m_colour = m_initial;
      EndSelection(WM_COLORGRID_CANCEL);
      return;
    default: CWnd::OnKeyDown(ch, repeat, flags);
  }
}

// ---- mouse

void CColorGridPopup::OnMouseMove(UINT flags, CPoint p) {
  int cell = HitTest(p);
  // Over a gap or outside the window the last hot cell stays hot.
  if (cell == kNone) {
    CWnd::OnMouseMove(flags, p);
    return;
  }
  // Without this test the parent would get a WM_COLORGRID_HOT for each small move inside one cell.
  if (cell != m_hot) ChangeHotCell(cell);
}

void CColorGridPopup::OnLButtonDown(UINT flags, CPoint p) {
  int cell = HitTest(p);
  if (cell == kNone) {
    CWnd::OnLButtonDown(flags, p);
    return;
  }
  // The old cell has to be invalidated before m_chosen changes, or its mark would stay on the
  // screen.
  InvalidateCell(m_chosen);
  m_chosen = cell;
  InvalidateCell(cell);
  ChangeHotCell(cell);
}

void CColorGridPopup::OnLButtonUp(UINT flags, CPoint p) {
  (void)flags;
  CPoint screen = p;
  ClientToScreen(&screen);
  CRect r;
  GetWindowRect(&r);
  // The whole window counts, not just its cells: a release on a margin confirms the colour that
  // was last hot.
  EndSelection(r.PtInRect(screen) ? WM_COLORGRID_CHOSEN : WM_COLORGRID_CANCEL);
}

// Moves the highlight and lets the parent preview the colour. The custom entry has no colour yet,
// so the parent is sent the starting one, and m_colour is left for EndSelection to settle.
void CColorGridPopup::ChangeHotCell(int cell) {
  if (cell >= m_count) cell = kCustom;
  InvalidateCell(m_hot);
  m_hot = cell;
  InvalidateCell(m_hot);
  if (cell == kCustom) {
    if (m_parent) m_parent->SendMessage(WM_COLORGRID_HOT, m_initial, 0);
    return;
  }
  m_colour = cell == kDefault ? kColorGridDefault : GetColor(cell);
  if (m_parent) m_parent->SendMessage(WM_COLORGRID_HOT, m_colour, 0);
}

void CColorGridPopup::EndSelection(UINT message) {
  if (m_ended) return;
  // Set before anything else because the dialog and DestroyWindow can bring activation messages
  // that lead back here; the parent is thus told of one ending only.
  m_ended = true;
  ::ReleaseCapture();
  if (message != WM_COLORGRID_CANCEL && m_hot == kCustom) {
    CColorDialog dialog(m_initial, 0, m_parent);
    // Cancelling the colour dialog falls back to the starting colour, but the parent still gets
    // the message passed in, not WM_COLORGRID_CANCEL.
    m_colour = dialog.DoModal() == IDOK ? dialog.GetColor() : m_initial;
  }
  if (message == WM_COLORGRID_CANCEL) m_colour = m_initial;
  // Sent, not posted, and before DestroyWindow, so the parent handles the result while the pop-up
  // still exists.
  if (m_parent) m_parent->SendMessage(message, m_colour, 0);
  DestroyWindow();
}

// Gives the mouse back but does not end the selection; losing activation to another application
// does that, in OnActivateApp.
void CColorGridPopup::OnKillFocus(CWnd* next) {
  CWnd::OnKillFocus(next);
  ::ReleaseCapture();
}

LRESULT CColorGridPopup::OnActivateApp(WPARAM active, LPARAM) {
  if (!active) EndSelection(WM_COLORGRID_CANCEL);
  return 0;
}

LRESULT CColorGridPopup::OnQueryNewPalette(WPARAM, LPARAM) {
  Invalidate();
  return 1;
}

LRESULT CColorGridPopup::OnPaletteChanged(WPARAM changer, LPARAM) {
  // A change made by this window itself needs no repaint.
  if (reinterpret_cast<HWND>(changer) != m_hWnd) Invalidate();
  return 0;
}

// ---- painting

void CColorGridPopup::InvalidateCell(int cell) {
  // No erase is asked for, since DrawCell fills the background of the cell itself.
  if (cell == kNone || !m_hWnd) return;
  CRect r = GetCellRect(cell);
  InvalidateRect(&r, FALSE);
}

// The hot look wins over the chosen one: a hot cell is raised on a plain face, a cell that is only
// chosen is sunken on the check pattern. Both frames use the same two colours in opposite order.
void CColorGridPopup::DrawCell(CDC& dc, int cell) {
  CRect r = GetCellRect(cell);
  COLORREF face = GetSysColor(COLOR_3DFACE), shadow = GetSysColor(COLOR_3DSHADOW);
  COLORREF light = GetSysColor(COLOR_3DHIGHLIGHT);
  CRect state = r;
  if (cell == kCustom) {
    // An etched line over the cell, then the cell below it.
    dc.FillSolidRect(r.left + 2 * m_margin, r.top, r.Width() - 4 * m_margin, 1, shadow);
    dc.FillSolidRect(r.left + 2 * m_margin, r.top + 1, r.Width() - 4 * m_margin, 1, light);
    // The custom entry's face begins two margins below its rectangle, which leaves room for the
    // etched line.
    state = CRect(r.left, r.top + 2 * m_margin, r.right, r.bottom);
    dc.FillSolidRect(&state, face);
    state.DeflateRect(1, 1);
  }
  // The chosen cell's background is a check pattern (drawn here as a dither of the
  // face and its highlight), the others the face colour.
  bool chosenBack = cell == m_chosen && cell != m_hot;
  dc.FillSolidRect(&state, face);
  if (chosenBack) {
    for (int y = state.top; y < state.bottom; ++y) {
      // Odd rows start one pixel further right, which turns the stripes into a check pattern.
      for (int x = state.left + ((y - state.top) & 1); x < state.right; x += 2) dc.SetPixel(x, y, light);
    }
  }
  if (cell == m_hot) dc.Draw3dRect(&state, light, shadow);
  else if (cell == m_chosen) dc.Draw3dRect(&state, shadow, light);

  if (cell >= 0) {
    CRect swatch = r;
    swatch.DeflateRect(m_margin + 1, m_margin + 1);
    dc.FillSolidRect(&swatch, GetColor(cell));
    CBrush outline;
    outline.CreateSolidBrush(shadow);
    dc.FrameRect(&swatch, &outline);
    // Colour cells carry no text; the rest is for the default and custom entries.
    return;
  }
  if (cell == kDefault) {
    CRect inner = r;
    inner.DeflateRect(2 * m_margin + 1, 2 * m_margin + 1);
    CBrush outline;
    outline.CreateSolidBrush(shadow);
    dc.FrameRect(&inner, &outline);
  }
  CFont* old = dc.SelectObject(&m_font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
  const CString& text = cell == kDefault ? m_defaultText : m_customText;
  dc.DrawText(text, &state, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // Puts the old font back so that m_font is not left selected in the DC.
  dc.SelectObject(old);
}

void CColorGridPopup::OnPaint() {
  CPaintDC dc(this);
  if (HasDefault()) DrawCell(dc, kDefault);
  for (int i = 0; i < m_count; ++i) DrawCell(dc, i);
  if (HasCustom()) DrawCell(dc, kCustom);
  CRect client;
  GetClientRect(&client);
  // The frame comes last so that no cell can paint over it.
  dc.Draw3dRect(&client, GetSysColor(COLOR_3DHIGHLIGHT), GetSysColor(COLOR_3DSHADOW));
}
