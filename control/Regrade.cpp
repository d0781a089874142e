// Regrading: after a command changed elements, the notches, size-dependent elements
// and attached elements that depend on them follow in every size; after the graded
// layer command the same is carried into the pieces of its list. The pattern data's
// change list says what changed; its change flag is off while the passes work, so
// that their own updates are not recorded as changes, and on again afterwards.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/ElementId.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "control/DesignController.h"
#include "control/GradedLayerList.h"
#include "control/RegradePort.h"
#include "draw/DevicePainter.h"
#include "formula/CommandContext.h"
#include "formula/Formula.h"
#include "formula/ParamPatternModel.h"
#include "base/SysAttr.h"
#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"

// Three holders of the current size are set together: the global draw state, the painter if there
// is one, and the evaluator. The first two keep 16 bits, so a size has to fit in int16_t. Setting
// just one of them would let drawing and evaluation work in different sizes.
void FollowSize(CCommandContext* context, int32_t size) {
  g_drawState.SetCurrentSize(static_cast<int16_t>(size));
  if (CElementPainter* painter = context->GetPainter()) painter->m_currentSize = static_cast<int16_t>(size);
  BindEvaluatorSize(context, size);
}

namespace {

// Modes for UpdateElement: 6 stores a recomputed notch or size-dependent element, 64 a refreshed
// attached element.
constexpr int16_t kUpdateRecomputed = 6;
constexpr int16_t kUpdateAttached = 64;
// Where a notch's record keeps its kind and, for kind 1, its twin's packed id.
constexpr size_t kNotchKindAt = 6;
// The twin takes four bytes, 60 to 63, so the record must be at least 64 bytes long.
constexpr size_t kNotchTwinAt = 60;

// Keeps the order of first arrival: adding 7, 9, 7 leaves 7, 9. An element that several changed
// elements lead to is thus handled once.
void AddOnce(CIntArray& list, int32_t value) {
  if (list.Find(value) < 0) list.Add(value);
}

bool IsNotch(const CShape& s) { return s.GetType() == kGeomTwoArmMark; }
bool IsSized(const CShape& s) { return s.GetType() == kGeomFill; }
// Looks at the link and not at the particular type, so a caller that treats notches and fills
// differently has to ask for those first.
bool IsAttached(const CShape& s) { return s.GetType() > 0 && s.GetLinkKind() == kLinkAttach; }

// The notch record's kind and twin; 0 when the record is missing or short.
struct NotchFields {
  // The defaults are also the answer for an unreadable record: kind 0 takes the ordinary notch
  // path and twin 0 means no twin.
  int16_t kind = 0;
  int32_t twin = 0;
};
// Copies the two fields out by memcpy, since the block is untyped bytes, then releases the block,
// which belongs to this function once GetGeomData has handed it over.
NotchFields ReadNotch(const CShape& s) {
  NotchFields f;
  int16_t type = 0;
  void* block = nullptr;
  if (s.GetGeomData(&type, &block) == 0 && block != nullptr && type == kGeomTwoArmMark) {
    static_assert(Mark37Rec::kSize >= kNotchTwinAt + 4, "the twin lies inside the record");
    std::memcpy(&f.kind, static_cast<const uint8_t*>(block) + kNotchKindAt, sizeof f.kind);
    std::memcpy(&f.twin, static_cast<const uint8_t*>(block) + kNotchTwinAt, sizeof f.twin);
  }
  FreeMem(block);
  return f;
}

// The current size as it was, given back on every path.
class SizeScope {
 public:
  explicit SizeScope(CCommandContext* context) : m_context(context), m_size(g_drawState.GetCurrentSize()) {}
  // Goes through FollowSize, so painter and evaluator return to the old size along with the draw
  // state.
  ~SizeScope() { FollowSize(m_context, m_size); }
  SizeScope(const SizeScope&) = delete;
  SizeScope& operator=(const SizeScope&) = delete;

