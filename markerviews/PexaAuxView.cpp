/*
 * Draws one bed of a marker in a child view, routes the view's mouse input, and runs the docking
 * bar around it with its menu, file loading and fabric-and-bed dialog. The own-file mode picks the
 * source: when off, painting and input go to the main view's tool stack through this view's
 * painter; when on, the view paints its own file and the gate drops clicks and moves. A pane tool
 * started from the menu gets left, right and move input before either.
 */
#include "markerviews/PexaAuxView.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/FileStream.h"
#include "base/Folders.h"
#include "devices/MarkerDrawing.h"
#include "marker/LayerBeds.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPieceList.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerToolSlot.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PaneViewTools.h"
#include "markerviews/PexaView.h"
#include "platform/gdi/DC.h"
#include "platform/sys/Profile.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"

namespace {

// The layer criteria: pieces on a bed, of a bed.
constexpr int kOnABed = 7;
constexpr int kOfBed = 6;
// Only the marker file format loads into the view: the open dialog offers it alone.
constexpr const char* kOpenFilter = "New Pexa File (*.Pxm)|*.Pxm||";

CPexaView* MainView() { return dynamic_cast<CPexaView*>(GetMarkerWorkspace()->GetMainView()); }

}  // namespace

// ---- the view

BEGIN_MESSAGE_MAP(CPexaAuxView, CPexaPaneView)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONDBLCLK()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CPexaAuxView::CPexaAuxView() : CPexaPaneView(kMinZoomPixels) { m_ownFile.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f); }

CPexaAuxView::~CPexaAuxView() { m_ownFile.Clear(); }

CMarkerLayer* CPexaAuxView::ShownLayer() const {
  return m_ownFileMode != 0 ? m_ownFile.GetCurrentLayer() : GetCurrentMarkerLayer();
}

