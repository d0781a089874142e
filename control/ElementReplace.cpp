// Element replacement and attached marks: an element replaced by new geometry keeps
// its look and the marks that stand on it, each moved to the new piece it lies on and
// re-measured from the same end; a mark's drawn stroke is recomputed from its host.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "control/CommandTool.h"
#include "control/ToolGeometry.h"
#include "draw/DevicePainter.h"
#include "formula/CommandContext.h"
#include "formula/ParamPatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "pattern/ShapeList.h"

namespace {

// Positions marks on pattern elements by reducing each element to a polyline and projecting the
// mark's anchor onto it. ShapeVertices, FootOnPolyline and PolylineLength supply the course, the
// foot and the length; the replacing, copying and relinking methods turn these into a host id and
// a distance from one end, written into the mark's record. The record is edited in a MarkShape,
// put back into the shape with SetGeometry and reaches the model through UpdateElement. MakeCorner
// builds on the same path: it finds the corner, trims both elements to it and hands each to
// ReplaceElement.
constexpr float kReach = 0.01f;      // a mark's anchor this near a piece lies on it
constexpr float kTipDistance = 2.0f;  // the drawn tip's distance from the anchor
constexpr float kDegrees = 57.295776f;

}  // namespace

std::vector<FPoint> ShapeVertices(const CShape& shape) {
  return ComponentVertices(g_geometry, g_geometry.MakeElementFromShape(shape));
}

// Projects p onto each segment, clamped to the segment, and keeps the nearest foot with its length
// along the line. For (0,0), (10,0), (10,5) and p (12,3), the first segment gives (10,0) at about
// 3.6, the second gives (10,3) at 2, so the result is distance 2, along 13, segment 1. An empty
// line returns the default result.
PolylineFoot FootOnPolyline(const std::vector<FPoint>& line, const FPoint& p) {
  PolylineFoot best;
  if (line.size() == 1) {
    best.distance = std::hypot(p.x - line[0].x, p.y - line[0].y);
    best.foot = line[0];
    return best;
  }
  float before = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const FPoint a = line[i], b = line[i + 1];
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    // A zero-length segment takes t = 0, which avoids dividing by zero and uses its first vertex
    // as the foot.
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    const FPoint f{a.x + t * dx, a.y + t * dy};
    const float d = std::hypot(p.x - f.x, p.y - f.y);
    const float len = std::sqrt(len2);
    // The strict comparison lets the earlier segment win a tie, as when the foot is a shared
    // vertex. RecomputeMarkRecord takes the host's direction from this segment index.
    if (d < best.distance) best = {d, f, before + t * len, i};
    before += len;
  }
  return best;
}

float PolylineLength(const std::vector<FPoint>& line) {
  float total = 0;
  // Writing the bound as i + 1 < size() keeps an empty line from wrapping the unsigned size; empty
  // and single-point lines measure 0.
  for (size_t i = 0; i + 1 < line.size(); ++i) total += std::hypot(line[i + 1].x - line[i].x, line[i + 1].y - line[i].y);
  return total;
}

int16_t CCommandTool::RecomputeMark(CCommandContext& context, int16_t form, const FPoint& anchor, uint8_t* block) {
  return context.GetModel() != nullptr ? RecomputeMarkRecord(*context.GetModel(), form, anchor, block) : 0;
}

