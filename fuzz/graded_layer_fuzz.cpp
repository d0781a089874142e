// libFuzzer entry for the graded-layer piece list ("$$GrdedLayer.par"): any bytes as
// the file. An accepted list holds exactly the ids its count names, each the bytes at
// its place; a refused one holds none.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "control/GradedLayerList.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "graded_layer_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CByteReader reader(data, size);
  std::vector<int32_t> ids;
  const bool ok = ParseGradedLayerList(reader, ids);
  if (!ok) {
    if (!ids.empty()) Fault("a refused list kept ids");
    return 0;
  }
  int32_t count = 0;
  std::memcpy(&count, data, 4);
  if (count < 1 || ids.size() != static_cast<size_t>(count) || 4 + ids.size() * 4 > size)
    Fault("the ids do not match the count and the bytes");
  for (size_t i = 0; i < ids.size(); ++i) {
    int32_t id = 0;
    std::memcpy(&id, data + 4 + i * 4, 4);
    if (id != ids[i]) Fault("an id differs from its bytes");
  }
  return 0;
}
