// Element editing of CPatternData: instances added, changed, moved between layers
// and deleted, pieces put on layers and taken off. Each operation keeps the piece's
// numbered points in step with the instances' point links and journals every
// change in the order made, so that undo takes the records back in reverse.
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "base/CurveMeasure.h"
#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "pattern/Element.h"
#include "pattern/Journal.h"
#include "pattern/Layer.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"

namespace {

// A shape's geometry as CShape::CopyPoints gives it, freed with the copy.
struct GeometryCopy {
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;

  // 0, or 1 when the shape has no geometry to copy.
  int Take(const CShape& shape) { return shape.CopyPoints(&type, points.out(), second.out()) != 0 ? 1 : 0; }
};

// The shape's geometry points (start and end; one for a point) as x, y pairs;
// their count.
int GeometryPoints(const CShape& shape, float out[4]) {
  const int count = shape.GetPoints(out);
  return count < 0 ? 0 : (count > 2 ? 2 : count);
}

bool IsGradeKey(CPatternData& data, int32_t key) { return data.GetGradeRules().FindEntry(key) >= 1; }

// ---- journalled changes of the point table

void Attach(CPatternData& data, int32_t pieceId, int32_t number, int32_t element) {
  if (data.GetPointTable().AttachObject(pieceId, number, element) != 1) return;
  auto record = std::make_unique<CJournalRecordOp8>();
  record->m_element = element;
  record->m_number = number;
  record->m_pieceId = pieceId;
  data.AddJournalRecord(std::move(record));
}

// Journalled only when the element was attached: taking the record back must not
// attach one that never was.
void Detach(CPatternData& data, int32_t pieceId, int32_t number, int32_t element) {
  CIntArray elements;
  if (data.GetPointTable().GetPointObjects(pieceId, number, elements) < 0 || elements.Find(element) < 0) return;
  auto record = std::make_unique<CJournalRecordOp9>();
  data.GetPointTable().DetachObject(pieceId, number, element, &record->m_position);
  record->m_element = element;
  record->m_number = number;
  record->m_pieceId = pieceId;
  data.AddJournalRecord(std::move(record));
}

// A new point numbered above the piece's highest; its number.
int32_t AddNewPoint(CPatternData& data, int32_t pieceId, int32_t layer, float x, float y) {
  CPointTable& points = data.GetPointTable();
  const int32_t number = points.GetPointCount(pieceId) + 1;
  auto record = std::make_unique<CJournalRecordOp1>();
  record->m_madePiece = points.FindPiece(pieceId) == nullptr;
  points.AddPoint(pieceId, layer, number, x, y);
  points.RaiseHighestNumber(pieceId, number);
  record->m_number = number;
  record->m_pieceId = pieceId;
  data.AddJournalRecord(std::move(record));
  return number;
}

bool RemovePoint(CPatternData& data, int32_t pieceId, int32_t number) {
  int position = -1;
  std::unique_ptr<CNumberedPoint> point = data.GetPointTable().RemovePoint(pieceId, number, &position);
  if (!point) return false;
  auto record = std::make_unique<CJournalRecordOp2>();
  record->m_point = std::move(point);
  record->m_position = position;
  record->m_number = number;
  record->m_pieceId = pieceId;
  data.AddJournalRecord(std::move(record));
  return true;
}

// Attaches to a new point the element that made it and every element of the
// layer piece whose shape passes through it.
void AttachAtNewPoint(CPatternData& data, int32_t pieceId, int32_t layer, int32_t number, int32_t element) {
  Attach(data, pieceId, number, element);
  const CLayerPiece* piece = data.FindLayerPiece(pieceId, layer);
  float x = 0, y = 0;
  if (!piece || data.GetPointTable().GetPointCoords(pieceId, number, &x, &y) != 0) return;
  std::vector<const CPieceElement*> near;
  piece->GetShapesNear(FPoint{x, y}, near);
  for (const CPieceElement* shape : near)
    if (shape->HitTest(FPoint{x, y}, 0)) Attach(data, pieceId, number, shape->m_elementNumber);
}

// Point placement: the point of the layer within the sharing tolerance of (x, y),
// else a new one. With `attach` the element (and, at a new point, every shape
// through it) is attached. The point's number.
int32_t PlacePoint(CPatternData& data, int32_t pieceId, int32_t layer, int32_t element, float x, float y,
                   bool attach) {
  const int32_t found = data.GetPointTable().FindPoint(pieceId, x, y, layer);
  if (found > 0) {
    if (attach) Attach(data, pieceId, found, element);
    return found;
  }
  const int32_t number = AddNewPoint(data, pieceId, layer, x, y);
  if (attach) AttachAtNewPoint(data, pieceId, layer, number, element);
  return number;
}

// Attaches the element to every point of the layer its shape passes through, in
// point-table order. Only the points near the shape are tested, when it can say
// where it may be hit and every point has its own number.
void AttachHitPoints(CPatternData& data, int32_t pieceId, int32_t layer, int32_t element, const CShape& shape) {
  if (!data.FindLayerPiece(pieceId, layer) || !IsPathKind(shape.GetType())) return;
  CPointTable& table = data.GetPointTable();
  const CPiecePoints* piece = table.FindPiece(pieceId);
  float box[4];
  if (piece && !piece->HasRepeatedNumbers() && shape.GetHitBounds(0, box)) {
    std::vector<CNumberedPoint*> near;
    piece->GetPointsNear(box[0], box[1], box[2], box[3], near);
    for (const CNumberedPoint* point : near)
      if (point->m_layer == layer && shape.HitTest(FPoint{point->m_x, point->m_y}, 0))
        Attach(data, pieceId, point->m_number, element);
    return;
  }
  CIntArray numbers;
  table.GetLayerPoints(pieceId, layer, numbers);
  for (int i = 0; i < numbers.GetSize(); ++i) {
    float x = 0, y = 0;
    if (table.GetPointCoords(pieceId, numbers.GetAt(i), &x, &y) == 0 && shape.HitTest(FPoint{x, y}, 0))
      Attach(data, pieceId, numbers.GetAt(i), element);
  }
}

// True when an element attached to the point still names it in its point links.
bool IsPointLinked(const CPatternData& data, int32_t pieceId, int32_t number) {
  CIntArray elements;
  if (data.GetPointTable().GetPointObjects(pieceId, number, elements) < 0) return false;
  for (int i = 0; i < elements.GetSize(); ++i) {
    const CElement* element = data.FindElement(elements.GetAt(i));
    const CPieceElement* instance = element ? element->FindInstance(pieceId) : nullptr;
    int32_t links[2] = {0, 0};
    const int count = instance ? instance->GetLinks(&links[0], &links[1]) : 0;
    for (int k = 0; k < count; ++k)
      if (links[k] == number) return true;
  }
  return false;
}

// Removes a point no element links any more; a grade point keyed to it in the
// current piece goes with it, when it is the last and has no rules.
void DropUnlinkedPoint(CPatternData& data, int32_t pieceId, int32_t number, bool mayTrimGrades) {
  if (IsPointLinked(data, pieceId, number) || !RemovePoint(data, pieceId, number)) return;
  if (mayTrimGrades && pieceId == data.GetPieceTable().GetCurrentPiece() && IsGradeKey(data, number)) data.GetGrading().RemoveLastGradePoint();
}

// Point release: the element no longer uses the point.
void ReleasePoint(CPatternData& data, int32_t pieceId, int32_t number, int32_t element) {
  Detach(data, pieceId, number, element);
  DropUnlinkedPoint(data, pieceId, number, true);
}

void RecordLinks(CPatternData& data, int32_t pieceId, int32_t number, int count, const int32_t links[2]) {
  auto record = std::make_unique<CJournalRecordOp30>();
  record->m_link1 = count > 0 ? links[0] : 0;
  record->m_link2 = count > 1 ? links[1] : 0;
  record->m_linkCount = static_cast<int16_t>(count);
  record->m_packedId = PackElementId(number, pieceId, 0);
  record->m_pieceId = pieceId;
  data.AddJournalRecord(std::move(record));
}

// Journals the old links (code 30) and sets the new ones, when they differ;
// whether they did.
bool ChangeLinks(CPatternData& data, CPieceElement& instance, int count, const int32_t links[2]) {
  int32_t old[2] = {0, 0};
  const int oldCount = instance.GetLinks(&old[0], &old[1]);
  bool same = oldCount == count;
  for (int i = 0; same && i < count; ++i) same = old[i] == links[i];
  if (same) return false;
  RecordLinks(data, instance.m_pieceId, instance.m_elementNumber, oldCount, old);
  instance.SetLinks(count, links);
  return true;
}

// A code-23 record holding the instance's current geometry; null when it has none.
std::unique_ptr<CJournalRecordOp23> GeometryRecord(const CPieceElement& instance) {
  auto record = std::make_unique<CJournalRecordOp23>();
  if (instance.CopyPoints(&record->m_type, record->m_points.out(), record->m_second.out()) != 0) return nullptr;
  // The link goes along: a change to a type without one drops it, undo gives it back.
  if (IsLinkKind(instance.GetLinkKind())) {
    record->m_linkKind = instance.GetLinkKind();
    instance.GetLink(record->m_link.out());
  }
  record->m_packedId = PackElementId(instance.m_elementNumber, instance.m_pieceId, 0);
  record->m_pieceId = instance.m_pieceId;
  return record;
}

// Sets the geometry on the instance and journals the code-23 record that holds the
// one it replaces; 1 when the new geometry is refused (the instance is unchanged).
int ApplyGeometry(CPatternData& data, CPieceElement& instance, const GeometryCopy& geometry,
                  std::unique_ptr<CJournalRecordOp23> record) {
  if (instance.SetGeometry(geometry.type, geometry.points.get(), geometry.second.get()) != 0) return 1;
  instance.m_cacheCurrent = 0;
  instance.UpdateBounds();
  data.AddJournalRecord(std::move(record));
  return 0;
}

// Gives the instance the new geometry; the old one stays in `old` for the attached
// points and goes into a code-23 record, journalled once the geometry is set.
// 1 when the old geometry cannot be copied or the new one is refused (the
// instance is then unchanged).
int SetInstanceGeometry(CPatternData& data, CPieceElement& instance, const GeometryCopy& geometry,
                        GeometryCopy& old) {
  std::unique_ptr<CJournalRecordOp23> record = GeometryRecord(instance);
  if (!record || old.Take(instance) != 0) return 1;
  return ApplyGeometry(data, instance, geometry, std::move(record));
}

// A smooth curve's control points with their trim cell, or a line's two points
// with an empty one (a course of two points is the line itself), from a geometry
// copy; empty for other kinds.
std::vector<FPoint> CourseControl(const GeometryCopy& g) {
  if (!g.points || !g.second || (g.type != kGeomSmoothCurve && g.type != kGeomLine)) return {};
  const int n = g.type == kGeomLine ? 2 : *static_cast<const int16_t*>(g.second.get());
  if (n < 1) return {};
  const float* p = g.points.get();
  std::vector<FPoint> out;
  out.reserve(static_cast<size_t>(n) + 1);
  for (int i = 0; i < n; ++i) out.push_back(FPoint{p[2 * i], p[2 * i + 1]});
  out.push_back(g.type == kGeomLine ? FPoint{} : FPoint{p[2 * n], p[2 * n + 1]});
  return out;
}

// Attached-point re-placement: the attached points of a changed smooth curve keep
// their share of its length, measured from the old curve's start. Not while the
// grading engine runs.
void SlideAttachedPoints(CPatternData& data, const CPieceElement& instance, const GeometryCopy& old) {
  const int32_t pieceId = instance.m_pieceId;
  const int32_t element = instance.m_elementNumber;
  if (data.IsGradingRun() || instance.GetType() != kGeomSmoothCurve) return;
  CIntArray ids;
  CPointArray positions;
  CAttachedPointTable& table = data.GetAttachedPoints();
  if (table.GetElementPoints(pieceId, element, ids, positions) == 0) return;
  GeometryCopy now;
  if (now.Take(instance) != 0) return;
  const std::vector<FPoint> oldCurve = CourseControl(old);
  const std::vector<FPoint> newCurve = CourseControl(now);
  const int oldCount = static_cast<int>(oldCurve.size()) - 1;
  const int newCount = static_cast<int>(newCurve.size()) - 1;
  FPoint start, end;
  if (oldCount < 1 || newCount < 1 || !CourseEnds(oldCurve.data(), oldCount, &start, &end)) return;
  const float oldLength = CourseLength(oldCurve.data(), oldCount);
  const float newLength = CourseLength(newCurve.data(), newCount);
  // A curve without length gives no share to keep: the points stay.
  std::vector<FPoint> part(oldCurve);
  for (int k = 0; oldLength > 0 && k < ids.GetSize(); ++k) {
    const FPoint at = positions[k];
    // The part of the old curve from its start to the point; none when they meet.
    float partLength = 0;
    if (SubCourseTrim(oldCurve.data(), oldCount, start, at, &part[static_cast<size_t>(oldCount)]))
      partLength = CourseLength(part.data(), oldCount);
    const float distance = newLength * partLength / oldLength;
    FPoint to;
    if (!CoursePointAtDistance(newCurve.data(), newCount, start, distance, &to)) continue;
    table.SetPosition(pieceId, ids.GetAt(k), to.x, to.y);
    auto record = std::make_unique<CJournalRecordOp15>();
    record->m_pointId = ids.GetAt(k);
    record->m_pieceId = pieceId;
    record->m_x = at.x;
    record->m_y = at.y;
    data.AddJournalRecord(std::move(record));
  }
}

// Takes an instance out of its element into a code-22 record and notes the
// element as deleted; the record is journalled by the caller.
std::unique_ptr<CJournalRecordOp22> TakeInstance(CPatternData& data, CElement& element, int32_t pieceId) {
  int position = -1;
  std::unique_ptr<CPieceElement> instance = element.DetachInstance(pieceId, &position);
  if (!instance) return nullptr;
  auto record = std::make_unique<CJournalRecordOp22>();
  record->m_instance = std::move(instance);
  record->m_position = position;
  record->m_element = element.GetNumber();
  record->m_pieceId = pieceId;
  data.GetChangeHistory().NoteDeleted(element.GetNumber());
  return record;
}

}  // namespace

