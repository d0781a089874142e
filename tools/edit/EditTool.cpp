// The edit tool object and its transform pipeline: selection completion, the shape
// snapshot, the shared core (in place or copies) and the four transform cores.
#include "tools/edit/EditTool.h"

#include <cmath>
#include <memory>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SegmentFrame.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "formula/EnginePick.h"
#include "formula/ParamPatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "pattern/ShapeList.h"
#include "tools/draw/DrawSizes.h"
#include "tools/edit/EditSteps.h"

CEditTool g_editTool;

namespace {

// Whether the element filter lets a shape of the layer count towards a whole layer.
bool CountsForWholeLayer(const CPieceElement& shape) {
  const int16_t type = shape.GetType();
  if (type == kGeomPieceInfo) {
    constexpr uint32_t kPieceParts = 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x2000000 | 0x4000000;
    if (g_elementFilter.TestBits(kPieceParts)) return true;
    return g_elementFilter.TestBits(0x400) != 0;
  }
  switch (type) {
    case kGeomTwoArmMark: return g_elementFilter.TestBits(0x4000) != 0;
    case kGeomSymbol: return g_elementFilter.TestBits(0x10000) != 0;
    case kGeomFill: return g_elementFilter.TestBits(0x20000) != 0;
    case kGeomPicture: return g_elementFilter.TestBits(0x40000) != 0;
    case kGeomDrawBlock: return g_elementFilter.TestBits(0x80000) != 0;
    default: break;
  }
  const uint32_t bit = static_cast<uint32_t>(GetElementFilterBit(type, shape.GetLinkKind()));
  if (bit == 0x800 || bit == 0x1000 || bit == 0x100000) return g_elementFilter.TestBits(bit) != 0;
  return true;
}

// The host id a two-arm mark stands on (0 for none).
int32_t MarkHost(const CPieceElement& mark) {
  if (mark.GetType() != kGeomTwoArmMark) return 0;
  const uint8_t* rec = static_cast<const uint8_t*>(mark.GetGeomDataPtr());
  return rec != nullptr ? RecI32(rec, Mark37Rec::kId1) : 0;
}

// The ids of the elements a selection names; a numbered point that a click brought
// along names no element (its number is some other element's).
void ElementIdsOf(const CGeoRef& selection, CIntArray& ids) {
  ids.RemoveAll();
  const uint16_t n = CGeometryEngine::GetComponentCount(selection);
  for (uint16_t i = 1; i <= n; ++i) {
    const CGeoRef c = g_geometry.GetComponents(selection, i, i);
    if (IsPointTag(c)) continue;
    CIntArray one;
    g_geometry.GetTagIds(c, one);
    for (int k = 0; k < one.GetSize(); ++k) ids.Add(one.GetAt(k));
  }
}

bool Selected(const CIntArray& numbers, int32_t id) {
  return id != 0 && numbers.Find(GetElementIdNumber(id < 0 ? -id : id)) >= 0;
}

}  // namespace

// ---- selection completion

void CEditTool::CompleteSelection(CPatternData& data, CIntArray& selection, CIntArray& wholeLayers, bool* built) {
  if (selection.GetSize() == 0) return;
  const int32_t piece = GetElementIdPiece(selection.GetAt(0));
  CIntArray numbers;
  for (int i = 0; i < selection.GetSize(); ++i) numbers.Add(GetElementIdNumber(selection.GetAt(i)));

  // Marks follow their host.
  for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n) {
    const CPieceElement* shape = data.FindPieceElement(piece, n);
    if (shape == nullptr || numbers.Find(n) >= 0 || !Selected(numbers, MarkHost(*shape))) continue;
    numbers.Add(n);
    selection.Add(PackElementId(n, piece, 0));
  }

  // The list is built in the master piece; a command that never reaches the master
  // piece builds its own rather than take what the last command left.
  if (piece == data.GetMasterPiece() || built == nullptr || !*built) {
    wholeLayers.RemoveAll();
    CIntArray examined;
    for (int i = 0; i < numbers.GetSize(); ++i) {
      const int32_t layer = data.GetElementLayer(piece, numbers.GetAt(i));
      if (layer <= 1 || examined.Find(layer) >= 0) continue;
      examined.Add(layer);
      CIntArray shapes;
      data.GetLayerPieceShapeIds(piece, layer, shapes);
      bool whole = true;
      for (int k = 0; whole && k < shapes.GetSize(); ++k) {
        const CPieceElement* shape = data.FindPieceElement(piece, shapes.GetAt(k));
        if (shape != nullptr && CountsForWholeLayer(*shape)) whole = numbers.Find(shapes.GetAt(k)) >= 0;
      }
      if (whole) wholeLayers.Add(layer);
    }
    wholeLayers.SortAscending();
    if (built != nullptr) *built = true;
  }

  // A whole piece goes with everything on its layer, hidden shapes included.
  for (int i = 0; i < wholeLayers.GetSize(); ++i) {
    CIntArray shapes;
    data.GetLayerPieceShapeIds(piece, wholeLayers.GetAt(i), shapes);
    for (int k = 0; k < shapes.GetSize(); ++k) {
      if (numbers.Find(shapes.GetAt(k)) >= 0) continue;
      numbers.Add(shapes.GetAt(k));
      selection.Add(PackElementId(shapes.GetAt(k), piece, 0));
    }
  }
}

