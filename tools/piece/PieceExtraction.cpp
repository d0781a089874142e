// CPieceTool::ExtractPiece (context, record, interior): a picked outline and the
// elements picked inside it copied, size by size, into new elements of the pattern:
// the outline from its element with the smallest number, the inner elements trimmed
// to the outline, everything moved by the drag, notches re-hung on the copies.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "control/ParamBranches.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "geometry/PlaneTests.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "tools/piece/PieceTool.h"

namespace {

constexpr size_t kSettingsRecord = 25118;
constexpr size_t kNotchTested = 25080;  // 1: a notch comes only when its centre is inside
constexpr size_t kTextTested = 25082;   // 1: the same for texts and symbols
constexpr size_t kSymbolSpan = 2;       // the symbol record's two floats of its extent
constexpr int32_t kNoNumberYet = 999999999;

int32_t Magnitude(int32_t v) { return v < 0 ? -v : v; }

CGeoRef Component(const CGeoRef& r, int i) { return g_geometry.GetComponents(r, static_cast<uint16_t>(i), static_cast<uint16_t>(i)); }

// The slot's picked elements as tagged points of the current size.
CGeoRef AtCurrentSize(CPatternData& data, const CGeoRef& slot) {
  CIntArray tagged, ids;
  g_geometry.GetTagIds(slot, tagged);
  for (int i = 0; i < tagged.GetSize(); ++i)
    ids.Add(PackElementId(GetElementIdNumber(Magnitude(tagged.GetAt(i))), CurrentSizeId(), 0));
  return ids.GetSize() > 0 ? g_geometry.MakeTaggedPointsForIds(&data, ids) : CGeoRef{};
}

// The point the centre test takes for a notch, a symbol or a text.
bool TestPoint(const CShape& shape, FPoint* p) {
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || !points) return false;
  *p = {points.get()[0], points.get()[1]};
  if (!second) return true;
  const auto* rec = static_cast<const uint8_t*>(second.get());
  if (type == kGeomTwoArmMark) {
    p->x += RecF32(rec, Mark37Rec::kV1) / 2;
    p->y += RecF32(rec, Mark37Rec::kV1 + 4) / 2;
  } else if (type == kGeomSymbol) {
    p->x += RecF32(rec, kSymbolSpan) / 2;
    p->y += RecF32(rec, kSymbolSpan + 4) / 2;
  }
  return true;
}

