/*
 * Runs a rubber between two clicks and, for the line tools, turns its travel into a new position
 * of a workspace line. Events drive m_state, and showing and erasing both go through the virtual
 * Draw, which inverts the pixels, so a second call at the same place removes the first. That fixes
 * the order: erase while m_end still holds the old point and m_state is not yet 0, and only then
 * change them. At the second click a line tool's ApplyRect erases the rubber, stores the new
 * position and moves the permanent line in both marker views.
 */
#include "markertools/CmdDrag.h"

#include <algorithm>
#include <cmath>

#include "draw/DevicePainter.h"
#include "marker/MarkerLayer.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/gdi/DC.h"

namespace markertools {
namespace {

constexpr uint32_t kRed = 255;
constexpr float kDegree = 0.017453292f;

// The other marker view's painter for the event's one: the main view's for the
// auxiliary view, the auxiliary view's (while it is shown) for the main view. The
// caller hands it back.
CDevicePainter* OtherViewPainter(CMarkerWorkspace* ws, const CDevicePainter* ctx) {
  if (ws == nullptr) return nullptr;
  CDevicePainter* other = ws->IsMainViewPainter(ctx) ? ws->GetAuxPainter() : ws->GetMainPainter();
  // The event's own painter must not come back as the other one: the XOR pair would run twice on
  // it and cancel itself, and the caller would release a painter it does not own.
  return other == ctx ? nullptr : other;
}

// Erases the old line and draws the new one in XOR, in the event's view and the other.
void ShowLineMove(CMarkerWorkspace* ws, CDevicePainter* ctx, const FPoint& a0, const FPoint& b0, const FPoint& a1,
                  const FPoint& b1) {
  auto both = [&](CDevicePainter* p) {
    DrawXorLine(p, a0, b0, kRed);
    DrawXorLine(p, a1, b1, kRed);
  };
  both(ctx);
  if (CDevicePainter* other = OtherViewPainter(ws, ctx)) {
    both(other);
    ws->ReleasePainter(other);
  }
  if (ws) ws->UpdateInfoPanel();
}

// 1 / tan of a parallelogram's angle: how far a point's height moves it off the line's
// foot; 0 for an angle without one.
float SkewCot(const CMarkerLayer& layer) {
  // At 45 degrees the result is 1, so a point 30 above the near edge lies 30 past the line's foot.
  // The threshold keeps angles of 0 and 180 from dividing by almost nothing.
  const float t = std::tan(layer.GetSkewAngle() * kDegree);
  return std::fabs(t) < 1e-6f ? 0.0f : 1.0f / t;
}

}  // namespace

// ---- CCmdDrag

CCmdDrag::CCmdDrag() {
  m_name = "CCmdDrag";
  m_ownFlags = kFlags;
}

CRect CCmdDrag::GetRect() const {
  return CRect(std::min(m_start.x, m_end.x), std::min(m_start.y, m_end.y), std::max(m_start.x, m_end.x),
               std::max(m_start.y, m_end.y));
}

// DrawFocusRect inverts, so moving a shown rubber takes one call before m_start or m_end changes
// and one after.
void CCmdDrag::Draw(CDevicePainter* ctx) {
  // Idle, there is no rubber; a repaint of the view must not draw the last one.
  CDC* dc = ctx && m_state != 0 ? ctx->GetDC() : nullptr;
  if (dc != nullptr) {
    const CRect r = GetRect();
    dc->DrawFocusRect(&r);
  }
  CCmdAppList::Draw(ctx);
}

void CCmdDrag::Abort(CDevicePainter* ctx) {
  // Only a shown rubber is erased: idle, nothing of it is on the screen.
  if (m_state != 0) Draw(ctx);
  CCmdAppList::Abort(ctx);
}

int CCmdDrag::HandleEvent(CDevicePainter* ctx, int kind, int, int x, int y) {
  switch (m_state) {
    case 0:
      if (kind == EV_RDOWN) {
        CCmdList::Abort(ctx);
      } else if (kind == EV_LDOWN) {
        m_start = m_end = CPoint(x, y);
        m_state = 1;
        ShowRubber(ctx);
      }
      return 1;
    case 1:
      // The first move only raises the state; its position is not taken, so the rubber follows
      // from the second move on. A left click before any move is ignored.
      if (kind == EV_MOVE) m_state = 2;
      else if (kind == EV_RDOWN) {
        Draw(ctx);
        m_state = 0;
      }
      return 1;
    default:
      break;
  }
  switch (kind) {
    case EV_MOVE:
      Draw(ctx);
      m_end = CPoint(x, y);
      Draw(ctx);
      break;
    case EV_ENTER:
      m_start = m_end = CPoint(x, y);
      Draw(ctx);
      m_state = 1;
      break;
    case EV_LEAVE: Abort(ctx); break;
    case EV_LDOWN:
      // An empty rubber is erased without being applied. m_state is cleared only afterwards,
      // because Draw does nothing in state 0 and the erase would be lost.
      if (!(m_end == m_start)) ApplyRect(ctx);
      else Draw(ctx);
      m_state = 0;
      CCmdList::Cancel(ctx);
      break;
    case EV_RDOWN:
      Draw(ctx);
      m_state = 0;
      break;
    default: break;
  }
  return 1;
}

// ---- the alignment lines

CCmdDragLine::CCmdDragLine(const char* name, const int hit[4]) {
  m_name = name;
  // Replaces the 4 the base constructor has just stored, since that constructor sees only its own
  // kFlags.
  m_ownFlags = kFlags;
  std::copy(hit, hit + 4, m_hit);
}

int CCmdDragLine::HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) {
  if (kind == EV_RDOWN) {
    Abort(ctx);
    return 1;
  }
  if (m_state == 0) {
    if (kind != EV_LDOWN) return 1;
    // The rubber starts on the line and not at the pointer, so a press slightly beside the line
    // does not shift the result: with the line at device y 100, a press at 103 and a second click
    // at 130, the travel is 30.
    m_start = m_end = StartPoint(x);
    m_state = 1;
    ShowRubber(ctx);
    return 1;
  }
  return CCmdDrag::HandleEvent(ctx, kind, value, x, y);
}

