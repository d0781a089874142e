/*
 * Checks how an edited set-up is merged back into a marker: which placed pieces keep their place,
 * which go back to bed 0, and whether the marker's links and counts still agree afterwards. The
 * fixture builds a marker of two styles with pieces laid in layers 1 and 3; a test copies styles
 * into `setUp`, may edit the copies, merges, and looks at the layers by piece key. Two tests do
 * without the fixture: one maps new sets to old ones by their flags, the other ranks the saved
 * pieces whose placement a new piece can take over.
 */
#include "markersetup/SetUpMerge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "base/ElementKinds.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerfiles/PieceBuilding.h"
#include "markerfiles/tests/PieceShapesKit.h"
#include "pattern/Shape.h"

using namespace markersetup;

namespace {

// A style of two sizes whose pieces 1 and 2 are used in layers 1 and 3 with one left
// piece per set: `sets[size]` normal sets of each size in both layers.
std::unique_ptr<CMarkerStyle> MakeStyle(int32_t number, std::vector<int32_t> sets) {
  // With sets {2, 1} and two pieces per set, a style has three sets and so six pieces in a layer.
  // One more set means two more pieces.
  auto style = std::make_unique<CMarkerStyle>();
  style->SetStyleNumber(number);
  style->SetSizeNames({CString("S"), CString("M")});
  for (int w : {1, 3}) {
    std::vector<int32_t> flags(8, 0);
    style->SetLayerSets(w, sets.data(), 4, flags.data());
  }
  for (int size = 1; size <= 2; ++size)
    for (int piece = 1; piece <= 2; ++piece) {
      auto p = style->NewPiece();
      CPieceKey key;
      key.Set(number, piece, size, 1);
      p->SetKey(key);
      // Ids stay distinct while size and piece are below ten: style 2, size 1, piece 2 gets 212.
      p->SetId(number * 100 + size * 10 + piece);
      const float w = 10.0f * piece, h = 4;
      // The first corner is repeated at the end to close the rectangle. Piece 1 is 10 wide and
      // piece 2 is 20, so their boxes differ.
      AddOutlineLines(*p, {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}});
      for (int layer : {1, 3}) {
        p->SetLayerUsed(layer, layer);
        p->SetLayerQuantity(layer, 0, 1);
      }
    }
  return style;
}

using Key = std::tuple<int, int, int, int, int>;  // style, piece, size, side, set
// Identity across a merge. The serial number is left out because merged pieces get new ones; the
// set number separates pieces that are otherwise alike.
Key KeyOf(const CPlacedPiece& p) {
  return {p.GetStyleNumber(), p.GetPieceNumber(), p.GetSizeNumber(), p.GetSide(), p.GetSetNumber()};
}

struct Place {
  int bed;
  float box[4];
};

// Pieces sharing a key would fold into one entry, the later one winning, so a layer's pieces need
// distinct keys for the map's size to equal their count.
std::map<Key, Place> Places(const CMarkerLayer& layer) {
  std::map<Key, Place> out;
  for (int i = 0; i < layer.GetPieceCount(); ++i) {
    const CPlacedPiece* p = layer.GetPieces().GetAt(i);
    Place place{p->GetBedNumber(), {}};
    p->GetBoundingBox(place.box);
    out[KeyOf(*p)] = place;
  }
  return out;
}

// The bed must match exactly, while each side of the box may differ by up to 1e-4 to absorb float
// rounding.
bool SamePlace(const Place& a, const Place& b) {
  if (a.bed != b.bed) return false;
  for (int k = 0; k < 4; ++k)
    if (std::fabs(a.box[k] - b.box[k]) > 1e-4) return false;
  return true;
}

class SetUpMergeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file.CreateLayers(50, 150, 1000);
    for (int32_t n : {1, 2}) {
      auto style = MakeStyle(n, {2, 1});
      style->SetModified(true);  // the marker's styles hold pieces
      ASSERT_EQ(markerfiles::AddStyleToMarker(file, style), 0);
    }
    // Every piece laid on bed 1 at a place of its own.
    for (int w : {1, 3}) {
      CMarkerLayer& layer = *file.GetLayer(w - 1);
      for (int i = 0; i < layer.GetPieceCount(); ++i) {
        CPlacedPiece* p = layer.GetPieces().GetAt(i);
        // Steps of 30 exceed the widest piece, 20. The second shift depends on the layer, 6 in
        // layer 1 and 8 in layer 3, so a place taken from the wrong layer shows up as a
        // difference.
        CPieceTransformAction move(30.0f * i, 5.0f + w);
        p->DoAction(&move);
        p->SetBedNumber(1);
      }
    }
  }
  // The set-up as the dialog hands it: copies of the marker's styles, to be edited.
  void CopySetUp() {
    for (int i = 0; i < file.GetStyleCount(); ++i) {
      auto copy = std::make_unique<CMarkerStyle>();
      // Edits go to the copies, so the marker stays as it was until Merge runs.
      copy->CopyFrom(*file.GetStyle(i));
      setUp.Add(std::move(copy));
    }
  }
  // The style must already be in `setUp`, so call CopySetUp first. The pointer leads into the
  // set-up's copy, and changing it is how a test edits one piece of one size.
  CStylePiece* SetUpPiece(int style, int piece, int size) {
    CPieceKey key;
    key.Set(style, piece, size, 1);
    return setUp.FindByNumber(style)->FindPieceByKey(key);
  }
  // One flag per style of the fixture's marker: {1, 0} marks style 1 as reloaded and style 2 as
  // not. The count stays two even where the set-up holds a single style.
  void Merge(std::vector<int16_t> reloaded = {0, 0}) {
    EXPECT_EQ(MergeSetUpIntoMarker(file, setUp, int(reloaded.size()), reloaded.data()), 0);
  }
  // After every merge: links only into the marker, and placed counts a recount gives.
  void ExpectSound() {
    // Gathers the style pieces the marker itself holds. A link to a set-up copy is not among them
    // and fails the check below.
    std::set<const CStylePiece*> own;
    for (int i = 0; i < file.GetStyleCount(); ++i)
      for (int k = 0; k < file.GetStyle(i)->GetPieceCount(); ++k) own.insert(file.GetStyle(i)->GetPiece(k));
    std::map<std::pair<const CStylePiece*, int>, int> counted;
    for (int w = 1; w <= 50; ++w) {
      const CMarkerLayer& layer = *file.GetLayer(w - 1);
      for (int i = 0; i < layer.GetPieceCount(); ++i) {
        const CPlacedPiece* p = layer.GetPieces().GetAt(i);
        EXPECT_TRUE(p->GetStylePiece() == nullptr || own.count(p->GetStylePiece())) << "a link outside the marker";
        // Pieces without a style piece are counted under null, a key the comparison below does not
        // look up.
        if (p->IsOnBed() && p->IsPlaced()) ++counted[{p->GetStylePiece(), w}];
      }
    }
    for (const CStylePiece* sp : own)
      for (int w = 1; w <= 50; ++w) {
        int32_t placed[4];
        sp->GetLayerPlacedCounts(w, placed);
        auto it = counted.find({sp, w});
        // The four counts are summed because the recount does not split them. A style piece with
        // nothing placed in a layer must give 0, so counts left over from before the merge are
        // caught too.
        EXPECT_EQ(placed[0] + placed[1] + placed[2] + placed[3], it == counted.end() ? 0 : it->second)
            << "layer " << w;
      }
  }

  void GapCase(float gap, bool off);

  CMarkerFile file;
  CMarkerStyleList setUp;
};

}  // namespace

