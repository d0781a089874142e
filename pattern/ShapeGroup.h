// CShapeRefList (shapes referred to, not owned), CShapeGroup (a piece as a
// self-contained drawing: owned shapes, box, names, outline id lists) with its group
// record, and CShapeGroupList (owned groups).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/BoundBox.h"
#include "base/Containers.h"
#include "pattern/ShapeList.h"
#include "platform/core/String.h"

class CFileStream;
class CShape;

class CShapeRefList : public CObject {
 public:
  int GetSize() const { return m_shapes.GetSize(); }
  CShape* GetAt(int index) const;  // null when out of range
  int AddUnique(CShape* shape);    // 1 added; 0 null or present
  int AddAll(const CShapeRefList& other);     // the number added
  // Appends without a search, for shapes the caller knows are not in the list yet.
  int AddKnownNew(CShape* shape);              // 1 added; 0 null
  int AppendDistinct(const CShapeRefList& other);  // the number added
  int Remove(CShape* shape);       // 1 removed; 0 null or absent
  int RemoveAll(const CShapeRefList& other);  // the number removed
  void Empty() { m_shapes.RemoveAll(); }

 private:
  CObjectSet m_shapes;
};

class CShapeGroup : public CObject {
 public:
  // Limits of the group record's texts and lists.
  static constexpr int32_t kMaxNameLength = 255;
  static constexpr int32_t kMaxIds = 65536;
  static constexpr int kMaxShapes = 32767;  // the record's 16-bit count

  CShapeGroup() = default;
  CShapeGroup(const CShapeGroup&) = delete;
  CShapeGroup& operator=(const CShapeGroup&) = delete;
  ~CShapeGroup() override = default;

  // Takes ownership of the shape unless it is already in the group (then it stays
  // the group's).
  void AddShape(std::unique_ptr<CShape> shape);
  // Makes this group an equal, independent copy (automatic update then on).
  void CopyFrom(const CShapeGroup& source);
  // Id 0 and every shape deleted; box, names and id lists stay.
  void Clear();
  int GetShapeCount() const { return m_shapes.GetSize(); }
  // Room for `count` shapes in all, so that adding that many moves no list.
  void ReserveShapes(int count) { m_shapes.Reserve(count); }
  CShape* GetShape(int index) const { return m_shapes.GetAt(index); }
  int GetShapeCopy(int index, CShape& out) const;  // 0, or 1 when no shape there

  // Transforms every shape; a null point stands for the middle of the box as it is.
  void Move(const FPoint& from, const FPoint& to);
  void Mirror(int16_t subMode, const FPoint* axisPoint, const FPoint& second);
  void Rotate(float angle, const FPoint* centre);
  void Scale(float factor, const FPoint* centre);

  void GetBoundingBox(CBoundBox& box);  // recomputes first
  void GetCenter(FPoint* point);        // recomputes first
  // The union of the shapes' boxes, symbols and shapes without geometry left out.
  void RecalcBoundingBox();

  void SetIdList(int which, const CIntArray& list);  // 1 or 2
  int GetIdList(int which, CIntArray& list) const;   // the count; 0 for other selectors

  // The group record, plain or with the hatch lines of fill shapes; 0, or 1 on failure.
  int Write(CFileStream& stream) const;
  int WriteWithFillItems(CFileStream& stream) const;
  int Read(CFileStream& stream);
  int ReadWithFillItems(CFileStream& stream);

  int32_t m_id = 0;
  CBoundBox m_box;
  uint8_t m_autoUpdate = 0;  // recompute the box whenever shapes are added or moved
  CString m_name;
  CString m_secondName;
  CIntArray m_ids1;
  CIntArray m_ids2;

 private:
  int WriteRecord(CFileStream& stream, bool fillItems) const;
  int ReadRecord(CFileStream& stream, bool fillItems);
  FPoint BoxMiddle() const;
  void Changed();

  CShapeList m_shapes;
};

class CShapeGroupList : public CObject {
 public:
  CShapeGroupList() = default;
  CShapeGroupList(const CShapeGroupList&) = delete;
  CShapeGroupList& operator=(const CShapeGroupList&) = delete;
  ~CShapeGroupList() override = default;

  void Add(std::unique_ptr<CShapeGroup> group);  // the list owns it
  void DeleteAll() { m_groups.clear(); }          // every group deleted
  int GetSize() const { return static_cast<int>(m_groups.size()); }
  CShapeGroup* GetAt(int index) const;  // null when out of range
  void UnionBoundingBox(CBoundBox& box) const;
  CBoundBox GetBoundingBox() const;
  void MoveAll(const FPoint& from, const FPoint& to);
  void ScaleAll(float factor, const FPoint* centre);

 private:
  std::vector<std::unique_ptr<CShapeGroup>> m_groups;
};

namespace ShapeGroupVersion {
constexpr int kCurrent = 200;
constexpr int kAtStart = 100;  // in force until a stream's header says otherwise
}  // namespace ShapeGroupVersion

// Mode 1 writes the current group version (200); any other mode reads an int into
// the group version in force. 0, or 1 when the stream fails.
int16_t WriteShapeGroupVersion(int mode, CFileStream& stream);
// The version in force on `stream` (its header's, else the starting one).
int GetShapeGroupVersion(const CFileStream& stream);