// ---- helpers

CLayer* CPatternData::FindOrAddLayer(int32_t number) {
  if (CLayer* layer = FindLayer(number)) return layer;
  m_layers.push_back(std::make_unique<CLayer>());
  m_layers.back()->SetNumber(number);
  SetLayerCount(number, 0);
  return m_layers.back().get();
}

CElement* CPatternData::FindOrAddElement(int32_t number) {
  if (CElement* element = FindElement(number)) return element;
  m_elements.push_back(std::make_unique<CElement>());
  m_elements.back()->SetNumber(number);
  return m_elements.back().get();
}

void CPatternData::PutPieceOnLayer(int32_t pieceId, int32_t layer) {
  if (FindLayerPiece(pieceId, layer)) return;
  // AddPieceToLayer makes a missing layer itself, journalled with the layer piece;
  // it reads 0 and below as requests for a new number.
  if (layer < 1) FindOrAddLayer(layer);
  AddPieceToLayer(pieceId, layer);
}

int32_t CPatternData::EnterNewInstance(int32_t pieceId, int32_t layer, int32_t number, bool madeElement) {
  auto record = std::make_unique<CJournalRecordOp21>();
  record->m_element = number;
  record->m_pieceId = pieceId;
  record->m_madeElement = madeElement;
  AddJournalRecord(std::move(record));
  MoveElementToLayer(pieceId, number, layer);
  SetMaxElementNumber(number, 0);
  return PackElementId(number, pieceId, 0);
}

