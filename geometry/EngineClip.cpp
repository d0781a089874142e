// Elements cut against closed outlines (the parts inside kept) and two outlines
// merged into the outline of their union.
#include <cmath>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "base/Containers.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/Memory.h"
#include "base/SmoothCurve.h"
#include "geometry/EngineChaining.h"
#include "geometry/EngineExpansion.h"
#include "geometry/EngineGrid.h"
#include "geometry/GeometryEngine.h"
#include "geometry/PlaneTests.h"

namespace {

constexpr int kMostPieces = 1024;  // a clipped element is cut into at most this many pieces
constexpr double kCutClear = 0.01;
constexpr double kMeet = 0.01;     // merged components meet within this
constexpr double kSameLength = 0.01;
constexpr int16_t kOnOutline = 2;

bool IsPath(int kind) { return kind == kGeomLine || kind == kGeomArc || kind == kGeomSmoothCurve; }
bool IsPointLike(int kind) {
  return kind == kGeomPoint || kind == kGeomText || kind == kGeomTwoArmMark || kind == kGeomSymbol;
}

std::pair<FPoint, FPoint> EndsOf(CGeometryEngine& engine, const CGeoRef& r) {
  CGeoRef refs[2];
  FPoint s{}, t{};
  engine.GetEndPoints(r, &refs[0], &refs[1], &s, &t);
  return {s, t};
}

// The pieces inside or on the polygon; with `dropOnOutline` a piece lying wholly on
// it is left out.
CGeoRef SelectInside(CGeometryEngine& engine, const CPointArray& polygon, const std::vector<CGeoRef>& pieces,
                     bool dropOnOutline) {
  CPointArray shape(polygon);
  const FPoint* ring = shape.GetData();
  const int ringCount = shape.GetSize();
  std::vector<CGeoRef> kept;
  for (const CGeoRef& piece : pieces) {
    const CGeoRef copy = engine.CloneElement(piece);
    ExpandedElement x(engine, copy);
    if (!x.Has()) continue;
    std::vector<FPoint> samples;
    FPoint test = x.First();
    if (x.kind == kGeomLine) {
      const SegmentRecord seg = x.Segment();
      test = engine.PointOf(EngineChaining::MiddleOf(engine, copy));
      samples = {seg.Start(), seg.End(), test};
    } else if (x.kind == kGeomArc || x.kind == kGeomSmoothCurve) {
      CPointArray flat;
      engine.GetOutlinePoints(copy, nullptr, &flat);
      samples.assign(flat.GetData(), flat.GetData() + flat.GetSize());
      test = engine.PointOf(EngineChaining::MiddleOf(engine, copy));
    } else if (x.kind == kGeomDrawBlock) {
      samples = {x.Points()[0], x.Points()[1]};
    } else if (IsPointLike(x.kind)) {
      samples = {x.First()};
    } else {
      continue;
    }
    if (dropOnOutline) {
      bool allOn = !samples.empty();
      for (const FPoint& s : samples) allOn = allOn && PointInPolygonByAngles(s, ring, ringCount) == kOnOutline;
      if (allOn) continue;
    }
    if (PointInPolygonByAngles(test, ring, ringCount) != 0) kept.push_back(copy);
  }
  if (kept.empty()) return {};
  return engine.MakeComposite(CGeoRef{}, kept.data(), static_cast<int16_t>(kept.size()));
}

}  // namespace

