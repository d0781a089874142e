/*
 * Runs the digitizer's child window: it places the view, tab buttons, tab strip, scroll bars and
 * splitter, and turns tab buttons and the mouse wheel into changes of the view. Creation, layout
 * recalculation and resizing all end in LayoutBottom, which skips controls that have no window
 * yet. The all button copies the tab selection into the pattern's piece table. A wheel turn
 * becomes a zoom command run through the document's history. View and document are looked up at
 * each use and may be null.
 */
#include "digitizer/ChildFrame.h"

#include <algorithm>
#include <cmath>

#include "base/Folders.h"
#include "digitizer/DigiDoc.h"
#include "digitizer/DigiHost.h"
#include "digitizer/DigiView.h"
#include "digitizer/ElementAttrDlg.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "platform/ui/Window.h"

namespace vektab {

IMPLEMENT_DYNCREATE(CChildFrame, CShellFrame)

BEGIN_MESSAGE_MAP(CChildFrame, CShellFrame)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_MOUSEWHEEL()
  ON_MESSAGE(WM_BAR_BUTTON, OnTabButton)
  ON_COMMAND(kCommandElementSetting, OnElementSetting)
END_MESSAGE_MAP()

CChildFrame::CChildFrame() { LoadElementSettings(); }
CChildFrame::~CChildFrame() = default;

// Null when there is no active view or it is of another class, so callers check the result.
CDigiView* CChildFrame::GetDigiView() const { return dynamic_cast<CDigiView*>(GetActiveView()); }

CDigiDoc* CChildFrame::GetDigiDoc() const {
  CDigiView* view = GetDigiView();
  return view != nullptr ? view->GetDigiDoc() : nullptr;
}

// The leading :: is required: inside the class the plain name finds this member, which takes no
// arguments.
void CChildFrame::LoadElementSettings() {
  ::LoadElementSettings(g_folders.Path(CDataFolders::kPar), m_element);
}

// After OK the settings are read again from the par folder, not taken from the dialog object. Any
// other result leaves m_element as it was.
void CChildFrame::OnElementSetting() {
  CElementAttrDlg dialog(this);
  if (dialog.DoModal() == IDOK) LoadElementSettings();
}

int CChildFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CShellFrame::OnCreate(cs) == -1) return -1;
  // The digitizer's buttons: pictures, told at the press, the all button toggling.
  m_tabLeft.SetPictures("TABLEFTU.bmp", "TABLEFTD.bmp");
  m_tabAll.SetPictures("ALLUP.bmp", "ALLDOWN.bmp");
  m_tabRight.SetPictures("TABRIGHTU.bmp", "TABRIGHTD.bmp");
  // OnTabButton finds the sender by asking which button is down, so the message has to come at the
  // press, not at the release.
  for (CBarButton* button : {&m_tabLeft, &m_tabAll, &m_tabRight}) button->SetReportsOnPress(true);
  m_tabAll.SetToggles(true);
  m_splitter.SetFill(kSplitterFill);
  CRect client;
  GetClientRect(&client);
  LayoutBottom(client.Width(), client.Height());
  return 0;
}

void CChildFrame::OnDestroy() {
  CShellFrame::OnDestroy();
  if (CDigiAppBase* app = GetDigiApp()) app->LowerDocumentCount();
}

// The width is 0 while no picture is loaded; the fallback keeps the three buttons from collapsing
// onto each other.
int CChildFrame::ButtonWidth() const {
  const int w = m_tabLeft.GetPictureSize().cx;
  return w > 0 ? w : kFallbackButtonWidth;
}

void CChildFrame::RecalcLayout(BOOL notify) {
  CShellFrame::RecalcLayout(notify);
  CRect client;
  GetClientRect(&client);
  LayoutBottom(client.Width(), client.Height());
}

void CChildFrame::AfterResize() {
  CRect client;
  GetClientRect(&client);
  LayoutBottom(client.Width(), client.Height());
}

// The strip and the horizontal bar meet around the middle. With cx 1000 and buttons 20 wide, the
// buttons end at 60, the strip is 500 - 60 = 440 wide and ends at 500, the splitter fills
// kSplitterGap from there, and the bar runs on to the corner square. Widths are clamped at 0
// because a window narrower than six buttons gives a negative strip width.
void CChildFrame::LayoutBottom(int cx, int cy) {
  const int bar = kBarHeight;
  const int b = ButtonWidth();
  if (CView* view = GetActiveView(); view != nullptr && view->GetSafeHwnd() != nullptr) {
    m_tabStrip.SetTabHeight(bar);
    view->MoveWindow(0, 0, std::max(0, cx - bar), std::max(0, cy - bar));
  }
  const int top = cy - bar;
  if (m_tabLeft.GetSafeHwnd() != nullptr) m_tabLeft.MoveWindow(0, top, b, bar);
  if (m_tabAll.GetSafeHwnd() != nullptr) m_tabAll.MoveWindow(b, top, b, bar);
  if (m_tabRight.GetSafeHwnd() != nullptr) m_tabRight.MoveWindow(2 * b, top, b, bar);
  const int stripWidth = static_cast<int>(cx * 0.5 - 3 * b);
  if (m_tabStrip.GetSafeHwnd() != nullptr) m_tabStrip.MoveWindow(3 * b, top, std::max(0, stripWidth), bar);
  const int barLeft = static_cast<int>(cx * 0.5 - 3 * b + kSplitterGap) + 3 * b;
  if (m_horzBar.GetSafeHwnd() != nullptr) m_horzBar.MoveWindow(barLeft, top, std::max(0, cx - bar - barLeft), bar);
  if (m_vertBar.GetSafeHwnd() != nullptr) m_vertBar.MoveWindow(cx - bar, 0, bar, std::max(0, cy - bar));
  if (m_corner.GetSafeHwnd() != nullptr) m_corner.MoveWindow(cx - bar, cy - bar, bar, bar);
  if (m_splitter.GetSafeHwnd() != nullptr && m_tabStrip.GetSafeHwnd() != nullptr)
    m_splitter.MoveWindow(3 * b + std::max(0, stripWidth), top, std::max(0, barLeft - 3 * b - stripWidth), bar);
}

