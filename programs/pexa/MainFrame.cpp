/*
 * Builds the marker program's main window, lays out its bars and view, and keeps the scroll bars
 * in step with the world window shown. OnCreate makes the bars and registers them with the shared
 * workspace, and OnDestroy takes those pointers out again. FinishMenu runs once when the menu
 * exists: it relabels the items, restores the saved bar layout and removes items, in that order. A
 * scroll gesture is gathered over several messages and becomes one command in the document's
 * history when it ends. The bar layout is written before the windows are destroyed and checked in
 * full before it is applied.
 */
#include "programs/pexa/MainFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "marker/MarkerFile.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerToolSlot.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaDoc.h"
#include "platform/ui/App.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/Window.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/MenuTable.h"
#include "shell/ViewCommands.h"

namespace pexa {

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_COMMAND_RANGE(CMainFrame::kFirstCommand, CMainFrame::kLastCommand, OnMarkerCommand)
  ON_UPDATE_COMMAND_UI_RANGE(CMainFrame::kFirstCommand, CMainFrame::kLastCommand, OnUpdateMarkerCommand)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnNeedTip)
END_MESSAGE_MAP()

namespace {

// Three docking bars, each with a horizontal, a vertical and a floating size of two numbers: 3 x 3
// x 2 = 18. It must agree with CollectBarSizes and LoadBarLayout.
constexpr uint32_t kBarLayoutSizes = 18;
// The menu items taken out at start: multi-fabric output and output to a file.
constexpr UINT kRemovedItems[] = {21051, 21087};

// The bar file's path in the Par folder.
CString BarLayoutPath() {
  char path[kPathBufferSize];
  BuildFilePath(CMainFrame::kBarLayoutName, g_folders.Path(CDataFolders::kPar), ".par", path);
  return CString(path);
}

// Cuts towards zero, so -3.7 gives -3 and 3.7 gives 3, and never converts a value the integer
// cannot hold, which would be undefined.
int32_t TruncToInt(double v) {
  // Far zooms give products beyond 32 bits: they are held at the ends.
  if (!(v > -2147483648.0)) return INT32_MIN;
  // The test above is written as a negation so that a NaN, which fails every comparison, also ends
  // there and never reaches the cast.
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(std::trunc(v));
}

}  // namespace

// ---- the bar layout file

std::vector<uint8_t> WriteBarLayout(const BarSizes& sizes, const SBarState& state) {
  // The 18 sizes come first as 32-bit integers, 72 bytes in all, and the bar state record follows
  // directly. ReadBarLayout relies on this order, and changing it makes existing files unreadable.
  CByteWriter w;
  for (int32_t v : sizes.values) w.WriteI32(v);
  const std::vector<unsigned char> record = WriteBarState(state);
  const auto head = w.Bytes();
  std::vector<uint8_t> bytes(head.begin(), head.end());
  bytes.insert(bytes.end(), record.begin(), record.end());
  return bytes;
}

// Reads into local copies and fills sizes and state only after every check has passed, so on false
// the caller's values are as they were. The error pointer may be null.
bool ReadBarLayout(const uint8_t* data, size_t size, BarSizes* sizes, SBarState* state, CReadError* error) {
  CByteReader r(data, size);
  BarSizes read;
  for (uint32_t i = 0; i < kBarLayoutSizes; ++i) r.ReadI32(read.values[i], "docking bar size");
  // One test after the loop is enough: the reader remembers a failed read, so a file that ends
  // within the sizes is caught here.
  if (!r.Ok()) {
    if (error != nullptr) *error = r.Error();
    return false;
  }
  SBarState s;
  SBarStateError e;
  // The state record starts where the sizes ended and takes all the bytes that remain.
  if (!ReadBarState(data + r.Offset(), r.Remaining(), &s, &e)) {
    if (error != nullptr) {
      // The record's error kinds are translated to the file reader's; any kind not named here
      // becomes kDamaged.
      error->kind = e.kind == SBarStateError::kTruncated    ? ReadErrorKind::kTruncated
                    : e.kind == SBarStateError::kOutOfRange  ? ReadErrorKind::kOutOfRange
                    : e.kind == SBarStateError::kNewerVersion ? ReadErrorKind::kNewerVersion
                                                              : ReadErrorKind::kDamaged;
      // The record counts from its own start, so the sizes' length is added: an error at 10 in the
      // record is reported at 82 in the file.
      error->offset = r.Offset() + e.offset;
      error->field = "bar state";
    }
    return false;
  }
  // A file that parses can still hold absurd sizes. One value such as -1 or 40000 rejects the
  // whole layout instead of giving a bar an unusable size.
  for (int32_t v : read.values) {
    if (v < 0 || v > 32767) {
      if (error != nullptr) {
        error->kind = ReadErrorKind::kOutOfRange;
        error->field = "docking bar size";
      }
      return false;
    }
  }
  *sizes = read;
  *state = std::move(s);
  return true;
}

