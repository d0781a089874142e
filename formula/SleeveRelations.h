// CSleeveRelationList: which curves make up an armhole and which the sleeve cap sewn
// into it, kept with the parametric pattern (ParametricPattern.h) and read by the
// sleeve and collar constructions. A relation's number is its place in the list,
// counted from 1.
#pragma once
#include <cstdint>
#include <vector>

class CFileStream;

struct CSleeveRelation {
  static constexpr int kMaxElements = 10;  // per side: the record has room for no more

  // One side's element numbers in pick order, each with its direction flag (1: picked
  // nearer the end than the start).
  struct Side {
    int16_t count = 0;
    int32_t elements[kMaxElements] = {};
    int16_t reversed[kMaxElements] = {};
    bool Names(int32_t number) const;
  };

  // The four choices of the relation dialog (0 or 1 each), kept for the
  // constructions that read the relation.
  int16_t armholeGroup = 0;   // option group of the armhole as a whole
  int16_t armholeOption = 0;  // the armhole's own direction option
  int16_t capOption = 0;      // the sleeve cap's direction option
  int16_t capGroup = 0;       // option group of the cap as a whole
  Side armhole;
  Side cap;

  // The element appended to a side; false, nothing changed, past kMaxElements.
  static bool Append(Side& side, int32_t number, int16_t reversed);
  bool operator==(const CSleeveRelation&) const;
};

class CSleeveRelationList {
 public:
  // The section's limit on relations, checked before anything is read.
  static constexpr int kMaxRelations = INT16_MAX;

  // Appends a copy; refused (false) when a side's count is outside 0..10.
  bool Add(const CSleeveRelation& relation);
  int GetCount() const { return static_cast<int>(m_items.size()); }
  // Relation `index` (0-based); null outside the list.
  const CSleeveRelation* GetAt(int index) const;
  // Removes every relation that names the element on either side; how many went.
  int RemoveNaming(int32_t number);
  void Clear() { m_items.clear(); }

  // The relation section: version, count, then per relation the four choices and
  // each side's count, numbers and flags. Read clears first and keeps the relations
  // read before a failure; a count outside its bounds is refused, not cut. 0, or 1
  // at the first failure (the stream's read error names it).
  int16_t Read(CFileStream& stream);
  int16_t Write(CFileStream& stream) const;
  int16_t WriteEmpty(CFileStream& stream) const;

 private:
  std::vector<CSleeveRelation> m_items;
};