// ---- shape snapshot

void CEditTool::SnapshotShapes(CPatternData& source, CShapeList& snapshot, const CIntArray& selection,
                               CIntArray& dropped) {
  CIntArray numbers;
  for (int i = 0; i < selection.GetSize(); ++i) numbers.Add(GetElementIdNumber(selection.GetAt(i)));
  for (int i = 0; i < selection.GetSize(); ++i) {
    const int32_t id = selection.GetAt(i);
    const CPieceElement* element = source.FindPieceElement(GetElementIdPiece(id), GetElementIdNumber(id));
    // A missing element leaves the selection too, so the snapshot stays parallel to it.
    if (element == nullptr) {
      dropped.Add(id);
      continue;
    }
    bool keep = true;
    const uint8_t* rec = static_cast<const uint8_t*>(element->GetGeomDataPtr());
    if (element->GetType() == kGeomTwoArmMark) {
      keep = Selected(numbers, MarkHost(*element));
    } else if (element->GetType() == kGeomFill && rec != nullptr) {
      const int count = FillIdCount(rec);
      for (int k = 0; keep && k < count; ++k)
        keep = Selected(numbers, RecI32(rec, FillRec::kIds + static_cast<size_t>(k) * 4));
    }
    if (!keep) {
      dropped.Add(id);
      continue;
    }
    auto copy = std::make_unique<CShape>();
    copy->CopyFrom(*element);
    snapshot.Add(std::move(copy));
  }
}

// ---- the shared core

void CEditTool::BeginCommand(CToolController& c) {
  c.m_wholePieces.RemoveAll();
  m_wholeLayersBuilt = false;
  m_step.Begin(c);
}

int16_t CEditTool::RunCore(CToolController& c, CGeoRef selection, const EditTransform& t, bool copy) {
  CPatternData* data = c.GetPatternData();
  CPatternModel* model = c.GetModel();
  if (data == nullptr || model == nullptr) return 0;
  if (m_step.Follow(c)) BeginCommand(c);
  CIntArray ids;
  ElementIdsOf(selection, ids);
  if (ids.GetSize() == 0) return 0;
  // The elements are the same numbers in every size: the current size's instances
  // change, whichever size they were picked in.
  const int32_t size = g_drawState.GetCurrentSize();
  for (int i = 0; i < ids.GetSize(); ++i) ids.GetData()[i] = PackElementId(GetElementIdNumber(ids.GetAt(i)), size, 0);
  CompleteSelection(*data, ids, c.m_wholePieces, &m_wholeLayersBuilt);

  // Copies leave out a mark whose host stays and a fill whose members do not all go;
  // in place such a mark moves alone.
  CShapeList snapshot;
  if (copy) {
    CIntArray dropped;
    SnapshotShapes(*data, snapshot, ids, dropped);
    ids.RemoveValues(dropped);
  }
  CIntArray oldIds(ids);
  if (oldIds.GetSize() == 0) return 0;

  CElementPainter* painter = c.IsCurrentPieceShown() ? c.GetPainter() : nullptr;
  const bool recorded = !c.IsUnrecordedCommand();
  if (copy) {
    ApplyToSnapshot(snapshot, t);
    CIntArray newIds;
    WriteTransformedCopies(c, painter, t.kind == EditTransform::kMirror ? -1 : 1, snapshot, *data, c.m_wholePieces,
                           oldIds, newIds);
    if (recorded) {
      CIntArray entries;
      TransferGradeRules(*data, oldIds, newIds, entries);
      TransformGradeRules(*data, entries, t.ruleAngle, t.ruleMirror);
    }
    return 0;
  }
  // Without a record of the command the elements stay where they are; a move by
  // nothing or a turn by 0 leaves them too, and the journal without a record.
  const bool still = t.kind != EditTransform::kMirror && t.angle == 0 && t.from.x == t.to.x && t.from.y == t.to.y;
  const bool turnOnly = t.kind == EditTransform::kRotate && t.angle == 0;
  if (!recorded || still || turnOnly) return 0;
  ApplyInPlace(*model, painter, GetElementIdPiece(oldIds.GetAt(0)), oldIds, t);
  CIntArray entries;
  CollectGradePoints(*data, oldIds, entries);
  TransformGradeRules(*data, entries, t.ruleAngle, t.ruleMirror);
  return 0;
}

