// What the notch commands of the pattern tool share: their inputs re-pointed to each
// size's own elements, the notch template, and the notch placement along elements.
#pragma once
#include <cstdint>
#include <vector>

#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"

class CToolController;
class CCommandTool;

// Offsets in the notch record the commands write beyond the mark layout's own names.
namespace NotchRec {
constexpr size_t kOutlineWidth = 48;
constexpr size_t kCutWidth = 52;
}  // namespace NotchRec

// The elements input `slot` picked, for target piece i of the size loop, as tagged
// references naming piece `pieceId`'s element of the same number and carrying the
// picked point; elements missing in that piece are left out.
CGeoRef PieceTags(CToolController& c, const CGeoRef& slot, int i, int32_t pieceId);
// The point of a reference (its first component's start); false when it has none.
bool StartPointOf(const CGeoRef& r, FPoint* p);
// The 0-based position of the piece in the pattern's list of shown sizes; -1 when it
// is not there or not checked.
int ShownColumn(CToolController& c, int32_t pieceId);

// Notches from the 80-byte template at the distances. With `chain` the components of
// A are one path and each distance is measured along all of it (a negative one, or
// the whole length: the far end); without it every distance is placed on every
// component from its end at its start point. A distance beyond the length places
// nothing. A template of mode 4 or 5 keeps its own point and vector: one notch per
// component where the template's end and distance put it. R gives each notch its
// side. The number placed.
int PlaceNotches(CCommandTool& tool, CToolController& c, bool chain, CGeoRef a, CGeoRef r,
                 const uint8_t* notchTemplate, const std::vector<float>& distances);
