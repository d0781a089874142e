#include "formula/ElementRelations.h"

#include <utility>

#include "base/GeomMath.h"

namespace {

struct Walk {
  size_t index = 0;
  bool backwards = false;
  float before = 0.0f;  // lengths of the chain elements before this one
};

// The chain's elements as the walk meets them, from the start point.
std::vector<Walk> WalkChain(const std::vector<ChainElement>& chain, const FPoint& start) {
  std::vector<Walk> out;
  FPoint running = start;
  float before = 0.0f;
  for (size_t i = 0; i < chain.size(); ++i) {
    const ChainElement& e = chain[i];
    if (!e.present) continue;
    Walk w;
    w.index = i;
    w.before = before;
    w.backwards = geom::Dist(running, e.start) >= geom::Dist(running, e.end);
    out.push_back(w);
    running = w.backwards ? e.start : e.end;
    before += e.length;
  }
  return out;
}

}  // namespace

ChainElement MakeChainElement(const ElementPoints& geometry, std::vector<ChainMark> marks) {
  ChainElement e;
  e.marks = std::move(marks);
  const std::vector<FPoint> course = ElementCourse(geometry);
  e.present = course.size() >= 2;
  if (!e.present) return e;
  e.start = course.front();
  e.end = course.back();
  e.length = ElementLength(geometry);
  return e;
}

int MeasureMarksAlongChain(const std::vector<ChainElement>& chain, const FPoint& start, float* distances,
                           int capacity) {
  int written = 0;
  for (const Walk& w : WalkChain(chain, start)) {
    const ChainElement& e = chain[w.index];
    for (const ChainMark& m : e.marks) {
      // A file may put more marks on a chain than the caller has room for.
      if (written >= capacity) return written;
      const bool far = m.distance < kMarkAtFarEnd;
      const bool fromStart = m.end == 1;
      float along = 0.0f;
      if (fromStart != w.backwards)
        along = far ? e.length : m.distance;  // measured from the end the chain enters at
      else
        along = far ? 0.0f : e.length - m.distance;
      distances[written++] = along + w.before;
    }
  }
  return written;
}

int PlaceMarksAlongChain(std::vector<ChainElement>& chain, const FPoint& start, int count, const float* distances) {
  int placed = 0;
  for (const Walk& w : WalkChain(chain, start)) {
    for (ChainMark& m : chain[w.index].marks) {
      if (placed >= count) return placed;
      m.distance = distances[placed] - w.before;
      m.end = w.backwards ? 2 : 1;
      ++placed;
    }
  }
  return placed;
}
