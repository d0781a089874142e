/*
 * Runs a strip of tabs over a stack of views, hosts the project tree in the first tab, and fills a
 * small properties dialog. Painting also measures: it records where each tab begins and ends, and
 * hit testing reads those numbers, so a click can find a tab once the strip has been painted. A
 * click passes through the hit test to the selection, which swaps the views, tells both of them
 * and the module frame, and has the strip redrawn. Layout runs from a message, posted at creation
 * and again from an idle turn that finds the frame's free area changed.
 */
#include "files/ExplorFrame.h"

#include <cstring>

#include "files/ProjectView.h"
#include "files/TuvoDoc.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/ResourceText.h"
#include "platform/ui/Window.h"
#include "shell/InfoDB.h"
#include "shell/SystemFont.h"

namespace {

void MakeFont(CFont& font, int height) { MakeModuleFont(font, height); }

}  // namespace

// Takes over the system font's whole description and changes the height alone, so weight and
// character set carry over. A positive height is a cell height and a negative one a character
// height: the tabs ask for 12, the properties dialog for -12.
void MakeModuleFont(CFont& font, int height) {
  LOGFONT lf{};
  if (g_systemFont.GetSafeHandle() != nullptr) g_systemFont.GetLogFont(&lf);
  lf.lfHeight = height;
  // The CFont may already hold a font; that one has to go before a new handle can be attached.
  font.DeleteObject();
  font.CreateFontIndirect(&lf);
}

// ---- tab window

BEGIN_MESSAGE_MAP(CTabWnd, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(WM_TABWND_LAYOUT, OnLayout)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CTabWnd::CTabWnd() {
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  m_black.CreateSolidBrush(RGB(0, 0, 0));
  m_face.CreateSolidBrush(kFace);
  m_text.CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
  m_highlight1.CreatePen(PS_SOLID, 1, highlight);
  m_highlight2.CreatePen(PS_SOLID, 2, highlight);
  m_black1.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  m_face1.CreatePen(PS_SOLID, 1, kFace);
  m_faceClear.CreatePen(PS_SOLID, 1, kFace);
  m_face2.CreatePen(PS_SOLID, 2, kFace);
}

CTabWnd::~CTabWnd() = default;

// The style argument is ignored. The window starts with an empty rectangle and gets its real size
// when the posted layout message is handled.
BOOL CTabWnd::Create(DWORD, CWnd* parent, UINT id) {
  MakeFont(m_fontCurrent, 12);
  MakeFont(m_fontOther, 12);
  if (!CWnd::Create(nullptr, "QuorinTabWnd", WS_CHILD | WS_VISIBLE, CRect(), parent, id)) return FALSE;
  PostMessage(WM_TABWND_LAYOUT);
  return TRUE;
}

// Returns null when the class is no window or its window can't be made; no tab is added then.
// Before the first layout the client area is empty, so the rectangle computed here is provisional
// and OnLayout sets the lasting one.
CWnd* CTabWnd::AddTab(const char* caption, const CRuntimeClass* viewClass, CCreateContext* context) {
  CObject* object = AfxCreateObject(viewClass);
  auto* view = dynamic_cast<CWnd*>(object);
  if (view == nullptr) {
    delete object;
    return nullptr;
  }
  CRect client;
  GetClientRect(&client);
  const CRect place(2, 32, client.right - 2, client.bottom - 2);
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, place, this,
                    kFirstViewId + static_cast<UINT>(m_tabs.size()), context))
    return nullptr;  // a view whose window failed deleted itself
  Tab tab;
  tab.view = view;
  // At most 31 bytes are kept, which leaves room for the terminator in the 32-byte array; a null
  // caption becomes an empty one.
  CutTextAtCharacter(caption != nullptr ? caption : "", sizeof tab.caption - 1, tab.caption);
  m_tabs.push_back(tab);
  // m_current starts at 0, so the first tab is current without any SelectTab call and its view is
  // made active here. Later views wait disabled and hidden until they are selected.
  if (m_tabs.size() == 1) {
    if (CFrameWnd* frame = GetParentFrame(); frame != nullptr)
      if (auto* v = dynamic_cast<CView*>(view)) frame->SetActiveView(v, TRUE);
  } else {
    view->EnableWindow(FALSE);
    view->ShowWindow(SW_HIDE);
  }
  return view;
}

CWnd* CTabWnd::GetView(int index) const {
  return index >= 0 && index < static_cast<int>(m_tabs.size()) ? m_tabs[static_cast<size_t>(index)].view : nullptr;
}

// The accepted rows, 5 to 25, are those the tab outlines cover. Neighbours share their border
// column, and the lower index wins there: with tabs at 0 to 58 and 58 to 120, x = 58 gives tab 0.
int CTabWnd::HitTest(int x, int y) const {
  if (!(y > 4 && y < 26)) return -1;
  for (size_t i = 0; i < m_tabs.size(); ++i)
    if (m_tabs[i].left <= x && x <= m_tabs[i].right) return static_cast<int>(i);
  return -1;
}

