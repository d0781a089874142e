// CMarkTool (g_markTool): symbols from the symbol libraries put into the pattern in
// every size: at picked points, at distances or equal steps along the line between two
// points or along a picked element, turned toward a direction point when the symbol
// is directional; and placed symbols given another symbol. Centimetres, y up; "left"
// of a path is the side a quarter turn counter-clockwise from its direction.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/FPoint.h"
#include "control/CommandTool.h"
#include "geometry/GeometryEngine.h"

class CToolController;
class CSymbolItem;

// The symbol dialog's record ("$$11109", "$$11107"; 458 bytes after the one-int block).
namespace SymbolParams {
constexpr size_t kSize = 458;
constexpr size_t kLibrary = 0;    // 0 system, 1 user, 2 user symbol stretched between two points
constexpr size_t kPlacement = 2;  // 0 at points, 1 along a line, 2 along an element
constexpr size_t kSpacing = 4;    // 0 by the distances, 1 equal division
constexpr size_t kSizes = 6;      // 24 floats
constexpr size_t kCount = 102;    // symbols of the equal division
constexpr size_t kDistances = 104;  // 24 floats: the first from the start, then from the previous
constexpr size_t kName = 200;     // 256 bytes
constexpr size_t kNameRoom = 256;
constexpr size_t kState = 456;
// Sizes and distances the record holds; a path carries at most this many symbols.
constexpr int kMaxPositions = 24;
}  // namespace SymbolParams

// The 35952-byte record of a symbol element from a loaded symbol, its size and its
// direction vector (0, 0: not turned).
std::vector<uint8_t> SymbolElementRecord(const CSymbolItem& symbol, float size, const FPoint& direction);

// The distances along a path of length `length` where the record puts its symbols
// (spacing 0: the running sums of the distances up to the last one above 0.001;
// spacing 1: `count` equal steps from 0 to the length, one symbol at the end), at
// most kMaxPositions.
std::vector<float> SymbolDistances(const uint8_t* record, float length);

class CMarkTool : public CCommandTool {
 public:
  CMarkTool() = default;
  ~CMarkTool() override = default;

  // 11109: the symbol the record names, placed in every size by the place, direction
  // and range inputs the command chose (one value a size each). *result is left
  // empty. 0, or 1 when the symbol cannot be loaded (nothing is placed).
  int16_t PlaceSymbols(CGeoRef* result, CToolController& c, const uint8_t* record, CGeoRef place,
                       CGeoRef direction, CGeoRef range);
  // 11107: the picked symbols of every size take the named symbol (library 0 system,
  // else user, scaled to `size`), each keeping its place and direction. 0, or 1 when
  // the symbol cannot be loaded (nothing changes).
  int16_t ReplaceSymbols(CToolController& c, int16_t library, CGeoRef picked, const char* name, float size);
};

extern CMarkTool g_markTool;
