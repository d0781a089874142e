// CPieceTool::ExtractPiece (type, kind, ...): picked outline elements become pieces
// of the current size. Each closed set goes onto a layer of its own, gets its
// boundary list, a seam link on every boundary edge and the piece attribute element;
// kind 3 mirrors the piece about a fold line first. Kinds 4 and above only mirror
// and flip the picked elements.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "control/ParamBranches.h"
#include "formula/PatternModel.h"
#include "pattern/ElementPainter.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "platform/core/String.h"
#include "tools/piece/PieceTool.h"

namespace {

constexpr size_t kSettingsRecord = 25118;
// The record's per-size quantity list follows the piece name: its count and ten
// 32-byte entries.
constexpr size_t kQuantityStart = PieceRec::kItemCount;
constexpr size_t kQuantityEnd = PieceRec::kItemNumbers;

int32_t Magnitude(int32_t v) { return v < 0 ? -v : v; }

// The packed ids of the slot's tagged points, moved to the current size.
std::vector<int32_t> IdsAtCurrentSize(const CGeoRef& slot) {
  CIntArray tagged;
  g_geometry.GetTagIds(slot, tagged);
  std::vector<int32_t> ids;
  for (int i = 0; i < tagged.GetSize(); ++i) {
    const int32_t id = Magnitude(tagged.GetAt(i));
    // The numbered point a click brings along with a line names no piece: it is no
    // element, and the element that happens to carry its number is not picked.
    if (GetElementIdPiece(id) == 0) continue;
    const int32_t number = GetElementIdNumber(id);
    if (number > 0) ids.push_back(PackElementId(number, CurrentSizeId(), 0));
  }
  return ids;
}

bool LiveShape(CPatternModel& model, int32_t id, CShape& shape) {
  return model.GetElement(id, shape) != 0 && shape.GetType() > 0;
}

// The fold line's two ends; false when slot 3 names no line of the current size.
bool FoldLine(CPatternModel& model, const CGeoRef& slot, int32_t* id, FPoint ends[2]) {
  const std::vector<int32_t> ids = IdsAtCurrentSize(slot);
  if (ids.empty()) return false;
  CShape shape;
  if (!LiveShape(model, ids[0], shape)) return false;
  float p[8] = {};
  if (shape.GetPoints(p) < 2) return false;
  *id = ids[0];
  ends[0] = {p[0], p[1]};
  ends[1] = {p[2], p[3]};
  return true;
}

void DrawIfShown(CToolController& c, int32_t id, int16_t mode) {
  if (!c.IsCurrentPieceShown() || c.GetPainter() == nullptr) return;
  CShape shape;
  if (c.GetModel()->GetElement(id, shape) != 0) c.GetPainter()->DrawShape(&shape, mode, c.GetPatternData());
}

// A mirrored copy of each element (the fold line itself excepted) inserted on the
// layer of the current size; pairs of (source, copy) appended.
void MirrorCopies(CToolController& c, const std::vector<int32_t>& ids, int32_t fold, const FPoint ends[2], int32_t layer,
                  std::vector<std::pair<int32_t, int32_t>>& pairs) {
  CPatternModel& model = *c.GetModel();
  for (int32_t id : ids) {
    if (GetElementIdNumber(id) == GetElementIdNumber(fold)) continue;
    CShape shape;
    if (!LiveShape(model, id, shape)) continue;
    shape.Mirror(3, ends[0], ends[1]);
    shape.ClearLink();
    const int32_t copy = model.InsertElement(0, 0, PackElementId(layer, CurrentSizeId(), 0), shape);
    if (copy < 1) continue;
    DrawIfShown(c, copy, 0);
    pairs.push_back({id, copy});
  }
}

// The notches among the copies follow the copy of the element they stand on,
// their distance measured again from the same end along it; a notch whose element
// was not mirrored goes.
void RehangNotches(CToolController& c, const std::vector<std::pair<int32_t, int32_t>>& pairs) {
  CPatternModel& model = *c.GetModel();
  for (const auto& [source, copy] : pairs) {
    CShape notch;
    if (!LiveShape(model, copy, notch) || notch.GetType() != kGeomTwoArmMark) continue;
    int16_t type = 0;
    void* raw = nullptr;
    if (notch.GetGeomData(&type, &raw) != 0 || raw == nullptr) continue;
    std::vector<uint8_t> rec(static_cast<uint8_t*>(raw), static_cast<uint8_t*>(raw) + Mark37Rec::kSize);
    FreeMem(raw);
    const int32_t host = RecI32(rec.data(), Mark37Rec::kId1);
    int32_t hostCopy = 0;
    for (const auto& [s, k] : pairs)
      if (host != 0 && GetElementIdNumber(s) == GetElementIdNumber(Magnitude(host))) hostCopy = k;
    if (hostCopy == 0) {
      model.DeleteElementCascade(c.IsCurrentPieceShown() ? c.GetPainter() : nullptr, copy);
      continue;
    }
    float at[2] = {};
    notch.GetPoints(at);
    const CGeoRef line = g_geometry.MakeTaggedPoint(-1, nullptr, nullptr, 0, 0, hostCopy, nullptr);
    CGeoRef ends[2];
    FPoint s{}, t{};
    g_geometry.GetEndPoints(line, &ends[0], &ends[1], &s, &t);
    const CGeoRef p = g_geometry.MakePoint(&at[0], &at[1]);
    const bool fromStart = RecI16(rec.data(), Mark37Rec::kEnd) == 1;
    const CGeoRef part = fromStart ? g_geometry.GetSubElement(line, ends[0], ends[0], p, p)
                                   : g_geometry.GetSubElement(line, p, p, ends[1], ends[1]);
    RecSetI32(rec.data(), Mark37Rec::kId1, hostCopy);
    RecSetF32(rec.data(), Mark37Rec::kDistance, g_geometry.GetLength(part));
    if (notch.SetGeometry(kGeomTwoArmMark, at, rec.data()) == 0) model.UpdateElement(kUpdateGeomData, copy, notch);
  }
}

// The flip chosen while placing (slot 6): flag 2 mirrors in the horizontal line
// through E, flag 1 in the vertical one.
void Flip(CToolController& c, const CGeoRef& slot, const CIntArray* layers, const CIntArray* numbers) {
  const uint16_t flags = slot.GetFlags();
  if ((flags & 3) == 0 || slot.IsEmpty()) return;
  // The floats at bytes 2, 6, 10 and 14 of the cell run into the next one.
  uint8_t cells[32] = {};
  g_geometry.ReadCells(slot.GetPoolIndex(), cells, 2);
  float v[4] = {};
  for (int k = 0; k < 4; ++k) std::memcpy(&v[k], cells + 2 + 4 * k, 4);
  const FPoint e{v[0] + v[2], v[1] + v[3]};
  const int16_t op = (flags & 2) != 0 ? 4 : 5;
  CPatternData* data = c.GetPatternData();
  CElementPainter* painter = c.IsCurrentPieceShown() ? c.GetPainter() : nullptr;
  if (layers != nullptr) data->TransformLayers(painter, op, e, e, CurrentSizeId(), *layers);
  if (numbers != nullptr) data->TransformElements(painter, op, e, e, e, CurrentSizeId(), *numbers);
}

// The attribute block of loop `loop`: the piece takes the name typed in the dialog,
// else the size's (with "_<loop + 1>" from the second loop on).
void NameBlock(CPatternData& data, int loop, std::vector<uint8_t>& block) {
  const char* typed = reinterpret_cast<const char*>(block.data() + PieceRec::kPieceName);
  std::string text(typed, strnlen(typed, PieceRec::kMaxName));
  if (text.empty()) {
    CString name;
    data.GetPieceTable().GetPieceName(CurrentSizeId(), name);
    text = name.GetString();
  }
  if (loop > 0) text += "_" + std::to_string(loop + 1);
  char field[PieceRec::kNameRoom] = {};
  std::strncpy(field, text.c_str(), PieceRec::kMaxName);
  std::memcpy(block.data() + PieceRec::kPieceName, field, sizeof field);
}

}  // namespace

