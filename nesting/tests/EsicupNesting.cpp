/*
 * Turns a layout into a bed of scaled pieces waiting off the fabric, then runs the engine over
 * that bed and measures what it reached. LoadInstance fills the before and pieces lists in step,
 * so one index means the same piece in both. NestInstance dereferences the bed, so it needs an
 * instance loaded from a layout with pieces and a positive width.
 */
#include "nesting/tests/EsicupNesting.h"

#include <algorithm>
#include <cmath>

#include "base/GeomKernel.h"
#include "devices/MarkerDrawing.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "nesting/NestRun.h"

NestedInstance LoadInstance(const std::string& xmlPath) { return LoadInstance(ReadLayout(xmlPath)); }

NestedInstance LoadInstance(const Layout& layout) {
  NestedInstance n;
  if (layout.pieces.empty() || !(layout.width > 0)) return n;
  const float scale = kBoardHeight / layout.width;
  n.bed = std::make_unique<TestBed>(kBoardHeight, 9000);
  float x = 12000;  // waiting beside the fabric
  for (const Outline& published : layout.pieces) {
    Outline o = published;
    for (FPoint& p : o) p.x *= scale, p.y *= scale;
    float box[4];
    BoxOf(o, box);
    // Brings the piece's left edge to x and its lowest point to 0, so a piece 30 wide set at 12000
    // sends the next one to 12040.
    for (FPoint& p : o) p.x += x - box[0], p.y -= box[1];
    BoxOf(o, box);
    x = box[2] + 10;
    CPlacedPiece* piece = n.bed->Add(o, 0);
    piece->BuildGrainLine((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, box);
    n.before.push_back(o);
    n.pieces.push_back(piece);
  }
  return n;
}

void NestInstance(NestedInstance& n, const PieceDrawParams* draw, int workers) {
  n.bed->Layer().CancelPending();
  nesting::LaidPieceReport laid;
  if (draw != nullptr) laid = [&](CPlacedPiece& piece) {
    CPlacedPieceList one;
    one.Append(&piece);
    DrawPlacedPieces(*draw, n.bed->File(), one);
  };
  nesting::RunInternalNesting(laid, *n.bed->File(), 1, n.bed->Layer(), 1, workers);
  n.laid = 0;
  n.usedLength = 0;
  double area = 0;
  for (CPlacedPiece* p : n.pieces) {
    if (p->GetBedNumber() != 1) continue;
    ++n.laid;
    const Outline o = nesting::EngineOutline(*p);
    float box[4];
    BoxOf(o, box);
    n.usedLength = std::max(n.usedLength, box[2]);
    float a = 0;
    int orientation = 0;
    CalcPolygonArea(o.data(), static_cast<int>(o.size()), &a, &orientation);
    area += a;
  }
  // An area of 36000 over a length of 300 gives 36000 / (300 * 150) = 0.8.
  n.utilization = n.usedLength > 0 ? static_cast<float>(area / (double(n.usedLength) * kBoardHeight)) : 0;
}
