// The cut list, its file and its building; see CutList.h.
#include "dialogs/cutlist/CutList.h"

#include <algorithm>
#include <cstdlib>

#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/StreamIO.h"
#include "base/RecordLayout.h"
#include "pattern/LayerPiece.h"
#include "pattern/NamedValues.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceTable.h"
#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"

namespace {

// The smallest item record: two empty texts, the slot, the counts and an empty group.
constexpr uint64_t kLeastItemBytes = 4 + 2 + 4 + 4 + 4 + 16 + 4 + 4 + 4 + 4 + 2;
constexpr int32_t kFileMark = 1;

bool WriteText(CRecordWriter& w, const CString& text) {
  if (text.GetLength() > kMaxCutListText) return w.Fail();
  return w.I32(text.GetLength()) && w.Bytes(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// A count of 0 or less is an empty text.
bool ReadText(CRecordReader& r, CString& text) {
  int32_t length = 0;
  if (!r.I32(&length, "text length")) return false;
  text = CString();
  if (length <= 0) return true;
  if (length > kMaxCutListText || !r.Need(length, "text")) return r.Fail("text length");
  std::string bytes(static_cast<size_t>(length), '\0');
  if (!r.Bytes(bytes.data(), bytes.size(), "text")) return false;
  text = CString(bytes.data(), length);
  return true;
}

std::string BlockText(const uint8_t* block, size_t offset, size_t room) {
  return std::string(reinterpret_cast<const char*>(block + offset), RecTextLen(block, offset, room));
}

}  // namespace

// ---- the item

int CCutListItem::Write(CFileStream& stream) const {
  CRecordWriter w(stream);
  WriteText(w, m_pieceName);
  w.I16(m_material);
  WriteText(w, m_remark);
  w.I32(m_plain);
  w.I32(m_mirrored);
  if (!w.Ok()) return 1;
  return m_shapes.Write(stream) != 0 ? 1 : 0;
}

int CCutListItem::Read(CFileStream& stream) {
  CRecordReader r(stream);
  ReadText(r, m_pieceName);
  r.I16(&m_material, "material");
  ReadText(r, m_remark);
  r.I32(&m_plain, "plain count");
  r.I32(&m_mirrored, "mirrored count");
  if (!r.Ok()) return 1;
  // A piece is cut a few times, never a negative or unbounded number of times; the
  // bound keeps every material's sum of pieces within its count.
  if (m_plain < 0 || m_mirrored < 0 || m_plain > kMaxCutCount || m_mirrored > kMaxCutCount) {
    r.Fail("cut count");
    return 1;
  }
  return m_shapes.Read(stream) != 0 ? 1 : 0;
}

// ---- the list

CCutList::CCutList() : m_counts(kSlots), m_materials(kSlots) {}

void CCutList::Clear() {
  m_items.clear();
  m_materials.assign(kSlots, CString());
  m_title = CString();
}

CCutListItem* CCutList::Item(int index) const {
  return index >= 0 && index < ItemCount() ? m_items[static_cast<size_t>(index)].get() : nullptr;
}

int CCutList::Write(CFileStream& stream) const {
  CRecordWriter w(stream);
  w.I32(kFileMark);
  WriteShapeGroupVersion(1, stream);
  WriteShapeVersion(1, stream);
  WriteText(w, m_title);
  w.I32(ItemCount());
  for (const auto& item : m_items)
    if (item == nullptr || item->Write(stream) != 0) return 1;
  for (int k = 0; k < kSlots; ++k)
    WriteText(w, k < SlotCount() ? m_materials[static_cast<size_t>(k)] : CString());
  // The slots past the ten, only when there are any, so that a list of ten
  // materials or fewer is stored in the plain form.
  if (SlotCount() > kSlots) {
    w.I32(SlotCount() - kSlots);
    for (int k = kSlots; k < SlotCount(); ++k) WriteText(w, m_materials[static_cast<size_t>(k)]);
  }
  return w.Ok() ? 0 : 1;
}

int CCutList::Read(CFileStream& stream) {
  Clear();
  if (ReadBody(stream)) return 0;
  // Whatever stopped the read, the stream's error says where.
  if (stream.LastReadError().Ok()) ReadDamaged(stream, "cut list", __LINE__);
  Clear();
  return 1;
}

bool CCutList::ReadBody(CFileStream& stream) {
  CRecordReader r(stream);
  int32_t mark = 0;
  if (!r.I32(&mark, "file mark")) return false;
  if (mark != kFileMark) return r.Fail("file mark", __LINE__);
  if (WriteShapeGroupVersion(0, stream) != 0 || WriteShapeVersion(0, stream) != 0) return false;
  int32_t count = 0;
  if (!ReadText(r, m_title) || !r.I32(&count, "item count") ||
      !r.CheckCount(count, kMaxCutListItems, kLeastItemBytes, "item count"))
    return false;
  for (int32_t i = 0; i < count; ++i) {
    auto item = std::make_unique<CCutListItem>();
    if (item->Read(stream) != 0) return false;
    m_items.push_back(std::move(item));
  }
  for (int k = 0; k < kSlots; ++k)
    if (!ReadText(r, m_materials[static_cast<size_t>(k)])) return false;
  // A list of ten materials or fewer ends with the ten names.
  if (r.Remaining() == 0) return true;
  int32_t more = 0;
  if (!r.I32(&more, "further materials") ||
      !r.CheckCount(more, kMaxCutListMaterials - kSlots, 4, "further materials"))
    return false;
  for (int32_t k = 0; k < more; ++k) {
    CString name;
    if (!ReadText(r, name)) return false;
    m_materials.push_back(name);
  }
  if (r.Remaining() != 0) return r.Fail("bytes after the material names", __LINE__);
  return true;
}

void CCutList::CountMaterials() {
  int slots = SlotCount();
  for (const auto& item : m_items) slots = std::max(slots, item->m_material + 1);
  m_counts.assign(static_cast<size_t>(slots), Counts{});
  for (const auto& item : m_items) {
    if (item->m_material < 0) continue;
    Counts& c = m_counts[static_cast<size_t>(item->m_material)];
    c.items += 1;
    c.pieces += item->m_plain + item->m_mirrored;
  }
}

void CCutList::SortByMaterial() {
  std::stable_sort(m_items.begin(), m_items.end(),
                   [](const auto& a, const auto& b) { return a->m_material < b->m_material; });
}

bool CCutList::InUse(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(m_counts.size())) return false;
  const Counts& c = m_counts[static_cast<size_t>(slot)];
  return c.items >= 1 && c.pieces >= 1;
}

// ---- counts

void CutCountsOfQuantity(int16_t quantity, int32_t* plain, int32_t* mirrored) {
  if (quantity >= 1) {
    *plain = quantity;
    *mirrored = 0;
    return;
  }
  const int32_t a = std::abs(static_cast<int32_t>(quantity));
  *mirrored = a / 2;
  *plain = a % 2 == 1 ? a / 2 + 1 : a / 2;
}

std::string CutCountText(int32_t plain, int32_t mirrored) {
  if (plain >= 1 && mirrored >= 1) return std::to_string(plain) + "+" + std::to_string(mirrored);
  if (plain >= 1) return std::to_string(plain);
  if (mirrored >= 1) return std::to_string(mirrored);
  return {};
}

// ---- building

namespace {

struct MaterialEntry {
  std::string name;
  int16_t quantity;
};

// The entries of the piece attribute blocks of a layer piece that name a material.
std::vector<std::pair<const uint8_t*, MaterialEntry>> MaterialEntries(const CLayerPiece& piece) {
  std::vector<std::pair<const uint8_t*, MaterialEntry>> out;
  for (int s = 0; s < piece.GetShapeCount(); ++s) {
    const CPieceElement* shape = piece.GetShapeAt(s);
    if (shape == nullptr || shape->GetType() != kGeomPieceInfo) continue;
    const auto* block = static_cast<const uint8_t*>(shape->GetGeomDataPtr());
    if (block == nullptr) continue;
    // Only the counted entries: those are what the pattern file keeps, so a list
    // of a pattern read back is the list of the pattern saved.
    const auto items = static_cast<size_t>(std::clamp<int>(RecI16(block, PieceRec::kItemCount), 0, PieceRec::kMaxItems));
    for (size_t e = 0; e < items; ++e) {
      MaterialEntry m{BlockText(block, PieceRec::kItemNames + e * PieceRec::kNameRoom, PieceRec::kNameRoom),
                      RecI16(block, PieceRec::kItemNumbers + e * 2)};
      if (m.quantity != 0 && !m.name.empty()) out.emplace_back(block, std::move(m));
    }
  }
  return out;
}

int32_t ListedSize(const CPieceTable& table) {
  const int32_t current = table.GetCurrentPiece();
  if (table.IsPieceShown(current)) return current;
  for (int p = 1; p <= table.GetPieceCount(); ++p)
    if (table.IsPieceShown(table.GetPieceIdAt(p))) return table.GetPieceIdAt(p);
  return 0;
}

}  // namespace

bool BuildCutList(CPatternData& data, const std::string& titleAfterName, CCutList& list) {
  const CPieceTable& table = data.GetPieceTable();
  const int32_t size = ListedSize(table);
  if (size == 0) return false;
  list.Clear();

  // The pattern's material names, in list order.
  std::vector<std::string> known;
  const CNamedValueList& values = data.GetNamedValues();
  for (int i = 0; i < values.GetCount(); ++i) {
    char name[CNamedValueList::kNameChars + 1] = {};
    if (values.GetName(i, name) == 0 && name[0] != 0) known.emplace_back(name);
  }
  // The names in use and the layer pieces that use them, in layer order.
  std::vector<std::string> used;
  std::vector<const CLayerPiece*> pieces;
  for (int32_t layer = 2; layer <= data.GetLayerCount(); ++layer) {
    const CLayerPiece* piece = data.FindLayerPiece(size, layer);
    if (piece == nullptr) continue;
    const auto entries = MaterialEntries(*piece);
    if (entries.empty()) continue;
    pieces.push_back(piece);
    for (const auto& [block, m] : entries)
      if (std::find(used.begin(), used.end(), m.name) == used.end()) used.push_back(m.name);
  }
  // Slots: the pattern's names first, in its order, then the others as met. Every
  // material keeps a slot of its own, past the ten when there are more.
  std::vector<std::string> slots;
  for (const std::string& name : known) {
    auto at = std::find(used.begin(), used.end(), name);
    if (at == used.end()) continue;
    slots.push_back(name);
    used.erase(at);
  }
  slots.insert(slots.end(), used.begin(), used.end());
  if (static_cast<int>(slots.size()) > kMaxCutListMaterials) slots.resize(static_cast<size_t>(kMaxCutListMaterials));
  list.m_materials.assign(std::max<size_t>(CCutList::kSlots, slots.size()), CString());
  for (size_t k = 0; k < slots.size(); ++k) list.m_materials[k] = CString(slots[k].c_str());

  for (const CLayerPiece* piece : pieces) {
    for (const auto& [block, m] : MaterialEntries(*piece)) {
      auto item = std::make_unique<CCutListItem>();
      const auto at = std::find(slots.begin(), slots.end(), m.name);
      item->m_material = static_cast<int16_t>(at != slots.end() ? at - slots.begin() : slots.size() - 1);
      item->m_pieceName = CString(BlockText(block, PieceRec::kPieceName, PieceRec::kNameRoom).c_str());
      CutCountsOfQuantity(m.quantity, &item->m_plain, &item->m_mirrored);
      item->m_remark = CString(BlockText(block, PieceRec::kText, PieceRec::kTextRoom).c_str());
      piece->ToShapeGroup(item->m_shapes);
      list.m_items.push_back(std::move(item));
    }
  }
  list.CountMaterials();
  list.SortByMaterial();
  CString name;
  table.GetPieceName(size, name);
  list.m_title = CString((std::string(name.GetString()) + titleAfterName).c_str());
  return true;
}