// Form 1 works out the tip offset kV1 from the host's direction, form 2 works out the stroke kP2
// and kV2 from that offset, and form 0 does both. Form 1 has to come first because form 2 reads
// kV1 back from the block. The result is 0 on every path, so it does not tell whether the block
// was changed.
int16_t RecomputeMarkRecord(CPatternModel& model, int16_t form, const FPoint& anchor, uint8_t* block) {
  CShape host;
  const int32_t hostId = block != nullptr ? RecI32(block, Mark37Rec::kId1) : 0;
  if (block == nullptr || model.GetElement(hostId, host) == 0) return 0;
  if (form == 0) {
    RecomputeMarkRecord(model, 1, anchor, block);
    return RecomputeMarkRecord(model, 2, anchor, block);
  }
  // The anchor is stored before the host's geometry is examined, so it is updated even when a
  // later step returns early.
  RecSetF32(block, Mark37Rec::kAnchor, anchor.x);
  RecSetF32(block, Mark37Rec::kAnchor + 4, anchor.y);
  const int16_t mode = RecI16(block, Mark37Rec::kMode);
  if (form == 1) {
    const std::vector<FPoint> line = ShapeVertices(host);
    if (line.size() < 2) return 0;
    // The host's direction where the anchor lies (a line: from its first point to
    // its second), and the anchor's foot on it.
    const PolylineFoot at = FootOnPolyline(line, anchor);
    // A line uses its two end points, while other hosts use the segment under the foot, so on a
    // curve the direction follows the place of the anchor.
    const FPoint a = host.GetType() == kGeomLine ? line.front() : line[at.segment];
    const FPoint b = host.GetType() == kGeomLine ? line.back() : line[at.segment + 1];
    const float angle = std::atan2(b.y - a.y, b.x - a.x) * kDegrees;
    const int16_t side = RecI16(block, Mark37Rec::kSide);
    FPoint tip = at.foot;  // along the host (side 0): the anchor's foot on it, lines and curves alike
    if (side == 1 || side == -1) {
      // Side 1 turns the host's direction by +90 degrees and side -1 by -90. On a host from (0,0)
      // to (10,0) with the anchor at (4,0), side 1 puts the tip at (4,2) and side -1 at (4,-2).
      const float turned = (angle + 90.0f * side) / kDegrees;
      tip = {anchor.x + kTipDistance * std::cos(turned), anchor.y + kTipDistance * std::sin(turned)};
    }
    // Mode 1 keeps the whole offset, mode 2 only its x part and mode 3 only its y part. Any other
    // mode leaves the stored kV1 alone, and form 2 then works from that stored offset.
    if (mode >= 1 && mode <= 3) {
      FPoint offset{tip.x - anchor.x, tip.y - anchor.y};
      if (mode == 2) offset.y = 0;
      if (mode == 3) offset.x = 0;
      RecSetF32(block, Mark37Rec::kV1, offset.x);
      RecSetF32(block, Mark37Rec::kV1 + 4, offset.y);
    }
    return 0;
  }
  if (form == 2) {
    const FPoint v1{RecF32(block, Mark37Rec::kV1), RecF32(block, Mark37Rec::kV1 + 4)};
    // The host's linked element (a piece's cut line): the stroke starts where the
    // mark's line meets it and points back toward the anchor, the block's length long.
    HeapBlock<void> link;
    const int16_t kind = host.GetLink(link.out());
    // Only an attach link with a record counts; otherwise the number is 0 and the plain stroke
    // below is used.
    const int32_t linked =
        kind == kLinkAttach && link ? GetElementIdNumber(RecI32(static_cast<const uint8_t*>(link.get()), LinkRec::kId1)) : 0;
    CShape cutLine;
    // A link may name its own element, as the new records written by SetLengthLink do. Such a link
    // gives no cut line, so the host is excluded by number. The linked number is looked up in the
    // host's own piece.
    if (linked != 0 && linked != GetElementIdNumber(hostId) &&
        model.GetElement(PackElementId(linked, GetElementIdPiece(hostId), 0), cutLine) != 0 && cutLine.GetType() > 0) {
      const FPoint tip{anchor.x + v1.x, anchor.y + v1.y};
      const CGeoRef along = g_geometry.MakeLineXY(&anchor.x, &anchor.y, &tip.x, &tip.y);
      const CGeoRef hint = g_geometry.MakePoint(&anchor.x, &anchor.y);
      const CGeoRef hit = g_geometry.Intersect(along, g_geometry.MakeElementFromShape(cutLine), hint);
      CExpansion x;
      g_geometry.Expand(g_geometry.GetComponents(hit, 1, 1), x);
      SegmentRecord back;
      // When the mark's line misses the cut line, or meets it at the anchor itself so that no
      // direction exists, the earlier kP2 and kV2 stay as they are. This case does not fall
      // through to the plain stroke.
      if (hit.IsEmpty() || x.kind != kGeomPoint || !x.HasArrays() || MakeSegment(x.First(), anchor, &back) != 0 ||
          back.length <= 0)
        return 0;
      const float depth = RecF32(block, Mark37Rec::kLength2);
      RecSetF32(block, Mark37Rec::kP2, back.sx);
      RecSetF32(block, Mark37Rec::kP2 + 4, back.sy);
      // The stroke runs from the meeting point toward the anchor. With the anchor at (4,0), the
      // meeting point at (4,1) and a depth of 0.25, kP2 is (4,1) and kV2 is (0,-0.25).
      RecSetF32(block, Mark37Rec::kV2, back.ux * depth);
      RecSetF32(block, Mark37Rec::kV2 + 4, back.uy * depth);
      return 0;
    }
    // Without a linked element the stroke runs from the anchor by the tip offset.
    RecSetF32(block, Mark37Rec::kP2, anchor.x);
    RecSetF32(block, Mark37Rec::kP2 + 4, anchor.y);
    RecSetF32(block, Mark37Rec::kV2, v1.x);
    RecSetF32(block, Mark37Rec::kV2 + 4, v1.y);
  }
  return 0;
}

