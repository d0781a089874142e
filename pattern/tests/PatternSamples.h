// Test helper: a pattern container the tests fill through its own element and
// layer arrays, as the editing operations do.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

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
  // An instance of element `number` in the piece, on the layer, with the geometry
  // (and link) of `geom`; the element and the layer are made when missing.
  CPieceElement* Place(int32_t number, int32_t pieceId, int32_t layer, const CShapeGeom& geom) {
    CElement* element = FindElement(number);
    if (!element) {
      m_elements.push_back(std::make_unique<CElement>());
      element = m_elements.back().get();
      element->SetNumber(number);
    }
    CShape shape;
    float* points = nullptr;
    void* second = nullptr;
    if (geom.GetType() == kGeomEmpty) {
      shape.MakeEmpty();
    } else {
      EXPECT_EQ(geom.CopyPoints(&points, &second), 0);
      EXPECT_EQ(shape.SetGeometry(geom.GetType(), points, second), 0) << geom.GetType();
    }
    FreeMem(points);
    FreeMem(second);
    void* link = nullptr;
    const int16_t kind = geom.GetLink(&link);
    if (kind > 0) shape.SetLink(kind, link);
    FreeMem(link);
    shape.m_colour = number % 7;
    shape.m_penWidth = static_cast<int16_t>(pieceId);
    std::snprintf(shape.m_name, sizeof shape.m_name, "e%d", number);
    EXPECT_EQ(element->AddInstance(pieceId, layer, shape), 0);

    CLayer* found = FindLayer(layer);
    if (!found) {
      m_layers.push_back(std::make_unique<CLayer>());
      found = m_layers.back().get();
      found->SetNumber(layer);
    }
    found->CreatePiece(pieceId);
    CPieceElement* instance = element->FindInstance(pieceId);
    found->FindPiece(pieceId)->AddElement(instance);
    SetMaxElementNumber(number, 0);
    SetLayerCount(layer, 0);
    return instance;
  }

  int32_t Point(int32_t pieceId, int32_t number, float x, float y, int32_t layer, int32_t element) {
    GetPointTable().AddPoint(pieceId, layer, number, x, y);
    GetPointTable().RaiseHighestNumber(pieceId, number);
    GetPointTable().AttachObject(pieceId, number, element);
    return number;
  }

  CLabeledTable& SizeTable() { return m_sizeTable; }
};


// A line primitive from (x1, y1) to (x2, y2), and the empty primitive.
inline std::unique_ptr<CShapeGeom> LineGeom(float x1, float y1, float x2, float y2) {
  auto geom = CreateShapeGeom(kGeomLine);
  const float points[4] = {x1, y1, x2, y2};
  const int16_t count = 2;
  EXPECT_EQ(geom->SetPoints(points, &count), 0);
  return geom;
}

inline std::unique_ptr<CShapeGeom> EmptyGeom() { return CreateShapeGeom(kGeomEmpty); }