TEST(MapSetsToOldSets, ByFlagInOrder) {
  // `want` holds, for each new set, the number from 1 of the old set it continues, or 0 for none.
  // Sets pair up in order among those with the same flag: with flags {0, 1, 0} on both sides, the
  // second normal set, number 3, maps to old set 3.
  struct Case {
    const char* name;
    std::vector<int32_t> oldFlags, newFlags;
    std::vector<int16_t> want;
  };
  const Case cases[] = {
      {"reversed, reversed to normal, reversed, reversed", {1, 1}, {0, 1, 1}, {0, 1, 2}},
      {"the same sets", {0, 1, 0}, {0, 1, 0}, {1, 2, 3}},
      {"fewer old sets", {0}, {0, 0}, {1, 0}},
      {"none of the flag", {1}, {0}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMarkerStyle old, now;
    old.SetSizeNames({CString("S")});
    now.SetSizeNames({CString("S")});
    const int32_t oc = int32_t(c.oldFlags.size()), nc = int32_t(c.newFlags.size());
    // With a single size, one number serves both as that size's set count and as the length of its
    // flag row.
    old.SetLayerSets(2, &oc, oc, c.oldFlags.data());
    now.SetLayerSets(2, &nc, nc, c.newFlags.data());
    std::vector<int16_t> map;
    MapSetsToOldSets(old, now, 2, map);
    EXPECT_EQ(map, c.want);
  }
}

TEST_F(SetUpMergeTest, NothingChangedKeepsEveryPlaceAndTheSerialCounter) {
  const auto before = Places(*file.GetLayer(0));
  // Taken before the merge as the dividing line: each piece of layer 1 must have a higher serial
  // afterwards, which shows that the pieces are new ones that took over the old places.
  const int32_t serial = file.GetLastSerialNumber();
  CopySetUp();
  Merge();
  const auto after = Places(*file.GetLayer(0));
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [key, place] : before) EXPECT_TRUE(SamePlace(after.at(key), place));
  EXPECT_GT(file.GetLastSerialNumber(), serial) << "new pieces get serials above the old ones";
  const CMarkerLayer& layer = *file.GetLayer(0);
  for (int i = 0; i < layer.GetPieceCount(); ++i) EXPECT_GT(layer.GetPieces().GetAt(i)->GetSerialNumber(), serial);
  ExpectSound();
}

TEST_F(SetUpMergeTest, AQuantityChangeInOneSizeKeepsTheOtherSizes) {
  const auto before = Places(*file.GetLayer(0));
  CopySetUp();
  // Size M of style 1 gets a second set in layer 1.
  ASSERT_EQ(setUp.FindByNumber(1)->AddSets(1, 2, 0, 1), 0);
  Merge();
  const auto after = Places(*file.GetLayer(0));
  // The added set brings one of each of the two pieces. Lookups with `at` throw when a key is
  // gone, so a lost piece also fails the test.
  EXPECT_EQ(after.size(), before.size() + 2);
  for (const auto& [key, place] : before) EXPECT_TRUE(SamePlace(after.at(key), place));
  for (int piece : {1, 2}) EXPECT_EQ(after.at(Key{1, piece, 2, 1, 2}).bed, 0) << "the added set waits";
  ExpectSound();
}

// One side gap of piece 2 of size S in layer 3 changed by `gap`.
void SetUpMergeTest::GapCase(float gap, bool off) {
  const auto before1 = Places(*file.GetLayer(0)), before3 = Places(*file.GetLayer(2));
  CopySetUp();
  // Only the third gap differs from zero, and only in layer 3, so layer 1 must come through
  // untouched whatever `off` says.
  const float gaps[4] = {0, 0, gap, 0};
  SetUpPiece(1, 2, 1)->SetLayerRegionBox(3, gaps);
  Merge();
  const auto after1 = Places(*file.GetLayer(0)), after3 = Places(*file.GetLayer(2));
  for (const auto& [key, place] : before1) EXPECT_TRUE(SamePlace(after1.at(key), place)) << "layer 1 keeps";
  for (const auto& [key, place] : before3) {
    // Size S has two sets, so two placed pieces match here. All the others in layer 3 keep their
    // place even when these go off.
    const bool changed = std::get<0>(key) == 1 && std::get<1>(key) == 2 && std::get<2>(key) == 1;
    if (changed && off)
      EXPECT_EQ(after3.at(key).bed, 0);
    else
      EXPECT_TRUE(SamePlace(after3.at(key), place));
  }
  ExpectSound();
}

// The two gap tests bracket the threshold: 0.02 counts as a change, 0.005 does not.
TEST_F(SetUpMergeTest, AGapChangeOf0_02SendsOnlyThatPiecesPiecesInThatLayerOff) { GapCase(0.02f, true); }
TEST_F(SetUpMergeTest, AGapChangeOf0_005KeepsThem) { GapCase(0.005f, false); }

TEST_F(SetUpMergeTest, AReloadedStyleComesBackOffTheFabric) {
  CopySetUp();
  Merge({1, 0});
  // Style 1 must wait on bed 0 although its set-up is unedited; style 2, not reloaded, stays on
  // bed 1.
  for (const auto& [key, place] : Places(*file.GetLayer(0)))
    EXPECT_EQ(place.bed, std::get<0>(key) == 1 ? 0 : 1) << std::get<0>(key);
  ExpectSound();
}