namespace EngineChaining {

// Cuts every piece at its crossings with each component of the outline, as a scan
// would that starts over after each cut and takes the first component, and for it
// the first piece, that cuts, until nothing more is cut or the list is full. A
// piece's first cutting component stays the same until the piece itself is cut, so
// each piece is searched once, among the components whose boxes meet its own.
std::vector<CGeoRef> CutByOutline(CGeometryEngine& engine, const CGeoRef& outline, const CGeoRef& element) {
  std::vector<CGeoRef> pieces{element};
  const int n = CGeometryEngine::GetComponentCount(outline);
  // Each component expanded once, with its ends.
  std::vector<std::unique_ptr<ExpandedElement>> comps;
  std::vector<FPoint> compEnds;
  std::vector<MeetBox> boxes;
  for (int i = 1; i <= n; ++i) {
    const CGeoRef c = engine.GetComponents(outline, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    comps.push_back(std::make_unique<ExpandedElement>(engine, c));
    auto [s, t] = EndsOf(engine, c);
    compEnds.push_back(s);
    compEnds.push_back(t);
    boxes.push_back(ReachOf(*comps.back()).box);
  }
  CBoxGrid grid(CBoxGrid::CellFor(boxes));
  for (size_t i = 0; i < boxes.size(); ++i) grid.Insert(static_cast<int32_t>(i), boxes[i]);

  std::vector<CGeoRef> split{CGeoRef{}};           // per piece: its two parts at the first cut
  std::set<std::pair<int32_t, size_t>> cuts;       // (component, piece) of each first cut
  std::vector<int32_t> near;
  const auto search = [&](size_t p) {
    if (!IsPath(pieces[p].kind)) return;
    const ExpandedElement piece(engine, pieces[p]);
    grid.Query(ReachOf(piece).box, &near);
    if (near.empty()) return;
    FPoint ends[2];
    std::tie(ends[0], ends[1]) = EndsOf(engine, pieces[p]);
    const ExpandedElement middle(engine, MiddleOf(engine, pieces[p]));
    const FPoint ref = middle.kind == kGeomPoint && middle.Has() ? middle.First() : FPoint{};
    for (int32_t i : near) {
      const auto at = static_cast<size_t>(i);
      const CGeoRef x = IntersectExpanded(engine, 1, piece, ends, 1, *comps[at], &compEnds[2 * at], ref);
      if (x.kind != kGeomPoint) continue;
      const FPoint xp = engine.PointOf(x);
      if (geom::Dist(xp, ends[0]) < kCutClear || geom::Dist(xp, ends[1]) < kCutClear) continue;
      const CGeoRef parts = engine.SplitAtPoint(pieces[p], x, x, 0);
      if (CGeometryEngine::GetComponentCount(parts) != 2) continue;
      split[p] = parts;
      cuts.insert({i, p});
      return;
    }
  };
  search(0);
  while (!cuts.empty() && static_cast<int>(pieces.size()) < kMostPieces) {
    const size_t p = cuts.begin()->second;
    cuts.erase(cuts.begin());
    const CGeoRef parts = split[p];
    pieces[p] = engine.GetComponents(parts, 1, 1);
    pieces.push_back(engine.GetComponents(parts, 2, 2));
    split.emplace_back();
    search(p);
    search(pieces.size() - 1);
  }
  return pieces;
}

}  // namespace EngineChaining

CGeoRef CGeometryEngine::ClipToOutline(const CPointArray& polygon, CGeoRef o, CGeoRef d) {
  ExpandedElement x(*this, d);
  if (!x.Has()) return {};
  if (x.kind == kGeomText || x.kind == kGeomTwoArmMark || x.kind == kGeomSymbol || x.kind == kGeomDrawBlock) {
    CPointArray copy(polygon);
    bool inside = PointInPolygonByAngles(x.First(), copy.GetData(), copy.GetSize()) != 0;
    if (x.kind == kGeomDrawBlock)
      inside = inside && PointInPolygonByAngles(x.Points()[1], copy.GetData(), copy.GetSize()) != 0;
    // Whole or nothing: these are never cut.
    return inside ? CloneElement(d) : CGeoRef{};
  }
  return SelectInside(*this, polygon, EngineChaining::CutByOutline(*this, o, d), true);
}

CGeoRef CGeometryEngine::ClipToOutlineCorners(int16_t flag, CGeoRef o, const int32_t* senses, CGeoRef d) {
  const int n = GetComponentCount(o);
  if (n == 0 || senses == nullptr) return {};
  CPointArray polygon;
  for (int i = 1; i <= n; ++i) {
    auto [s, t] = EndsOf(*this, GetComponents(o, static_cast<uint16_t>(i), static_cast<uint16_t>(i)));
    const FPoint& corner = senses[i - 1] >= 1 ? s : t;
    polygon.Add(corner.x, corner.y);
  }
  const FPoint first = polygon.GetData()[0];
  polygon.Add(first.x, first.y);
  return SelectInside(*this, polygon, EngineChaining::CutByOutline(*this, o, d), flag == 0);
}

int16_t CGeometryEngine::MergeOutlines(CGeoRef a, const int32_t* numbersA, CGeoRef b, const int32_t* numbersB,
                                       CGeoRef* out, int32_t** numbers) {
  *out = CGeoRef{};
  *numbers = static_cast<int32_t*>(FreeMem(*numbers));
  *numbers = nullptr;
  std::vector<CGeoRef> parts;
  std::vector<int32_t> ids;
  const auto take = [&](const CGeoRef& outline, const int32_t* list) {
    const int n = GetComponentCount(outline);
    for (int i = 1; i <= n; ++i) {
      parts.push_back(GetComponents(outline, static_cast<uint16_t>(i), static_cast<uint16_t>(i)));
      ids.push_back(list != nullptr ? std::abs(list[i - 1]) : 0);
    }
  };
  take(a, numbersA);
  take(b, numbersB);
  EngineChaining::CutAtCrossings(*this, parts, ids);

  // Fresh copies of what is left, with their ends.
  std::vector<CGeoRef> left;
  std::vector<int32_t> leftIds;
  std::vector<FPoint> ends;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].kind == kRefEmpty) continue;
    left.push_back(CloneElement(parts[i]));
    leftIds.push_back(ids[i]);
    auto [s, t] = EndsOf(*this, left.back());
    ends.push_back(s);
    ends.push_back(t);
  }
  // Dead ends go, until every component is joined at both ends.
  EngineChaining::DropDeadEnds(left, ends, kMeet, true);
  // A line standing in for an arc or curve with the same ends and length goes: such
  // a partner has an end at the line's start.
  EngineChaining::CBoxGrid grid(kMeet);
  for (size_t i = 0; i < ends.size(); ++i) grid.Insert(static_cast<int32_t>(i), EngineChaining::MeetBox::Around(ends[i], 0));
  std::vector<double> lengths;
  for (const CGeoRef& c : left) lengths.push_back(c.kind == kRefEmpty ? 0 : GetLength(c));
  std::vector<int32_t> found;
  for (size_t i = 0; i < left.size(); ++i) {
    if (left[i].kind != kGeomLine) continue;
    grid.Query(EngineChaining::MeetBox::Around(ends[2 * i], kMeet), &found);
    for (size_t at = 0; at < found.size() && left[i].kind == kGeomLine; ++at) {
      const auto j = static_cast<size_t>(found[at] / 2);
      if (j == i || left[j].kind == kRefEmpty || left[j].kind == kGeomLine) continue;
      if (std::fabs(lengths[i] - lengths[j]) >= kSameLength) continue;
      const bool meet = (geom::Dist(ends[2 * i], ends[2 * j]) < kMeet && geom::Dist(ends[2 * i + 1], ends[2 * j + 1]) < kMeet) ||
                        (geom::Dist(ends[2 * i], ends[2 * j + 1]) < kMeet && geom::Dist(ends[2 * i + 1], ends[2 * j]) < kMeet);
      if (meet) left[i] = CGeoRef{};
    }
  }
  std::vector<CGeoRef> walked;
  std::vector<int32_t> walkedIds;
  for (size_t i = 0; i < left.size(); ++i) {
    if (left[i].kind == kRefEmpty) continue;
    walked.push_back(left[i]);
    walkedIds.push_back(leftIds[i]);
  }
  // The outside of the combined figure, from the corner of its bounding box.
  const int16_t count = EngineChaining::WalkOutline(*this, 1, nullptr, walked, walkedIds, out, numbers);
  return count > 0 ? 0 : 1;
}
