// libFuzzer entry for the piece outline work of the marker: side gaps (ShrinkOutline,
// RemoveOutlineLoops) and notch cuts (CutNotches) on an outline and notch shapes made
// from the bytes. Nothing may crash or run without end; no result may pass the 830
// points an outline holds; an answer of 1 leaves the outline exactly as it was.
//
// Byte 0: bit 0 reads every value from one signed byte (quarters, so that points
// repeat, lie on common lines and edges cross), else from four bytes as a float (NaN
// and infinities included); bit 1 closes the outline by repeating its first point.
// Byte 1: the number of notch shapes (0 to 3). Then four gaps, then per notch its first
// and second kind (a byte each), position, direction, depth and width; the rest are
// the outline's points.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "markerfiles/NotchCuts.h"
#include "markerfiles/OutlineOffset.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "outline_work_fuzz: %s\n", what);
  std::abort();
}

struct Reader {
  const uint8_t* data;
  size_t size, at = 0;
  bool small;
  bool Has(size_t n) const { return at + n <= size; }
  float Value() {
    if (small) return Has(1) ? float(int8_t(data[at++])) / 4.0f : 0.0f;
    float v = 0;
    if (Has(4)) std::memcpy(&v, data + at, 4);
    at += 4;
    return v;
  }
  uint8_t Byte() { return Has(1) ? data[at++] : 0; }
};

// Compared as stored bytes: a NaN left in place is the same point.
bool Same(const CPointArray& a, const std::vector<FPoint>& b) {
  return size_t(a.GetSize()) == b.size() && (b.empty() || std::memcmp(a.GetData(), b.data(), b.size() * sizeof(FPoint)) == 0);
}

void CheckResult(const char* what, int result, const std::vector<FPoint>& before, const CPointArray& after) {
  if (result != 0 && result != 1) Fault("an answer other than 0 or 1");
  if (result == 1 && !Same(after, before)) Fault(what);
  if (!Same(after, before) && after.GetSize() > markerfiles::kMaxOutlinePoints) Fault("more than 830 points");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Reader r{data, size, 2, (data[0] & 1) != 0};
  const bool close = (data[0] & 2) != 0;
  const int notches = data[1] % 4;
  float gaps[4];
  for (float& g : gaps) g = r.Value();
  CShapeGroup shapes;
  for (int i = 0; i < notches; ++i) {
    uint8_t rec[Mark37Rec::kSize] = {};
    const int16_t set = 1, kind1 = int16_t(r.Byte() % 6), kind2 = int16_t(r.Byte() % 6);
    float v[8];
    for (float& x : v) x = r.Value();
    std::memcpy(rec, &set, 2);
    std::memcpy(rec + 2, &kind1, 2);
    std::memcpy(rec + 4, &kind2, 2);
    std::memcpy(rec + 16, v, 8);        // the second position
    std::memcpy(rec + 24, v + 2, 8);    // the first direction
    std::memcpy(rec + 32, v + 2, 8);    // the second direction
    std::memcpy(rec + 40, v + 4, 4);    // depths
    std::memcpy(rec + 44, v + 4, 4);
    std::memcpy(rec + 48, v + 5, 4);    // widths
    std::memcpy(rec + 52, v + 5, 4);
    auto shape = std::make_unique<CShape>();
    const float anchor[2] = {v[6], v[7]};
    if (shape->SetGeometry(kGeomTwoArmMark, anchor, rec) == 0) shapes.AddShape(std::move(shape));
  }
  std::vector<FPoint> outline;
  while (r.Has(r.small ? 2 : 8) && outline.size() < 1000) outline.push_back({r.Value(), r.Value()});
  if (close && !outline.empty()) outline.push_back(outline.front());
  CPointArray a;
  if (!outline.empty()) a.SetData(int(outline.size()), outline.data());

  CPointArray shrunk(a);
  CheckResult("a refused offset changed the outline", markerfiles::ShrinkOutline(shrunk, gaps), outline, shrunk);
  CPointArray traced(a);
  CheckResult("a refused trace changed the outline", markerfiles::RemoveOutlineLoops(traced), outline, traced);
  CPointArray cut(a);
  markerfiles::CutNotches(shapes, cut);
  if (outline.size() <= size_t(markerfiles::kMaxOutlinePoints) && cut.GetSize() > markerfiles::kMaxOutlinePoints)
    Fault("notch cuts passed 830 points");
  FPoint at;
  if (outline.size() >= 2) markerfiles::FindOutlineCrossing(outline.data(), int(outline.size()), outline[0], outline[1], &at);
  return 0;
}
