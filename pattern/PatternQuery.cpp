// CPatternData: finding elements through points, the elements that depend on one,
// copying elements within a piece, and drawing one instance highlighted.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "base/ElementId.h"
#include "base/Memory.h"
#include "pattern/ElementPainter.h"
#include "pattern/Journal.h"
#include "pattern/Layer.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PrimRecords.h"
#include "pattern/ShapeGeom.h"

namespace {

// Ids in lists and records carry a sign (a negative one runs the element
// backwards); the id itself is the absolute value.
int32_t Unsigned(int32_t id) { return static_cast<int32_t>(std::llabs(id)); }
int32_t NumberOf(int32_t id) { return GetElementIdNumber(Unsigned(id)); }

const uint8_t* RecordOf(const CPieceElement& instance) {
  return static_cast<const uint8_t*>(instance.GetGeomDataPtr());
}

// Whether a copy of the instance can stand among copies of the listed elements
// alone: a mark or fill only with every element it names, an outline element's
// attachment never.
bool CopiesAlone(const CPieceElement& instance, const CIntArray& listed) {
  const uint8_t* rec = RecordOf(instance);
  switch (instance.GetType()) {
    case kGeomTwoArmMark:
      return rec != nullptr && listed.Find(NumberOf(RecI32(rec, Mark37Rec::kId1))) >= 0;
    case kGeomFill: {
      const int count = rec != nullptr ? FillIdCount(rec) : -1;
      for (int k = 0; k < count; ++k)
        if (listed.Find(NumberOf(RecI32(rec, FillRec::kIds + static_cast<size_t>(k) * 4))) < 0) return false;
      return count != -1;
    }
    default:
      return instance.GetLinkKind() != kLinkOutline;
  }
}

// An element id in a copy's record that names a copied element names its copy
// instead; its sign, piece and tag stay.
using CopyPairs = std::vector<std::pair<int32_t, int32_t>>;  // old number, new number
void RenumberIdAt(uint8_t* rec, size_t offset, const CopyPairs& copies) {
  const int32_t id = RecI32(rec, offset);
  const int32_t plain = Unsigned(id);
  for (const auto& [old, number] : copies)
    if (old == GetElementIdNumber(plain)) {
      const int32_t renamed = PackElementId(number, GetElementIdPiece(plain), GetElementIdTag(plain));
      RecSetI32(rec, offset, id < 0 ? -renamed : renamed);
      return;
    }
}

// The element references of link records: kind 38 its four (byte 10 names a layer
// piece, not an element), kind 39 its five.
constexpr size_t kAttachLinkIds[] = {LinkRec::kId1, LinkRec::kStartId, LinkRec::kEndId, LinkRec::kLastId};
constexpr size_t kOutlineLinkIds[] = {0, 4, 8, 12, 16};

}  // namespace

int CPatternData::FindElementsThroughPoints(int32_t pieceId, int n, const FPoint* points, CIntArray& out,
                                            float tolerance) const {
  out.RemoveAll();
  if (n > 0 && points == nullptr) return 0;
  for (const std::unique_ptr<CElement>& element : m_elements) {
    const CPieceElement* instance = element->FindInstance(pieceId);
    if (instance == nullptr) continue;
    bool all = true;
    for (int k = 0; k < n && all; ++k) all = instance->HitTest(points[k], tolerance);
    if (all) out.AddUnique(element->GetNumber());
  }
  return out.GetSize();
}

namespace {

// Calls host(number, fill) for each element the shape depends on as a mark or a
// fill (a fill once for each element it names).
template <class Host>
void ForEachHost(const CPieceElement& shape, Host&& host) {
  const uint8_t* rec = RecordOf(shape);
  if (rec == nullptr) return;
  if (shape.GetType() == kGeomFill) {
    const int count = FillIdCount(rec);
    for (int k = 0; k < count; ++k) host(NumberOf(RecI32(rec, FillRec::kIds + static_cast<size_t>(k) * 4)), true);
  } else if (shape.GetType() == kGeomTwoArmMark) {
    host(GetElementIdNumber(RecI32(rec, Mark37Rec::kId1)), false);
  }
}

CPatternData::DependentsCache::Piece ReadDependents(const CLayerPiece& layerPiece) {
  CPatternData::DependentsCache::Piece piece;
  layerPiece.GetIdList(2, piece.outline);
  for (int i = 0; i < layerPiece.GetShapeCount(); ++i) {
    const CPieceElement* other = layerPiece.GetShapeAt(i);
    if (other == nullptr) continue;
    ForEachHost(*other, [&](int32_t number, bool fill) {
      auto& listed = piece.byHost[number];
      if (listed.empty() || listed.back().number != other->m_elementNumber)
        listed.push_back({other->m_elementNumber, fill});
    });
  }
  return piece;
}

}  // namespace