// ---- adding instances

int32_t CPatternData::AddElement(int32_t pieceId, int32_t layer, int32_t number, const CShape& shape) {
  // A shape with no geometry (a circle of no size) is refused before anything is
  // made: no layer, no layer piece, no instance for the current piece.
  if (GeometryCopy().Take(shape) != 0) return 0;
  PutPieceOnLayer(pieceId, layer);
  const bool made = FindElement(number) == nullptr;
  const int16_t result = PutElementInstance(pieceId, layer, number, shape);
  if (result == 1) {
    // A refused shape leaves no element behind that nothing journalled.
    const CElement* element = made ? FindElement(number) : nullptr;
    if (element != nullptr && element->GetInstanceCount() == 0) DetachElement(number, nullptr);
    return 0;
  }
  if (result == 2) return PackElementId(number, pieceId, 0);
  const int32_t id = EnterNewInstance(pieceId, layer, number, made);
  m_changeHistory.NoteAdded(PackElementId(number, 0, 0));
  return id;
}

int16_t CPatternData::PutElementInstance(int32_t pieceId, int32_t layer, int32_t number, const CShape& shape) {
  CElement* element = FindElement(number);
  if (element && element->FindInstance(pieceId)) {
    const int32_t current = m_pieceTable.GetCurrentPiece();
    if (pieceId != current && !element->FindInstance(current)) AddEmptyInstance(current, layer, number);
    const CPieceElement* instance = element->FindInstance(pieceId);
    const int16_t result = instance->GetType() == kGeomEmpty
                               ? FillEmptyInstance(pieceId, number, shape)
                               : ModifyElement(pieceId, PackElementId(number, pieceId, 0), shape);
    return result != 0 ? 1 : 2;
  }
  element = FindOrAddElement(number);
  GeometryCopy geometry;
  if (geometry.Take(shape) != 0) return 1;
  float at[4] = {};
  const int count = GeometryPoints(shape, at);
  int32_t links[2] = {0, 0};
  for (int i = 0; i < count; ++i)
    links[i] = PlacePoint(*this, pieceId, layer, number, at[2 * i], at[2 * i + 1], m_autoAttach == 1);
  if (element->AddInstance(pieceId, layer, shape) != 0) return 1;
  CPieceElement* instance = element->FindInstance(pieceId);
  instance->SetLinks(count, links);
  if (m_autoAttach == 1) AttachHitPoints(*this, pieceId, layer, number, *instance);
  return 0;
}