// Steps shared by both extractions: the outline's members inserted from the one of
// the smallest element number, then the inner elements, each copy taking its
// source's look and number map; notches re-hung on the copies of their elements
// (deleted, their entries cleared, when theirs did not come along). The start entry.
int InsertCopies(CCommandContext& context, CPatternModel* model, CPatternData* data, const CGeoRef& outline,
                 const std::vector<int32_t>& merged, const std::vector<CGeoRef>& inner,
                 const std::vector<int32_t>& innerNumbers, std::vector<CGeoRef>& outlineEntries,
                 std::vector<CGeoRef>& innerEntries) {
  const int n = static_cast<int>(merged.size());
  std::vector<int32_t> insertedNumbers;
  // 9. The start: the member of the smallest element number, the first of equals.
  int start = 0;
  int32_t least = kNoNumberYet;
  for (int i = 0; i < n; ++i) {
    const int32_t number = GetElementIdNumber(Magnitude(merged[static_cast<size_t>(i)]));
    if (number < least) {
      least = number;
      start = i;
    }
  }

  // 10-11. The copies, outline first; each takes its source's look and number map.
  const auto insert = [&](const CGeoRef& member, int32_t source) {
    CIntArray masters, numbers;
    masters.Add(source);
    numbers.Add(0);
    const CGeoRef one = g_geometry.MakeCompositeFromArray(&member, 1);
    const CGeoRef got = g_geometry.AddComponentsToPattern(masters, &context, one, numbers);
    return CGeometryEngine::GetComponentCount(got) > 0 ? Component(got, 1) : CGeoRef{};
  };
  for (int i = 0; i < n; ++i) {
    const int k = (start + i) % n;
    outlineEntries.push_back(insert(Component(outline, k + 1), GetElementIdNumber(Magnitude(merged[static_cast<size_t>(k)]))));
  }
  for (size_t j = 0; j < inner.size(); ++j) {
    const CGeoRef got = insert(inner[j], innerNumbers[j]);
    if (!got.IsEmpty()) {
      innerEntries.push_back(got);
      insertedNumbers.push_back(innerNumbers[j]);
    }
  }

  // 12. Notches follow the copy of their element, measured again from the same end.
  const auto idOf = [](const CGeoRef& entry) {
    CPatternData* pattern = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(entry, &pattern, &id);
    return id;
  };
  const auto rehang = [&](CGeoRef& entry) {
    const int32_t id = idOf(entry);
    CShape notch;
    if (id == 0 || model->GetElement(id, notch) == 0 || notch.GetType() != kGeomTwoArmMark) return;
    HeapBlock<void> raw;
    int16_t type = 0;
    if (notch.GetGeomData(&type, raw.out()) != 0 || !raw) return;
    std::vector<uint8_t> rec(static_cast<uint8_t*>(raw.get()), static_cast<uint8_t*>(raw.get()) + Mark37Rec::kSize);
    RecSetI32(rec.data(), Mark37Rec::kId2, id);
    const int32_t host = Magnitude(RecI32(rec.data(), Mark37Rec::kId1));
    int32_t found = 0;
    for (int k = 0; k < n && found == 0; ++k)
      if (Magnitude(merged[static_cast<size_t>((start + k) % n)]) == host ||
          GetElementIdNumber(Magnitude(merged[static_cast<size_t>((start + k) % n)])) == GetElementIdNumber(host))
        found = idOf(outlineEntries[static_cast<size_t>(k)]);
    for (size_t k = 0; k < insertedNumbers.size() && found == 0; ++k)
      if (insertedNumbers[k] == GetElementIdNumber(host)) found = idOf(innerEntries[k]);
    if (found == 0) {
      model->DeleteElementCascade(context.IsCurrentPieceShown() ? context.GetPainter() : nullptr, id);
      entry = CGeoRef{};
      return;
    }
    float at[2] = {};
    notch.GetPoints(at);
    CIntArray one;
    one.Add(found);
    const CGeoRef line = Component(g_geometry.MakeTaggedPointsForIds(data, one), 1);
    CGeoRef ends[2];
    FPoint s{}, t{};
    g_geometry.GetEndPoints(line, &ends[0], &ends[1], &s, &t);
    const CGeoRef p = g_geometry.MakePoint(&at[0], &at[1]);
    const CGeoRef part = RecI16(rec.data(), Mark37Rec::kEnd) == 1 ? g_geometry.GetSubElement(line, ends[0], ends[0], p, p)
                                                                   : g_geometry.GetSubElement(line, p, p, ends[1], ends[1]);
    RecSetI32(rec.data(), Mark37Rec::kId1, found);
    RecSetF32(rec.data(), Mark37Rec::kDistance, g_geometry.GetLength(part));
    if (notch.SetGeometry(kGeomTwoArmMark, at, rec.data()) == 0) model->UpdateElement(kUpdateGeomData, id, notch);
  };
  for (CGeoRef& e : outlineEntries) rehang(e);
  for (CGeoRef& e : innerEntries) rehang(e);
  return start;
}

}  // namespace

