// The owning shape list.
#include "pattern/ShapeList.h"

#include "pattern/Shape.h"

CShape* CShapeList::GetAt(int index) const {
  if (index < 0 || index >= GetSize()) return nullptr;
  return static_cast<CShape*>(m_shapes[index]);
}

int CShapeList::Add(CShape* shape) {
  if (shape == nullptr) return 0;
  for (int i = 0; i < GetSize(); ++i)
    if (m_shapes[i] == shape) return 0;
  m_shapes.Add(shape);
  return 1;
}

void CShapeList::DeleteAll() {
  for (int i = 0; i < GetSize(); ++i) delete m_shapes[i];
  m_shapes.RemoveAll();
}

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