// Bed numbers count from 1 and are stored without a range check. Before the window exists only the
// number is kept, and the first paint picks it up.
void CPexaAuxView::SetBed(int bed) {
  m_bed = bed;
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

void CPexaAuxView::SetOwnLayer(int32_t layer) {
  m_ownFile.SetCurrentLayerNumber(layer);
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

// The 5 is in world units, so the margin in pixels follows the zoom. A segment from (10, 0) to
// (10, 50) invalidates x 5 to 15 and y -5 to 55.
void CPexaAuxView::InvalidateSegment(float x0, float y0, float x1, float y1) {
  GetPainter();
  const FPoint world[5] = {{x0 + 5, y0 - 5}, {x0 - 5, y0 - 5}, {x1 - 5, y1 + 5}, {x1 + 5, y1 + 5}, {x0 + 5, y0 - 5}};
  // The window layer has no region invalidation: the polygon's bounding rectangle.
  CRect r;
  for (int i = 0; i < 5; ++i) {
    const CPoint p = ToDevice(world[i].x, world[i].y);
    // The first corner seeds the rectangle; growing an empty one from (0, 0) would stretch it to
    // the client's origin. Right and bottom are exclusive, hence the + 1.
    if (i == 0) r = CRect(p.x, p.y, p.x + 1, p.y + 1);
    r.left = std::min<LONG>(r.left, p.x);
    r.top = std::min<LONG>(r.top, p.y);
    r.right = std::max<LONG>(r.right, p.x + 1);
    r.bottom = std::max<LONG>(r.bottom, p.y + 1);
  }
  if (m_hWnd != nullptr) InvalidateRect(&r, TRUE);
}

// A used length of 300 on a width of 150 gives 301.5 as the right edge; a used length of 100 gives
// 151.5, so the box never gets narrower than it is high. Without a layer the present box is
// returned.
CBoundBox CPexaAuxView::GetZoomBox() const {
  const CMarkerLayer* layer = ShownLayer();
  if (layer == nullptr) return m_box;
  const float w = layer->GetWidth();
  const float m = std::max(layer->Beds().GetUsedLength() + 1.5f, w + 1.5f);
  return CBoundBox(-1.5f, -1.5f, m, w + 1.5f);
}

// Inside the bar the mode counts, and any mode but 1 leaves the view alone. Under another parent
// the mode is ignored and the present box is mapped again.
void CPexaAuxView::FitPort(int mode) {
  if (auto* bar = dynamic_cast<CPexaAuxBar*>(GetParent())) bar->FitToFabric(mode);
  else FitToWindow();
}

// ---- painting

void CPexaAuxView::PaintOwnFile(CDC& dc) {
  const CMarkerLayer* layer = ShownLayer();
  m_painter.EnableClipBox(0);
  const CPexaView* main = MainView();
  const uint32_t background = main != nullptr ? main->GetBackColor() : m_backColor;
  // Each of the three colour bytes is inverted by itself: 0x00204060 becomes 0x00DFBF9F.
  const uint32_t contrast = (255 - (background & 0xFF)) | ((255 - ((background >> 8) & 0xFF)) << 8) |
                            ((255 - ((background >> 16) & 0xFF)) << 16);
  // The fabric: the layer's outline, or an open one 120 wide without a layer.
  std::vector<FPoint> fabric;
  if (layer != nullptr) {
    FPoint points[5];
    int16_t count = 0;
    layer->Beds().GetFabricOutline(points, &count);
    fabric.assign(points, points + count);
  } else {
    fabric = {{20000, 0}, {0, 0}, {0, 120}, {20000, 120}};
  }
  std::vector<POINT> device;
  for (const FPoint& p : fabric) {
    const CPoint d = ToDevice(p.x, p.y);
    device.push_back(POINT{d.x, d.y});
  }
  CPen fabricPen(PS_SOLID, 1, contrast);
  // The old pen must go back on both ways out: fabricPen is destroyed with this function and may
  // not still be selected in the DC then.
  CPen* old = dc.SelectObject(&fabricPen);
  dc.Polyline(device.data(), static_cast<int>(device.size()));
  if (layer == nullptr) {
    dc.SelectObject(old);
    return;
  }
  // The pieces on this view's bed.
  CPlacedPieceList onBeds, onBed;
  CLayerQueries(*layer).SelectPieces(kOnABed, 1, onBeds, 1);
  onBeds.Select(kOfBed, m_bed, onBed, 1);
  if (onBeds.GetCount() > 0 && onBed.GetCount() > 0) {
    const CMarkerWorkspace* ws = GetMarkerWorkspace();
    PieceDrawParams params;
    params.painter = &m_painter;
    params.entityForm = ws->GetDisplayOption(CMarkerWorkspace::kSolidMarking);
    params.colorBasis = ws->GetColourMode();
    params.fillWithPieceColor = ws->GetDisplayOption(CMarkerWorkspace::kSolidFill);
    // Scheme 2 goes with pure black alone; a near black such as 0x010101 already gets scheme 1.
    params.scheme = static_cast<int16_t>(background != 0 ? 1 : 2);
    m_painter.SetPalette(ws->GetPalette(), 100);
    DrawPlacedPieces(params, &m_ownFile, onBed);
  }
  // The end of the bed.
  const float length = layer->Beds().GetBedLength(m_bed), width = layer->GetWidth();
  const CPoint a = ToDevice(length, 0), b = ToDevice(length, width);
  dc.MoveTo(a.x, a.y);
  dc.LineTo(b.x, b.y);
  dc.SelectObject(old);
}

void CPexaAuxView::OnPaint() {
  CPaintDC dc(this);
  ReadBackColor();
  // The painter may still hold the window's DC from an earlier GetPainter. It is lent the paint DC
  // for this pass and gets its own back at the end; otherwise it would keep pointing at a DC that
  // dies with this function.
  CDC* held = m_painter.GetDC();
  m_painter.AttachDC(&dc);
  m_painter.m_window = this;
  if (m_ownFileMode != 0) {
    PaintOwnFile(dc);
  } else if (CMarkerToolSlot* stack = MainStack()) {
    // The main view's tools draw the current marker for this view's bed.
    stack->Draw(&m_painter);
  }
  m_painter.AttachDC(held);
}

// ---- input

CMarkerToolSlot* CPexaAuxView::MainStack() const {
  const CPexaView* main = MainView();
  return main != nullptr ? main->GetToolStack() : nullptr;
}

CMarkerToolSlot* CPexaAuxView::GatedStack() const { return m_ownFileMode == 0 ? MainStack() : nullptr; }

// With gated set, own-file mode drops the event. Only the leave of a hand-over in OnMouseMove is
// sent ungated, so the main view's tool hears of it in both modes.
void CPexaAuxView::SendEvent(int kind, UINT flags, CPoint point, bool gated) {
  CMarkerToolSlot* stack = gated ? GatedStack() : MainStack();
  if (stack == nullptr) return;
  CDevicePainter* painter = GetPainter();
  stack->OnEvent(painter, kind, static_cast<int>(flags), point.x, point.y);
  ReleasePainterDC();
}

// A pane tool takes the click whole: neither the main view's tools nor the default processing sees
// it.
void CPexaAuxView::OnLButtonDown(UINT flags, CPoint point) {
  if (OfferToOwnTool(kOwnDown, flags, point)) return;
  SendEvent(kToolEventLeftDown, flags, point, true);
  Default();
}

void CPexaAuxView::OnLButtonUp(UINT flags, CPoint point) {
  if (OfferToOwnTool(kOwnUp, flags, point)) return;
  SendEvent(kToolEventLeftUp, flags, point, true);
  Default();
}

// Acts as the Delete key: the stack gets a key-down at the position OnMouseMove last stored, not
// at the point of the double click.
void CPexaAuxView::OnRButtonDblClk(UINT, CPoint) {
  CMarkerToolSlot* stack = GatedStack();
  if (stack != nullptr) {
    CDevicePainter* painter = GetPainter();
    stack->OnEvent(painter, kToolEventKeyDown, CPexaView::kKeyDelete, m_lastPoint[0], m_lastPoint[1]);
    ReleasePainterDC();
  }
  Default();
}

void CPexaAuxView::OnRButtonDown(UINT flags, CPoint point) {
  if (OfferToOwnTool(kOwnRightDown, flags, point)) return;
  CMarkerToolSlot* stack = MainStack();
  // The stack is asked ungated, so a main-view tool at work holds back the menu in own-file mode
  // too; the gated send below then drops the click.
  if (MainView() != nullptr && (stack == nullptr || stack->IsIdleMarkTool())) {
    CMenu menu;
    menu.CreatePopupMenu();
    for (const auto& item : CPexaAuxBar::kMenuTexts)
      menu.AppendMenu(MF_STRING, static_cast<UINT>(item[1]), MarkerText(item[0]));
    CPoint screen = point;
    ClientToScreen(&screen);
    // The bar owns the menu because its OnCommand answers these ids; the view has no handler for
    // them.
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, GetParent() != nullptr ? GetParent() : this);
    return;
  }
  SendEvent(kToolEventRightDown, flags, point, true);
  Default();
}

// The mouse capture marks whether the pointer is in the view. A move while no window of the thread
// has it takes the capture and sends enter; while it is held, moves inside send move, and one
// outside sends leave and lets go. If another window has it, the tools get nothing.
void CPexaAuxView::OnMouseMove(UINT flags, CPoint point) {
  SetFocus();
  if (OfferToOwnTool(kOwnMove, flags, point)) return;
  m_lastPoint[0] = point.x;
  m_lastPoint[1] = point.y;
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  GetPainter();
  float wx = 0, wy = 0;
  ToWorld(point.x, point.y, &wx, &wy);
  char status[128];
  std::snprintf(status, sizeof status, "%s:x:%9.2f;y:%9.2f", MarkerText(kTextCoordinates).GetString(),
                static_cast<double>(wx), static_cast<double>(wy));
  ws->SetStatusText(status, 2, 0);
  if (::GetCapture() == m_hWnd) {
    CPoint screen = point;
    ClientToScreen(&screen);
    const int32_t* metrics = ws->GetFrameMetrics();
    // A drag that leaves onto the part table or a panel is handed over there.
    const auto handOver = [&](CWnd* window, bool grow) {
      if (window == nullptr || window->GetSafeHwnd() == nullptr || !window->IsWindowVisible()) return false;
      CRect r;
      window->GetWindowRect(&r);
      // The target grows by the frame sizes, so reaching its border already counts. With metrics
      // 20, 4 and 4, a top of 100 becomes 76, a bottom of 300 becomes 304, and the sides move out
      // by 4.
      if (grow) {
        r.top -= metrics[0] + metrics[2];
        r.bottom += metrics[2];
        r.left -= metrics[1];
        r.right += metrics[1];
      }
      if (!r.PtInRect(screen)) return false;
      SendEvent(kToolEventLeave, flags, point, false);
      ::ReleaseCapture();
      window->SetActiveWindow();
      return true;
    };
    CWnd* table = ws->GetPartTableBar();
    // Only a floating table is grown by the frame sizes. The tests run in order, so the
    // static_cast is reached only after the dynamic_cast has proved the class.
    const bool floating = table != nullptr && table->GetSafeHwnd() != nullptr &&
                          (table->GetStyle() & WS_CHILD) != 0 && dynamic_cast<CControlBar*>(table) != nullptr &&
                          static_cast<CControlBar*>(table)->IsFloating();
    if (handOver(table, floating)) {
      ReleasePainterDC();
      return;
    }
    for (int i = 0; i < ws->GetPanelCount(); ++i) {
      if (handOver(ws->GetPanel(i), true)) {
        ReleasePainterDC();
        return;
      }
    }
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) {
      SendEvent(kToolEventLeave, flags, point, true);
      ::ReleaseCapture();
    } else {
      SendEvent(kToolEventMove, flags, point, true);
    }
  } else if (::GetCapture() == nullptr) {
    SetCapture();
    // The workspace is told before the enter event goes out, so a tool that asks for the active
    // view on entering finds this one.
    ws->SetActiveView(this);
    SendEvent(kToolEventEnter, flags, point, true);
  }
  ReleasePainterDC();
  Default();
}