// Takes the tip out of a menu text. The separator is a backslash followed by the letter n, two
// characters and not a line break: what follows it is the tip.
CString CommandTipOf(const CString& text) {
  CString tip = text;
  const int newline = tip.Find("\\n");
  if (newline >= 0) {
    tip = tip.Mid(newline + 2);
  } else {
    // Without a separator the text is cut at the first parenthesis, which drops an access key
    // written behind it: "Redraw(&R)" gives "Redraw".
    const int paren = tip.Find('(');
    if (paren >= 0) tip = tip.Left(paren);
  }
  if (tip.GetLength() > kMaxTipChars) tip = tip.Left(kMaxTipChars);
  return tip;
}

// ---- the frame

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

// Null when no view is active or the active one is of another class, so callers must test it.
CPexaView* CMainFrame::GetMainView() const { return dynamic_cast<CPexaView*>(GetActiveView()); }

void CMainFrame::GetMessageString(UINT id, CString& message) const {
  // While the frame is idle the status line shows the active tool's prompt. With no view, no tool
  // slot or an empty prompt, the base class supplies its usual text.
  if (id == AFX_IDS_IDLEMESSAGE) {
    const CPexaView* view = GetMainView();
    const CMarkerToolSlot* tools = view != nullptr ? view->GetToolStack() : nullptr;
    if (tools != nullptr && *tools->GetPrompt() != '\0') {
      message = tools->GetPrompt();
      return;
    }
  }
  CFrameWnd::GetMessageString(id, message);
}

// Returning -1 makes the window's creation fail. The order matters: a bar must have its window
// before its view is made, before it is docked and before the workspace is told of it.
int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CFrameWnd::OnCreate(cs) == -1) return -1;
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  ws->SetFramePort(this);

  // The main tool bar of resource 128 with its layer, style and bed lists, which the
  // workspace fills.
  if (!m_toolBar.CreateBar(this, ws)) return -1;

  if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP, AFX_IDW_STATUS_BAR))
    return -1;
  UINT panes[kPaneCount];
  // Pane identifiers run on from kFirstPane, and the SetPaneInfo calls below must use the same
  // numbering.
  for (int i = 0; i < kPaneCount; ++i) panes[i] = kFirstPane + static_cast<UINT>(i);
  m_statusBar.SetIndicators(panes, kPaneCount);

  struct Dock {
    CSizingControlBar* bar;
    UINT id;
    const char* caption;
    DWORD style;
  };
  // The waiting bar alone lacks WS_VISIBLE, so it starts hidden unless the saved layout shows it.
  const Dock docks[] = {
      {&m_partTableBar, kPartTableBarId, "Select Table", WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM},
      {&m_auxBar, kAuxBarId, "All View", WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM},
      {&m_waitingBar, kWaitingBarId, "Select View", WS_CHILD | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM},
  };
  for (const Dock& d : docks) {
    if (!d.bar->Create(d.caption, this, CSize(kDockDefaultWidth, kDockDefaultHeight), TRUE, d.id, d.style)) return -1;
  }
  m_partTableBar.OnCreateView();
  m_auxBar.OnCreateView();
  m_waitingBar.OnCreateView();
  ws->SetDockingBars(&m_partTableBar, &m_auxBar, &m_waitingBar);
  // The new flags are added to each bar's present style, so the alignment and border given at
  // creation stay.
  for (CControlBar* bar : {static_cast<CControlBar*>(&m_toolBar), static_cast<CControlBar*>(&m_partTableBar),
                           static_cast<CControlBar*>(&m_auxBar), static_cast<CControlBar*>(&m_waitingBar)})
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);

  // The frame has to allow docking before DockControlBar is called. The tool bar may go to any
  // side, while the three view bars dock at the top only.
  EnableDocking(CBRS_ALIGN_ANY);
  m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
  m_partTableBar.EnableDocking(CBRS_ALIGN_TOP);
  m_auxBar.EnableDocking(CBRS_ALIGN_TOP);
  m_waitingBar.EnableDocking(CBRS_ALIGN_TOP);
  DockControlBar(&m_toolBar, AFX_IDW_DOCKBAR_TOP);
  DockControlBar(&m_partTableBar, AFX_IDW_DOCKBAR_TOP);
  DockControlBar(&m_auxBar, AFX_IDW_DOCKBAR_TOP);
  DockControlBar(&m_waitingBar, AFX_IDW_DOCKBAR_TOP);

  m_statusBar.SetPaneInfo(0, kFirstPane, SBPS_STRETCH, 0);
  // Pane 0 takes the free width, pane 2 is 180 wide and the others 70.
  for (int i = 1; i < kPaneCount; ++i) m_statusBar.SetPaneInfo(i, kFirstPane + static_cast<UINT>(i), SBPS_NORMAL, i == 2 ? 180 : 70);
  m_statusBar.SendMessage(SB_SETMINHEIGHT, kStatusMinHeight, 0);
  ws->SetStatusBar(&m_statusBar);

  // The dialog bars, created and then registered in the same order.
  if (!m_pieceInfoBar.CreateBar(this) || !m_infoPanel.Create(this) || !m_fileQuickBar.CreateBar(this) ||
      !m_scaleBar.CreateBar(this))
    return -1;
  ws->AddPanel(&m_pieceInfoBar);
  ws->AddPanel(&m_infoPanel);
  ws->AddPanel(&m_fileQuickBar);
  ws->AddPanel(&m_scaleBar);

  const CRect start(50, 50, 100, 100);
  if (!m_horzBar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, start, this, kHorzBarId) ||
      !m_vertBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, start, this, kVertBarId) ||
      !m_corner.Create("", WS_CHILD | WS_VISIBLE, start, this, kCornerId))
    return -1;
  // Both bars start with an empty range and position 0; FitScrollBars gives them real values once
  // there is a view to measure.
  for (CScrollBar* bar : {&m_horzBar, &m_vertBar}) {
    SCROLLINFO info{};
    info.fMask = SIF_ALL;
    bar->SetScrollInfo(&info);
  }

  // The window layer puts the menu on after creation: LoadFrame finishes it.
  FinishMenu();
  return 0;
}

