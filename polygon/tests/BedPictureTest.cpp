// A bed of the sample patterns' pieces on fabric 150 wide, drawn to
// pictures/polygon_bed_frontiers.png with its box staircase (blue), its outline
// frontier (red) and the no-fit traces (green) of one more piece round that frontier;
// the pieces are black, the selvedges grey. The test checks what the picture shows:
// the staircase and the frontier stand right of every piece, and every trace point is
// a place where the extra piece touches a frontier vertex.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "OutlineKit.h"
#include "SampleOutlines.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "platform/gdi/DrawDevice.h"
#include "polygon/FrontierBoxes.h"
#include "polygon/FrontierOutline.h"
#include "polygon/tests/FrontierTestKit.h"

namespace {

constexpr float kWidth = 150;
constexpr float kGap = 0.3f;
constexpr float kSpacing = 0.2f;  // between neighbouring pieces: narrower than the gap, so closed

// Turned by 90 degrees (still counter-clockwise) when taller than wide, so the
// piece's length runs along the fabric, then moved to put its box's corner at (x, y).
Outline Lay(Outline o, float x, float y) {
  std::vector<float> box = BoundsOf(o);
  if (box[3] - box[1] > box[2] - box[0]) {
    for (FPoint& p : o) p = {-p.y, p.x};
    box = BoundsOf(o);
  }
  for (FPoint& p : o) p.x += x - box[0], p.y += y - box[1];
  return o;
}

double SegmentDistance(FPoint p, FPoint a, FPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
  double t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double DistanceToBoundary(FPoint p, const Outline& o) {
  double best = 1e30;
  for (size_t i = 0; i + 1 < o.size(); ++i) best = std::min(best, SegmentDistance(p, o[i], o[i + 1]));
  return best;
}

// Even-odd, for a closed list.
bool Inside(FPoint p, const Outline& o) {
  bool in = false;
  for (size_t i = 0; i + 1 < o.size(); ++i) {
    const FPoint a = o[i], b = o[i + 1];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
  }
  return in;
}

// World centimetres onto the picture, y up.
struct Canvas {
  float scale, left, bottom;
  CRasterDevice device;
  Canvas(float length, float scale_) : scale(scale_), left(-10), bottom(-10),
      device(int((length + 20) * scale_), int((kWidth + 20) * scale_)) {}
  void Pixel(double x, double y, COLORREF c, int thick) {
    const int px = int(std::lround((x - left) * scale)), py = device.Height() - 1 - int(std::lround((y - bottom) * scale));
    for (int j = 0; j < thick; ++j)
      for (int i = 0; i < thick; ++i)
        if (px + i >= 0 && py + j >= 0 && px + i < device.Width() && py + j < device.Height())
          device.SetPixel(px + i, py + j, c);
  }
  void Line(FPoint a, FPoint b, COLORREF c, int thick) {
    // Stop at the picture's right edge: the frontier's far points stand at x = 10000.
    const float right = left + device.Width() / scale;
    if (a.x > right && b.x > right) return;
    if (b.x > right) b = {right, a.y + (b.y - a.y) * (right - a.x) / (b.x - a.x)};
    if (a.x > right) a = {right, b.y + (a.y - b.y) * (right - b.x) / (a.x - b.x)};
    const int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) * scale * 2));
    for (int k = 0; k <= steps; ++k)
      Pixel(a.x + (b.x - a.x) * k / double(steps), a.y + (b.y - a.y) * k / double(steps), c, thick);
  }
  void Polyline(const Outline& o, COLORREF c, int thick) {
    for (size_t i = 0; i + 1 < o.size(); ++i) Line(o[i], o[i + 1], c, thick);
  }
};

