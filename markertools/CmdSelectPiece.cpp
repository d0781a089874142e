#include "markertools/CmdSelectPiece.h"

#include <cmath>

#include "devices/MarkerDrawing.h"
#include "devices/PieceLabels.h"
#include "draw/DevicePainter.h"
#include "base/PointInPolygon.h"
#include "marker/LayerAction.h"
#include "marker/LayerBeds.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "markertools/CmdDrag.h"
#include "markertools/CmdDragPiece.h"
#include "markertools/DropPush.h"
#include "markertools/GroupSlides.h"
#include "markertools/TileGroupCopies.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "nesting/MarkerGeometry.h"
#include "platform/ui/WinDefs.h"

namespace markertools {
namespace {

constexpr int kRectangleCursor = 3;
constexpr int kArrowCursor = 9;
constexpr int kCriterionBed = 6;
constexpr int kCriterionOnBed = 7;

void OnePiece(CPlacedPiece* piece, CPlacedPieceList& out) {
  out.RemoveAll();
  out.Add(piece);
}

}  // namespace

// ---- drawing

void CCmdPartSelect::DrawPieceSelected(CDevicePainter* ctx, CPlacedPiece* piece) {
  if (ctx == nullptr || ctx->GetDC() == nullptr || m_workspace == nullptr || piece == nullptr) return;
  CPlacedPieceList one;
  OnePiece(piece, one);
  PieceDrawParams params = MarkerPieceDrawParams(ctx);
  params.style = 0;
  DrawMarkedPieces(params, m_markerFile, one);
}

void CCmdPartSelect::DrawPieceNormal(CDevicePainter* ctx, CPlacedPiece* piece) {
  CPlacedPieceList one;
  OnePiece(piece, one);
  DrawListNormal(ctx, one);
}

void CCmdPartSelect::DrawListNormal(CDevicePainter* ctx, const CPlacedPieceList& pieces) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (ctx == nullptr || ctx->GetDC() == nullptr || m_workspace == nullptr || layer == nullptr) return;
  PieceDrawParams params = MarkerPieceDrawParams(ctx);
  params.style = 1;  // the highlight taken off first
  DrawMarkedPieces(params, m_markerFile, pieces);
  params.style = 0;
  DrawPlacedPieces(params, m_markerFile, pieces);
  DrawPieceGrids(ctx, *layer, pieces);
}

void CCmdPartSelect::InvalidateAroundSelection() {
  CBoundBox all;
  all.SetEmpty();
  for (int i = 0; i < m_selection.GetCount(); ++i) {
    const CPlacedPiece* piece = m_selection.GetAt(i);
    if (piece == nullptr) continue;
    CBoundBox box = piece->GetBoundingBox();
    box = CBoundBox(box.xmin - 2, box.ymin - 2, box.xmax + 2, box.ymax + 2);
    all.Union(box);
    CBoundBox label;
    if (m_markerFile && GetPieceLabelBox(*m_markerFile, *piece, &label) == 0 && !label.IsEmpty()) all.Union(label);
  }
  InvalidateMarkerBox(all);
}

// ---- the event step

void CCmdPartSelect::Abort(CDevicePainter* ctx) {
  DrawListNormal(ctx, m_selection);
  m_selection.RemoveAll();
  CCmdAppList::Abort(ctx);
}

