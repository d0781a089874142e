// CShapeItemList: a shape's drawing cache, the primitives the element painter drew for
// it, each with an item code (|code| % 100 the primitive type; a negative code's
// hundreds name the element-filter category that can hide it).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/FPoint.h"
#include "platform/core/Object.h"

class CElementPainter;

class CShapeItem : public CObject {
 public:
  explicit CShapeItem(int16_t code) : m_code(code) {}
  int16_t GetCode() const { return m_code; }
  void SetCode(int16_t code) { m_code = code; }

  // Takes the item's geometry from data (and aux, by type); 0 done, 1 refused.
  virtual int Init(int16_t code, const void* data, const void* aux);
  // The item's auxiliary data (a 16-bit word, or the text record) and its points.
  virtual const void* GetAux() const { return nullptr; }
  virtual const void* GetData() const { return nullptr; }

 protected:
  int16_t m_code;
  int16_t m_aux = 0;  // the word after the code: the point count of curves and polylines
};

class CShapeItemList : public CObject {
 public:
  static constexpr int kMaxCurvePoints = 63;     // control points; one cell more for the trim
  static constexpr int kMaxPolylinePoints = 64;
  static constexpr int kTextRecordSize = 288;
  // Item codes per filter category: |code| % kCategoryStep is the primitive type,
  // the hundreds of a negative code its category; 1 to 99 are uncategorised.
  static constexpr int kCategoryStep = 100;

  CShapeItemList() = default;
  CShapeItemList(const CShapeItemList&) = delete;
  CShapeItemList& operator=(const CShapeItemList&) = delete;
  ~CShapeItemList() override = default;

  // Appends the item of the code's type: 1 point and 2 line (2 and 4 floats), 3 arc
  // (5 floats), 7 curve (aux a 16-bit count n, data n + 1 points), 8 polyline (aux n,
  // data n points), 32 text (aux the 288-byte record, data the anchor). 0 added; 1 for
  // other types, a missing block or a count beyond the item's room.
  int Add(int16_t code, const void* data, const void* aux);
  void Clear();
  // Clears this list and adds a copy of every item of the other; the other's count.
  int CopyFrom(const CShapeItemList& other);

  int GetCount() const { return static_cast<int>(m_items.size()); }
  // The item's code (0), data and auxiliary data (null) for an index out of range.
  int16_t GetItemCode(int index) const;
  const void* GetItemData(int index) const;
  const void* GetItemAux(int index) const;

  // Items coded 1 to 99 (from index `first` on) take the category: base - code for a
  // base below 1, else base + code.
  void SetCategory(int16_t base, int first = 0);

  // Replays the items through the painter with line style 0 and mark kind 1, skipping
  // those whose category the element filter hides; 1 when any answered 1, else 2 when
  // none answered 0, else 0.
  int16_t Draw(CElementPainter& painter) const;

  // The element-filter bit of a negative item code (0 for codes of 0 and above).
  static int32_t GetCategoryBit(int16_t code);

 private:
  CShapeItem* ItemAt(int index) const;
  std::vector<std::unique_ptr<CShapeItem>> m_items;
};