BOOL CMainFrame::LoadFrame(UINT idResource, DWORD style, CWnd* parent, CCreateContext* context) {
  // OnCreate runs within this call and may find no menu yet; FinishMenu is therefore tried again
  // once the base class is done.
  if (!CFrameWnd::LoadFrame(idResource, style, parent, context)) return FALSE;
  FinishMenu();
  return TRUE;
}

void CMainFrame::FinishMenu() {
  CMenu* menu = GetMenu();
  // With no menu the flag stays unset, so a later call can still do the work. Once set, it
  // prevents a second relabelling and a second loading of the layout.
  if (menu == nullptr || m_menuFinished) return;
  m_menuFinished = true;
  // Relabelling must come before the deletions below, because some rows address items by position
  // and a removed item would shift those after it.
  RelabelMenu(menu);
  LoadBarLayout();
  for (UINT id : kRemovedItems) menu->DeleteMenu(id, MF_BYCOMMAND);
  DrawMenuBar();
}

void CMainFrame::OnUpdateFrameTitle(BOOL) {
  // The title is the workspace's: "Pexa", or "Pexa" and the marker's path.
  if (m_hWnd != nullptr) SetWindowText(m_strTitle.IsEmpty() ? CString("Pexa") : m_strTitle);
}

// A row with both a popup and a command position names an item in that popup, one with only a
// popup names the popup itself, and one with only a command names an item by its identifier. The
// row where both are kMenuByCommand ends the table, so it must stay last.
void CMainFrame::RelabelMenu(CMenu* menu) {
  for (const MenuRow* row = kMenuTable; row->popup != kMenuByCommand || row->command != kMenuByCommand; ++row) {
    const CString text = MarkerText(row->text);
    if (row->popup != kMenuByCommand && row->command == kMenuByCommand) {
      // ModifyMenu replaces the whole entry, so the popup's present handle is passed back in to
      // keep the submenu under its new label.
      HMENU popup = ::GetSubMenu(menu->GetSafeHmenu(), row->popup);
      if (popup != nullptr)
        menu->ModifyMenu(static_cast<UINT>(row->popup), MF_BYPOSITION | MF_STRING | MF_POPUP,
                         reinterpret_cast<UINT_PTR>(popup), text);
    } else if (row->popup != kMenuByCommand) {
      HMENU popup = ::GetSubMenu(menu->GetSafeHmenu(), row->popup);
      if (popup != nullptr) {
        // The item's present identifier is read and written back; otherwise the new text would
        // cost the item its command.
        const UINT id = ::GetMenuItemID(popup, row->command);
        ::ModifyMenu(popup, static_cast<UINT>(row->command), MF_BYPOSITION | MF_STRING, id, text);
      }
    } else {
      menu->ModifyMenu(static_cast<UINT>(row->command), MF_BYCOMMAND | MF_STRING, static_cast<UINT_PTR>(row->command),
                       text);
      // Only rows addressed by command enter this map, which GetCommandTip searches. The table's
      // raw text is kept and goes through MarkerText when a tip is asked for.
      m_commandTexts[static_cast<UINT>(row->command)] = row->text;
    }
  }
}