int32_t CPatternData::AddEmptyInstance(int32_t pieceId, int32_t layer, int32_t number) {
  PutPieceOnLayer(pieceId, layer);
  const bool made = FindElement(number) == nullptr;
  if (FindOrAddElement(number)->AddEmptyInstance(pieceId, layer) != 0) return 0;
  return EnterNewInstance(pieceId, layer, number, made);
}

// ---- changing an instance's geometry

int16_t CPatternData::ModifyElement(int32_t pieceId, int32_t id, const CShape& shape) {
  const int32_t number = GetElementIdNumber(id);
  GeometryCopy geometry;
  if (geometry.Take(shape) != 0) return 1;
  // A cut line takes the new chain of a chain shape; its cut points go along.
  if (number > kSpecialElementBase) {
    if (geometry.type != kGeomMarkChain || !geometry.points || !geometry.second) return 1;
    const int16_t count = RecI16(static_cast<const uint8_t*>(geometry.second.get()), CutRec::kChainCount);
    return m_specialEdit.SetSpecialElementGeometry(number, count, geometry.points.get());
  }
  CElement* element = FindElement(number);
  CPieceElement* instance = element ? element->FindInstance(pieceId) : nullptr;
  if (!instance) return 1;
  const int32_t layer = instance->m_layerNumber;

  // Checked before anything changes: the geometry is set only once the old
  // attachments are journalled, but a refusal must come first.
  {
    CShape trial;
    if (trial.SetGeometry(geometry.type, geometry.points.get(), geometry.second.get()) != 0) return 1;
  }
  std::unique_ptr<CJournalRecordOp23> record = GeometryRecord(*instance);
  GeometryCopy old;
  if (!record || old.Take(*instance) != 0) return 1;

  CIntArray oldPoints;
  m_pointTable.GetObjectPoints(pieceId, number, oldPoints);
  for (int i = 0; i < oldPoints.GetSize(); ++i) Detach(*this, pieceId, oldPoints.GetAt(i), number);
  int32_t oldLinks[2] = {0, 0};
  const int oldCount = instance->GetLinks(&oldLinks[0], &oldLinks[1]);

  ApplyGeometry(*this, *instance, geometry, std::move(record));  // the trial above accepted it
  SlideAttachedPoints(*this, *instance, old);

  float at[4] = {};
  const int count = GeometryPoints(*instance, at);
  int32_t links[2] = {-1, -1};
  for (int i = 0; i < count; ++i) {
    const float x = at[2 * i], y = at[2 * i + 1];
    const int32_t found = m_pointTable.FindPoint(pieceId, x, y, layer);
    if (found > 0) {
      links[i] = found;
      Attach(*this, pieceId, found, number);
    } else if (i < oldCount) {
      // A point left without elements moves along with the element's end.
      const int32_t q = oldLinks[i];
      CIntArray attached;
      if (m_pointTable.GetPointObjects(pieceId, q, attached) == 0) {
        m_points.MovePoint(pieceId, q, x, y);
        links[i] = q;
        Attach(*this, pieceId, q, number);
      } else {
        links[i] = AddNewPoint(*this, pieceId, layer, x, y);
        AttachAtNewPoint(*this, pieceId, layer, links[i], number);
      }
    }
  }
  ChangeLinks(*this, *instance, count, links);
  AttachHitPoints(*this, pieceId, layer, number, *instance);

  // E was detached from its old points above and is attached again where it still
  // ends; a point is released only when no element links it any more.
  const bool current = pieceId == m_pieceTable.GetCurrentPiece();
  for (int p = 0; p < oldPoints.GetSize(); ++p) {
    const int32_t q = oldPoints.GetAt(p);
    if (IsPointLinked(*this, pieceId, q)) continue;
    bool rekeyed = false;
    const int grade = current ? m_gradeRules.FindEntry(q) : -1;
    int i = 0;
    while (i < oldCount && oldLinks[i] != q) ++i;
    if (grade >= 1 && i < oldCount && i < count && links[i] > 0 && m_gradeRules.FindEntry(links[i]) < 0) {
      m_gradeRules.SetKey(grade, links[i]);
      auto rekey = std::make_unique<CJournalRecordOp129>();
      rekey->m_index = grade;
      rekey->m_oldKey = q;
      rekey->m_newKey = links[i];
      AddJournalRecord(std::move(rekey));
      rekeyed = true;
    }
    DropUnlinkedPoint(*this, pieceId, q, !rekeyed);
  }
  m_changeHistory.NoteChanged(number);
  return 0;
}

