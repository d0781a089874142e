// libFuzzer entry for the fabric table's record file (".stf" of one fabric): any bytes
// are read whole or refused. A refused file names its fault (but for a negative name
// size, its own result) and leaves the row as it was; what reads must write, read
// back and write the same bytes.
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "markersetup/FabricRecord.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "fabric_record_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CFabricRecord row;
  row.SetName("Row");
  row.cells1 = {1.0f, 2.0f};
  const std::vector<uint8_t> before = BuildFabricRecordBytes(row);
  CReadError error;
  const int result = ParseFabricRecord(std::span<const uint8_t>(data, size), row, &error);
  if (result != kFabricFileOk) {
    if (result == kFabricFileFailed && error.Ok()) Fault("a refused record names no error");
    if (result != kFabricFileFailed && result != kFabricFileNegativeName) Fault("an unknown result");
    if (BuildFabricRecordBytes(row) != before) Fault("a refused record changed the row");
    return 0;
  }
  if (row.cells1.size() > size_t(kMaxFabricCells) || row.cells2.size() > size_t(kMaxFabricCells))
    Fault("more cells than the limit");
  const std::vector<uint8_t> first = BuildFabricRecordBytes(row);
  CFabricRecord second;
  if (ParseFabricRecord(first, second, &error) != kFabricFileOk) Fault("a written record does not read back");
  if (BuildFabricRecordBytes(second) != first) Fault("a record read back writes other bytes");
  return 0;
}
