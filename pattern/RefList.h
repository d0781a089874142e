// CRefList: a list of object pointers without duplicates that does not own them.
#pragma once

#include "base/Containers.h"

class CRefList : public CObject {
 public:
  CRefList() = default;
  CRefList(const CRefList&) = delete;
  CRefList& operator=(const CRefList&) = delete;
  ~CRefList() override = default;  // the objects are left alone

  // -1 for a null pointer, 0 when present; else appends it and returns 1.
  int AddUnique(CObject* object) { return object == nullptr ? -1 : m_items.AddUnique(object); }
  int IndexOf(const CObject* object) const { return m_items.Find(object); }  // or -1
  void RemoveAll() { m_items.RemoveAll(); }  // the objects are untouched
  int GetSize() const { return m_items.GetSize(); }
  CObject* GetAt(int index) const { return m_items.GetAt(index); }  // null when out of range

 private:
  CObjectSet m_items;
};
