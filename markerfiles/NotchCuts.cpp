/*
 * Cuts notches stored in shape records into a piece's outline, so that the outline itself runs in
 * and out of each notch. CutNotches drives it: for each shape, ReadNotchCut decodes one notch,
 * NotchCutPoints turns it into three or four points, and InsertNotchCut splices them in with the
 * help of FindOutlineCrossing. The outline is a closed run whose last point repeats the first. It
 * is updated after each successful cut, so later notches are placed on the already notched
 * outline.
 */
#include "markerfiles/NotchCuts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ElementKinds.h"
#include "markerfiles/OutlineOffset.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

namespace markerfiles {
namespace {

// The type-37 record: the two kinds, the second notch's position, then per notch
// its direction, depth and width (the first notch's position is the shape's point).
constexpr size_t kKind1 = 2, kKind2 = 4, kPosition2 = 16, kDirection1 = 24, kDirection2 = 32, kDepth1 = 40,
                 kDepth2 = 44, kWidth1 = 48, kWidth2 = 52, kRecordSize = 80;

// Copied bytewise because the record is a plain byte buffer, where a cast pointer could be
// misaligned.
int16_t I16(const uint8_t* rec, size_t at) {
  int16_t v;
  std::memcpy(&v, rec + at, sizeof v);
  return v;
}
float F32(const uint8_t* rec, size_t at) {
  float v;
  std::memcpy(&v, rec + at, sizeof v);
  return v;
}
FPoint Pt(const uint8_t* rec, size_t at) { return {F32(rec, at), F32(rec, at + 4)}; }

double Dist(const FPoint& a, const FPoint& b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }
FPoint Mid(const FPoint& a, const FPoint& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
bool ValidKind(int16_t k) { return k >= 1 && k <= 4; }

}  // namespace

// One shape yields at most one notch: the second wins whenever its kind is 1 to 4, and the first
// is used only otherwise. On false, *out is left untouched.
bool ReadNotchCut(const CShapeGroup& shapes, int index, NotchCut* out) {
  const CShape* shape = shapes.GetShape(index);
  if (shape == nullptr || shape->GetType() != kGeomTwoArmMark) return false;
  const auto* rec = static_cast<const uint8_t*>(shape->GetGeomDataPtr());
  if (rec == nullptr) return false;
  static_assert(kWidth2 + 4 <= kRecordSize, "the notch fields lie inside the record");
  const int16_t first = I16(rec, kKind1), second = I16(rec, kKind2);
  if (ValidKind(second)) {
    *out = {second, Pt(rec, kPosition2), Pt(rec, kDirection2), F32(rec, kDepth2), F32(rec, kWidth2)};
    return true;
  }
  if (!ValidKind(first)) return false;
  float anchor[2] = {};
  if (shape->GetPoints(anchor) < 1) return false;
  *out = {first, {anchor[0], anchor[1]}, Pt(rec, kDirection1), F32(rec, kDepth1), F32(rec, kWidth1)};
  return true;
}

// Returns the number of points written, 0 for kinds 1 and 2. The cut goes against the direction:
// position (10,0), direction (0,1), depth 2, width 4 and kind 3 give (12,0), (10,-2), (8,0).
int NotchCutPoints(const NotchCut& notch, FPoint out[4]) {
  if (notch.kind != 3 && notch.kind != 4) return 0;
  const double len = std::hypot(double(notch.direction.x), double(notch.direction.y));
  // The negated test also rejects a NaN length, before the division below.
  if (!(len > 1e-6) || !std::isfinite(notch.depth) || !std::isfinite(notch.width)) return 0;
  const double ux = notch.direction.x / len, uy = notch.direction.y / len;
  const double nx = -uy, ny = ux;  // the direction turned by 90 degrees
  const double px = notch.position.x, py = notch.position.y, d = notch.depth, h = notch.width / 2.0;
  auto at = [&](double along, double across) {
    return FPoint{float(px - d * along * ux + across * nx), float(py - d * along * uy + across * ny)};
  };
  if (notch.kind == 3) {
    out[0] = at(0, -h), out[1] = at(1, 0), out[2] = at(0, h);
    return 3;
  }
  out[0] = at(0, -h), out[1] = at(1, -h), out[2] = at(1, h), out[3] = at(0, h);
  return 4;
}

// Intersects the endless line through a and b, not just the segment, and keeps the crossing
// nearest to b. The result is 1-based: k+1 for a crossing inside edge k, the negated point number
// when it falls within 0.01 of a point, and 0 for none, with *at unchanged.
int FindOutlineCrossing(const FPoint* outline, int count, const FPoint& a, const FPoint& b, FPoint* at) {
  if (Dist(a, b) <= 0.00001) return 0;
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  int best = -1;
  double bestDistance = 0;
  FPoint bestPoint;
  for (int k = 0; k + 1 < count; ++k) {
    const FPoint& p = outline[k];
    const FPoint& q = outline[k + 1];
    const double ex = double(q.x) - p.x, ey = double(q.y) - p.y;
    const double den = dx * ey - dy * ex;
    // Parallel edges and zero-length edges have no single crossing.
    if (den == 0) continue;
    const double t = ((double(p.x) - a.x) * ey - (double(p.y) - a.y) * ex) / den;
    const FPoint x{float(a.x + dx * t), float(a.y + dy * t)};
    // The 0.01 slack keeps crossings on horizontal or vertical edges, whose box has no thickness,
    // from being lost to rounding.
    if (x.x < std::min(p.x, q.x) - 0.01 || x.x > std::max(p.x, q.x) + 0.01 || x.y < std::min(p.y, q.y) - 0.01 ||
        x.y > std::max(p.y, q.y) + 0.01)
      continue;
    const double d = Dist(x, b);
    if (best < 0 || d < bestDistance) best = k, bestDistance = d, bestPoint = x;
  }
  if (best < 0) return 0;
  *at = bestPoint;
  if (Dist(bestPoint, outline[best]) < 0.01) return -(best + 1);
  if (Dist(bestPoint, outline[best + 1]) < 0.01) return -(best + 2);
  return best + 1;
}

// Returns 0 when the cut was made and 1 when not, with the outline as it was.
int InsertNotchCut(CPointArray& outline, const FPoint* cutIn, int m) {
  if (m != 3 && m != 4) return 1;
  std::vector<FPoint> pts(outline.GetData(), outline.GetData() + outline.GetSize());
  const int n = int(pts.size());
  if (n < 4) return 1;
  std::vector<FPoint> cut(cutIn, cutIn + m);
  const FPoint base = Mid(cut[0], cut[size_t(m) - 1]);
  const FPoint tip = m == 3 ? cut[1] : Mid(cut[1], cut[2]);
  FPoint x;
  // The crossing nearest to the notch's own base, not some far edge the axis meets.
  if (FindOutlineCrossing(pts.data(), n, tip, base, &x) == 0) return 1;
  // Shifts the whole cut so that the middle of its base lies on the outline.
  for (FPoint& c : cut) c = {c.x + (x.x - base.x), c.y + (x.y - base.y)};

  FPoint x1, x2;
  int r1 = 0, r2 = 0;
  auto sides = [&] {
    r1 = FindOutlineCrossing(pts.data(), n, cut[1], cut[0], &x1);
    r2 = FindOutlineCrossing(pts.data(), n, cut[size_t(m) - 2], cut[size_t(m) - 1], &x2);
    return r1 != 0 && r2 != 0;
  };
  if (!sides()) return 1;
  // With n = 9, crossings at 1 and 8 differ by 7, more than 4, so the short way between them runs
  // through the start.
  if (std::abs(std::abs(r1) - std::abs(r2)) > n / 2) {
    // The cut straddles the start: start the outline at its middle point instead.
    const int h = (n - 1) / 2;
    // Leaves out the old closing point, which would otherwise appear twice: for n = 9, points 4 to
    // 7 are followed by 0 to 4, again nine and closed. The crossings must then be searched anew,
    // as their numbers refer to the old order.
    std::vector<FPoint> turned(pts.begin() + h, pts.end() - 1);
    turned.insert(turned.end(), pts.begin(), pts.begin() + h + 1);
    pts.swap(turned);
    if (!sides()) return 1;
  }
  int a1 = std::abs(r1), a2 = std::abs(r2);
  bool reversed = a2 < a1;
  // Both sides meet the same edge, so the distance from its first point decides the order.
  if (a1 == a2) reversed = Dist(pts[size_t(a1) - 1], x2) < Dist(pts[size_t(a1) - 1], x1);
  if (reversed) {
    std::reverse(cut.begin(), cut.end());
    std::swap(x1, x2);
    std::swap(a1, a2);
  }
  cut.front() = x1;
  cut.back() = x2;

  // Keeps the first a1 points and resumes at index a2: with a1 = 3 and a2 = 5, points 3 and 4 give
  // way to the cut.
  std::vector<FPoint> out(pts.begin(), pts.begin() + a1);
  auto add = [&out](const FPoint& p) {
    // Drops near-duplicates, such as a cut end that falls on an outline point just kept.
    if (out.empty() || Dist(p, out.back()) > 0.05) out.push_back(p);
  };
  for (const FPoint& c : cut) add(c);
  for (int i = a2; i < n; ++i) add(pts[size_t(i)]);
  // The closing point may have been dropped as a near-duplicate, so the outline is closed again
  // exactly.
  if (!(out.back() == out.front())) out.push_back(out.front());
  if (int(out.size()) > kMaxOutlinePoints || out.size() < 4) return 1;
  CPointArray result;
  if (result.SetData(int(out.size()), out.data()) != int(out.size())) return 1;
  outline = result;
  return 0;
}

void CutNotches(const CShapeGroup& shapes, CPointArray& outline) {
  for (int i = 0; i < shapes.GetShapeCount(); ++i) {
    NotchCut notch;
    if (!ReadNotchCut(shapes, i, &notch)) continue;
    FPoint cut[4];
    const int m = NotchCutPoints(notch, cut);
    if (m == 0) continue;
    if (outline.GetSize() + m > kMaxOutlinePoints) return;
    // The result is ignored on purpose of the loop: a notch that finds no place leaves the outline
    // alone and the next one is tried.
    InsertNotchCut(outline, cut, m);
  }
}

}  // namespace markerfiles
