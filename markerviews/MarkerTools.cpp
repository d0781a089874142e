#include "markerviews/MarkerTools.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "devices/PieceLabels.h"
#include "draw/DevicePainter.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/MarkerStyle.h"
#include "marker/StyleActions.h"
#include "markerviews/MarkCmdStack.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerText.h"
#include "markerviews/PexaPaneView.h"
#include "nesting/MarkerGeometry.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Message.h"

// ---- CCmdList

CCmdList::~CCmdList() = default;

CString CCmdList::GetPrompt() const {
  if (m_subTool != nullptr && !m_subTool->IsDone()) {
    CString sub = m_subTool->GetPrompt();
    if (!sub.IsEmpty()) return sub;
  }
  return m_promptText > 0 ? MarkerText(m_promptText) : CString();
}

bool CCmdList::IsNamed(const char* name) const { return name && strcasecmp(m_name, name) == 0; }

void CCmdList::Draw(CDevicePainter* ctx) {
  if (m_subTool && !m_subTool->IsDone()) m_subTool->Draw(ctx);
}

void CCmdList::Cancel(CDevicePainter* ctx) {
  if (m_subTool && !m_subTool->IsDone()) m_subTool->Cancel(ctx);
  m_subTool.reset();
  Finish(ctx);
}

void CCmdList::Suspend(CDevicePainter* ctx) {
  if (m_subTool && !m_subTool->IsDone()) m_subTool->Suspend(ctx);
}

void CCmdList::Abort(CDevicePainter* ctx) {
  if (m_subTool && !m_subTool->IsDone()) m_subTool->Abort(ctx);
  Cancel(ctx);
}

void CCmdList::Resume(CDevicePainter* ctx) {
  if (m_subTool && !m_subTool->IsDone()) m_subTool->Resume(ctx);
}

void CCmdList::Notify(int value) {
  if (m_subTool && !m_subTool->IsDone()) m_subTool->Notify(value);
}

int CCmdList::GetFlags() const {
  if (m_subTool && !m_subTool->IsDone()) return m_ownFlags | m_subTool->GetFlags();
  return m_state != 0 ? m_ownFlags : 0;
}

int CCmdList::OnEvent(CDevicePainter* ctx, int kind, int value, int x, int y) {
  return HandleEvent(ctx, kind, value, x, y);
}

int CCmdList::HandleEvent(CDevicePainter*, int, int, int, int) { return 0; }

void CCmdList::Finish(CDevicePainter*) {
  m_state = 0;
  m_done = 1;
}

bool CCmdList::IsCtrlDown() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }
bool CCmdList::IsShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

// ---- CCmdAppList

CCmdAppList::CCmdAppList() : m_markerFile(GetMarkerFile()), m_workspace(GetMarkerWorkspace()) {
  m_name = "CCmdAppList";
}

CCmdAppList::CCmdAppList(int heldFlags) : CCmdAppList() {
  m_ownFlags = heldFlags;
  m_holdsFlags = true;
}

CCmdAppList::~CCmdAppList() { m_selection.RemoveAll(); }

int CCmdAppList::GetFlags() const {
  if (!m_holdsFlags) return CCmdList::GetFlags();
  if (m_subTool && !m_subTool->IsDone()) return m_ownFlags | m_subTool->GetFlags();
  return m_ownFlags;
}

int CCmdAppList::OnEvent(CDevicePainter* ctx, int kind, int value, int x, int y) {
  if (kind == EV_CHAR && m_workspace) {
    int action = 0;
    float step = 0;
    m_workspace->TranslateKey(static_cast<uint32_t>(value), &action, &step);
    if (action == CMarkerWorkspace::kKeyTab) {
      if (m_workspace->IsAuxViewPainter(ctx) && m_workspace->GetAuxBed() == m_workspace->GetMainBed()) {
        const FPoint at = DeviceToWorld(ctx, CPoint(x, y));
        if (auto* main = dynamic_cast<CPexaView*>(m_workspace->GetMainView())) main->CenterOn(at.x, at.y);
      }
      return 0;
    }
  }
  return HandleEvent(ctx, kind, value, x, y);
}

void CCmdAppList::MoveSelection(CDevicePainter*, const FPoint& from, const FPoint& to) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr || m_selection.GetCount() == 0) return;
  FPoint reference = from;
  if (m_selection.GetCount() == 1) m_selection.GetAt(0)->GetGrainLineCenter(&reference);
  const float dx = to.x - reference.x, dy = to.y - reference.y;
  for (int i = 0; i < m_selection.GetCount(); ++i) {
    if (CPlacedPiece* piece = m_selection.GetAt(i))
      layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(dx, dy));
  }
}