TEST_F(SetUpMergeTest, AStyleDeletedInTheSetUpLeavesWithAllItsPieces) {
  // Only style 1 goes into the set-up; the absence of style 2 is what tells the merge to delete
  // it.
  auto copy = std::make_unique<CMarkerStyle>();
  copy->CopyFrom(*file.FindStyle(1));
  setUp.Add(std::move(copy));
  Merge();
  EXPECT_EQ(file.FindStyle(2), nullptr);
  for (int w : {1, 3})
    for (const auto& [key, place] : Places(*file.GetLayer(w - 1))) {
      EXPECT_EQ(std::get<0>(key), 1);
      EXPECT_EQ(place.bed, 1);
    }
  ExpectSound();
}

TEST(TakeOverPlacements, TheBestRankedSavedPieceOfTheSameKindWins) {
  struct Saved {
    int bed;
    int16_t tri;
    int32_t pairNumber;
    int32_t side;
  };
  struct Case {
    const char* name;
    std::vector<Saved> saved;
    int winner;  // index into saved, -1 for none
    int32_t freshPair = 0;
  };
  const Case cases[] = {
      {"bed 1 before another bed", {{2, 0, 0, 1}, {1, 0, 0, 1}}, 1},
      {"settled before unsettled on bed 1", {{1, 1, 0, 1}, {1, 0, 0, 1}}, 1},
      {"on a bed before waiting", {{0, 0, 0, 1}, {3, 1, 0, 1}}, 1},
      {"the first of equal ranks", {{1, 0, 0, 1}, {1, 0, 0, 1}}, 0},
      {"another side never", {{1, 0, 0, 2}}, -1},
      {"a piece of a cut is no candidate for a whole one", {{1, 0, 7, 1}}, -1},
      // Pieces of cuts are ranked by their own state too, not by the rank of another.
      {"parts of cuts by their own rank", {{0, 0, 7, 1}, {2, 0, 9, 1}, {1, 0, 11, 1}}, 2, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COwnedPlacedPieces owned;
    CPlacedPieceList r, none, s;
    for (size_t i = 0; i < c.saved.size(); ++i) {
      auto p = std::make_unique<CPlacedPiece>();
      CPieceKey key;
      key.Set(1, 1, 1, c.saved[i].side);
      p->SetKey(key);
      p->SetBedNumber(c.saved[i].bed);
      p->SetPlaced(true);
      p->SetTriState(c.saved[i].tri);
      p->SetPairNumber(c.saved[i].pairNumber);
      p->SetSerialNumber(int32_t(i) + 1);
      // The offset encodes the index, 100 for the first saved piece and 200 for the second, so the
      // check below can tell which one won even between equal beds.
      p->SetTransform(CPieceTransform(100.0f * float(i + 1), 0));
      // The list takes the plain pointer before ownership moves to `owned`, which keeps the pieces
      // alive through the call.
      r.Append(p.get());
      owned.Adopt(std::move(p));
    }
    CPlacedPiece fresh;
    CPieceKey key;
    key.Set(1, 1, 1, 1);
    fresh.SetKey(key);
    fresh.SetSerialNumber(99);
    fresh.SetSetNumber(4);
    // Pair 7 in the last case still takes the piece of pair 11 on bed 1 over its namesake waiting
    // on bed 0: rank decides, not an equal number.
    fresh.SetPairNumber(c.freshPair);
    s.Append(&fresh);
    COwnedPlacedPieces carried;
    EXPECT_FALSE(TakeOverPlacements(s, r, none, carried));
    if (c.winner < 0) {
      // Without a candidate the new piece stays on bed 0 and no saved piece is used up.
      EXPECT_EQ(fresh.GetBedNumber(), 0);
      EXPECT_EQ(r.GetCount(), int(c.saved.size()));
      continue;
    }
    EXPECT_EQ(fresh.GetBedNumber(), c.saved[size_t(c.winner)].bed);
    FPoint offset;
    fresh.GetTransform().GetOffset(&offset);
    EXPECT_EQ(offset.x, 100.0f * float(c.winner + 1));
    EXPECT_EQ(fresh.GetSerialNumber(), 99) << "the new piece keeps its serial";
    EXPECT_EQ(fresh.GetSetNumber(), 4) << "and its set";
    // The winner of the third case has state 1, so this shows that the state is not carried over
    // with the place.
    EXPECT_EQ(fresh.GetTriState(), 0);
    EXPECT_EQ(r.GetCount(), int(c.saved.size()) - 1) << "each saved piece is taken once";
  }
}
