// Shape reference lists, shape groups with their record, and group lists.
#include "pattern/ShapeGroup.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/FileStream.h"
#include "pattern/PrimRecords.h"
#include "pattern/RecordVersion.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"

namespace {


}  // namespace

// Keeps groups of owned shapes with a bounding box, and moves each group to and from a stream as
// one record. Edits pass to the shape list and then to Changed, which refreshes the box only while
// automatic update is on. The plain and fill-item forms of reading and writing share ReadRecord
// and WriteRecord, whose field order must match: box, two names, two id lists, shape count,
// shapes. Reference lists hold bare pointers and delete no shape, while group lists own their
// groups and pass each operation on.
int16_t WriteShapeGroupVersion(int mode, CFileStream& stream) {
  return TransferRecordVersion(mode, stream, ShapeGroupVersion::kCurrent, &CStreamVersions::shapeGroup,
                               "shape group version");
}

int GetShapeGroupVersion(const CFileStream& stream) {
  return VersionInForce(stream, &CStreamVersions::shapeGroup, ShapeGroupVersion::kAtStart);
}

// ---------------------------------------------------------------------------
// CShapeRefList

CShape* CShapeRefList::GetAt(int index) const {
  return static_cast<CShape*>(m_shapes.GetAt(index));
}

int CShapeRefList::AddUnique(CShape* shape) { return m_shapes.AddUnique(shape); }

int CShapeRefList::AddAll(const CShapeRefList& other) {
  return m_shapes.AddUniqueFrom(other.m_shapes);
}

int CShapeRefList::AddKnownNew(CShape* shape) { return m_shapes.AddKnownNew(shape); }

// Nothing here looks for duplicates, so the two lists must have no shape in common; AddAll is the
// searching form.
int CShapeRefList::AppendDistinct(const CShapeRefList& other) {
  int added = 0;
  for (int i = 0; i < other.GetSize(); ++i) added += m_shapes.AddKnownNew(other.m_shapes.GetAt(i));
  return added;
}

int CShapeRefList::Remove(CShape* shape) {
  if (shape == nullptr) return 0;
  // The promised 0 for an absent shape rests on RemoveAt refusing the index Find gives when it
  // finds nothing.
  return m_shapes.RemoveAt(m_shapes.Find(shape));
}

int CShapeRefList::RemoveAll(const CShapeRefList& other) {
  // Walk a snapshot: other may be this very list.
  std::vector<CShape*> gone;
  for (int i = 0; i < other.GetSize(); ++i) gone.push_back(other.GetAt(i));
  int removed = 0;
  for (CShape* shape : gone) removed += Remove(shape);
  return removed;
}

// ---------------------------------------------------------------------------
// CShapeGroup

void CShapeGroup::Changed() {
  // With automatic update off, m_box keeps its old extent after an edit. GetBoundingBox and
  // GetCenter recompute it anyway, but BoxMiddle and WriteRecord take it as it stands.
  if (m_autoUpdate) RecalcBoundingBox();
}

void CShapeGroup::AddShape(std::unique_ptr<CShape> shape) {
  m_shapes.Add(std::move(shape));
  Changed();
}

void CShapeGroup::CopyFrom(const CShapeGroup& source) {
  // Copying a group onto itself would otherwise delete the shapes in Clear before they could be
  // copied.
  if (&source == this) return;
  Clear();
  m_autoUpdate = 0;
  // Set after Clear, which puts the id back to 0.
  m_id = source.m_id;
  // Every copy is new: none is looked for among those taken, and the box is worked out
  // once at the end (automatic update is off meanwhile).
  m_shapes.Reserve(source.GetShapeCount());
  for (int i = 0; i < source.GetShapeCount(); ++i) {
    const CShape* shape = source.GetShape(i);
    if (shape == nullptr) continue;
    auto copy = std::make_unique<CShape>();
    copy->CopyFrom(*shape);
    m_shapes.AddNew(std::move(copy));
  }
  m_name = source.m_name;
  m_secondName = source.m_secondName;
  m_ids1.Copy(source.m_ids1);
  m_ids2.Copy(source.m_ids2);
  m_autoUpdate = 1;
  // Worked out from the copies, not taken from the source, whose own box may be out of date if its
  // automatic update is off.
  RecalcBoundingBox();
}

