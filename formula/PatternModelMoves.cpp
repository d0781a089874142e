// Operations of the editing model on groups of elements of one piece: moving
// elements onto a layer of their own with their shared points split, the reference
// points of a piece attribute element, and selection transforms.
#include <cstdio>
#include <cstring>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "formula/PatternModel.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/PointTable.h"
#include "pattern/Shape.h"

namespace {

// A two-arm mark moves with the element it stands on when its first arm is unset
// and its second set.
bool MarkMovesAlong(const CPieceElement& mark) {
  int16_t type = 0;
  HeapBlock<void> block;
  if (mark.GetGeomData(&type, block.out()) != 0 || type != kGeomTwoArmMark || !block) return false;
  const uint8_t* rec = static_cast<const uint8_t*>(block.get());
  // Arms 0 and 7 let the mark move along; arms 5 and 7 do not, because there the first one is set.
  return RecI16(rec, Mark37Rec::kArm1) == 0 && RecI16(rec, Mark37Rec::kArm2) > 0;
}

// Adds the points at the element's ends to the list. A link of 0 means no point at that end. A
// point met through several elements is entered once, so the splitting handles it once.
void AddLinks(const CPieceElement& instance, CIntArray& points) {
  int32_t links[2] = {0, 0};
  const int count = instance.GetLinks(&links[0], &links[1]);
  for (int k = 0; k < count; ++k)
    if (links[k] > 0) points.AddUnique(links[k]);
}

// The grading rule of a split point: the new grade point follows the old one.
void GradeSplitPoint(CPatternData& data, int32_t pieceId, int32_t oldPoint) {
  // A point that is no grade point, or has rules of neither kind, needs no rule for its copy, and
  // nothing is added.
  const int32_t w = data.GetGrading().FindGradePoint(oldPoint);
  if (w < 1) return;
  const bool kind0 = data.GetGrading().GetGradeRuleCount(w, 0) > 0, kind1 = data.GetGrading().GetGradeRuleCount(w, 1) > 0;
  if (!kind0 && !kind1) return;
  const int32_t a = data.GetGrading().AddGradePoint(oldPoint);
  if (a < 1) return;
  char text[96];
  // For old point 12 and new point 31 the text is "P31=mov(P31,x(P12),y(P12))". Both numbers are
  // at least 1, so 18 fixed characters and four numbers of up to ten digits make 58 at most, well
  // inside the buffer.
  std::snprintf(text, sizeof text, "P%d=mov(P%d,x(P%d),y(P%d))", a, a, w, w);
  if (kind0) {
    // A rule of kind 0 is set for this piece alone, one of kind 1 for all main pieces, and each
    // only when the old point has rules of that kind.
    CIntArray pieces;
    pieces.Add(pieceId);
    data.GetGrading().SetGradeRules(a, 0, pieces, 2, text, 0);
  }
  if (kind1) {
    HeapBlock<int32_t> ids;
    const int n = data.GetPieceTable().GetMainPieceIds(ids.out());
    CIntArray pieces;
    for (int i = 0; i < n && ids; ++i) pieces.Add(ids.get()[i]);
    data.GetGrading().SetGradeRules(a, 1, pieces, 2, text, 0);
  }
}

// The three reference points of a piece attribute shape.
bool ReferencePoints(const CShape& shape, FPoint out[3]) {
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || type != kGeomPieceInfo || !points) return false;
  // The coordinates lie as x, y pairs, so point 2 is read from floats 4 and 5.
  for (int i = 0; i < 3; ++i) out[i] = {points.get()[2 * i], points.get()[2 * i + 1]};
  return true;
}

// Tells on which side of the line from t[0] to t[1] the third point lies. 0 also stands for a
// segment that could not be made, and the caller then does not mirror.
int16_t Side(const FPoint t[3]) {
  SegmentRecord seg;
  if (MakeSegment(t[0], t[1], &seg) != 0) return 0;
  return SideOfSegment(seg, t[2]);
}

float Direction(const FPoint& from, const FPoint& to) {
  // Starts at 0 because the kernel's result is not looked at.
  float angle = 0.0f;
  CalcSegmentAngleDeg(from, to, &angle);
  return angle;
}

}  // namespace