void CCmdDragLineH::Draw(CDevicePainter* ctx) {
  if (ctx == nullptr || m_state == 0) return;
  CMarkerWorkspace* ws = m_workspace;
  // The line's number in m_hit[0] also serves as the left device x, so the rubber starts 1 to 3
  // pixels in.
  int right = m_hit[2];
  if (ws && ws->IsAuxViewPainter(ctx)) right = ctx->GetDeviceRect().right;
  DrawXorLineDev(ctx, m_hit[0], m_end.y, right, m_end.y, kRed);
}

void CCmdDragLineH::ApplyRect(CDevicePainter* ctx) {
  Draw(ctx);
  CMarkerWorkspace* ws = m_workspace;
  if (GetCurrentMarkerLayer() == nullptr || ws == nullptr || ctx == nullptr) return;
  // The middle of the hit record is the line's old height: (96 + 104) / 2 is 100, and a travel of
  // 30 gives 130.
  const int deviceY = (m_hit[1] + m_hit[3]) / 2 + (m_end.y - m_start.y);
  const float y = std::max(0.0f, DeviceToWorld(ctx, CPoint(m_start.x, deviceY)).y);
  float lines[3];
  std::copy(ws->GetHorizontalLinePositions(), ws->GetHorizontalLinePositions() + 3, lines);
  float old = 0;
  for (int i = 0; i < 3; ++i) {
    // Number 2 selects lines[1]. The other two go back unchanged, because the setter takes all
    // three.
    if (std::fabs(static_cast<float>(m_hit[0]) - static_cast<float>(i + 1)) < 0.01f) {
      old = lines[i];
      lines[i] = y;
    }
  }
  ws->SetHorizontalLinePositions(lines[0], lines[1], lines[2]);
  CBoundBox box;
  ws->GetHorizontalLineBox1(&box);
  ShowLineMove(ws, ctx, FPoint{box.xmin, old}, FPoint{box.xmax, old}, FPoint{box.xmin, y}, FPoint{box.xmax, y});
}

void CCmdDragLineV::Draw(CDevicePainter* ctx) {
  const CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr || ctx == nullptr || m_state == 0) return;
  const FPoint e = DeviceToWorld(ctx, m_end);
  const float width = layer->GetWidth();
  if (layer->GetFabricShape() == 1) {
    // The end point is followed down the slope to y 0: at 45 degrees (50, 30) gives a foot at 20.
    const float x = e.x - e.y * SkewCot(*layer);
    DrawXorLine(ctx, FPoint{x, 0}, FPoint{x + FabricSkewShift(*layer), width}, kRed);
  } else {
    DrawXorLine(ctx, FPoint{e.x, 0}, FPoint{e.x, width}, kRed);
  }
}

CPoint CCmdDragLineV::StartPoint(int) const {
  const CMarkerLayer* layer = GetCurrentMarkerLayer();
  // The y of 0 below does no harm on a rectangular fabric, where only the x travel decides the new
  // position.
  if (layer && layer->GetFabricShape() == 1) return CPoint(m_hit[0], m_hit[1]);
  return CPoint(m_hit[0] + 4, 0);
}

void CCmdDragLineV::ApplyRect(CDevicePainter* ctx) {
  Draw(ctx);
  CMarkerWorkspace* ws = m_workspace;
  const CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr || ws == nullptr || ctx == nullptr) return;
  const bool slanted = layer->GetFabricShape() == 1;
  // A point of the old line plus the travel is a point of the new one. On a parallelogram the
  // rubber started at this very point, so the sum is simply m_end.
  CPoint reference = slanted ? CPoint(m_hit[0], m_hit[1])
                             : CPoint((m_hit[0] + m_hit[2]) / 2, (m_hit[1] + m_hit[3]) / 2);
  reference.x += m_end.x - m_start.x;
  reference.y += m_end.y - m_start.y;
  const FPoint p = DeviceToWorld(ctx, reference);
  float x = p.x;
  if (slanted) x -= p.y * SkewCot(*layer);
  x = std::max(0.0f, x);
  // Must be read before the setter runs, since ShowLineMove needs the old position to erase the
  // old line.
  const float old = ws->GetVerticalLinePosition();
  ws->SetVerticalLinePosition(x);
  const float shift = FabricSkewShift(*layer), width = layer->GetWidth();
  ShowLineMove(ws, ctx, FPoint{old, 0}, FPoint{old + shift, width}, FPoint{x, 0}, FPoint{x + shift, width});
}

}  // namespace markertools