// Adds the new elements first, moves the marks onto them, and only then deletes the old element,
// so that both generations exist while marks are being moved. Mode 2 deletes a mark that no new
// piece reaches; any other mode keeps it. Returns the added elements, or an empty reference when
// the model is not a parametric one or the element cannot be read.
CGeoRef CCommandTool::ReplaceElement(CCommandContext& context, int16_t mode, int32_t id, CGeoRef replacement) {
  CPatternModel* model = context.GetModel();
  auto* param = dynamic_cast<CParamPatternModel*>(model);
  CShape old;
  if (param == nullptr || model->GetElement(id, old) == 0) return {};
  CIntArray related;
  // The related shapes are gathered before the pattern changes, while the old element still
  // exists.
  param->CollectRelatedElements(kRelatedAll, id, related);
  const int32_t piece = GetElementIdPiece(id);
  CPatternData* data = model->GetPatternData();
  CElementPainter* painter = IsCurrentPieceShown(&context) ? context.GetPainter() : nullptr;

  const int16_t savedCommit = g_geometry.GetCommitMode();
  // The commit mode is switched for the whole replacement and restored at the end. A return added
  // between these two points must restore it as well.
  g_geometry.SetCommitMode(1);
  // Each new piece borrows the old element's look.
  CIntArray masters, numbers;
  // Both arrays need one entry per component: a replacement of three components repeats the old
  // element's number three times and adds three zeros.
  for (uint16_t i = 0; i < CGeometryEngine::GetComponentCount(replacement); ++i) {
    masters.Add(GetElementIdNumber(id));
    numbers.Add(0);
  }
  const CGeoRef result = g_geometry.AddComponentsToPattern(masters, &context, replacement, numbers);

  // The new elements, in order, as plain vertices.
  struct Piece {
    int32_t id;
    std::vector<FPoint> line;
  };
  std::vector<Piece> pieces;
  // Components are counted from 1 here. One without an id, or whose element cannot be read, is
  // left out, so pieces can be shorter than the result.
  for (uint16_t i = 1; i <= CGeometryEngine::GetComponentCount(result); ++i) {
    CPatternData* owner = nullptr;
    int32_t newId = 0;
    g_geometry.GetTagPoint(g_geometry.GetComponents(result, i, i), &owner, &newId);
    CShape made;
    if (newId != 0 && model->GetElement(newId, made) != 0) pieces.push_back({newId, ShapeVertices(made)});
  }

  // Shapes that must outlive the old element's deleting cascade: marks left in place
  // (mode 1) and symbols a new piece passes through, put back under their numbers.
  struct Kept {
    int32_t number;
    int32_t layer;
    std::unique_ptr<CShape> shape;
  };
  std::vector<Kept> kept;
  // Copies the shape and looks up its layer while the element is still in the model; after the
  // cascade neither might be available. A shape that cannot be read is not kept.
  const auto keep = [&](int32_t shapeId) {
    Kept k{GetElementIdNumber(shapeId), model->GetElementLayer(shapeId), std::make_unique<CShape>()};
    if (model->GetElement(shapeId, *k.shape) != 0) kept.push_back(std::move(k));
  };
  for (int k = 0; k < related.GetSize(); ++k) {
    // The related list is treated as bare numbers, so each is packed with the old element's piece
    // to form a full id.
    const int32_t markId = PackElementId(related.GetAt(k), piece, 0);
    CShape shape;
    MarkShape mark;
    if (model->GetElement(markId, shape) == 0) continue;
    if (shape.GetType() == kGeomSymbol) {
      float at[4] = {};  // a shape shows at most two points
      if (shape.GetPoints(at) < 1) continue;
      // A symbol is tested by its first point only and is not re-measured. If no new piece passes
      // within reach, it is not kept and the cascade decides what becomes of it.
      for (const Piece& p : pieces)
        if (FootOnPolyline(p.line, {at[0], at[1]}).distance <= kReach) {
          keep(markId);
          break;
        }
      continue;
    }
    if (!mark.Read(shape)) continue;
    const FPoint anchor = mark.Anchor();
    bool moved = false;
    // The first new piece that reaches the anchor takes the mark.
    for (const Piece& p : pieces) {
      // An anchor on the joint of two new pieces is within reach of both; the order of the pieces
      // decides, and the earlier one becomes the host.
      const PolylineFoot at = FootOnPolyline(p.line, anchor);
      if (at.distance > kReach) continue;
      uint8_t* rec = mark.Bytes();
      // The mark must name its new host before the old element's cascade runs below.
      RecSetI32(rec, Mark37Rec::kId1, p.id);
      // A negative position stands for the far end and keeps that meaning.
      if (RecF32(rec, Mark37Rec::kDistance) >= 0) {
        // The distance is counted from the end the mark already uses. On a piece of length 10 with
        // the foot 3 along it, end 1 stores 3 and the other end stores 7.
        const float along = RecI16(rec, Mark37Rec::kEnd) == 1 ? at.along : PolylineLength(p.line) - at.along;
        RecSetF32(rec, Mark37Rec::kDistance, along);
      }
      if (shape.SetGeometry(mark.type, mark.points.get(), rec) == 0) {
        DrawShapeModeInView(&context, shape, kDrawNormal, data);
        model->UpdateElement(kUpdateGeomData, markId, shape);
      }
      moved = true;
      break;
    }
    if (!moved && mode == 2) model->DeleteElementCascade(painter, markId);
    if (!moved && mode != 2) keep(markId);
  }
  // This has to follow the loop above, which moves marks to their new hosts and fills the kept
  // list.
  model->DeleteElementCascade(painter, id);
  for (Kept& k : kept) {
    CShape present;
    // Only shapes that the cascade really removed are put back; one that survived under its number
    // would otherwise be inserted twice.
    if (model->GetElement(PackElementId(k.number, piece, 0), present) != 0) continue;
    // The first part of the packed id carries the layer here, not the element number, which is
    // passed separately.
    model->InsertElementNumbered(PackElementId(k.layer, piece, 0), *k.shape, k.number);
  }
  g_geometry.SetCommitMode(savedCommit);
  return result;
}