int CCmdPartSelect::HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) {
  if (kind == EV_RDOWN) {
    Finish(ctx);
    return 1;
  }
  if (GetCurrentMarkerLayer() == nullptr) return 0;
  if (kind == EV_KEY) {
    int action = 0;
    float step = 0;
    if (m_workspace) m_workspace->TranslateKey(static_cast<uint32_t>(value), &action, &step);
    if (action == CMarkerWorkspace::kKeyA || action == CMarkerWorkspace::kKeyS) return OnKey(ctx, action);
  }
  if (m_state == 0) {
    if (IsDeleteKey(kind, value)) {
      UnplaceSelection(ctx);
      m_selection.RemoveAll();
      Finish(ctx);
      return 0;
    }
    switch (kind) {
      case EV_LDOWN: return OnLeftDown(ctx, x, y);
      case EV_MOVE:
        if (m_dragMode > 0) {
          if (m_current == m_press) {
            // The first move of a drag shows the pieces' inverting outlines.
            PieceDrawParams params = MarkerPieceDrawParams(ctx);
            params.entityForm = 0;
            params.style = 2;
            if (ctx && ctx->GetDC()) DrawPieceOutlines(params, m_markerFile, m_selection);
          }
          DrawXorLineDev(ctx, m_press.x, m_press.y, m_current.x, m_current.y, MarkerForeground());
          m_current = CPoint(x, y);
          DrawXorLineDev(ctx, m_press.x, m_press.y, m_current.x, m_current.y, MarkerForeground());
        }
        return 1;
      case EV_LUP: return OnLeftUp(ctx, x, y);
      default: break;
    }
  } else if (m_state == 1 && kind == EV_LUP) {
    return OnRectangleEnd(ctx);
  }
  if (kind == EV_KEY && value >= VK_LEFT && value <= VK_DOWN) Finish(ctx);
  return 1;
}

int CCmdPartSelect::OnKey(CDevicePainter* ctx, int action) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (action == CMarkerWorkspace::kKeyA) {
    if (m_selection.GetCount() < 2) return 1;
    layer->CancelPending();
    const int32_t group = layer->GetGroupCounter() + 1;
    for (int i = 0; i < m_selection.GetCount(); ++i)
      if (CPlacedPiece* piece = m_selection.GetAt(i))
        layer->RecordPieceAction(piece, std::make_unique<CPieceGroupAction>(group));
    auto counter = std::make_unique<CGroupCounterAction>();
    counter->m_groupCounter = group;
    layer->RecordLayerAction(layer, std::move(counter));
    layer->CommitStep();
    if (m_workspace) m_workspace->NoteChange();
    return 1;
  }
  layer->CancelPending();
  for (int i = 0; i < m_selection.GetCount(); ++i)
    if (CPlacedPiece* piece = m_selection.GetAt(i))
      layer->RecordPieceAction(piece, std::make_unique<CPieceUngroupAction>());
  layer->CommitStep();
  if (m_workspace) m_workspace->NoteChange();
  DrawListNormal(ctx, m_selection);
  CCmdList::Cancel(ctx);
  return 1;
}

int CCmdPartSelect::OnLeftDown(CDevicePainter* ctx, int x, int y) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  m_press = m_current = CPoint(x, y);
  const FPoint at = DeviceToWorld(ctx, m_press);
  const int bed = m_workspace ? m_workspace->GetPainterBed(ctx) : 1;
  m_dragMode = 0;
  if (IsCtrlDown()) {
    ToggleAtPoint(ctx, m_press);
    m_state = 0;
  } else if (IsShiftDown()) {
    if (m_workspace) m_workspace->SetViewCursor(kRectangleCursor);
    SetSubTool(std::make_unique<CCmdDrag>());
    m_state = 1;
  } else if (m_selection.GetCount() == 0) {
    if (nesting::FindPieceAtPoint(at, *layer, bed) != nullptr) m_dragMode = 1;
  } else {
    CPlacedPieceList hit;
    if (CollectSelectedAtPoint(at, hit) == 0) {
      DrawListNormal(ctx, m_selection);
      m_selection.RemoveAll();
    } else {
      m_dragMode = 2;
    }
  }
  return 1;
}