int16_t CPatternData::FillEmptyInstance(int32_t pieceId, int32_t number, const CShape& shape) {
  GeometryCopy geometry;
  if (geometry.Take(shape) != 0) return 1;
  CElement* element = FindElement(number);
  CPieceElement* instance = element ? element->FindInstance(pieceId) : nullptr;
  if (!instance) return 1;
  const int32_t layer = instance->m_layerNumber;
  GeometryCopy old;
  if (SetInstanceGeometry(*this, *instance, geometry, old) != 0) return 1;

  float at[4] = {};
  const int count = GeometryPoints(*instance, at);
  int32_t links[2] = {0, 0};
  for (int i = 0; i < count; ++i) links[i] = PlacePoint(*this, pieceId, layer, number, at[2 * i], at[2 * i + 1], true);
  AttachHitPoints(*this, pieceId, layer, number, *instance);
  int32_t oldLinks[2] = {0, 0};
  RecordLinks(*this, pieceId, number, instance->GetLinks(&oldLinks[0], &oldLinks[1]), oldLinks);
  instance->SetLinks(count, links);

  const int16_t linkKind = shape.GetLinkKind();
  if (linkKind == kLinkAttach || linkKind == kLinkOutline) {
    auto record = std::make_unique<CJournalRecordOp25>();
    record->m_packedId = PackElementId(number, pieceId, 0);
    record->m_pieceId = pieceId;
    AddJournalRecord(std::move(record));
    HeapBlock<void> link;
    shape.GetLink(link.out());
    instance->SetLink(linkKind, link.get());
  }

  // The placeholder's own flags and style are journalled too, so that undo gives
  // it back exactly as it was.
  auto flags = std::make_unique<CJournalRecordOp27>();
  flags->m_flags = instance->GetFlags();
  flags->m_packedId = PackElementId(number, pieceId, 0);
  flags->m_pieceId = pieceId;
  AddJournalRecord(std::move(flags));
  auto style = std::make_unique<CJournalRecordOp26>();
  element->GetInstanceStyle(pieceId, &style->m_style, style->m_styleData, style->m_name);
  style->m_packedId = PackElementId(number, pieceId, 0);
  style->m_pieceId = pieceId;
  char name[CShape::kNameSize];
  std::memcpy(name, style->m_name, sizeof name);  // the placeholder keeps its name
  AddJournalRecord(std::move(style));
  instance->SetFlags(shape.GetFlags());
  return element->SetInstanceStyle(pieceId, ShapeStyleOf(shape), shape.m_styleData.Get(), name) != 0 ? 1 : 0;
}

