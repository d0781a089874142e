// libFuzzer entry for the construction records of a step's stream, as pattern files
// store them: a list of entries (a 16-bit type code, then the record). Each record
// that reads is written again and must read back to the same bytes; its clone writes
// the same bytes; it is evaluated over a small pattern. A bad entry ends the list
// with an error that names its field. Never a crash, a hang or a huge allocation.
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/ByteSpan.h"
#include "base/SysAttr.h"
#include "formula/ConstructionRecord.h"
#include "fuzz/FormulaFuzzPattern.h"
#include "geometry/GeometryEngine.h"

namespace {

constexpr const char* kTarget = "records_fuzz";
constexpr int kMaxEntries = 256;  // entries of one input looked at

bool SameBytes(const CByteWriter& a, const CByteWriter& b) {
  return a.Size() == b.Size() && (a.Size() == 0 || std::memcmp(a.Data(), b.Data(), a.Size()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const FormulaFuzzPattern& pattern = GetFormulaFuzzPattern();
  CByteReader reader(data, size);
  for (int n = 0; n < kMaxEntries && !reader.AtEnd(); ++n) {
    const size_t start = reader.Offset();
    std::unique_ptr<CConstructionRecord> record = ReadConstructionRecord(reader, 220);
    if (record == nullptr) {
      if (reader.Ok()) FormulaFuzzFault(kTarget, "a refused record without an error");
      if (reader.Error().field == nullptr || reader.Error().field[0] == 0) FormulaFuzzFault(kTarget, "an error without its field");
      break;
    }
    if (reader.Offset() <= start) FormulaFuzzFault(kTarget, "a record that took no bytes");
    CByteWriter first;
    if (WriteConstructionRecord(first, *record) != 0) FormulaFuzzFault(kTarget, "a record that does not write");
    CByteReader again(first.Bytes());
    std::unique_ptr<CConstructionRecord> back = ReadConstructionRecord(again, 220);
    if (back == nullptr || !again.AtEnd()) FormulaFuzzFault(kTarget, "a written record that does not read back");
    CByteWriter second;
    WriteConstructionRecord(second, *back);
    if (!SameBytes(first, second)) FormulaFuzzFault(kTarget, "a record that writes other bytes once read back");
    CByteWriter cloned;
    WriteConstructionRecord(cloned, *record->Clone());
    if (!SameBytes(first, cloned)) FormulaFuzzFault(kTarget, "a clone that writes other bytes");
    CPoolScope scope(g_geometry);
    for (int32_t piece : pattern.sizes) {
      g_drawState.SetCurrentSize(static_cast<int16_t>(piece));
      record->Evaluate(pattern.context);
    }
    g_drawState.SetCurrentSize(static_cast<int16_t>(pattern.sizes[0]));
  }
  return 0;
}
