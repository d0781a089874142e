// The grid-set edit's work without a window: validity, grid lines, the crossing a
// click means, the stripe target, the point of a pick, the wheel's new window.
#include <algorithm>
#include <cmath>

#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "marker/LayerParts.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacementGrid.h"
#include "marker/StylePiece.h"
#include "markersetup/GridSetEdit.h"
#include "nesting/MarkerGeometry.h"
#include "pattern/Shape.h"

namespace {

// Turns the placement grid of a marker layer and the shapes of a style piece into points, lines
// and zoom windows for the work area, holding no state between calls. The grid functions read the
// layer's rules afresh through GridFamily, so a change to the rules shows in the next call.
// Snapping splits a point into an origin and one offset per family, replaces one or both offsets,
// and has the grid turn them back into a world point. Picks go another way: a shape is found by
// id, copied into ElementCopy, then measured or intersected.
constexpr double kDegToRad = 0.017453292;
// Far more lines than any window shows at the zoom limits: a guard, not a rule.
constexpr int kMaxRepeats = 20000;

// One of the two line families of a grid. Cells are the gaps between neighbouring lines, in order
// from the start of a repeat; the angle is in degrees and is used for codes other than 1 and 2.
struct GridFamily {
  std::vector<float> cells;
  float repeat = 0;
  float origin = 0;
  int16_t code = 0;
  float angle = 0;
};

GridFamily ReadGridFamily(const CPlacementRules& rules, bool second) {
  GridFamily f;
  float* list = nullptr;
  const int32_t n = second ? rules.CopyList2(&list) : rules.CopyList(&list);
  // The rules hand over an allocated list, which must go back through FreeMem once copied. A
  // negative count is taken as an empty list.
  if (list != nullptr) {
    f.cells.assign(list, list + std::max(n, 0));
    FreeMem(list);
  }
  if (second) {
    rules.GetListValue2(&f.repeat);
    rules.GetRotation2(&f.code, &f.angle);
    int16_t mode = 0;
    rules.GetOption2(&mode, &f.origin);
  } else {
    rules.GetListValue(&f.repeat);
    rules.GetRotation(&f.code, &f.angle);
    int16_t mode = 0;
    rules.GetOption(&mode, &f.origin);
  }
  return f;
}

bool HasGrid(const CMarkerLayer* layer) {
  if (layer == nullptr) return false;
  const CPlacementRules& r = layer->GetRules();
  // One family with cells is enough here; callers that need both check for themselves.
  return r.GetFlag() != 0 && (r.GetSpacingCount() > 0 || r.GetSpacingCount2() > 0);
}

// The line of one family nearest offset u within its repeat, walking the lines in order.
float NearestLineInRepeat(const GridFamily& f, float u) {
  const size_t n = f.cells.size();
  // Fewer than two cells leave no inner line to choose, so the start of the repeat is used.
  if (n < 2) return 0;
  float previous = f.repeat, e = 0;
  for (size_t i = 0;; ++i) {
    const float d = std::fabs(u - e);
    // Distances shrink up to the nearest line and then grow, so the first one that fails to shrink
    // means the line before it was the answer. With cells 2, 3, 5 and u = 4 the distances are 4,
    // 2, 1, 6, and the result is 10 - 5 = 5.
    if (!(d < previous)) return e - f.cells[i - 1];
    // The closing line of the repeat is nearest, as for u = 9 with cells 2, 3, 5: the result is
    // the whole repeat, 10.
    if (i == n) return f.repeat;
    previous = d;
    e += f.cells[i];
  }
}

FPoint MovedOnGrid(const CMarkerLayer* layer, const FPoint& origin, float d1, float d2) {
  FPoint out;
  nesting::OffsetOnPlacementGrid(&layer->GetRules(), 3, origin, d1, d2, &out);
  return out;
}

// A shape's geometry copied out: its type, points (or record) and point count.
struct ElementCopy {
  int16_t type = -1;
  HeapBlock<float> points;
  HeapBlock<void> second;
  int count = 0;

