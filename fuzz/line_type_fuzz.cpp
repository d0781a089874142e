// libFuzzer entry for the line-type file reader (".lin"). A refused file names its
// fault; a file that reads must write, read back and write the same bytes, and be
// walked along a path with corners and plotted within bounds.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "draw/LineType.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "line_type_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CLineTypeItem first;
  CReadError error;
  if (first.ReadBytes(std::span<const uint8_t>(data, size), &error) != 0) {
    if (error.Ok()) Fault("a refused line type names no error");
    if (first.GetPrimitiveCount() != 0) Fault("a refused line type keeps primitives");
    return 0;
  }
  if (first.GetPeriod() < CLineTypeItem::kShortestPeriod) Fault("a line type without a period was taken");
  const std::vector<uint8_t> bytes = first.ToBytes();
  CLineTypeItem second;
  if (second.ReadBytes(bytes, &error) != 0) Fault("a written line type does not read back");
  if (second.ToBytes() != bytes) Fault("a line type read back writes other bytes");
  // Every part of every cell along a path with corners, a curve and an arc.
  const float poly[8] = {0, 0, 7, 0, 7, 5, 2, 9};
  const int16_t four = 4;
  CPrimitiveArray out;
  second.PlotAlongPath(false, 8, poly, &four, out);
  const float curve[8] = {0, 0, 3, 4, 6, -2, 0, 0};
  const int16_t three = 3;
  second.PlotAlongPath(true, 7, curve, &three, out);
  const float arc[5] = {0, 0, 5, 10, 300};
  second.PlotAlongPath(false, 3, arc, nullptr, out);
  for (const COutputPrimitive& p : out)
    if (p.Count() < 0 || p.Count() > 32) Fault("a primitive holds more than its record");
  second.FitToBox(3, 1);
  float box[4];
  second.GetMotifBounds(box);
  return 0;
}
