/*
 * Tests, clips and shifts points, segments and outlines against the fabric, the pieces and the
 * placement grid, and mirrors a piece about its fold line. The exported functions do not call one
 * another and keep no state between calls, though the outline offset builds its elements in the
 * shared engine g_geometry. Two of them change larger data in place: the offset writes its points
 * back only once every corner is known, while unfolding adds shapes to the group as it goes.
 */
#include "nesting/MarkerGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/PointInPolygon.h"
#include "base/RecordLayout.h"
#include "geometry/GeometryEngine.h"
#include "geometry/PlaneTests.h"
#include "marker/LayerParts.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/PlacementGrid.h"
#include "pattern/PieceOutline.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "polygon/ClipPlane.h"

namespace nesting {
namespace {

using clip_plane::Distance;

// The box is a quick filter before the outline test. A point on the outline counts as held, but
// one exactly on the box's edge is already refused. Where pieces overlap, the first in list order
// is returned.
CPlacedPiece* FirstHolding(const CPlacedPieceList& list, const FPoint& point) {
  for (int i = 0; i < list.GetCount(); ++i) {
    CPlacedPiece* piece = list.GetAt(i);
    if (piece == nullptr) continue;
    float box[4];
    piece->GetBoundingBox(box);
    if (!(box[0] < point.x && point.x < box[2] && box[1] < point.y && point.y < box[3])) continue;
    const CPointArray& outline = piece->Outline();
    if (PointInOutline(point, outline.GetData(), outline.GetSize()) != kPolygonOutside) return piece;
  }
  return nullptr;
}

// A family's lines as IntersectGridLines takes them: the angle, and the value of the
// line through the point moved by d (y for horizontal lines, else the x-intercept).
void ShiftedLine(int16_t rotation, float angle, const FPoint& p, float d, float* value, float* lineAngle) {
  if (rotation == 1) {
    *value = p.y + d;
    *lineAngle = 0;
  } else if (rotation == 2) {
    *value = p.x + d;
    *lineAngle = 90;
  } else {
    *value = p.x - p.y / std::tan(angle * 0.017453292f) + d;
    *lineAngle = angle;
  }
}

// Moved across one family: along y for horizontal lines, along x otherwise (an angled
// family keeps y and moves to its shifted line's x-intercept).
FPoint AcrossFamily(int16_t rotation, float angle, const FPoint& p, float d) {
  if (rotation == 1) return FPoint{p.x, p.y + d};
  if (rotation == 2) return FPoint{p.x + d, p.y};
  // The angle is in degrees. For a 45 degree family, the point (10, 5) and d = 2 give x = 10 - 5 +
  // 2 = 7, and y stays 5.
  return FPoint{p.x - p.y / std::tan(angle * 0.017453292f) + d, p.y};
}

}  // namespace

CPlacedPiece* FindPieceAtPoint(const FPoint& point, const CMarkerLayer& layer, int32_t bed) {
  CPlacedPieceList inside, beside;
  if (CLayerQueries(layer).SplitPiecesByWidth(inside, beside, bed) == 0) return nullptr;
  // Pieces inside the fabric width win over those beside it, even when both hold the point.
  if (CPlacedPiece* piece = FirstHolding(inside, point)) return piece;
  return FirstHolding(beside, point);
}

// Expects the closed fabric outline of five points, the last repeating the first. The segment is
// changed only when 1 is returned.
int16_t ClipSegmentToFabric(const FPoint* fabric, int count, FPoint segment[2]) {
  if (count != 5) return -1;
  // Each of the four sides adds at most one crossing. A crossing at a corner is found by both
  // sides that meet there, so three or four entries can stand for two points.
  FPoint kept[4];
  int n = 0;
  bool met = false;
  for (int side = 0; side < 4; ++side) {
    FPoint x{};
    if (IntersectSegments(segment[0], segment[1], fabric[side], fabric[side + 1], &x) < 0) continue;
    met = true;
    if (PointInOutline(x, fabric, count) == kPolygonOnOutline) kept[n++] = x;
  }
  if (!met || n < 2) return 0;
  if (n == 2) {
    // Both crossings at one spot means the segment only touches a corner.
    if (Distance(kept[0], kept[1]) <= 0.01f) return 0;
    segment[0] = kept[0];
    segment[1] = kept[1];
  } else if (n == 3) {
    // One corner was found twice. The second end is the first entry that differs from kept[0]: for
    // (0, 0), (0, 0), (10, 5) that is kept[2].
    segment[0] = kept[0];
    segment[1] = Distance(kept[0], kept[1]) > 0.01f ? kept[1] : kept[2];
  } else {
    // The segment runs through two opposite corners. From corner 0 to 2 the entries are corners 0,
    // 2, 2, 0, and from corner 1 to 3 they are 1, 1, 3, 3; entries 0 and 2 differ in both cases,
    // which entries 0 and 1 do not.
    segment[0] = kept[0];
    segment[1] = kept[2];
  }
  return 1;
}

int16_t CompareBoxSide(int16_t side, const float a[4], const float b[4], float* difference) {
  // The coordinate of each side and whether a larger value reaches beyond it.
  static constexpr int kIndex[4] = {0, 3, 2, 1};
  static constexpr bool kOutwardIsLarger[4] = {false, true, true, false};
  // Wraps any side number into the tables: 5 is handled as side 1.
  const int s = side & 3;
  // The difference handed back is the plain a - b, while the result counts outwards. On side 0
  // with a at 5 and b at 7 it is -2, yet the result is 1 because a reaches further out.
  const float d = a[kIndex[s]] - b[kIndex[s]];
  *difference = d;
  const float beyond = kOutwardIsLarger[s] ? d : -d;
  if (beyond > 0.01f) return 1;
  if (beyond < -0.01f) return -1;
  return 0;
}

int16_t OffsetOnPlacementGrid(const CPlacementRules* rules, int16_t mode, const FPoint& point, float d1, float d2,
                              FPoint* out) {
  *out = point;
  // The point has already been copied to the output, so each way out of this function leaves a
  // usable position there. The return value is 0 throughout and does not tell whether anything
  // moved.
  if (rules == nullptr || rules->GetFlag() == 0) return 0;
  float repeat = 0;
  const int32_t count1 = rules->GetListValue(&repeat);
  const int32_t count2 = rules->GetListValue2(&repeat);
  if (count1 < 1 && count2 < 1) return 0;
  int16_t r1 = 0, r2 = 0;
  float a1 = 0, a2 = 0;
  rules->GetRotation(&r1, &a1);
  rules->GetRotation2(&r2, &a2);
  // Mode 1 moves across the first family of lines, mode 2 across the second and mode 3 across both
  // at once.
  if (mode == 1) {
    if (count1 >= 0) *out = AcrossFamily(r1, a1, point, d1);
  } else if (mode == 2) {
    if (count2 >= 0) *out = AcrossFamily(r2, a2, point, d2);
  } else if (mode == 3) {
    // With only one family, mode 3 treats an angled one like vertical lines: the point moves along
    // x by the distance itself, not to an x-intercept as in modes 1 and 2.
    if (count1 < 1) {
      *out = AcrossFamily(r2 == 1 ? 1 : 2, a2, point, d2);
    } else if (count2 < 1) {
      *out = AcrossFamily(r1 == 1 ? 1 : 2, a1, point, d1);
    } else if (r1 == 1 && r2 == 2) {
      *out = FPoint{point.x + d2, point.y + d1};
    } else if (r1 == 2 && r2 == 1) {
      *out = FPoint{point.x + d1, point.y + d2};
    } else {
      // For the remaining pairs of families, both lines through the point are shifted and the new
      // position is their crossing. If none is found, the point stays where it was.
      float v1 = 0, v2 = 0, l1 = 0, l2 = 0;
      ShiftedLine(r1, a1, point, d1, &v1, &l1);
      ShiftedLine(r2, a2, point, d2, &v2, &l2);
      FPoint crossing{};
      if (IntersectGridLines(v1, l1, v2, l2, &crossing) == 0) *out = crossing;
    }
  }
  return 0;
}

// Returns 0 outside the segment, 2 at a, 3 at b and 1 in between. Only the x and y ranges are
// compared, so p must already lie on the segment's line: (1, 9) against (0, 0) to (10, 10) also
// gives 1.
int16_t ClassifyPointOnSegment(const FPoint& p, const FPoint& a, const FPoint& b) {
  auto small = [](float d) { return std::fabs(d) < 0.001f ? 0.0f : d; };
  // A product is positive when p lies beyond both ends on the same side. Differences below 0.001
  // become zero first, so a horizontal or vertical segment is not refused for rounding.
  if (small(p.x - a.x) * small(p.x - b.x) > 0 || small(p.y - a.y) * small(p.y - b.y) > 0) return 0;
  // The start is tested first, so a point near both ends of a very short segment counts as a.
  if (Distance(p, a) < 0.01f) return 2;
  if (Distance(p, b) < 0.01f) return 3;
  return 1;
}

int16_t OffsetClosedOutline(int count, FPoint* points, float distance) {
  // The edges of a closed list are its count - 1 real ones: the closing point back to
  // point 0 has no length and makes no line.
  const int edges = count - 1;
  if (edges < 3) return 1;
  CPoolScope scope(g_geometry);
  std::vector<CGeoRef> moved(static_cast<size_t>(edges));
  for (int i = 0; i < edges; ++i) {
    SegmentRecord segment;
    if (MakeSegment(points[i], points[i + 1], &segment) != 0) return 1;
    const CGeoRef edge = g_geometry.MakeSimpleElement(2, &segment.sx);
    if (edge.IsEmpty()) return 1;
    FPoint first = points[i];
    const CGeoRef reference = g_geometry.MakePoint(&first.x, &first.y);
    moved[size_t(i)] = g_geometry.OffsetElement(1, edge, &distance, reference);
    if (moved[size_t(i)].IsEmpty()) return 1;
  }
  std::vector<FPoint> result(static_cast<size_t>(edges));
  for (int i = 0; i < edges; ++i) {
    // Neighbours wrap around: with 4 edges, edge 0 meets edge 3 at its start and edge 1 at its
    // end.
    const CGeoRef& previous = moved[size_t((i + edges - 1) % edges)];
    const CGeoRef& next = moved[size_t((i + 1) % edges)];
    // Each crossing nearest the corner it replaces.
    FPoint corner = points[i], nextCorner = points[i + 1];
    const CGeoRef start = g_geometry.Intersect(moved[size_t(i)], previous, g_geometry.MakePoint(&corner.x, &corner.y));
    const CGeoRef end = g_geometry.Intersect(moved[size_t(i)], next, g_geometry.MakePoint(&nextCorner.x, &nextCorner.y));
    // The end crossing is only checked for existence. That corner is stored when the next edge
    // computes its own start.
    if (start.IsEmpty() || end.IsEmpty()) return 1;
    result[size_t(i)] = g_geometry.PointOf(start);
  }
  // Written back only after every edge has succeeded, so a failure leaves the caller's points
  // untouched.
  for (int i = 0; i < edges; ++i) points[i] = result[size_t(i)];
  // Closes the outline again, as the loop above sets only the real corners.
  points[edges] = points[0];
  return 0;
}

namespace {

// Where the two link kinds keep the ids they refer to.
constexpr size_t kAttachIds[] = {LinkRec::kId1, LinkRec::kStartId, LinkRec::kEndId, LinkRec::kLastId};
constexpr size_t kOutlineIds[] = {0, 4, 8, 12, 16};

// An id of a mirrored copy's record moved into the copies' block: none (0) and the fold
// line, which is not copied, stay.
void MoveIdIntoBlock(uint8_t* rec, size_t at, int32_t foldId, int32_t block) {
  // With a block of 1000, id 12 becomes 1012 and so refers to the mirrored copy of shape 12
  // instead of the original.
  const int32_t id = RecI32(rec, at);
  if (id != 0 && id != foldId) RecSetI32(rec, at, id + block);
}

// The copy must already have its new id, because a two-arm mark's second id is set from it.
void MoveRecordIds(CShape& copy, int32_t foldId, int32_t block) {
  auto* rec = static_cast<uint8_t*>(copy.GetGeomDataPtr());
  if (rec == nullptr) return;
  if (copy.GetType() == kGeomTwoArmMark) {
    MoveIdIntoBlock(rec, Mark37Rec::kId1, foldId, block);
    RecSetI32(rec, Mark37Rec::kId2, copy.m_id);
  } else if (copy.GetType() == kGeomFill) {
    const int count = FillIdCount(rec);
    for (int k = 0; k < count; ++k) MoveIdIntoBlock(rec, FillRec::kIds + size_t(k) * 4, foldId, block);
  }
}

void MoveLinkIds(CShape& copy, int32_t foldId, int32_t block) {
  // The block fetched here is freed on return, so the changed ids reach the shape only through
  // SetLink.
  HeapBlock<void> link;
  const int16_t kind = copy.GetLink(link.out());
  if ((kind != kLinkAttach && kind != kLinkOutline) || !link) return;
  auto* rec = static_cast<uint8_t*>(link.get());
  if (kind == kLinkAttach)
    for (size_t at : kAttachIds) MoveIdIntoBlock(rec, at, foldId, block);
  else
    for (size_t at : kOutlineIds) MoveIdIntoBlock(rec, at, foldId, block);
  copy.SetLink(kind, rec);
}

}  // namespace

UnfoldResult UnfoldPiece(CShapeGroup& group, int32_t foldId) {
  // Taken before any copy is added, so the loop below does not mirror the copies again.
  const int count = group.GetShapeCount();
  if (count == 0) return UnfoldResult::kNothingToUnfold;
  // The sign of the fold id is ignored.
  foldId = std::abs(foldId);
  int32_t largest = 0;
  CShape* fold = nullptr;
  for (int i = 0; i < count; ++i) {
    CShape* shape = group.GetShape(i);
    if (shape == nullptr) continue;
    largest = std::max(largest, shape->m_id);
    if (fold == nullptr && shape->m_id == foldId) fold = shape;
  }
  if (fold == nullptr || (fold->GetType() != kGeomLine && fold->GetType() != kGeomPolyline))
    return UnfoldResult::kNothingToUnfold;
  CPointArray line;
  if (!ShapeOutlinePoints(*fold, &line) || line.GetSize() < 2) return UnfoldResult::kNothingToUnfold;
  // The first two points define the mirror axis, even if the fold is a polyline with more.
  const FPoint a = line.GetData()[0], b = line.GetData()[1];
  // Rounds to a thousand at least 101 above the largest id: 7 gives 1000 and 950 gives 2000. An
  // original with a positive id thus gets a copy whose id no original uses.
  const int32_t block = (largest + 1100) / 1000 * 1000;

  for (int i = 0; i < count; ++i) {
    CShape* shape = group.GetShape(i);
    if (shape == nullptr) continue;
    // The fold line serves both halves and is not copied; it only loses an attach or outline link.
    if (shape == fold) {
      const int16_t kind = shape->GetLinkKind();
      if (kind == kLinkAttach || kind == kLinkOutline) shape->ClearLink();
      continue;
    }
    if (shape->GetType() == kGeomPieceInfo) continue;
    auto copy = std::make_unique<CShape>();
    // A shape that cannot be copied is skipped, and the unfolding goes on without it.
    if (copy->CopyFrom(*shape) != 0) continue;
    copy->Mirror(3, a, b);
    copy->m_id = shape->m_id + block;
    MoveRecordIds(*copy, foldId, block);
    MoveLinkIds(*copy, foldId, block);
    group.AddShape(std::move(copy));
  }

  const CIntArray none;
  // Both id lists are emptied before the outline is detected on the full set of shapes, so the
  // detection has to come after all copies are added. If it fails, the copies stay in the group.
  group.SetIdList(1, none);
  group.SetIdList(2, none);
  return DetectPieceOutline(group) == 0 ? UnfoldResult::kUnfoldDone : UnfoldResult::kUnfoldFailed;
}

}  // namespace nesting