  bool Load(const CShape& shape) {
    float* p = nullptr;
    void* s = nullptr;
    if (shape.CopyPoints(&type, &p, &s) != 0) return false;
    points.reset(p);
    second.reset(s);
    // The blocks already own the memory at this point, so the failures from here on release it.
    if (!points) return false;
    if (type == kGeomLine) count = 2;
    else if (type == kGeomArc) count = 1;
    else if (IsPointListKind(type) && second) count = *static_cast<const int16_t*>(second.get());
    // For an arc the count of 1 stands for one record, not one point. A type outside the three
    // groups gets no count and fails here.
    return count >= 1;
  }
  // Valid only for lines and point lists; an arc's block holds an ArcRecord.
  const FPoint* Points() const { return reinterpret_cast<const FPoint*>(points.get()); }
};

bool ElementEnd(const ElementCopy& e, bool last, FPoint* out) {
  if (e.type == kGeomArc) {
    // An arc stores no end points as such, so they are worked out from its record.
    FPoint a, b;
    GetRecordEndPoints(kGeomArc, e.points.get(), &a, &b);
    *out = last ? b : a;
    return true;
  }
  if (e.type == kGeomLine || IsPointListKind(e.type)) {
    *out = e.Points()[last ? e.count - 1 : 0];
    return true;
  }
  return false;
}

// Half way along the element; a curve is measured along its points.
bool ElementMiddle(const ElementCopy& e, FPoint* out) {
  if (e.type == kGeomArc) return CalcArcMidPoint(*reinterpret_cast<const ArcRecord*>(e.points.get()), out) == 0;
  if (e.type != kGeomLine && !IsPointListKind(e.type)) return false;
  const FPoint* p = e.Points();
  double total = 0;
  for (int i = 0; i + 1 < e.count; ++i) total += std::hypot(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y);
  // Walks off half the length segment by segment. For (0,0), (4,0), (4,6) half is 5: the first
  // segment uses 4, and the remaining 1 of 6 gives (4,1).
  double left = total / 2;
  *out = p[0];
  for (int i = 0; i + 1 < e.count; ++i) {
    const double step = std::hypot(p[i + 1].x - p[i].x, p[i + 1].y - p[i].y);
    // Testing step > 0 avoids dividing by zero on repeated points; if all points coincide, the
    // first one stands as the middle.
    if (step >= left && step > 0) {
      const double t = left / step;
      *out = FPoint{static_cast<float>(p[i].x + t * (p[i + 1].x - p[i].x)),
                    static_cast<float>(p[i].y + t * (p[i + 1].y - p[i].y))};
      return true;
    }
    left -= step;
  }
  return true;
}

const CShape* ShapeWithId(const CStylePiece& piece, int16_t id) {
  for (int i = 0; i < piece.GetShapeCount(); ++i) {
    const CShape* s = piece.GetShape(i);
    if (s != nullptr && s->m_id == id) return s;
  }
  return nullptr;
}

}  // namespace

int GridSetValidity(const CMarkerLayer* layer, int mode, int stripeDirection) {
  if (layer == nullptr) return 1;
  const CPlacementRules& r = layer->GetRules();
  if (r.GetFlag() == 0) return 1;
  float repeat1 = 0, repeat2 = 0;
  const int32_t n1 = r.GetListValue(&repeat1), n2 = r.GetListValue2(&repeat2);
  const bool has1 = n1 > 0, has2 = n2 > 0;
  // Result 1 goes before 2: a plaid mode with no cells in either family reports 1, and 2 means
  // that only part of the grid is there.
  if (!has1 && !has2) return 1;
  if (!(repeat1 > 0) && !(repeat2 > 0)) return 1;
  if (mode == 1 || mode == 6) {
    if ((stripeDirection == 0 && !has1) || (stripeDirection == 1 && !has2)) return 1;
  }
  if (mode == 2 || mode == 7) {
    if (!has1 || !has2 || !(repeat1 > 0) || !(repeat2 > 0)) return 2;
  }
  return 0;
}

