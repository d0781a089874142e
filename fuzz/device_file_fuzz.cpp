// libFuzzer entry for the device file (Device.drv) reader. A refused block must name
// its fault and leave the manager as it was; a block that loads must store, load again
// and store the same bytes, and every record the manager then holds must be usable.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "devices/DevManager.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "device_file_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CDevManager manager;
  manager.AddPlotter(new CPlotter);
  CReadError error;
  if (!manager.LoadBlock(data, size, &error)) {
    if (error.Ok()) Fault("a refused block names no fault");
    if (manager.GetPlotterCount() != 1) Fault("a refused block changed the manager");
    return 0;
  }
  if (manager.GetPlotterCount() > CDevManager::kMaxRecords || manager.GetDigitizerCount() > CDevManager::kMaxRecords)
    Fault("more records than the block holds");
  for (int k = 0; k < 2; ++k) {
    manager.SelectPlotterKind(static_cast<int16_t>(k));
    manager.GetCurrentPlotter();
  }
  manager.GetCurrentDigitizer();
  for (int i = 0; i < manager.GetUserPlotterCount(); ++i) manager.GetUserPlotter(i);
  const std::vector<uint8_t> first = manager.StoreBlock();
  CDevManager again;
  if (!again.LoadBlock(first.data(), first.size())) Fault("a stored block is refused");
  if (again.StoreBlock() != first) Fault("store, load and store differ");
  return 0;
}
