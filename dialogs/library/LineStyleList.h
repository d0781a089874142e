// CLineStyleList: an owner-drawn report list of line styles, one row a style: its
// name in the first column, a drawn sample in the second. The built-in solid, dashed
// and dash-dot lines, system line styles (".ldf", a dash pattern) and user line types
// (".lin"). The list keeps its own picked row, apart from the list view's selection;
// a click on another row picks it and sends WM_USER+96 (the row) to the parent.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"

class CDevicePainter;

// One row: a 352-byte record, zero but for the kind and, for kinds 3 and 4, the path.
struct CLineStyleEntry {
  int16_t kind = 0;      // 0 solid, 1 dashed, 2 dash-dot, 3 ".ldf" file, 4 ".lin" file
  char path[256] = {};   // the file of kinds 3 and 4
  uint8_t rest[94] = {};
};
static_assert(sizeof(CLineStyleEntry) == 352, "a line style entry is a 352-byte record");

class CLineStyleList : public CListCtrl {
 public:
  static constexpr UINT kPickedMessage = WM_USER + 96;

  CLineStyleList();
  ~CLineStyleList() override;

  // Stores the entry and inserts its (empty) row; the insertion's result.
  int AddEntry(CLineStyleEntry entry);
  // Null for an index that names no entry.
  const CLineStyleEntry* GetEntry(int index) const;
  int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
  // The name a row shows: texts 201 to 203, or the file's name without folders and
  // cut at its first point.
  std::string EntryName(int index) const;
  // The rectangle of a row's cell: the row's bounds from the left edge of the column.
  CRect CellRect(int row, int column) const;

  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  void OnLButtonDown(UINT flags, CPoint point);

  int32_t m_picked = 0;  // the row shown as picked; the owner sets it and reads it

 private:
  void DrawSample(CDC* dc, const CLineStyleEntry& e, const CRect& cell, bool picked);

  std::unique_ptr<CDevicePainter> m_painter;
  std::vector<CLineStyleEntry> m_entries;

  DECLARE_MESSAGE_MAP()
};