 private:
  CCommandContext* m_context;
  int16_t m_size;
};

// One pass's access to the pattern in the size it is working in.
struct Pass {
  CDesignController& c;
  CPatternData& data;
  CPatternModel& model;
  // May be null; the methods that need it return without touching the element.
  CRegradePort* port;
  int32_t size = 0;

  // An element has the same number in every size; the size goes in as the piece part of the id,
  // which GetElementIdPiece reads back.
  int32_t Id(int32_t number) const { return PackElementId(number, size, 0); }
  bool Read(int32_t number, CShape& s) const { return model.GetElement(Id(number), s) != 0; }
  // Has to run before the shape is recomputed, as it takes the old figure off the view; Draw then
  // puts the new one there.
  void Erase(CShape& s) { DrawShapeModeInView(&c, s, kDrawErase, &data); }
  void Draw(CShape& s) { DrawShapeModeInView(&c, s, kDrawNormal, &data); }
  // The list is emptied first, so a model that is not a CParamPatternModel yields no dependents
  // rather than those of the previous call.
  void Related(int16_t mode, int32_t number, CIntArray& out) {
    out.RemoveAll();
    if (auto* param = dynamic_cast<CParamPatternModel*>(&model)) param->CollectRelatedElements(mode, Id(number), out);
  }
  // The painter is passed only while the current piece is shown; otherwise the cascade gets none.
  void Delete(int32_t number) { model.DeleteElementCascade(IsCurrentPieceShown(&c) ? c.GetPainter() : nullptr, Id(number)); }

  // A notch that must go is deleted with its dependants, else recomputed by the
  // modes given (0 ends the list).
  void TestAndRecompute(int32_t number, CShape& s, int16_t first, int16_t second) {
    // The shape is erased in its old form, tested with mode 1, then recomputed in place. The
    // second mode works on the result of the first, and the model is written once, after both.
    // Modes 2, 0 make one recomputation; 2, 3 make two.
    if (port == nullptr) return;
    Erase(s);
    if (port->UpdateNotch(1, c, Id(number), s) != 0) {
      Delete(number);
      // No drawing here: the notch was erased above and is gone from the model.
      return;
    }
    port->UpdateNotch(first, c, Id(number), s);
    if (second != 0) port->UpdateNotch(second, c, Id(number), s);
    model.UpdateElement(kUpdateRecomputed, Id(number), s);
    Draw(s);
  }
  // A dependent of a changed element: a notch (not of kind 4 or 5) tested and
  // recomputed, an attached element refreshed; size-dependent ones are noted for later.
  void RefreshDependent(int32_t number, CShape& s, CIntArray& sized) {
    if (IsNotch(s)) {
      const int16_t kind = ReadNotch(s).kind;
      if (kind != 4 && kind != 5) TestAndRecompute(number, s, 2, 0);
    } else if (IsSized(s)) {
      // Only the number is kept, not the size, because the caller re-evaluates these after the
      // other dependents.
      AddOnce(sized, number);
    } else if (IsAttached(s) && port != nullptr) {
      Erase(s);
      port->UpdateAttached(1, c, Id(number), s);
      Draw(s);
      model.UpdateElement(kUpdateAttached, Id(number), s);
    }
  }
  // An element that does not exist in this size is passed over quietly, so callers may try one
  // list of numbers in every size.
  void Reevaluate(int32_t number) {
    CShape s;
    if (port == nullptr || !Read(number, s)) return;
    Erase(s);
    port->ReevaluateSized(c, Id(number), s);
    Draw(s);
    model.UpdateElement(kUpdateRecomputed, Id(number), s);
  }
  // Without `write` the refreshed shape is dropped with the local copy, and only what the port
  // call itself does remains.
  void Attached(int16_t mode, int32_t number, bool write) {
    CShape s;
    if (port == nullptr || !Read(number, s)) return;
    port->UpdateAttached(mode, c, Id(number), s);
    if (write) model.UpdateElement(kUpdateAttached, Id(number), s);
  }
  // The notch refresh of the attached-notch pass: kind 4 only after a zero test,
  // other kinds at once; kind 1 hands its record on to its twin.
  void RefreshNotch(int32_t number) {
    CShape s;
    if (port == nullptr || !Read(number, s) || !IsNotch(s)) return;
    Erase(s);
    // Read before any recomputation, so the kind and twin used below are those the notch had on
    // entry.
    const NotchFields f = ReadNotch(s);
    // The test runs for kind 4 alone. When it answers nonzero, the notch is neither recomputed nor
    // deleted, just drawn again as it was.
    if (f.kind != 4 || port->UpdateNotch(1, c, Id(number), s) == 0) {
      port->UpdateNotch(3, c, Id(number), s);
      model.UpdateElement(kUpdateRecomputed, Id(number), s);
      if (f.kind == 1 && f.twin != 0) {
        int16_t type = 0;
        void* block = nullptr;
        // The block is fetched again because the shape now holds the recomputed record. The twin's
        // id is packed, so its piece comes from the id and not from this pass's size.
        if (s.GetGeomData(&type, &block) == 0 && block != nullptr)
          data.SetElementGeomData(GetElementIdPiece(f.twin), f.twin, block, kGeomTwoArmMark);
        FreeMem(block);
      }
    }
    Draw(s);
  }
};

}  // namespace