BOOL CMainFrame::DestroyWindow() {
  // Saved here because the bars still have their windows; by OnDestroy the sizes and docking state
  // can no longer be relied on.
  SaveBarLayout();
  return CFrameWnd::DestroyWindow();
}

void CMainFrame::OnDestroy() {
  CFrameWnd::OnDestroy();
  // The marker is kept for the next start before anything lets it go.
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  // The workspace must still have its marker and its connections at this point, so this comes
  // ahead of all the clearing below.
  ws->SaveLastMarker();
  // The part table keeps no pointers into the marker past the frame.
  m_partTableBar.GetTable().Clear();
  // Nothing of the frame stays with the workspace.
  ws->SetFramePort(nullptr);
  // The workspace outlives this window, so every pointer handed over in OnCreate is taken back;
  // one left behind would point into a destroyed frame.
  ws->ClearPanels();
  ws->SetDockingBars(nullptr, nullptr, nullptr);
  ws->SetStatusBar(nullptr);
  ws->SetSelectors(nullptr, nullptr, nullptr);
  // A later start must never activate a window that is gone.
  ::RemoveProp(m_hWnd, "WEBVEKMARKER");
  // The application's main window is cleared only if it is this frame; another window set in its
  // place is left alone.
  if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
  CFrameWnd::OnSize(type, cx, cy);
  ArrangeClientArea();
}

void CMainFrame::SetMainTitle(const char* title) {
  // The title is remembered even before the window exists, and OnUpdateFrameTitle shows it later.
  // Null counts as empty.
  m_strTitle = title != nullptr ? title : "";
  if (m_hWnd != nullptr) SetWindowText(m_strTitle);
}

// ---- layout