std::vector<GridSetLine> StripeGridLines(const CMarkerLayer& layer, const WorldRect& window) {
  std::vector<GridSetLine> out;
  if (!HasGrid(&layer)) return out;
  // Lines that are not horizontal span the whole fabric width even when the window shows less of
  // it.
  const float low = std::min(window.y0, 0.0f), high = std::max(window.y1, layer.GetWidth());
  for (int second = 0; second < 2; ++second) {
    const GridFamily f = ReadGridFamily(layer.GetRules(), second != 0);
    if (f.cells.empty() || !(f.repeat > 0)) continue;
    // The range of values whose lines cross the window, and how a value makes a line.
    double vmin = 0, vmax = 0, cotangent = 0;
    if (f.code == 1) {
      vmin = window.y0, vmax = window.y1;
    } else if (f.code == 2) {
      vmin = window.x0, vmax = window.x1;
    } else {
      const double t = std::tan(f.angle * kDegToRad);
      // A slanted family that is nearly horizontal has no finite cotangent and is left out.
      if (std::fabs(t) < 1e-9) continue;
      cotangent = 1.0 / t;
      // A slanted line is named by its x at y = 0 and shifts by y times the cotangent. At 45
      // degrees with low 0, high 60 and a window from x 100 to 200, the values to cover run from
      // 40 to 200.
      const double a = low * cotangent, b = high * cotangent;
      vmin = window.x0 - std::max(a, b), vmax = window.x1 - std::min(a, b);
    }
    // Every repeat with a line inside the range, those partly below it too.
    double k = std::floor((vmin - f.origin) / f.repeat);
    for (int guard = 0; guard < kMaxRepeats && f.origin + k * f.repeat <= vmax; ++guard, k += 1) {
      // Each repeat starts from k again rather than from the last sum, so rounding does not build
      // up across repeats.
      double v = f.origin + k * f.repeat;
      for (size_t j = 0; j < f.cells.size(); ++j) {
        GridSetLine line;
        line.colour = j == 0 ? 0 : static_cast<int>((j - 1) % 15 + 1);
        const float fv = static_cast<float>(v);
        if (f.code == 1) {
          line.from = {window.x0, fv}, line.to = {window.x1, fv};
        } else if (f.code == 2) {
          line.from = {fv, low}, line.to = {fv, high};
        } else {
          line.from = {static_cast<float>(v + low * cotangent), low};
          line.to = {static_cast<float>(v + high * cotangent), high};
        }
        // The first repeat may begin below the range, so each line is tested on its own.
        if (v >= vmin && v <= vmax) out.push_back(line);
        v += f.cells[j];
      }
    }
  }
  return out;
}

float WidestCellCentre(const std::vector<float>& cells) {
  size_t widest = 0;
  // The strict comparison keeps the first of equally wide cells: 2, 5, 5 gives 2 + 2.5 = 4.5.
  for (size_t i = 1; i < cells.size(); ++i)
    if (cells[i] > cells[widest]) widest = i;
  if (cells.empty()) return 0;
  float before = 0;
  for (size_t i = 0; i < widest; ++i) before += cells[i];
  return before + cells[widest] / 2;
}

FPoint SnapToStripeCrossing(const CMarkerLayer* layer, const FPoint& click) {
  if (!HasGrid(layer)) return click;
  float u1 = 0, u2 = 0;
  FPoint origin;
  SnapToPlacementGrid(layer, click.x, click.y, &u1, &u2, &origin);
  // Each family is snapped on its own; one without cells contributes offset 0.
  const float e1 = NearestLineInRepeat(ReadGridFamily(layer->GetRules(), false), u1);
  const float e2 = NearestLineInRepeat(ReadGridFamily(layer->GetRules(), true), u2);
  return MovedOnGrid(layer, origin, e1, e2);
}

