// The cutting-path marks of placed pieces: reverse-cut elements and the cut start.
#include "markertools/CmdCamPath.h"

#include <algorithm>
#include <cmath>

#include "base/BoundBox.h"
#include "base/Containers.h"
#include "base/GeomKernel.h"
#include "base/SysAttr.h"
#include "devices/MarkerDrawing.h"
#include "draw/DevicePainter.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerWorkspace.h"
#include "nesting/ElementOps.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/gdi/DC.h"

namespace markertools {

namespace {

constexpr int16_t kNetLink = 38, kCuttingLink = 39;
constexpr float kJoin = 0.01f;       // chain ends this near meet
constexpr float kPickReach = 5.0f;   // the pick box's half size, centimetres
constexpr float kSamePoint = 0.01f;  // end points gathered once
constexpr int16_t kRed = 3, kBlue = 5;
constexpr COLORREF kRedMark = RGB(255, 0, 0), kBlueMark = RGB(0, 0, 255);
constexpr int kCritPieceNumber = 4;

// Compares each axis separately, so the reach is a square and not a circle.
bool Near(const FPoint& a, const FPoint& b, float d) { return std::fabs(a.x - b.x) <= d && std::fabs(a.y - b.y) <= d; }

double Distance(const FPoint& a, const FPoint& b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Positions count from 1 and 0 means none, so the result of a failed search can be passed in and
// gives null.
CShape* ShapeAt(const CShapeGroup& piece, int position) {
  return position >= 1 && position <= piece.GetShapeCount() ? piece.GetShape(position - 1) : nullptr;
}

// The distance from the point to the element's point form, taken as a polyline.
bool DistanceTo(const CShape& shape, const FPoint& at, double* distance) {
  std::vector<FPoint> points;
  if (!elementops::PointForm(shape, &points) || points.empty()) return false;
  double best = Distance(points.front(), at);
  for (size_t k = 1; k < points.size(); ++k) {
    // Projects the point onto each segment and clamps it to the ends. For the segment (0, 0) to
    // (10, 0) and the point (12, 3), t is 1.2, clamped to 1, and the distance is about 3.6. A
    // segment without length uses its first point.
    const double ax = points[k - 1].x, ay = points[k - 1].y, dx = points[k].x - ax, dy = points[k].y - ay;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((at.x - ax) * dx + (at.y - ay) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(ax + t * dx - at.x, ay + t * dy - at.y));
  }
  *distance = best;
  return true;
}

// The pieces of the layer with the piece's piece number, the piece itself left out.
std::vector<CPlacedPiece*> Copies(const CMarkerLayer& layer, const CPlacedPiece* piece) {
  CPlacedPieceList same;
  CLayerQueries(layer).SelectPieces(kCritPieceNumber, piece->GetPieceNumber(), same, 1);
  std::vector<CPlacedPiece*> out;
  for (int i = 0; i < same.GetCount(); ++i)
    if (same.GetAt(i) != nullptr && same.GetAt(i) != piece) out.push_back(same.GetAt(i));
  same.RemoveAll();
  return out;
}

// Returns the position counted from 1, or 0 when no element has the id.
int FindShapeById(const CShapeGroup& group, int32_t id) {
  for (int i = 0; i < group.GetShapeCount(); ++i)
    if (const CShape* s = group.GetShape(i); s != nullptr && s->m_id == id) return i + 1;
  return 0;
}

void MarkSquare(CDevicePainter* ctx, const FPoint& at, COLORREF colour) {
  CDC* dc = ctx ? ctx->GetDC() : nullptr;
  if (dc == nullptr) return;
  const CPoint p = WorldToDevice(ctx, at);
  // Five by five device pixels, so the mark keeps its size on screen at any zoom.
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) dc->SetPixel(p.x + dx, p.y + dy, colour);
}

// The element's course in a palette colour, a solid line over what is there. (The
// painter's own shape drawing leaves the outline elements to the piece's outline.)
void DrawShapeInRgb(CDevicePainter* ctx, const CShape* shape, COLORREF rgb) {
  std::vector<FPoint> points;
  if (ctx == nullptr || shape == nullptr || !elementops::PointForm(*shape, &points) || points.size() < 2) return;
  CDC* dc = ctx->GetDC();
  if (dc == nullptr) return;
  // Sets the mode to overwrite and puts the old one back, so later drawing on the same device
  // context is not changed.
  const int mode = dc->SetROP2(R2_COPYPEN);
  DrawPolyline(ctx, points.data(), int(points.size()) - 1, rgb);
  dc->SetROP2(mode);
}

void DrawShapeIn(CDevicePainter* ctx, const CShape* shape, int16_t colour) {
  DrawShapeInRgb(ctx, shape, GetPaletteColor(colour, nullptr, 0));
}

// The end the cut starts at for a value: the first end for +id, the second for -id.
bool StartPoint(const CShapeGroup& group, int32_t value, FPoint* out) {
  const CShape* shape = ShapeAt(group, FindShapeById(group, std::abs(value)));
  FPoint a{0, 0}, b{0, 0};
  if (shape == nullptr || !elementops::EndPoints(*shape, &a, &b)) return false;
  *out = value < 0 ? b : a;
  return true;
}

}  // namespace

// Cutting elements take precedence; net elements are used only when the piece has no cutting list,
// so the two kinds are not mixed. The result holds positions counted from 1, not ids, and is empty
// when the piece has neither list.
std::vector<int> OutlineCandidates(const CShapeGroup& piece) {
  CIntArray ids;
  int16_t kind = 0;
  if (piece.GetIdList(2, ids) > 0) kind = kCuttingLink;
  else if (piece.GetIdList(1, ids) > 0) kind = kNetLink;
  std::vector<int> out;
  if (kind == 0) return out;
  for (int i = 0; i < piece.GetShapeCount(); ++i)
    if (const CShape* s = piece.GetShape(i); s != nullptr && s->GetLinkKind() == kind) out.push_back(i + 1);
  return out;
}

// Joins the outline elements end to end, starting with the given one, until the walk returns to
// its start, then uses the direction of the closed outline to decide which neighbour follows
// clockwise. Gives 0 when the id is not among the outline elements or the chain does not close.
int32_t ClockwiseSuccessor(const CShapeGroup& piece, int32_t id) {
  struct Chain {
    int32_t id;
    std::vector<FPoint> points;
    bool joined = false;
  };
  std::vector<Chain> chains;
  for (int position : OutlineCandidates(piece)) {
    const CShape* shape = ShapeAt(piece, position);
    Chain c{shape->m_id, {}};
    // An element without at least two points is left out. If it was needed to close the outline,
    // the walk ends in a gap and the result is 0.
    if (elementops::PointForm(*shape, &c.points) && c.points.size() >= 2) chains.push_back(std::move(c));
  }
  auto given = std::find_if(chains.begin(), chains.end(), [id](const Chain& c) { return c.id == id; });
  if (given == chains.end()) return 0;
  given->joined = true;
  std::vector<FPoint> outline = given->points;
  std::vector<int32_t> walk{given->id};
  const FPoint start = outline.front();
  FPoint end = outline.back();
  bool closed = false;
  while (!closed) {
    bool joined = false;
    for (Chain& c : chains) {
      if (c.joined) continue;
      if (Near(c.points.front(), end, kJoin)) {
        // Drops the shared joint before appending, so it is not in the outline twice.
        outline.pop_back();
        outline.insert(outline.end(), c.points.begin(), c.points.end());
      } else if (Near(c.points.back(), end, kJoin)) {
        outline.pop_back();
        outline.insert(outline.end(), c.points.rbegin(), c.points.rend());
      } else {
        continue;
      }
      c.joined = true;
      walk.push_back(c.id);
      end = outline.back();
      joined = true;
      break;
    }
    // Each round must use up one element, so the walk either closes or stops here.
    if (!joined) return 0;
    closed = Near(end, start, kJoin);
  }
  if (walk.size() < 2) return 0;
  float area = 0;
  int orientation = 0;
  CalcPolygonArea(outline.data(), int(outline.size()), &area, &orientation);
  // An orientation of -1 means the walk already ran clockwise, so the next element is the second
  // one. Otherwise the clockwise neighbour is the one joined last: for the walk 5, 6, 7, 8 the
  // result is 6 or 8.
  return orientation == -1 ? walk[1] : walk.back();
}

// Returns the position of the nearest candidate, or 0 when none is in reach; at equal distance the
// earlier one stays. With `only` given, elements whose id is not in that list are passed over.
int PickOutlineShape(const CShapeGroup& piece, const std::vector<int>& candidates, const FPoint& at,
                     const std::vector<int32_t>* only) {
  const CBoundBox pick(at.x - kPickReach, at.y - kPickReach, at.x + kPickReach, at.y + kPickReach);
  int best = 0;
  double bestDistance = 0;
  for (int position : candidates) {
    const CShape* shape = ShapeAt(piece, position);
    if (shape == nullptr) continue;
    if (only && std::find(only->begin(), only->end(), shape->m_id) == only->end()) continue;
    float box[4];
    if (!shape->GetBoundingBox(box) || ClassifyBoxOverlap(pick, CBoundBox(box[0], box[1], box[2], box[3])) == 2) continue;
    double d = 0;
    // Only an element that passes through the pick box qualifies.
    if (!DistanceTo(*shape, at, &d) || d > kPickReach * std::sqrt(2.0)) continue;
    if (best == 0 || d < bestDistance) {
      best = position;
      bestDistance = d;
    }
  }
  return best;
}

// Builds the signed start value from the nearer end: the id for the first, minus the id for the
// second. A point equally far from both gives the second end, and an element without end points
// gives 0.
int32_t StartValueAt(const CShape& shape, const FPoint& at) {
  FPoint a{0, 0}, b{0, 0};
  if (!elementops::EndPoints(shape, &a, &b)) return 0;
  return Distance(at, a) >= Distance(at, b) ? -shape.m_id : shape.m_id;
}

// Marks or unmarks an element on the piece and the matching element on its copies. The result
// pairs each changed piece with the id used there, because a mirrored copy may carry the mark on a
// different element.
std::vector<std::pair<CPlacedPiece*, int32_t>> SetReverseCut(CMarkerLayer& layer, CPlacedPiece* piece, int32_t id,
                                                             bool mark) {
  std::vector<std::pair<CPlacedPiece*, int32_t>> changed;
  if (piece == nullptr || id < 1) return changed;
  auto apply = [&](CPlacedPiece* p, int32_t which) {
    // On removal, a piece that does not hold the id is not reported as changed.
    CIntArray& list = p->NumberList();
    if (mark) list.Add(which);
    else if (list.Find(which) >= 0) list.RemoveValue(which);
    else return;
    changed.push_back({p, which});
  };
  apply(piece, id);
  // One flip mirrors the piece; the values 0 and 3 count as not mirrored.
  const int32_t flips = piece->GetTransform().GetFlip() & 3;
  const bool mirrored = flips == 1 || flips == 2;
  const int32_t successor = ClockwiseSuccessor(*piece, id);
  for (CPlacedPiece* other : Copies(layer, piece)) {
    const bool sameSide = other->GetSide() == piece->GetSide();
    // The id is kept when exactly one of the two conditions holds: an unmirrored piece with a copy
    // on the same side, or a mirrored piece with a copy on the other side, counts as alike. An
    // unmirrored piece and a copy on the other side, for example, use the clockwise successor,
    // since the order of the elements is reversed there.
    const int32_t which = mirrored != sameSide ? id : successor;
    // A piece without the element keeps its list: an id there would name nothing.
    if (which < 1 || FindShapeById(*other, which) == 0) continue;
    apply(other, which);
  }
  return changed;
}

// The start value is kept in the piece's spare field. The value 0 clears it on all copies; another
// value goes only to copies that have the element, so that it does not name a missing one.
std::vector<CPlacedPiece*> SetCutStart(CMarkerLayer& layer, CPlacedPiece* piece, int32_t value) {
  std::vector<CPlacedPiece*> changed;
  if (piece == nullptr) return changed;
  piece->SetSpare(value);
  changed.push_back(piece);
  for (CPlacedPiece* other : Copies(layer, piece)) {
    if (value != 0 && FindShapeById(*other, std::abs(value)) == 0) continue;
    other->SetSpare(value);
    changed.push_back(other);
  }
  return changed;
}

// Returns how many pieces had marks, so 0 means the layer was not changed.
int ClearReverseCuts(CMarkerLayer& layer) {
  int changed = 0;
  for (int i = 0; i < layer.GetPieceCount(); ++i)
    if (CPlacedPiece* p = layer.GetPieces().GetAt(i); p != nullptr && p->NumberList().GetSize() > 0) {
      p->NumberList().RemoveAll();
      ++changed;
    }
  return changed;
}

// Counts only the pieces that had a start value set.
int ClearCutStarts(CMarkerLayer& layer) {
  int changed = 0;
  for (int i = 0; i < layer.GetPieceCount(); ++i)
    if (CPlacedPiece* p = layer.GetPieces().GetAt(i); p != nullptr && p->GetSpare() != 0) {
      p->SetSpare(0);
      ++changed;
    }
  return changed;
}

// Returns false without drawing when the piece has no outline elements, so the caller can tell
// that nothing was painted. The start mark comes last and lies on top of the lines.
bool DrawCuttingPath(CDevicePainter* ctx, CPlacedPiece& piece) {
  const std::vector<int> candidates = OutlineCandidates(piece);
  if (candidates.empty()) return false;
  // Red is the reverse cut; the rest stands out from the background as the fabric does.
  const COLORREF plain = MarkerForeground();
  const CIntArray& reversed = piece.NumberList();
  for (int position : candidates) {
    const CShape* shape = ShapeAt(piece, position);
    DrawShapeInRgb(ctx, shape, reversed.Find(shape->m_id) >= 0 ? GetPaletteColor(kRed, nullptr, 0) : plain);
  }
  FPoint start{0, 0};
  if (piece.GetSpare() != 0 && StartPoint(piece, piece.GetSpare(), &start)) MarkSquare(ctx, start, kBlueMark);
  return true;
}

// ---- the tools' shared course


void CCmdCamTool::DrawCandidate(CDevicePainter* ctx, int position, int16_t colour) {
  if (CPlacedPiece* piece = GetPiece()) DrawShapeIn(ctx, ShapeAt(*piece, position), colour);
}

// Paints the piece anew on its own, which covers the temporary colours of the candidates.
void CCmdCamTool::RedrawPiece(CDevicePainter* ctx) {
  if (ctx == nullptr || GetPiece() == nullptr) return;
  CPlacedPieceList one;
  one.Add(GetPiece());
  DrawPlacedPieces(MarkerPieceDrawParams(ctx), m_markerFile, one);
  one.RemoveAll();
}

// Returns the tool to state 0, ready for the next piece.
void CCmdCamTool::Release() {
  m_selection.RemoveAll();
  m_candidates.clear();
  m_state = 0;
}

// Runs in three states: 0 waits for a press that starts a selection, 1 finishes it on the next
// event, and 2 follows the pointer over the chosen piece until a click acts or the right button
// lets go.
int CCmdCamTool::HandleEvent(CDevicePainter* ctx, int kind, int, int x, int y) {
  if (m_state == 0) {
    if (kind == EV_RDOWN) {
      CBoundBox box;
      GetSelectionDrawBox(&box);
      if (!box.IsEmpty()) InvalidateMarkerBox(box);
      Abort(ctx);
      return 1;
    }
    m_selection.RemoveAll();
    if (kind == EV_LDOWN && StartPartSelect() != 0) m_state = 1;
    return 1;
  }
  if (m_state == 1) {
    if (EndPartSelect() == 0) {
      Cancel(ctx);
      return 0;
    }
    // The later steps work on a single piece, so an empty or multiple selection is redrawn and
    // cancelled.
    if (m_selection.GetCount() != 1) {
      CBoundBox box;
      GetSelectionDrawBox(&box);
      if (!box.IsEmpty()) InvalidateMarkerBox(box);
      Cancel(ctx);
      return 0;
    }
    m_candidates = OutlineCandidates(*GetPiece());
    Prepare(ctx);
    m_state = 2;
    return 1;
  }
  const FPoint at = DeviceToWorld(ctx, CPoint(x, y));
  switch (kind) {
    // Here the right button drops only the chosen piece; in state 0 it ends the tool.
    case EV_RDOWN:
      RedrawPiece(ctx);
      Release();
      return 1;
    case EV_MOVE: Hover(ctx, at); return 1;
    case EV_LDOWN:
      // A click that hit nothing keeps the piece chosen, so the user can try again. Release has to
      // come after Act, which still needs the selection and the candidates.
      if (!Act(ctx, at)) return 1;
      if (m_workspace) m_workspace->NoteChange();  // no undo, but the marker changed
      Release();
      return 1;
    default: return 1;
  }
}

// ---- reverse-cut elements

CCmdCamRevElm::CCmdCamRevElm() { m_name = "CCmdCamRevElm"; }

void CCmdCamRevElm::Prepare(CDevicePainter* ctx) {
  m_hovered = 0;
  for (int position : m_candidates) DrawCandidate(ctx, position, kBlue);
}

void CCmdCamRevElm::Hover(CDevicePainter* ctx, const FPoint& at) {
  const int picked = PickOutlineShape(*GetPiece(), m_candidates, at);
  // Draws only when the hovered element changes: the old one goes back to blue, the new one turns
  // red, and 0 stands for none.
  if (m_hovered != 0 && m_hovered != picked) DrawCandidate(ctx, m_hovered, kBlue);
  if (picked != 0 && picked != m_hovered) DrawCandidate(ctx, picked, kRed);
  m_hovered = picked;
}

bool CCmdCamRevElm::Act(CDevicePainter* ctx, const FPoint& at) {
  CPlacedPiece* piece = GetPiece();
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  // Picks again at the click position and does not rely on the last hover.
  const int picked = piece ? PickOutlineShape(*piece, m_candidates, at) : 0;
  if (picked == 0 || layer == nullptr) return false;
  // Must come before the marks are drawn, or the repainted piece would cover them.
  RedrawPiece(ctx);
  m_hovered = 0;
  const int32_t id = ShapeAt(*piece, picked)->m_id;
  for (const auto& [p, which] : SetReverseCut(*layer, piece, id, true))
    DrawShapeIn(ctx, ShapeAt(*p, FindShapeById(*p, which)), kRed);
  return true;
}

CCmdCamDelRevElm::CCmdCamDelRevElm() { m_name = "CCmdCamDelRevElm"; }

void CCmdCamDelRevElm::Prepare(CDevicePainter* ctx) {
  const CIntArray& marked = GetPiece()->NumberList();
  // Shows only the elements already marked, as these are the ones that can be removed.
  for (int position : m_candidates)
    if (marked.Find(ShapeAt(*GetPiece(), position)->m_id) >= 0) DrawCandidate(ctx, position, kRed);
}

bool CCmdCamDelRevElm::Act(CDevicePainter* ctx, const FPoint& at) {
  CPlacedPiece* piece = GetPiece();
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (piece == nullptr || layer == nullptr) return false;
  // Copied into a vector to serve as the id filter, so a click near an unmarked element picks the
  // nearest marked one in reach or nothing.
  std::vector<int32_t> marked;
  for (int i = 0; i < piece->NumberList().GetSize(); ++i) marked.push_back(piece->NumberList().GetAt(i));
  const int picked = PickOutlineShape(*piece, m_candidates, at, &marked);
  if (picked == 0) return false;
  RedrawPiece(ctx);
  const int32_t id = ShapeAt(*piece, picked)->m_id;
  // The copies may use another id than the clicked piece, so each is drawn with the one returned
  // for it.
  for (const auto& [p, which] : SetReverseCut(*layer, piece, id, false))
    DrawShapeIn(ctx, ShapeAt(*p, FindShapeById(*p, which)), kBlue);
  return true;
}

// ---- the cut start

CCmdCamStartPoint::CCmdCamStartPoint() { m_name = "CCmdCamStartPoint"; }

void CCmdCamStartPoint::Prepare(CDevicePainter* ctx) {
  m_hoveredValue = 0;
  std::vector<FPoint> marks;
  for (int position : m_candidates) {
    const CShape* shape = ShapeAt(*GetPiece(), position);
    float ends[4];
    if (shape == nullptr || shape->GetPoints(ends) != 2) continue;
    // Neighbouring elements share a joint, so an end within 0.01 of one already gathered is not
    // marked again.
    for (const FPoint p : {FPoint{ends[0], ends[1]}, FPoint{ends[2], ends[3]}})
      if (std::none_of(marks.begin(), marks.end(), [&p](const FPoint& q) { return Near(p, q, kSamePoint); }))
        marks.push_back(p);
  }
  for (const FPoint& p : marks) MarkSquare(ctx, p, kBlueMark);
}

void CCmdCamStartPoint::Hover(CDevicePainter* ctx, const FPoint& at) {
  const int picked = PickOutlineShape(*GetPiece(), m_candidates, at);
  // The value holds the element and its end, so moving along one element past its middle changes
  // it and moves the red mark to the other end.
  const int32_t value = picked != 0 ? StartValueAt(*ShapeAt(*GetPiece(), picked), at) : 0;
  if (m_hoveredValue != 0 && m_hoveredValue != value) MarkSquare(ctx, m_hoveredPoint, kBlueMark);
  if (value == 0) {
    m_hoveredValue = 0;
    return;
  }
  if (value == m_hoveredValue) return;
  m_hoveredValue = value;
  // The point is kept in the member so that the next change can paint it blue again.
  if (StartPoint(*GetPiece(), value, &m_hoveredPoint)) MarkSquare(ctx, m_hoveredPoint, kRedMark);
}

bool CCmdCamStartPoint::Act(CDevicePainter* ctx, const FPoint& at) {
  CPlacedPiece* piece = GetPiece();
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  const int picked = piece ? PickOutlineShape(*piece, m_candidates, at) : 0;
  if (picked == 0 || layer == nullptr) return false;
  RedrawPiece(ctx);
  m_hoveredValue = 0;
  const int32_t value = StartValueAt(*ShapeAt(*piece, picked), at);
  // The same signed value is used on each changed copy, but the mark's position comes from that
  // copy's own element.
  for (CPlacedPiece* p : SetCutStart(*layer, piece, value)) {
    FPoint mark{0, 0};
    if (StartPoint(*p, value, &mark)) MarkSquare(ctx, mark, kRedMark);
  }
  return true;
}

CCmdCamDelStartPoint::CCmdCamDelStartPoint() { m_name = "CCmdCamDelStartPoint"; }

// The click position does not matter: a left click with a piece chosen clears the start on it and
// its copies. The piece is repainted afterwards, once the value is gone.
bool CCmdCamDelStartPoint::Act(CDevicePainter* ctx, const FPoint&) {
  CPlacedPiece* piece = GetPiece();
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (piece == nullptr || layer == nullptr) return false;
  SetCutStart(*layer, piece, 0);
  RedrawPiece(ctx);
  return true;
}

}  // namespace markertools
