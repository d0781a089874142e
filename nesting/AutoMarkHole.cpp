// The automatic marker's holes and their list.
#include "nesting/AutoMarkHole.h"

#include <cmath>

#include "base/GeomKernel.h"

// Measures a hole as its outline is set, for FillHole to compare with candidate pieces, and lists
// holes by pointer, freeing them only in DeleteAll.
IMPLEMENT_DYNAMIC(CAutoMarkHole, CObject)
IMPLEMENT_DYNAMIC(CAutoMarkHoleList, CObject)

void CAutoMarkHole::SetOutline(const FPoint* points, int count) {
  outline.RemoveAll();
  area = width = height = 0;
  if (points == nullptr || count < 1) return;
  outline.SetData(count, points);
  int orientation = 0;
  // The orientation is dropped and the points keep their given order, so SortLoop reverses
  // clockwise loops before calling.
  CalcPolygonArea(points, count, &area, &orientation);
  float box[4];
  outline.GetBounds(box);
  width = std::fabs(box[2] - box[0]);
  height = std::fabs(box[3] - box[1]);
}

CAutoMarkHole* CAutoMarkHoleList::GetAt(int index) const {
  return static_cast<CAutoMarkHole*>(m_holes.GetAt(index));
}

int CAutoMarkHoleList::IndexOf(const CAutoMarkHole* hole) const { return m_holes.Find(hole); }

int CAutoMarkHoleList::Add(CAutoMarkHole* hole) { return m_holes.AddUnique(hole); }

int CAutoMarkHoleList::Remove(const CAutoMarkHole* hole) { return m_holes.Remove(hole); }

void CAutoMarkHoleList::Copy(const CAutoMarkHoleList& other) {
  // Copying onto itself would empty the source before it is read.
  if (&other == this) return;
  m_holes.RemoveAll();
  m_holes.AddUniqueFrom(other.m_holes);
}

void CAutoMarkHoleList::DeleteAll() {
  // Holes are unique here, so each is deleted once; a list filled by Copy shares them and would
  // dangle.
  for (int i = 0; i < GetCount(); ++i) delete GetAt(i);
  m_holes.RemoveAll();
}
