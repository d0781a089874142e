// libFuzzer entry for the frontiers of the polygon kernel: arbitrary point lists (any
// counts, NaN, infinities, repeated and collinear points) laid as pieces on a bed, fed
// to the fabric outline, the box relation, the box staircase and the outline frontier,
// and to single trace steps from an arbitrary state. Nothing may crash, hang or leak;
// a staircase that is still framed must come back framed.
//
// Bytes: 0 the gap choice, 1 the skew choice, 2 the start edge of a single step; then
// pieces, each a count byte and that many points of two raw floats (a short tail
// ends the input).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "polygon/FrontierBoxes.h"
#include "polygon/FrontierFabric.h"
#include "polygon/FrontierOutline.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "polygon_frontier_fuzz: %s\n", what);
  std::abort();
}

float ReadFloat(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, sizeof f);
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static const float kGaps[] = {0.3f, 0.2f, 0.0f, 5.0f, -1.0f, NAN, INFINITY};
  static const float kSkews[] = {90.0f, 45.0f, 135.0f, 89.999f, 0.0f, NAN};
  const float gap = kGaps[data[0] % (sizeof kGaps / sizeof kGaps[0])];
  const float skew = kSkews[data[1] % (sizeof kSkews / sizeof kSkews[0])];
  const int startEdge = int(data[2] % 5) - 1;

  std::vector<std::vector<FPoint>> pieces;
  size_t at = 3;
  while (at < size && pieces.size() < 12) {
    const size_t n = data[at++];
    std::vector<FPoint> outline;
    for (size_t i = 0; i < n && at + 8 <= size; ++i, at += 8) outline.push_back({ReadFloat(data + at), ReadFloat(data + at + 4)});
    pieces.push_back(std::move(outline));
  }

  FPoint fabric[5];
  int16_t count = 0;
  for (const auto& piece : pieces) {
    if (piece.size() < 2) continue;
    BuildFabricOutline(piece[0].x, piece[0].y, piece[1].x, fabric, &count);
    if (count != 5) Fault("a fabric outline without five points");
    const float a[4] = {piece[0].x, piece[0].y, piece[1].x, piece[1].y};
    const float b[4] = {piece[1].y, piece[0].x, piece[0].y, piece[1].x};
    const int16_t r = ClassifyBoxRelation(a, b);
    if (r < 0 || r > 2) Fault("a box relation out of range");
  }

  CMarkerFile file;
  file.CreateLayers(1, 150, 1000);
  CMarkerLayer* layer = file.GetLayer(0);
  layer->SetSkewAngle(skew);
  int32_t serial = 0;
  std::vector<FPoint> steps = {{0, 150}, {0, 0}};
  for (const auto& outline : pieces) {
    auto p = std::make_unique<CPlacedPiece>();
    p->SetSerialNumber(++serial);
    p->SetBedNumber(1);
    p->SetLayerNumber(1);
    p->SetPlaced(true);
    p->SetOutline(int(outline.size()), outline.data());
    float box[4];
    p->GetBoundingBox(box);
    MergeBoxIntoFrontier(box, &steps);
    if (steps.size() % 2 != 0) Fault("a staircase of an odd number of points");
    layer->AddPiece(std::move(p));
  }

  std::vector<FPoint> out;
  if (BuildBoxFrontier(file, 1, nullptr, &out) != 0) Fault("no box staircase for the current layer");
  if (out.size() < 4 || out.front().x != 10000 || out.back().x != 10000) Fault("a box staircase without its frame");

  BuildOutlineFrontier(*layer, 1, nullptr, gap, &out);

  for (int piece = -1; piece < int(pieces.size()); ++piece) {
    FrontierTraceState state;
    state.piece = piece;
    state.index = piece < 0 ? startEdge : startEdge * 7;
    if (piece >= 0 && !pieces[size_t(piece)].empty()) state.entry = pieces[size_t(piece)][0];
    const int16_t r = TraceFrontierStep(*layer, 1, nullptr, gap, &state, &out);
    if (r < -1 || r > 2) Fault("a step result out of range");
    if ((r == -1 || r == 2) && !out.empty()) Fault("a refused step with points");
  }
  return 0;
}
