// Cutting a piece outline into parts by lines: each line that crosses a part twice
// cuts it in two; lines that only reach into a part from its boundary are joined end
// to end into one cut. Points closer than 0.1 are merged while cutting.
#include "tools/grading/SplitInfo.h"

#include <algorithm>
#include <cmath>

#include "base/Containers.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceOutline.h"
#include "pattern/Shape.h"

namespace {

constexpr float kMerge = 0.1f;      // points this close are one point
constexpr float kLeastArea = 0.1f;  // a part this small is dropped
constexpr float kShortArc = 0.05f;  // an arc whose ends are this close makes no line
constexpr float kRowHeight = 1.0f;  // parts whose centres are this close in height share a row
// Every cut makes parts smaller; a round limit keeps a degenerate input from looping.
constexpr int kMaxRounds = 10000;

float Dist(const FPoint& a, const FPoint& b) {
  float d = 0;
  CalcDistance(a, b, &d);
  return d;
}

// Tests each axis apart, so it reaches further than Dist: an offset of (0.09, 0.09) is near
// although the distance is about 0.127.
bool Near(const FPoint& a, const FPoint& b) {
  return std::fabs(a.x - b.x) <= kMerge && std::fabs(a.y - b.y) <= kMerge;
}

// Appends p unless it lies within 0.1 of the last point.
void Push(PointList& list, const FPoint& p) {
  if (list.empty() || Dist(list.back(), p) > kMerge) list.push_back(p);
}

float Length(const PointList& line) {
  float sum = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i) sum += Dist(line[i], line[i + 1]);
  return sum;
}

// a and b may come in either order. The widening lets a line that stops just short of an edge
// still reach it.
bool InRange(float v, float a, float b) { return v >= std::min(a, b) - kMerge && v <= std::max(a, b) + kMerge; }

struct Crossing {
  size_t lineSegment = 0;  // along the line
  size_t edge = 0;         // along the part
  FPoint at;
};

// The crossing of line segment a-b with edge c-d within both (widened by 0.1).
bool Cross(const FPoint& a, const FPoint& b, const FPoint& c, const FPoint& d, FPoint* out) {
  SegmentRecord s1{}, s2{};
  if (MakeSegment(a, b, &s1) != 0 || MakeSegment(c, d, &s2) != 0) return false;
  FPoint p;
  if (IntersectSegmentLines(s1, s2, &p) != 0) return false;
  // The intersection is that of the lines through both segments, so it counts only if it lies
  // within the bounds of each.
  if (!InRange(p.x, a.x, b.x) || !InRange(p.y, a.y, b.y) || !InRange(p.x, c.x, d.x) || !InRange(p.y, c.y, d.y))
    return false;
  *out = p;
  return true;
}

// The first crossing of the line with the part's boundary, and the next one farther
// than 0.1 from it when `second` is given.
bool FindCrossings(const PointList& part, const PointList& line, Crossing* first, Crossing* second) {
  // Within one line segment the edges are tried in boundary order, so two crossings there may not
  // be in order along the line; CutPolygonByPolyline swaps them. The distance test keeps a corner,
  // which belongs to two edges, from passing for two crossings. With `second` given, a single
  // crossing yields false although *first has been written.
  bool haveFirst = false;
  for (size_t j = 0; j + 1 < line.size(); ++j)
    for (size_t e = 0; e + 1 < part.size(); ++e) {
      FPoint p;
      if (!Cross(line[j], line[j + 1], part[e], part[e + 1], &p)) continue;
      if (!haveFirst) {
        *first = {j, e, p};
        haveFirst = true;
        if (second == nullptr) return true;
      } else if (Dist(p, first->at) > kMerge) {
        *second = {j, e, p};
        return true;
      }
    }
  return second == nullptr && haveFirst;
}

// Along the boundary: the crossing met first walking from the part's first point.
bool BoundaryBefore(const Crossing& a, const Crossing& b, const PointList& part) {
  if (a.edge != b.edge) return a.edge < b.edge;
  return Dist(part[a.edge], a.at) < Dist(part[b.edge], b.at);
}

