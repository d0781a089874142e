// libFuzzer entry for curve files: the first byte picks the layout (".crv" or ".crb"),
// the rest is the file. Any bytes read without a crash or an unbounded allocation;
// a family that reads writes back to the bytes it was read from (up to the end of its
// last curve; a ".crb" header's point count gives way to its curves' own) and reads
// again to the same family.
#include <cstdio>
#include <cstdlib>

#include "formula/CurveSet.h"

namespace {
[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "curve_file_fuzz: %s\n", what);
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int type = (data[0] & 1) != 0 ? kCurveFileCrb : kCurveFileCrv;
  CByteReader reader(data + 1, size - 1);
  CCurveSet set;
  if (set.ParseCurveFile(reader, type) != 0) {
    if (set.LastError().Ok()) Fault("refused without saying why");
    if (set.Stored().count != 0 || !set.Stored().curves.empty()) Fault("a refused file left curves");
    return 0;
  }
  const CCurveFamily& f = set.Stored();
  if (static_cast<int>(f.curves.size()) != f.count) Fault("curve count and curves differ");
  for (const auto& curve : f.curves)
    if (curve.size() != static_cast<size_t>(f.points) + 1) Fault("a curve of another length");
  CByteWriter w;
  set.SerializeCurveFile(w, type);
  if (w.Size() != reader.Offset()) Fault("the family does not write back to its size");
  for (size_t i = 0; i < w.Size(); ++i) {
    const bool headerCount = type == kCurveFileCrb && f.count > 0 && (i == 2 || i == 3);
    if (!headerCount && w.Data()[i] != data[1 + i]) Fault("the family does not write back to its bytes");
  }
  CByteReader again(w.Data(), w.Size());
  CCurveSet second;
  if (second.ParseCurveFile(again, type) != 0 || second.Stored().count != f.count) Fault("a written family does not read");
  return 0;
}
