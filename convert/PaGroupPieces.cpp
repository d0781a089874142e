// Grouping the records of a PA pair into garment pieces: clusters of records whose
// boxes, grown by 0.5, overlap, gathered over every size.
#include <vector>

#include "base/GeomKernel.h"
#include "convert/PaFileStore.h"

namespace {

// Added on every side, so boxes less than 1 apart still join: one ending at x = 10 and one
// starting at 10.8 become 10.5 and 10.3 and overlap.
constexpr float kGrowth = 0.5f;
constexpr int kMaxSizeNumber = 200;
constexpr int16_t kDisjoint = 2;

struct CSlot {
  int record;
  CBoundBox box;
  int group = 0;  // 1-based once assigned
};

struct CGroup {
  CBoundBox box;
  std::vector<size_t> slots;  // grows with its members: no fixed room for groups
  bool merged = false;
};

CBoundBox Union(const CBoundBox& a, const CBoundBox& b) {
  CBoundBox u = a;
  u.Union(b);
  return u;
}

}  // namespace

// Works on the newest group only: it sweeps up free slots, swallows older groups that its box
// reaches, and opens another group when a sweep adds nothing. The test uses the group's whole box,
// so a record can join without overlapping any single member.
void CPaFileStore::GroupPieces() {
  std::vector<CSlot> slots;
  uint8_t entry[kPaEntrySize];
  for (int r = 1; r <= m_recordCount; ++r) {
    int n = r;
    int16_t block = 0, offset = 0, length = 0;
    if (AccessIndexEntry(1, entry, &n, &block, &offset, &length) != 0) continue;
    const int16_t type = PaGetI16(entry + kPaEntryType);
    const int16_t size = PaGetI16(entry + kPaEntrySizeNumber);
    // A type of 0 or below is an empty or deleted record; those and sizes from 200 up keep the
    // piece field they had.
    if (type <= 0 || size >= kMaxSizeNumber) continue;
    CBoundBox box;
    box.xmin = PaGetF32(entry + kPaEntryBox) - kGrowth;
    box.ymin = PaGetF32(entry + kPaEntryBox + 4) - kGrowth;
    box.xmax = PaGetF32(entry + kPaEntryBox + 8) + kGrowth;
    box.ymax = PaGetF32(entry + kPaEntryBox + 12) + kGrowth;
    slots.push_back({r, box});
  }
  m_pieceCount = 0;
  if (slots.empty()) return;

  std::vector<CGroup> groups;
  auto open = [&](size_t s) {
    groups.push_back({slots[s].box, {s}});
    slots[s].group = static_cast<int>(groups.size());
  };
  open(0);
  for (;;) {
    // Taken anew on each round, because open() may move the vector's contents and leave an earlier
    // reference dangling.
    CGroup& newest = groups.back();
    const int newestNumber = static_cast<int>(groups.size());
    bool assigned = false;
    for (size_t s = 1; s < slots.size(); ++s) {
      if (slots[s].group != 0 || ClassifyBoxOverlap(newest.box, slots[s].box) == kDisjoint) continue;
      slots[s].group = newestNumber;
      newest.box = Union(newest.box, slots[s].box);
      newest.slots.push_back(s);
      // The box grows during the sweep, so a slot passed over earlier may overlap by now; an
      // addition therefore forces another sweep.
      assigned = true;
    }
    bool all = true;
    for (const CSlot& s : slots) all = all && s.group != 0;
    if (all) break;
    for (bool merging = true; merging;) {
      merging = false;
      for (size_t g = 0; g + 1 < groups.size(); ++g) {
        CGroup& older = groups[g];
        if (older.merged || ClassifyBoxOverlap(older.box, newest.box) == kDisjoint) continue;
        newest.box = Union(newest.box, older.box);
        for (size_t s : older.slots) {
          newest.slots.push_back(s);
          slots[s].group = newestNumber;
        }
        older.slots.clear();
        // The emptied group stays in the vector, so that a group's number remains its position
        // plus one.
        older.merged = true;
        merging = true;
      }
    }
    if (assigned) continue;
    size_t next = 0;
    while (next < slots.size() && slots[next].group != 0) ++next;
    if (next == slots.size()) break;
    open(next);
  }
  // The merge sweeps also run once the last slot is placed, so that a group the last
  // sweep bridged is joined too.
  for (bool merging = true; merging;) {
    merging = false;
    CGroup& newest = groups.back();
    for (size_t g = 0; g + 1 < groups.size(); ++g) {
      CGroup& older = groups[g];
      if (older.merged || ClassifyBoxOverlap(older.box, newest.box) == kDisjoint) continue;
      newest.box = Union(newest.box, older.box);
      // Slot group numbers are left alone here, since the numbering below reads only the slot
      // lists.
      newest.slots.insert(newest.slots.end(), older.slots.begin(), older.slots.end());
      older.slots.clear();
      older.merged = true;
      merging = true;
    }
  }
  int number = 0;
  for (const CGroup& g : groups) {
    if (g.merged) continue;
    ++number;
    for (size_t s : g.slots) {
      int n = slots[s].record;
      int16_t block = 0, offset = 0, length = 0;
      if (AccessIndexEntry(1, entry, &n, &block, &offset, &length) != 0) continue;
      // Piece 1 is stored as -2, piece 2 as -3. If the first of three groups was absorbed by the
      // third, the second becomes piece 1 and the third piece 2.
      PaPutI16(entry + kPaEntryPiece, static_cast<int16_t>(-number - 1));
      AccessIndexEntry(2, entry, &n, &block, &offset, &length);
    }
  }
  m_pieceCount = number;
}
