// libFuzzer entry for the marker frame's bar layout file ("$$PexaBarState.par"): any
// bytes are read or refused with a field; what reads writes the same bytes back.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "programs/pexa/MainFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pexa::BarSizes sizes;
  SBarState state;
  CReadError error;
  if (!pexa::ReadBarLayout(data, size, &sizes, &state, &error)) {
    if (error.Ok() || error.field == nullptr || error.field[0] == '\0') {
      std::fprintf(stderr, "marker_bar_layout_fuzz: refused without a field\n");
      std::abort();
    }
    return 0;
  }
  const std::vector<uint8_t> again = pexa::WriteBarLayout(sizes, state);
  pexa::BarSizes sizes2;
  SBarState state2;
  if (!pexa::ReadBarLayout(again.data(), again.size(), &sizes2, &state2, nullptr)) std::abort();
  if (pexa::WriteBarLayout(sizes2, state2) != again) std::abort();
  return 0;
}