int16_t CEditTool::CopyFromStyle(CToolController& c, CPatternData& source, CGeoRef selection, const FPoint& from,
                                 const FPoint& to) {
  CPatternData* data = c.GetPatternData();
  if (data == nullptr || c.GetModel() == nullptr) return 0;
  CIntArray picked, numbers;
  ElementIdsOf(selection, picked);
  for (int i = 0; i < picked.GetSize(); ++i) numbers.AddUnique(GetElementIdNumber(picked.GetAt(i)));
  if (numbers.GetSize() == 0) return 0;
  EditTransform t;
  t.from = from;
  t.to = to;
  // Every size of the source that holds the elements, the master piece first: the
  // whole-layer list is built there.
  std::vector<int32_t> order = {source.GetMasterPiece()};
  const CPieceTable& pieces = source.GetPieceTable();
  for (int k = 1; k <= pieces.GetPieceCount(); ++k)
    if (pieces.GetPieceIdAt(k) != source.GetMasterPiece()) order.push_back(pieces.GetPieceIdAt(k));
  StyleSnapshots sizes;
  CIntArray wholeLayers;
  bool built = false;
  for (int32_t piece : order) {
    CIntArray ids;
    for (int i = 0; i < numbers.GetSize(); ++i)
      if (source.FindPieceElement(piece, numbers.GetAt(i)) != nullptr) ids.Add(PackElementId(numbers.GetAt(i), piece, 0));
    if (ids.GetSize() == 0) continue;
    CompleteSelection(source, ids, wholeLayers, &built);
    StyleSnapshot size;
    size.piece = piece;
    size.shapes = std::make_unique<CShapeList>();
    CIntArray dropped;
    SnapshotShapes(source, *size.shapes, ids, dropped);
    ids.RemoveValues(dropped);
    ApplyToSnapshot(*size.shapes, t);
    size.ids.Copy(ids);
    sizes.push_back(std::move(size));
  }
  CIntArray oldIds, newIds;
  WriteCopiesFromStyle(c, 2, sizes, source, wholeLayers, oldIds, newIds);
  if (!c.IsUnrecordedCommand()) TransferGradeRules(source, *data, oldIds, newIds);
  return 0;
}

// ---- the cores

int16_t CEditTool::MoveRotateSelection(CToolController& c, CGeoRef selection, int16_t kind, CGeoRef d, CGeoRef g,
                                       bool copy) {
  EditTransform t;
  t.from = PointOfRef(FirstPoint(d));
  t.to = PointOfRef(FirstPoint(g));
  t.kind = EditTransform::kMove;
  if (kind == 2) {
    t.kind = EditTransform::kMoveRotate;
    t.angle = Direction(g) - Direction(d);
    t.ruleAngle = t.angle;
  }
  return RunCore(c, selection, t, copy);
}

int16_t CEditTool::RotateSelection(CToolController& c, CGeoRef selection, CGeoRef centre, float angle, bool copy) {
  EditTransform t;
  t.kind = EditTransform::kRotate;
  t.to = PointOfRef(FirstPoint(centre));
  t.angle = angle;
  t.ruleAngle = angle;
  return RunCore(c, selection, t, copy);
}
