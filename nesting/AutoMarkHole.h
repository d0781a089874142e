// CAutoMarkHole and CAutoMarkHoleList: pockets of free fabric enclosed between a laid
// piece and the material around it, kept by the automatic marker for later filling.
// Centimetres, y up; a hole's outline is closed and counter-clockwise.
#pragma once
#include "base/Containers.h"
#include "platform/core/Object.h"

class CAutoMarkHole : public CObject {
  DECLARE_DYNAMIC(CAutoMarkHole)

 public:
  CAutoMarkHole() = default;
  ~CAutoMarkHole() override = default;

  // Stores the points (closed), the area they enclose and the width and height of
  // their box. Fewer than one point empties the hole.
  void SetOutline(const FPoint* points, int count);

  float area = 0;
  float width = 0;
  float height = 0;
  CPointArray outline;
};

// An array of hole pointers without nulls or duplicates. It never deletes its holes:
// whoever fills the list decides when they go.
class CAutoMarkHoleList : public CObject {
  DECLARE_DYNAMIC(CAutoMarkHoleList)

 public:
  int GetCount() const { return m_holes.GetSize(); }
  CAutoMarkHole* GetAt(int index) const;       // null outside 0 .. count - 1
  int IndexOf(const CAutoMarkHole* hole) const;  // -1 when absent
  int Add(CAutoMarkHole* hole);                // 1 added, 0 null or present
  int Remove(const CAutoMarkHole* hole);       // 1 removed, 0 not in the list
  void RemoveAll() { m_holes.RemoveAll(); }
  void Copy(const CAutoMarkHoleList& other);
  // Deletes every hole of the list and empties it.
  void DeleteAll();

 private:
  CObjectSet m_holes;
};
