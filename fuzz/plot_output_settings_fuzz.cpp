// libFuzzer entry for the plot output settings ("$$14605.par", the marker's
// "$$14606.par"): any bytes as the file. A file the reader takes writes back its
// record bit for bit (the bytes after the record aside); one it refuses gives the
// defaults.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/PlotOutputSettings.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "plot_output_settings_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PlotOutputSettings s;
  if (!ParsePlotOutputSettings(data, size, &s)) {
    const PlotOutputSettings defaults;
    if (s.pageList != defaults.pageList || s.copies != defaults.copies || s.dashLines != defaults.dashLines ||
        s.plotterName[0] != '\0' || std::memcmp(&s.scale, &defaults.scale, sizeof s.scale) != 0)
      Fault("a refused file left other values than the defaults");
    return 0;
  }
  if (s.pageList.size() > PlotOutputSettings::kPageListLimit) Fault("a page list beyond the limit was taken");
  const CByteWriter out = StorePlotOutputSettings(s);
  if (out.Size() != PlotOutputSettings::kFixedBytes + s.pageList.size() || out.Size() > size ||
      std::memcmp(out.Data(), data, out.Size()) != 0)
    Fault("the record writes other bytes than it was read from");
  return 0;
}
