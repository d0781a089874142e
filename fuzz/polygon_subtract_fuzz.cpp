// libFuzzer entry for the polygon kernel's subtraction and clipping family: two point
// lists from the bytes, through every entry point. Nothing may crash, hang or leak, and
// what comes back must hold together (counts that add up, arrays null exactly when no
// run is returned).
//
// Byte 0: how many of the points go to the first list (modulo their number + 1);
// byte 1: bit 0 set reads each coordinate from one signed byte (small whole numbers,
// so that points repeat and lie on common lines), else from four bytes as a float
// (NaN and infinities included); bits 1 and 2 pick the overlap depth's direction
// (1 to 4) and bit 3 adds an out-of-range one. The rest are the points.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "polygon/ClipQueries.h"
#include "polygon/SubtractOutline.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "polygon_subtract_fuzz: %s\n", what);
  std::abort();
}

std::vector<FPoint> ReadPoints(const uint8_t* data, size_t size, bool small) {
  std::vector<FPoint> points;
  const size_t stride = small ? 2 : 8;
  for (size_t at = 0; at + stride <= size && points.size() < INT16_MAX; at += stride) {
    FPoint p;
    if (small) {
      p = {float(int8_t(data[at])), float(int8_t(data[at + 1]))};
    } else {
      std::memcpy(&p.x, data + at, 4);
      std::memcpy(&p.y, data + at + 4, 4);
    }
    points.push_back(p);
  }
  return points;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool small = (data[1] & 1) != 0;
  const int16_t direction = static_cast<int16_t>(((data[1] >> 1) & 3) + 1);
  const std::vector<FPoint> all = ReadPoints(data + 2, size - 2, small);
  const size_t split = data[0] % (all.size() + 1);
  const std::vector<FPoint> a(all.begin(), all.begin() + long(split));
  const std::vector<FPoint> b(all.begin() + long(split), all.end());
  const int16_t nA = static_cast<int16_t>(a.size()), nB = static_cast<int16_t>(b.size());
  const FPoint origin = nB > 0 ? b[0] : FPoint{};

  IsNearAnyPoint(origin, nA, a.data());
  FPoint nearest{};
  FindNearestPoint(origin, a.data(), nA, &nearest);
  LineEquation l1, l2;
  if (nB >= 4 && CalcLineEquation(b[0], b[1], &l1) == 0 && CalcLineEquation(b[2], b[3], &l2) == 0) {
    const int16_t side = ClassifySideOfLine(a.data(), nA, l1);
    if (side < -1 || side > 2) Fault("a side outside -1 .. 2");
    float box[4] = {b[0].x, b[0].y, b[1].x, b[1].y};
    float distance = 0;
    TestBoxInBand(box, origin, l1, l2, &distance);
  }
  if (nB >= 2) {
    FPoint segment[2] = {b[0], b[1]};
    const int16_t clip = ClipSegmentToOutline(nA, a.data(), segment);
    if (clip < 0 || clip > 4) Fault("a clip result outside 0 .. 4");
  }
  std::vector<FPoint> common;
  CollectOverlapPoints(nA, a.data(), nB, b.data(), &common);
  float depth = 0;
  MeasureOverlapDepth(direction, nA, a.data(), nB, b.data(), &depth);
  if (data[1] & 8) MeasureOverlapDepth(static_cast<int16_t>(data[1]), nA, a.data(), nB, b.data(), &depth);
  if (nB >= 4) {
    BandRuns runs;
    const FPoint q[4] = {b[0], b[1], b[2], b[3]};
    SplitOutlineByBand(a.data(), nA, q, &runs);
    if ((runs.runs == 0) != (!runs.points && !runs.counts)) Fault("band runs and arrays disagree");
    long total = 0;
    for (int r = 0; r < runs.runs; ++r) {
      if (runs.counts.get()[r] < 1) Fault("an empty band run");
      total += runs.counts.get()[r];
    }
    if (total > 2L * nA) Fault("more band points than the outline can give");
  }
  SubtractResult left;
  const int16_t code = SubtractOutline(a.data(), nA, b.data(), nB, &left);
  if (code < -2 || code > 1) Fault("a subtraction code outside -2 .. 1");
  size_t points = 0;
  for (int16_t c : left.counts) points += size_t(c);
  if (code >= 0 && points != left.points.size()) Fault("outline counts that do not add up");
  return 0;
}
