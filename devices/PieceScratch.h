// CPieceScratch: a scratch pattern document with one piece, into which a placed piece's
// elements are copied so that the shape flattener sees them in their pattern context
// (the net outline that stitch marks run along, a symbol's or drawing block's
// sub-records). Plot output and the marker's DXF export flatten through it.
#pragma once
#include <cstdint>
#include <functional>

#include "pattern/PatternData.h"

class CPlacedPiece;
class CShape;
class CShapeFlattener;

namespace plotscratch {

// Flag bits of net lines that carry stitch (press) marks.
constexpr uint32_t kStitchFlags = 0x200000 | 0x400000;

// Sets word 622 of the system attribute block and the element filter's type-41 bit for
// a marks pass and puts both back as they were when it ends, so the pass leaves nothing
// behind to be saved at exit.
class CMarksPassScope {
 public:
  CMarksPassScope();
  ~CMarksPassScope();
  CMarksPassScope(const CMarksPassScope&) = delete;
  CMarksPassScope& operator=(const CMarksPassScope&) = delete;

 private:
  int16_t m_word;
  uint32_t m_mask;
};

// Each line item (x1, y1, x2, y2) of a fill shape's data (its 16-bit item count, at
// most the record's room); false when the shape has no fill data.
bool ForEachFillLine(const CShape& fill, const std::function<void(const float line[4])>& take);

class CPieceScratch {
 public:
  CPieceScratch() = default;
  CPieceScratch(const CPieceScratch&) = delete;
  CPieceScratch& operator=(const CPieceScratch&) = delete;

  // Clears the document (no journal) and gives it one piece with an empty name, made
  // the drawing state's current piece.
  void Begin();

  // Copies the piece's net outline (id list 1, signed positions) and, when given, its
  // piece information, sets the scratch piece's id list 1 to the copies, and flattens
  // every copied element with stitch flags, handing the flattener to `take` after each.
  // False, with nothing flattened, when an element of the list is missing or does not
  // lie on the net outline.
  bool FlattenStitchMarks(const CPlacedPiece& piece, const CShape* attribute, CShapeFlattener& flattener,
                          const std::function<void(const CShapeFlattener&)>& take);

  // A point (its marker strokes), symbol or drawing block copied in and flattened into
  // the emptied flattener; false for another type or when it cannot be copied.
  bool FlattenMark(const CShape& shape, CShapeFlattener& flattener);

 private:
  CPatternData m_scratch;
  int32_t m_piece = 0;
};

}  // namespace plotscratch