TEST(BedPicture, FrontiersAndNoFitTracesOfASampleBed) {
  const auto samples = LoadAllSampleOutlines(VK_TEST_PROGRAM_DIR);
  ASSERT_FALSE(samples.empty()) << "the sample patterns did not load";
  // One size of each piece: the outlines come size by size per pattern piece.
  std::vector<Outline> chosen;
  for (size_t i = 2; i < samples.size(); i += 5) chosen.push_back(samples[i]);
  ASSERT_GE(chosen.size(), 3u);
  // The piece whose no-fit traces are drawn: the smallest, so its traces stay readable.
  Outline extra = samples[0];
  const auto boxArea = [](const Outline& o) {
    const std::vector<float> b = BoundsOf(o);
    return (b[2] - b[0]) * (b[3] - b[1]);
  };
  for (const Outline& o : samples)
    if (boxArea(o) < boxArea(extra)) extra = o;

  // Laid in columns from the fabric's start, each column filled upwards.
  CMarkerFile file;
  file.CreateLayers(1, kWidth, 1000);
  CMarkerLayer& layer = *file.GetLayer(0);
  std::vector<Outline> bed;
  float x = 0, y = 0, columnRight = 0;
  for (const Outline& o : chosen) {
    Outline laid = Lay(o, x, y);
    std::vector<float> box = BoundsOf(laid);
    if (box[3] > kWidth) {
      x = columnRight + kSpacing, y = 0;
      laid = Lay(o, x, y);
      box = BoundsOf(laid);
    }
    ASSERT_LE(box[3], kWidth) << "a piece wider than the fabric";
    y = box[3] + kSpacing;
    columnRight = std::max(columnRight, box[2]);
    AddBedPiece(layer, laid, int32_t(bed.size() + 1));
    bed.push_back(laid);
  }

  std::vector<FPoint> boxes, frontier;
  ASSERT_EQ(BuildBoxFrontier(file, 1, nullptr, &boxes), 0);
  ASSERT_EQ(BuildOutlineFrontier(layer, 1, nullptr, kGap, &frontier), 0);
  ASSERT_GE(frontier.size(), 5u);
  const std::vector<Outline> traces = NoFitTraces(frontier, extra, 0);
  EXPECT_FALSE(traces.empty());

  // Every box lies left of the staircase in each band the box reaches into.
  for (const Outline& piece : bed) {
    const std::vector<float> box = BoundsOf(piece);
    for (size_t s = 1; s + 2 < boxes.size(); s += 2) {
      const float top = boxes[s].y, bottom = boxes[s + 1].y;
      if (std::min(top, box[3]) - std::max(bottom, box[1]) > 0)
        EXPECT_GE(boxes[s].x, box[2] - 1e-3f) << "step at y " << bottom << " to " << top;
    }
  }
  // No piece point reaches into the free fabric beyond the gap.
  for (const Outline& piece : bed)
    for (const FPoint& p : piece)
      if (Inside(p, frontier)) EXPECT_LE(DistanceToBoundary(p, frontier), kGap + 1e-3) << p.x << " " << p.y;
  // Every trace point puts the extra piece's reference vertex where the piece touches
  // one of the frontier's vertices.
  for (const Outline& trace : traces)
    for (const FPoint& at : trace) {
      Outline moved = extra;
      const FPoint shift{at.x - extra[0].x, at.y - extra[0].y};
      for (FPoint& p : moved) p.x += shift.x, p.y += shift.y;
      double nearest = 1e30;
      for (const FPoint& v : frontier) nearest = std::min(nearest, DistanceToBoundary(v, moved));
      EXPECT_LE(nearest, 0.01) << "trace point " << at.x << " " << at.y;
    }

  std::vector<float> reach = BoundsOf(bed.front());
  for (const Outline& piece : bed) reach[2] = std::max(reach[2], BoundsOf(piece)[2]);
  Canvas canvas(reach[2] + 80, 5);
  canvas.Line({-10, 0}, {reach[2] + 70, 0}, RGB(160, 160, 160), 1);
  canvas.Line({-10, kWidth}, {reach[2] + 70, kWidth}, RGB(160, 160, 160), 1);
  // The frontiers broad underneath, so that the pieces' outlines show on top of them.
  canvas.Polyline(boxes, RGB(40, 80, 230), 3);
  canvas.Polyline(frontier, RGB(220, 30, 30), 3);
  for (const Outline& trace : traces) canvas.Polyline(trace, RGB(0, 160, 0), 1);
  for (const Outline& piece : bed) canvas.Polyline(piece, RGB(0, 0, 0), 1);
  std::filesystem::create_directories("pictures");
  ASSERT_TRUE(canvas.device.WritePng((std::filesystem::current_path() / "pictures" / "polygon_bed_frontiers.png").string()));
}

}  // namespace
