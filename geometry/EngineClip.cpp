// Elements cut against closed outlines (the parts inside kept) and two outlines
// merged into the outline of their union.
#include <cmath>
#include <vector>

#include "base/Containers.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/Memory.h"
#include "base/SmoothCurve.h"
#include "geometry/EngineChaining.h"
#include "geometry/EngineExpansion.h"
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

// Cuts every piece at its crossings with each component of the outline, starting
// over after each cut, until nothing more is cut or the list is full.
std::vector<CGeoRef> CutByOutline(CGeometryEngine& engine, const CGeoRef& outline, const CGeoRef& element) {
  std::vector<CGeoRef> pieces{element};
  const int n = CGeometryEngine::GetComponentCount(outline);
  bool again = true;
  while (again && static_cast<int>(pieces.size()) < kMostPieces) {
    again = false;
    for (int i = 1; i <= n && !again; ++i) {
      const CGeoRef c = engine.GetComponents(outline, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
      for (size_t p = 0; p < pieces.size() && !again; ++p) {
        if (!IsPath(pieces[p].kind)) continue;
        const CGeoRef middle = EngineChaining::MiddleOf(engine, pieces[p]);
        const CGeoRef x = engine.IntersectExtended(1, pieces[p], 1, c, middle);
        if (x.kind != kGeomPoint) continue;
        const FPoint xp = engine.PointOf(x);
        auto [s, t] = EndsOf(engine, pieces[p]);
        if (geom::Dist(xp, s) < kCutClear || geom::Dist(xp, t) < kCutClear) continue;
        const CGeoRef parts = engine.SplitAtPoint(pieces[p], x, x, 0);
        if (CGeometryEngine::GetComponentCount(parts) != 2) continue;
        pieces[p] = engine.GetComponents(parts, 1, 1);
        pieces.push_back(engine.GetComponents(parts, 2, 2));
        again = true;
      }
    }
  }
  return pieces;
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
  return SelectInside(*this, polygon, CutByOutline(*this, o, d), true);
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
  return SelectInside(*this, polygon, CutByOutline(*this, o, d), flag == 0);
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
  const auto near = [&](const FPoint& q) {
    int count = 0;
    for (size_t i = 0; i < left.size(); ++i)
      if (left[i].kind != kRefEmpty && (geom::Dist(q, ends[2 * i]) < kMeet || geom::Dist(q, ends[2 * i + 1]) < kMeet))
        ++count;
    return count;
  };
  for (bool dropped = true; dropped;) {
    dropped = false;
    for (size_t i = 0; i < left.size(); ++i)
      if (left[i].kind != kRefEmpty && (near(ends[2 * i]) < 2 || near(ends[2 * i + 1]) < 2)) {
        left[i] = CGeoRef{};
        dropped = true;
      }
  }
  // A line standing in for an arc or curve with the same ends and length goes.
  for (size_t i = 0; i < left.size(); ++i) {
    for (size_t j = 0; j < left.size() && left[i].kind == kGeomLine; ++j) {
      if (j == i || left[j].kind == kRefEmpty || left[j].kind == kGeomLine) continue;
      if (std::fabs(GetLength(left[i]) - GetLength(left[j])) >= kSameLength) continue;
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
