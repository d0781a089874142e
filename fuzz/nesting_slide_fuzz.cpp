// libFuzzer entry for the placement engine, which takes its outlines from marker files:
// a bed of up to four pieces of any points (NaN, infinities, repeated, open or
// closed), a moved outline, limit lines and a push go to the collision test, the
// problem pieces of the bed, the narrowed fabric and the slide; none may crash, hang or
// leak, and a refused slide leaves the outline as it was.
// Byte 0: the piece count (0..4) and bit 3 a parallelogram fabric; byte 1: the steps
// (1 or 2); byte 2: each piece's point count (up to 24) in turn below, then the moved
// outline's; the rest: floats of the width, length, skew angle, three horizontal and
// one vertical limit lines, push start and target, then the points.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "draw/ViewTransform.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "nesting/CollisionTest.h"
#include "nesting/SlideToContact.h"

namespace {

constexpr int kMostPoints = 24;

struct Bytes {
  const uint8_t* data;
  size_t size;
  uint8_t Byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  float Float() {
    float f = 0;
    if (size >= sizeof f) {
      std::memcpy(&f, data, sizeof f);
      data += sizeof f;
      size -= sizeof f;
    }
    return f;
  }
  std::vector<FPoint> Points(int count) {
    std::vector<FPoint> points;
    for (int i = 0; i < count && size >= sizeof(FPoint); ++i) points.push_back(FPoint{Float(), Float()});
    if (!points.empty()) points.push_back(points.front());
    return points;
  }
};

// A fabric size the layer can hold: finite and within the longest marker.
float Clamp(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  Bytes in{data, size};
  const uint8_t flags = in.Byte();
  const int pieces = flags % 5;
  const int steps = 1 + in.Byte() % 2;
  const uint8_t counts = in.Byte();
  CMarkerFile file;
  file.CreateLayers(1, Clamp(in.Float(), 1, 500), Clamp(in.Float(), 1, 10000));
  CMarkerLayer& layer = *file.GetLayer(0);
  if (flags & 8) {
    layer.SetFabricShape(1);
    layer.SetSkewAngle(Clamp(in.Float(), 10, 170));
  }
  float horizontal[3] = {in.Float(), in.Float(), in.Float()};
  const float vertical = in.Float();
  const FPoint start{in.Float(), in.Float()}, target{in.Float(), in.Float()};
  for (int k = 0; k < pieces; ++k) {
    auto piece = std::make_unique<CPlacedPiece>();
    const std::vector<FPoint> outline = in.Points(1 + (counts >> (k % 4)) % kMostPoints);
    piece->SetSerialNumber(k + 1);
    piece->SetBedNumber(1);
    piece->SetPlaced(true);
    piece->SetOutline(int(outline.size()), outline.data());
    layer.AddPiece(std::move(piece));
  }
  std::vector<FPoint> moved = in.Points(1 + counts % kMostPoints);
  if (moved.size() < 2) return 0;
  float box[4];
  PointRunBox(moved.data(), moved.size(), box);

  CPlacedPieceList onFabric, found;
  nesting::GetPiecesOnFabric(layer, 1, &onFabric);
  FPoint fabric[5];
  int16_t fabricCount = 0;
  layer.Beds().GetFabricOutline(fabric, &fabricCount);
  for (int16_t mode : {0, 1})
    nesting::TestPieceCollision(mode, onFabric, moved.data(), int(moved.size()), box, fabric, fabricCount, nullptr,
                                &found);
  nesting::CollectOverlappingPieces(layer, 1, layer.GetPieces(), &found);
  nesting::NarrowFabricOutline(layer, horizontal, vertical, 1, FPoint{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2},
                               fabric);
  CViewTransform view;
  const std::vector<FPoint> before = moved;
  if (nesting::SlidePieceToContact(view, layer, 1, steps, moved.data(), int(moved.size()), box, fabric, fabricCount,
                                   start, target, nullptr, nullptr, false) != nesting::kSlideMoved &&
      std::memcmp(before.data(), moved.data(), before.size() * sizeof(FPoint)) != 0)
    __builtin_trap();
  return 0;
}