int CPatternData::CollectDependents(int16_t mode, int32_t id, CIntArray& out, DependentsCache* cache) const {
  out.RemoveAll();
  const int32_t pieceId = GetElementIdPiece(id);
  const CPieceElement* instance = FindPieceElement(pieceId, id);
  if (instance == nullptr) return 0;
  const int16_t type = instance->GetType();
  if (type != kGeomLine && type != kGeomArc && type != kGeomSmoothCurve) return 0;
  const CLayerPiece* layerPiece = FindLayerPiece(pieceId, instance->m_layerNumber);
  DependentsCache::Piece* cached = nullptr;
  if (cache != nullptr && layerPiece != nullptr) {
    const int64_t key = int64_t{pieceId} << 32 | static_cast<uint32_t>(instance->m_layerNumber);
    auto found = cache->pieces.find(key);
    if (found == cache->pieces.end()) found = cache->pieces.emplace(key, ReadDependents(*layerPiece)).first;
    cached = &found->second;
  }

  if ((mode == 0 || mode == 4) && instance->GetLinkKind() == kLinkAttach) {
    HeapBlock<void> link;
    if (instance->GetLink(link.out()) == kLinkAttach && link && layerPiece != nullptr &&
        RecI32(static_cast<const uint8_t*>(link.get()), LinkRec::kId2) != 0) {
      // The element belongs to the piece outline: the outline's second list.
      CIntArray ids;
      if (cached == nullptr) layerPiece->GetIdList(2, ids);
      if (cached == nullptr || !cached->outlineGiven) {
        const CIntArray& outline = cached != nullptr ? cached->outline : ids;
        for (int i = 0; i < outline.GetSize(); ++i) out.Add(Unsigned(outline.GetAt(i)));
        if (cached != nullptr) cached->outlineGiven = true;
      }
    }
  }

  const bool marks = mode == 0 || mode == 1;
  const bool fills = mode == 0 || mode == 3;
  const int32_t number = instance->m_elementNumber;
  if (cached != nullptr) {
    const auto listed = cached->byHost.find(number);
    if (listed != cached->byHost.end())
      for (const DependentsCache::Dependent& d : listed->second)
        if (d.number != number && (d.fill ? fills : marks)) out.Add(d.number);
    return out.GetSize();
  }
  for (int i = 0; layerPiece != nullptr && i < layerPiece->GetShapeCount(); ++i) {
    const CPieceElement* other = layerPiece->GetShapeAt(i);
    if (other == nullptr || other == instance) continue;
    bool depends = false;
    ForEachHost(*other, [&](int32_t host, bool fill) { depends = depends || (host == number && (fill ? fills : marks)); });
    if (depends) out.Add(other->m_elementNumber);
  }
  return out.GetSize();
}

int16_t CPatternData::CopyElements(int32_t pieceId, CIntArray& numbers, int32_t layer) {
  numbers.SortAscending();
  const CIntArray listed(numbers);
  for (int i = numbers.GetSize() - 1; i >= 0; --i) {
    const CPieceElement* instance = FindPieceElement(pieceId, numbers.GetAt(i));
    if (instance != nullptr && !CopiesAlone(*instance, listed)) numbers.RemoveAt(i, 1);
  }

  CopyShapes(pieceId, numbers, layer, false);
  return 0;
}

