// What the grading routines share over a command's inputs and their parameter files:
// the components of an input one by one, the place of a pick, the element number a
// tag names, the Par folder path of a settings file and the amounts the key-in bar
// writes for cut lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"

class CToolController;
class CPatternData;

// The path of the settings file `name` (".par" in the Par folder).
std::string GradingParPath(const char* name);
// Component k (from 1) of an input; the input itself for a single reference.
CGeoRef InputComponent(const CGeoRef& input, uint16_t k);
// The first point of the reference, expanded; false when it has none.
bool FirstPointOf(const CGeoRef& ref, FPoint* out);
// Where a tagged pick was made (its start point, expanded); false for none.
bool PickPlace(const CGeoRef& ref, FPoint* out);
// The element number part of a tagged reference's id; 0 for none.
int32_t TagNumber(const CGeoRef& ref);
// The whole packed id of a tagged reference; 0 for none.
int32_t TagId(const CGeoRef& ref);
// The pattern data of the controller's model; null without one.
CPatternData* GradingPattern(CToolController& c);
// The piece name of the layer piece on the layer in the piece (its piece
// information's name field, bounded to the field); empty when it has none.
std::string LayerPieceName(const CPatternData& data, int32_t piece, int32_t layer);

// The grading kind (system attribute word 69) set for a scope and restored after it.
class CGradingKindScope {
 public:
  explicit CGradingKindScope(int16_t kind);
  ~CGradingKindScope();
  CGradingKindScope(const CGradingKindScope&) = delete;
  CGradingKindScope& operator=(const CGradingKindScope&) = delete;

 private:
  int16_t m_saved;
};

// One cut amount as the pattern data takes it: per-size values (count above 0) or a
// text (count 0).
struct CutAmount {
  static constexpr int kTextRoom = 80;
  std::vector<float> values;
  char text[kTextRoom + 1] = {};
};
// "$$CutLine1" and "$$CutLine2": the amounts when the first file names `wanted`
// amounts in form 0 or 1; false (nothing to do) otherwise.
bool ReadCutAmounts(int wanted, std::vector<CutAmount>& out);