// Sorts the changed elements and their direct dependents into work lists of plain numbers, looked
// up in the first apply size only. The caller then uses these numbers in all its sizes. The lists
// are emptied before the early return, so without data or sizes they come back empty.
void CDesignController::ClassifyDependents(const CIntArray& changed, CIntArray& notches, CIntArray& sized,
                                           CIntArray& attached, CIntArray& attachedNumbers) {
  notches.RemoveAll();
  sized.RemoveAll();
  attached.RemoveAll();
  attachedNumbers.RemoveAll();
  CPatternModel* model = GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  CIntArray sizes;
  GetApplySizes(sizes);
  if (data == nullptr || sizes.GetSize() == 0) return;
  SizeScope keep(this);
  Pass pass{*this, *data, *model, m_regrade, sizes.GetAt(0)};
  FollowSize(this, pass.size);

  // One level deep: what depends on a dependent is not looked up here. Dependents that are no
  // notch, fill or attached element are dropped.
  const auto addRelated = [&](int32_t number) {
    CIntArray related;
    pass.Related(kRelatedAll, number, related);
    for (int k = 0; k < related.GetSize(); ++k) {
      const int32_t r = related.GetAt(k);
      CShape s;
      if (!pass.Read(r, s)) continue;
      if (IsNotch(s)) {
        AddOnce(notches, r);
      } else if (IsSized(s)) {
        AddOnce(sized, r);
      } else if (s.GetLinkKind() == kLinkAttach) {
        AddOnce(attached, r);
        AddOnce(attachedNumbers, r);
      }
    }
  };
  for (int i = 0; i < changed.GetSize(); ++i) {
    const int32_t number = changed.GetAt(i);
    CShape s;
    if (!pass.Read(number, s)) continue;
    // Branch order matters. A symbol is passed over even if it has an attach link, and an
    // outline-linked element is passed over before the plain geometry range is tested.
    const int16_t type = s.GetType();
    if (type == kGeomTwoArmMark) {
      AddOnce(notches, number);
    } else if (type == kGeomFill) {
      AddOnce(sized, number);
    } else if (type == kGeomSymbol) {
    } else if (IsAttached(s)) {
      AddOnce(attached, number);
      AddOnce(attachedNumbers, number);
      // An attached element is refreshed itself and also has dependents, unlike a changed notch or
      // fill, which is listed alone.
      addRelated(number);
    } else if (s.GetLinkKind() == kLinkOutline) {
    } else if (type >= kGeomLine && type <= kGeomPolyline) {
      // Plain geometry needs no refresh of its own; just its dependents are listed.
      addRelated(number);
    }
  }
}

