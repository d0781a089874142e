// libFuzzer entry for the material usage sheet's ".ust" files: any bytes are read
// within the sheet's limits; a refused file leaves the sheet empty with its reason,
// and an accepted one writes back to the very bytes it was read from, but for text
// counts below 0 (read as empty, written as 0) and any bytes after its last field.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "markerdialogs/UsageSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CUsageSheet sheet;
  std::string error;
  if (sheet.Read(data, size, &error) != 0) {
    if (!sheet.layers.empty() || error.empty()) std::abort();
    return 0;
  }
  if (sheet.layers.size() > static_cast<size_t>(CUsageSheet::kMaxLayers)) std::abort();
  for (const auto& layer : sheet.layers)
    if (!layer || layer->sections.size() > static_cast<size_t>(CUsageSheet::kMaxSections)) std::abort();
  std::vector<uint8_t> first, second;
  if (sheet.Write(first) != 0 || first.size() > size) std::abort();
  CUsageSheet again;
  if (again.Read(first.data(), first.size(), &error) != 0 || again.Write(second) != 0 || first != second) {
    std::fprintf(stderr, "usage_sheet_fuzz: written bytes do not read back: %s\n", error.c_str());
    std::abort();
  }
  return 0;
}