void CCmdAppList::GetSelectionBox(CBoundBox* box) const {
  box->SetEmpty();
  for (int i = 0; i < m_selection.GetCount(); ++i)
    if (const CPlacedPiece* piece = m_selection.GetAt(i)) box->Union(piece->GetBoundingBox());
}

void CCmdAppList::GetSelectionDrawBox(CBoundBox* box) const {
  GetSelectionBox(box);
  if (m_markerFile == nullptr) return;
  const CPieceLabelPass pass;
  for (int i = 0; i < m_selection.GetCount(); ++i) {
    const CPlacedPiece* piece = m_selection.GetAt(i);
    CBoundBox label;
    if (piece && GetPieceLabelBox(*m_markerFile, *piece, &label) == 0 && !label.IsEmpty()) box->Union(label);
  }
}

bool CCmdAppList::IsDeleteKey(int kind, int value) const {
  if (kind != EV_KEY || m_workspace == nullptr) return false;
  int action = 0;
  float step = 0;
  m_workspace->TranslateKey(static_cast<uint32_t>(value), &action, &step);
  return action == CMarkerWorkspace::kKeyDelete;
}

int CCmdAppList::StartPartSelect() {
  CMarkerToolMaker* maker = GetMarkerToolMaker();
  std::unique_ptr<CCmdAppList> select = maker ? maker->MakeSelectTool() : nullptr;
  if (!select) return 0;
  select->Selection().Copy(m_selection);
  SetSubTool(std::move(select));
  return 1;
}

int CCmdAppList::EndPartSelect() {
  if (!m_subTool) return 0;
  if (auto* select = dynamic_cast<CCmdAppList*>(m_subTool.get())) m_selection.Copy(select->Selection());
  m_subTool.reset();
  if (m_workspace && m_workspace->GetActiveView())
    if (CWnd* view = m_workspace->GetActiveView()->GetPortWindow(); view && view->m_hWnd) view->SetFocus();
  return m_selection.GetCount() > 0 ? 1 : 0;
}

namespace {

// The placed count of the piece's style piece changed by `change` in the open step,
// for the layer number given.
void RecordPlacedCount(CMarkerLayer& layer, CMarkerFile* file, CPlacedPiece* piece, int32_t layerNumber, int change) {
  CStylePiece* stylePiece = piece->GetStylePiece();
  if (stylePiece == nullptr) return;
  const CMarkerStyle* style = file ? file->FindStyle(piece->GetStyleNumber()) : nullptr;
  const int32_t setFlag = style ? style->GetSetFlag(layerNumber, piece->GetSizeNumber(), piece->GetSetNumber()) : 0;
  auto count = std::make_unique<CMarkerAction83>();
  count->SetFields(layerNumber, setFlag, piece->GetSide(), change);
  layer.RecordStylePieceAction(stylePiece, std::move(count));
}

// What pieces leaving the fabric change beside the marker views: the edit count, the
// waiting pieces, the part table, the used length and the statistics.
void RefreshAfterUnplace(CMarkerWorkspace* ws) {
  if (ws == nullptr) return;
  ws->NoteChange();
  if (CMarkerFramePort* frame = ws->GetFramePort()) {
    if (CMarkerViewPort* waiting = frame->GetWaitingView()) waiting->RedrawPort();
    frame->RefreshPartTable();
  }
  RefreshUsedLength();
  ws->UpdateInfoPanel();
}

}  // namespace

void InvalidateMarkerBox(const CBoundBox& box) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (ws == nullptr || box.IsEmpty()) return;
  if (auto* main = dynamic_cast<CPexaView*>(ws->GetMainView())) main->InvalidateBox(box);
  CMarkerFramePort* frame = ws->GetFramePort();
  if (frame && frame->IsAuxBarVisible())
    if (auto* aux = dynamic_cast<CPexaPaneView*>(frame->GetAuxView())) aux->InvalidateBox(box);
}

void CCmdAppList::UnplaceSelection(CDevicePainter*) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  // Nothing selected: no step, so an undo does not meet an empty one.
  if (layer == nullptr || m_selection.GetCount() == 0) return;
  layer->CancelPending();
  const int32_t layerNumber = m_markerFile ? m_markerFile->GetCurrentLayerNumber() : layer->GetLayerNumber();
  for (int i = 0; i < m_selection.GetCount(); ++i) {
    CPlacedPiece* piece = m_selection.GetAt(i);
    if (piece == nullptr) continue;
    layer->RecordPieceAction(piece, std::make_unique<CPieceLiftAction>());
    RecordPlacedCount(*layer, m_markerFile, piece, layerNumber, -1);
  }
  layer->ReleaseMatchesOfPieces(m_selection);
  layer->CommitStep();
  CBoundBox box;
  GetSelectionDrawBox(&box);
  InvalidateMarkerBox(box);
  RefreshAfterUnplace(m_workspace);
}