// Returns 0 on every path. `sizes` names the sizes to work in, while the dependents are found in
// the controller's apply sizes; a nonzero `fromLayers` leaves out the history propagation.
int16_t CDesignController::RegradeChangedElements(CIntArray& sizes, int16_t fromLayers) {
  CPatternModel* model = GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr || !data->HasChanges()) return 0;
  data->SetChangeFlag(0);
  {
    SizeScope keep(this);
    CIntArray changed;
    // The passes run over a copy, so their loops do not depend on the data's own list staying as
    // it is.
    changed.Copy(data->GetChangedElements());
    if (fromLayers == 0 && m_regrade != nullptr) m_regrade->PropagateHistoryLinks(*this, changed);
    CIntArray notches, sized, attached, attachedNumbers;
    ClassifyDependents(changed, notches, sized, attached, attachedNumbers);
    data->ResetRenumberMap();
    for (int i = 0; i < sizes.GetSize(); ++i) {
      Pass pass{*this, *data, *model, m_regrade, sizes.GetAt(i)};
      FollowSize(this, pass.size);
      // The order within a size carries the dependencies: attached elements are refreshed and
      // stored, size-dependent ones are evaluated against them, then attached ones get their
      // second mode, unstored. Notches follow, and layer pieces are rebuilt last.
      for (int k = 0; k < attached.GetSize(); ++k) pass.Attached(1, attached.GetAt(k), true);
      for (int k = 0; k < sized.GetSize(); ++k) pass.Reevaluate(sized.GetAt(k));
      for (int k = 0; k < attached.GetSize(); ++k) pass.Attached(2, attached.GetAt(k), false);
      for (int k = 0; k < notches.GetSize(); ++k) {
        const int32_t number = notches.GetAt(k);
        CShape s;
        if (m_regrade == nullptr || !pass.Read(number, s)) continue;
        const int16_t kind = ReadNotch(s).kind;
        if (kind == 4 || kind == 5) {
          // These keep their place when their base goes: never deleted here.
          pass.Erase(s);
          // A nonzero test leaves the notch as stored, and the drawing below puts back what was
          // erased.
          if (m_regrade->UpdateNotch(1, *this, pass.Id(number), s) == 0) {
            m_regrade->UpdateNotch(3, *this, pass.Id(number), s);
            model->UpdateElement(kUpdateRecomputed, pass.Id(number), s);
          }
          pass.Draw(s);
        } else {
          pass.TestAndRecompute(number, s, 2, 3);
        }
      }
      if (m_regrade != nullptr)
        for (int k = 0; k < attachedNumbers.GetSize(); ++k)
          m_regrade->RebuildLayerPiece(*this, pass.size, attachedNumbers.GetAt(k));
      data->ResetRenumberMarks();
    }
  }
  // Outside the block, so the old size is restored while the flag is still off.
  data->SetChangeFlag(1);
  return 0;
}

// Goes through the changed elements one by one and looks their dependents up anew in each size, so
// sizes may differ in what depends on an element. A notch that depends on two changed elements is
// refreshed twice; a size-dependent one is gathered in `sized` and waits.
int16_t CDesignController::UpdateDependents() {
  CPatternModel* model = GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr || !data->HasChanges()) return 0;
  data->SetChangeFlag(0);
  {
    SizeScope keep(this);
    CIntArray changed, sizes, sized;
    changed.Copy(data->GetChangedElements());
    if (m_regrade != nullptr) m_regrade->PropagateHistoryLinks(*this, changed);
    GetApplySizes(sizes);
    for (int i = 0; i < changed.GetSize(); ++i) {
      data->ResetRenumberMap();
      for (int j = 0; j < sizes.GetSize(); ++j) {
        Pass pass{*this, *data, *model, m_regrade, sizes.GetAt(j)};
        FollowSize(this, pass.size);
        CIntArray related;
        pass.Related(kRelatedAll, changed.GetAt(i), related);
        for (int k = 0; k < related.GetSize(); ++k) {
          const int32_t r = related.GetAt(k);
          CShape s;
          if (!pass.Read(r, s)) continue;
          pass.RefreshDependent(r, s, sized);
        }
        data->ResetRenumberMarks();
      }
    }
    // Starts after the walk over all changed elements, so each size-dependent element is evaluated
    // once per size, with the notches and attached elements already done.
    for (int k = 0; k < sized.GetSize(); ++k) {
      data->ResetRenumberMap();
      for (int j = 0; j < sizes.GetSize(); ++j) {
        Pass pass{*this, *data, *model, m_regrade, sizes.GetAt(j)};
        FollowSize(this, pass.size);
        pass.Reevaluate(sized.GetAt(k));
        data->ResetRenumberMarks();
      }
    }
  }
  data->SetChangeFlag(1);
  return 0;
}