void CMainFrame::ArrangeClientArea() {
  // Sizing messages can arrive while OnCreate is still at work, so each window below is tested
  // before it is measured or moved.
  if (m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const int W = client.Width(), H = client.Height(), s = m_scrollBarSize;
  int top = 0, bottom = 0;
  bool any = false;
  for (CControlBar* bar : {static_cast<CControlBar*>(&m_auxBar), static_cast<CControlBar*>(&m_partTableBar),
                           static_cast<CControlBar*>(&m_waitingBar), static_cast<CControlBar*>(&m_toolBar)}) {
    // A bar that is not created, hidden or floating takes no room from the view.
    if (bar->GetSafeHwnd() == nullptr || !bar->IsWindowVisible() || bar->IsFloating()) continue;
    CRect r;
    bar->GetWindowRect(&r);
    // The docked bars are joined into one vertical span, so bars side by side in a row count once:
    // 100 to 130 and 130 to 250 give a height of 150.
    if (!any) {
      top = r.top;
      bottom = r.bottom;
      any = true;
    } else {
      top = std::min(top, static_cast<int>(r.top));
      bottom = std::max(bottom, static_cast<int>(r.bottom));
    }
  }
  const int b = any ? bottom - top : 0;
  const int t = m_statusBar.GetSafeHwnd() != nullptr && m_statusBar.IsWindowVisible() ? [&] {
    CRect r;
    m_statusBar.GetWindowRect(&r);
    return static_cast<int>(r.Height());
  }() : 0;
  if (CView* view = GetActiveView()) {
    // With a client area of 1000 x 700, scroll bars of 16, a status bar of 20 and docked bars of
    // 150, the view starts at 148 and is 986 x 518. It reaches two pixels under its neighbours on
    // each of those sides.
    view->MoveWindow(0, b - 2, W - s + 2, H - s - t - b + 4);
    // The world window depends on the view's new size, so this must follow MoveWindow.
    if (auto* pexa = dynamic_cast<CPexaView*>(view)) pexa->ResizeWorldWindow();
  }
  if (m_vertBar.GetSafeHwnd() != nullptr) m_vertBar.MoveWindow(W - s, b - 2, s, H - s - t - b + 2);
  if (m_horzBar.GetSafeHwnd() != nullptr) m_horzBar.MoveWindow(0, H - s - t, W - s, s);
  if (m_corner.GetSafeHwnd() != nullptr) m_corner.MoveWindow(W - s, H - s - t, s, s);
}

// E is the whole extent and Wb the part to be shown. Both are changed for the caller: their
// corners are put in order, and Wb is widened to the view's proportions and may be shifted. When
// the view has no area, the scroll bars are left as they are.
void CMainFrame::FitScrollBars(CBoundBox& E, CBoundBox& Wb) {
  auto order = [](CBoundBox& b) {
    if (b.xmin > b.xmax) std::swap(b.xmin, b.xmax);
    if (b.ymin > b.ymax) std::swap(b.ymin, b.ymax);
  };
  order(E);
  order(Wb);
  CView* view = GetActiveView();
  if (view == nullptr || view->GetSafeHwnd() == nullptr) return;
  CRect client;
  view->GetClientRect(&client);
  const double cw = client.Width(), ch = client.Height();
  if (cw <= 0 || ch <= 0) return;
  const double a = cw / ch;
  const double ew = static_cast<double>(E.xmax) - E.xmin, eh = static_cast<double>(E.ymax) - E.ymin;
  double ww = static_cast<double>(Wb.xmax) - Wb.xmin, wh = static_cast<double>(Wb.ymax) - Wb.ymin;
  double cx = (static_cast<double>(Wb.xmin) + Wb.xmax) / 2, cy = (static_cast<double>(Wb.ymin) + Wb.ymax) / 2;
  // Only the side that is too short grows, about the same centre, so nothing asked for is cut off.
  // For a view of 800 x 400, a window of 30 x 10 becomes 30 x 15 and one of 10 x 10 becomes 20 x
  // 10.
  if (wh > 0 && ww / wh > a) {
    wh = ww / a;
  } else {
    ww = a * wh;
  }
  Wb = CBoundBox(static_cast<float>(cx - ww / 2), static_cast<float>(cy - wh / 2), static_cast<float>(cx + ww / 2),
                 static_cast<float>(cy + wh / 2));
  // In double, compared before any conversion: a deep zoom's ranges pass 32 bits.
  const double H = ww > 0 ? std::trunc(cw * ew / ww) : -1, V = wh > 0 ? std::trunc(ch * eh / wh) : -1;
  // H and V are the extent's size in pixels at this scale, or -1 for a window without size. The
  // scroll range is what does not fit: an extent of 100 seen through a window of 20 on 800 pixels
  // is 4000 pixels, which leaves 3200.
  double hmax = 0, vmax = 0;
  if (H < 0 || V < 0) {
    // A window without size is replaced by a default one. For an extent from 0 to 3 in height and
    // proportions of 2, it reaches from -1.5 to about 2 and is about 7 wide.
    const float y1 = static_cast<float>(E.ymax - eh * 0.33333334);
    Wb = CBoundBox(E.xmin, -1.5f, static_cast<float>(E.xmin + a * (y1 + 1.5)), y1);
    ww = static_cast<double>(Wb.xmax) - Wb.xmin;
    wh = static_cast<double>(Wb.ymax) - Wb.ymin;
    cx = (static_cast<double>(Wb.xmin) + Wb.xmax) / 2;
    cy = (static_cast<double>(Wb.ymin) + Wb.ymax) / 2;
    hmax = std::max(0.0, (ww > 0 ? std::trunc(cw * ew / ww) : 0) - cw);
    vmax = std::max(0.0, (wh > 0 ? std::trunc(ch * eh / wh) : 0) - ch);
  } else {
    hmax = std::max(0.0, H - cw);
    vmax = std::max(0.0, V - ch);
    // A window that begins left of the extent is pushed right without changing its width: from -5
    // with the extent at 0, it moves by 5. The centre moves too, since the position below is
    // computed from it.
    if (Wb.xmin < E.xmin) {
      const float shift = E.xmin - Wb.xmin;
      Wb.xmin += shift;
      Wb.xmax += shift;
      cx += shift;
    }
  }
  // Checked after both branches, because the default window's lower edge of -1.5 may also lie
  // below the extent.
  if (Wb.ymin < E.ymin) {
    const float shift = E.ymin - Wb.ymin;
    Wb.ymin += shift;
    Wb.ymax += shift;
    cy += shift;
  }
  // The window's distance from the extent's start, as a share of the free length, gives the
  // position: a window of 20 starting at 40 in an extent of 100 is 40 / 80 of 3200, or 1600. Equal
  // lengths would divide by zero and give 0.
  const double hposD = ew - ww != 0 ? std::trunc((cx - E.xmin - ww / 2) / (ew - ww) * hmax) : 0;
  const double vposD = eh - wh != 0 ? std::trunc((cy - E.ymin - wh / 2) / (eh - wh) * vmax) : 0;
  const int32_t hpos = std::max(0, TruncToInt(hposD)), vpos = std::max(0, TruncToInt(vposD));
  const int32_t hm = TruncToInt(hmax), vm = TruncToInt(vmax);
  SCROLLINFO info{};
  // The old range and position are stored before they are overwritten, for SwapScrollStates. Slots
  // 0 and 1 hold the vertical and horizontal maximum, 2 and 3 the positions in the same order.
  info.fMask = SIF_ALL;
  m_horzBar.GetScrollInfo(&info);
  m_savedScroll[1] = info.nMax;
  m_savedScroll[3] = info.nPos;
  info = SCROLLINFO{};
  info.fMask = SIF_RANGE | SIF_POS;
  info.nMin = 0;
  info.nMax = hm;
  info.nPos = hpos;
  m_horzBar.SetScrollInfo(&info, TRUE);
  info = SCROLLINFO{};
  info.fMask = SIF_ALL;
  m_vertBar.GetScrollInfo(&info);
  m_savedScroll[0] = info.nMax;
  m_savedScroll[2] = info.nPos;
  info = SCROLLINFO{};
  info.fMask = SIF_RANGE | SIF_POS;
  info.nMin = 0;
  info.nMax = vm;
  // World heights grow upwards while the bar counts downwards, so the position is mirrored: 300 in
  // a range of 900 is set as 600.
  info.nPos = vm - vpos;
  m_vertBar.SetScrollInfo(&info, TRUE);
}

// Exchanges both bars' range and position with the saved ones, so a second call puts the first
// state back. The slots are those FitScrollBars fills.
void CMainFrame::SwapScrollStates() {
  struct One {
    CScrollBar* bar;
    int maxIndex, posIndex;
  };
  for (const One& one : {One{&m_vertBar, 0, 2}, One{&m_horzBar, 1, 3}}) {
    SCROLLINFO info{};
    info.fMask = SIF_ALL;
    one.bar->GetScrollInfo(&info);
    const int32_t max = info.nMax, pos = info.nPos;
    info.fMask = SIF_RANGE | SIF_POS;
    info.nMin = 0;
    info.nMax = m_savedScroll[one.maxIndex];
    info.nPos = m_savedScroll[one.posIndex];
    one.bar->SetScrollInfo(&info, TRUE);
    m_savedScroll[one.maxIndex] = max;
    m_savedScroll[one.posIndex] = pos;
  }
}

void CMainFrame::ResetScrollBars(int width, int height) {
  SCROLLINFO info{};
  info.fMask = SIF_ALL;
  info.nMin = 0;
  info.nPos = 0;
  info.nMax = width;
  // The page size is unsigned, so a negative width is held at 0 instead of turning into a huge
  // number.
  info.nPage = static_cast<UINT>(std::max(width, 0));
  m_horzBar.SetScrollInfo(&info, TRUE);
  info.nMax = height;
  info.nPage = static_cast<UINT>(std::max(height, 0));
  m_vertBar.SetScrollInfo(&info, TRUE);
}

// ---- scroll gestures

void CMainFrame::OnHScroll(UINT code, UINT pos, CScrollBar*) { OnScroll(0, code, pos); }
void CMainFrame::OnVScroll(UINT code, UINT pos, CScrollBar*) { OnScroll(1, code, pos); }

// Direction 0 is horizontal, any other vertical. The messages up to SB_ENDSCROLL form one gesture,
// and only that last message makes a command.
void CMainFrame::OnScroll(int direction, UINT code, UINT pos) {
  CPexaView* view = GetMainView();
  if (view == nullptr) return;
  CScrollBar& bar = direction == 0 ? m_horzBar : m_vertBar;
  SCROLLINFO info{};
  info.fMask = SIF_ALL;
  bar.GetScrollInfo(&info);
  // The first message of a gesture keeps the position and world window from before any movement.
  // They must not be overwritten during a drag, since the command at the end needs the starting
  // state.
  if (m_scrolling == 0) {
    m_scrolling = 1;
    m_gestureStart = info.nPos;
    const WorldRect& w = view->GetPainterObject()->GetWorldWindow();
    m_gestureWindow = CBoundBox(w.x0, w.y0, w.x1, w.y1);
    m_gestureStep = 0;
    m_gestureCode = -1;
  }
  CRect client;
  view->GetClientRect(&client);
  const int size = direction == 0 ? client.Width() : client.Height();
  switch (code) {
    // Arrow and page messages only note a distance, a tenth or a quarter of the view: 80 or 200
    // pixels for a width of 800. The view itself does not move until the command is executed.
    case SB_LINEUP: m_gestureStep = -(size / 10); break;
    case SB_LINEDOWN: m_gestureStep = size / 10; break;
    case SB_PAGEUP: m_gestureStep = -(size / 4); break;
    case SB_PAGEDOWN: m_gestureStep = size / 4; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      // The distance since the last message, not since the start: the bar's position is moved on
      // each time, and m_gestureStep adds up the parts.
      const int d = static_cast<int>(pos & 0xFFFF) - (info.nPos & 0xFFFF);
      info.nPos += d;
      m_gestureStep += d;
      m_gestureCode = 5;
      info.fMask = SIF_POS;
      bar.SetScrollInfo(&info, TRUE);
      // The picture moves against the thumb, hence the minus sign.
      if (direction == 0) ::ScrollWindow(view->GetSafeHwnd(), -d, 0, nullptr, nullptr);
      else ::ScrollWindow(view->GetSafeHwnd(), 0, -d, nullptr, nullptr);
      CDevicePainter* painter = view->GetPainterObject();
      const WorldRect& w = painter->GetWorldWindow();
      const DeviceRect& dr = painter->GetDeviceRect();
      const int dw = dr.right - dr.left;
      // Turns pixels into world units: 40 pixels with 20 units across 800 pixels are 1 unit. The
      // horizontal scale serves both directions, which relies on the view's equal scales.
      const float step = dw != 0 ? static_cast<float>(d) * (w.x1 - w.x0) / static_cast<float>(dw) : 0.0f;
      const WorldRect moved = direction == 0 ? WorldRect{w.x0 + step, w.y0, w.x1 + step, w.y1}
                                             : WorldRect{w.x0, w.y0 - step, w.x1, w.y1 - step};
      const DeviceRect device{client.left, client.top, client.right, client.bottom};
      // The mapping has to follow the shifted picture at once, so that the strip uncovered by
      // ScrollWindow is painted at the right place.
      painter->SetMapping(0, &device, &moved);
      break;
    }
    case SB_ENDSCROLL: {
      auto* command = new CViewScrollCommand(kViewCommandScroll, "Scroll", view, direction, m_gestureStart,
                                             m_gestureWindow, m_gestureStep);
      command->SetMode(m_gestureCode);
      // The history takes over the command; without a document nobody would, so it is deleted
      // here.
      if (CPexaDoc* doc = view->GetPexaDoc()) doc->GetCommandHistory().Execute(command, 1);
      else delete command;
      // Reset with or without a document; otherwise the next gesture would start from this one's
      // old window.
      m_scrolling = 0;
      break;
    }
    default: break;
  }
}