void CPatternData::CopyShapes(int32_t pieceId, const CIntArray& numbers, int32_t layer, bool links) {
  CopyPairs copies;
  for (int i = 0; i < numbers.GetSize(); ++i) {
    const int32_t old = numbers.GetAt(i);
    const CPieceElement* instance = FindPieceElement(pieceId, old);
    if (instance == nullptr) continue;
    CShape shape;
    shape.CopyFrom(*instance);
    int32_t number = 0;
    if (pieceId == m_masterPiece) {
      number = m_maxElementNumber + 1;
      m_renumberMap.AddPair(old, number);
    } else {
      number = m_renumberMap.Map(old);
    }
    if (AddElement(pieceId, layer, number, shape) == 0) continue;
    copies.emplace_back(old, number);
    // A replay makes its copies again under the numbers they had, over the instances
    // that still hold them, which raises no number by itself: the next copy takes the
    // next number all the same.
    if (pieceId == m_masterPiece) SetMaxElementNumber(number, 0);
  }

  // The copies are new: their records of code 21 hold these very instances, so
  // what is changed in them here goes back and forth with them.
  for (const auto& [old, number] : copies) {
    CPieceElement* copy = FindPieceElement(pieceId, number);
    uint8_t* rec = copy != nullptr ? static_cast<uint8_t*>(copy->GetGeomDataPtr()) : nullptr;
    if (copy != nullptr && rec != nullptr) {
      if (copy->GetType() == kGeomTwoArmMark) {
        RenumberIdAt(rec, Mark37Rec::kId1, copies);
      } else if (copy->GetType() == kGeomFill) {
        const int count = FillIdCount(rec);
        for (int k = 0; k < count; ++k) RenumberIdAt(rec, FillRec::kIds + static_cast<size_t>(k) * 4, copies);
      }
    }
    if (copy != nullptr && links) {
      HeapBlock<void> link;
      const int16_t kind = copy->GetLink(link.out());
      if ((kind == kLinkAttach || kind == kLinkOutline) && link) {
        uint8_t* l = static_cast<uint8_t*>(link.get());
        const std::span<const size_t> ids = kind == kLinkAttach ? std::span<const size_t>(kAttachLinkIds)
                                                                : std::span<const size_t>(kOutlineLinkIds);
        for (size_t at : ids) RenumberIdAt(l, at, copies);
        copy->SetLink(kind, l);
      }
    }
    if (copy != nullptr) copy->m_cacheCurrent = 0;
  }
}

int32_t CPatternData::CopyLayer(int32_t pieceId, int32_t layer) {
  const CLayerPiece* source = FindLayerPiece(pieceId, layer);
  if (source == nullptr || source->GetShapeCount() == 0) return 0;
  int32_t target = 0;
  if (pieceId == m_masterPiece) {
    target = m_maxLayerNumber + 1;
    m_renumberMap.AddPair(layer, target);
  } else {
    target = m_renumberMap.Map(layer);
  }
  if (target < 1 || AddPieceToLayer(pieceId, target) != target || FindLayerPiece(pieceId, target) == nullptr) return 0;
  CIntArray numbers;
  for (int i = 0; i < source->GetShapeCount(); ++i)
    if (const CPieceElement* shape = source->GetShapeAt(i)) numbers.Add(shape->m_elementNumber);
  CopyShapes(pieceId, numbers, target, true);
  return target;
}

int16_t CPatternData::HighlightElement(CElementPainter* painter, int32_t pieceId, int32_t number,
                                       int16_t markMode, int16_t colourCode) {
  const CElement* element = FindElement(number);
  CPieceElement* instance = element ? element->FindInstance(pieceId) : nullptr;
  if (instance == nullptr || painter == nullptr) return 1;
  painter->DrawElements(instance, colourCode, this);

  if (markMode == 1 || markMode == 2) {
    float ends[4];
    const int count = instance->GetPoints(ends);
    for (int k = 0; k < count && k < 2; ++k) painter->DrawPixelDot(ends[2 * k], ends[2 * k + 1], kContrastColourCode);
  }
  if ((markMode == 2 || markMode == 3) && instance->GetType() == kGeomSmoothCurve) {
    int16_t type = 0;
    HeapBlock<float> points;
    HeapBlock<void> second;
    if (instance->CopyPoints(&type, points.out(), second.out()) != 0 || !points || !second) return 1;
    int16_t count = 0;
    std::memcpy(&count, second.get(), sizeof count);
    const float* p = points.get();
    for (int k = 0; k < count; ++k) painter->DrawPixelDot(p[2 * k], p[2 * k + 1], kContrastColourCode);
  }
  return 0;
}

// ---- element questions

int CPatternData::GetElementLinks(int32_t pieceId, int32_t number, int32_t* link1, int32_t* link2) const {
  *link1 = 0;
  *link2 = 0;
  const CPieceElement* instance = FindPieceElement(pieceId, number);
  return instance != nullptr ? instance->GetLinks(link1, link2) : 0;
}