// The wheel message gives its point in screen coordinates, unlike the other mouse messages here,
// while WheelZoom needs client pixels.
BOOL CPexaAuxView::OnMouseWheel(UINT, short delta, CPoint point) {
  CPoint client = point;
  ScreenToClient(&client);
  return WheelZoom(delta, client.x, client.y) ? TRUE : FALSE;
}

// ---- the fabric-and-bed dialog

BOOL CAuxLayerDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CreateSystemFontCopy(m_font, -12)) {
    SetFont(&m_font);
    // A font set on the dialog does not reach its controls, so each child gets it too. They do not
    // own it, which is why m_font is a member and not a local.
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) child->SetFont(&m_font);
  }
  SetWindowText(MarkerText(kTextCaption));
  SetDlgItemText(IDOK, MarkerText(901));
  SetDlgItemText(IDCANCEL, MarkerText(902));
  SetDlgItemText(kFabricLabel, MarkerText(kTextFabric));
  SetDlgItemText(kBedLabel, MarkerText(kTextBed));
  CWnd* fabrics = GetDlgItem(kFabricList);
  CWnd* beds = GetDlgItem(kBedList);
  if (m_file != nullptr && fabrics != nullptr && beds != nullptr) {
    // The list holds only layers in use, so a list position is not a layer number. With layers 1,
    // 3 and 4 in use and 4 current, position becomes 2. If the current layer is not in use,
    // position stays -1 and the first entry is selected.
    int position = -1, used = 0;
    for (int i = 0; i < m_file->GetLayerCount(); ++i) {
      const CMarkerLayer* layer = m_file->GetLayer(i);
      if (layer == nullptr || layer->IsInUse() != 1) continue;
      CString name;
      layer->GetName(name);
      fabrics->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
      if (i + 1 == m_file->GetCurrentLayerNumber()) position = used;
      ++used;
    }
    fabrics->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(position >= 0 ? position : 0), 0);
    if (const CMarkerLayer* current = m_file->GetCurrentLayer()) {
      char text[16];
      // Bed b lands at list position b - 1, which the selection below and the + 1 in OnOK rely on.
      for (int b = 1; b <= current->GetBedCount(); ++b) {
        std::snprintf(text, sizeof text, "%d", b);
        beds->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
      }
      beds->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(m_bed - 1), 0);
    }
    // For the marker itself (mode 0) only the bed can be chosen; the fabric list just shows the
    // current one.
    fabrics->EnableWindow(m_mode == 1 ? TRUE : FALSE);
  }
  CenterWindow();
  return TRUE;
}

