// Match tables: indexes after a removal, links without duplicates, the group numbers
// of both directions, and what a removed point takes with it.
#include "markersetup/MatchTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

CMatchPoint* AddPoint(CMatchTable& t, int32_t piece, int32_t index, int16_t tied1 = 0, int32_t size = 1) {
  auto p = std::make_unique<CMatchPoint>();
  p->m_pieceNumber = piece;
  p->m_sizeNumber = size;
  p->m_index = index;
  p->m_fabricFlag[0] = tied1;
  return t.GetPointList(piece, size)->Add(std::move(p));
}

std::vector<int32_t> Indexes(const CMatchPointList& list) {
  std::vector<int32_t> out;
  for (int i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i)->m_index);
  return out;
}

TEST(MatchTable, RemovingAPointLowersTheIndexesAboveAnExtraPoint) {
  struct Case {
    int32_t removed;
    std::vector<int32_t> left;
  } cases[] = {{2, {0, 1, 2}}, {0, {1, 2, 3}}, {3, {0, 1, 2}}, {1, {0, 1, 2}}};
  for (const Case& c : cases) {
    CMatchTable table;
    for (int32_t i = 0; i < 4; ++i) AddPoint(table, 1, i);
    std::vector<RemovedMatchPoint> removed;
    table.RemovePoint(1, 1, c.removed, &removed);
    EXPECT_EQ(Indexes(*table.FindPointList(1, 1)), c.left) << c.removed;
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].index, c.removed);

    // The list's own removal follows the same rule.
    CMatchPointList list(1, 1);
    for (int32_t i = 0; i < 4; ++i) {
      auto p = std::make_unique<CMatchPoint>();
      p->m_index = i;
      list.Add(std::move(p));
    }
    list.Remove(list.FindByIndex(c.removed));
    EXPECT_EQ(Indexes(list), c.left) << c.removed;
  }
  // Without a list, or a point of that index, nothing is removed.
  CMatchTable table;
  AddPoint(table, 1, 0);
  std::vector<RemovedMatchPoint> removed;
  table.RemovePoint(2, 1, 0, &removed);
  table.RemovePoint(1, 1, 5, &removed);
  EXPECT_TRUE(removed.empty());
  EXPECT_EQ(table.FindPointList(1, 1)->GetCount(), 1);
}

TEST(MatchTable, ALinkIsAddedOnceInEitherOrder) {
  CMatchTable table;
  CMatchPoint* a = AddPoint(table, 1, 1);
  CMatchPoint* b = AddPoint(table, 2, 1);
  ASSERT_NE(table.AddLink(a, b, 1, 0), nullptr);
  EXPECT_EQ(table.AddLink(b, a, 0, 1), nullptr);
  EXPECT_EQ(table.AddLink(a, b, 1, 1), nullptr);
  ASSERT_EQ(table.GetLinkCount(), 1);
  EXPECT_EQ(table.GetLinkAt(0)->m_direction[0], 1);
  EXPECT_EQ(table.GetLinkAt(0)->m_direction[1], 0);
  EXPECT_EQ(table.GetLinkAt(0)->m_group[0], -1);
  // The same piece and size find the same list.
  EXPECT_EQ(table.GetPointList(1, 1), table.FindPointList(1, 1));
  EXPECT_EQ(table.FindPointList(1, 2), nullptr);
}