void CShapeGroup::Clear() {
  m_id = 0;
  m_shapes.DeleteAll();
}

int CShapeGroup::GetShapeCopy(int index, CShape& out) const {
  const CShape* shape = GetShape(index);
  if (shape == nullptr) return 1;
  out.CopyFrom(*shape);
  return 0;
}

FPoint CShapeGroup::BoxMiddle() const {
  return {(m_box.xmin + m_box.xmax) / 2, (m_box.ymin + m_box.ymax) / 2};
}

void CShapeGroup::Move(const FPoint& from, const FPoint& to) {
  m_shapes.MoveAll(from, to);
  Changed();
}

void CShapeGroup::Mirror(int16_t subMode, const FPoint* axisPoint, const FPoint& second) {
  m_shapes.MirrorAll(subMode, axisPoint ? *axisPoint : BoxMiddle(), second);
  Changed();
}

void CShapeGroup::Rotate(float angle, const FPoint* centre) {
  m_shapes.RotateAll(angle, centre ? *centre : BoxMiddle());
  Changed();
}

void CShapeGroup::Scale(float factor, const FPoint* centre) {
  m_shapes.ScaleAll(factor, centre ? *centre : BoxMiddle());
  Changed();
}

void CShapeGroup::GetBoundingBox(CBoundBox& box) {
  RecalcBoundingBox();
  box.CopyFrom(m_box);
}

void CShapeGroup::GetCenter(FPoint* point) {
  RecalcBoundingBox();
  *point = BoxMiddle();
}

void CShapeGroup::RecalcBoundingBox() {
  m_box.SetEmpty();
  for (int i = 0; i < GetShapeCount(); ++i) {
    // Needs no null test: the shape list drops null pointers in both of its add methods.
    const CShape* shape = GetShape(i);
    int16_t type = shape->GetType();
    if (type < 0 || type == kGeomSymbol) continue;  // symbols do not count
    // Starts inverted so that an untouched box can be told apart: 10000 <= -10000 fails the test
    // below. A box around the single point (3, 4) is 3, 4, 3, 4 and passes, since equal edges are
    // allowed.
    float b[4] = {10000, 10000, -10000, -10000};
    // A primitive that adds no point leaves the start box inverted; building a box
    // from it would normalise it into a huge one.
    if (shape->GetBoundingBox(b) && b[0] <= b[2] && b[1] <= b[3])
      m_box.Union(CBoundBox(b[0], b[1], b[2], b[3]));
  }
}

void CShapeGroup::SetIdList(int which, const CIntArray& list) {
  if (which == 1) m_ids1.Copy(list);
  if (which == 2) m_ids2.Copy(list);
}

int CShapeGroup::GetIdList(int which, CIntArray& list) const {
  // Another selector leaves the caller's list untouched. An answer of 0 can also mean a valid
  // selector with an empty list, and then the caller's list is emptied.
  if (which != 1 && which != 2) return 0;
  const CIntArray& ids = which == 1 ? m_ids1 : m_ids2;
  list.Copy(ids);
  return ids.GetSize();
}

// The group record carries no mark of the form used, so a reader must call the counterpart of the
// method that wrote it. If the forms are mixed, the first valid fill shape puts the reader out of
// step with the stream.
int CShapeGroup::Write(CFileStream& stream) const { return WriteRecord(stream, false); }
int CShapeGroup::WriteWithFillItems(CFileStream& stream) const { return WriteRecord(stream, true); }
int CShapeGroup::Read(CFileStream& stream) { return ReadRecord(stream, false); }
int CShapeGroup::ReadWithFillItems(CFileStream& stream) { return ReadRecord(stream, true); }

