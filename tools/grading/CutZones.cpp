// The cut-zone table of the graded layers: every cut line that reaches into a layer's
// box, as a zone record clipped to the box with its cut points in order along the
// clipped line.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/BoundBox.h"
#include "base/Outline.h"
#include "control/ToolController.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "tools/grading/GradingTool.h"

namespace {

// A line that only touches the box still counts.
constexpr float kBoxSlack = 0.00001f;

// The outcode of a point against the box: bit 1 left, 2 right, 4 below, 8 above.
int Outcode(const FPoint& p, const float box[4]) {
  // The slack widens the box on all four sides, so a point exactly on an edge gets 0. A corner
  // area sets two bits: left of and above the box gives 1 + 8 = 9.
  int code = 0;
  if (p.x < box[0] - kBoxSlack) code |= 1;
  if (p.x > box[2] + kBoxSlack) code |= 2;
  if (p.y < box[1] - kBoxSlack) code |= 4;
  if (p.y > box[3] + kBoxSlack) code |= 8;
  return code;
}

// Whether the segment has a part inside the box (Cohen-Sutherland without output).
bool SegmentMeetsBox(FPoint a, FPoint b, const float box[4]) {
  // Each round moves one outside end onto the edge line it lies beyond, then tests again. The
  // bound on rounds keeps rounding from looping forever, and a segment still undecided then counts
  // as meeting the box.
  for (int round = 0; round < 8; ++round) {
    const int ca = Outcode(a, box), cb = Outcode(b, box);
    if ((ca | cb) == 0) return true;
    // A shared bit means both ends lie beyond the same edge, so no part can be inside. It also
    // protects the divisions below: once it is ruled out, the two ends differ in the coordinate
    // being divided by.
    if ((ca & cb) != 0) return false;
    const int out = ca != 0 ? ca : cb;
    FPoint p;
    const float x0 = box[0] - kBoxSlack, x1 = box[2] + kBoxSlack, y0 = box[1] - kBoxSlack, y1 = box[3] + kBoxSlack;
    if ((out & 8) != 0) p = {a.x + (b.x - a.x) * (y1 - a.y) / (b.y - a.y), y1};
    else if ((out & 4) != 0) p = {a.x + (b.x - a.x) * (y0 - a.y) / (b.y - a.y), y0};
    else if ((out & 2) != 0) p = {x1, a.y + (b.y - a.y) * (x1 - a.x) / (b.x - a.x)};
    else p = {x0, a.y + (b.y - a.y) * (x0 - a.x) / (b.x - a.x)};
    (out == ca ? a : b) = p;
  }
  return true;
}

// A single point is tested on its own because the segment loop would have nothing to run over;
// with no points at all the answer is false.
bool PolylineMeetsBox(const FPoint* points, int n, const float box[4]) {
  if (n == 1) return Outcode(points[0], box) == 0;
  for (int i = 0; i + 1 < n; ++i)
    if (SegmentMeetsBox(points[i], points[i + 1], box)) return true;
  return false;
}

// The coordinate a zone's band is measured along: y for kind 0, x for kind 1.
float Along(const FPoint& p, int axis) { return axis == 1 ? p.y : p.x; }

// Where the line through a and b crosses the edge at coordinate `edge` of the axis.
bool CrossEdge(const FPoint& a, const FPoint& b, int axis, float edge, FPoint* out) {
  // A segment parallel to the edge has no single crossing and would divide by zero, so it is
  // refused and out stays unset. t is not limited to 0..1, which lets callers extend a segment
  // beyond its ends.
  const float da = Along(a, axis), db = Along(b, axis);
  if (da == db) return false;
  const float t = (edge - da) / (db - da);
  *out = FPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
  // The coordinate on the axis is set to the edge itself, so that rounding in the interpolation
  // cannot leave the crossing slightly off it.
  if (axis == 1) out->y = edge;
  else out->x = edge;
  return true;
}

struct CutPoint {
  FPoint position;
  int32_t column = 0;
  char text[CutZone::kTextRoom] = {};
};

// A place along a polyline: segment number from 1, distance from its first point.
struct Place {
  int segment = 0;
  float distance = 0;
  // The segment decides first and the distance only within the same segment: {1, 90} comes before
  // {2, 5}.
  bool operator<(const Place& o) const {
    return segment != o.segment ? segment < o.segment : distance < o.distance;
  }
  bool operator<=(const Place& o) const { return !(o < *this); }
};

float Dist(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

void Reverse(CutZone& zone) { std::reverse(zone.points, zone.points + zone.pointCount); }

// Copies the cut points out of the record's parallel arrays, so they can be reordered while the
// zone is rewritten. The last byte of each text is forced to zero in case the stored one fills its
// room.
std::vector<CutPoint> CutPointsOf(const CutZone& zone) {
  std::vector<CutPoint> out(static_cast<size_t>(std::clamp<int>(zone.cutCount, 0, CutZone::kMaxPoints)));
  for (size_t k = 0; k < out.size(); ++k) {
    out[k].position = zone.positions[k];
    out[k].column = zone.columns[k];
    std::memcpy(out[k].text, zone.texts[k], CutZone::kTextRoom);
    out[k].text[CutZone::kTextRoom - 1] = 0;
  }
  return out;
}

// Writes the list back into the parallel arrays and sets the count to match. Entries beyond
// kMaxPoints are dropped from the end, and an empty list leaves the zone with no cut points.
void PutCutPoints(CutZone& zone, const std::vector<CutPoint>& cuts) {
  zone.cutCount = static_cast<int16_t>(std::min<size_t>(cuts.size(), CutZone::kMaxPoints));
  for (int k = 0; k < zone.cutCount; ++k) {
    zone.positions[k] = cuts[static_cast<size_t>(k)].position;
    zone.columns[k] = cuts[static_cast<size_t>(k)].column;
    std::memcpy(zone.texts[k], cuts[static_cast<size_t>(k)].text, CutZone::kTextRoom);
  }
}

// Kinds 0 and 1: the line cut to the band of the box across `axis`.
void ClipToBand(const float box[4], CutZone& zone, int axis) {
  const int n = zone.pointCount;
  const float lo = axis == 1 ? box[1] : box[0], hi = axis == 1 ? box[3] : box[2];
  if (n < 2) {
    zone.kind = -1;
    return;
  }
  const bool reversed = Along(zone.points[0], axis) > Along(zone.points[n - 1], axis);
  if (reversed) Reverse(zone);
  const FPoint* p = zone.points;

  FPoint entry, exit;
  int entrySeg = -1, exitSeg = -1;
  bool crossed = true;
  // A line that starts inside the band is extended backwards along its first segment to reach the
  // edge. With first points at 10 and 20 and lo = 0, t is (0 - 10) / (20 - 10) = -1, one segment
  // length before the start.
  if (lo < Along(p[0], axis)) {
    entrySeg = 0;
    crossed = CrossEdge(p[0], p[1], axis, lo, &entry);
  } else {
    // Takes the first segment whose range includes lo. Both bounds are inclusive, so an edge
    // passing exactly through a vertex is still found.
    for (int i = 0; i + 1 < n && entrySeg < 0; ++i)
      if (std::min(Along(p[i], axis), Along(p[i + 1], axis)) <= lo && lo <= std::max(Along(p[i], axis), Along(p[i + 1], axis)))
        entrySeg = i;
    if (entrySeg < 0) {
      zone.kind = -1;
      return;
    }
    crossed = CrossEdge(p[entrySeg], p[entrySeg + 1], axis, lo, &entry);
  }
  // The far end mirrors the entry: a line stopping short of hi is extended along its last segment,
  // otherwise the search runs from the back to find the last segment reaching hi.
  if (hi > Along(p[n - 1], axis)) {
    exitSeg = n - 2;
    crossed = crossed && CrossEdge(p[n - 2], p[n - 1], axis, hi, &exit);
  } else {
    for (int i = n - 2; i >= 0 && exitSeg < 0; --i)
      if (std::min(Along(p[i], axis), Along(p[i + 1], axis)) <= hi && hi <= std::max(Along(p[i], axis), Along(p[i + 1], axis)))
        exitSeg = i;
    if (exitSeg < 0) {
      zone.kind = -1;
      return;
    }
    crossed = crossed && CrossEdge(p[exitSeg], p[exitSeg + 1], axis, hi, &exit);
  }
  // A line that turns back on itself may reach hi before lo; with the exit segment ahead of the
  // entry segment there is no run to keep.
  if (!crossed || exitSeg < entrySeg) {
    zone.kind = -1;
    return;
  }

  // The cut points in order along the oriented, unclipped line.
  std::vector<CutPoint> cuts = CutPointsOf(zone);
  struct Placed {
    Place place;
    CutPoint cut;
  };
  std::vector<Placed> ordered;
  const Place start{1, 0}, end{n - 1, Dist(p[n - 2], p[n - 1])};
  if (cuts.size() >= 2) {
    // The first two stored cut points belong to the two ends of the line as it was stored, so they
    // change places when the points were reversed. Further cut points follow from index 2 and are
    // placed by position.
    const CutPoint first = reversed ? cuts[1] : cuts[0], last = reversed ? cuts[0] : cuts[1];
    std::vector<Placed> further;
    for (size_t k = 2; k < cuts.size(); ++k) {
      FPoint foot;
      // The result is read as a segment number from 1 when positive, as a vertex number when
      // negative, and as no place when 0. A vertex becomes distance 0 on the segment starting
      // there.
      const int at = FindNearestOnPolyline(cuts[k].position.x, cuts[k].position.y, p, n, &foot);
      if (at == 0) continue;
      const Place place = at > 0 ? Place{at, Dist(p[at - 1], foot)} : Place{-at, 0};
      further.push_back({place, cuts[k]});
    }
    // Only the further points are sorted; the end points are put around them afterwards. The
    // stable sort keeps cut points at the same place in their stored order.
    std::stable_sort(further.begin(), further.end(), [](const Placed& a, const Placed& b) { return a.place < b.place; });
    ordered.push_back({start, first});
    ordered.insert(ordered.end(), further.begin(), further.end());
    ordered.push_back({end, last});
  }

  // The kept run: from the cut point at or just before the entry crossing to the one
  // at or just after the exit crossing, so the crossings carry the amounts that hold
  // there; the first is moved to the entry crossing and the last to the exit.
  const Place entryPlace = lo < Along(p[0], axis) ? Place{1, 0} : Place{entrySeg + 1, Dist(p[entrySeg], entry)};
  const Place exitPlace = hi > Along(p[n - 1], axis) ? end : Place{exitSeg + 1, Dist(p[exitSeg], exit)};
  std::vector<CutPoint> kept;
  if (!ordered.empty()) {
    // The first loop keeps the last cut at or before the entry, the second the first cut at or
    // after the exit. With cuts at 0, 30, 60 and 100 on one segment, entry 40 and exit 50, the
    // cuts at 30 and 60 are kept and moved to 40 and 50.
    size_t from = 0, to = ordered.size() - 1;
    for (size_t k = 0; k < ordered.size(); ++k)
      if (ordered[k].place <= entryPlace) from = k;
    for (size_t k = ordered.size(); k-- > 0;)
      if (exitPlace <= ordered[k].place) to = k;
    // Can happen when entry and exit fall on one place holding several cuts, since from takes the
    // last of them and to the first.
    if (to < from) to = from;
    for (size_t k = from; k <= to; ++k) kept.push_back(ordered[k].cut);
    // Both crossings need a cut point of their own, so a lone one is doubled before the positions
    // are set.
    if (kept.size() == 1) kept.push_back(kept.front());
    kept.front().position = entry;
    kept.back().position = exit;
  }

  // The new line is built in a buffer of its own because p still points into zone.points, which is
  // overwritten only by the copy below.
  FPoint line[CutZone::kMaxPoints];
  int count = 0;
  line[count++] = entry;
  // Only the vertices between the two crossings are kept; when both lie on one segment the line is
  // just entry and exit. The bound leaves one slot free for the exit point.
  for (int i = entrySeg + 1; i <= exitSeg && count < CutZone::kMaxPoints - 1; ++i) line[count++] = p[i];
  line[count++] = exit;
  std::copy(line, line + count, zone.points);
  zone.pointCount = static_cast<int16_t>(count);
  PutCutPoints(zone, kept);
}

}  // namespace

// Clips one zone in place. The counts are clamped first because they index the fixed arrays from
// here on.
void CGradingTool::ClipCutZone(const float box[4], CutZone& zone) {
  zone.pointCount = static_cast<int16_t>(std::clamp<int>(zone.pointCount, 0, CutZone::kMaxPoints));
  zone.cutCount = static_cast<int16_t>(std::clamp<int>(zone.cutCount, 0, CutZone::kMaxPoints));
  if (zone.kind == 0 || zone.kind == 1) {
    ClipToBand(box, zone, zone.kind == 0 ? 1 : 0);
    return;
  }
  // An oblique line is kept whole, oriented upwards, with its two end amounts.
  const int n = zone.pointCount;
  if (n < 1 || zone.cutCount < 1) return;
  const bool reversed = zone.points[0].y > zone.points[n - 1].y;
  if (reversed) Reverse(zone);
  std::vector<CutPoint> cuts = CutPointsOf(zone);
  CutPoint first = cuts.front(), last = cuts.back();
  if (reversed) std::swap(first, last);
  // The end amounts are tied to the actual ends of the line, whatever positions were stored with
  // them.
  first.position = zone.points[0];
  last.position = zone.points[n - 1];
  PutCutPoints(zone, {first, last});
}

void CGradingTool::FreeCutZones() {
  m_zones.clear();
  m_zones.shrink_to_fit();
  m_zoneIndex.clear();
  m_zoneCount = 0;
}

// The pointer leads into the zone vector, so it holds only until the zones are collected again or
// freed.
const CutZone* CGradingTool::GetCutZone(int index) const {
  return index >= 0 && index < m_zoneCount ? &m_zones[static_cast<size_t>(index)] : nullptr;
}

// The index is the place of the layer in the list given to the collecting call, not the layer's
// own number.
const CutZoneSpan* CGradingTool::GetLayerZones(int layerIndex) const {
  return layerIndex >= 0 && static_cast<size_t>(layerIndex) < m_zoneIndex.size()
             ? &m_zoneIndex[static_cast<size_t>(layerIndex)]
             : nullptr;
}

// Returns false without touching zone when the element has no usable number, its points cannot be
// read or do not fit, or it has fewer than two cut points. The chain holds x and y in turn, so
// point k is at 2k and 2k + 1.
bool CGradingTool::ReadCutZone(const CSpecialElementEdit& special, int32_t number, CutZone& zone) {
  int16_t n = 0;
  float chain[2 * CutZone::kMaxPoints] = {};
  if (number <= 0 || special.GetSpecialElementPoints(number, &n, chain) != 0 || n < 1 || n > CutZone::kMaxPoints ||
      special.GetCutPointCount(number) < 2)
    return false;
  zone = CutZone{};
  zone.pointCount = n;
  for (int k = 0; k < n; ++k) zone.points[k] = FPoint{chain[2 * k], chain[2 * k + 1]};
  zone.kind = special.GetSpecialElementTag(number);
  zone.cutCount = static_cast<int16_t>(std::min(special.GetCutPointCount(number), CutZone::kMaxPoints));
  for (int k = 0; k < zone.cutCount; ++k) {
    char name[CutZone::kTextRoom] = {};
    special.GetCutPoint(number, k + 1, &zone.positions[k].x, &zone.positions[k].y, &zone.columns[k], name);
    name[CutZone::kTextRoom - 1] = 0;
    std::memcpy(zone.texts[k], name, CutZone::kTextRoom);
  }
  return true;
}

int16_t CGradingTool::CollectCutZones(CToolController& c, const CIntArray& layers) {
  return CollectZones(c, layers, nullptr);
}

// The same window serves for each layer. It is copied as it stands, so it must come as smallest x,
// smallest y, largest x, largest y.
int16_t CGradingTool::CollectCutZonesInWindow(CToolController& c, const CIntArray& layers, const float window[4]) {
  return CollectZones(c, layers, window);
}

int16_t CGradingTool::CollectZones(CToolController& c, const CIntArray& layers, const float* window) {
  FreeCutZones();
  CPatternModel* model = c.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr) return 0;
  const CSpecialElementEdit& special = data->GetSpecialElementEdit();
  if (special.GetSpecialElementCount() == 0 || layers.GetSize() == 0) return 0;
  m_zoneIndex.assign(static_cast<size_t>(layers.GetSize()), CutZoneSpan{});
  m_zones.reserve(kCutZoneRoom);
  const int32_t current = data->GetPieceTable().GetCurrentPiece();
  for (int l = 0; l < layers.GetSize(); ++l) {
    CutZoneSpan& span = m_zoneIndex[static_cast<size_t>(l)];
    // Set before the bounds are read, so that a layer without bounds still has a valid start and
    // simply gets no zones.
    span.first = m_zoneCount;
    float box[4];
    if (window != nullptr) {
      std::copy(window, window + 4, box);
    } else {
      CBoundBox bounds;
      if (data->GetLayerPieceBounds(current, layers.GetAt(l), bounds) != 0) continue;
      box[0] = std::min(bounds.xmin, bounds.xmax);
      box[1] = std::min(bounds.ymin, bounds.ymax);
      box[2] = std::max(bounds.xmin, bounds.xmax);
      box[3] = std::max(bounds.ymin, bounds.ymax);
    }
    // Elements are tested afresh for each layer, so a line crossing two layers gives two records,
    // each clipped to its own box. This keeps the zones of one layer next to each other, as its
    // span needs.
    for (int i = 0; i < special.GetSpecialElementCount(); ++i) {
      CutZone read;
      if (!ReadCutZone(special, special.GetSpecialElementNumber(i), read)) continue;
      if (!PolylineMeetsBox(read.points, read.pointCount, box)) continue;
      if (m_zones.size() == m_zones.capacity()) m_zones.reserve(2 * m_zones.capacity());
      CutZone& zone = m_zones.emplace_back(read);
      ClipCutZone(box, zone);
      ++m_zoneCount;
      ++span.count;
    }
  }
  return 0;
}