LRESULT CChildFrame::OnTabButton(WPARAM wp, LPARAM lp) {
  (void)wp;
  (void)lp;
  // Told at the press: the pressed button is the one that calls.
  if (m_tabLeft.IsPressed()) {
    m_tabStrip.ScrollLeft();
    return 0;
  }
  if (m_tabRight.IsPressed()) {
    m_tabStrip.ScrollRight();
    return 0;
  }
  if (!m_tabAll.IsPressed()) return 0;
  if (m_tabAll.GetToggle()) m_tabStrip.SelectAllTabs();
  else m_tabStrip.ClearAllTabs();
  CDigiView* view = GetDigiView();
  CPatternData* pattern = view != nullptr ? view->GetPattern() : nullptr;
  if (pattern != nullptr) {
    CPieceTable& pieces = pattern->GetPieceTable();
    // Pieces count from 1 and tabs from 0, so piece 1 follows tab 0. A piece with no tab is
    // treated as not selected and is hidden.
    for (int i = 1; i <= pieces.GetShownPieceCount(); ++i) {
      const uint8_t selected = i - 1 < m_tabStrip.GetCount() ? m_tabStrip.GetTab(i - 1).selected : 0;
      pieces.SetPieceShown(pieces.GetShownPieceId(i), selected != 0 ? 1 : 0);
    }
  }
  if (view != nullptr && view->GetSafeHwnd() != nullptr) view->Invalidate();
  if (m_tabStrip.GetSafeHwnd() != nullptr) m_tabStrip.Invalidate();
  return 0;
}

// The wheel position arrives in screen coordinates, while the zoom needs them relative to the
// view. The base handler runs whether or not the zoom took place.
BOOL CChildFrame::OnMouseWheel(UINT flags, short delta, CPoint p) {
  CDigiView* view = GetDigiView();
  if (view == nullptr) return FALSE;
  CPoint cursor = p;
  view->ScreenToClient(&cursor);
  WheelZoomAt(delta, cursor);
  return CMDIChildWnd::OnMouseWheel(flags, delta, p);
}

// Zooms around the cursor and returns true only when a command was executed. A delta of 1 or -1
// halves to 0 and does nothing.
bool CChildFrame::WheelZoomAt(short delta, CPoint cursor) {
  CDigiView* view = GetDigiView();
  CDigiDoc* doc = GetDigiDoc();
  if (view == nullptr || doc == nullptr) return false;
  const int half = delta / 2;  // toward zero: a notch of 120 gives 60
  CRect client;
  view->GetClientRect(&client);
  const int width = client.Width();
  const int height = client.Height();
  if (width <= 0 || half == 0) return false;
  CDevicePainter& painter = view->GetPainter();
  float px = 0, py = 0;
  painter.ViewToWorld(cursor.x, cursor.y, &px, &py);
  const WorldRect w = painter.GetWorldWindow();
  const float ww = w.x1 - w.x0;
  const float wh = w.y1 - w.y0;
  if (ww == 0 || wh == 0) return false;
  const float rx = (px - w.x0) / ww;
  const float ry = (py - w.y0) / wh;
  // Takes `half` pixels' worth of world width off each side. A window 100 wide on 600 pixels with
  // delta 120 gives f = 10 and a new width of 80; delta -120 gives 120. The height follows from
  // the client's proportions, not from the old height.
  const float f = std::fabs(ww) * static_cast<float>(half) / static_cast<float>(width);
  const float nw = ww - 2 * f;
  const float nh = static_cast<float>(height) * nw / static_cast<float>(width);
  const CBoundBox& extent = view->GetExtent();
  const DeviceRect& d = painter.GetDeviceRect();
  // The width the whole extent would take on the device after the zoom: 600 device units, an
  // extent of 200 and a new window of 80 give 1500.
  const double span = nw != 0 ? std::trunc(static_cast<double>(d.right - d.left) *
                                           std::fabs(static_cast<double>(extent.xmax - extent.xmin)) /
                                           std::fabs(static_cast<double>(nw)))
                              : 1e300;
  // Each limit is tested only in the direction that leads towards it, so a view already beyond one
  // can still be zoomed back.
  if (half > 0 && (span > static_cast<double>(kMaxSpan) || std::fabs(nw) < kMinWindow)) return false;
  if (half < 0 && span < static_cast<double>(kMinSpan)) return false;
  // Keeps the world point under the cursor in place. With the old window 0 to 100 and the cursor
  // at 30, rx is 0.3 and the new window of 80 starts at 30 - 24 = 6, where 30 is again 0.3 of the
  // way across.
  const float x0 = px - nw * rx;
  const float y0 = py - nh * ry;
  auto* command = new CWheelZoomCommand(kViewCommandWheel, "Wheel", view, CBoundBox(x0, y0, x0 + nw, y0 + nh));
  command->SetZoomIn(half >= 1 ? 1 : 0);
  doc->GetCommandHistory().Execute(command, 1);
  return true;
}

}  // namespace vektab
