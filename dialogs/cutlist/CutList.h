// CCutList and CCutListItem: the cut list of one size of a pattern (which pieces are
// cut from which material, how many plain and how many mirrored) and its ".lis" file;
// BuildCutList makes it from the piece attribute blocks of the pattern's layer pieces.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pattern/ShapeGroup.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CFileStream;
class CPatternData;

// Limits of a stored cut list, checked before anything is allocated.
inline constexpr int32_t kMaxCutListText = 65536;
inline constexpr int32_t kMaxCutListItems = 100000;
inline constexpr int32_t kMaxCutListMaterials = 4096;
inline constexpr int32_t kMaxCutCount = 10000;  // times one item is cut, plain or mirrored

// One piece in one material.
class CCutListItem : public CObject {
 public:
  CCutListItem() = default;
  CCutListItem(const CCutListItem&) = delete;
  CCutListItem& operator=(const CCutListItem&) = delete;
  ~CCutListItem() override = default;

  // The item record; 0, or 1 when the shape group could not be written or read.
  int Write(CFileStream& stream) const;
  int Read(CFileStream& stream);

  CShapeGroup m_shapes;  // the piece in that size, for the preview
  CString m_pieceName;
  int16_t m_material = 0;  // 0-based material slot
  int32_t m_plain = 0;     // cut as drawn
  int32_t m_mirrored = 0;  // cut mirrored
  CString m_remark;
};

class CCutList : public CObject {
 public:
  // The slots the file always stores and the dialog shows; a pattern that uses more
  // materials gets further slots after these (stored after the ten names).
  static constexpr int kSlots = 10;
  struct Counts {
    int32_t items = 0;   // items of the slot
    int32_t pieces = 0;  // their plain and mirrored counts together
  };

  CCutList();
  CCutList(const CCutList&) = delete;
  CCutList& operator=(const CCutList&) = delete;
  ~CCutList() override = default;

  // Every item deleted; the title and the names emptied (back to ten slots); the
  // counts stay as they are.
  void Clear();
  // 0, or 1 when an item or its record could not be written.
  int Write(CFileStream& stream) const;
  // Clears first; 0, or 1 when the file is short or damaged anywhere (the list is
  // then cleared and the stream's read error says where).
  int Read(CFileStream& stream);

  int SlotCount() const { return static_cast<int>(m_materials.size()); }
  // The counts recomputed from the items.
  void CountMaterials();
  // Stably by material slot.
  void SortByMaterial();
  // A slot is in use when it has an item and a piece.
  bool InUse(int slot) const;
  int ItemCount() const { return static_cast<int>(m_items.size()); }
  CCutListItem* Item(int index) const;  // null out of range

  std::vector<Counts> m_counts;  // by slot, not stored
  CString m_title;
  std::vector<CString> m_materials;  // slot names, kSlots or more; a name may be empty
  std::vector<std::unique_ptr<CCutListItem>> m_items;

 private:
  bool ReadBody(CFileStream& stream);
};

// The counts a quantity q of a piece attribute block gives: q of 1 or more cut plain;
// otherwise |q| pieces cut as pairs, the odd one plain.
void CutCountsOfQuantity(int16_t quantity, int32_t* plain, int32_t* mirrored);
// "%d+%d" when both are 1 or more, the one that is, else empty.
std::string CutCountText(int32_t plain, int32_t mirrored);

// Builds the list of the pattern's current piece when it is shown, else of the
// first shown size: false, and the list as it was, when no size is shown. `title`
// follows the size's name.
bool BuildCutList(CPatternData& data, const std::string& titleAfterName, CCutList& list);
