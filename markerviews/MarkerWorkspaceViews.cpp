// The workspace's windows: painters and beds of the views, the status bar and panels,
// the selection of style, layer and bed with the selectors, the redraw of every view
// and the plaid-matching mark.
#include <cstdio>
#include <cstring>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/TextTable.h"
#include "draw/DevicePainter.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerInfoPanel.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/StatusBar.h"

namespace {

// Null stands for a missing frame as well as for a missing auxiliary view, so a caller that got a
// view may use m_frame without testing it again.
CMarkerViewPort* AuxView(CMarkerFramePort* frame) { return frame ? frame->GetAuxView() : nullptr; }

}  // namespace

void CMarkerWorkspace::SetDockingBars(CWnd* partTable, CWnd* aux, CWnd* waiting) {
  m_partTableBar = partTable;
  m_auxBar = aux;
  m_waitingBar = waiting;
}

void CMarkerWorkspace::SetSelectors(CComboBox* layer, CComboBox* style, CComboBox* bed) {
  m_layerSelector = layer;
  m_styleSelector = style;
  m_bedSelector = bed;
}

// A painter taken here goes back through ReleasePainter, which accepts the null returned when
// there is no main view.
CDevicePainter* CMarkerWorkspace::GetMainPainter() { return m_mainView ? m_mainView->TakePortPainter() : nullptr; }

CDevicePainter* CMarkerWorkspace::GetAuxPainter() {
  CMarkerViewPort* aux = AuxView(m_frame);
  return aux && m_frame->IsAuxBarVisible() ? aux->TakePortPainter() : nullptr;
}

// Applies the same visibility test as GetAuxPainter but reads the painter with GetPortPainter
// instead of taking it.
CDevicePainter* CMarkerWorkspace::GetShownAuxPainter() {
  CMarkerViewPort* aux = AuxView(m_frame);
  return aux && m_frame->IsAuxBarVisible() ? aux->GetPortPainter() : nullptr;
}

// The painter's address decides how it is given back: to the main view, to the auxiliary view, or,
// for any other painter, by detaching its DC. The auxiliary case does not ask whether the bar is
// visible, so a painter taken before the bar was hidden still finds its way back.
void CMarkerWorkspace::ReleasePainter(CDevicePainter* painter) {
  if (!painter || !painter->GetDC()) return;
  if (m_mainView && painter == m_mainView->GetPortPainter()) {
    m_mainView->ReleasePortPainter();
  } else if (CMarkerViewPort* aux = AuxView(m_frame); aux && painter == aux->GetPortPainter()) {
    aux->ReleasePortPainter();
  } else {
    painter->AttachDC(nullptr);
  }
}

bool CMarkerWorkspace::IsMainViewPainter(const CDevicePainter* painter) const {
  return painter && painter->GetDC() && m_mainView && painter == m_mainView->GetPortPainter();
}

bool CMarkerWorkspace::IsAuxViewPainter(const CDevicePainter* painter) const {
  CMarkerViewPort* aux = AuxView(m_frame);
  return painter && painter->GetDC() && aux && painter == aux->GetPortPainter();
}

// Bed 1 is the answer for a null painter, for one without a DC and for one that belongs to neither
// view.
int CMarkerWorkspace::GetPainterBed(const CDevicePainter* painter) const {
  if (IsAuxViewPainter(painter)) return GetAuxBed();
  if (IsMainViewPainter(painter)) return GetMainBed();
  return 1;
}

int CMarkerWorkspace::GetMainBed() const { return m_mainView ? m_mainView->GetPortBed() : 1; }

int CMarkerWorkspace::GetAuxBed() const {
  CMarkerViewPort* aux = AuxView(m_frame);
  return aux ? aux->GetPortBed() : 1;
}

void CMarkerWorkspace::SetAuxBed(int bed) {
  if (CMarkerViewPort* aux = AuxView(m_frame)) aux->SetPortBed(bed);
}

