// TestPattern and the sample lines.
#include "testkit/PatternSamples.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/FileStream.h"
#include "base/Memory.h"
#include "pattern/Element.h"
#include "pattern/Layer.h"
#include "pattern/LayerPiece.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "testkit/KitFault.h"

// The other two overloads end here. The element holds the instance, and the layer's piece is given
// a pointer to that same instance, so both sides lead to one object.
CPieceElement* TestPattern::Place(int32_t number, int32_t pieceId, int32_t layer, const CShape& shape) {
  CElement* element = FindElement(number);
  if (!element) {
    auto made = std::make_unique<CElement>();
    element = made.get();
    element->SetNumber(number);
    AttachElement(std::move(made), -1);
  }
  KIT_CHECK(element->AddInstance(pieceId, layer, shape) == 0,
            "element " + std::to_string(number) + " refused its instance");
  // The layer must exist before its piece, and the piece before FindPiece, whose answer is used
  // without a null test. CreatePiece runs on every call, also when an earlier placement already
  // made the piece.
  CLayer& found = Layer(layer);
  found.CreatePiece(pieceId);
  CPieceElement* instance = element->FindInstance(pieceId);
  found.FindPiece(pieceId)->AddElement(instance);
  SetMaxElementNumber(number, 0);
  return instance;
}

CPieceElement* TestPattern::Place(int32_t number, int32_t pieceId, int32_t layer, const CShapeGeom& geom) {
  CShape shape;
  // The empty type has no points to copy, so it is set directly.
  if (geom.GetType() == kGeomEmpty) {
    shape.MakeEmpty();
  } else {
    HeapBlock<float> points;
    HeapBlock<void> second;
    KIT_CHECK(geom.CopyPoints(points.out(), second.out()) == 0, "the primitive gave no points");
    KIT_CHECK(shape.SetGeometry(geom.GetType(), points.get(), second.get()) == 0,
              "type " + std::to_string(geom.GetType()) + " refused its points");
  }
  HeapBlock<void> link;
  // The link is separate from the geometry and is carried over only when its kind is positive.
  const int16_t kind = geom.GetLink(link.out());
  if (kind > 0) shape.SetLink(kind, link.get());
  // Colour, pen width and name follow from the arguments, so a test can predict them. Element 9 in
  // piece 2 gets colour 2, pen width 2 and the name "e9".
  shape.m_colour = number % 7;
  shape.m_penWidth = static_cast<int16_t>(pieceId);
  shape.m_name.Set(("e" + std::to_string(number)).c_str());
  return Place(number, pieceId, layer, shape);
}

// `second` must have the form that `type` expects, such as a 16-bit point count for a line.
// Colour, pen width and name stay as CShape sets them.
CPieceElement* TestPattern::Place(int32_t number, int32_t pieceId, int32_t layer, int16_t type,
                                  const float* points, const void* second) {
  CShape shape;
  KIT_CHECK(shape.SetGeometry(type, points, second) == 0,
            "type " + std::to_string(type) + " refused its points");
  return Place(number, pieceId, layer, shape);
}

// The point is added first because the two later calls refer to it by piece and number. Neither
// the layer nor the element is made here. The number is returned so that a call can stand inside
// an expression.
int32_t TestPattern::Point(int32_t pieceId, int32_t number, float x, float y, int32_t layer, int32_t element) {
  GetPointTable().AddPoint(pieceId, layer, number, x, y);
  GetPointTable().RaiseHighestNumber(pieceId, number);
  GetPointTable().AttachObject(pieceId, number, element);
  return number;
}

// `found` keeps the address across the move, so a new layer and an existing one are returned the
// same way. SetLayerCount runs in both cases.
CLayer& TestPattern::Layer(int32_t number) {
  CLayer* found = FindLayer(number);
  if (!found) {
    auto made = std::make_unique<CLayer>();
    found = made.get();
    found->SetNumber(number);
    AttachLayer(std::move(made), -1);
  }
  SetLayerCount(number, 0);
  return *found;
}

std::string PatternStreamBytes(CPatternData& data) {
  // One file of the process's own, rewritten on every call.
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("vk-kit-" + std::to_string(getpid()) + ".pat")).string();
  // The path contains the process id, so test processes running side by side do not overwrite each
  // other's file. Within one process the calls share the path and must not overlap.
  CFileStream out;
  if (!out.Open(path.c_str(), 1, false)) return "<no stream>";
  const int result = data.Write(out);
  // Closing comes before the file is read back, so that buffered output is in it.
  out.Close();
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  // Removed before the result is looked at, so a failed write leaves no file behind either.
  std::remove(path.c_str());
  return result == 0 ? bytes : "<failed>";
}

std::unique_ptr<CShapeGeom> LineGeom(float x1, float y1, float x2, float y2) {
  auto geom = CreateShapeGeom(kGeomLine);
  const float points[4] = {x1, y1, x2, y2};
  const int16_t count = 2;
  KIT_CHECK(geom->SetPoints(points, &count) == 0, "a line refused its points");
  return geom;
}

// Place recognises this type and calls MakeEmpty instead of asking it for points.
std::unique_ptr<CShapeGeom> EmptyGeom() { return CreateShapeGeom(kGeomEmpty); }