// Makes the last point exactly equal to the first, by overwriting a last point within 0.1 of it or
// by appending the first. The edge walks rely on that repeated point to include the closing edge.
void CloseRing(PointList& ring) {
  if (ring.size() >= 2 && Dist(ring.front(), ring.back()) <= kMerge) ring.back() = ring.front();
  else if (!ring.empty()) ring.push_back(ring.front());
}

PointList Reversed(PointList line) {
  std::reverse(line.begin(), line.end());
  return line;
}

}  // namespace

float RingArea(const PointList& ring) {
  float area = 0;
  int orientation = 0;
  if (ring.size() < 3) return 0;
  CalcPolygonArea(ring.data(), static_cast<int>(ring.size()), &area, &orientation);
  return std::fabs(area);
}

// Returns 1 if the line does not cross twice. After 0, `parts` may still hold fewer than two
// rings, because tiny ones are dropped. A closed triangle already has 4 points, hence the lower
// limit. The example below is the square (0,0), (10,0), (10,10), (0,10), (0,0) with the line
// (-5,5) to (15,5).
int16_t CutPolygonByPolyline(const PointList& part, const PointList& line, std::vector<PointList>& parts,
                             std::vector<PointList>& leftovers) {
  parts.clear();
  leftovers.clear();
  Crossing entry, exit;
  if (part.size() < 4 || line.size() < 2 || !FindCrossings(part, line, &entry, &exit)) return 1;
  // Along the line: on the same segment the one nearer its start first.
  if (entry.lineSegment == exit.lineSegment &&
      Dist(line[entry.lineSegment], exit.at) < Dist(line[entry.lineSegment], entry.at))
    std::swap(entry, exit);

  // The line falls into a run before the entry, one between the crossings and one after the exit.
  // In the example (10,5) on edge 1 is found first, and the swap makes (0,5) the entry; the outer
  // runs, each 5 long, go to `leftovers`.
  PointList before, after, between;
  for (size_t i = 0; i <= entry.lineSegment; ++i) Push(before, line[i]);
  Push(before, entry.at);
  Push(after, exit.at);
  for (size_t i = exit.lineSegment + 1; i < line.size(); ++i) Push(after, line[i]);
  for (PointList* piece : {&before, &after})
    if (piece->size() >= 2 && Length(*piece) > kMerge) leftovers.push_back(*piece);
  between.push_back(entry.at);
  for (size_t i = entry.lineSegment + 1; i <= exit.lineSegment; ++i) Push(between, line[i]);
  Push(between, exit.at);
  // Push leaves out the exit when the last vertex lies within 0.1 of it; this puts the exact
  // crossing there. The entry is not overwritten, as the exit is more than 0.1 away from it.
  between.back() = exit.at;

  // c1 is met first along the boundary; the cut runs from c1 to c2.
  const bool entryFirst = BoundaryBefore(entry, exit, part);
  // In the example c1 is (10,5) on edge 1 and c2 is (0,5) on edge 3, so the cut is reversed.
  const Crossing& c1 = entryFirst ? entry : exit;
  const Crossing& c2 = entryFirst ? exit : entry;
  const PointList cut = entryFirst ? between : Reversed(between);

  PointList one, other;
  // `one` follows the boundary to c1, takes the cut and goes on after c2: (0,0), (10,0), (10,5),
  // (0,5), (0,0), area 50.
  for (size_t i = 0; i <= c1.edge; ++i) Push(one, part[i]);
  for (const FPoint& p : cut) Push(one, p);
  for (size_t i = c2.edge + 1; i < part.size(); ++i) Push(one, part[i]);
  CloseRing(one);
  // `other` is the boundary from c1 to c2 and then the cut backwards: (10,5), (10,10), (0,10),
  // (0,5), (10,5). If both crossings lie on one edge this loop adds nothing, which is why an empty
  // list also gets c1 put in front.
  for (size_t i = c1.edge + 1; i <= c2.edge; ++i) Push(other, part[i]);
  if (other.empty() || Dist(other.front(), c1.at) > kMerge) other.insert(other.begin(), c1.at);
  for (auto it = cut.rbegin(); it != cut.rend(); ++it) Push(other, *it);
  CloseRing(other);
  for (PointList* made : {&one, &other})
    if (made->size() >= 4 && RingArea(*made) > kLeastArea) parts.push_back(*made);
  return 0;
}