void CAuxLayerDlg::OnOK() {
  CWnd* fabrics = GetDlgItem(kFabricList);
  CWnd* beds = GetDlgItem(kBedList);
  const int fabric = fabrics != nullptr ? static_cast<int>(fabrics->SendMessage(CB_GETCURSEL, 0, 0)) : -1;
  // Turns the list position back into a layer number, undoing the skipping of unused layers in
  // OnInitDialog. Without a file or a selection the result is 0.
  m_layer = m_file != nullptr && fabric >= 0 ? m_file->GetUsedLayerNumber(fabric) : 0;
  const int bed = beds != nullptr ? static_cast<int>(beds->SendMessage(CB_GETCURSEL, 0, 0)) : -1;
  m_bed = bed + 1;
  EndDialog(IDOK);
}

// ---- the bar

BEGIN_MESSAGE_MAP(CPexaAuxBar, CSizingControlBar)
  ON_WM_SIZE()
  ON_WM_SHOWWINDOW()
  ON_WM_ERASEBKGND()
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CPexaAuxBar::OnCreateView() {
  if (m_view.GetSafeHwnd() != nullptr) return;
  CreateSystemFontCopy(m_font, -12);
  // The size is a placeholder; OnSize stretches the view over the whole bar.
  m_view.Create(CRect(0, 0, 10, 10), this, kViewId);
  if (m_font.GetSafeHandle() != nullptr) {
    SetFont(&m_font);
    m_view.SetFont(&m_font);
  }
}

