// The owning shape list.
#include "pattern/ShapeList.h"

#include <utility>

#include "pattern/Shape.h"

// Owns shapes in the order they were added and applies each transform to all of them. Both add
// methods drop null, so the loops use every entry untested. The destructor is defined here because
// deleting a shape needs the full CShape type, which the header only declares.
CShapeList::~CShapeList() = default;

int CShapeList::Add(std::unique_ptr<CShape> shape) {
  if (!shape) return 0;
  for (const auto& listed : m_shapes)
    if (listed.get() == shape.get()) {
      shape.release();  // the list's own: it must not be deleted twice
      return 0;
    }
  m_shapes.push_back(std::move(shape));
  return 1;
}

void CShapeList::AddNew(std::unique_ptr<CShape> shape) {
  // The caller must be sure the shape is new, since a second owner would delete it again.
  if (shape) m_shapes.push_back(std::move(shape));
}

void CShapeList::Reserve(int n) {
  if (n > 0) m_shapes.reserve(static_cast<size_t>(n));
}

// Pointers obtained from GetAt are invalid after this.
void CShapeList::DeleteAll() { m_shapes.clear(); }

int CShapeList::MoveAll(const FPoint& from, const FPoint& to) {
  for (int i = 0; i < GetSize(); ++i) GetAt(i)->Move(from, to);
  return GetSize();
}

void CShapeList::RotateAll(float angle, const FPoint& centre) {
  for (int i = 0; i < GetSize(); ++i) GetAt(i)->Rotate(angle, centre);
}

void CShapeList::MirrorAll(int16_t subMode, const FPoint& first, const FPoint& second) {
  for (int i = 0; i < GetSize(); ++i) GetAt(i)->Mirror(subMode, first, second);
}

int CShapeList::ScaleAll(float factor, const FPoint& centre) {
  for (int i = 0; i < GetSize(); ++i) GetAt(i)->Scale(factor, centre);
  return GetSize();
}