// Works in four steps whose order matters: the points must be on the target layer before the
// elements are linked, because step 4 finds them there by their coordinates.
CLayerPiece* CPatternModel::MoveElementsToLayer(int32_t pieceId, int32_t layer, const int32_t* ids, int count) {
  if (m_data == nullptr) return nullptr;
  if (layer > 1) return FindLayerPiece(pieceId, layer);
  if (count <= 0 || ids == nullptr) return nullptr;
  CPatternData& data = *m_data;

  // 1. The target layer.
  int32_t target = 0;
  if (pieceId == data.GetMasterPiece()) {
    target = data.AddPieceToLayer(pieceId, 0);
  } else {
    // Outside the master piece the first id decides the layer for the whole group, so that this
    // size follows the layering already made in the master piece.
    const int32_t masterLayer = data.GetElementLayer(data.GetMasterPiece(), GetElementIdNumber(ids[0]));
    if (masterLayer < 1) return nullptr;  // nothing to follow
    target = data.AddPieceToLayer(pieceId, masterLayer);
  }
  if (target <= 0) return nullptr;

  // 2. What moves: the elements and the marks standing on them, and their points.
  CIntArray points, moving;
  for (int i = 0; i < count; ++i) {
    const int32_t number = GetElementIdNumber(ids[i]);
    const CPieceElement* instance = data.FindPieceElement(pieceId, number);
    // Elements missing in this piece or already on the target take no part, and neither do their
    // points or marks.
    if (instance == nullptr || instance->m_layerNumber == target) continue;
    CIntArray marks;
    data.CollectDependents(1, PackElementId(number, pieceId, 0), marks);
    for (int k = 0; k < marks.GetSize(); ++k) {
      const CPieceElement* mark = data.FindPieceElement(pieceId, marks.GetAt(k));
      if (mark == nullptr || !MarkMovesAlong(*mark)) continue;
      AddLinks(*mark, points);
      // A mark is noted with its points before its element. AddUnique keeps it single when it was
      // also selected or stands on two of the elements.
      moving.AddUnique(mark->m_elementNumber);
    }
    AddLinks(*instance, points);
    moving.AddUnique(number);
  }

  // 3. Each point goes along whole, or is split from the elements that stay.
  for (int i = 0; i < points.GetSize(); ++i) {
    const int32_t point = points.GetAt(i);
    CIntArray attached, movers;
    if (data.GetPoints().GetPointElements(pieceId, point, attached) < 0) continue;
    bool shared = false;
    // Sorts the elements at the point into those that move and the rest; one that stays is enough
    // to make the point shared.
    for (int k = 0; k < attached.GetSize(); ++k) {
      if (moving.Find(attached.GetAt(k)) >= 0)
        movers.Add(attached.GetAt(k));
      else
        shared = true;
    }
    float x = 0.0f, y = 0.0f;
    data.GetPoints().GetPointCoords(pieceId, point, &x, &y);
    if (!shared) {
      // Nobody stays behind, so the point keeps its number and only changes its layer.
      data.GetPoints().SetPointLayer(pieceId, point, target);
      continue;
    }
    // Take point 8, joined by moving element 3 and staying element 5. Element 3 is taken off 8 and
    // attached to the copy on the target layer, while 5 keeps 8.
    for (int k = 0; k < movers.GetSize(); ++k) data.DetachPointElement(pieceId, point, movers.GetAt(k));
    // A point already at this place on the target is used again, so that no second one is made on
    // top of it.
    int32_t copy = data.GetPointTable().FindPoint(pieceId, x, y, target);
    if (copy < 1) copy = data.AddNumberedPoint(pieceId, target, x, y);
    for (int k = 0; k < movers.GetSize(); ++k) data.AttachPointElement(pieceId, copy, movers.GetAt(k));
    if (pieceId == data.GetPieceTable().GetCurrentPiece()) GradeSplitPoint(data, pieceId, point);
  }

  // 4. The elements onto the target, linked to its points at their ends.
  for (int i = 0; i < moving.GetSize(); ++i) {
    const int32_t number = moving.GetAt(i);
    const CPieceElement* instance = data.FindPieceElement(pieceId, number);
    if (instance == nullptr || data.MoveInstanceToLayer(pieceId, number, target) != 0) continue;
    float at[4] = {};
    const int ends = instance->GetPoints(at);
    int32_t links[2] = {0, 0};
    // Brings the count into 0 to 2, since links has room for two ends; a negative result counts as
    // no ends.
    const int n = ends < 0 ? 0 : (ends > 2 ? 2 : ends);
    for (int k = 0; k < n; ++k) {
      // Looked up by coordinates because a split point has a new number on the target, so the old
      // link numbers no longer fit. 0 leaves that end without a point.
      const int32_t found = data.GetPointTable().FindPoint(pieceId, at[2 * k], at[2 * k + 1], target);
      links[k] = found > 0 ? found : 0;
    }
    data.SetElementPointLinks(pieceId, number, n, links);
  }
  return FindLayerPiece(pieceId, target);
}

