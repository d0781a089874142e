// The customise sheet and its tool-bar page.
#include "shell/CustomizeSheet.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "base/Folders.h"
#include "base/TextTable.h"
#include "platform/gdi/DC.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Frame.h"
#include "shell/AttrSheet.h"

namespace {

constexpr int kFontHeight = -12;
constexpr int kTabTextBytes = 100;
constexpr UINT kPoolId = 0xE800;
constexpr DWORD kPoolStyle = 0x50402834;
constexpr UINT kFirstNewBarId = 31136;

std::string MainIni() { return std::string(g_folders.Path(CDataFolders::kProgram)) + "/Main.ini"; }

// Separators count as buttons here, so the indexes used with ButtonOf and GetItemRect include
// them.
int ButtonCount(CToolBar& bar) { return static_cast<int>(bar.SendMessage(TB_BUTTONCOUNT, 0, 0)); }

// The structure starts as zeros, so if the bar gives no answer the result has command 0, which
// PoolButton passes over like a separator.
TBBUTTON ButtonOf(CToolBar& bar, int index) {
  TBBUTTON b{};
  bar.SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b));
  return b;
}

bool HoldsCommand(CToolBar& bar, int command) {
  for (int i = 0, n = ButtonCount(bar); i < n; ++i)
    if (ButtonOf(bar, i).idCommand == command) return true;
  return false;
}

}  // namespace

// ---- CCustomizeSheet

CCustomizeSheet::CCustomizeSheet(const char* caption, CWnd* parent) : CPropertySheet(caption, parent) {}

// The base class runs first because it creates the tab control that is given a font and texts
// here.
BOOL CCustomizeSheet::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  if (MakeFontOfHeight(this, m_font, kFontHeight)) {
    SetFont(&m_font);
    GetTabControl()->SetFont(&m_font);
  }
  const int allTabs[] = {kToolBarTab, kContextTab};
  // With the context page alone, the pointer starts at the second entry, so tab 0 gets the context
  // page's text.
  const int* tabs = m_contextPageOnly ? allTabs + 1 : allTabs;
  const int tabCount = m_contextPageOnly ? 1 : 2;
  for (int i = 0; i < tabCount && i < GetTabControl()->GetItemCount(); ++i) {
    char text[kTabTextBytes] = {};
    // A text longer than 99 bytes is cut to fit. It is passed as an argument and not as the
    // format, so a percent sign in it is shown as it stands.
    std::snprintf(text, sizeof text, "%s", AfxLoadText(tabs[i]).GetString());
    GetTabControl()->SetItemText(i, text);
  }
  SetTitle(AfxLoadText(kTitle).GetString());
  return FALSE;
}

// ---- CToolBarPage

IMPLEMENT_DYNAMIC(CToolBarPage, CPropertyPage)

BEGIN_MESSAGE_MAP(CToolBarPage, CPropertyPage)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_BN_CLICKED(CToolBarPage::kLargeIcons, OnLargeIcons)
  ON_BN_CLICKED(CToolBarPage::kReset, OnResetLayout)
END_MESSAGE_MAP()

CToolBarPage::CToolBarPage(CToolBarHost& frame) : CPropertyPage(IDD), m_frame(frame) {}

// The page owns the pool bar. Its window may already have gone with the page's, so it is destroyed
// only if still there, and the object is deleted in both cases.
CToolBarPage::~CToolBarPage() {
  if (m_pool != nullptr) {
    if (m_pool->m_hWnd != nullptr) m_pool->DestroyWindow();
    delete m_pool;
  }
}

