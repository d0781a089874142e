// libFuzzer entry for the exchange settings records ("$$14505.par", the DXF export
// record, and "$$14504.par", the plotter-file import record) over any bytes: a whole
// record writes back to the bytes it was read from, a short one keeps the defaults of
// the fields it lacks, and no field is read past the end.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/settings/ExchangeRecords.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "exchange_records_fuzz: %s\n", what);
  std::abort();
}

int16_t Word(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DxfExportRecord r;
  const bool read = ParseDxfRecord(data, size, &r);
  if (read != (size >= 2)) Fault("a record read without a whole field, or refused with one");
  const DxfExportRecord defaults;
  const int16_t got[] = {r.arrowType, r.notchType, r.customNotchSize, r.attributeTexts, r.annotationTexts, r.density};
  const int16_t plain[] = {defaults.arrowType,       defaults.notchType,       defaults.customNotchSize,
                           defaults.attributeTexts,  defaults.annotationTexts, defaults.density};
  for (size_t i = 0; i < 6; ++i) {
    const int16_t want = 2 * i + 2 <= size ? Word(data + 2 * i) : plain[i];
    if (got[i] != want) Fault("a field other than its bytes or its default");
  }
  if (size >= kDxfRecordBytes) {
    uint8_t back[kDxfRecordBytes];
    StoreDxfRecord(r, back);
    if (std::memcmp(back, data, kDxfRecordBytes) != 0) Fault("a whole record writes other bytes");
  }
  int16_t fields[kPltRecordFields];
  ParsePltRecord(data, size, fields);
  for (size_t i = 0; i < static_cast<size_t>(kPltRecordFields); ++i) {
    const int16_t want = 2 * i + 2 <= size ? Word(data + 2 * i) : 0;
    if (fields[i] != want) Fault("a plotter field other than its bytes or 0");
  }
  return 0;
}
