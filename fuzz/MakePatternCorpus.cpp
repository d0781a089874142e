// Writes the seed corpus of pattern_file_fuzz into the folder given: patterns made
// in code and saved by the writer, whole and as a single piece.
#include <cstdio>
#include <memory>
#include <string>

#include "pattern/Element.h"
#include "pattern/Layer.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"

namespace {

// Two pieces, one in three sizes; a line, a curve and a text per piece on two
// layers; points at the line ends; a grade point, an element rule, a special
// element, named values.
class SeedPattern : public CPatternData {
 public:
  SeedPattern() {
    SetSizeRange(3, 2);
    GetPieceTable().AddPiece("Front");
    SetSizeRange(0, 0);
    GetPieceTable().AddPiece("Back");
    SetCurrentPiece(GetPieceIdAt(2));
    for (int k = 1; k <= GetPieceCount(); ++k) {
      const int32_t piece = GetPieceIdAt(k);
      const float line[4] = {0, 0, 10, static_cast<float>(k)};
      const int16_t two = 2;
      Place(1, piece, 1, kGeomLine, line, &two);
      const float curve[10] = {0, 0, 3, 4, 6, 4, 9, 0, 0, 0};
      const int16_t four = 4;
      Place(2, piece, 2, kGeomSmoothCurve, curve, &four);
      GetPointTable().AddPoint(piece, 1, 1, 0, 0);
      GetPointTable().AddPoint(piece, 1, 2, 10, static_cast<float>(k));
      GetPointTable().RaiseHighestNumber(piece, 2);
      GetPointTable().AttachObject(piece, 1, 1);
      GetPointTable().AttachObject(piece, 2, 1);
    }
    const int entry = GetGradeRules().AddEntry(1);
    GetGradeRules().GetAt(entry)->AddRule(1, GetPieceIdAt(1), 2, "dx", 1);
    GetElementRules().Set(2, nullptr, 1, 1, 0, -1, -1);
    const float chain[6] = {0, 0, 5, 0, 5, 5};
    GetSpecialElements().Add(1, chain, 3);
    GetNamedValues().Add({"red", 0xFF});
    std::snprintf(m_styleName, sizeof m_styleName, "Seed");
  }

 private:
  void Place(int32_t number, int32_t piece, int32_t layer, int16_t type, const float* points,
             const int16_t* count) {
    CElement* element = FindElement(number);
    if (!element) {
      m_elements.push_back(std::make_unique<CElement>());
      element = m_elements.back().get();
      element->SetNumber(number);
    }
    CShape shape;
    shape.SetGeometry(type, points, count);
    element->AddInstance(piece, layer, shape);
    CLayer* found = FindLayer(layer);
    if (!found) {
      m_layers.push_back(std::make_unique<CLayer>());
      found = m_layers.back().get();
      found->SetNumber(layer);
    }
    found->CreatePiece(piece);
    found->FindPiece(piece)->AddElement(element->FindInstance(piece));
    SetMaxElementNumber(number, 0);
    SetLayerCount(layer, 0);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pattern_corpus <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  SeedPattern pattern;
  bool ok = pattern.SaveFile((folder + "/whole.pac").c_str()) == 0;
  ok = pattern.SaveFile((folder + "/single.pac").c_str(), pattern.GetPieceIdAt(1)) == 0 && ok;
  CPatternData empty;
  empty.SetCurrentPiece(empty.GetPieceTable().AddPiece("Solo"));
  ok = empty.SaveFile((folder + "/solo.pac").c_str()) == 0 && ok;
  if (!ok) std::fprintf(stderr, "make_pattern_corpus: a seed could not be written\n");
  return ok ? 0 : 1;
}