int CCmdAppList::UnplacePieceAt(CDevicePainter* ctx, const CPoint& point) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return 0;
  const int bed = m_workspace ? m_workspace->GetPainterBed(ctx) : 1;
  CPlacedPiece* piece = nesting::FindPieceAtPoint(DeviceToWorld(ctx, point), *layer, bed);
  if (piece == nullptr) return 1;
  const CBoundBox box = piece->GetBoundingBox();
  layer->CancelPending();
  layer->RecordPieceAction(piece, std::make_unique<CPieceReturnAction>());
  RecordPlacedCount(*layer, m_markerFile, piece, piece->GetLayerNumber(), -1);
  layer->ReleaseMatchesOfPiece(piece);
  layer->CommitStep();
  InvalidateMarkerBox(box);
  RefreshAfterUnplace(m_workspace);
  return 1;
}

// ---- delivery

void DispatchEvent(CCmdList* tool, CDevicePainter* ctx, int kind, int value, int x, int y) {
  while (tool != nullptr) {
    if (tool->GetState() == 0) tool->DropSubTool();
    if (CCmdList* sub = tool->GetSubTool()) {
      if (sub->IsDone()) {
        tool->OnEvent(ctx, kind, value, x, y);
        return;
      }
      DispatchEvent(sub, ctx, kind, value, x, y);
      if (sub->IsDone()) tool->OnEvent(ctx, kind, value, x, y);
      return;
    }
    tool->OnEvent(ctx, kind, value, x, y);
    CCmdList* started = tool->GetSubTool();
    if (started == nullptr || started->IsDone()) return;
    tool = started;  // the event that started it reaches it too
  }
}

bool IsSameToolClass(const CCmdList& a, const CCmdList& b) { return std::strcmp(a.GetName(), b.GetName()) == 0; }

// ---- CCmdStack

CCmdStack::~CCmdStack() = default;

bool CCmdStack::Push(CDevicePainter* ctx, std::unique_ptr<CCmdList> tool) {
  if (!tool) return false;
  CCmdList* top = Top();
  bool pushed = false;
  if (top != nullptr && IsSameToolClass(*tool, *top)) {
    if (top->IsIdle()) {
      top->Cancel(ctx);
      m_tools.back() = std::move(tool);
      pushed = true;
    }
  } else if (GetCount() < kMostTools) {
    const int needs = tool->GetNeedFlags();
    if ((needs & kToolExclusive) != 0) {
      for (auto& t : m_tools)
        if (!t->IsDone()) t->Abort(ctx);
      Reset();
      Append(std::move(tool));
      pushed = true;
    } else {
      bool clash = false;
      for (auto& t : m_tools) clash = clash || (needs & t->GetFlags()) != 0;
      if (!clash) {
        if (top != nullptr) top->Suspend(ctx);
        Append(std::move(tool));
        pushed = true;
      }
    }
  }
  if (!pushed) ShowMessage(MarkerText(kRefusedText));
  ShowPrompt();
  return pushed;
}

void CCmdStack::Send(CDevicePainter* ctx, int kind, int value, int x, int y) {
  DispatchEvent(Top(), ctx, kind, value, x, y);
  AfterEvent(ctx);
  ShowPrompt();
}

void CCmdStack::OnMouseMove(CDevicePainter* ctx, int flags, int x, int y) {
  m_lastX = x;
  m_lastY = y;
  HideStaleTip();
  Send(ctx, EV_MOVE, flags, x, y);
}

void CCmdStack::OnMouseEnter(CDevicePainter* ctx, int flags, int x, int y) {
  m_lastX = x;
  m_lastY = y;
  Send(ctx, EV_ENTER, flags, x, y);
}

void CCmdStack::OnMouseLeave(CDevicePainter* ctx, int flags, int x, int y) {
  m_lastX = x;
  m_lastY = y;
  HideStaleTip();
  Send(ctx, EV_LEAVE, flags, x, y);
}

