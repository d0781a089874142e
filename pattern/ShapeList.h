// CShapeList: a list of shapes that owns them (shape groups keep their shapes here).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/FPoint.h"
#include "platform/core/Object.h"

class CShape;

class CShapeList : public CObject {
 public:
  CShapeList() = default;
  CShapeList(const CShapeList&) = delete;
  CShapeList& operator=(const CShapeList&) = delete;
  ~CShapeList() override;

  int GetSize() const { return static_cast<int>(m_shapes.size()); }
  CShape* GetAt(int index) const {  // null when out of range
    return index < 0 || index >= GetSize() ? nullptr : m_shapes[static_cast<size_t>(index)].get();
  }
  // 0 when the shape is null or already listed (then it stays the list's); else
  // appends it (the list owns it), 1.
  int Add(std::unique_ptr<CShape> shape);
  // Appends a shape made for this list, which no list holds (the list owns it;
  // nothing for null). Unlike Add it does not look for the shape among those listed,
  // so a list filled from a file or from a copy takes each shape in constant time.
  void AddNew(std::unique_ptr<CShape> shape);
  // Room for n shapes in all, so that a list of a known size is not grown step by step.
  void Reserve(int n);
  // Deletes every shape and empties the list.
  void DeleteAll();

  int MoveAll(const FPoint& from, const FPoint& to);  // the count
  void RotateAll(float angle, const FPoint& centre);
  void MirrorAll(int16_t subMode, const FPoint& first, const FPoint& second);
  int ScaleAll(float factor, const FPoint& centre);   // the count

 private:
  std::vector<std::unique_ptr<CShape>> m_shapes;
};