// ---- command states and tips

void CMainFrame::OnUpdateMarkerCommand(CCmdUI* ui) {
  // An id without a row, or a row whose body is not built yet, stays greyed.
  const CommandState state = CommandStateOf(*this, ui->m_nID);
  // A negative check value means the command has no check mark, and the item's mark is then left
  // alone.
  if (state.check >= 0) ui->SetCheck(state.check);
  ui->Enable(state.enabled ? TRUE : FALSE);
}

bool CMainFrame::IsBarShown(Bar bar) {
  // Any value other than the three docking bars is answered for the status bar.
  CWnd* w = bar == Bar::kPartTable ? static_cast<CWnd*>(&m_partTableBar)
            : bar == Bar::kAux     ? static_cast<CWnd*>(&m_auxBar)
            : bar == Bar::kWaiting ? static_cast<CWnd*>(&m_waitingBar)
                                   : static_cast<CWnd*>(&m_statusBar);
  return w->GetSafeHwnd() != nullptr && w->IsWindowVisible();
}

int CMainFrame::GetCommandTip(UINT id, CString& tip) const {
  const auto it = m_commandTexts.find(id);
  // An unknown command returns 0 and leaves tip as the caller passed it.
  if (it == m_commandTexts.end()) return 0;
  tip = CommandTipOf(MarkerText(it->second));
  return 1;
}