// Sorts the lines into those that stay, those with both ends inside and those that enter from the
// boundary, then looks for two entering lines whose inner ends meet and cuts with the pair.
// `lines` and `parts` are changed only when 0 is returned.
int16_t JoinPartialCuts(const PointList& part, std::vector<PointList>& lines, std::vector<PointList>& parts) {
  const int count = static_cast<int>(part.size());
  std::vector<PointList> staying, inner, entering;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    const PointList& line = *it;
    if (line.size() < 2) continue;
    const bool startIn = PointInPolygon(line.front(), part.data(), count) == 1;
    const bool endIn = PointInPolygon(line.back(), part.data(), count) == 1;
    if (!startIn && !endIn) {
      staying.push_back(line);
      continue;
    }
    if (startIn && endIn) {
      inner.push_back(line);
      continue;
    }
    Crossing first;
    if (!FindCrossings(part, line, &first, nullptr)) {
      staying.push_back(line);
      continue;
    }
    // Entering lines are stored from the boundary inwards, so back() is the inner end; the pairing
    // below depends on this.
    if (Near(first.at, line.front())) {
      entering.push_back(line);
    } else if (Near(first.at, line.back())) {
      entering.push_back(Reversed(line));
    } else {
      // The piece inside, from the crossing to the inside end, enters the part.
      PointList head, tail;
      for (size_t i = 0; i <= first.lineSegment; ++i) Push(head, line[i]);
      Push(head, first.at);
      tail.push_back(first.at);
      for (size_t i = first.lineSegment + 1; i < line.size(); ++i) Push(tail, line[i]);
      PointList inside = endIn ? tail : Reversed(head);
      PointList outside = endIn ? head : tail;
      entering.push_back(inside);
      if (outside.size() >= 2) staying.push_back(outside);
    }
  }
  if (entering.empty()) return 1;
  std::reverse(staying.begin(), staying.end());
  for (;;) {
    for (size_t a = 0; a < entering.size(); ++a)
      for (size_t b = a + 1; b < entering.size(); ++b) {
        if (!Near(entering[a].back(), entering[b].back())) continue;
        PointList joined = entering[a];
        const PointList back = Reversed(entering[b]);
        for (size_t i = 1; i < back.size(); ++i) joined.push_back(back[i]);
        std::vector<PointList> made, leftovers;
        if (CutPolygonByPolyline(part, joined, made, leftovers) != 0) continue;
        parts = made;
        // Lines not used for this cut go back for later rounds, including the halves of lines
        // split at the boundary above.
        std::vector<PointList> rest = staying;
        for (size_t k = 0; k < entering.size(); ++k)
          if (k != a && k != b) rest.push_back(entering[k]);
        rest.insert(rest.end(), inner.begin(), inner.end());
        rest.insert(rest.end(), leftovers.begin(), leftovers.end());
        lines = rest;
        return 0;
      }
    // No pair gave a cut: one inner line is joined to an entering one, turned if needed, and the
    // pairs are tried again.
    bool extended = false;
    for (PointList& e : entering) {
      for (auto it = inner.begin(); it != inner.end() && !extended; ++it) {
        const bool atStart = Near(it->front(), e.back());
        if (!atStart && !Near(it->back(), e.back())) continue;
        const PointList add = atStart ? *it : Reversed(*it);
        for (size_t i = 1; i < add.size(); ++i) e.push_back(add[i]);
        inner.erase(it);
        extended = true;
      }
      if (extended) break;
    }
    if (!extended) return 1;
  }
}

