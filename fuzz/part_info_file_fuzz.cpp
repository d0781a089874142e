// libFuzzer entry for the part information file reader. Whatever reads as a sheet
// must write, and the written bytes must read back and write again to the same bytes;
// a file that does not read leaves the sheet empty.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/ByteSpan.h"
#include "dialogs/partinfo/PartInfo.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "part_info_file_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CPartInfoSheet sheet;
  CReadError error;
  if (ReadPartInfoBytes(data, size, sheet, &error) != 0) {
    if (sheet.GroupCount() != 0 || !sheet.m_name.IsEmpty()) Fault("a failed read left a partial sheet");
    if (error.Ok()) Fault("a failed read does not say where");
    return 0;
  }
  const std::vector<uint8_t> first = PartInfoBytes(sheet);
  if (first.empty()) Fault("a sheet that was read cannot be written");
  CPartInfoSheet again;
  if (ReadPartInfoBytes(first.data(), first.size(), again) != 0) Fault("a written sheet does not read back");
  if (PartInfoBytes(again) != first) Fault("a written sheet reads back to other bytes");
  return 0;
}
