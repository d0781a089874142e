// The drawing cache: item classes per primitive type, and the list's replay.
#include "pattern/ShapeItemList.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "pattern/ElementPainter.h"

// Records drawn primitives as typed items and replays them through a painter. Add picks the item
// class from the code, and Init copies the caller's data, so an item does not depend on the
// caller's memory afterwards. GetData and GetAux return blocks in the layout Init accepts, which
// lets CopyFrom rebuild a list through Add. SetCategory folds a filter category into the code, and
// Draw takes it apart again into primitive type and filter bit.
int CShapeItem::Init(int16_t, const void*, const void*) { return 0; }

namespace {

int16_t AuxWord(const void* aux) {
  if (aux == nullptr) return 0;
  int16_t w;
  // Copied bytewise, so aux need not be aligned for a 16-bit read.
  std::memcpy(&w, aux, sizeof w);
  return w;
}

// Points, lines and arcs: a fixed number of floats.
template <int N>
class CShapeItemFloats : public CShapeItem {
 public:
  using CShapeItem::CShapeItem;
  int Init(int16_t code, const void* data, const void* aux) override {
    if (data == nullptr) return 1;
    m_code = code;
    m_aux = AuxWord(aux);
    // The caller's block must hold all N floats, as no length comes with it: two for a point, five
    // for an arc.
    std::memcpy(m_values, data, sizeof m_values);
    return 0;
  }
  const void* GetAux() const override { return &m_aux; }
  const void* GetData() const override { return m_values; }

 private:
  float m_values[N] = {};
};

using CShapeItemPoint = CShapeItemFloats<2>;
using CShapeItemLine = CShapeItemFloats<4>;
using CShapeItemArc = CShapeItemFloats<5>;

// Curves keep their control points and the trim cell; polylines their points.
template <int kMaxPoints, int kExtraCells>
class CShapeItemPoints : public CShapeItem {
 public:
  using CShapeItem::CShapeItem;
  int Init(int16_t code, const void* data, const void* aux) override {
    if (data == nullptr || aux == nullptr) return 1;
    int16_t n = AuxWord(aux);
    // The limit leaves out the extra cell, for which the array has its own room: a curve may have
    // 63 points in an array of 64.
    if (n < 0 || n > kMaxPoints) return 1;
    m_code = code;
    m_aux = n;
    // A curve with n = 4 copies five points, the last being the trim cell; a polyline with n = 4
    // copies four.
    std::memcpy(m_points, data, sizeof(FPoint) * static_cast<size_t>(n + kExtraCells));
    return 0;
  }
  const void* GetAux() const override { return &m_aux; }
  const void* GetData() const override { return m_points; }

 private:
  FPoint m_points[kMaxPoints + kExtraCells] = {};
};

using CShapeItemCurve = CShapeItemPoints<CShapeItemList::kMaxCurvePoints, 1>;
using CShapeItemPolyline = CShapeItemPoints<CShapeItemList::kMaxPolylinePoints, 0>;

class CShapeItemText : public CShapeItem {
 public:
  using CShapeItem::CShapeItem;
  int Init(int16_t code, const void* data, const void* aux) override {
    if (data == nullptr || aux == nullptr) return 1;
    m_code = code;
    std::memcpy(&m_anchor, data, sizeof m_anchor);
    // Here aux is the whole text record and not a count word, so m_aux stays 0 and GetAux returns
    // the record.
    std::memcpy(m_record, aux, sizeof m_record);
    return 0;
  }
  const void* GetAux() const override { return m_record; }
  const void* GetData() const override { return &m_anchor; }

 private:
  unsigned char m_record[CShapeItemList::kTextRecordSize] = {};
  FPoint m_anchor;
};

// The category drops out with the sign: -307 gives 307 % 100 = 7, a curve. Widening to int first
// keeps the absolute value of -32768 in range.
int ItemType(int16_t code) { return std::abs(static_cast<int>(code)) % CShapeItemList::kCategoryStep; }

std::unique_ptr<CShapeItem> MakeItem(int16_t code) {
  switch (ItemType(code)) {
    case kGeomPoint: return std::make_unique<CShapeItemPoint>(code);
    case kGeomLine: return std::make_unique<CShapeItemLine>(code);
    case kGeomArc: return std::make_unique<CShapeItemArc>(code);
    case kGeomSmoothCurve: return std::make_unique<CShapeItemCurve>(code);
    case kGeomPolyline: return std::make_unique<CShapeItemPolyline>(code);
    case kGeomText: return std::make_unique<CShapeItemText>(code);
    default: return nullptr;
  }
}

}  // namespace

