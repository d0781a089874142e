// libFuzzer entry for the key test's analysis of a tablet record: any bytes (as a
// tablet streaming garbage sends them) give positions inside the record, fields of at
// most 31 characters made only of field characters, and a shown text of the record's
// length.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devices/TabletRecord.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "tablet_record_fuzz: %s\n", what);
  std::abort();
}

void CheckField(const CString& text, int start, int end, int length) {
  if (text.GetLength() > TabletRecordLayout::kFieldRoom) Fault("a field keeps more than 31 characters");
  if (start < -1 || end < start || (end >= 0 && end > length - 2)) Fault("a field lies outside the scanned record");
  for (int i = 0; i < text.GetLength(); ++i) {
    if (!std::strchr("+-0123456789ABCDEFabcdef", text[i])) Fault("a field holds a separator");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The page's record holds at most 128 bytes; longer input is cut as the page cuts it.
  const int length = static_cast<int>(size < 4096 ? size : 4096);
  uint8_t record[kMaxTabletRecord] = {};
  std::memcpy(record, data, std::min<size_t>(size, sizeof record));
  const TabletRecordLayout r = AnalyseTabletRecord(record, length);
  const int held = std::min(length, kMaxTabletRecord);
  if (r.length != held) Fault("length not cut to the record");
  CheckField(r.x, r.xStart, r.xEnd, held);
  CheckField(r.y, r.yStart, r.yEnd, held);
  CheckField(r.key, r.keyStart, r.keyEnd, held);
  if (ShowTabletRecord(record, length).GetLength() != held) Fault("shown record of another length");
  return 0;
}