BOOL CMainFrame::OnNeedTip(UINT, NMHDR* nm, LRESULT* result) {
  if (nm->code != TTN_NEEDTEXTA) return FALSE;
  auto* tt = reinterpret_cast<TOOLTIPTEXTA*>(nm);
  CString tip;
  GetCommandTip(static_cast<UINT>(nm->idFrom), tip);
  // The text is cut to the notification's own buffer, with one byte kept for the closing zero. A
  // command without a text gives an empty tip.
  const size_t n = std::min(static_cast<size_t>(tip.GetLength()), sizeof tt->szText - 1);
  std::memcpy(tt->szText, tip.GetString(), n);
  tt->szText[n] = '\0';
  // Points into the notification itself, because the local string is gone once this returns.
  tt->lpszText = tt->szText;
  if (result != nullptr) *result = 0;
  return TRUE;
}

// ---- the bar layout

BarSizes CMainFrame::CollectBarSizes() const {
  BarSizes sizes;
  // The order of the bars is part of the file's format and must be the same in LoadBarLayout.
  const CSizingControlBar* bars[3] = {&m_partTableBar, &m_auxBar, &m_waitingBar};
  for (int i = 0; i < 3; ++i) {
    CSize h, v, f;
    bars[i]->GetStateSizes(&h, &v, &f);
    // Each bar owns six neighbouring values: the waiting bar, number 2, fills 12 to 17.
    int32_t* out = sizes.values + 6 * i;
    out[0] = h.cx;
    out[1] = h.cy;
    out[2] = v.cx;
    out[3] = v.cy;
    out[4] = f.cx;
    out[5] = f.cy;
  }
  return sizes;
}