namespace {

bool WriteName(CRecordWriter& w, const CString& name) {
  // A name that is too long fails the record; it is not cut short. The text has no terminator:
  // "ABC" is the length 3 followed by three bytes.
  if (name.GetLength() > CShapeGroup::kMaxNameLength) return w.Fail();
  return w.I32(name.GetLength()) && w.Bytes(name.GetString(), size_t(name.GetLength()));
}

// A length of 0 or less leaves the name as it was.
bool ReadName(CRecordReader& r, CString& name) {
  int32_t len;
  if (!r.I32(&len)) return false;
  if (len <= 0) return true;
  if (len > CShapeGroup::kMaxNameLength || !r.Need(len)) return r.Fail();
  // Room for exactly the longest name and no terminator, which is enough because the string is
  // built with an explicit length.
  char buffer[CShapeGroup::kMaxNameLength];
  if (!r.Bytes(buffer, size_t(len))) return false;
  name = CString(buffer, len);
  return true;
}

bool WriteIds(CRecordWriter& w, const CIntArray& ids) {
  if (ids.GetSize() > CShapeGroup::kMaxIds) return w.Fail();
  w.I32(ids.GetSize());
  for (int i = 0; i < ids.GetSize(); ++i) w.I32(ids.GetAt(i));
  return w.Ok();
}

// A count of 0 or less leaves the list as it was.
bool ReadIds(CRecordReader& r, CIntArray& ids) {
  int32_t n;
  if (!r.I32(&n)) return false;
  if (n <= 0) return true;
  // Both tests come before the vector is sized, so a damaged count cannot ask for more memory than
  // the stream could fill. The largest count, 65536, needs 262144 bytes left.
  if (n > CShapeGroup::kMaxIds || !r.Need(int64_t(n) * 4)) return r.Fail();
  std::vector<int32_t> values(static_cast<size_t>(n));
  for (int32_t& v : values)
    if (!r.I32(&v)) return false;
  // The ids go through a temporary vector, so a read that breaks off halfway leaves the old list
  // whole.
  ids.SetData(n, values.data());
  return true;
}

// Writer and reader both ask this test, so that the extra block is expected after the same shapes
// that were given one.
bool IsFillShape(const CShape& shape) {
  return shape.GetType() == kGeomFill && shape.IsValid();
}

// The hatch lines of a fill of style 0, which the fill's own record leaves out.
bool WriteFillItems(CRecordWriter& w, const CShape& shape) {
  const uint8_t* rec = static_cast<const uint8_t*>(shape.GetGeomDataPtr());
  if (rec == nullptr) return w.Fail();
  // Other styles still get a word, 0, so the reader finds a flag after every valid fill.
  if (RecI16(rec, FillRec::kStyle) != 0) return w.I16(0);
  int16_t m = RecI16(rec, FillRec::kItemCount);
  if (m < 0 || size_t(m) > FillRec::kMaxItems) return w.Fail();
  // Flag, count, then four floats a line: two lines give 1, 2 and eight floats.
  w.I16(1);
  w.I16(m);
  for (int i = 0; i < m * 4; ++i) w.F32(RecF32(rec, FillRec::kItems + size_t(i) * 4));
  return w.Ok();
}

bool ReadFillItems(CRecordReader& r, CShape& shape) {
  uint8_t* rec = static_cast<uint8_t*>(shape.GetGeomDataPtr());
  int16_t word;
  if (rec == nullptr || !r.I16(&word)) return r.Fail();
  if (word != 1) return true;
  int16_t m;
  if (!r.I16(&m)) return false;
  // A count of 0 has no floats after it, and the item count already in the shape's record stays.
  if (m < 1) return true;
  if (size_t(m) > FillRec::kMaxItems || !r.Need(int64_t(m) * int64_t(FillRec::kItemSize)))
    return r.Fail();
  for (int i = 0; i < m * 4; ++i) {
    float v;
    if (!r.F32(&v)) return false;
    RecSetF32(rec, FillRec::kItems + size_t(i) * 4, v);
  }
  // Stored after the last float, so a failed read does not change the count.
  RecSetI16(rec, FillRec::kItemCount, m);
  return true;
}

}  // namespace