// Sets up the pool, a hidden tool bar used as the store of buttons the user can drag. OnPaint and
// the hit tests read the buttons from it, so m_poolCount is taken only after its resource is
// loaded.
BOOL CToolBarPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  MakeFontOfHeight(this, m_font, kFontHeight);
  m_mode = m_frame.CustomizedMode();
  m_largeIcons = GetPrivateProfileInt("ToolBars", "LargeIcon", 0, MainIni().c_str()) != 0 ? 1 : 0;
  CheckDlgButton(kLargeIcons, m_largeIcons != 0 ? BST_CHECKED : BST_UNCHECKED);
  m_pool = new CFrameToolBar;
  m_pool->SetImages(&m_frame.GetToolImages());
  // The page paints the pool's buttons itself: the bar holds them and stays hidden.
  if (!m_pool->CreateEx(this, 0, kPoolStyle & ~WS_VISIBLE, CRect(0, 0, 0, 0), kPoolId) ||
      !m_pool->LoadToolBar(m_frame.PoolResource(m_mode))) {
    return -1;
  }
  m_pool->m_largeIcons = 0;
  m_pool->SetMode(m_mode);
  m_poolCount = ButtonCount(*m_pool);
  m_dragCursor = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kDragCursor));
  const struct {
    int id;
    int text;
  } texts[] = {{1101, 81400}, {1102, 81401}, {kLargeIcons, 81402}, {kReset, 81403}};
  for (const auto& t : texts)
    if (CWnd* w = GetDlgItem(t.id)) w->SetWindowText(AfxLoadText(t.text).GetString());
  SetDlgItemText(kCommandLabel, "");
  if (m_font.GetSafeHandle() != nullptr) {
    SetFont(&m_font);
    SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetSafeHandle()), TRUE, FALSE);
  }
  return TRUE;
}

BOOL CToolBarPage::OnSetActive() {
  // With the capture, presses and moves over the frame's tool bars, outside this page, also arrive
  // here. Without it no button could be picked up from a bar or followed to one.
  SetCapture();
  return CPropertyPage::OnSetActive();
}

// The capture is given up so that the mouse works normally on the page shown next.
BOOL CToolBarPage::OnKillActive() {
  ::ReleaseCapture();
  return CPropertyPage::OnKillActive();
}

BOOL CToolBarPage::OnApply() {
  // The drops have already changed the bars themselves; applying only has them saved.
  m_frame.SaveToolBars();
  return CPropertyPage::OnApply();
}

// Needed after anything that ends the capture, such as a message box or a press passed on to a
// check box. Until it is taken again, the page gets no mouse messages from over the bars.
void CToolBarPage::TakeCapture() {
  if (m_hWnd != nullptr) SetCapture();
}

// Positions count only real commands, while the bar's indexes include separators. In a pool of a
// button, a separator and a button, position 1 is index 2. The false returned past the last
// command is what ends the loops in OnPaint and PoolPositionAt.
bool CToolBarPage::PoolButton(int position, TBBUTTON* out) const {
  if (m_pool == nullptr || position < 0) return false;
  for (int i = 0, seen = 0; i < m_poolCount; ++i) {
    const TBBUTTON b = ButtonOf(*m_pool, i);
    if (b.idCommand == 0 || (b.fsStyle & TBSTYLE_SEP) != 0) continue;
    if (seen++ == position) {
      *out = b;
      return true;
    }
  }
  return false;
}

// The first real button gives the size for the whole grid, since separators are narrower. 23 by 23
// stands in when the pool has none.
CSize CToolBarPage::PoolButtonSize() const {
  if (m_pool != nullptr)
    for (int i = 0; i < m_poolCount; ++i)
      if (m_pool->GetItemID(i) != 0) return m_pool->GetItemSize(i);
  return CSize(23, 23);
}

// The cell starts 3 pixels left of and above its grid point, and OnPaint draws the image 3 pixels
// inside the cell, so the image lands on the grid point. With buttons 23 wide, the first cell runs
// from kPoolX - 3 to kPoolX + 20. Painting and hit testing both use this rectangle and must keep
// doing so.
CRect CToolBarPage::PoolHitRect(int p) const {
  const CSize size = PoolButtonSize();
  const int w = size.cx, h = size.cy;
  const int x = kPoolX + (p % kPoolColumns) * w;
  const int y = kPoolY + (p / kPoolColumns) * (h + kRowGap);
  return CRect(x - 3, y - 3, x - 3 + w, y - 3 + h);
}

