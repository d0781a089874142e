// Writing transformed copies: the moved, turned or mirrored snapshot becomes new
// elements of the pattern, a copied pattern piece a new layer with its own outline
// lists, every copy one element number in all sizes, the copies' references to
// copied elements pointing at the copies.
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SegmentFrame.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "formula/PatternModel.h"
#include "pattern/ElementPainter.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "pattern/ShapeList.h"
#include "tools/edit/EditTool.h"

namespace {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;  // old number, new number

int32_t NewNumber(const Pairs& pairs, int32_t old) {
  for (const auto& [a, b] : pairs)
    if (a == old) return b;
  return 0;
}

// The pieces a copy is written from and into (the same piece within one style).
struct PieceMove {
  int32_t from = 0, to = 0;
};

// A signed id naming a copied element names its copy; sign and tag stay, and an id
// of the piece copied from names the piece copied into.
int32_t Renamed(const Pairs& pairs, int32_t id, const PieceMove& pieces) {
  const int32_t plain = std::abs(id);
  const int32_t number = NewNumber(pairs, GetElementIdNumber(plain));
  if (number == 0) return id;
  const int32_t piece = GetElementIdPiece(plain) == pieces.from ? pieces.to : GetElementIdPiece(plain);
  const int32_t renamed = PackElementId(number, piece, GetElementIdTag(plain));
  return id < 0 ? -renamed : renamed;
}

void RenameAt(uint8_t* rec, size_t offset, const Pairs& pairs, const PieceMove& pieces) {
  RecSetI32(rec, offset, Renamed(pairs, RecI32(rec, offset), pieces));
}

// The copies' references to copied elements re-pointed, each change journalled.
void Repoint(CPatternData& data, const PieceMove& pieces, const Pairs& pairs, bool mirrored) {
  const int32_t piece = pieces.to;
  for (const auto& [old, number] : pairs) {
    const CPieceElement* copy = data.FindPieceElement(piece, number);
    if (copy == nullptr) continue;
    const int32_t id = PackElementId(number, piece, 0);
    int16_t type = 0;
    HeapBlock<void> block;
    if ((copy->GetType() == kGeomTwoArmMark || copy->GetType() == kGeomFill) && copy->GetGeomData(&type, block.out()) == 0 &&
        block) {
      uint8_t* rec = static_cast<uint8_t*>(block.get());
      if (type == kGeomTwoArmMark) {
        RenameAt(rec, Mark37Rec::kId1, pairs, pieces);
        RenameAt(rec, Mark37Rec::kId2, pairs, pieces);
      } else {
        const int count = FillIdCount(rec);
        for (int k = 0; k < count; ++k) RenameAt(rec, FillRec::kIds + static_cast<size_t>(k) * 4, pairs, pieces);
        // Its formulas name elements as "E<number>": the copies' numbers go in. A
        // number can grow (E9 to E10000); a text that would outgrow its room is left
        // as written rather than run past it.
        CIntArray olds, news;
        for (const auto& [a, b] : pairs) {
          olds.Add(PackElementId(a, 0, 0));
          news.Add(PackElementId(b, 0, 0));
        }
        for (size_t at : {FillRec::kAnchorText, FillRec::kSeedText}) {
          char* text = reinterpret_cast<char*>(rec + at);
          text[FillRec::kMaxText] = 0;
          RenumberTextReferences(text, 'E', olds, news);
        }
      }
      data.SetElementGeomData(piece, id, rec, type);
    }
    HeapBlock<void> link;
    const int16_t kind = copy->GetLink(link.out());
    if (!link || (kind != kLinkAttach && kind != kLinkOutline)) continue;
    uint8_t* l = static_cast<uint8_t*>(link.get());
    // Fields of `width` bytes exchanged.
    auto exchange = [l](size_t a, size_t b, size_t width) {
      uint8_t t[4];
      std::memcpy(t, l + a, width);
      std::memmove(l + a, l + b, width);
      std::memcpy(l + b, t, width);
    };
    if (kind == kLinkAttach) {
      for (size_t at : {LinkRec::kId1, LinkRec::kId2, LinkRec::kStartId, LinkRec::kEndId, LinkRec::kLastId})
        RenameAt(l, at, pairs, pieces);
      if (mirrored) {
        // A mirrored attachment runs the other way round its outline: its sign turns
        // and what it holds for its start it now holds for its end.
        RecSetI16(l, LinkRec::kSide, static_cast<int16_t>(-RecI16(l, LinkRec::kSide)));
        exchange(LinkRec::kStartLength, LinkRec::kEndLength, 4);
        exchange(LinkRec::kStartValue, LinkRec::kEndValue, 2);
        exchange(LinkRec::kStartAmount, LinkRec::kEndAmount, 4);
        exchange(LinkRec::kStartFactor, LinkRec::kEndFactor, 4);
      }
    } else {
      for (size_t at : {0u, 4u, 8u, 12u, 16u}) RenameAt(l, at, pairs, pieces);
      if (mirrored) {
        // The outline's neighbours change sides with the turning sense.
        exchange(4, 12, 4);
        exchange(8, 16, 4);
      }
    }
    data.SetElementLink(piece, id, kind, l);
  }
}

// One piece's copies: the snapshot's shapes (parallel to oldIds, all of piece
// `pieces.from` of the source) written into piece `pieces.to` of the pattern the
// model edits. In that pattern's master piece each copy takes the next free number
// and the renumbering map keeps it; in another piece the map gives it. Whole layers
// go onto new layers above the highest one (below it by their count where the master
// piece made them), with their outline lists; the rest onto the drawing state's
// current layer, its links cleared. Returns the pairs of numbers written.
Pairs WritePiece(CPatternModel& model, CElementPainter* painter, bool mirrored, CShapeList& snapshot,
                 CPatternData& source, CPatternData& data, const PieceMove& pieces, const CIntArray& wholeLayers,
                 CIntArray& oldIds, CIntArray& newIds) {
  const int n = wholeLayers.GetSize();
  int32_t k = pieces.to == data.GetMasterPiece() ? data.GetLayerCount() : data.GetLayerCount() - n;
  if (k < 2) k = 1;

  CIntArray writtenOld;
  Pairs pairs;
  auto write = [&](int index, int32_t layer) {
    CShape* shape = snapshot.GetAt(index);
    const int32_t old = GetElementIdNumber(oldIds.GetAt(index));
    const int32_t id = model.InsertCopiedElement(old, PackElementId(layer, pieces.to, 0), *shape);
    if (id < 1) return;
    writtenOld.Add(oldIds.GetAt(index));
    newIds.Add(PackElementId(GetElementIdNumber(id), pieces.to, 0));
    pairs.emplace_back(old, GetElementIdNumber(id));
  };

  for (int j = 0; j < n; ++j) {
    const int32_t layer = wholeLayers.GetAt(j), target = k + 1 + j;
    data.AddPieceToLayer(pieces.to, target);
    CIntArray shapes;
    source.GetLayerPieceShapeIds(pieces.from, layer, shapes);
    const size_t before = pairs.size();
    for (int s = 0; s < shapes.GetSize(); ++s)
      for (int i = 0; i < oldIds.GetSize() && i < snapshot.GetSize(); ++i)
        if (GetElementIdNumber(oldIds.GetAt(i)) == shapes.GetAt(s) && writtenOld.Find(oldIds.GetAt(i)) < 0) {
          write(i, target);
          break;
        }
    const Pairs layerPairs(pairs.begin() + static_cast<std::ptrdiff_t>(before), pairs.end());
    for (int16_t which = 1; which <= 2; ++which) {
      CIntArray list, fresh;
      source.GetLayerPieceIdList(pieces.from, layer, which, list);
      bool complete = true;
      for (int s = 0; complete && s < list.GetSize(); ++s) {
        const int32_t at = mirrored ? list.GetAt(list.GetSize() - 1 - s) : list.GetAt(s);
        const int32_t renamed = Renamed(layerPairs, at, pieces);
        complete = renamed != at || NewNumber(layerPairs, GetElementIdNumber(std::abs(at))) != 0;
        fresh.Add(mirrored ? -renamed : renamed);
      }
      // An outline with an element that was not copied is left unset.
      if (complete) model.SetLayerPieceList(pieces.to, target, which, fresh);
    }
    if (CLayerPiece* copy = data.FindLayerPiece(pieces.to, target)) copy->RecalcBoundingBox();
  }

  for (int i = 0; i < oldIds.GetSize() && i < snapshot.GetSize(); ++i) {
    if (writtenOld.Find(oldIds.GetAt(i)) >= 0 || snapshot.GetAt(i)->GetType() == kGeomPieceInfo) continue;
    snapshot.GetAt(i)->ClearLink();
    write(i, g_drawState.GetCurrentLayer());
  }

  Repoint(data, pieces, pairs, mirrored);
  if (painter != nullptr)
    for (const auto& [old, number] : pairs) {
      CShape stored;
      if (data.GetElementShape(PackElementId(number, pieces.to, 0), stored) != 0) painter->DrawShape(&stored, 0, &data);
    }
  oldIds.Copy(writtenOld);
  return pairs;
}

}  // namespace

