// libFuzzer entry for line definitions (".ldf": one 352-byte dash table, as the
// line-style library saves it). A file shorter than the table is refused, as the
// reader refuses it; a table the shape record cannot store is refused; any other is
// plotted along a polyline, a curve and an arc with every primitive within its record.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "draw/DashPattern.h"
#include "draw/OutputPrimitive.h"
#include "base/ElementKinds.h"
#include "pattern/PrimRecords.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "line_definition_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < CDashPattern::kDataSize) return 0;
  uint8_t table[CDashPattern::kDataSize];
  std::memcpy(table, data, sizeof table);
  if (!StyleDataFits(kLineStyleDashTable, table)) return 0;
  CDashPattern pattern;
  pattern.SetData(table);
  const int count = pattern.GetComponentCount();
  if (count < 0 || count > CDashPattern::kMaxComponents) Fault("a component count beyond the table");
  CPrimitiveArray out;
  const float poly[8] = {0, 0, 7, 0, 7, 5, 2, 9};
  const int16_t four = 4;
  pattern.Plot(false, 8, poly, &four, out);
  const float curve[8] = {0, 0, 3, 4, 6, -2, 0, 0};
  const int16_t three = 3;
  pattern.Plot(true, 7, curve, &three, out);
  const float arc[5] = {0, 0, 5, 10, 300};
  pattern.Plot(false, 3, arc, nullptr, out);
  for (const COutputPrimitive& p : out)
    if (p.Count() < 0 || p.Count() > 32) Fault("a primitive holds more than its record");
  return 0;
}