// A non-null AuxView also proves m_frame, which is why it is tested first. Without a main view the
// main bed counts as 1.
bool CMarkerWorkspace::AuxViewFollowsMainBed() const {
  return AuxView(m_frame) && m_frame->AuxShowsMarker() && GetAuxBed() == GetMainBed();
}

void CMarkerWorkspace::SetViewCursor(int kind) {
  if (!m_activeView) return;
  // The active view is called only if it is still one of the three views known now; a pointer that
  // matches none of them is not followed.
  const bool known = m_activeView == m_mainView || (m_frame && (m_activeView == m_frame->GetAuxView() ||
                                                                m_activeView == m_frame->GetWaitingView()));
  if (known) m_activeView->SetPortCursor(kind);
}

void CMarkerWorkspace::SetStatusText(const char* text, int pane, int style) {
  if (!m_statusBar) return;
  // SB_SETTEXT takes the pane index in the low byte of wParam and the drawing style above it: pane
  // 2 with style 0x100 is sent as 0x102.
  m_statusBar->SendMessage(SB_SETTEXT, static_cast<WPARAM>(pane | style), reinterpret_cast<LPARAM>(text));
  // A value pane grows to hold its text whole (it never shrinks, so the panes do not
  // jump as values change); the message pane stretches over what is left.
  if (pane < 1 || pane >= m_statusBar->GetCount() || text == nullptr || m_statusBar->GetSafeHwnd() == nullptr) return;
  UINT id = 0, paneStyle = 0;
  int width = 0;
  m_statusBar->GetPaneInfo(pane, id, paneStyle, width);
  CClientDC dc(m_statusBar);
  // The face the bar draws its panes in.
  CFont* old = dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
  // The extent is measured in the font selected into the DC, so the selection above has to come
  // first.
  const int needed = dc.GetTextExtent(text, static_cast<int>(std::strlen(text))).cx + kStatusTextMargin;
  dc.SelectObject(old);
  // The id and style go back as GetPaneInfo returned them, so that only the width changes.
  if (needed > width) m_statusBar->SetPaneInfo(pane, id, paneStyle, needed);
}

// A null panel, or one beyond kMaxPanels, is ignored without notice. The bare pointer is kept and
// UpdateInfoPanel casts it at run time, so a window must stay alive while it is in the list.
void CMarkerWorkspace::AddPanel(CWnd* panel) {
  if (!panel || m_panelCount >= kMaxPanels) return;
  m_panels[m_panelCount++] = panel;
}

void CMarkerWorkspace::UpdateInfoPanel() {
  for (int i = 0; i < m_panelCount; ++i) {
    if (auto* info = dynamic_cast<CMarkerInfoPanel*>(m_panels[i])) info->Refresh(GetCurrentMarkerLayer(), GetMainBed());
  }
}

// ---- selection

void CMarkerWorkspace::SelectStyle(int index) {
  // Set before the refreshes, so that whatever they read from g_markerFile already belongs to the
  // new style.
  g_markerFile.SetCurrentStyleIndex(index);
  if (m_frame) {
    m_frame->RefreshPartTable();
    m_frame->ResetPartTable();
    if (CMarkerViewPort* waiting = m_frame->GetWaitingView()) {
      waiting->FitPort(0);
      waiting->RedrawPort();
    }
  }
  ResetMark();
}

void CMarkerWorkspace::FillBedSelector(int bedCount) {
  if (!m_bedSelector) return;
  m_bedSelector->ResetContent();
  // The list has 1 to 10 entries: a count of 0 still gives "1", and a count of 14 stops at "10".
  const int n = bedCount < 1 ? 1 : bedCount > 10 ? 10 : bedCount;
  char text[16];
  for (int i = 1; i <= n; ++i) {
    snprintf(text, sizeof text, "%d", i);
    m_bedSelector->AddString(text);
  }
  m_bedSelector->SetCurSel(0);
}