int CCmdPartSelect::OnLeftUp(CDevicePainter* ctx, int x, int y) {
  if (IsCtrlDown()) return 1;
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  const FPoint from = DeviceToWorld(ctx, m_press), to = DeviceToWorld(ctx, CPoint(x, y));
  const bool drag = std::fabs(to.x - from.x) > kDragDistance || std::fabs(to.y - from.y) > kDragDistance;
  const int bed = m_workspace ? m_workspace->GetPainterBed(ctx) : 1;
  auto eraseFeedback = [&] {
    if (m_dragMode == 0 || m_current == m_press) return;
    DrawXorLineDev(ctx, m_press.x, m_press.y, m_current.x, m_current.y, MarkerForeground());
    PieceDrawParams params = MarkerPieceDrawParams(ctx);
    params.entityForm = 0;
    params.style = 2;
    if (ctx && ctx->GetDC()) DrawPieceOutlines(params, m_markerFile, m_selection);
  };
  if (drag && m_selection.GetCount() > 0) {
    eraseFeedback();
    layer->CancelPending();
    if (ctx && m_markerFile) TileGroupCopies(*ctx, *m_markerFile, bed, m_selection, from, to);
    layer->CommitStep();
    layer->Beds().RecalcStatistics();
    if (m_workspace) {
      m_workspace->RedrawAllViews();
      m_workspace->UpdateInfoPanel();
      m_workspace->NoteChange();
    }
    m_dragMode = 0;
    RedrawAfterDrop(ctx);
    m_selection.RemoveAll();
    Finish(ctx);
  } else if (drag) {
    eraseFeedback();
    m_selection.Add(nesting::FindPieceAtPoint(from, *layer, bed));
    InvalidateAroundSelection();
    DropPiece(ctx, from, to);
    m_dragMode = 0;
    RedrawAfterDrop(ctx);
    m_selection.RemoveAll();
    Finish(ctx);
  } else if (m_dragMode == 2) {
    Finish(ctx);
  } else {
    ToggleAtPoint(ctx, CPoint(x, y));
    Finish(ctx);
    m_dragMode = 0;
  }
  return 1;
}

int CCmdPartSelect::OnRectangleEnd(CDevicePainter* ctx) {
  auto* rubber = dynamic_cast<CCmdDrag*>(m_subTool.get());
  if (rubber == nullptr) {
    Finish(ctx);
    return 0;
  }
  const CRect rect = rubber->GetRect();
  DropSubTool();
  if (rect.IsRectEmpty()) {
    m_state = 0;
    return 1;
  }
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  CPlacedPieceList onBeds, ofBed, found;
  CLayerQueries(*layer).SelectPieces(kCriterionOnBed, 1, onBeds, 1);
  const int bed = m_workspace ? m_workspace->GetPainterBed(ctx) : 1;
  if (onBeds.GetCount() == 0 || onBeds.Select(kCriterionBed, bed, ofBed, 1) == 0) return 0;
  CBoundBox box;
  DeviceRectToBox(ctx, rect, &box);
  box.Normalize();
  const float r[4] = {box.xmin, box.ymin, box.xmax, box.ymax};
  ofBed.SelectInRect(r, found, 1);
  m_selection.AddAll(found);
  for (int i = 0; i < m_selection.GetCount(); ++i) DrawPieceSelected(ctx, m_selection.GetAt(i));
  m_state = 0;
  return 1;
}

int CCmdPartSelect::ToggleAtPoint(CDevicePainter* ctx, const CPoint& point) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return 0;
  const int bed = m_workspace ? m_workspace->GetPainterBed(ctx) : 1;
  CPlacedPiece* piece = nesting::FindPieceAtPoint(DeviceToWorld(ctx, point), *layer, bed);
  if (piece == nullptr) return 0;
  for (int i = 0; i < m_selection.GetCount(); ++i) {
    const CPlacedPiece* selected = m_selection.GetAt(i);
    if (selected && selected->GetBedNumber() != piece->GetBedNumber()) {
      DrawPieceNormal(ctx, piece);
      return 0;
    }
  }
  if (m_selection.Add(piece) == 0) {
    m_selection.Remove(piece);
    DrawPieceNormal(ctx, piece);
  } else if (piece->GetGroupNumber() < 1) {
    DrawPieceSelected(ctx, piece);
  } else {
    CPlacedPieceList ofBed;
    CLayerQueries(*layer).SelectPieces(kCriterionBed, bed, ofBed, 1);
    for (int i = 0; i < ofBed.GetCount(); ++i) {
      CPlacedPiece* other = ofBed.GetAt(i);
      if (other == nullptr || other->GetGroupNumber() != piece->GetGroupNumber()) continue;
      m_selection.Add(other);
      DrawPieceSelected(ctx, other);
    }
  }
  return 1;
}

