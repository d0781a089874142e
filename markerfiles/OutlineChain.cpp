/*
 * Orders outline shapes greedily: the first usable one is taken forwards, then the unused shape
 * that best meets the current end is added until none is near enough. The work is done on copies
 * of the end points, and the caller's list is written only once the chain has closed.
 */
#include "markerfiles/OutlineChain.h"

#include <cmath>
#include <vector>

#include "base/Containers.h"
#include "base/FPoint.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

namespace {

constexpr float kJoinAtOnce = 0.005f;
constexpr float kJoinNear = 0.1f;
constexpr float kFirstBound = 99.0f;

struct Link {
  int32_t value = 0;  // as it stood in the list
  FPoint start, end;
  bool usable = false;
  bool used = false;
};

float Distance(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

int ChainOutline(const CShapeGroup& piece, CIntArray& list) {
  std::vector<Link> links(static_cast<size_t>(list.GetSize()));
  for (int k = 0; k < list.GetSize(); ++k) {
    Link& link = links[static_cast<size_t>(k)];
    link.value = list.GetAt(k);
    const CShape* shape =
        link.value >= 1 && link.value <= piece.GetShapeCount() ? piece.GetShape(link.value - 1) : nullptr;
    float points[16] = {};
    // Such an entry does not stop the chain from closing, but it is missing from the list written
    // back.
    if (shape == nullptr || shape->GetPoints(points) != 2) continue;
    link.start = {points[0], points[1]};
    link.end = {points[2], points[3]};
    link.usable = true;
  }
  std::vector<int32_t> chain;
  FPoint start, current;
  for (Link& link : links)
    if (link.usable) {
      link.used = true;
      chain.push_back(link.value);
      start = link.start;
      current = link.end;
      break;
    }
  if (chain.empty()) return 1;

  for (;;) {
    Link* next = nullptr;
    bool forward = true;
    float best = kFirstBound;
    for (Link& link : links) {
      if (!link.usable || link.used) continue;
      const float toStart = Distance(link.start, current);
      const float toEnd = Distance(link.end, current);
      // The first shape this close wins, even if a later one lies nearer; when both its ends
      // qualify it runs forwards.
      if (toStart < kJoinAtOnce || toEnd < kJoinAtOnce) {
        next = &link;
        forward = toStart < kJoinAtOnce;
        break;
      }
      if (toStart < kJoinNear && toStart < best) {
        best = toStart;
        next = &link;
        forward = true;
      }
      if (toEnd < kJoinNear && toEnd < best) {
        best = toEnd;
        next = &link;
        forward = false;
      }
    }
    if (next == nullptr) break;
    next->used = true;
    // Shape 3 met at its end goes in as -3, and the chain goes on from its start. Indexes begin at
    // 1, so the sign is never lost.
    chain.push_back(forward ? next->value : -next->value);
    current = forward ? next->end : next->start;
  }
  // Written as a negated test so that a distance that is not a number also counts as open.
  if (!(Distance(start, current) < kJoinNear)) return 1;
  list.SetData(static_cast<int>(chain.size()), chain.data());
  return 0;
}