int CToolBarPage::PoolPositionAt(CPoint client) const {
  TBBUTTON b;
  for (int p = 0; PoolButton(p, &b); ++p)
    if (PoolHitRect(p).PtInRect(client)) return p;
  return -1;
}

void CToolBarPage::OnPaint() {
  CPaintDC dc(this);
  if (m_pool == nullptr) return;
  const CCommandImages& images = m_frame.GetToolImages();
  TBBUTTON b;
  for (int p = 0; PoolButton(p, &b); ++p) {
    const CRect r = PoolHitRect(p);
    const int image = images.IndexOf(static_cast<UINT>(b.idCommand));
    // A command without an image leaves its cell blank, but the cell keeps its place and still
    // answers the hit test.
    if (image >= 0) images.m_images.Draw(&dc, image, CPoint(r.left + 3, r.top + 3), ILD_NORMAL);
  }
}

// Returns the first shown bar in the frame's list whose window, borders included, holds the point.
// The point is in screen coordinates.
CFrameToolBar* CToolBarPage::BarAt(CPoint screen) const {
  for (CFrameToolBar* bar : m_frame.GetToolBarList()) {
    if (bar->m_hWnd == nullptr || !bar->IsWindowVisible()) continue;
    CRect r;
    bar->GetWindowRect(&r);
    if (r.PtInRect(screen)) return bar;
  }
  return nullptr;
}

// Finds the gap nearest to the point and the rectangle to mark it with. For button 2 spanning 46
// to 69, the middle is 46 + 11 = 57: x = 50 gives index 2 with the mark at 46, x = 60 gives index
// 3 with the mark at 69. Over no button the result is -1 and the mark is empty.
int CToolBarPage::InsertionIndex(CToolBar& bar, CPoint screen, CRect* mark) {
  CPoint c = screen;
  bar.ScreenToClient(&c);
  mark->SetRectEmpty();
  for (int i = 0, n = ButtonCount(bar); i < n; ++i) {
    CRect r;
    bar.GetItemRect(i, &r);
    if (!r.PtInRect(c)) continue;
    const bool left = c.x < r.left + r.Width() / 2;
    const int edge = left ? r.left : r.right;
    mark->SetRect(edge - kMarkWidth / 2, r.top, edge + kMarkWidth / 2, r.bottom);
    return left ? i : i + 1;
  }
  return -1;
}

void CToolBarPage::OnLButtonDown(UINT flags, CPoint point) {
  (void)flags;
  // Under the capture the point is relative to this page even when the mouse is over another
  // window. Press, Move and Release therefore work in screen coordinates, the one system the page
  // and the bars share.
  ClientToScreen(&point);
  Press(point);
}

void CToolBarPage::OnMouseMove(UINT flags, CPoint point) {
  (void)flags;
  ClientToScreen(&point);
  Move(point);
}

void CToolBarPage::OnLButtonUp(UINT flags, CPoint point) {
  (void)flags;
  ClientToScreen(&point);
  Release(point);
}

bool CToolBarPage::OnPage(HWND window) const {
  // The group box over the buttons is a child of the page: the page's as well.
  return window != nullptr && (window == m_hWnd || ::IsChild(m_hWnd, window));
}