int CShapeItemList::Add(int16_t code, const void* data, const void* aux) {
  std::unique_ptr<CShapeItem> item = MakeItem(code);
  // The item is listed only once Init has accepted its data, so a refused call leaves the list as
  // it was.
  if (!item || item->Init(code, data, aux) != 0) return 1;
  m_items.push_back(std::move(item));
  return 0;
}

void CShapeItemList::Clear() {
  m_items.clear();
}

int CShapeItemList::CopyFrom(const CShapeItemList& other) {
  // Clearing first would destroy the very items to be copied.
  if (&other == this) return GetCount();
  Clear();
  for (int i = 0; i < other.GetCount(); ++i) {
    const CShapeItem* item = other.ItemAt(i);
    Add(item->GetCode(), item->GetData(), item->GetAux());
  }
  return other.GetCount();
}

CShapeItem* CShapeItemList::ItemAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return m_items[static_cast<size_t>(index)].get();
}

int16_t CShapeItemList::GetItemCode(int index) const {
  const CShapeItem* item = ItemAt(index);
  return item ? item->GetCode() : 0;
}

const void* CShapeItemList::GetItemData(int index) const {
  const CShapeItem* item = ItemAt(index);
  return item ? item->GetData() : nullptr;
}

const void* CShapeItemList::GetItemAux(int index) const {
  const CShapeItem* item = ItemAt(index);
  return item ? item->GetAux() : nullptr;
}

void CShapeItemList::SetCategory(int16_t base, int first) {
  for (int i = first < 0 ? 0 : first; i < GetCount(); ++i) {
    CShapeItem* item = ItemAt(i);
    int code = item->GetCode();
    // Codes that already carry a category are passed over, so a second call does not add another
    // base on top.
    if (code < 1 || code >= kCategoryStep) continue;
    // The base must be a multiple of 100 for the type to survive: -300 and code 7 give -307, still
    // type 7, while -350 would give -357, type 57.
    item->SetCode(static_cast<int16_t>(base < 1 ? base - code : base + code));
  }
}

int32_t CShapeItemList::GetCategoryBit(int16_t code) {
  // By the hundreds of the code: -1 to -100 the first, -101 to -200 the second...
  static constexpr int32_t kBits[] = {kFilterAttachedLine, kFilterOutlineLine, kFilterLineMarks2,
                                      kFilterLineMarks3,   kFilterLineMarks4,  kFilterLineMarks1,
                                      kFilterLineMarks6,   kFilterLineMarks5};
  if (code >= 0) return 0;
  // Subtracting 1 keeps the full hundreds in the lower category: -100 gives 99 / 100 = 0 and -101
  // gives 100 / 100 = 1. From -801 on the index passes the eight entries and the last bit is used.
  // The table's order is therefore part of the code's meaning and must not be sorted.
  const auto category = static_cast<size_t>((-static_cast<int>(code) - 1) / kCategoryStep);
  return category < std::size(kBits) ? kBits[category] : kFilterLineMarks7;
}

int16_t CShapeItemList::Draw(CElementPainter& painter) const {
  // The painter's settings are put back after the loop, so the loop must be left by break and not
  // by return.
  const int16_t savedStyle = painter.GetLineStyleCode();
  const int16_t savedMark = painter.GetMarkKind();
  painter.SetLineStyleCode(0);
  painter.SetMarkKind(kMarkSolid);

  bool anyPartly = false, anyInside = false;
  for (int i = 0; i < GetCount(); ++i) {
    const CShapeItem* item = ItemAt(i);
    int16_t code = item->GetCode();
    // Only negative codes can be hidden; an item without a category is drawn whatever the filter
    // says.
    if (code < 0 && !g_elementFilter.TestBits(GetCategoryBit(code))) continue;
    int16_t answer = painter.DrawPrimitiveByType(static_cast<int16_t>(ItemType(code)),
                                                 static_cast<const float*>(item->GetData()),
                                                 item->GetAux());
    if (answer == 1) anyPartly = true;
    if (answer == 0) anyInside = true;
    int16_t stop = painter.GetHitTestMode();
    // Lets a hit test end early: mode 1 stops at the first answer of 1 or more, mode 2 at the
    // first of 1 or less. Other modes replay the whole list.
    if ((stop == 1 && answer >= 1) || (stop == 2 && answer <= 1)) break;
  }

  painter.SetLineStyleCode(savedStyle);
  painter.SetMarkKind(savedMark);
  if (anyPartly) return 1;
  // An empty list, or one whose items are all hidden, answers 2.
  return anyInside ? 0 : 2;
}