int CPieceTool::ExtractPiece(int16_t type, int16_t kind, CToolController& c, CGeoRef* record) {
  CPatternModel* model = c.GetModel();
  CPatternData* data = c.GetPatternData();
  if (model == nullptr || data == nullptr || record == nullptr) return 0;
  const int32_t size = CurrentSizeId();
  int32_t fold = 0;
  FPoint foldEnds[2];
  const bool hasFold = (kind == 3 || kind == 5) && FoldLine(*model, record[3], &fold, foldEnds);

  if (kind >= 4) {
    std::vector<int32_t> work = IdsAtCurrentSize(record[0]);
    std::vector<std::pair<int32_t, int32_t>> pairs;
    const int32_t layer = g_drawState.GetCurrentLayer();
    if (kind == 5 && hasFold) MirrorCopies(c, work, fold, foldEnds, layer, pairs);
    const std::vector<int32_t> inner = IdsAtCurrentSize(record[4]);
    work.insert(work.end(), inner.begin(), inner.end());
    if (hasFold) MirrorCopies(c, inner, fold, foldEnds, layer, pairs);
    RehangNotches(c, pairs);
    CIntArray numbers;
    for (int32_t id : work) numbers.AddUnique(GetElementIdNumber(id));
    for (const auto& [s, k] : pairs) {
      CShape shape;
      if (LiveShape(*model, k, shape)) numbers.AddUnique(GetElementIdNumber(k));
    }
    Flip(c, record[6], nullptr, &numbers);
    return 0;
  }

  std::vector<std::vector<int32_t>> loops;
  SplitIntoLoops(c, IdsAtCurrentSize(record[0]), loops);
  // A set that closes no outline makes no piece: none of its elements is moved.
  const size_t picked = loops.size();
  loops.erase(std::remove_if(loops.begin(), loops.end(), [&](const std::vector<int32_t>& l) { return !ClosesOutline(c, l); }),
              loops.end());
  if (loops.size() < picked && size == data->GetMasterPiece()) SayOutlineOpen(c);
  if (loops.empty()) return 1;
  CParRecord settings(kSettingsRecord);
  if (type == 2) settings.Read(kind == 1 ? 11233 : 11246);
  for (size_t i = 0; i < loops.size(); ++i) {
    std::vector<int32_t>& loop = loops[i];
    // 1. Re-extracting: the loop's first element off the base layer names the piece.
    int32_t existing = 0;
    if (kind == 1) {
      for (int32_t id : loop) {
        const int32_t layer = model->GetElementLayer(id);
        if (layer > 1) {
          existing = layer;
          break;
        }
      }
      if (existing > 1 && model->FindLayerPiece(size, existing) != nullptr)
        model->ClearLayerRelations(c.IsCurrentPieceShown() ? c.GetPainter() : nullptr, 1, size, existing);
      else
        existing = 0;
    }
    // 2. The loop onto a layer of its own (a piece re-extracted stays on its layer).
    CLayerPiece* piece = model->MoveElementsToLayer(size, existing, loop.data(), static_cast<int>(loop.size()));
    if (piece == nullptr) continue;
    const int32_t layer = piece->m_layerNumber;
    // 3. A symmetric piece: its mirror image about the fold line joins it.
    std::vector<std::pair<int32_t, int32_t>> pairs;
    if (kind == 3 && hasFold) {
      CIntArray shapes;
      data->GetLayerPieceShapeIds(size, layer, shapes);
      std::vector<int32_t> ids;
      for (int k = 0; k < shapes.GetSize(); ++k) ids.push_back(PackElementId(shapes.GetAt(k), size, 0));
      MirrorCopies(c, ids, fold, foldEnds, layer, pairs);
    }
    // 4. The boundary.
    if (SetPieceBoundary(c, 1, size, layer) == 1) continue;
    CIntArray boundary;
    piece->GetIdList(1, boundary);
    // 5. A size that follows the master with slot 5's flags keeps its boundary negated.
    if (record[5].GetFlags() != 0 && size != data->GetMasterPiece()) {
      CIntArray negated;
      for (int k = 0; k < boundary.GetSize(); ++k) negated.Add(-boundary.GetAt(k));
      model->SetLayerPieceList(size, layer, 1, negated);
    }
    // 6. Seam links on the boundary's edges.
    std::vector<int32_t> edges;
    for (int k = 0; k < boundary.GetSize(); ++k) edges.push_back(boundary.GetAt(k));
    InitSeamEdgeLinks(c, edges);
    // 7. The inner elements join the piece.
    const std::vector<int32_t> inner = IdsAtCurrentSize(record[4]);
    for (int32_t id : inner) {
      CShape shape;
      if (!LiveShape(*model, id, shape)) continue;
      data->MoveElementToLayer(size, GetElementIdNumber(id), layer);
    }
    if (kind == 3 && hasFold) MirrorCopies(c, inner, fold, foldEnds, layer, pairs);
    // 8. Notches among the copies.
    RehangNotches(c, pairs);
    // 9. The piece attribute element.
    std::vector<uint8_t> block(settings.Bytes().begin(), settings.Bytes().begin() + PieceRec::kSize);
    if (existing > 1) {
      uint8_t old[CLayerPiece::kPieceInfoSize] = {};
      for (int k = piece->GetShapeCount() - 1; k >= 0; --k) {
        const CPieceElement* e = piece->GetShapeAt(k);
        if (e == nullptr || e->GetType() != kGeomPieceInfo) continue;
        piece->GetPieceInfo(old);
        model->DeleteElementCascade(c.IsCurrentPieceShown() ? c.GetPainter() : nullptr,
                                    PackElementId(e->m_elementNumber, size, 0));
        // The old attributes stay; the record gives the name and the quantities.
        std::vector<uint8_t> kept(old, old + PieceRec::kSize);
        std::memcpy(kept.data() + PieceRec::kPieceName, block.data() + PieceRec::kPieceName, PieceRec::kNameRoom);
        std::memcpy(kept.data() + kQuantityStart, block.data() + kQuantityStart, kQuantityEnd - kQuantityStart);
        block = kept;
        break;
      }
    } else {
      NameBlock(*data, static_cast<int>(i), block);
    }
    AddPieceInfo(c, *piece, block.data(), record[1], record[2]);
    // 10. The flip chosen while placing.
    CIntArray layers;
    layers.Add(layer);
    Flip(c, record[6], &layers, nullptr);
  }
  return 0;
}

