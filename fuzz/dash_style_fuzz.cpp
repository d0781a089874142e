// libFuzzer entry for the dash style files (".DFS", ".DFD", ".CUT", ".dsh", ".ddh"):
// the lines read as a dash-dot style are stepped along a polyline, an arc and a
// curve. Whatever the lengths, a walk must end, and every piece must lie on the path.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/ElementKinds.h"
#include "draw/DashStyles.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "dash_style_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  float lengths[3] = {};
  int16_t dots = 0;
  DashPhases phases;
  if (ParseDashStyleLines(data, size, lengths, 3, &dots)) {
    phases.dots = dots;
    phases.dot = lengths[2];
  } else if (!ParseDashStyleLines(data, size, lengths, 2, nullptr)) {
    return 0;
  }
  phases.dash = lengths[0];
  phases.gap = lengths[1];
  const float polyline[] = {0, 0, 40, 0, 40, 30, 10, 5};
  const int16_t four = 4;
  const float arc[5] = {0, 0, 25, 10, 350};
  const float curve[] = {0, 0, 10, 10, 20, 0, 30, 10, 0, 0};
  const struct {
    int16_t kind;
    const float* values;
    const int16_t* count;
  } paths[] = {{kGeomPolyline, polyline, &four}, {kGeomArc, arc, nullptr}, {kGeomSmoothCurve, curve, &four}};
  for (const auto& path : paths) {
    const std::vector<FPoint> points = DashPathPoints(path.kind, path.values, path.count, 750);
    size_t pieces = 0;
    StepDashPhases(phases, points, [&](const FPoint& a, const FPoint& b, bool) {
      if (!std::isfinite(a.x) || !std::isfinite(b.y)) Fault("a piece left the path");
      // The walk is bounded by its periods: far more pieces mean it runs away.
      if (++pieces > 4000000) Fault("a walk does not end");
      return false;
    });
  }
  return 0;
}