// An index of -1, the hit test's miss, and the current index both leave everything as it is.
void CTabWnd::SelectTab(int index) {
  if (index == -1 || index == m_current || index >= static_cast<int>(m_tabs.size())) return;
  CWnd* left = m_tabs[static_cast<size_t>(m_current)].view;
  CWnd* chosen = m_tabs[static_cast<size_t>(index)].view;
  left->EnableWindow(FALSE);
  left->ShowWindow(SW_HIDE);
  // The flag in wParam tells a view its part: 0 for the one being left, 1 for the one chosen, with
  // the other view in lParam. The module frame gets the new index in between.
  left->SendMessage(WM_TABWND_CHANGED, 0, reinterpret_cast<LPARAM>(chosen));
  chosen->EnableWindow(TRUE);
  chosen->ShowWindow(SW_SHOW);
  chosen->SetFocus();
  if (CFrameWnd* frame = GetParentFrame(); frame != nullptr)
    if (auto* v = dynamic_cast<CView*>(chosen)) frame->SetActiveView(v, TRUE);
  // The module frame: the tab window's parent's parent's parent.
  HWND module = m_hWnd;
  // The steps lead to the explorer frame, its splitter and the module frame; a shorter chain ends
  // in null and nothing is sent.
  for (int i = 0; i < 3 && module != nullptr; ++i) module = ::GetParent(module);
  if (module != nullptr) ::SendMessage(module, WM_TABWND_CHANGED, static_cast<WPARAM>(index), 0);
  chosen->SendMessage(WM_TABWND_CHANGED, 1, reinterpret_cast<LPARAM>(left));
  // Set after the messages, so a handler that asks GetCurrent during the change still gets the old
  // index.
  m_current = index;
  const CRect strip(0, 0, 32000, kStripHeight);
  InvalidateRect(&strip, FALSE);
}

// Fills the strip alone, since the views cover the area below, and returns TRUE to keep the
// default erase away.
BOOL CTabWnd::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(0, 0, client.Width(), kStripHeight, kFace);
  return TRUE;
}

void CTabWnd::OnPaint() {
  CPaintDC dc(this);
  DrawStrip(&dc);
}

void CTabWnd::DrawStrip(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  const int width = client.Width(), height = client.Height();
  const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  // The etched edge along the top.
  dc->FillSolidRect(0, 0, width, 1, GetSysColor(COLOR_BTNSHADOW));
  dc->FillSolidRect(0, 1, width, 1, highlight);
  CRect outer(0, kStripHeight, width, height);
  dc->Draw3dRect(&outer, kFace, highlight);
  CRect inner(1, kStripHeight + 1, width - 1, height - 1);
  dc->Draw3dRect(&inner, RGB(0, 0, 0), GetSysColor(COLOR_3DLIGHT));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CPen* oldPen = dc->SelectObject(&m_highlight1);
  int x = 0;
  for (size_t i = 0; i < m_tabs.size(); ++i) {
    Tab& tab = m_tabs[i];
    const bool current = static_cast<int>(i) == m_current;
    CFont* oldFont = dc->SelectObject(current ? &m_fontCurrent : &m_fontOther);
    const CSize extent = dc->GetTextExtent(tab.caption, static_cast<int>(std::strlen(tab.caption)));
    const int tw = extent.cx, th = extent.cy;
    tab.left = x;
    // The line at row 25 is broken under the current tab, which makes it look joined to the page.
    // At x = 0 with a 40-pixel caption the light line runs up to 6 and goes on from 61.
    if (current) {
      dc->SelectObject(&m_face1);
      dc->MoveTo(0, 25);
      dc->LineTo(width, 25);
      dc->SelectObject(&m_highlight1);
      dc->MoveTo(0, 25);
      dc->LineTo(x + 6, 25);
      dc->MoveTo(x + 21 + tw, 25);
      dc->LineTo(width, 25);
    } else {
      dc->SelectObject(&m_faceClear);
      dc->MoveTo(x + 6, 25);
      dc->LineTo(x + 6, 5);
      dc->LineTo(x + 21 + tw, 5);
    }
    dc->SelectObject(&m_highlight1);
    dc->MoveTo(x + 6, 25);
    dc->LineTo(x + 6, 5);
    dc->LineTo(x + 21 + tw, 5);
    dc->SelectObject(&m_black1);
    dc->MoveTo(x + 21 + tw, 5);
    dc->LineTo(x + 21 + tw, 25);
    dc->MoveTo(x + 22 + tw, 5);
    dc->LineTo(x + 22 + tw, 25);
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    dc->TextOut(x + 14, 5 + (20 - th) / 2 + 1, tab.caption, static_cast<int>(std::strlen(tab.caption)));
    dc->SelectObject(oldFont);
    // The recorded width is smaller than the outline: a 40-pixel caption at 0 is drawn from 6 to
    // 62 but ends at 58, so the next outline starts at 64, just past this one.
    tab.right = tab.left + tw + 18;
    x = tab.right;
  }
  // The pens are members and must not stay selected in a context that outlives this call.
  dc->SelectObject(oldPen);
  dc->SetBkMode(oldMode);
}