void CMainFrame::SaveBarLayout() {
  // Without a window there is no state to capture, and the file from before is kept.
  if (m_hWnd == nullptr) return;
  const std::vector<uint8_t> bytes = WriteBarLayout(CollectBarSizes(), CaptureBarState(this));
  CByteWriter w;
  w.WriteBytes(bytes.data(), bytes.size());
  SaveBytes(BarLayoutPath(), w);
}

void CMainFrame::LoadBarLayout() {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(BarLayoutPath(), bytes, false)) return;  // the default layout
  BarSizes sizes;
  SBarState state;
  CReadError error;
  // A layout that fails any check is reported and dropped as a whole; no bar has been changed by
  // then.
  if (!ReadBarLayout(bytes.data(), bytes.size(), &sizes, &state, &error)) {
    std::fprintf(stderr, "pexa: %s: %s; the default bar layout is kept\n", static_cast<const char*>(BarLayoutPath()),
                 error.Describe().c_str());
    return;
  }
  CSizingControlBar* bars[3] = {&m_partTableBar, &m_auxBar, &m_waitingBar};
  for (int i = 0; i < 3; ++i) {
    // The same groups of six as in CollectBarSizes: horizontal, vertical, then floating size.
    const int32_t* v = sizes.values + 6 * i;
    bars[i]->SetStateSizes(CSize(v[0], v[1]), CSize(v[2], v[3]), CSize(v[4], v[5]));
  }
  ApplyBarState(this, state);
}

// ---- the docking bars' views

void CMainFrame::RefreshPartTable() { m_partTableBar.Refresh(); }

void CMainFrame::ResetPartTable() {
  m_partTableBar.Reset();
  // The waiting bar's view is rebuilt along with the table, which a plain RefreshPartTable does
  // not do.
  m_waitingBar.RebuildView();
}

void CMainFrame::GetPartTableColumns(CStylePieceList& out) {
  // The caller's list is emptied first, so the result holds the table's present columns and
  // nothing from before.
  out.RemoveAll();
  const CStylePieceList& columns = m_partTableBar.GetTable().GetColumns();
  for (int i = 0; i < columns.GetCount(); ++i) out.Add(columns.GetAt(i));
}

void CMainFrame::GetPartTableSizes(std::vector<int32_t>& out) {
  out.clear();
  const CSizeCountArray& rows = m_partTableBar.GetTable().GetRows();
  // One size number for each row, in the table's order.
  for (INT_PTR i = 0; i < rows.GetSize(); ++i) out.push_back(rows.GetAt(i).sizeNumber);
}

CMarkerViewPort* CMainFrame::GetAuxView() {
  // Null until the view inside the bar has its window, so a caller never gets a view it cannot
  // draw in.
  return m_auxBar.GetView().GetSafeHwnd() != nullptr ? &m_auxBar.GetView() : nullptr;
}

bool CMainFrame::IsAuxBarVisible() { return m_auxBar.GetSafeHwnd() != nullptr && m_auxBar.IsWindowVisible(); }

CMarkerViewPort* CMainFrame::GetWaitingView() {
  return m_waitingBar.GetView().GetSafeHwnd() != nullptr ? &m_waitingBar.GetView() : nullptr;
}

}  // namespace pexa
