/*
 * Flattens single shapes of a placed piece by copying them into the one piece of a scratch
 * document and running the flattener on the copies. Begin has to run first for a placed piece,
 * because both flatten methods add to the piece it makes, and the copies stay there until the next
 * Begin. The fill reader and the marks scope stand apart: one reads a shape's record directly, the
 * other changes and restores global drawing settings.
 */
#include "devices/PieceScratch.h"

#include <algorithm>
#include <cstdlib>

#include "base/Containers.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "draw/FlattenShape.h"
#include "marker/PlacedPiece.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"

namespace plotscratch {

namespace {

// The word of the system attribute block that a marks pass sets, and the element
// filter's bit that lets type-41 elements be drawn.
constexpr int kWordMarkElements = 622;
constexpr uint32_t kFilterFills = 0x20000;
// The scratch piece's layer that the copied elements are put on.
constexpr int32_t kScratchLayer = 2;

}  // namespace

CMarksPassScope::CMarksPassScope()
    : m_word(g_sysAttr.m_words[kWordMarkElements]), m_mask(g_elementFilter.GetMask()) {
  g_sysAttr.m_words[kWordMarkElements] = 1;
  g_elementFilter.SetBits(kFilterFills, true);
}

CMarksPassScope::~CMarksPassScope() {
  g_sysAttr.m_words[kWordMarkElements] = m_word;
  // The whole mask goes back, so a change to another filter bit during the pass is undone too.
  g_elementFilter.SetMask(m_mask);
}

void CPieceScratch::Begin() {
  m_scratch.Clear();
  m_scratch.EnableJournal(false);
  m_piece = m_scratch.AddPiece("");
  g_drawState.SetCurrentSize(static_cast<int16_t>(m_piece));
}

namespace {

CPieceElement* AddElement(CPatternData& scratch, int32_t piece, const CShape& shape, int32_t* id) {
  *id = scratch.AddElement(piece, kScratchLayer, GetElementIdNumber(shape.m_id), shape);
  return *id != 0 ? scratch.FindPieceElement(piece, *id) : nullptr;
}

}  // namespace

bool CPieceScratch::FlattenStitchMarks(const CPlacedPiece& piece, const CShape* attribute, CShapeFlattener& flattener,
                                       const std::function<void(const CShapeFlattener&)>& take) {
  CIntArray walk, ids;
  piece.GetIdList(1, walk);
  for (int k = 0; k < walk.GetSize(); ++k) {
    const int32_t e = walk.GetAt(k);
    // Entries are shape positions counted from 1, with a sign: entry -3 reads shape 2, and if its
    // copy gets id 57, -57 goes into the new list. An entry of 0 ends the call.
    const CShape* source = e != 0 ? piece.GetShape(std::abs(e) - 1) : nullptr;
    if (source == nullptr) return false;
    int32_t id = 0;
    CPieceElement* element = AddElement(m_scratch, m_piece, *source, &id);
    HeapBlock<void> link;
    if (element == nullptr || source->GetLink(link.out()) != kLinkAttach) return false;
    element->SetLink(kLinkAttach, link.get());
    ids.Add(e < 0 ? -id : id);
  }
  if (attribute != nullptr) {
    int32_t id = 0;
    AddElement(m_scratch, m_piece, *attribute, &id);
  }
  m_scratch.SetLayerPieceList(m_piece, kScratchLayer, 1, ids);
  for (int k = 0; k < ids.GetSize(); ++k) {
    const CPieceElement* element = m_scratch.FindPieceElement(m_piece, std::abs(ids.GetAt(k)));
    if (element == nullptr || (element->GetFlags() & kStitchFlags) == 0) continue;
    // Emptied for each element, so `take` must use the primitives before it returns.
    flattener.Reset();
    flattener.AddShape(element, &m_scratch);
    take(flattener);
  }
  return true;
}

bool ForEachFillLine(const CShape& fill, const std::function<void(const float line[4])>& take) {
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (fill.GetType() != kGeomFill || fill.CopyPoints(&type, points.out(), second.out()) != 0 || second.get() == nullptr)
    return false;
  const auto* rec = static_cast<const uint8_t*>(second.get());
  // The clamp keeps the reads inside the record: a stored count of -1 gives no lines, and one
  // above kMaxItems stops there. The result is true even without lines.
  const int count = std::clamp<int>(RecI16(rec, FillRec::kItemCount), 0, static_cast<int>(FillRec::kMaxItems));
  for (int k = 0; k < count; ++k) {
    float line[4];
    for (int v = 0; v < 4; ++v)
      line[v] = RecF32(rec, FillRec::kItems + FillRec::kItemSize * static_cast<size_t>(k) + 4 * static_cast<size_t>(v));
    take(line);
  }
  return true;
}

bool CPieceScratch::FlattenMark(const CShape& shape, CShapeFlattener& flattener) {
  const int16_t type = shape.GetType();
  // Tested before copying, so a refused type leaves the scratch piece and the flattener untouched.
  if (type != kGeomPoint && type != kGeomSymbol && type != kGeomDrawBlock) return false;
  int32_t id = 0;
  const CPieceElement* element = AddElement(m_scratch, m_piece, shape, &id);
  if (element == nullptr) return false;
  flattener.Reset();
  if (type == kGeomPoint) flattener.AddPointMarker(element, &m_scratch);
  if (type == kGeomSymbol) flattener.AddType40(element, &m_scratch);
  if (type == kGeomDrawBlock) flattener.AddType43(element, &m_scratch);
  return true;
}

}  // namespace plotscratch