void CPexaAuxBar::OnSize(UINT, int cx, int cy) {
  if (m_view.GetSafeHwnd() != nullptr) m_view.MoveWindow(0, 0, cx, cy);
}

void CPexaAuxBar::OnShowWindow(BOOL show, UINT) {
  if (show) m_view.ReadBackColor();
  Default();
}

// Nothing is drawn, but the CPaintDC must be made: it validates the update region, without which
// paint messages would keep coming.
void CPexaAuxBar::OnPaint() { CPaintDC dc(this); }

void CPexaAuxBar::RefreshBackground() {
  m_view.ReadBackColor();
  if (m_view.GetSafeHwnd() != nullptr) m_view.Invalidate(TRUE);
}

BOOL CPexaAuxBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Ids in the range that have no command, such as 36868, are taken here as well and end in the
  // default case of OnMenuCommand.
  if (id >= kCommandZoomWindow && id <= kCommandSwitch) {
    OnMenuCommand(id);
    return TRUE;
  }
  return CSizingControlBar::OnCommand(wParam, lParam);
}

void CPexaAuxBar::FitToFabric(int mode) {
  const CMarkerLayer* layer = m_view.ShownLayer();
  if (layer == nullptr || mode != 1) return;
  const float w = layer->GetWidth();
  // SetBox maps by the height alone: a width of 150 gives -1.5 to 151.5, 153 high, and a pane of
  // 600 by 300 then shows 306 across. The preview adds another 1.5 at the top.
  const float top = GetMarkerWorkspace()->IsPreviewMode() ? w + 3.0f : w + 1.5f;
  if (GetCurrentMarkerLayer() != nullptr) m_view.SetBox(CBoundBox(-1.5f, -1.5f, w, top));
}

