// A piece to cut: a copy of a placed piece with a rectangle of net lines (link kind 38)
// straddling the used end of a bed, added to the layer.
#pragma once
#include <memory>
#include <vector>

#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "pattern/Shape.h"

namespace vk_pexa_test {

// From end - half to end + half in x and y0 to y1 in y, where end is the used end of
// `bed` without the new piece (written to *end); no region gaps; the next serial number.
inline CPlacedPiece* AddPieceAcrossBedEnd(CMarkerFile& file, CMarkerLayer& layer, const CPlacedPiece& model, int bed,
                                          float half, float y0, float y1, float* end) {
  auto owned = std::make_unique<CPlacedPiece>();
  CPlacedPiece* piece = owned.get();
  piece->CopyFrom(model);
  static_cast<CShapeGroup&>(*piece).Clear();
  const float noGaps[4] = {0, 0, 0, 0};
  piece->SetRegionBox(noGaps);
  piece->SetSerialNumber(file.GetLastSerialNumber() + 1);
  file.SetLastSerialNumber(piece->GetSerialNumber());
  layer.AddPiece(std::move(owned));
  *end = CLayerQueries(layer).GetBedLengthWithout(piece, bed);
  const float x0 = *end - half, x1 = *end + half;
  const float sides[4][4] = {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}};
  std::vector<uint8_t> link(LinkRec::kSize38, 0);
  for (const auto& side : sides) {
    auto s = std::make_unique<CShape>();
    s->SetGeometry(kGeomLine, side, nullptr);
    s->SetLink(kLinkAttach, link.data());
    piece->AddShape(std::move(s));
  }
  const FPoint outline[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  piece->SetOutline(5, outline);
  piece->SetOutline2(5, outline);
  const float box[4] = {x0, y0, x1, y1};
  piece->BuildGrainLine(*end, (y0 + y1) / 2, box);
  return piece;
}

}  // namespace vk_pexa_test
