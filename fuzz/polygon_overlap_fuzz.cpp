// libFuzzer entry for the outline overlap routines: two point lists of any content
// (NaN, infinities, repeated and collinear points, open or closed) go to every
// entry point; none may crash, hang or leak.
// Byte 0 and 1: the counts of A and B (up to 40 points, so that one trace walk
// stays short); byte 2: the reference vertex, as a signed byte; byte 3: bit 0
// closes both lists, bit 1 hands in garbled counts (negative or beyond the
// points, clipped to what is there); the rest: the floats of A, then of B.
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/Containers.h"
#include "polygon/Overlap.h"
#include "polygon/OverlapMeasures.h"
#include "polygon/OverlapNoFit.h"

namespace {

constexpr int kMostPoints = 40;

std::vector<FPoint> TakePoints(const uint8_t*& data, size_t& size, int count, bool close) {
  std::vector<FPoint> points;
  while (static_cast<int>(points.size()) < count && size >= sizeof(FPoint)) {
    FPoint p;
    std::memcpy(&p, data, sizeof p);
    data += sizeof p;
    size -= sizeof p;
    points.push_back(p);
  }
  if (close && !points.empty()) points.push_back(points.front());
  return points;
}

void Bounds(const std::vector<FPoint>& points, float box[4]) {
  box[0] = box[1] = 99999;
  box[2] = box[3] = -99999;
  for (const FPoint& p : points) {
    if (p.x < box[0]) box[0] = p.x;
    if (p.y < box[1]) box[1] = p.y;
    if (p.x > box[2]) box[2] = p.x;
    if (p.y > box[3]) box[3] = p.y;
  }
}

void FreeTraces(CObjectSet& set) {
  for (int k = 0; k < set.GetSize(); ++k) delete set.GetAt(k);
  set.RemoveAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int countA = data[0] % (kMostPoints + 1), countB = data[1] % (kMostPoints + 1);
  const int reference = static_cast<int8_t>(data[2]);
  const bool close = (data[3] & 1) != 0, garble = (data[3] & 2) != 0;
  data += 4;
  size -= 4;
  const std::vector<FPoint> a = TakePoints(data, size, countA, close);
  const std::vector<FPoint> b = TakePoints(data, size, countB, close);
  const int nA = garble ? -static_cast<int>(a.size()) : static_cast<int>(a.size());
  const int nB = static_cast<int>(b.size());

  int16_t code = 0;
  TestOutlineOverlap(a.data(), nA, b.data(), nB, &code);
  TestOutlineOverlap(b.data(), nB, a.data(), static_cast<int>(a.size()), &code);
  TestOutlineOverlap(a.empty() ? nullptr : a.data(), static_cast<int>(a.size()), b.data(), nB, &code);

  if (a.size() >= 2 && b.size() >= 2) {
    FPoint contact;
    ClassifySegmentPair(a[0], a[1], b[0], b[1], &contact);
    ClassifySegmentPair(a[0], a[1], a[1], a[0], &contact);
  }

  float boxA[4], boxB[4];
  Bounds(a, boxA);
  Bounds(b, boxB);
  const float tolerances[] = {0.1f, 0.03f, 0.0f, -1.0f};
  for (float t : tolerances) {
    TestOverlapBeyondTolerance(a.data(), nA, boxA, b.data(), nB, boxB, t);
    TestOverlapBeyondTolerance(b.data(), nB, boxB, a.data(), static_cast<int>(a.size()), boxA, t);
  }

  float contact = 0, ratio = 0;
  MeasureContactLength(a.data(), nA, b.data(), nB, 1.2f, &contact, &ratio);
  MeasureContactLength(b.data(), nB, a.data(), static_cast<int>(a.size()), 1.2f, &contact, &ratio);

  CObjectSet traces;
  TraceNoFitOutline(a.data(), static_cast<int>(a.size()), b.data(), nB, reference, &traces);
  FreeTraces(traces);
  TraceNoFitOutline(b.data(), nB, a.data(), static_cast<int>(a.size()), 0, &traces);
  FreeTraces(traces);
  if (a.size() >= 3) {
    std::vector<FPoint> trace;
    TraceVertexNoFit(a[0], a[1], a[2], b.data(), nB, reference, &trace);
  }
  return 0;
}