int32_t CPieceTool::AddPieceInfo(CToolController& c, CLayerPiece& piece, uint8_t* block, CGeoRef first,
                                 CGeoRef second) {
  // The grain line's direction (the block's kind word holds its arrows).
  int16_t grain = RecI16(block, PieceRec::kDirection);
  CGeoRef element;
  if (grain == 0) {
    // Two placement points give the grain line, one in each input or both in the
    // first (as a two-point step gives them); without them it runs across the piece.
    if (!first.IsEmpty() && !second.IsEmpty()) {
      const CGeoRef both[2] = {g_geometry.GetComponents(first, 1, 1), g_geometry.GetComponents(second, 1, 1)};
      element = g_geometry.MakeCompositeFromArray(both, 2);
    } else if (CGeometryEngine::GetComponentCount(first) >= 2) {
      const CGeoRef both[2] = {g_geometry.GetComponents(first, 1, 1), g_geometry.GetComponents(first, 2, 2)};
      element = g_geometry.MakeCompositeFromArray(both, 2);
    } else {
      grain = 1;
    }
  } else if (grain == 5 || grain == 6) {
    element = first;
    if (first.IsEmpty()) grain = 1;
  } else if (grain < 0 || grain > 6) {
    grain = 1;
  }
  return MakeGrainLine(grain, c, piece, block, element);
}