int16_t CPatternData::ReplaceElementGeometry(int32_t pieceId, int32_t id, const CShape& shape) {
  const int32_t number = GetElementIdNumber(id);
  GeometryCopy geometry;
  if (geometry.Take(shape) != 0) return 1;
  CElement* element = FindElement(number);
  CPieceElement* instance = element ? element->FindInstance(pieceId) : nullptr;
  if (!instance) return 1;
  const int32_t layer = instance->m_layerNumber;
  int32_t oldLinks[2] = {0, 0};
  const int oldCount = instance->GetLinks(&oldLinks[0], &oldLinks[1]);
  GeometryCopy old;
  if (SetInstanceGeometry(*this, *instance, geometry, old) != 0) return 1;
  SlideAttachedPoints(*this, *instance, old);

  float at[4] = {};
  const int count = GeometryPoints(*instance, at);
  int32_t links[2] = {0, 0};
  for (int i = 0; i < count; ++i) {
    links[i] = m_pointTable.FindPoint(pieceId, at[2 * i], at[2 * i + 1], layer);
    if (links[i] <= 0) links[i] = AddNewPoint(*this, pieceId, layer, at[2 * i], at[2 * i + 1]);
  }
  if (ChangeLinks(*this, *instance, count, links)) {
    for (int i = 0; i < oldCount; ++i) Detach(*this, pieceId, oldLinks[i], number);
    for (int i = 0; i < count; ++i) Attach(*this, pieceId, links[i], number);
    // An old point that nothing links any more goes, as a modification releases it.
    for (int i = 0; i < oldCount; ++i) DropUnlinkedPoint(*this, pieceId, oldLinks[i], true);
  }
  m_changeHistory.NoteChanged(number);
  return 0;
}

