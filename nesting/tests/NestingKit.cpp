/*
 * Builds small one-layer markers for the nesting tests and measures outlines. TestBed owns the
 * document and keeps a plain pointer to its layer; its Add numbers the pieces and leaves the
 * building to AddPlacedPiece, which hands each one to the layer. Outlines are closed, the first
 * point repeated at the end.
 */
#include "nesting/tests/NestingKit.h"

#include <algorithm>

#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"

Outline Box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}; }

Outline Moved(Outline o, float dx, float dy) {
  for (FPoint& p : o) p = FPoint{p.x + dx, p.y + dy};
  return o;
}

void BoxOf(const Outline& o, float box[4]) {
  // Starts from the first point, so the outline must not be empty.
  box[0] = box[2] = o[0].x;
  box[1] = box[3] = o[0].y;
  for (const FPoint& p : o) {
    box[0] = std::min(box[0], p.x);
    box[1] = std::min(box[1], p.y);
    box[2] = std::max(box[2], p.x);
    box[3] = std::max(box[3], p.y);
  }
}

TestBed::TestBed(float width, float length) {
  m_file.CreateLayers(1, width, length);
  m_layer = m_file.GetLayer(0);
}

CPlacedPiece* TestBed::Add(const Outline& outline, int bed) {
  return AddPlacedPiece(*m_layer, outline, bed, ++m_serial);
}

CPlacedPiece* AddPlacedPiece(CMarkerLayer& layer, const Outline& outline, int bed, int serial) {
  auto piece = std::make_unique<CPlacedPiece>();
  piece->SetSerialNumber(serial);
  piece->SetBedNumber(bed);
  piece->SetSetNumber(1);
  piece->SetLayerNumber(1);
  piece->SetPlaced(true);
  piece->SetOutline(int(outline.size()), outline.data());
  // Taken before the move, which leaves the unique_ptr null.
  CPlacedPiece* raw = piece.get();
  layer.AddPiece(std::move(piece));
  return raw;
}

Outline TestBed::Fabric() const {
  FPoint points[5];
  int16_t count = 0;
  m_layer->Beds().GetFabricOutline(points, &count);
  return Outline(points, points + count);
}