bool CPexaAuxBar::OpenOwnFile(const char* path) {
  CMarkerFile& own = m_view.GetOwnFile();
  own.Clear();
  own.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
  CFileStream stream;
  if (path == nullptr || !stream.Open(path, 0, false)) return false;
  if (own.Load(stream) != 0) {
    stream.Close();
    return false;
  }
  stream.Close();
  own.SetCurrentLayerNumber(1);
  SetWindowText((std::string("Pexa    ") + path).c_str());
  m_fileLoaded = 1;
  // The mode is switched before the fit because FitToFabric takes its width from the shown layer;
  // the other way round it could measure the marker's fabric.
  m_view.SetOwnFileMode(true);
  FitToFabric(1);
  if (m_view.GetSafeHwnd() != nullptr) m_view.Invalidate(TRUE);
  return true;
}

int CPexaAuxBar::ChooseFabricAndBed() {
  CAuxLayerDlg dlg(this);
  dlg.m_file = m_view.IsOwnFileMode() ? &m_view.GetOwnFile() : GetMarkerFile();
  dlg.m_mode = m_view.IsOwnFileMode() ? 1 : 0;
  dlg.m_bed = m_view.GetBed();
  // The view may hold the capture since the last mouse move; kept, it would draw the mouse input
  // away from the dialog.
  m_view.ReleaseMouse();
  const INT_PTR answer = dlg.DoModal();
  if (answer == IDOK) {
    m_view.SetOwnLayer(dlg.m_layer);
    m_view.SetBed(dlg.m_bed);
    FitToFabric(1);
  }
  return static_cast<int>(answer);
}

void CPexaAuxBar::OnMenuCommand(UINT id) {
  switch (id) {
    case kCommandZoomWindow: InstallPaneTool(&m_view, kPaneZoomWindow); break;
    case kCommandZoomOut: InstallPaneTool(&m_view, kPaneZoomOut); break;
    case kCommandRedraw: m_view.Invalidate(TRUE); break;
    case kCommandShowBox: InstallPaneTool(&m_view, kPaneZoomNormal); break;
    case kCommandWholeMarker: InstallPaneTool(&m_view, kPaneZoomAll); break;
    case kCommandOpen: {
      m_view.ReleaseMouse();
      char folder[260] = {};
      const std::string ini = std::string(g_folders.Path(CDataFolders::kProgram)) + "/Main.ini";
      GetPrivateProfileString("LastOpened", "PacFile", "", folder, sizeof folder, ini.c_str());
      std::error_code ec;
      // An empty entry or a folder that is gone falls back to the data folder. The error_code form
      // of exists reports an unreachable path as false where the other would throw.
      const std::string start = folder[0] != '\0' && std::filesystem::exists(folder, ec)
                                    ? std::string(folder)
                                    : std::string(g_folders.Path(CDataFolders::kData));
      CFileDialog dlg(TRUE, nullptr, (start + "/*.Pxm").c_str(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, kOpenFilter,
                      this);
      if (dlg.DoModal() == IDOK) OpenOwnFile(dlg.GetPathName().GetString());
      break;
    }
    case kCommandClose:
      m_view.GetOwnFile().Clear();
      m_view.GetOwnFile().CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);
      m_fileLoaded = 0;
      m_view.SetOwnFileMode(false);
      SetWindowText("");
      m_view.Invalidate(TRUE);
      break;
    case kCommandFabricBed: ChooseFabricAndBed(); break;
    case kCommandSwitch:
      // Switching keeps the loaded file in memory, so the user can go back and forth; only Close
      // empties it.
      if (m_fileLoaded == 1) {
        m_view.SetOwnFileMode(!m_view.IsOwnFileMode());
        m_view.Invalidate(TRUE);
      }
      break;
    default: break;
  }
}