CGeoRef CPieceTool::ExtractPiece(CCommandContext& context, CGeoRef* record, CGeoRef* interior) {
  if (interior != nullptr) *interior = CGeoRef{};
  CPatternModel* model = context.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr || record == nullptr) return {};
  const int32_t size = CurrentSizeId();

  // 1. The outline: around the inside point of slot 21, else end to end.
  const CGeoRef picked = AtCurrentSize(*data, record[1]);
  int32_t* order = nullptr;
  CGeoRef chain;
  if (CGeometryEngine::GetComponentCount(record[21]) == 1) {
    CExpansion inside;
    g_geometry.Expand(Component(record[21], 1), inside);
    const FPoint r = inside.First();
    if (inside.HasArrays()) g_geometry.ChainComponents(2, &r, picked, &chain, &order);
  }
  if (CGeometryEngine::GetComponentCount(chain) == 0) g_geometry.ChainComponents(1, nullptr, picked, &chain, &order);
  const int chained = CGeometryEngine::GetComponentCount(chain);
  m_chainedOutline = chain;
  m_chainOrder.assign(order != nullptr ? order : nullptr, order != nullptr ? order + chained : nullptr);
  FreeMem(order);
  if (chained == 0) return {};

  // 2-4. The settings, the outline as a polygon, and members of one element joined.
  CParRecord settings(kSettingsRecord);
  settings.Read(11246);
  CPointArray polygon;
  g_geometry.GetOutlinePoints(chain, m_chainOrder.data(), &polygon);
  std::vector<int32_t> merged = m_chainOrder;
  const CGeoRef outline = g_geometry.MergeSplitPieces(chain, merged.data());
  const int n = CGeometryEngine::GetComponentCount(outline);
  merged.resize(static_cast<size_t>(n));

  // 5. The inner selection: a drag record in its first two cells when it starts
  // with no element, then the picked elements.
  const CGeoRef selection = record[4];
  const int members = CGeometryEngine::GetComponentCount(selection);
  int first = 1;
  float drag[4] = {};
  if (members >= 2 && Component(selection, 1).GetKind() != kRefTagged) {
    uint8_t cells[32] = {};
    g_geometry.ReadCells(selection.GetPoolIndex(), cells, 2);
    for (int k = 0; k < 4; ++k) std::memcpy(&drag[k], cells + 2 + 4 * k, 4);
    first = 3;
  }

  // 6. The inner elements that pass, with their numbers.
  std::vector<CGeoRef> inner;
  std::vector<int32_t> innerNumbers;
  for (int i = first; i <= members; ++i) {
    CPatternData* pattern = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(Component(selection, i), &pattern, &id);
    if (id == 0) continue;
    const int32_t number = GetElementIdNumber(Magnitude(id));
    const int32_t here = PackElementId(number, size, 0);
    CShape shape;
    if (model->GetElement(here, shape) == 0 || shape.GetType() <= 0) continue;
    FPoint p;
    if (!TestPoint(shape, &p)) continue;
    const int16_t type = shape.GetType();
    const bool tested = (type == kGeomTwoArmMark && settings.Word(kNotchTested) == 1) ||
                        ((type == kGeomText || type == kGeomSymbol) && settings.Word(kTextTested) == 1);
    if (tested && PointInPolygonByAngles(p, polygon.GetData(), polygon.GetSize()) == 0) continue;
    // A fresh copy of the element's geometry: trimming and the drag work on it.
    CIntArray one;
    one.Add(here);
    inner.push_back(g_geometry.CloneElement(Component(g_geometry.MakeTaggedPointsForIds(data, one), 1)));
    innerNumbers.push_back(number);
  }

  // 7. Each inner element trimmed to the outline, its parts joined again.
  std::vector<CGeoRef> trimmed;
  std::vector<int32_t> trimmedNumbers;
  for (size_t i = 0; i < inner.size(); ++i) {
    const CGeoRef parts = g_geometry.ClipToOutline(polygon, outline, inner[i]);
    const int count = CGeometryEngine::GetComponentCount(parts);
    if (count == 0) continue;
    std::vector<int32_t> numbers(static_cast<size_t>(count), innerNumbers[i]);
    const CGeoRef joined = count > 1 ? g_geometry.MergeSplitPieces(parts, numbers.data()) : parts;
    for (int k = 1; k <= CGeometryEngine::GetComponentCount(joined); ++k) {
      trimmed.push_back(Component(joined, k));
      trimmedNumbers.push_back(innerNumbers[i]);
    }
  }

  // 8. The drag.
  CGeoRef moved = outline;
  CGeoRef innerRef = trimmed.empty() ? CGeoRef{} : g_geometry.MakeCompositeFromArray(trimmed.data(), static_cast<int16_t>(trimmed.size()));
  if (drag[2] != 0 || drag[3] != 0) {
    moved = g_geometry.CloneComposite(outline);
    g_geometry.MoveElementInPlace(drag[0], drag[1], drag[0] + drag[2], drag[1] + drag[3], &moved);
    if (!innerRef.IsEmpty()) {
      innerRef = g_geometry.CloneComposite(innerRef);
      g_geometry.MoveElementInPlace(drag[0], drag[1], drag[0] + drag[2], drag[1] + drag[3], &innerRef);
    }
  }

  // 9-12. The copies and their notches.
  std::vector<CGeoRef> innerMembers;
  for (int k = 1; k <= CGeometryEngine::GetComponentCount(innerRef); ++k) innerMembers.push_back(Component(innerRef, k));
  std::vector<CGeoRef> outlineEntries, innerEntries;
  const int start = InsertCopies(context, model, data, moved, merged, innerMembers, trimmedNumbers, outlineEntries, innerEntries);

  // 13. The results.
  std::vector<CGeoRef> kept;
  for (const CGeoRef& e : outlineEntries)
    if (!e.IsEmpty()) kept.push_back(e);
  std::vector<CGeoRef> keptInner;
  for (const CGeoRef& e : innerEntries)
    if (!e.IsEmpty()) keptInner.push_back(e);
  if (interior != nullptr && !keptInner.empty())
    *interior = g_geometry.MakeCompositeFromArray(keptInner.data(), static_cast<int16_t>(keptInner.size()));

  // 14. Slot 13 names the copy of the element it named.
  if (!record[13].IsEmpty()) {
    CPatternData* pattern = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(Component(record[13], 1), &pattern, &id);
    const int32_t number = GetElementIdNumber(Magnitude(id));
    CGeoRef named;
    for (int k = 0; k < n && named.IsEmpty(); ++k)
      if (id != 0 && GetElementIdNumber(Magnitude(merged[static_cast<size_t>((start + k) % n)])) == number)
        named = outlineEntries[static_cast<size_t>(k)];
    record[13] = named.IsEmpty() ? CGeoRef{} : g_geometry.MakeCompositeFromArray(&named, 1);
  }
  if (kept.empty()) return {};
  return g_geometry.MakeCompositeFromArray(kept.data(), static_cast<int16_t>(kept.size()));
}