int16_t CPatternModel::RecordPieceReference(int32_t pieceId, int32_t layer) {
  const CLayerPiece* piece = m_data != nullptr ? m_data->FindLayerPiece(pieceId, layer) : nullptr;
  if (piece == nullptr) return 1;
  for (int i = 0; i < piece->GetShapeCount(); ++i) {
    const CPieceElement* info = piece->GetShapeAt(i);
    FPoint present[3];
    if (info == nullptr || !ReferencePoints(*info, present)) continue;
    const int32_t id = PackElementId(info->m_elementNumber, pieceId, 0);
    CShape shape;
    int16_t type = 0;
    HeapBlock<void> block;
    // Ends with 0 for a record that cannot be read as well; later piece attributes are not tried.
    if (GetElement(id, shape) == 0 || shape.GetGeomData(&type, block.out()) != 0 || !block) return 0;
    uint8_t* rec = static_cast<uint8_t*>(block.get());
    for (int k = 0; k < 3; ++k) {
      // Each point takes 8 bytes, x then y: point 2 has x at offset 16 and y at offset 20 from the
      // start of the values.
      RecSetF32(rec, PieceRec::kValues + 8 * k, present[k].x);
      RecSetF32(rec, PieceRec::kValues + 8 * k + 4, present[k].y);
    }
    // Marks the copy as present. ApplyPieceReference passes over elements where this byte is 0 and
    // sets it back to 0 after use.
    rec[PieceRec::kPlacement] = 1;
    if (shape.SetGeomData(kGeomPieceInfo, rec) == 0) UpdateElement(kUpdateGeomData, id, shape);
    return 0;  // the first piece attribute only
  }
  return 0;
}

int16_t CPatternModel::ApplyPieceReference(int32_t pieceId, int32_t layer) {
  const CLayerPiece* piece = m_data != nullptr ? m_data->FindLayerPiece(pieceId, layer) : nullptr;
  if (piece == nullptr) return 1;
  // The numbers are gathered first, because the transforms and updates below change the layer
  // piece the loop would be walking over.
  CIntArray infos;
  for (int i = 0; i < piece->GetShapeCount(); ++i) {
    const CPieceElement* s = piece->GetShapeAt(i);
    if (s != nullptr && s->GetType() == kGeomPieceInfo) infos.Add(s->m_elementNumber);
  }
  CIntArray layers;
  layers.Add(layer);
  // Each piece attribute is read anew from the container, so a second one starts from where the
  // first has already put the layer.
  for (int i = 0; i < infos.GetSize(); ++i) {
    const int32_t id = PackElementId(infos.GetAt(i), pieceId, 0);
    CShape shape;
    int16_t type = 0;
    HeapBlock<void> block;
    if (GetElement(id, shape) == 0 || shape.GetGeomData(&type, block.out()) != 0 || !block) continue;
    const uint8_t* rec = static_cast<const uint8_t*>(block.get());
    if (rec[PieceRec::kPlacement] == 0) continue;
    FPoint recorded[3], present[3];
    for (int k = 0; k < 3; ++k)
      recorded[k] = {RecF32(rec, PieceRec::kValues + 8 * k), RecF32(rec, PieceRec::kValues + 8 * k + 4)};
    if (!ReferencePoints(shape, present)) continue;
    // Turned over when the two triangles run round in opposite senses (a triangle
    // that was recorded turned over is no reason to mirror it); the present points
    // are read again after the mirror, so that the turn and the move start from
    // where they now are.
    const int16_t was = Side(recorded), is = Side(present);
    if (was != 0 && is != 0 && was != is) {
      // The mirror only has to turn the triangle over. Where its axis lies makes no difference to
      // the result, as the turn and the move that follow set direction and place.
      const FPoint middle{(present[0].x + present[1].x) / 2, (present[0].y + present[1].y) / 2};
      m_data->TransformLayers(nullptr, 4, middle, middle, pieceId, layers);
      CShape moved;
      if (GetElement(id, moved) == 0 || !ReferencePoints(moved, present)) continue;
    }
    // Recorded direction minus present one: with the recorded edge at 90 degrees and the present
    // one at 30, the layer is turned by 60. The angle travels in the x of a point.
    const FPoint angle{Direction(recorded[0], recorded[1]) - Direction(present[0], present[1]), 0.0f};
    m_data->TransformLayers(nullptr, 3, angle, present[1], pieceId, layers);
    // The turn was made about present[1], which therefore has not moved, so the move can start
    // from it without reading the points again.
    m_data->TransformLayers(nullptr, 1, present[1], recorded[1], pieceId, layers);

    // The copy is used up.
    CShape done;
    HeapBlock<void> cleared;
    // The block read earlier dates from before the transforms. The record is fetched again, so
    // that clearing the byte does not write old geometry data back.
    if (GetElement(id, done) == 0 || done.GetGeomData(&type, cleared.out()) != 0 || !cleared) continue;
    static_cast<uint8_t*>(cleared.get())[PieceRec::kPlacement] = 0;
    if (done.SetGeomData(kGeomPieceInfo, cleared.get()) == 0) UpdateElement(kUpdateGeomData, id, done);
  }
  return 0;
}

