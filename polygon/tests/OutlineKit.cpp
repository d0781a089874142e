/*
 * Builds, moves and measures closed outlines, whose last point repeats the first. NoFitTraces
 * negates a copy of the piece, has the tracer fill a set, and copies each trace into a plain
 * vector. The caller's outlines are left unchanged throughout.
 */
#include "OutlineKit.h"

#include <algorithm>
#include <memory>

#include "base/Containers.h"
#include "polygon/OverlapNoFit.h"

Outline Box(float x0, float y0, float x1, float y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

std::vector<float> BoundsOf(const Outline& o) {
  // Starts from the first point, so the outline must not be empty.
  std::vector<float> box{o[0].x, o[0].y, o[0].x, o[0].y};
  for (const FPoint& p : o) {
    box[0] = std::min(box[0], p.x);
    box[1] = std::min(box[1], p.y);
    box[2] = std::max(box[2], p.x);
    box[3] = std::max(box[3], p.y);
  }
  return box;
}

Outline Negated(Outline o) {
  for (FPoint& p : o) p = {-p.x, -p.y};
  return o;
}

std::vector<Outline> NoFitTraces(const Outline& outline, const Outline& piece, int reference) {
  CObjectSet set;
  const Outline negated = Negated(piece);
  TraceNoFitOutline(outline.data(), static_cast<int>(outline.size()), negated.data(),
                    static_cast<int>(negated.size()), reference, &set);
  std::vector<Outline> traces;
  for (int k = 0; k < set.GetSize(); ++k) {
    // Owns the trace for one pass and deletes it once its points are copied.
    std::unique_ptr<CPointArray> points(static_cast<CPointArray*>(set.GetAt(k)));
    traces.emplace_back(points->GetData(), points->GetData() + points->GetSize());
  }
  return traces;
}

Outline Moved(Outline o, float dx, float dy) {
  for (FPoint& p : o) p = {p.x + dx, p.y + dy};
  return o;
}

double SignedArea(const FPoint* p, int n) {
  double twice = 0;
  // Only listed neighbours form edges, so the closing point must be present.
  for (int k = 0; k + 1 < n; ++k) twice += double(p[k].x) * p[k + 1].y - double(p[k + 1].x) * p[k].y;
  return twice / 2;
}
