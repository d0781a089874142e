/*
 * Measures overlaps pair by pair and writes the amounts into a view. ShowOverlapAmounts gathers
 * the pieces concerned, then takes them one at a time from a shrinking work list, so that a pair
 * is not measured again from its other side. For a pair it calls MeasureCutDepth both ways and
 * writes the larger depth amid the points where the outlines overlap; what sticks out of the
 * fabric is read from each piece's box. The depth is found on a copy of the outline, so the pieces
 * keep their shape.
 */
#include "markertools/OverlapAmounts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/Containers.h"
#include "draw/DevicePainter.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerviews/MarkerTools.h"
#include "nesting/CollisionTest.h"
#include "nesting/MarkerGeometry.h"
#include "platform/gdi/DC.h"
#include "polygon/ClipQueries.h"
#include "polygon/FrontierFabric.h"
#include "polygon/Overlap.h"

namespace markertools {

namespace {

constexpr float kFirstStep = 2.0f;
// A bound, not a step that is taken: halving from 2 gives 1, 0.5, 0.25, 0.125 and 0.0625, and the
// last is the first at or below it.
constexpr float kFinestStep = 0.1f;
constexpr float kLongest = 10000.0f;
constexpr float kSideTolerance = 0.001f;
constexpr int kHalfWidth = 40, kHalfHeight = 20;

void BoxOf(const CPointArray& points, float box[4]) { points.GetBounds(box); }

bool Apart(const CPointArray& trial, const CPlacedPiece& other) {
  float a[4], b[4];
  BoxOf(trial, a);
  other.GetBoundingBox(b);
  // Boxes in this relation settle the question without the outline test.
  if (ClassifyBoxRelation(a, b) == 2) return true;
  int16_t code = 0;
  return TestOutlineOverlap(trial.GetData(), trial.GetSize(), other.Outline().GetData(), other.Outline().GetSize(),
                            &code) == 0;
}

void WriteAmount(CDevicePainter* ctx, const CPoint& at, float amount) {
  if (ctx == nullptr || ctx->GetDC() == nullptr) return;
  char text[32];
  std::snprintf(text, sizeof text, " %6.3f ", amount);
  CRect rect(at.x - kHalfWidth, at.y - kHalfHeight, at.x + kHalfWidth, at.y + kHalfHeight);
  ctx->GetDC()->DrawText(text, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// The first outline point (the closing one aside) within the tolerance of a box side.
FPoint PointOnSide(const CPointArray& outline, bool alongY, float value) {
  // When no point is close enough to the side, the first point stands in, so the amount still
  // appears at the piece.
  for (int i = 0; i + 1 < outline.GetSize(); ++i)
    if (std::fabs((alongY ? outline[i].y : outline[i].x) - value) <= kSideTolerance) return outline[i];
  return outline.GetSize() > 0 ? outline[0] : FPoint{};
}

}  // namespace

float MeasureCutDepth(const CPlacedPiece& cutter, const CPlacedPiece& piece, float limit) {
  CPointArray trial(piece.Outline());
  // A closed outline repeats its first point, so fewer than four points enclose no area.
  if (trial.GetSize() < 4) return 0;
  float step = kFirstStep, depth = 0;
  for (;;) {
    // The offset changes trial in place; this copy lets a step that went too far be undone and
    // retried at half size.
    CPointArray before(trial);
    depth += step;
    if (nesting::OffsetClosedOutline(trial.GetSize(), trial.GetData(), step) != 0) break;
    if (depth >= limit || depth >= kLongest) return 0;
    // For a true depth of 0.8, the depths tried are 2, 1, 0.5, 1, 0.75, 1, 0.875 and 0.8125. Each
    // one that separates the outlines is taken back and the step halved, until 0.8125 separates
    // them at step 0.0625 and is returned.
    if (Apart(trial, cutter)) {
      if (step <= kFinestStep) break;
      depth -= step;
      step /= 2;
      trial = before;
    }
  }
  return depth;
}

int ShowOverlapAmounts(CDevicePainter* ctx, const CMarkerLayer& layer, int32_t bed, const CPlacedPieceList& pieces,
                       CPlacedPieceList& result) {
  result.RemoveAll();
  if (nesting::CollectOverlappingPieces(layer, bed, pieces, &result) == 0) return 0;
  FPoint fabric[5];
  int16_t fabricCount = 0;
  const_cast<CMarkerLayer&>(layer).Beds().GetFabricOutline(fabric, &fabricCount);
  const float width = layer.GetWidth();
  const FPoint p1 = fabric[1], p2 = fabric[2];

  CPlacedPieceList work;
  // The loop empties this copy, because result itself goes back to the caller.
  for (int i = 0; i < result.GetCount(); ++i) work.Add(result.GetAt(i));
  // Stays negative until some piece sticks out, which is how the corner text is left out
  // otherwise.
  float largestOut = -1.0f;
  while (work.GetCount() > 0) {
    CPlacedPiece* a = work.GetAt(0);
    float box[4];
    a->GetBoundingBox(box);
    const CPointArray& outline = a->Outline();
    CPlacedPieceList self, hit;
    self.Add(a);
    // No fabric is passed, so only piece against piece counts here. The hits come from work, so
    // overlaps are measured only between pieces of result.
    nesting::TestPieceCollision(1, work, outline.GetData(), outline.GetSize(), box, nullptr, 0, &self, &hit);
    for (int i = 0; i < hit.GetCount(); ++i) {
      const CPlacedPiece* f = hit.GetAt(i);
      float other[4];
      f->GetBoundingBox(other);
      float limit = std::max({box[2] - box[0], box[3] - box[1], other[2] - other[0], other[3] - other[1]});
      // Boxes of 30 by 20 and 50 by 10 give 50, which a fabric width of 40 cuts to 40.
      limit = std::min(limit, width > 0 ? width : kLongest);
      const float b = MeasureCutDepth(*a, *f, limit), k = MeasureCutDepth(*f, *a, limit);
      if (b <= 0 && k <= 0) continue;
      std::vector<FPoint> points, more;
      CollectOverlapPoints(int16_t(outline.GetSize()), outline.GetData(), int16_t(f->Outline().GetSize()),
                           f->Outline().GetData(), &points);
      CollectOverlapPoints(int16_t(f->Outline().GetSize()), f->Outline().GetData(), int16_t(outline.GetSize()),
                           outline.GetData(), &more);
      points.insert(points.end(), more.begin(), more.end());
      if (points.empty() || ctx == nullptr) continue;
      float lo[2] = {points[0].x, points[0].y}, hi[2] = {points[0].x, points[0].y};
      for (const FPoint& p : points) {
        lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y);
        hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.y);
      }
      // The text goes to the centre of the points' box: points spanning (10, 4) to (16, 8) put it
      // at (13, 6).
      WriteAmount(ctx, WorldToDevice(ctx, FPoint{(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2}), std::max(b, k));
    }
    // Out of the fabric: below the lower selvedge, before the start, above the upper one.
    struct Side {
      bool out;
      float amount;
      bool alongY;
      float value;
    } sides[3] = {
        {box[1] < p1.y - kSideTolerance, p1.y - box[1], true, box[1]},
        {box[0] < p1.x - kSideTolerance, p1.x - box[0], false, box[0]},
        {box[3] > p2.y + kSideTolerance, std::fabs(p2.y - box[3]), true, box[3]},
    };
    // A piece can be out on several sides and gets an amount for each. With p1.y at 0 and a box
    // starting at y -1.5, 1.5 is written at an outline point on that lower side.
    for (const Side& s : sides) {
      if (!s.out) continue;
      const float amount = std::fabs(s.amount);
      if (ctx != nullptr) WriteAmount(ctx, WorldToDevice(ctx, PointOnSide(outline, s.alongY, s.value)), amount);
      largestOut = std::max(largestOut, amount);
    }
    // Needed both to end the loop and to keep later pieces from meeting this one again.
    work.Remove(a);
  }
  // The largest amount a piece sticks out, in the view's corner; nothing when none does.
  if (largestOut >= 0 && ctx != nullptr && ctx->GetDC() != nullptr) {
    char text[32];
    std::snprintf(text, sizeof text, " %6.3f ", largestOut);
    CRect corner(10, 10, 70, 30);
    ctx->GetDC()->DrawText(text, -1, &corner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  return result.GetCount();
}

}  // namespace markertools