// Works in three rounds: attached elements with their marks, then the notches among all dependents
// of the changed elements, then the layer pieces, which thus see the refreshed notches.
int16_t CDesignController::UpdateAttachedNotches() {
  CPatternModel* model = GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr || !data->HasChanges()) return 0;
  data->SetChangeFlag(0);
  {
    SizeScope keep(this);
    CIntArray changed, sizes, layerPieces;
    changed.Copy(data->GetChangedElements());
    GetApplySizes(sizes);
    for (int j = 0; j < sizes.GetSize(); ++j) {
      Pass pass{*this, *data, *model, m_regrade, sizes.GetAt(j)};
      FollowSize(this, pass.size);
      for (int i = 0; i < changed.GetSize(); ++i) {
        const int32_t number = changed.GetAt(i);
        CShape s;
        if (!pass.Read(number, s) || !IsAttached(s)) continue;
        pass.Attached(2, number, false);
        // Packed ids are kept, not numbers, because an element may be attached in one size and not
        // in another. Number 12 attached in sizes 1 and 3 gives two entries, and the rebuild for
        // size 3 takes just the second.
        AddOnce(layerPieces, pass.Id(number));
        CIntArray related;
        pass.Related(kRelatedMarks, number, related);
        for (int k = 0; k < related.GetSize(); ++k) pass.RefreshNotch(related.GetAt(k));
      }
    }
    for (int i = 0; i < changed.GetSize(); ++i)
      for (int j = 0; j < sizes.GetSize(); ++j) {
        Pass pass{*this, *data, *model, m_regrade, sizes.GetAt(j)};
        FollowSize(this, pass.size);
        CIntArray related;
        pass.Related(kRelatedAll, changed.GetAt(i), related);
        // The list holds dependents of all sorts; RefreshNotch skips what is no notch.
        for (int k = 0; k < related.GetSize(); ++k) pass.RefreshNotch(related.GetAt(k));
      }
    if (m_regrade != nullptr)
      for (int j = 0; j < sizes.GetSize(); ++j) {
        FollowSize(this, sizes.GetAt(j));
        for (int k = 0; k < layerPieces.GetSize(); ++k)
          if (GetElementIdPiece(layerPieces.GetAt(k)) == sizes.GetAt(j))
            m_regrade->RebuildLayerPiece(*this, sizes.GetAt(j), GetElementIdNumber(layerPieces.GetAt(k)));
      }
  }
  data->SetChangeFlag(1);
  return 0;
}

int16_t CDesignController::RegradeGradedLayers() {
  CPatternModel* model = GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  std::vector<int32_t> ids;
  if (data == nullptr || !ReadGradedLayerList(ids)) return 0;
  // The current piece is left out, and repeated entries count once: a list of 3, 5, 3 with current
  // piece 5 leaves only 3.
  const int32_t current = data->GetPieceTable().GetCurrentPiece();
  CIntArray pieces;
  for (int32_t id : ids)
    if (id != current) AddOnce(pieces, id);
  return RegradeChangedElements(pieces, 1);
}

