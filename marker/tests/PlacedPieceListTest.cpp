// Placed-piece lists: adding, selecting, sorting and the cut family walks.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "pattern/Shape.h"

namespace {

// Pieces owned by the fixture; the list under test only refers to them.
struct Pieces {
  std::vector<std::unique_ptr<CPlacedPiece>> owned;
  CPlacedPieceList list;
  CPlacedPiece* Make(int32_t serial) {
    owned.push_back(std::make_unique<CPlacedPiece>());
    CPlacedPiece* p = owned.back().get();
    p->SetSerialNumber(serial);
    list.Add(p);
    return p;
  }
};

std::vector<int32_t> Serials(const CPlacedPieceList& list) {
  std::vector<int32_t> out;
  for (int i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i) ? list.GetAt(i)->GetSerialNumber() : -1);
  return out;
}

void SetBox(CPlacedPiece* p, float x0, float y0, float x1, float y1) {
  const FPoint outline[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  p->SetOutline(5, outline);
}

TEST(PlacedPieceListTest, AddRemoveAndIndexing) {
  Pieces f;
  CPlacedPiece* a = f.Make(1);
  CPlacedPiece* b = f.Make(2);
  EXPECT_EQ(f.list.Add(a), 0);
  EXPECT_EQ(f.list.Add(nullptr), 0);
  EXPECT_EQ(f.list.GetCount(), 2);
  EXPECT_EQ(f.list.GetAt(-1), nullptr);
  EXPECT_EQ(f.list.GetAt(2), nullptr);
  EXPECT_EQ(f.list.IndexOf(b), 1);
  EXPECT_EQ(f.list.RemoveAt(2), 0);
  EXPECT_EQ(f.list.Remove(a), 1);
  EXPECT_EQ(f.list.Remove(a), 0);
  CPlacedPieceList other;
  other.Append(nullptr);
  other.Append(a);
  other.Append(b);
  EXPECT_EQ(f.list.AddAll(other), 1);  // b is there already, the null is skipped
  EXPECT_EQ(Serials(f.list), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(f.list.RemoveList(other), 2);
  EXPECT_EQ(f.list.GetCount(), 0);
  EXPECT_EQ(f.list.FindBySerialNumber(0), nullptr);
}

// The membership index beside the list must follow every change that moves,
// replaces or drops entries once it has been built: a stale one would refuse to add
// a piece no longer there, or add a second entry of one still there.
TEST(PlacedPieceListTest, MembershipFollowsEveryChange) {
  Pieces f;
  CPlacedPiece* a = f.Make(1);
  CPlacedPiece* b = f.Make(2);
  CPlacedPiece* c = f.Make(3);
  CPlacedPiece* d = f.Make(4);
  f.list.Remove(d);
  struct Row {
    const char* name;
    void (*change)(CPlacedPieceList& list, CPlacedPieceList& other, CPlacedPiece* const* p);
    std::vector<int32_t> after;  // serials, -1 for null
  };
  // p[0..3] are pieces 1..4; the list holds 1, 2, 3 and `other` holds 4 and 1.
  const Row rows[] = {
      {"remove at", [](CPlacedPieceList& l, CPlacedPieceList&, CPlacedPiece* const*) { l.RemoveAt(1); }, {1, 3}},
      {"remove", [](CPlacedPieceList& l, CPlacedPieceList&, CPlacedPiece* const* p) { l.Remove(p[0]); }, {2, 3}},
      {"remove list", [](CPlacedPieceList& l, CPlacedPieceList& o, CPlacedPiece* const*) { l.RemoveList(o); },
       {2, 3}},
      {"swap", [](CPlacedPieceList& l, CPlacedPieceList& o, CPlacedPiece* const*) { l.SwapEntries(o); }, {4, 1}},
      {"copy", [](CPlacedPieceList& l, CPlacedPieceList& o, CPlacedPiece* const*) { l.Copy(o); }, {4, 1}},
      {"remove all", [](CPlacedPieceList& l, CPlacedPieceList&, CPlacedPiece* const*) { l.RemoveAll(); }, {}},
      {"append null and a duplicate",
       [](CPlacedPieceList& l, CPlacedPieceList&, CPlacedPiece* const* p) {
         l.Append(nullptr);
         l.Append(p[1]);
         l.Remove(p[1]);  // the first of two entries: the piece is still there
       },
       {1, 3, -1, 2}},
      {"sort", [](CPlacedPieceList& l, CPlacedPieceList&, CPlacedPiece* const*) { l.Sort(CPlacedPieceList::kSortSet, 1); },
       {3, 2, 1}},
  };
  CPlacedPiece* const pieces[4] = {a, b, c, d};
  a->SetSetNumber(1);
  b->SetSetNumber(2);
  c->SetSetNumber(3);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CPlacedPieceList list, other;
    for (CPlacedPiece* p : {a, b, c}) list.Add(p);
    other.Add(d);
    other.Add(a);
    ASSERT_TRUE(list.Contains(a));  // the index is built before the change
    ASSERT_TRUE(other.Contains(d));
    row.change(list, other, pieces);
    EXPECT_EQ(Serials(list), row.after);
    for (int k = 0; k < 4; ++k) {
      int first = -1;
      for (int i = 0; i < list.GetCount() && first < 0; ++i)
        if (list.GetAt(i) == pieces[k]) first = i;
      EXPECT_EQ(list.Contains(pieces[k]), first >= 0) << "piece " << k + 1;
      EXPECT_EQ(list.IndexOf(pieces[k]), first) << "piece " << k + 1;
    }
    // Adding each piece once more appends exactly those that are missing.
    const int missing = 4 - int(list.Contains(a)) - int(list.Contains(b)) - int(list.Contains(c)) -
                        int(list.Contains(d));
    int added = 0;
    for (CPlacedPiece* p : pieces) added += list.Add(p);
    EXPECT_EQ(added, missing);
    EXPECT_EQ(list.Add(a) + list.Add(b) + list.Add(c) + list.Add(d), 0);
  }
}

// A long list whose index has grown many times and whose entries removals have moved
// about in it: after a run of seeded appends (nulls and duplicates among them) and
// removals, the index still answers every piece as a scan of the list does.
TEST(PlacedPieceListTest, MembershipOfALongListMatchesAScan) {
  std::vector<std::unique_ptr<CPlacedPiece>> owned;
  for (int i = 0; i < 600; ++i) owned.push_back(std::make_unique<CPlacedPiece>());
  CPlacedPieceList list;
  ASSERT_FALSE(list.Contains(owned[0].get()));  // built while empty, then kept in step
  std::mt19937 random(38);
  for (int step = 1; step <= 6000; ++step) {
    CPlacedPiece* p = owned[random() % owned.size()].get();
    switch (random() % 8) {
      case 0: list.Append(nullptr); break;
      case 1: case 2: case 3: list.Append(p); break;
      case 4: case 5: list.Remove(p); break;
      default:
        if (list.GetCount() > 0) list.RemoveAt(int(random() % unsigned(list.GetCount())));
    }
    if (step % 500 != 0) continue;
    SCOPED_TRACE(step);
    for (const auto& piece : owned) {
      int first = -1;
      for (int i = 0; i < list.GetCount() && first < 0; ++i)
        if (list.GetAt(i) == piece.get()) first = i;
      ASSERT_EQ(list.IndexOf(piece.get()), first);
      ASSERT_EQ(list.Contains(piece.get()), first >= 0);
    }
  }
}

TEST(PlacedPieceListTest, SelectByCriterionFlagAndUnplacedPieces) {
  Pieces f;
  CPlacedPiece* placedS3 = f.Make(1);
  CPlacedPiece* placedS4 = f.Make(2);
  CPlacedPiece* unplacedS4 = f.Make(3);
  placedS3->SetPlaced(true);
  placedS3->SetSizeNumber(3);
  placedS4->SetPlaced(true);
  placedS4->SetSizeNumber(4);
  unplacedS4->SetSizeNumber(4);
  CPlacedPieceList out;
  out.Append(placedS3);  // emptied first
  struct Row {
    const char* name;
    int criterion;
    int32_t value;
    int matching;
    std::vector<int32_t> serials;
  };
  const Row rows[] = {
      {"unplaced pieces", 1, 1, 0, {3}},
      {"placed pieces", 1, 0, 1, {1, 2}},
      {"other sizes never take an unplaced piece", 3, 3, 0, {2}},
      {"size 4", 3, 4, 1, {2}},
      {"criterion 0 copies", 0, 0, 1, {1, 2, 3}},
      {"criterion 12", 12, 0, 1, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(f.list.Select(row.criterion, row.value, out, row.matching), int(row.serials.size()));
    EXPECT_EQ(Serials(out), row.serials);
  }
}

TEST(PlacedPieceListTest, SelectByKeyRectPairModeAndStylePieceId) {
  Pieces f;
  CPlacedPiece* a = f.Make(1);
  CPlacedPiece* b = f.Make(2);
  CPieceKey key;
  key.Set(1, 2, 3, 2);
  a->SetKey(key);
  SetBox(a, 0, 0, 10, 10);
  SetBox(b, 20, 0, 30, 10);
  b->SetPairMode(1);
  b->SetStylePieceId(9);
  CPlacedPieceList out;
  EXPECT_EQ(f.list.SelectByKey(key, out), 1);
  const float rect[4] = {5, 5, 15, 15};
  EXPECT_EQ(f.list.SelectInRect(rect, out, 1), 1);
  EXPECT_EQ(out.GetAt(0), a);
  EXPECT_EQ(f.list.SelectInRect(rect, out, 0), 1);
  EXPECT_EQ(out.GetAt(0), b);
  EXPECT_EQ(f.list.SelectByPairMode(out, 1), 1);
  EXPECT_EQ(out.GetAt(0), b);
  EXPECT_EQ(f.list.SelectByStylePieceId(9, out), 1);
  EXPECT_EQ(f.list.SelectByStylePieceId(0, out), 0);
  EXPECT_EQ(out.GetCount(), 1);  // untouched
}

TEST(PlacedPieceListTest, SortIsStableAndRefusesUnknownKeys) {
  Pieces f;
  CPlacedPiece* a = f.Make(1);
  CPlacedPiece* b = f.Make(2);
  CPlacedPiece* c = f.Make(3);
  SetBox(a, 0, 0, 5, 1);
  SetBox(b, 0, 0, 3, 2);
  SetBox(c, 0, 0, 5, 3);
  a->SetSetNumber(2);
  b->SetSetNumber(1);
  c->SetSetNumber(2);
  struct Row {
    const char* name;
    int key, descending, answer;
    std::vector<int32_t> serials;
  };
  // Each row sorts the order the row before left.
  const Row rows[] = {
      {"width ascending, equal widths keep their order", 1, 0, 0, {2, 1, 3}},
      {"width descending", 1, 1, 0, {1, 3, 2}},
      {"height ascending", 2, 0, 0, {1, 2, 3}},
      {"area descending", 3, 1, 0, {3, 2, 1}},
      {"set ascending, equal sets keep their order", 4, 0, 0, {2, 3, 1}},
      {"key 9 changes nothing", 9, 0, -1, {2, 3, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(f.list.Sort(row.key, row.descending), row.answer);
    EXPECT_EQ(Serials(f.list), row.serials);
  }
  CPlacedPieceList one;
  one.Add(a);
  EXPECT_EQ(one.Sort(9, 0), 0);
}

// An uncut piece X (pair base 5) cut into parts 7 and 8; part 8 cut into 11 and 12.
struct CutFamily : Pieces {
  CPlacedPiece *x, *p7, *p8, *p11, *p12;
  CutFamily() {
    x = Make(1);
    x->SetPairBase(5);
    p7 = Make(2);
    p7->SetPairNumber(7);
    p7->SetPairMode(1);
    p8 = Make(3);
    p8->SetPairNumber(8);
    p8->SetPairMode(1);
    p8->SetPairBase(11);
    p11 = Make(4);
    p11->SetPairNumber(11);
    p11->SetPairMode(2);
    p12 = Make(5);
    p12->SetPairNumber(12);
    p12->SetPairMode(2);
  }
};

TEST(PlacedPieceListTest, CutFamilyWalks) {
  CutFamily f;
  EXPECT_EQ(f.list.FindPartner(f.p7), f.p8);
  EXPECT_EQ(f.list.FindPartner(f.p8), f.p7);
  EXPECT_EQ(f.list.FindPartner(f.x), nullptr);  // looks for pair number -1
  EXPECT_EQ(f.list.FindParent(f.p7), f.x);
  EXPECT_EQ(f.list.FindParent(f.p8), f.x);
  EXPECT_EQ(f.list.FindParent(f.p12), f.p8);
  EXPECT_EQ(f.list.FindParent(f.x), nullptr);

  CPlacedPieceList out;
  f.list.FindCutParts(f.x, out);
  EXPECT_EQ(Serials(out), (std::vector<int32_t>{2, 3}));
  f.list.FindCutParts(f.p8, out);
  EXPECT_EQ(Serials(out), (std::vector<int32_t>{4, 5}));

  EXPECT_EQ(f.list.SelectAncestors(f.p11, out, 0), 3);
  EXPECT_EQ(Serials(out), (std::vector<int32_t>{3, 2, 1}));
  EXPECT_EQ(f.list.SelectAncestors(f.p11, out, 1), 2);
  EXPECT_EQ(Serials(out), (std::vector<int32_t>{3, 1}));
  EXPECT_EQ(f.list.SelectAncestors(f.x, out, 0), 0);

  EXPECT_EQ(f.list.SelectDescendants(f.x, out), 4);
  EXPECT_EQ(Serials(out), (std::vector<int32_t>{2, 3, 4, 5}));
  EXPECT_EQ(f.list.SelectDescendants(f.p8, out), 2);
  EXPECT_EQ(Serials(out), (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(f.list.SelectDescendants(f.p7, out), 0);

  f.x->SetStylePieceId(4);
  EXPECT_EQ(f.list.SelectWithDescendants(4, out), 5);
  EXPECT_EQ(Serials(out), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST(PlacedPieceListTest, PiecesToSave) {
  CutFamily f;
  CPlacedPiece* waiting1 = f.Make(6);  // unplaced, never cut, state 1: left out
  waiting1->SetTriState(1);
  CPlacedPiece* waiting2 = f.Make(7);  // state 2: kept
  waiting2->SetTriState(2);
  CPlacedPiece* placed = f.Make(8);
  placed->SetPlaced(true);
  placed->SetTriState(1);
  CPlacedPieceList out;
  // Nothing of the cut family is placed: only the plain pieces.
  f.list.SelectPiecesToSave(out);
  EXPECT_EQ(Serials(out), (std::vector<int32_t>{7, 8}));
  // A placed leaf keeps its partner, the part it came from with its partner, and X.
  f.p12->SetPlaced(true);
  f.list.SelectPiecesToSave(out);
  // X for its placed descendant; part 7 comes in as the partner of part 8.
  EXPECT_EQ(Serials(out), (std::vector<int32_t>{1, 3, 2, 4, 5, 7, 8}));
  // A negative pair mode is never saved, placed or not.
  CPlacedPiece* odd = f.Make(9);
  odd->SetPairMode(-1);
  odd->SetPlaced(true);
  f.list.SelectPiecesToSave(out);
  EXPECT_EQ(out.IndexOf(odd), -1);
}

// Pair numbers and bases read from a file may lie at the ends of their range: a number
// the walks work out beyond it must match no piece, not the piece at the other end.
TEST(PlacedPieceListTest, CutFamilyWalksAtTheEndsOfTheRangeFindNothingWrapped) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  Pieces f;
  CPlacedPiece* top = f.Make(1);  // odd: its partner would be kMax + 1
  top->SetPairNumber(kMax);
  top->SetPairMode(1);
  CPlacedPiece* bottom = f.Make(2);  // even: its partner would be kMin - 1
  bottom->SetPairNumber(kMin);
  bottom->SetPairMode(1);
  CPlacedPiece* low = f.Make(3);  // its parent's base would be kMin - 1
  low->SetPairNumber(kMin + 1);
  low->SetPairMode(1);
  CPlacedPiece* root = f.Make(4);  // its first part would be kMax + 2
  root->SetPairBase(kMax);
  EXPECT_EQ(f.list.FindPartner(top), nullptr);
  EXPECT_EQ(f.list.FindPartner(bottom), nullptr);
  EXPECT_EQ(f.list.FindParent(low), nullptr);
  CPlacedPieceList out;
  f.list.FindCutParts(root, out);
  EXPECT_EQ(out.GetCount(), 0);
  EXPECT_EQ(f.list.SelectAncestors(low, out, 0), 0);
  EXPECT_EQ(f.list.SelectDescendants(root, out), 0);
  EXPECT_EQ(f.list.SelectPiecesToSave(out), 0);
}

}  // namespace
