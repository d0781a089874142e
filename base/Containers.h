// CIntArray, CPointArray and CObjectSet: the small containers of the shared library.
// Indices are 0-based. Appends grow by the steps noted at each method or by half the
// capacity, whichever is more, so a long run of appends costs linear time.
#pragma once
#include <cstdint>

#include "base/FPoint.h"
#include "platform/core/Collections.h"

class CIntArray {
 public:
  CIntArray();  // count 0, a block of capacity 5
  CIntArray(const CIntArray& other);
  CIntArray& operator=(const CIntArray& other);
  virtual ~CIntArray();

  int GetSize() const { return m_count; }
  int GetCapacity() const { return m_capacity; }
  int32_t GetAt(int index) const { return m_data[index]; }
  int32_t* GetData() { return m_data; }
  const int32_t* GetData() const { return m_data; }

  // Every growth reports: when the block cannot grow, nothing is added and the
  // count stays within the old capacity.
  int Add(int32_t value);                       // grows by max(10, half) when full; 1, 0 no memory
  int AddUnique(int32_t value);                 // 1 added, 0 present
  int AddUniqueFrom(const CIntArray& other);    // how many added
  int AppendArray(const CIntArray& other);      // how many appended; 0 empty or no memory
  int Find(int32_t value) const;                // index or -1
  int SetData(int n, const int32_t* values);    // n, or 0 for n < 1 or no memory
  void Copy(const CIntArray& other);            // self-copy safe
  int CopyTo(int32_t** out) const;              // count; caller frees with FreeMem
  void RemoveAll();
  int RemoveValue(int32_t value);
  int RemoveValues(const CIntArray& other);
  void RemoveAt(int index, int n);              // n -1: cut at index; n < -1 ignored
  int Intersect(const CIntArray& other);        // new count
  void SortAscending() { Sort(0); }
  void SortDescending() { Sort(1); }
  void Sort(int flag);                          // 0 ascending, 1 descending

 private:
  bool Reserve(int capacity);
  int32_t* m_data = nullptr;
  int32_t m_count = 0;
  int32_t m_capacity = 0;
};

class CPointArray : public CObject {
 public:
  CPointArray() = default;  // count 0, capacity 0, no block
  CPointArray(const CPointArray& other);
  CPointArray& operator=(const CPointArray& other);
  ~CPointArray() override;

  int GetSize() const { return m_count; }
  int GetCapacity() const { return m_capacity; }
  void GetAt(int index, FPoint* out) const { *out = m_data[index]; }
  const FPoint& operator[](int index) const { return m_data[index]; }
  FPoint* GetData() { return m_data; }
  const FPoint* GetData() const { return m_data; }

  int SetAt(int index, float x, float y);       // 1 out of range, 0 done
  int Add(float x, float y);                    // grows by max(10, half); 0, 1 no memory
  int Append(int n, const FPoint* points);      // to max(count + n + 10, 1.5 capacity); 0;
                                                // 1 for n < 0 or no memory
  int AppendArray(const CPointArray& other);    // to max(need, 1.5 capacity); 0; 1 no memory
  // Inserts before an existing point (index 0 .. count - 1); appending is Add.
  // 0 done, 1 refused (bad index, negative n, no memory) with the list unchanged.
  int InsertAt(int index, float x, float y);
  int InsertArray(int index, const FPoint* points, int n);  // n 0 with a good index: 0
  int SetData(int n, const FPoint* points);     // n, or 0 for n < 1 or no memory
  void Copy(const CPointArray& other);
  int CopyTo(FPoint** out) const;               // count; caller frees with FreeMem
  void RemoveAll();
  int RemoveAt(int index, int n);               // 1 refused, 0 done
  void Reverse();
  void GetBounds(float rect[4]) const;          // xmin, ymin, xmax, ymax
  void GetAverage(FPoint* out) const;           // mean of all points but the last
                                                // (of all when fewer than two)
  void AddDistinct(const FPoint& p);

 private:
  bool Reserve(int capacity);
  FPoint* m_data = nullptr;
  int32_t m_count = 0;
  int32_t m_capacity = 0;
};

// A set of object pointers without duplicates or nulls, in insertion order;
// it does not own the objects.
class CObjectSet : public CObject {
 public:
  int GetSize() const { return static_cast<int>(m_items.GetSize()); }
  CObject* GetAt(int index) const;          // null when out of range
  int Find(const CObject* object) const;    // index or -1
  int AddUnique(CObject* object);           // 1 added, 0 null or present
  int AddUniqueFrom(const CObjectSet& other);
  // For objects the caller knows are absent (distinct by construction): no search.
  int AddKnownNew(CObject* object);         // 1 added, 0 null
  int RemoveAt(int index);                  // 1 removed, 0 out of range
  int Remove(const CObject* object);        // 1 removed, 0 not in the set
  void RemoveAll() { m_items.RemoveAll(); }

 private:
  CObArray m_items;
};