void CTabWnd::OnLButtonUp(UINT, CPoint point) {
  SelectTab(HitTest(point.x, point.y));
  Default();
}

LRESULT CTabWnd::OnLayout(WPARAM, LPARAM) {
  m_layoutBusy = true;
  CWnd* frame = GetParent();
  if (frame != nullptr && frame->GetSafeHwnd() != nullptr) {
    CRect area;
    // TRUE makes this a query: the bars stay put and area receives the space they leave free.
    RepositionBars(frame, 0, 0xFFFF, AFX_IDW_PANE_FIRST, TRUE, &area);
    MoveWindow(&area);
    // Hidden views are sized too, so a tab change needs no layout of its own.
    for (Tab& tab : m_tabs)
      if (tab.view != nullptr && tab.view->GetSafeHwnd() != nullptr)
        tab.view->MoveWindow(0, 32, area.Width(), area.Height() - 30);
  }
  m_layoutBusy = false;
  return 0;
}

LRESULT CTabWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  if (m_layoutBusy) return 0;
  // Laid out again only when the frame's free area moved: a layout posted on every
  // idle turn would keep the message loop from ever being idle.
  CWnd* frame = GetParent();
  if (frame == nullptr || frame->GetSafeHwnd() == nullptr) return 0;
  CRect area, now;
  RepositionBars(frame, 0, 0xFFFF, AFX_IDW_PANE_FIRST, TRUE, &area);
  GetWindowRect(&now);
  // The window rectangle comes in screen coordinates, while area is in the frame's; they can be
  // compared only after this.
  frame->ScreenToClient(&now);
  const bool moved = area.left != now.left || area.top != now.top || area.right != now.right || area.bottom != now.bottom;
  if (moved) PostMessage(WM_TABWND_LAYOUT);
  return 0;
}

// ---- explorer frame

IMPLEMENT_DYNCREATE(CExplorFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CExplorFrame, CFrameWnd)
END_MESSAGE_MAP()

CExplorFrame::~CExplorFrame() {
  // Done while m_tabWnd is still a complete object, before the members are destroyed.
  if (m_tabWnd.GetSafeHwnd() != nullptr) m_tabWnd.DestroyWindow();
}

// A FALSE from here makes the frame's creation fail. m_projectView merely points at the view that
// the tab window holds.
BOOL CExplorFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  if (!m_tabWnd.Create(WS_CHILD | WS_VISIBLE, this, kTabWndId)) return FALSE;
  CWnd* view = m_tabWnd.AddTab(AfxLoadText(kCaptionText), RUNTIME_CLASS(CProjectView), context);
  m_projectView = dynamic_cast<CProjectView*>(view);
  return m_projectView != nullptr;
}

void CExplorFrame::ClearFileList() {
  // The explorer sits in the module frame's splitter.
  CWnd* splitter = GetParent();
  CWnd* module = splitter != nullptr ? splitter->GetParent() : nullptr;
  if (auto* frame = dynamic_cast<CTuvoFrame*>(module)) frame->ClearFileList();
}

// ---- properties dialog

CPropertiesDlg::CPropertiesDlg(CWnd* parent) : CDialog(IDD, parent) {}

// The strings have to be set before the dialog opens, as the base OnInitDialog runs this exchange
// to fill the controls.
void CPropertiesDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, kIdLocation, m_location);
  DDX_Text(dx, kIdTime, m_time);
  DDX_Text(dx, kIdType, m_type);
}

BOOL CPropertiesDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The controls use this font without owning it, so it is a member and lives as long as the
  // dialog object.
  MakeFont(m_font, -12);
  const struct {
    int id;
    int text;
  } labels[] = {{kIdPosLabel, 80020}, {kIdTypeLabel, 80026}, {kIdTimeLabel, 80018}};
  for (const auto& label : labels) {
    SetDlgItemText(label.id, AfxLoadText(label.text) + ":");
    if (CWnd* w = GetDlgItem(label.id)) w->SetFont(&m_font);
  }
  SetDlgItemText(IDOK, AfxLoadText(901));
  SetDlgItemText(IDCANCEL, AfxLoadText(902));
  for (int id : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), static_cast<int>(kIdTab), static_cast<int>(kIdLocation),
                 static_cast<int>(kIdTime), static_cast<int>(kIdType)})
    if (CWnd* w = GetDlgItem(id)) w->SetFont(&m_font);
  if (m_tab.SubclassDlgItem(kIdTab, this)) m_tab.InsertItem(0, AfxLoadText(80054));
  return TRUE;
}