int CShapeGroup::WriteRecord(CFileStream& stream, bool fillItems) const {
  // Refused before the first byte is written. Later failures can leave part of a record in the
  // stream.
  if (GetShapeCount() > kMaxShapes) return 1;
  CRecordWriter w(stream);
  // Results up to the shape count are not tested one by one; the test there relies on the writer
  // remembering an earlier failure.
  w.F32(m_box.xmin);
  w.F32(m_box.ymin);
  w.F32(m_box.xmax);
  w.F32(m_box.ymax);
  WriteName(w, m_name);
  WriteName(w, m_secondName);
  WriteIds(w, m_ids1);
  WriteIds(w, m_ids2);
  if (!w.I16(static_cast<int16_t>(GetShapeCount()))) return 1;
  for (int i = 0; i < GetShapeCount(); ++i) {
    const CShape& shape = *GetShape(i);
    if (shape.Write(stream) != 0) return 1;
    if (fillItems && IsFillShape(shape) && !WriteFillItems(w, shape)) return 1;
  }
  return 0;
}

// Adds to the shapes already present and does not touch m_id, which the record does not hold. The
// box from the record stays unless automatic update is on and at least one shape was added.
int CShapeGroup::ReadRecord(CFileStream& stream, bool fillItems) {
  CRecordReader r(stream);
  r.F32(&m_box.xmin);
  r.F32(&m_box.ymin);
  r.F32(&m_box.xmax);
  r.F32(&m_box.ymax);
  if (!r.Ok() || !ReadName(r, m_name) || !ReadName(r, m_secondName) || !ReadIds(r, m_ids1) ||
      !ReadIds(r, m_ids2))
    return 1;
  int16_t count;
  if (!r.I16(&count) || count < 0) return 1;
  // Each shape read is new to the group: it is appended without being looked for,
  // and the box (with automatic update on) is worked out once for all of them, also
  // when a later record fails, as adding them one by one would leave it.
  // (Room for no more records than the bytes left could hold.)
  m_shapes.Reserve(GetShapeCount() + static_cast<int>(std::min<int64_t>(count, r.Remaining() / 2)));
  bool added = false;
  const auto done = [this, &added](int result) {
    if (added) Changed();
    return result;
  };
  for (int i = 0; i < count; ++i) {
    auto shape = std::make_unique<CShape>();
    // On failure the shapes taken so far stay in the group, and only the one in hand is deleted.
    if (shape->Read(stream, 0) != 0) return done(1);
    if (fillItems && IsFillShape(*shape)) {
      CRecordReader items(stream);
      if (!ReadFillItems(items, *shape)) return done(1);
    }
    // The stored count includes such shapes, so the group may gain fewer than count.
    if (!shape->IsValid()) continue;  // written empty: dropped
    m_shapes.AddNew(std::move(shape));
    added = true;
  }
  return done(0);
}

// ---------------------------------------------------------------------------
// CShapeGroupList

void CShapeGroupList::Add(std::unique_ptr<CShapeGroup> group) {
  // Dropping null here lets the loops below use each group without a test.
  if (group) m_groups.push_back(std::move(group));
}

CShapeGroup* CShapeGroupList::GetAt(int index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return m_groups[static_cast<size_t>(index)].get();
}

void CShapeGroupList::UnionBoundingBox(CBoundBox& box) const {
  box.SetEmpty();
  for (int i = 0; i < GetSize(); ++i) {
    CBoundBox groupBox;
    // Recomputes and stores the group's own box even though this method is const, because const
    // does not reach through the owned pointers.
    GetAt(i)->GetBoundingBox(groupBox);
    box.Union(groupBox);
  }
}

CBoundBox CShapeGroupList::GetBoundingBox() const {
  CBoundBox box;
  UnionBoundingBox(box);
  return box;
}

void CShapeGroupList::MoveAll(const FPoint& from, const FPoint& to) {
  for (int i = 0; i < GetSize(); ++i) GetAt(i)->Move(from, to);
}

void CShapeGroupList::ScaleAll(float factor, const FPoint* centre) {
  // A null centre is passed on as null, so each group scales about the middle of its own box and
  // not about one shared point.
  for (int i = 0; i < GetSize(); ++i) GetAt(i)->Scale(factor, centre);
}