// The two lists must run in parallel: the copy of an old element stands at the same place in the
// new list. With old ids 5, 8 and new ids 21, 22, mark 22 still names host 5, which is first in
// the old list, so its host becomes 21. A mark whose host was not copied along is deleted.
void CCommandTool::RetargetCopiedMarks(CCommandContext& context, CGeoRef oldElements, CGeoRef newElements) {
  CPatternModel* model = context.GetModel();
  if (model == nullptr) return;
  const auto idAt = [](CGeoRef composite, uint16_t i) {
    CPatternData* owner = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(g_geometry.GetComponents(composite, i, i), &owner, &id);
    return id;
  };
  std::vector<int32_t> oldIds;
  // Components without an id are stored as 0 rather than skipped, because dropping one would shift
  // every later pairing.
  for (uint16_t i = 1; i <= CGeometryEngine::GetComponentCount(oldElements); ++i) oldIds.push_back(idAt(oldElements, i));
  CElementPainter* painter = IsCurrentPieceShown(&context) ? context.GetPainter() : nullptr;
  const uint16_t count = CGeometryEngine::GetComponentCount(newElements);
  for (uint16_t i = 1; i <= count; ++i) {
    const int32_t markId = idAt(newElements, i);
    CShape shape;
    MarkShape mark;
    if (markId == 0 || model->GetElement(markId, shape) == 0 || !mark.Read(shape)) continue;
    uint8_t* rec = mark.Bytes();
    RecSetI32(rec, Mark37Rec::kId2, markId);
    // The copy of the host, at the host's place in the old list.
    const auto found = std::find(oldIds.begin(), oldIds.end(), RecI32(rec, Mark37Rec::kId1));
    const size_t j = static_cast<size_t>(found - oldIds.begin());
    // The old list is indexed from 0 and components from 1, hence j + 1. The check against count
    // covers a new list shorter than the old one.
    const int32_t hostId = found != oldIds.end() && j < count ? idAt(newElements, static_cast<uint16_t>(j + 1)) : 0;
    CShape host;
    if (hostId == 0 || model->GetElement(hostId, host) == 0) {
      model->DeleteElementCascade(painter, markId);
      continue;
    }
    RecSetI32(rec, Mark37Rec::kId1, hostId);
    const std::vector<FPoint> line = ShapeVertices(host);
    // A negative distance is kept as the far-end mark, and a host with fewer than two vertices
    // keeps the copied distance. The foot is used however far the anchor lies from the host, with
    // no kReach test.
    if (RecF32(rec, Mark37Rec::kDistance) >= 0 && line.size() >= 2) {
      const float along = FootOnPolyline(line, mark.Anchor()).along;
      RecSetF32(rec, Mark37Rec::kDistance, RecI16(rec, Mark37Rec::kEnd) == 1 ? along : PolylineLength(line) - along);
    }
    if (shape.SetGeometry(mark.type, mark.points.get(), rec) == 0) model->UpdateElement(kUpdateGeomData, markId, shape);
  }
}

// Reads the id from the first component only; 0 means that no element id was found.
int32_t TaggedId(CGeoRef r) {
  CPatternData* owner = nullptr;
  int32_t id = 0;
  g_geometry.GetTagPoint(g_geometry.GetComponents(r, 1, 1), &owner, &id);
  return id;
}