FPoint StripeTargetPoint(const CMarkerLayer* layer, int stripeDirection, const FPoint& point) {
  if (!HasGrid(layer)) return point;
  const GridFamily f1 = ReadGridFamily(layer->GetRules(), false), f2 = ReadGridFamily(layer->GetRules(), true);
  if (f1.cells.empty() || f2.cells.empty()) return point;
  float u1 = 0, u2 = 0;
  FPoint origin;
  SnapToPlacementGrid(layer, point.x, point.y, &u1, &u2, &origin);
  // Direction 0 keeps the offset in the first family and centres in the second; any other value
  // does the reverse. Both families need cells, or the point has already come back unchanged.
  if (stripeDirection == 0) return MovedOnGrid(layer, origin, u1, WidestCellCentre(f2.cells));
  return MovedOnGrid(layer, origin, WidestCellCentre(f1.cells), u2);
}

bool PickPointOnPiece(const CStylePiece& piece, const GridSetPick pick[2], FPoint* out) {
  const CShape* first = ShapeWithId(piece, pick[0].elementId);
  // The type must match as well as the id, so a pick does not land on a different kind of element
  // that has the same id on this piece.
  if (first == nullptr || first->GetType() != pick[0].elementType) return false;
  ElementCopy a;
  if (!a.Load(*first)) return false;
  switch (pick[0].pointKind) {
    case 0: return ElementEnd(a, false, out);
    case 1: return ElementEnd(a, true, out);
    case 2: return ElementMiddle(a, out);
    case 3: break;
    default: return false;
  }
  const CShape* other = ShapeWithId(piece, pick[1].elementId);
  // Kinds 0 to 2 never read the second pick; a crossing needs two different shapes.
  if (other == nullptr || other == first || other->GetType() != pick[1].elementType) return false;
  ElementCopy b;
  if (!b.Load(*other)) return false;
  // Of several crossings the one nearest where the user pressed.
  return IntersectCurves(a.type, a.points.get(), a.count, b.type, b.points.get(), b.count, pick[0].press, out) == 1;
}

bool WheelZoomWindow(const WorldRect& window, const FPoint& w, int delta, int clientWidth, int clientHeight,
                     float extentsWidth, WorldRect* out) {
  // Each side loses d pixels' worth of world. A delta of 120 on a client 600 wide takes a window
  // of 100 to 80, and -120 takes it to 120; a delta of 1 halves to 0 and is refused.
  const int d = delta / 2;
  if (d == 0 || clientWidth <= 0 || clientHeight <= 0) return false;
  const double W = static_cast<double>(window.x1) - window.x0, H = static_cast<double>(window.y1) - window.y0;
  if (W == 0 || H == 0) return false;
  // The fractions keep w under the same pixel: with x from 0 to 100 and w.x = 25, a new width of
  // 80 gives 5 to 85, where 25 is still a quarter of the way.
  const double fx = (w.x - window.x0) / W, fy = (w.y - window.y0) / H;
  const double W2 = W - 2 * std::fabs(W) * d / clientWidth;
  // A turn so strong that the window would fold over itself is no zoom.
  if (!(W2 > 0)) return false;
  // The height follows from the client's proportions, not the old height, so both axes end up at
  // one scale.
  const double H2 = W2 * clientHeight / clientWidth;
  // In double: the pixel extent of a deep zoom does not fit 32 bits.
  const double e = std::fabs(static_cast<double>(extentsWidth)) * clientWidth / std::fabs(W2);
  if (d > 0 && (e > 2147482647.0 || std::fabs(W2) < 0.001)) return false;
  if (d < 0 && e < 50) return false;
  // Written only once every refusal is past, so a refused turn leaves the caller's rectangle as it
  // was.
  out->x0 = static_cast<float>(w.x - fx * W2);
  out->y0 = static_cast<float>(w.y - fy * H2);
  out->x1 = static_cast<float>(out->x0 + W2);
  out->y1 = static_cast<float>(out->y0 + H2);
  return true;
}
