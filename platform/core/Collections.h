// The arrays the system names: CObArray, CPtrArray, CDWordArray, CWordArray and
// CStringArray.
// Growth follows the framework's rule: SetSize's grow-by when given, else a step
// that rises with the size, so callers that rely on indices see the same order.
#pragma once
#include <algorithm>
#include <cassert>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

template <class T>
class CTypedArray {
 public:
  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return m_data.empty(); }

  // Sets the size; new elements are value-initialised. nGrowBy < 0 keeps the step.
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) {
    if (nGrowBy >= 0) m_growBy = nGrowBy;
    if (nNewSize < 0) nNewSize = 0;
    Reserve(nNewSize);
    m_data.resize(static_cast<size_t>(nNewSize));
  }
  // Capacity the array holds now (for tests of the grow step).
  INT_PTR GetCapacity() const { return static_cast<INT_PTR>(m_data.capacity()); }

  T GetAt(INT_PTR i) const { assert(i >= 0 && i < GetSize()); return m_data[static_cast<size_t>(i)]; }
  void SetAt(INT_PTR i, T v) { assert(i >= 0 && i < GetSize()); m_data[static_cast<size_t>(i)] = v; }
  T& ElementAt(INT_PTR i) { assert(i >= 0 && i < GetSize()); return m_data[static_cast<size_t>(i)]; }
  T operator[](INT_PTR i) const { return GetAt(i); }
  T& operator[](INT_PTR i) { return ElementAt(i); }
  T* GetData() { return m_data.data(); }
  const T* GetData() const { return m_data.data(); }

  // Grows the array when needed so that index i exists, then stores v.
  void SetAtGrow(INT_PTR i, T v) {
    if (i >= GetSize()) SetSize(i + 1);
    m_data[static_cast<size_t>(i)] = v;
  }
  INT_PTR Add(T v) {
    Reserve(GetSize() + 1);
    m_data.push_back(v);
    return GetSize() - 1;
  }
  INT_PTR Append(const CTypedArray& other) {
    INT_PTR old = GetSize();
    Reserve(old + other.GetSize());
    m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
    return old;
  }
  void Copy(const CTypedArray& other) { if (this != &other) m_data = other.m_data; }
  void InsertAt(INT_PTR i, T v, INT_PTR nCount = 1) {
    if (nCount <= 0) return;
    if (i >= GetSize()) { SetSize(i + nCount); std::fill_n(m_data.begin() + i, nCount, v); return; }
    Reserve(GetSize() + nCount);
    m_data.insert(m_data.begin() + i, static_cast<size_t>(nCount), v);
  }
  void RemoveAt(INT_PTR i, INT_PTR nCount = 1) {
    assert(i >= 0 && nCount >= 0 && i + nCount <= GetSize());
    m_data.erase(m_data.begin() + i, m_data.begin() + i + nCount);
  }
  void RemoveAll() { m_data.clear(); m_data.shrink_to_fit(); }
  void FreeExtra() { m_data.shrink_to_fit(); }

 private:
  void Reserve(INT_PTR need) {
    if (need <= GetCapacity()) return;
    INT_PTR step = m_growBy;
    if (step == 0) {  // the framework's default: an eighth of the size, between 4 and 1024
      step = GetSize() / 8;
      step = step < 4 ? 4 : (step > 1024 ? 1024 : step);
    }
    INT_PTR cap = std::max(need, GetCapacity() + step);
    m_data.reserve(static_cast<size_t>(cap));
  }
  std::vector<T> m_data;
  INT_PTR m_growBy = 0;
};

class CObArray : public CObject, public CTypedArray<CObject*> {};
class CPtrArray : public CObject, public CTypedArray<void*> {};
class CDWordArray : public CObject, public CTypedArray<DWORD> {};
class CWordArray : public CObject, public CTypedArray<WORD> {};
class CStringArray : public CObject, public CTypedArray<CString> {};