// Links a-b and b-c in direction 1 and a-d in direction 2, numbered from 4, with e-f
// as a second group of direction 1; b-c comes first, so a joins on a later scan.
TEST(MatchTable, GroupsAreNumberedPerDirectionWithoutAGap) {
  struct Case {
    bool second;  // e-f as well
    int16_t abc, ef, ad;
    int32_t last;
  } cases[] = {{false, 5, -1, 6, 6}, {true, 5, 6, 7, 7}};
  for (const Case& k : cases) {
    CMatchTable table;
    CMatchPoint* a = AddPoint(table, 1, 1);
    CMatchPoint* b = AddPoint(table, 2, 1);
    CMatchPoint* c = AddPoint(table, 3, 1);
    CMatchPoint* d = AddPoint(table, 4, 1);
    CMatchPoint* e = AddPoint(table, 5, 1);
    CMatchPoint* f = AddPoint(table, 6, 1);
    table.AddLink(b, c, 1, 0);
    table.AddLink(a, d, 0, 1);
    if (k.second) table.AddLink(e, f, 1, 0);
    table.AddLink(a, b, 1, 0);
    table.ResetGroups();
    EXPECT_EQ(table.NumberGroups(4), k.last);
    for (CMatchPoint* p : {a, b, c}) EXPECT_EQ(p->m_linkGroup[0], k.abc);
    for (CMatchPoint* p : {e, f}) EXPECT_EQ(p->m_linkGroup[0], k.ef);
    for (CMatchPoint* p : {a, d}) EXPECT_EQ(p->m_linkGroup[1], k.ad);
    EXPECT_EQ(d->m_linkGroup[0], -1);
    EXPECT_EQ(b->m_linkGroup[1], -1);
    EXPECT_EQ(table.GetLinkAt(0)->m_group[0], k.abc);
    EXPECT_EQ(table.GetLinkAt(1)->m_group[1], k.ad);
    // Only links of group 0 are numbered: a second pass without a reset gives nothing.
    EXPECT_EQ(table.NumberGroups(10), 10);
    EXPECT_EQ(a->m_linkGroup[0], k.abc);
  }
}

// Removing b of a-b and b-c: both links go, and a and c with them unless tied to the
// fabric or linked elsewhere; every point removed is reported with its old index.
TEST(MatchTable, ARemovedPointTakesTheEndsItLeavesAlone) {
  struct Case {
    const char* what;
    int16_t aTied;
    bool cLinkedToD;
    bool aGoes, cGoes;
  } cases[] = {
      {"both alone", 0, false, true, true},
      {"a tied", 1, false, false, true},
      {"c still linked", 0, true, true, false},
  };
  for (const Case& k : cases) {
    CMatchTable table;
    AddPoint(table, 1, 1);  // below a: a's removal lowers nothing below it
    CMatchPoint* a = AddPoint(table, 1, 2, k.aTied);
    AddPoint(table, 1, 3);  // above a: lowered to 2 when a goes
    CMatchPoint* b = AddPoint(table, 2, 1);
    CMatchPoint* c = AddPoint(table, 3, 4);
    CMatchPoint* d = AddPoint(table, 4, 1);
    table.AddLink(a, b, 1, 0);
    table.AddLink(b, c, 1, 0);
    if (k.cLinkedToD) table.AddLink(c, d, 0, 1);
    std::vector<RemovedMatchPoint> removed;
    table.RemovePoint(2, 1, 1, &removed);
    EXPECT_EQ(table.FindPointList(2, 1)->GetCount(), 0) << k.what;
    EXPECT_EQ(table.GetLinkCount(), k.cLinkedToD ? 1 : 0) << k.what;
    ASSERT_FALSE(removed.empty()) << k.what;
    EXPECT_EQ(removed[0].pieceNumber, 2);
    auto reported = [&](int32_t piece, int32_t index) {
      for (const RemovedMatchPoint& r : removed)
        if (r.pieceNumber == piece && r.index == index) return true;
      return false;
    };
    EXPECT_EQ(reported(1, 2), k.aGoes) << k.what;
    EXPECT_EQ(reported(3, 4), k.cGoes) << k.what;
    EXPECT_EQ(removed.size(), 1u + (k.aGoes ? 1 : 0) + (k.cGoes ? 1 : 0)) << k.what;
    EXPECT_EQ(Indexes(*table.FindPointList(1, 1)), k.aGoes ? (std::vector<int32_t>{1, 2})
                                                              : (std::vector<int32_t>{1, 2, 3}))
        << k.what;
    EXPECT_EQ(table.FindPointList(3, 1)->GetCount(), k.cGoes ? 0 : 1) << k.what;
  }
}

}  // namespace