void CCmdStack::OnLButtonDown(CDevicePainter* ctx, int flags, int x, int y) { Send(ctx, EV_LDOWN, flags, x, y); }
void CCmdStack::OnLButtonUp(CDevicePainter* ctx, int flags, int x, int y) { Send(ctx, EV_LUP, flags, x, y); }
void CCmdStack::OnRButtonDown(CDevicePainter* ctx, int flags, int x, int y) { Send(ctx, EV_RDOWN, flags, x, y); }
void CCmdStack::OnKeyDown(CDevicePainter* ctx, int key) { Send(ctx, EV_KEY, key, m_lastX, m_lastY); }
void CCmdStack::OnChar(CDevicePainter* ctx, int character) { Send(ctx, EV_CHAR, character, m_lastX, m_lastY); }

void CCmdStack::Draw(CDevicePainter* ctx) {
  // A tool may not change the stack while it draws; index so a reallocation cannot bite.
  for (size_t i = 0; i < m_tools.size(); ++i) m_tools[i]->Draw(ctx);
}

void CCmdStack::Reset() { m_tools.clear(); }

void CCmdStack::AfterEvent(CDevicePainter* ctx) {
  CCmdList* top = Top();
  if (top == nullptr || !top->IsDone()) return;
  if (GetCount() == 1) {
    top->Cancel(ctx);
    return;
  }
  m_tools.pop_back();
  Top()->Resume(ctx);
}

// ---- coordinates and rubber lines

FPoint DeviceToWorld(const CDevicePainter* ctx, const CPoint& point) {
  float x = 0, y = 0;
  int32_t dx = point.x, dy = point.y;
  ctx->Convert(0, &x, &y, &dx, &dy);
  return FPoint{x, y};
}

CPoint WorldToDevice(const CDevicePainter* ctx, const FPoint& point) {
  float x = point.x, y = point.y;
  int32_t dx = 0, dy = 0;
  ctx->Convert(1, &x, &y, &dx, &dy);
  return CPoint(dx, dy);
}

void DeviceRectToBox(const CDevicePainter* ctx, const CRect& rect, CBoundBox* box) {
  const FPoint a = DeviceToWorld(ctx, CPoint(rect.left, rect.bottom));
  const FPoint b = DeviceToWorld(ctx, CPoint(rect.right, rect.top));
  *box = CBoundBox(a.x, a.y, b.x, b.y);
}

void BoxToDeviceRect(const CDevicePainter* ctx, const CBoundBox& box, CRect* rect) {
  const CPoint a = WorldToDevice(ctx, FPoint{box.xmin, box.ymin});
  const CPoint b = WorldToDevice(ctx, FPoint{box.xmax, box.ymax});
  rect->left = a.x;
  rect->bottom = a.y;
  rect->right = b.x;
  rect->top = b.y;
}

void DrawPolyline(CDevicePainter* ctx, const FPoint* points, int segments, uint32_t colour) {
  CDC* dc = ctx ? ctx->GetDC() : nullptr;
  if (dc == nullptr || segments < 1) return;
  std::vector<POINT> device(static_cast<size_t>(segments) + 1);
  for (int i = 0; i <= segments; ++i) {
    const CPoint p = WorldToDevice(ctx, points[i]);
    device[static_cast<size_t>(i)] = POINT{p.x, p.y};
  }
  CPen pen(PS_SOLID, 1, colour);
  CPen* old = dc->SelectObject(&pen);
  dc->Polyline(device.data(), segments + 1);
  dc->SelectObject(old);
}

namespace {

bool IsBlackOrWhite(uint32_t colour) { return (colour & 0xFFFFFF) == 0 || (colour & 0xFFFFFF) == 0xFFFFFF; }

uint32_t MainBackground() {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  auto* main = ws ? dynamic_cast<CPexaView*>(ws->GetMainView()) : nullptr;
  return main ? main->GetBackColor() : 0;
}

}  // namespace

void DrawXorLineDev(CDevicePainter* ctx, int x1, int y1, int x2, int y2, uint32_t colour) {
  CDC* dc = ctx ? ctx->GetDC() : nullptr;
  if (dc == nullptr) return;
  const bool xorPen = !IsBlackOrWhite(colour) && (MainBackground() & 0xFFFFFF) != 0xFFFFFF;
  const int mode = dc->SetROP2(xorPen ? R2_XORPEN : R2_NOTXORPEN);
  CPen pen(PS_SOLID, 1, colour);
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
  dc->SelectObject(old);
  dc->SetROP2(mode);
}

void DrawXorLine(CDevicePainter* ctx, const FPoint& p1, const FPoint& p2, uint32_t colour) {
  const CPoint a = WorldToDevice(ctx, p1), b = WorldToDevice(ctx, p2);
  DrawXorLineDev(ctx, a.x, a.y, b.x, b.y, colour);
}
