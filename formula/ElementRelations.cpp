#include "formula/ElementRelations.h"

#include <cmath>

#include "base/GeomMath.h"

namespace {

struct Walk {
  const ChainElement* element = nullptr;
  size_t index = 0;
  bool backwards = false;
  float before = 0.0f;  // lengths of the chain elements before this one
  float length = 0.0f;
};

// The chain's elements as the walk meets them, from the start point.
std::vector<Walk> WalkChain(const std::vector<ChainElement>& chain, const FPoint& start) {
  std::vector<Walk> out;
  FPoint running = start;
  float before = 0.0f;
  for (size_t i = 0; i < chain.size(); ++i) {
    const ChainElement& e = chain[i];
    if (!e.present) continue;
    const std::vector<FPoint> course = ElementCourse(e.geometry);
    if (course.size() < 2) continue;
    Walk w;
    w.element = &e;
    w.index = i;
    w.length = ElementLength(e.geometry);
    w.before = before;
    w.backwards = geom::Dist(running, course.front()) >= geom::Dist(running, course.back());
    out.push_back(w);
    running = w.backwards ? course.front() : course.back();
    before += w.length;
  }
  return out;
}

}  // namespace

int MeasureMarksAlongChain(const std::vector<ChainElement>& chain, const FPoint& start, float* distances,
                           int capacity) {
  int written = 0;
  for (const Walk& w : WalkChain(chain, start)) {
    for (const ChainMark& m : w.element->marks) {
      // A file may put more marks on a chain than the caller has room for.
      if (written >= capacity) return written;
      const bool far = m.distance < -0.001f;
      const bool fromStart = m.end == 1;
      float along = 0.0f;
      if (fromStart != w.backwards)
        along = far ? w.length : m.distance;  // measured from the end the chain enters at
      else
        along = far ? 0.0f : w.length - m.distance;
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