// ---- layers

int16_t CPatternData::MoveElementToLayer(int32_t pieceId, int32_t number, int32_t layer) {
  CElement* element = FindElement(number);
  CPieceElement* instance = element ? element->FindInstance(pieceId) : nullptr;
  if (!instance || !FindLayerPiece(pieceId, layer)) return 1;
  CIntArray oldPoints;
  m_pointTable.GetObjectPoints(pieceId, number, oldPoints);
  bool removed = false;
  if (MoveInstanceToLayer(pieceId, number, layer, &removed) != 0) return 1;
  if (!removed) oldPoints.RemoveAll();  // an instance on no layer piece had no points to leave
  for (int i = 0; i < oldPoints.GetSize(); ++i) ReleasePoint(*this, pieceId, oldPoints.GetAt(i), number);

  float at[4] = {};
  const int count = GeometryPoints(*instance, at);
  int32_t links[2] = {0, 0};
  for (int i = 0; i < count; ++i)
    links[i] = PlacePoint(*this, pieceId, layer, number, at[2 * i], at[2 * i + 1], m_autoAttach == 1);
  ChangeLinks(*this, *instance, count, links);
  if (m_autoAttach == 1) AttachHitPoints(*this, pieceId, layer, number, *instance);
  return 0;
}

int16_t CPatternData::MoveInstanceToLayer(int32_t pieceId, int32_t number, int32_t layer, bool* removed) {
  CElement* element = FindElement(number);
  CPieceElement* instance = element ? element->FindInstance(pieceId) : nullptr;
  if (!instance || !FindLayerPiece(pieceId, layer)) return 1;
  const bool out = RemoveFromLayerPiece(pieceId, number) == 0;
  if (removed != nullptr) *removed = out;
  // Taking the instance out may have taken the piece off its layer, when that was
  // the target layer: the piece goes back on it.
  if (!FindLayerPiece(pieceId, layer)) AddPieceToLayer(pieceId, layer);
  CLayerPiece* target = FindLayerPiece(pieceId, layer);
  if (!target || target->AddElement(instance) != 1) return 1;
  auto record = std::make_unique<CJournalRecordOp45>();
  record->m_element = number;
  record->m_layer = instance->m_layerNumber;
  record->m_pieceId = pieceId;
  AddJournalRecord(std::move(record));
  instance->m_layerNumber = layer;
  return 0;
}

void CPatternData::AttachPointElement(int32_t pieceId, int32_t point, int32_t element) {
  Attach(*this, pieceId, point, element);
}

void CPatternData::DetachPointElement(int32_t pieceId, int32_t point, int32_t element) {
  Detach(*this, pieceId, point, element);
}

int32_t CPatternData::AddNumberedPoint(int32_t pieceId, int32_t layer, float x, float y) {
  return AddNewPoint(*this, pieceId, layer, x, y);
}

int16_t CPatternData::SetElementPointLinks(int32_t pieceId, int32_t number, int count, const int32_t links[2]) {
  CElement* element = FindElement(number);
  CPieceElement* instance = element ? element->FindInstance(pieceId) : nullptr;
  if (!instance) return 1;
  ChangeLinks(*this, *instance, count, links);
  return 0;
}

int16_t CPatternData::RemoveFromLayerPiece(int32_t pieceId, int32_t number) {
  CElement* element = FindElement(number);
  CPieceElement* instance = element ? element->FindInstance(pieceId) : nullptr;
  if (!instance) return 1;
  const int32_t layer = instance->m_layerNumber;
  CLayerPiece* piece = FindLayerPiece(pieceId, layer);
  int position = -1;
  if (!piece || piece->RemoveElement(instance, &position) != 1) return 1;
  auto record = std::make_unique<CJournalRecordOp46>();
  record->m_position = position;
  record->m_element = number;
  record->m_layer = layer;
  record->m_pieceId = pieceId;
  AddJournalRecord(std::move(record));
  if (layer != 1 && piece->GetShapeCount() == 0) RemovePieceFromLayer(pieceId, layer);
  return 0;
}

