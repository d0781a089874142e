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
#include "control/DesignController.h"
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

// A signed id naming a copied element names its copy; sign, piece and tag stay.
int32_t Renamed(const Pairs& pairs, int32_t id) {
  const int32_t plain = std::abs(id);
  const int32_t number = NewNumber(pairs, GetElementIdNumber(plain));
  if (number == 0) return id;
  const int32_t renamed = PackElementId(number, GetElementIdPiece(plain), GetElementIdTag(plain));
  return id < 0 ? -renamed : renamed;
}

void RenameAt(uint8_t* rec, size_t offset, const Pairs& pairs) { RecSetI32(rec, offset, Renamed(pairs, RecI32(rec, offset))); }

// The copies' references to copied elements re-pointed, each change journalled.
void Repoint(CPatternData& data, int32_t piece, const Pairs& pairs, bool mirrored) {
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
        RenameAt(rec, Mark37Rec::kId1, pairs);
        RenameAt(rec, Mark37Rec::kId2, pairs);
      } else {
        const int count = FillIdCount(rec);
        for (int k = 0; k < count; ++k) RenameAt(rec, FillRec::kIds + static_cast<size_t>(k) * 4, pairs);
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
        RenameAt(l, at, pairs);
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
      for (size_t at : {0u, 4u, 8u, 12u, 16u}) RenameAt(l, at, pairs);
      if (mirrored) {
        // The outline's neighbours change sides with the turning sense.
        exchange(4, 12, 4);
        exchange(8, 16, 4);
      }
    }
    data.SetElementLink(piece, id, kind, l);
  }
}

}  // namespace

int16_t CEditTool::WriteTransformedCopies(CDesignController& c, CElementPainter* painter, int16_t orientation,
                                          CShapeList& snapshot, CPatternData& data, const CIntArray& wholeLayers,
                                          CIntArray& oldIds, CIntArray& newIds) {
  newIds.RemoveAll();
  CPatternModel* model = c.GetModel();
  if (snapshot.GetSize() == 0 || oldIds.GetSize() == 0 || model == nullptr) return 0;
  const int32_t piece = GetElementIdPiece(oldIds.GetAt(0));
  const int n = wholeLayers.GetSize();
  const bool mirrored = orientation < 1;
  // The master piece makes the new layers; the other sizes find the same ones below the top.
  int32_t k = piece == data.GetMasterPiece() ? data.GetLayerCount() : data.GetLayerCount() - n;
  if (k < 2) k = 1;

  CIntArray writtenOld;
  Pairs pairs;
  std::vector<CShape*> written;
  auto write = [&](int index, int32_t layer) {
    CShape* shape = snapshot.GetAt(index);
    const int32_t old = GetElementIdNumber(oldIds.GetAt(index));
    const int32_t id = model->InsertCopiedElement(old, PackElementId(layer, piece, 0), *shape);
    if (id < 1) return;
    writtenOld.Add(oldIds.GetAt(index));
    newIds.Add(PackElementId(GetElementIdNumber(id), piece, 0));
    pairs.emplace_back(old, GetElementIdNumber(id));
    written.push_back(shape);
  };

  for (int j = 0; j < n; ++j) {
    const int32_t layer = wholeLayers.GetAt(j), target = k + 1 + j;
    data.AddPieceToLayer(piece, target);
    CIntArray shapes;
    data.GetLayerPieceShapeIds(piece, layer, shapes);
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
      data.GetLayerPieceIdList(piece, layer, which, list);
      bool complete = true;
      for (int s = 0; complete && s < list.GetSize(); ++s) {
        const int32_t at = mirrored ? list.GetAt(list.GetSize() - 1 - s) : list.GetAt(s);
        const int32_t renamed = Renamed(layerPairs, at);
        complete = renamed != at || NewNumber(layerPairs, GetElementIdNumber(std::abs(at))) != 0;
        fresh.Add(mirrored ? -renamed : renamed);
      }
      // An outline with an element that was not copied is left unset.
      if (complete) model->SetLayerPieceList(piece, target, which, fresh);
    }
    if (CLayerPiece* copy = data.FindLayerPiece(piece, target)) copy->RecalcBoundingBox();
  }

  // Loose elements go onto the drawing state's current layer, their links cleared.
  for (int i = 0; i < oldIds.GetSize() && i < snapshot.GetSize(); ++i) {
    if (writtenOld.Find(oldIds.GetAt(i)) >= 0 || snapshot.GetAt(i)->GetType() == kGeomPieceInfo) continue;
    snapshot.GetAt(i)->ClearLink();
    write(i, g_drawState.GetCurrentLayer());
  }

  Repoint(data, piece, pairs, mirrored);
  if (painter != nullptr)
    for (const auto& [old, number] : pairs) {
      CShape stored;
      if (data.GetElementShape(PackElementId(number, piece, 0), stored) != 0) painter->DrawShape(&stored, 0, &data);
    }
  oldIds.Copy(writtenOld);
  return 0;
}