// The current layer must exist, as it is used here without a test. SelectUsedLayer ensures this by
// taking the number from a layer it found, SelectLayer by asking for the current layer first.
void CMarkerWorkspace::AfterLayerChange() {
  CMarkerLayer* layer = g_markerFile.GetCurrentLayer();
  if (m_frame) {
    m_frame->RefreshPartTable();
    m_frame->ResetPartTable();
  }
  ResetMark();
  FillBedSelector(layer->GetBedCount());
  // Both views return to bed 1, the row FillBedSelector has just selected; the bed shown before
  // may be beyond this layer's count.
  SelectBed(1);
  layer->Beds().RecalcStatistics();
}

// The index is a row of the layer selector, not a layer number: RefreshSelectors fills row i from
// GetUsedLayer(i). With no such layer the current one stays, and the views and panel are merely
// refreshed.
void CMarkerWorkspace::SelectUsedLayer(int index) {
  if (CMarkerLayer* layer = g_markerFile.GetUsedLayer(index)) {
    g_markerFile.SetCurrentLayerNumber(layer->GetLayerNumber());
    AfterLayerChange();
  }
  FitAllViews();
  UpdateInfoPanel();
}

// Takes the layer number itself. The number is set even if no layer answers to it; the bed list is
// then left empty.
void CMarkerWorkspace::SelectLayer(int number) {
  g_markerFile.SetCurrentLayerNumber(number);
  if (g_markerFile.GetCurrentLayer()) {
    AfterLayerChange();
  } else if (m_bedSelector) {
    m_bedSelector->ResetContent();
  }
  FitAllViews();
  UpdateInfoPanel();
}

// Both views take the bed number even without a current layer; the rest needs one. The statistics
// are recalculated before the panel is refreshed, so that it does not show the previous figures.
void CMarkerWorkspace::SelectBed(int bed) {
  if (m_mainView) m_mainView->SetPortBed(bed);
  SetAuxBed(bed);
  if (CMarkerLayer* layer = g_markerFile.GetCurrentLayer()) {
    layer->Beds().RecalcStatistics();
    FitAllViews();
    UpdateInfoPanel();
    ResetMark();
  }
}

void CMarkerWorkspace::RefreshSelectors() {
  const int styles = g_markerFile.GetStyleCount();
  if (m_frame) m_frame->SetQuickBarStyleCount(styles);
  const std::string fileSet = std::string(g_folders.Path(CDataFolders::kPar)) + "/" + kFileSetFile;
  int16_t words[6] = {};
  // Mode 1 reads and mode 2 writes. A result of 1 leads to a new record of six zero words.
  if (ReadWriteParFile(1, fileSet.c_str(), nullptr, 0, nullptr, 0, 0, words, 6) == 1) {
    memset(words, 0, sizeof words);
    ReadWriteParFile(2, fileSet.c_str(), nullptr, 0, nullptr, 0, 0, words, 6);
  } else if (styles <= 1) {
    if (m_frame) m_frame->HideQuickBar();
    // Only this word is changed; the other five are written back as the read left them.
    words[4] = 0;
    ReadWriteParFile(2, fileSet.c_str(), nullptr, 0, nullptr, 0, 0, words, 6);
  }
  if (m_styleSelector) m_styleSelector->ResetContent();
  if (m_layerSelector) m_layerSelector->ResetContent();
  if (m_bedSelector) m_bedSelector->ResetContent();
  if (m_styleSelector) {
    char label[128] = {};
    g_textTable.Query(1, 962, label);
    char text[160];
    for (int i = 0; i < styles; ++i) {
      // Rows are numbered from 1 while style indexes start at 0, so row 0 reads as the label
      // followed by 1. The buffer has room for the longest label, 127 characters, and the digits.
      snprintf(text, sizeof text, "%s%d", label, i + 1);
      m_styleSelector->AddString(text);
    }
    m_styleSelector->SetCurSel(0);
  }
  if (m_layerSelector) {
    for (int i = 0; CMarkerLayer* layer = g_markerFile.GetUsedLayer(i); ++i) {
      CString name;
      layer->GetName(name);
      m_layerSelector->AddString(name);
    }
    m_layerSelector->SetCurSel(0);
  }
  // Also refills the bed list emptied above, through AfterLayerChange, provided the marker has a
  // used layer.
  SelectUsedLayer(0);
  m_outputScale = 1.0f;
  // The remembered pieces are keyed by layer and style number, which may mean something else once
  // the marker has been replaced.
  ForgetNextPieces();
}