int16_t CPatternModel::TransformSelection(CElementPainter* painter, int32_t pieceId, const CIntArray& numbers,
                                          int16_t kind, const FPoint& p, const FPoint& q, bool layersOneByOne) {
  if (m_data == nullptr) return 1;
  // Layers whose every shape in the piece is selected go as layers.
  CIntArray layers;
  for (int i = 0; i < numbers.GetSize(); ++i) {
    // A selected number without a layer in this piece gives 0 and contributes no layer.
    const int32_t layer = m_data->GetElementLayer(pieceId, numbers.GetAt(i));
    if (layer > 0) layers.AddUnique(layer);
  }
  // Runs backwards because RemoveAt shifts the entries behind the removed one. A layer is whole
  // when it has shapes and all of them are selected: with shapes 4, 5 and 6 on it and only 4 and 5
  // selected, it drops out and the two go as single elements.
  for (int i = layers.GetSize() - 1; i >= 0; --i) {
    CIntArray shapes;
    bool whole = m_data->GetLayerPieceShapeIds(pieceId, layers.GetAt(i), shapes) > 0;
    for (int k = 0; whole && k < shapes.GetSize(); ++k) whole = numbers.Find(GetElementIdNumber(shapes.GetAt(k))) >= 0;
    if (!whole) layers.RemoveAt(i, 1);
  }
  CIntArray rest;
  // A number listed twice is entered once, otherwise it would be handed over for transforming
  // twice. Elements of the whole layers are left out for the same reason, as they already go with
  // their layer.
  for (int i = 0; i < numbers.GetSize(); ++i)
    if (layers.Find(m_data->GetElementLayer(pieceId, numbers.GetAt(i))) < 0) rest.AddUnique(numbers.GetAt(i));

  // Either each layer gets a call of its own, as for turning, or all of them share one call.
  if (layersOneByOne) {
    for (int i = 0; i < layers.GetSize(); ++i) {
      CIntArray one;
      one.Add(layers.GetAt(i));
      m_data->TransformLayers(painter, kind, p, q, pieceId, one);
    }
  } else if (layers.GetSize() > 0) {
    m_data->TransformLayers(painter, kind, p, q, pieceId, layers);
  }
  if (rest.GetSize() > 0) m_data->TransformElements(painter, kind, p, q, q, pieceId, rest);
  return 0;
}

int16_t CPatternModel::MoveSelection(const SelectionRequest& request) {
  // The kind numbers are those ApplyPieceReference also passes: 1 moves from p to q, 3 turns by
  // p.x about q, 4 mirrors.
  return TransformSelection(request.painter, request.pieceId, request.numbers, 1, request.p1, request.p2, false);
}

int16_t CPatternModel::RotateSelection(const SelectionRequest& request) {
  return TransformSelection(request.painter, request.pieceId, request.numbers, 3, request.p1, request.p2, true);
}

int16_t CPatternModel::MirrorSelection(const SelectionRequest& request) {
  // Only mode 1 gives the horizontal axis; every other value, 0 included, gives the vertical one.
  return TransformSelection(request.painter, request.pieceId, request.numbers, request.mode == 1 ? 4 : 5, request.p1,
                            request.p2, false);
}

int16_t CPatternModel::MirrorSelectionAlt(CElementPainter* painter, int32_t pieceId, const FPoint points[2],
                                          const CIntArray& numbers) {
  // Kind 6 takes both points, since the mirror line may run in any direction; kinds 4 and 5 have
  // theirs fixed.
  return TransformSelection(painter, pieceId, numbers, 6, points[0], points[1], false);
}