CGeoRef CPieceTool::ExtractRegionPiece(CCommandContext& context, const CGeoRef& outline,
                                       const std::vector<int32_t>& order, const CGeoRef& candidates) {
  CPatternModel* model = context.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  const int n = CGeometryEngine::GetComponentCount(outline);
  if (data == nullptr || n == 0 || order.size() != static_cast<size_t>(n)) return {};
  const int32_t size = CurrentSizeId();
  CPointArray polygon;
  g_geometry.GetOutlinePoints(outline, order.data(), &polygon);

  // The candidates that are no part of the outline, exist here and may lie inside:
  // points, texts, notches, symbols and blocks only when their test point does.
  std::vector<CGeoRef> parts;
  std::vector<int32_t> partNumbers;
  for (int i = 1; i <= CGeometryEngine::GetComponentCount(candidates); ++i) {
    CPatternData* pattern = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(Component(candidates, i), &pattern, &id);
    if (id == 0) continue;
    const int32_t number = GetElementIdNumber(Magnitude(id));
    if (std::any_of(order.begin(), order.end(), [&](int32_t e) { return GetElementIdNumber(Magnitude(e)) == number; }))
      continue;
    const int32_t here = PackElementId(number, size, 0);
    CShape shape;
    if (model->GetElement(here, shape) == 0) continue;
    const int16_t type = shape.GetType();
    if (type <= 0 || type == kGeomPieceInfo || type == kGeomFill || type == kGeomPicture) continue;
    FPoint p;
    if (!TestPoint(shape, &p)) continue;
    const bool tested = type == kGeomPoint || type == kGeomText || type == kGeomTwoArmMark || type == kGeomSymbol ||
                        type == kGeomDrawBlock;
    if (tested && PointInPolygonByAngles(p, polygon.GetData(), polygon.GetSize()) == 0) continue;
    CIntArray one;
    one.Add(here);
    const CGeoRef element = g_geometry.CloneElement(Component(g_geometry.MakeTaggedPointsForIds(data, one), 1));
    // Every part inside goes on by itself, with the element's number.
    const CGeoRef inside = g_geometry.ClipToOutline(polygon, outline, element);
    for (int k = 1; k <= CGeometryEngine::GetComponentCount(inside); ++k) {
      parts.push_back(Component(inside, k));
      partNumbers.push_back(number);
    }
  }

  std::vector<CGeoRef> outlineEntries, innerEntries;
  InsertCopies(context, model, data, outline, order, parts, partNumbers, outlineEntries, innerEntries);
  std::vector<CGeoRef> kept;
  for (const std::vector<CGeoRef>* list : {&outlineEntries, &innerEntries})
    for (const CGeoRef& e : *list)
      if (!e.IsEmpty()) kept.push_back(e);
  if (kept.empty()) return {};
  return g_geometry.MakeCompositeFromArray(kept.data(), static_cast<int16_t>(kept.size()));
}