int CCmdPartSelect::CollectSelectedAtPoint(const FPoint& point, CPlacedPieceList& out) const {
  out.RemoveAll();
  for (int i = 0; i < m_selection.GetCount(); ++i) {
    CPlacedPiece* piece = m_selection.GetAt(i);
    if (piece == nullptr) continue;
    const CBoundBox box = piece->GetBoundingBox();
    if (!(point.x > box.xmin && point.x < box.xmax && point.y > box.ymin && point.y < box.ymax)) continue;
    const CPointArray& outline = piece->Outline();
    if (outline.GetSize() < 3) continue;
    if (PointInOutline(point, outline.GetData(), static_cast<int>(outline.GetSize())) != 0) out.Add(piece);
  }
  return out.GetCount();
}

int CCmdPartSelect::DropPiece(CDevicePainter* ctx, const FPoint& from, const FPoint& to) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr || ctx == nullptr || m_workspace == nullptr || m_selection.GetCount() == 0) return 0;
  float horizontal[3], vertical = -1.0f;
  GetAlignmentLimits(*m_workspace, horizontal, &vertical);
  const int bed = m_workspace->GetPainterBed(ctx);
  CPlacedPieceList moved;
  moved.Copy(m_selection);
  FPoint d{0, 0};
  const bool overlap = m_workspace->GetDisplayOption(CMarkerWorkspace::kOverlapAllowed) != 0;
  if (SlideGroupToContact(*ctx, *layer, bed, 2, moved, from, to, &d, horizontal, vertical, overlap) != 0) return 0;
  layer->CancelPending();
  for (int i = 0; i < m_selection.GetCount(); ++i) {
    CPlacedPiece* piece = m_selection.GetAt(i);
    if (piece == nullptr) continue;
    layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(d.x, d.y));
    layer->RecordPieceAction(piece, std::make_unique<CPieceBedAction>(bed));
  }
  layer->ReleaseMatchesOfPieces(m_selection);
  // The plaid lines are sought up to the vertical line, or the view's right edge.
  float plaidVertical = vertical;
  if (plaidVertical < 0)
    if (const auto* main = dynamic_cast<const CPexaView*>(m_workspace->GetMainView()))
      plaidVertical = main->GetWorldWindow().xmax;
  if (!AlignDroppedPieces(ctx, *layer, m_selection, bed, horizontal, plaidVertical, false)) {
    m_markerFile->CancelPending();
    return 0;
  }
  layer->CommitStep();
  m_workspace->NoteChange();
  return 1;
}

void CCmdPartSelect::RedrawAfterDrop(CDevicePainter* ctx) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  CMarkerWorkspace* ws = m_workspace;
  if (ctx == nullptr || ws == nullptr || layer == nullptr) return;
  if (m_markerFile) m_markerFile->SetGridDrawing(true);
  ws->UpdateGridFlag(ctx);
  InvalidateAroundSelection();
  RefreshUsedLength();
  if (ctx->GetDC() != nullptr) {
    const PieceDrawParams params = MarkerPieceDrawParams(ctx);
    DrawPlacedPieces(params, m_markerFile, m_selection);
    DrawPieceGrids(ctx, *layer, m_selection);
    DrawFabric(ctx, *layer);
  }
  ws->DrawMatchMark(ctx);
  ws->ResetMark();
  ws->UpdateInfoPanel();
}

// ---- the piece information tool

CCmdPartInfo::CCmdPartInfo() : CCmdAppList(kFlags) {
  m_name = "CCmdPartInfo";
}


int CCmdPartInfo::HandleEvent(CDevicePainter* ctx, int kind, int, int x, int y) {
  if (kind == EV_RDOWN) {
    Abort(ctx);
    return 1;
  }
  if (m_workspace) m_workspace->SetViewCursor(kArrowCursor);
  if (kind != EV_LDOWN) return 1;
  m_selection.RemoveAll();
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return 0;
  const int bed = m_workspace ? m_workspace->GetPainterBed(ctx) : 1;
  CPlacedPiece* piece = nesting::FindPieceAtPoint(DeviceToWorld(ctx, CPoint(x, y)), *layer, bed);
  m_selection.Add(piece);
  if (m_workspace && m_workspace->GetFramePort()) m_workspace->GetFramePort()->ShowPieceInfo(piece);
  return 1;
}

void CCmdPartInfo::Finish(CDevicePainter* ctx) {
  if (m_workspace && m_workspace->GetFramePort()) m_workspace->GetFramePort()->HidePieceInfo();
  CCmdAppList::Finish(ctx);
}

}  // namespace markertools
