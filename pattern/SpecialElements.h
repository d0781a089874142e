// CSpecialElementTable: the special elements of a pattern (its cut lines, numbered
// above 0xEFFFF and on no layer), each a chain of points with its cut points, with
// the per-piece value table and the stream record.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "pattern/LabeledTable.h"
#include "pattern/PieceElement.h"
#include "platform/core/Object.h"

class CFileStream;

// Special element numbers count down from below the top; the lowest that may be
// handed out keeps them above 0xEFFFF, 65535 in all.
constexpr int32_t kSpecialNumberTop = 0xFFFFF;
constexpr int32_t kSpecialNumberLowest = 0xF0000;
constexpr int32_t kMaxSpecialElements = kSpecialNumberTop - kSpecialNumberLowest;

class CSpecialElementTable : public CObject {
  DECLARE_DYNAMIC(CSpecialElementTable)

 public:
  // A new special element below the lowest number in use: a chain over `points`
  // (`pointCount` pairs of floats) whose cut-point block is zero but for its first
  // word (`pointCount`) and its second (`markStyle`). Its number, or 0 when the
  // numbers are used up or the chain is refused.
  int32_t Add(int16_t markStyle, const float* points, int16_t pointCount);
  CPieceElement* Find(int32_t number) const;
  // Null when missing; the element's index into *index when given.
  std::unique_ptr<CPieceElement> Remove(int32_t number, int* index = nullptr);
  std::unique_ptr<CPieceElement> RemoveAt(int index);     // 0-based; null outside
  void Append(std::unique_ptr<CPieceElement> element);
  void Insert(int index, std::unique_ptr<CPieceElement> element);  // appended when outside
  CPieceElement* GetAt(int index) const;  // 0-based; null outside
  int GetCount() const { return static_cast<int>(m_elements.size()); }
  void Clear();  // the elements and the value table
  CLabeledTable& GetValueTable() { return m_values; }
  const CLabeledTable& GetValueTable() const { return m_values; }

  int Write(CFileStream& file) const;
  int WriteEmpty(CFileStream& file) const;  // single-piece files
  // Appends the elements read; one whose shape record is unusable is left out.
  // 0, 1 at the first failure.
  int Read(CFileStream& file);

 private:
  CLabeledTable m_values;  // one row per piece
  std::vector<std::unique_ptr<CPieceElement>> m_elements;
};
