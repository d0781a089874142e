// Beds for the placement engine's tests: a layer of a document with pieces of given
// outlines added on a bed, and small outline helpers.
#pragma once
#include <initializer_list>
#include <memory>
#include <vector>

#include "base/FPoint.h"
#include "marker/MarkerFile.h"
#include "marker/PlacedPieceList.h"

class CMarkerLayer;
class CPlacedPiece;

using Outline = std::vector<FPoint>;

// A counter-clockwise axis-parallel rectangle, closed.
Outline Box(float x0, float y0, float x1, float y1);
Outline Moved(Outline o, float dx, float dy);
// xmin, ymin, xmax, ymax of the points.
void BoxOf(const Outline& o, float box[4]);

// No limit lines, as the tools pass them when the view shows none.
constexpr float kNoLines[3] = {-1, -1, -1};

// The pieces in order, as a tool's selection holds them.
struct Selection : CPlacedPieceList {
  Selection(std::initializer_list<CPlacedPiece*> pieces) {
    for (CPlacedPiece* p : pieces) Append(p);
  }
};

// A placed piece with the outline (closed) added to the layer on `bed`.
CPlacedPiece* AddPlacedPiece(CMarkerLayer& layer, const Outline& outline, int bed, int serial);

// A document with one layer of the given width and length (rectangular fabric).
class TestBed {
 public:
  TestBed(float width, float length);
  CMarkerLayer& Layer() { return *m_layer; }
  CMarkerFile* File() { return &m_file; }
  // A placed piece with the outline (closed) on `bed`.
  CPlacedPiece* Add(const Outline& outline, int bed = 1);
  // The layer's fabric outline.
  Outline Fabric() const;

 private:
  CMarkerFile m_file;
  CMarkerLayer* m_layer = nullptr;
  int m_serial = 0;
};