bool CMarkerWorkspace::PrepareCommand(int flags) {
  // Without a main view there is no running tool to refuse the command.
  return m_mainView ? m_mainView->CanStartCommand(flags) : true;
}

// ---- redraw

void CMarkerWorkspace::RedrawAllViews() {
  if (m_mainView) m_mainView->RedrawPort();
  if (!m_frame) return;
  if (CMarkerViewPort* aux = m_frame->GetAuxView()) aux->RedrawPort();
  if (CMarkerViewPort* waiting = m_frame->GetWaitingView()) waiting->RedrawPort();
  m_frame->RefreshPartTable();
}

void CMarkerWorkspace::FitAllViews() {
  if (m_mainView) m_mainView->FitPort(1);
  if (m_frame) {
    if (CMarkerViewPort* aux = m_frame->GetAuxView()) aux->FitPort(1);
    if (CMarkerViewPort* waiting = m_frame->GetWaitingView()) waiting->FitPort(0);
  }
  RedrawAllViews();
}

// m_gridActive depends on the two match settings alone, while drawing also needs the grid shown
// and either no painter or the main view's. With m_matchToPiece and m_gridShown at 1, an auxiliary
// painter leaves m_gridActive at 1 but turns grid drawing off.
void CMarkerWorkspace::UpdateGridFlag(const CDevicePainter* painter) {
  m_gridActive = (m_matchToFabric == 1 || m_matchToPiece == 1) ? 1 : 0;
  const bool mainOrNone = !painter || IsMainViewPainter(painter);
  g_markerFile.SetGridDrawing(m_gridActive == 1 && m_gridShown == 1 && mainOrNone);
}

void CMarkerWorkspace::DrawMatchMark(CDevicePainter* painter) {
  CDC* dc = painter ? painter->GetDC() : nullptr;
  if (!dc) return;
  const int rop = dc->GetROP2();
  // In this mode a second drawing at the same place restores the pixels, so with the grid hidden a
  // repeated call erases the mark.
  if (m_gridShown == 0) dc->SetROP2(R2_NOTXORPEN);
  if (m_gridActive == 1 && m_markPosition[0] > 0 && m_markPosition[1] > 0) {
    // Convert gets pointers to copies, so m_markPosition cannot be altered by it.
    float x = m_markPosition[0], y = m_markPosition[1];
    int32_t dx = 0, dy = 0;
    painter->Convert(1, &x, &y, &dx, &dy);
    // A COLORREF holds blue in its high byte: 0xFF0000 is blue and 0x0000FF is red.
    CPen pen(PS_SOLID, 1, m_markColour ? 0xFF0000 : 0x0000FF);
    CPen* old = dc->SelectObject(&pen);
    // The two strokes cross at the mark: for (100, 50) they run from (95, 45) to (105, 55) and
    // from (95, 55) to (105, 45).
    const POINT first[2] = {{dx - 5, dy - 5}, {dx + 5, dy + 5}};
    const POINT second[2] = {{dx - 5, dy + 5}, {dx + 5, dy - 5}};
    dc->Polyline(first, 2);
    dc->Polyline(second, 2);
    // The pen is destroyed at the end of this block and must not be selected in the DC by then.
    dc->SelectObject(old);
  }
  dc->SetROP2(rop);
}