int32_t CPatternData::AddPieceToLayer(int32_t pieceId, int32_t layer) {
  if (layer < 0) layer = m_maxLayerNumber;
  if (layer == 0) layer = m_maxLayerNumber + 1;
  const bool made = FindLayer(layer) == nullptr;
  CLayer* found = FindOrAddLayer(layer);
  if (found->FindPiece(pieceId)) return layer;
  found->CreatePiece(pieceId);
  SetLayerCount(layer, 0);
  auto record = std::make_unique<CJournalRecordOp41>();
  record->m_layer = layer;
  record->m_pieceId = pieceId;
  record->m_madeLayer = made;
  AddJournalRecord(std::move(record));
  return layer;
}

int16_t CPatternData::RemovePieceFromLayer(int32_t pieceId, int32_t layer) {
  CLayer* found = FindLayer(layer);
  CLayerPiece* piece = found ? found->FindPiece(pieceId) : nullptr;
  if (!piece) return 1;
  const bool current = pieceId == m_pieceTable.GetCurrentPiece();

  CIntArray numbers;
  m_pointTable.GetLayerPoints(pieceId, layer, numbers);
  for (int i = 0; i < numbers.GetSize(); ++i)
    if (RemovePoint(*this, pieceId, numbers.GetAt(i)) && current && IsGradeKey(*this, numbers.GetAt(i)))
      m_grading.RemoveLastGradePoint();

  if (current) {
    CIntArray attached;
    for (int i = 0; i < piece->GetShapeCount(); ++i) {
      const CPieceElement* shape = piece->GetShapeAt(i);
      if (!shape || shape->GetType() != kGeomSmoothCurve) continue;
      CIntArray ids;
      CPointArray positions;
      m_attachedPoints.GetElementPoints(pieceId, shape->m_elementNumber, ids, positions);
      attached.AddUniqueFrom(ids);
    }
    for (int i = 0; i < attached.GetSize(); ++i) m_points.RemoveAttachedPoint(attached.GetAt(i));
  }

  // The element numbers first: with recording off an instance taken out is
  // deleted at once, and the layer piece must not be read through it again.
  CIntArray elements;
  for (int i = 0; i < piece->GetShapeCount(); ++i)
    if (const CPieceElement* shape = piece->GetShapeAt(i)) elements.Add(shape->m_elementNumber);
  for (int i = 0; i < elements.GetSize(); ++i) {
    CElement* element = FindElement(elements.GetAt(i));
    if (!element) continue;
    if (std::unique_ptr<CJournalRecordOp22> record = TakeInstance(*this, *element, pieceId))
      AddJournalRecord(std::move(record));
  }

  auto record = std::make_unique<CJournalRecordOp42>();
  record->m_layerPiece = found->DetachPiece(pieceId, &record->m_position);
  if (!record->m_layerPiece) return 1;
  record->m_layer = layer;
  record->m_pieceId = pieceId;
  AddJournalRecord(std::move(record));
  return 0;
}

// ---- deleting

int16_t CPatternData::DeleteElement(int32_t pieceId, int32_t number) {
  if (number > kSpecialElementBase) {
    int position = -1;
    if (std::unique_ptr<CPieceElement> special = m_specialElements.Remove(number, &position)) {
      auto record = std::make_unique<CJournalRecordOp113>();
      record->m_position = position;
      record->m_number = number;
      record->m_element = std::move(special);
      AddJournalRecord(std::move(record));
    }
    return 0;
  }
  CElement* element = FindElement(number);
  if (!element || !element->FindInstance(pieceId)) return 1;
  CIntArray points;
  m_pointTable.GetObjectPoints(pieceId, number, points);
  RemoveFromLayerPiece(pieceId, number);
  std::unique_ptr<CJournalRecordOp22> record = TakeInstance(*this, *element, pieceId);
  if (!record) return 1;
  for (int i = 0; i < points.GetSize(); ++i) ReleasePoint(*this, pieceId, points.GetAt(i), number);
  if (record->m_instance->GetType() == kGeomSmoothCurve && pieceId == m_pieceTable.GetCurrentPiece()) {
    CIntArray ids;
    CPointArray positions;
    m_attachedPoints.GetElementPoints(pieceId, number, ids, positions);
    for (int i = 0; i < ids.GetSize(); ++i) m_points.RemoveAttachedPoint(ids.GetAt(i));
  }
  AddJournalRecord(std::move(record));
  while (m_grading.RemoveLastGradePoint() == 0) {
  }
  return 0;
}