// Keeps the element's start and moves its end to p, whether that shortens or lengthens it: a line
// from (0,0) to (10,0) ends at (7,0) or at (12,0) according to p. Lines, arcs and smooth curves
// are handled; any other kind gives an empty reference.
CGeoRef TrimToPoint(CCommandContext& context, CGeoRef element, const FPoint& p) {
  // A pattern element is taken as the pattern holds it.
  const int32_t id = element.kind == kRefTagged ? TaggedId(element) : 0;
  CShape shape;
  if (id != 0 && context.GetModel() != nullptr && context.GetModel()->GetElement(id, shape) != 0)
    element = g_geometry.MakeElementFromShape(shape);
  CExpansion x;
  g_geometry.Expand(element, x);
  if (!x.HasArrays()) return {};
  if (x.kind == kGeomLine) {
    SegmentRecord seg;
    std::memcpy(static_cast<void*>(&seg), x.points, sizeof seg);
    const FPoint start = seg.Start();
    return g_geometry.MakeLineXY(&start.x, &start.y, &p.x, &p.y);
  }
  if (x.kind == kGeomArc) {
    // The arc runs counter-clockwise from its start: only its end angle moves.
    ArcRecord arc;
    std::memcpy(static_cast<void*>(&arc), x.points, sizeof arc);
    // Only the direction from the centre to p is used. The radius and start angle stay, so the new
    // end falls on p when p lies on the arc's circle.
    CalcSegmentAngleDeg(FPoint{arc.cx, arc.cy}, p, &arc.endAngle);
    return g_geometry.MakeSimpleElement(kGeomArc, &arc.cx);
  }
  if (x.kind != kGeomSmoothCurve) return {};
  // The whole course, untrimmed: a corner on it cuts it there, one beyond its end
  // becomes its last control point.
  const CGeoRef whole =
      id != 0 ? g_geometry.FlattenCurve(&context, GetElementIdPiece(id), GetElementIdNumber(id), 0) : element;
  CExpansion w;
  g_geometry.Expand(whole, w);
  if (w.kind != kGeomSmoothCurve || !w.HasArrays() || w.CountWord() < 2) return {};
  const std::vector<FPoint> course = ComponentVertices(g_geometry, whole);
  const FPoint start = course.front();
  // Within kReach of the course the curve is cut from its start to p. Farther away, p is appended
  // as an extra control point instead.
  if (FootOnPolyline(course, p).distance <= kReach) {
    FPoint a = start, b = p;
    const CGeoRef from = g_geometry.MakePoint(&a.x, &a.y), to = g_geometry.MakePoint(&b.x, &b.y);
    return g_geometry.GetSubElement(whole, from, from, to, to);
  }
  const int n = w.CountWord();
  // Each control point takes two floats, x then y: four points fill 8 floats, and with p added the
  // curve is made from 10 floats and a count of 5.
  std::vector<float> points(w.points, w.points + 2 * n);
  points.push_back(p.x);
  points.push_back(p.y);
  return g_geometry.MakeCurve(points.data(), static_cast<int16_t>(n + 1));
}