int16_t CEditTool::WriteTransformedCopies(CToolController& c, CElementPainter* painter, int16_t orientation,
                                          CShapeList& snapshot, CPatternData& data, const CIntArray& wholeLayers,
                                          CIntArray& oldIds, CIntArray& newIds) {
  newIds.RemoveAll();
  CPatternModel* model = c.GetModel();
  if (snapshot.GetSize() == 0 || oldIds.GetSize() == 0 || model == nullptr) return 0;
  const int32_t piece = GetElementIdPiece(oldIds.GetAt(0));
  WritePiece(*model, painter, orientation < 1, snapshot, data, data, {piece, piece}, wholeLayers, oldIds, newIds);
  return 0;
}

int16_t CEditTool::WriteCopiesFromStyle(CToolController& c, int16_t orientation, const StyleSnapshots& sizes,
                                        CPatternData& source, const CIntArray& wholeLayers, CIntArray& oldIds,
                                        CIntArray& newIds) {
  oldIds.RemoveAll();
  newIds.RemoveAll();
  CPatternData* data = c.GetPatternData();
  CPatternModel* model = c.GetModel();
  if (data == nullptr || model == nullptr || sizes.empty()) return 0;
  const CPieceTable& from = source.GetPieceTable();
  const CPieceTable& to = data->GetPieceTable();
  // The destination's size at the same distance from its master as the source's
  // size from the source's master; 0 where it has none.
  auto position = [](const CPieceTable& table, int32_t id) {
    for (int k = 1; k <= table.GetPieceCount(); ++k)
      if (table.GetPieceIdAt(k) == id) return k;
    return 0;
  };
  const int offset = position(to, data->GetMasterPiece()) - position(from, source.GetMasterPiece());
  const int16_t size = g_drawState.GetCurrentSize();
  data->ResetRenumberMap();
  // The master pass first: it numbers the copies for the other sizes.
  std::vector<const StyleSnapshot*> order;
  for (const StyleSnapshot& s : sizes)
    if (s.piece == source.GetMasterPiece()) order.insert(order.begin(), &s);
    else order.push_back(&s);
  if (order.front()->piece != source.GetMasterPiece()) return 0;
  for (const StyleSnapshot* s : order) {
    const int at = position(from, s->piece) + offset;
    const int32_t target = at >= 1 && at <= to.GetPieceCount() ? to.GetPieceIdAt(at) : 0;
    if (target == 0) continue;  // the destination has no size there
    g_drawState.SetCurrentSize(static_cast<int16_t>(target));
    CIntArray old(s->ids), made;
    CElementPainter* painter = target == to.GetCurrentPiece() && c.IsCurrentPieceShown() ? c.GetPainter() : nullptr;
    WritePiece(*model, painter, orientation < 1, *s->shapes, source, *data, {s->piece, target}, wholeLayers, old, made);
    if (s->piece == source.GetMasterPiece()) {
      oldIds.Copy(old);
      newIds.Copy(made);
    }
    data->ResetRenumberMarks();
  }
  g_drawState.SetCurrentSize(size);
  return 0;
}