int16_t CDesignController::UpdateGradedLayerDependents() {
  CPatternModel* model = GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  std::vector<int32_t> ids;
  // ids.front() below needs an entry, so a true answer has to come with a nonempty list.
  if (data == nullptr || !ReadGradedLayerList(ids)) return 0;
  if (!data->HasChanges()) return 0;
  data->SetChangeFlag(0);
  {
    SizeScope keep(this);
    CIntArray changed;
    changed.Copy(data->GetChangedElements());
    const int32_t current = data->GetPieceTable().GetCurrentPiece();
    // The dependents are looked up once, in the first listed piece.
    std::vector<CIntArray> related(static_cast<size_t>(changed.GetSize()));
    {
      Pass first{*this, *data, *model, m_regrade, ids.front()};
      FollowSize(this, first.size);
      // related[i] belongs to changed[i]; the loops below rely on this pairing.
      for (int i = 0; i < changed.GetSize(); ++i) first.Related(kRelatedAll, changed.GetAt(i), related[size_t(i)]);
    }
    for (int32_t piece : ids) {
      if (piece == current || !IsOtherCheckedSize(piece)) continue;
      Pass pass{*this, *data, *model, m_regrade, piece};
      FollowSize(this, piece);
      data->ResetRenumberMap();
      CIntArray sized;
      for (int i = 0; i < changed.GetSize(); ++i) {
        const CIntArray& list = related[size_t(i)];
        for (int k = 0; k < list.GetSize(); ++k) {
          const int32_t r = list.GetAt(k);
          CShape s;
          if (!pass.Read(r, s)) continue;
          pass.RefreshDependent(r, s, sized);
          // It is the changed element that is noted, with this piece in its id, and not the
          // dependent. One whose dependents cannot be read in this piece is not noted here.
          data->NoteCarriedElement(pass.Id(changed.GetAt(i)));
        }
      }
      data->SetChangeFlag(1);
      for (int k = 0; k < sized.GetSize(); ++k) pass.Reevaluate(sized.GetAt(k));
      data->ResetRenumberMarks();
    }
    // The second change list holds what this pass carried and what the graded-layer
    // pass listed before it.
    CIntArray carried;
    carried.Copy(data->GetCarriedElements());
    CIntArray layerPieces;
    for (int e = 0; e < carried.GetSize(); ++e) {
      const int32_t id = carried.GetAt(e);
      // Each carried id names its own piece, so the size is set per entry.
      Pass pass{*this, *data, *model, m_regrade, GetElementIdPiece(id)};
      FollowSize(this, pass.size);
      data->ResetRenumberMap();
      CShape s;
      if (pass.Read(GetElementIdNumber(id), s) && IsAttached(s)) {
        pass.Attached(2, GetElementIdNumber(id), false);
        AddOnce(layerPieces, id);
      }
      data->ResetRenumberMarks();
    }
    // A second walk, so that the attached elements of all entries are refreshed before any notch.
    for (int e = 0; e < carried.GetSize(); ++e) {
      const int32_t id = carried.GetAt(e);
      Pass pass{*this, *data, *model, m_regrade, GetElementIdPiece(id)};
      FollowSize(this, pass.size);
      data->ResetRenumberMap();
      for (const CIntArray& list : related)
        if (list.Find(GetElementIdNumber(id)) >= 0) {
          // The first dependents list that names this element is used, then the search ends, so an
          // element found in two lists is served once.
          for (int k = 0; k < list.GetSize(); ++k) pass.RefreshNotch(list.GetAt(k));
          break;
        }
      data->ResetRenumberMarks();
    }
    if (m_regrade != nullptr)
      for (int e = 0; e < layerPieces.GetSize(); ++e) {
        const int32_t id = layerPieces.GetAt(e);
        FollowSize(this, GetElementIdPiece(id));
        data->ResetRenumberMap();
        m_regrade->RebuildLayerPiece(*this, GetElementIdPiece(id), GetElementIdNumber(id));
        data->ResetRenumberMarks();
      }
  }
  // Set again even when no listed piece was carried into.
  data->SetChangeFlag(1);
  return 0;
}