// Finds one corner point and trims both elements to it. Each reference is replaced by the first
// component of its new element; when no corner is found, both are left as they were.
void CCommandTool::MakeCorner(CCommandContext& context, CGeoRef* a, CGeoRef* b) {
  if (a == nullptr || b == nullptr || context.GetModel() == nullptr) return;
  // Both extended, only B, only A, neither: the first that meets wins.
  CGeoRef corner;
  // In each pair the first flag belongs to A and the second to B; 0 extends that element and 1
  // does not.
  const int16_t tries[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (const auto& t : tries) {
    corner = g_geometry.IntersectExtended(t[0], *a, t[1], *b, CGeoRef{});
    if (corner.kind == kGeomPoint) break;
  }
  if (corner.kind != kGeomPoint) return;
  // The point is fixed before either element is replaced, so the second is trimmed to the same
  // corner as the first.
  const FPoint p = g_geometry.PointOf(corner);
  // The elements are handled independently: one that has no id, cannot be read or cannot be
  // trimmed is skipped, and the other is still changed.
  for (CGeoRef* e : {a, b}) {
    const int32_t id = TaggedId(*e);
    CShape shape;
    if (id == 0 || context.GetModel()->GetElement(id, shape) == 0) continue;
    const CGeoRef trimmed = TrimToPoint(context, *e, p);
    if (trimmed.IsEmpty()) continue;
    // Mode 2 drops the marks that stood on the part cut away at the corner.
    const CGeoRef made = ReplaceElement(context, 2, id, trimmed);
    if (!made.IsEmpty()) *e = g_geometry.GetComponents(made, 1, 1);
  }
}

// Writes the length amounts for the two ends of an element into its attach link, creating the link
// if there is none. Returns 0 on success and 1 when the text is empty, the element cannot be read
// or the link cannot be written.
int16_t CCommandTool::SetLengthLink(CCommandContext& context, int32_t id, CGeoRef text, CGeoRef point) {
  char buffer[256] = {};
  int16_t length = 0;
  if (text.IsEmpty() || g_geometry.GetText(text, buffer, &length) != length + 1 || length <= 0) return 1;
  CPatternModel* model = context.GetModel();
  CShape shape;
  if (model == nullptr || model->GetElement(id, shape) == 0) return 1;
  float atStart = 0, atEnd = 0;
  if (const char* slash = std::strchr(buffer, '/')) {
    // "near/far": the first length belongs to the end nearer the point.
    const std::string nearText(buffer, static_cast<size_t>(slash - buffer));
    const float nearLength = g_unitSetting.ParseLength(nearText.c_str());
    const float farLength = g_unitSetting.ParseLength(slash + 1);
    const std::vector<FPoint> line = ShapeVertices(shape);
    const FPoint p = g_geometry.PointOf(point);
    // A tie, or a shape with fewer than two vertices, counts as nearer the start. With "3/5" and a
    // point nearer the end, the end receives 3 and the start 5.
    const bool nearStart = line.size() < 2 || std::hypot(p.x - line.front().x, p.y - line.front().y) <=
                                                  std::hypot(p.x - line.back().x, p.y - line.back().y);
    atStart = nearStart ? nearLength : farLength;
    atEnd = nearStart ? farLength : nearLength;
  } else {
    // Text without a slash is evaluated as a single value, converted in place and used for both
    // ends.
    float value = g_geometry.EvalTextValue(&context, 1, text);
    g_unitSetting.Convert(1, &value);
    atStart = atEnd = value;
  }
  std::vector<uint8_t> rec(LinkRec::kSize38, 0);
  HeapBlock<void> old;
  const int16_t kind = shape.GetLink(old.out());
  const bool first = kind <= 0 || !old;
  if (!first && kind != kLinkAttach) return 1;  // an outline link is no length link
  if (first) {
    // A new record names its element and leaves the amounts unscaled.
    RecSetI32(rec.data(), LinkRec::kId1, id);
    RecSetF32(rec.data(), LinkRec::kStartFactor, 1.0f);
    RecSetF32(rec.data(), LinkRec::kEndFactor, 1.0f);
  } else {
    // An existing record keeps its factors and its other fields; only the two kinds and the two
    // lengths are overwritten below.
    std::memcpy(rec.data(), old.get(), LinkRec::kSize38);
  }
  RecSetI16(rec.data(), LinkRec::kStartKind, 3);
  RecSetI16(rec.data(), LinkRec::kEndKind, 3);
  RecSetF32(rec.data(), LinkRec::kStartLength, atStart);
  RecSetF32(rec.data(), LinkRec::kEndLength, atEnd);
  if (shape.SetLink(kLinkAttach, rec.data()) != 0) return 1;
  if (!first) {
    model->UpdateElement(kUpdateLink, id, shape);
    return 0;
  }
  // The model replaces link records; the first one goes to the pattern itself.
  CPatternData* data = model->GetPatternData();
  if (data == nullptr || data->AddElementLink(GetElementIdPiece(id), id, kLinkAttach, rec.data()) != 0) return 1;
  // This path does not pass through UpdateElement, so the element is entered in the change list
  // here.
  if (data->HasChanges()) data->GetChangedElements().AddUnique(GetElementIdNumber(id));
  return 0;
}

// Finds the elements that meet one end of the given element and returns a tagged point for each.
// All the points share that end's position and differ in the id they carry. The result is empty
// when the element cannot be used or nothing is collected there.
CGeoRef CCommandTool::TagElementsAtEnd(CCommandContext& context, int16_t mode, CGeoRef element) {
  CPatternModel* model = context.GetModel();
  CPatternData* owner = nullptr;
  int32_t id = 0;
  g_geometry.GetTagPoint(g_geometry.GetComponents(element, 1, 1), &owner, &id);
  CShape shape;
  if (model == nullptr || id == 0 || model->FindElement(id) == nullptr || model->GetElementLayer(id) == 0 ||
      model->GetElement(id, shape) == 0)
    return {};
  const std::vector<FPoint> line = ShapeVertices(shape);
  if (line.size() < 2) return {};
  // Mode 1 the end nearer the picked point, any other mode the farther one.
  const FPoint p = g_geometry.PointOf(g_geometry.GetStartPoint(element));
  const bool startNearer = std::hypot(p.x - line.front().x, p.y - line.front().y) <
                           std::hypot(p.x - line.back().x, p.y - line.back().y);
  // The comparison picks the start when both sides agree. On a line from (0,0) to (10,0) picked at
  // (2,0), mode 1 gives (0,0) and mode 2 gives (10,0). At equal distances startNearer is false, so
  // mode 1 takes the last vertex.
  const FPoint end = (mode == 1) == startNearer ? line.front() : line.back();
  CIntArray numbers;
  model->CollectElementsAtPoint(GetElementIdPiece(id), id, end, numbers, 0);
  std::vector<CGeoRef> tags;
  const int32_t size = g_drawState.GetCurrentSize();
  for (int i = 0; i < numbers.GetSize(); ++i)
    tags.push_back(g_geometry.MakeTaggedPoint(1, &end, &end, 0, GetPatternHandle(model->GetPatternData()),
                                              PackElementId(numbers.GetAt(i), size, 0), nullptr));
  if (tags.empty()) return {};
  return g_geometry.MakeCompositeFromArray(tags.data(), static_cast<int16_t>(tags.size()));
}

// Moves one existing mark, the first entry of oldIds, to a host chosen from newIds. Here 0 means
// success and 1 means that nothing was relinked; the overload that takes a shape list turns this
// into a count of 1 or 0.
int16_t CCommandTool::RelinkAttachedShapes(int16_t mode, CCommandContext& context, const CIntArray& oldIds,
                                           const CIntArray& newIds) {
  CPatternModel* model = context.GetModel();
  if (mode != 3 || model == nullptr || oldIds.GetSize() < 1) return 1;
  const int32_t markId = oldIds.GetAt(0);
  CShape shape;
  MarkShape mark;
  if (model->GetElement(markId, shape) == 0 || !mark.Read(shape)) return 1;
  for (int i = 0; i < newIds.GetSize(); ++i) {
    const int32_t hostId = newIds.GetAt(i);
    CShape host;
    if (model->GetElement(hostId, host) == 0) continue;
    const std::vector<FPoint> line = ShapeVertices(host);
    const PolylineFoot at = FootOnPolyline(line, mark.Anchor());
    if (line.size() < 2 || at.distance > kReach) continue;
    // The first candidate that reaches the anchor takes the mark; the others are not tried.
    uint8_t* rec = mark.Bytes();
    RecSetI32(rec, Mark37Rec::kId2, markId);
    RecSetI32(rec, Mark37Rec::kId1, hostId);
    // The distance is always measured anew here, so a negative far-end position is replaced by a
    // real length, unlike in ReplaceElement.
    RecSetF32(rec, Mark37Rec::kDistance,
              RecI16(rec, Mark37Rec::kEnd) == 1 ? at.along : PolylineLength(line) - at.along);
    if (shape.SetGeometry(mark.type, mark.points.get(), rec) != 0) return 1;
    DrawShapeModeInView(&context, shape, kDrawNormal, model->GetPatternData());
    model->UpdateElement(kUpdateGeomData, markId, shape);
    CPatternData* data = model->GetPatternData();
    if (data != nullptr && data->HasChanges()) data->GetChangedElements().AddUnique(GetElementIdNumber(hostId));
    return 0;
  }
  return 1;
}

namespace {

float Dist(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The foot of the perpendicular from p that falls within a segment of the line (the
// nearest such); false when none does.
bool PerpendicularFoot(const std::vector<FPoint>& line, const FPoint& p, PolylineFoot* out) {
  bool found = false;
  float before = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const FPoint a = line[i], b = line[i + 1];
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    const float len = std::sqrt(len2);
    if (len2 > 0) {
      const float t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
      const FPoint f{a.x + t * dx, a.y + t * dy};
      // The small tolerance accepts a foot that rounding pushes just past a vertex, and the length
      // along the line is clamped to match. Testing found first means out is not read before it
      // has been filled.
      if (t >= -1e-6f && t <= 1 + 1e-6f && (!found || Dist(p, f) < out->distance)) {
        *out = {Dist(p, f), f, before + std::fmax(0.0f, std::fmin(1.0f, t)) * len, i};
        found = true;
      }
    }
    before += len;
  }
  return found;
}

// An old element of the chain: its course and length, and whether the new element
// runs against it (direction 2).
struct OldLink {
  int32_t id = 0;
  std::vector<FPoint> line;
  float length = 0;
  bool reversed = false;
};

// The distance of a mark along the new element, and the end it is measured from, by
// the place its host had in the old chain.
std::pair<float, int16_t> ChainDistance(const std::vector<OldLink>& chain, size_t i, const uint8_t* rec) {
  const OldLink& old = chain[i];
  const float position = RecF32(rec, Mark37Rec::kDistance);
  const int16_t end = RecI16(rec, Mark37Rec::kEnd);
  const bool far = position < 0;
  // The mark's distance from the old element's start (its far end for a far-end position).
  const float fromStart = far ? (end == 1 ? old.length : 0) : (end == 1 ? position : old.length - position);
  // Testing for the first element before the last makes a chain of one element measure from end 1.
  if (i == 0) return {old.reversed ? old.length - fromStart : fromStart, int16_t{1}};
  if (i + 1 == chain.size()) return {old.reversed ? fromStart : old.length - fromStart, int16_t{2}};
  float others = 0;
  for (size_t k = 0; k < chain.size(); ++k)
    if (end == 1 ? k < i : k > i) others += chain[k].length;
  return {others + (far ? old.length : position), end};
}

}  // namespace

// Inserts copies of the listed marks on the new elements that replace a chain of old ones, and
// returns how many were placed. The old elements should still be in the model, since their courses
// and lengths are read from it. Mode 1 measures each distance on the new element, mode 2 derives
// it from the old chain, and mode 3 relinks a single existing mark.
int16_t CCommandTool::RelinkAttachedShapes(int16_t mode, CCommandContext& context, const CShapeList& marks,
                                           const CIntArray& oldIds, const CIntArray& newIds, CGeoRef newRef) {
  CPatternModel* model = context.GetModel();
  if (model == nullptr) return 0;
  if (mode == 3) return RelinkAttachedShapes(3, context, oldIds, newIds) == 0 ? 1 : 0;
  if (mode != 1 && mode != 2) return 0;
  std::vector<OldLink> chain;
  for (int i = 0; i < oldIds.GetSize(); ++i) {
    OldLink link;
    link.id = oldIds.GetAt(i);
    CShape old;
    // An old element that cannot be read still holds its place in the chain, with an empty course
    // and length 0, so the indexes keep matching oldIds.
    if (model->GetElement(link.id, old) != 0) link.line = ShapeVertices(old);
    link.length = PolylineLength(link.line);
    chain.push_back(std::move(link));
  }
  CPatternData* data = model->GetPatternData();
  // Remembers the marks already inserted, so that a later new element does not receive a second
  // copy.
  std::vector<bool> placed(static_cast<size_t>(marks.GetSize()), false);
  int16_t count = 0;
  for (uint16_t c = 1; c <= CGeometryEngine::GetComponentCount(newRef); ++c) {
    const int32_t newId = TaggedId(g_geometry.GetComponents(newRef, c, c));
    CShape made;
    if (newId == 0 || newIds.Find(newId) < 0 || model->GetElement(newId, made) == 0) continue;
    const std::vector<FPoint> line = ShapeVertices(made);
    if (line.size() < 2) continue;
    // The old chain walked from the new element's start: each old element runs
    // reversed when its end is nearer the joint than its start.
    FPoint joint = line.front();
    for (OldLink& old : chain) {
      if (old.line.size() < 2) continue;
      // For a new element starting at (0,0), an old one from (10,0) to (0,0) runs reversed and
      // moves the joint to (10,0); a next one from (10,0) to (20,0) then runs forward.
      old.reversed = Dist(old.line.back(), joint) < Dist(old.line.front(), joint);
      joint = old.reversed ? old.line.front() : old.line.back();
    }
    for (int k = 0; k < marks.GetSize(); ++k) {
      MarkShape mark;
      if (placed[static_cast<size_t>(k)] || marks.GetAt(k) == nullptr || !mark.Read(*marks.GetAt(k))) continue;
      uint8_t* rec = mark.Bytes();
      size_t host = 0;
      while (host < chain.size() && chain[host].id != RecI32(rec, Mark37Rec::kId1)) ++host;
      PolylineFoot foot;
      // A mark whose host is outside the chain, or which has no perpendicular foot on this
      // element, remains available for the next new element.
      if (host == chain.size() || !PerpendicularFoot(line, mark.Anchor(), &foot)) continue;
      const auto [t, end] = ChainDistance(chain, host, rec);
      const float length = PolylineLength(line);
      // Both modes take the end from ChainDistance; only the source of the distance differs.
      const float along = mode == 2 ? t : (end == 1 ? foot.along : length - foot.along);
      RecSetI32(rec, Mark37Rec::kId1, newId);
      RecSetI16(rec, Mark37Rec::kEnd, end);
      RecSetF32(rec, Mark37Rec::kDistance, along);
      CShape shape;
      shape.CopyFrom(*marks.GetAt(k));
      if (shape.SetGeometry(mark.type, mark.points.get(), rec) != 0) continue;
      const int32_t layer = model->GetElementLayer(newId);
      // The mark's own id is known only after insertion. The record is therefore set once to
      // insert the shape and again with kId2 filled in, and the second version goes to the model
      // through UpdateElement.
      const int32_t markId = model->InsertElement(0, 0, PackElementId(layer, GetElementIdPiece(newId), 0), shape);
      if (markId < 1) continue;
      RecSetI32(rec, Mark37Rec::kId2, markId);
      if (shape.SetGeometry(mark.type, mark.points.get(), rec) != 0) continue;
      DrawShapeModeInView(&context, shape, kDrawNormal, data);
      model->UpdateElement(kUpdateGeomData, markId, shape);
      // Set only after the insertion and both geometry writes have succeeded, so a mark that
      // failed on this element can be tried on the next.
      placed[static_cast<size_t>(k)] = true;
      ++count;
    }
    if (data != nullptr && data->HasChanges()) data->GetChangedElements().AddUnique(GetElementIdNumber(newId));
  }
  return count;
}
