// libFuzzer entry for the DXF import dialog's settings file ("$$DxfImport2"): any
// bytes parse without a crash; a block that reads is written as version 2 and must
// read back to the same settings and the same bytes again.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/ByteSpan.h"
#include "convert/DxfImportSettings.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "dxf_import_settings_fuzz: %s\n", what);
  std::abort();
}

bool SameBits(const DxfImportSettings& a, const DxfImportSettings& b) {
  const std::vector<uint8_t> x = DxfImportSettingsBytes(a), y = DxfImportSettingsBytes(b);
  return x == y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CByteReader reader(data, size);
  DxfImportSettings read;
  const bool ok = ParseDxfImportSettings(reader, read);
  if (!ok) {
    if (reader.Ok()) Fault("a refused block without an error");
    if (!SameBits(read, DxfImportSettings{})) Fault("a refused block that is not the defaults");
    return 0;
  }
  const std::vector<uint8_t> bytes = DxfImportSettingsBytes(read);
  if (bytes.size() != kDxfImport2BytesV2) Fault("a written block that is not 26 bytes");
  CByteReader again(bytes);
  DxfImportSettings back;
  if (!ParseDxfImportSettings(again, back)) Fault("a written block that does not read");
  // Compared as bytes: a split angle that is not a number is kept bit for bit.
  if (DxfImportSettingsBytes(back) != bytes) Fault("a block that does not write the same bytes again");
  return 0;
}
