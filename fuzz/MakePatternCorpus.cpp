// Writes the seed corpus of pattern_file_fuzz into the folder given: patterns made
// in code and saved by the writer, whole and as a single piece.
#include <cstdio>
#include <string>

#include "pattern/PatternData.h"
#include "testkit/PatternSamples.h"

namespace {

// Two pieces, one in three sizes; a line, a curve and a text per piece on two
// layers; points at the line ends; a grade point, an element rule, a special
// element, named values.
class SeedPattern : public TestPattern {
 public:
  SeedPattern() {
    GetPieceTable().SetSizeRange(3, 2);
    GetPieceTable().AddPiece("Front");
    GetPieceTable().SetSizeRange(0, 0);
    GetPieceTable().AddPiece("Back");
    GetPieceTable().SetCurrentPiece(GetPieceTable().GetPieceIdAt(2));
    for (int k = 1; k <= GetPieceTable().GetPieceCount(); ++k) {
      const int32_t piece = GetPieceTable().GetPieceIdAt(k);
      const float line[4] = {0, 0, 10, static_cast<float>(k)};
      const int16_t two = 2;
      Place(1, piece, 1, kGeomLine, line, &two);
      const float curve[10] = {0, 0, 3, 4, 6, 4, 9, 0, 0, 0};
      const int16_t four = 4;
      Place(2, piece, 2, kGeomSmoothCurve, curve, &four);
      Point(piece, 1, 0, 0, 1, 1);
      Point(piece, 2, 10, static_cast<float>(k), 1, 1);
    }
    const int entry = GetGradeRules().AddEntry(1);
    GetGradeRules().GetAt(entry)->AddRule(1, GetPieceTable().GetPieceIdAt(1), 2, "dx", 1);
    GetElementRules().Set(2, nullptr, 1, 1, 0, -1, -1);
    const float chain[6] = {0, 0, 5, 0, 5, 5};
    GetSpecialElements().Add(1, chain, 3);
    GetNamedValues().Add({"red", 0xFF});
    std::snprintf(GetDesignInfo().m_styleName, sizeof GetDesignInfo().m_styleName, "Seed");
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
  ok = pattern.SaveFile((folder + "/single.pac").c_str(), pattern.GetPieceTable().GetPieceIdAt(1)) == 0 && ok;
  CPatternData empty;
  empty.GetPieceTable().SetCurrentPiece(empty.GetPieceTable().AddPiece("Solo"));
  ok = empty.SaveFile((folder + "/solo.pac").c_str()) == 0 && ok;
  if (!ok) std::fprintf(stderr, "make_pattern_corpus: a seed could not be written\n");
  return ok ? 0 : 1;
}