// Cuts by single lines come first; partial cuts are joined only when no line crosses a part twice.
// After each cut the search starts anew, because parts and lines have changed. Without any cut the
// result is the outline alone.
std::vector<PointList> SplitPolygonsByLines(const PointList& outline, std::vector<PointList> lines) {
  std::vector<PointList> parts{outline};
  for (int round = 0; round < kMaxRounds; ++round) {
    bool cut = false;
    for (size_t l = 0; l < lines.size() && !cut; ++l)
      for (size_t p = 0; p < parts.size() && !cut; ++p) {
        std::vector<PointList> made, leftovers;
        if (CutPolygonByPolyline(parts[p], lines[l], made, leftovers) != 0) continue;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(l));
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(l), leftovers.begin(), leftovers.end());
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(p));
        parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(p), made.begin(), made.end());
        cut = true;
      }
    if (cut) continue;
    for (size_t p = 0; p < parts.size() && !cut; ++p) {
      std::vector<PointList> made;
      if (JoinPartialCuts(parts[p], lines, made) != 0) continue;
      parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(p));
      parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(p), made.begin(), made.end());
      cut = true;
    }
    if (!cut) break;
  }
  return parts;
}

// Larger y comes first, and smaller x within a row. Centres (5,10), (2,10.4) and (0,8) come out as
// (2,10.4), (5,10), (0,8).
void OrderPartsForReading(std::vector<PointList>& parts) {
  auto centre = [](const PointList& ring) {
    float box[4] = {ring[0].x, ring[0].y, ring[0].x, ring[0].y};
    for (const FPoint& p : ring) {
      box[0] = std::min(box[0], p.x);
      box[1] = std::min(box[1], p.y);
      box[2] = std::max(box[2], p.x);
      box[3] = std::max(box[3], p.y);
    }
    return FPoint{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
  };
  // Empty parts are dropped, since `centre` reads ring[0].
  std::vector<PointList> rest;
  for (PointList& p : parts)
    if (!p.empty()) rest.push_back(std::move(p));
  parts.clear();
  while (!rest.empty()) {
    // Picked one by one, not sorted: sharing a row does not carry over (heights 0, 0.6 and 1.2),
    // so this comparison is not the strict weak order std::sort needs.
    size_t best = 0;
    for (size_t i = 1; i < rest.size(); ++i) {
      const FPoint a = centre(rest[i]), b = centre(rest[best]);
      const bool sameRow = std::fabs(a.y - b.y) < kRowHeight;
      if (sameRow ? a.x < b.x : a.y > b.y) best = i;
    }
    parts.push_back(std::move(rest[best]));
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(best));
  }
}

// `parts` is replaced and the result is 0 in all cases; `layer` is not used. Elements that yield
// no shape, too few outline points or another type are passed over, and with no lines left the
// outline itself is the only part.
int16_t SplitPieceOutline(const CPatternData& data, int32_t layer, int32_t piece, const PointList& outline,
                          const int32_t* elements, int elementCount, std::vector<PointList>& parts) {
  (void)layer;
  std::vector<PointList> lines;
  for (int i = 0; i < elementCount; ++i) {
    CShape shape;
    if (data.GetElementShape(PackElementId(elements[i], piece, 0), shape) == 0) continue;
    const int16_t type = shape.GetType();
    CPointArray points;
    if (!ShapeOutlinePoints(shape, &points) || points.GetSize() < 2) continue;
    const FPoint first = points[0], last = points[points.GetSize() - 1];
    // A line whose ends lie together and an arc whose ends nearly meet make no cut.
    if (type == kGeomLine && Near(first, last)) continue;
    if (type == kGeomArc && Dist(first, last) <= kShortArc) continue;
    if (type != kGeomLine && type != kGeomArc && type != kGeomSmoothCurve && type != kGeomPolyline) continue;
    PointList line;
    for (int k = 0; k < points.GetSize(); ++k)
      if (line.empty() || !Near(line.back(), points[k])) line.push_back(points[k]);
    if (line.size() >= 2) lines.push_back(line);
  }
  parts = SplitPolygonsByLines(outline, lines);
  return 0;
}
