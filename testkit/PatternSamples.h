// TestPattern: a pattern container that tests, fuzz seeds and benchmarks fill through
// its own element and layer arrays, as the editing operations do; and sample lines.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

// Its users fill and inspect elements, layers and their pieces: the headers come along.
#include "base/Memory.h"
#include "pattern/Element.h"
#include "pattern/Layer.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"

class TestPattern : public CPatternData {
 public:
  // An instance of element `number` in the piece, on the layer, holding `shape`; the
  // element, the layer and its piece are made when missing.
  CPieceElement* Place(int32_t number, int32_t pieceId, int32_t layer, const CShape& shape);
  // The same with the geometry (and link) of `geom`, coloured and named after the
  // element ("e<number>") and drawn with the piece id as its pen width.
  CPieceElement* Place(int32_t number, int32_t pieceId, int32_t layer, const CShapeGeom& geom);
  // The same with a primitive of `type` made from its points and second array.
  CPieceElement* Place(int32_t number, int32_t pieceId, int32_t layer, int16_t type,
                       const float* points, const void* second);

  // Point `number` of the piece at (x, y) on the layer, attached to `element`.
  int32_t Point(int32_t pieceId, int32_t number, float x, float y, int32_t layer, int32_t element);

  // The layer `number`, made when missing.
  CLayer& Layer(int32_t number);

  CLabeledTable& SizeTable() { return GetSizeTable(); }
};

// The bytes the pattern's stream writer gives; "<failed>" when it answers nonzero.
std::string PatternStreamBytes(CPatternData& data);

// A line primitive from (x1, y1) to (x2, y2), and the empty primitive.
std::unique_ptr<CShapeGeom> LineGeom(float x1, float y1, float x2, float y2);
std::unique_ptr<CShapeGeom> EmptyGeom();