// Decides what a press means: a pool button starts a copy, a control of the sheet gets the press
// passed on, and a button on a tool bar starts a move. Old drag state is cleared first, so a press
// that hits nothing leaves no drag running.
void CToolBarPage::Press(CPoint screen) {
  m_dragging = false;
  m_moving = false;
  m_sourceBar = nullptr;
  m_sourceIndex = -1;
  // The capture sends the press here whatever lies under it, so the window really under the mouse
  // has to be looked up.
  HWND under = ::WindowFromPoint(screen);
  CPropertySheet* sheet = GetSheet();
  if (OnPage(under)) {
    CPoint c = screen;
    ScreenToClient(&c);
    const int p = PoolPositionAt(c);
    // m_sourceBar stays null for a button from the pool, which is how Release knows there is no
    // bar to take it from.
    if (p >= 0 && PoolButton(p, &m_dragged)) {
      m_dragging = true;
      if (m_dragCursor != nullptr) ::SetCursor(m_dragCursor);
      return;
    }
    // Off the buttons a press reaches the page's own controls.
    if (under == m_hWnd) return;
  }
  // Because the page holds the capture, the sheet's controls wouldn't get this press on their own.
  // It is sent to the window under the mouse with the point in that window's coordinates, and the
  // return keeps a tool bar behind the sheet from being picked instead.
  if (sheet != nullptr && sheet->m_hWnd != nullptr && under != nullptr &&
      (under == sheet->m_hWnd || ::IsChild(sheet->m_hWnd, under))) {
    // The press belongs to the sheet's own controls (tabs, buttons, check box).
    POINT c = screen;
    ::ScreenToClient(under, &c);
    ::SendMessage(under, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
    return;
  }
  if (CFrameToolBar* bar = BarAt(screen)) {
    CPoint c = screen;
    bar->ScreenToClient(&c);
    for (int i = 0, n = ButtonCount(*bar); i < n; ++i) {
      CRect r;
      bar->GetItemRect(i, &r);
      if (!r.PtInRect(c)) continue;
      m_sourceBar = bar;
      m_sourceIndex = i;
      // The button is copied now because Release deletes it from the bar before inserting it
      // elsewhere. Separators are not skipped, so they can be dragged as well.
      m_dragged = ButtonOf(*bar, i);
      m_dragging = true;
      if (m_dragCursor != nullptr) ::SetCursor(m_dragCursor);
      break;
    }
  }
}

// Draws an upright two pixels wide with a bar two pixels thick at the top and bottom, straight
// onto the tool bar's window. Nothing remembers it there, so EraseMark removes it by having the
// bar repaint.
void CToolBarPage::DrawMark(CFrameToolBar* bar, const CRect& mark) {
  CClientDC dc(bar);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* old = dc.SelectObject(&pen);
  const int centre = mark.left + mark.Width() / 2;
  for (int d = 0; d < 2; ++d) {
    dc.MoveTo(centre + d, mark.top);
    dc.LineTo(centre + d, mark.bottom);
    dc.MoveTo(mark.left, mark.top + d);
    dc.LineTo(mark.right, mark.top + d);
    dc.MoveTo(mark.left, mark.bottom - 1 - d);
    dc.LineTo(mark.right, mark.bottom - 1 - d);
  }
  // The pen is destroyed when the method ends and must not still be selected in the device context
  // then.
  dc.SelectObject(old);
}

void CToolBarPage::EraseMark() {
  if (m_markBar != nullptr && m_markBar->m_hWnd != nullptr && !m_mark.IsRectEmpty()) {
    CRect r = m_mark;
    r.InflateRect(1, 1);
    // The repaint happens at once, so the old mark is gone before Move draws the next one.
    m_markBar->RedrawWindow(&r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  m_markBar = nullptr;
  m_mark.SetRectEmpty();
}

void CToolBarPage::Move(CPoint screen) {
  const HWND under = ::WindowFromPoint(screen);
  // Without a drag the page only shows the tip of the pool button under the mouse, or an empty
  // text between buttons.
  if (!m_dragging) {
    if (OnPage(under)) {
      CPoint c = screen;
      ScreenToClient(&c);
      TBBUTTON b;
      CString text;
      const int p = PoolPositionAt(c);
      if (p >= 0 && PoolButton(p, &b)) m_frame.GetCommandTip(static_cast<UINT>(b.idCommand), text);
      CString shown;
      GetDlgItemText(kCommandLabel, shown);
      // Setting the text only when it differs spares the label a repaint on every mouse move.
      if (shown != text) SetDlgItemText(kCommandLabel, text);
    }
    return;
  }
  CFrameToolBar* bar = BarAt(screen);
  if (bar == nullptr) {
    EraseMark();
    return;
  }
  CRect mark;
  if (InsertionIndex(*bar, screen, &mark) < 0 && mark.IsRectEmpty()) return;
  // Moves within the same half of a button give the same mark, which is left alone and so doesn't
  // flicker.
  if (bar == m_markBar && mark == m_mark) return;
  EraseMark();
  DrawMark(bar, mark);
  m_markBar = bar;
  m_mark = mark;
}

// A floating bar sits in a small frame of its own, which has to be laid out in place of the main
// one.
void CToolBarPage::LayOut(CFrameToolBar* bar) {
  if (bar->IsFloating()) {
    if (CFrameWnd* mini = bar->GetParentFrame()) mini->RecalcLayout();
  } else {
    bar->Invalidate();
    m_frame.ToolBarFrame().RecalcLayout();
  }
}

// The bar leaves the frame's list before its window is destroyed, so later walks over the list
// don't meet it.
void CToolBarPage::CloseEmptyBar(CFrameToolBar* bar) {
  m_frame.ForgetToolBar(bar);
  bar->m_frameOwned = 1;
  if (bar->IsFloating()) {
    CFrameWnd* mini = bar->GetParentFrame();
    // Destroying the small frame takes the bar's window with it, hence the return. The comparison
    // with the main frame makes sure that one is never destroyed here.
    if (mini != nullptr && mini != &m_frame.ToolBarFrame()) {
      mini->ShowWindow(SW_HIDE);
      mini->DestroyWindow();
      m_frame.ToolBarFrame().RecalcLayout();
      return;
    }
  }
  bar->DestroyWindow();
  m_frame.ToolBarFrame().RecalcLayout();
}

// Makes a bar holding just the dragged button. The bar is loaded with the whole pool, docked at
// the top and then emptied before the button goes in. Only after that is it moved to the drop
// point, because its size is needed to place it.
void CToolBarPage::MakeNewBar(CPoint screen) {
  auto* bar = new CFrameToolBar;
  bar->m_frameOwned = 1;
  bar->m_mode = m_mode;
  bar->m_largeIcons = m_largeIcons != 0 ? 1 : 0;
  bar->m_pFrame = &m_frame;
  bar->SetImages(&m_frame.GetToolImages());
  const UINT id = kFirstNewBarId + static_cast<UINT>(m_frame.GetToolBarList().size());
  const DWORD style =
      WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC | CBRS_ALIGN_TOP;
  if (!bar->CreateEx(&m_frame.ToolBarFrame(), 0, style, CRect(0, 0, 0, 0), id)) {
    delete bar;
    return;
  }
  m_frame.GetToolBarList().push_back(bar);
  if (!bar->LoadToolBar(m_frame.PoolResource(m_mode))) {
    bar->DestroyWindow();
    return;
  }
  bar->SetMode(m_mode);
  bar->EnableDocking(CBRS_ALIGN_ANY);
  m_frame.ToolBarFrame().DockControlBar(bar, AFX_IDW_DOCKBAR_TOP);
  bar->RemoveAllButtons();
  TBBUTTON b = m_dragged;
  bar->SendMessage(TB_INSERTBUTTON, 0, reinterpret_cast<LPARAM>(&b));
  // Docked into the band of the docked bar under the point, else floating there.
  for (CFrameToolBar* other : m_frame.GetToolBarList()) {
    if (other == bar || other->m_hWnd == nullptr || !other->IsWindowVisible() || other->IsFloating()) continue;
    CDockBar* dock = other->GetDockBar();
    if (dock == nullptr) continue;
    CRect r;
    other->GetWindowRect(&r);
    const bool horz = other->IsHorz() != FALSE;
    // Only the position across the band counts. For a horizontal bar between y = 60 and y = 86, a
    // drop at y = 70 joins its band however far left or right it falls.
    if (horz ? (screen.y < r.top || screen.y >= r.bottom) : (screen.x < r.left || screen.x >= r.right)) continue;
    CRect at;
    bar->GetWindowRect(&at);
    const CSize size = at.Size();
    // The new bar is centred on the point along the band and lined up with the other bar across
    // it. A bar 40 wide dropped at x = 300 runs from 280 to 320.
    if (horz) at = CRect(screen.x - size.cx / 2, r.top, screen.x - size.cx / 2 + size.cx, r.top + size.cy);
    else at = CRect(r.left, screen.y - size.cy / 2, r.left + size.cx, screen.y - size.cy / 2 + size.cy);
    m_frame.ToolBarFrame().DockControlBar(bar, static_cast<UINT>(dock->GetDlgCtrlID()), &at);
    m_frame.ToolBarFrame().RecalcLayout();
    return;
  }
  m_frame.ToolBarFrame().FloatControlBar(bar, screen, CBRS_ALIGN_TOP);
}

// Ends a drag in one of three ways: on the page the button is removed from its bar, on another bar
// it is inserted, and anywhere else it gets a new bar. A pool button dropped on the page changes
// nothing. A source bar left with no buttons is closed.
void CToolBarPage::Release(CPoint screen) {
  if (!m_dragging) return;
  EraseMark();
  // The button leaves its bar first, so a move within one bar is no duplicate.
  CFrameToolBar* source = m_sourceBar;
  if (source != nullptr) source->SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(m_sourceIndex), 0);
  CRect page;
  GetWindowRect(&page);
  CFrameToolBar* target = page.PtInRect(screen) ? nullptr : BarAt(screen);
  if (page.PtInRect(screen)) {
    if (source != nullptr) {
      if (ButtonCount(*source) == 0) CloseEmptyBar(source);
      else LayOut(source);
    }
  } else if (target != nullptr) {
    if (HoldsCommand(*target, m_dragged.idCommand)) {
      // The target keeps its buttons; so does the source (a drop that is refused
      // loses no button).
      if (source != nullptr) source->SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(m_sourceIndex),
                                                 reinterpret_cast<LPARAM>(&m_dragged));
      AfxMessageBox(AfxLoadText(kTextDuplicate), MB_OK);
      TakeCapture();
    } else {
      CRect mark;
      const int index = InsertionIndex(*target, screen, &mark);
      TBBUTTON b = m_dragged;
      target->SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b));
      LayOut(target);
      // When source and target are the same bar, it has just been laid out and holds the button
      // again, so it can't be empty.
      if (source != nullptr && source != target) {
        if (ButtonCount(*source) == 0) CloseEmptyBar(source);
        else LayOut(source);
      }
    }
  } else {
    MakeNewBar(screen);
    if (source != nullptr) {
      if (ButtonCount(*source) == 0) CloseEmptyBar(source);
      else LayOut(source);
    }
  }
  m_dragging = false;
  m_sourceBar = nullptr;
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void CToolBarPage::OnLargeIcons() {
  // The page switches its own flag and then sets the box to match, so the two can't drift apart.
  // The change reaches the bars and the settings file at once, without waiting for Apply.
  m_largeIcons = m_largeIcons != 0 ? 0 : 1;
  CheckDlgButton(kLargeIcons, m_largeIcons != 0 ? BST_CHECKED : BST_UNCHECKED);
  for (CFrameToolBar* bar : m_frame.GetToolBarList()) {
    bar->m_largeIcons = m_largeIcons != 0 ? 1 : 0;
    bar->SetMode(bar->GetMode());
  }
  m_frame.ToolBarFrame().RecalcLayout();
  WritePrivateProfileString("ToolBars", "LargeIcon", m_largeIcons != 0 ? "1" : "0", MainIni().c_str());
  TakeCapture();
}

// Answering yes only writes two settings; the bars on screen and m_largeIcons stay as they are
// here. The capture is taken again after either answer, since the message box ended it.
void CToolBarPage::OnResetLayout() {
  CString text = AfxLoadText(kTextReset);
  text += "\n";
  text += AfxLoadText(kTextResetAsk);
  if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES) {
    const std::string ini = MainIni();
    WritePrivateProfileString("ToolBars", "LargeIcon", "1", ini.c_str());
    WritePrivateProfileString("ToolBars", "ResetAll", "1", ini.c_str());
  }
  TakeCapture();
}
