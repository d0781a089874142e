// Sets of one size added to and taken out of a layer: new sets numbered after the
// last, a removal bounded by the sets of its kind, the later sets numbered down (the
// style's own pieces only), each row one undo step.
#include "markertools/SizeSets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"

using namespace markertools;

namespace {

// Layer 1 of a marker: style 1 (size S, one left piece per set) with sets of the
// given kinds, one placed piece per set (set 1 on bed 1, the rest waiting), and a
// piece of style 2, size 1, set 3 that no change of style 1 may touch.
struct Sets {
  explicit Sets(const std::vector<int32_t>& flags) {
    file.CreateLayers(2, 100, 500);
    file.SetCurrentLayerNumber(1);
    for (int32_t s = 1; s <= 2; ++s) {
      auto style = std::make_unique<CMarkerStyle>();
      style->SetStyleNumber(s);
      style->SetSizeNames({CString("S")});
      const int32_t count = static_cast<int32_t>(flags.size());
      style->SetLayerSets(1, &count, count, flags.data());
      auto piece = std::make_unique<CStylePiece>();
      piece->GetKey().Set(s, 1, 1, 1);
      piece->SetLayerUsed(1, 1);
      piece->SetLayerQuantity(1, 0, 1);
      const int32_t quotas[4] = {1, 0, 1, 0};
      piece->SetLayerQuotas(1, quotas);
      pieces[s - 1] = piece.get();
      style->AddPiece(std::move(piece));
      file.AddStyle(std::move(style));
    }
    for (size_t i = 0; i < flags.size(); ++i) Place(1, int32_t(i) + 1, i == 0 ? 1 : 0);
    other = Place(2, 3, 0);
    Layer().SetSetCount(static_cast<float>(flags.size()));
  }
  CPlacedPiece* Place(int32_t style, int32_t set, int32_t bed) {
    auto p = std::make_unique<CPlacedPiece>();
    CPlacedPiece* raw = p.get();
    p->SetKey(pieces[style - 1]->GetKey());
    p->SetSerialNumber(file.GetLastSerialNumber() + 1);
    file.SetLastSerialNumber(file.GetLastSerialNumber() + 1);
    p->SetLayerNumber(1);
    p->SetSetNumber(set);
    p->SetBedNumber(bed);
    p->SetPlaced(true);
    p->SetStylePiece(pieces[style - 1]);
    Layer().AddPiece(std::move(p));
    return raw;
  }
  CMarkerLayer& Layer() { return *file.GetLayer(0); }
  CMarkerStyle& Style() { return *file.GetStyle(0); }
  std::vector<int32_t> Flags() {
    std::vector<int32_t> out(size_t(Style().GetSetCount(1, 1)));
    if (!out.empty()) Style().GetSetFlags(1, 1, out.data());
    return out;
  }
  std::string Bytes() {
    CFileStream out;
    EXPECT_TRUE(out.OpenMemory());
    EXPECT_EQ(file.WriteAll(out), 0);
    const auto bytes = out.Writer()->Bytes();
    return std::string(bytes.begin(), bytes.end());
  }
  CMarkerFile file;
  CStylePiece* pieces[2] = {};
  CPlacedPiece* other = nullptr;
};

}  // namespace

TEST(SizeSets, AddedSetsFollowTheLastAndOneUndoTakesThemBack) {
  Sets m({0, 0, 0});
  const std::string before = m.Bytes();
  const SizeSetRow row{0, 0, 0, 0, 2};
  ASSERT_EQ(AddSizeSets(m.file, 1, &row), 0);
  EXPECT_EQ(m.Flags(), (std::vector<int32_t>{0, 0, 0, 0, 0}));
  EXPECT_FLOAT_EQ(m.Layer().GetSetCount(), 5);
  ASSERT_EQ(m.Layer().GetPieceCount(), 6);
  for (int i = 4; i < 6; ++i) {
    const CPlacedPiece* p = m.Layer().GetPieces().GetAt(i);
    EXPECT_EQ(p->GetSetNumber(), i);  // sets 4 and 5
    EXPECT_EQ(p->GetBedNumber(), 0);  // copied from set 1 on bed 1, laid off the bed
    EXPECT_EQ(p->GetSerialNumber(), 5 + (i - 4));
  }
  int32_t quotas[4];
  m.pieces[0]->GetLayerQuotas(1, quotas);
  EXPECT_EQ(quotas[0], 3);
  ASSERT_EQ(m.Layer().Undo(), 0);
  EXPECT_TRUE(m.Bytes() == before);
}

TEST(SizeSets, RemovalsAreBoundedByTheSetsOfTheirKindAndLaterSetsCloseUp) {
  Sets m({0, 1, 0});
  CPlacedPiece* second = m.Layer().GetPieces().GetAt(1);
  CPlacedPiece* third = m.Layer().GetPieces().GetAt(2);
  const std::string before = m.Bytes();
  const SizeSetRow row{0, 0, 0, 1, -3};  // three reversed sets asked; one exists
  ASSERT_EQ(RemoveSizeSets(m.file, 1, &row), 0);
  EXPECT_EQ(m.Flags(), (std::vector<int32_t>{0, 0}));
  EXPECT_FLOAT_EQ(m.Layer().GetSetCount(), 2);
  EXPECT_FALSE(second->IsPlaced());
  EXPECT_EQ(third->GetSetNumber(), 2);     // set 3 became set 2
  EXPECT_EQ(m.other->GetSetNumber(), 3);   // another style's set 3 is its own
  int32_t quotas[4];
  m.pieces[0]->GetLayerQuotas(1, quotas);
  EXPECT_EQ(quotas[2], 0);
  ASSERT_EQ(m.Layer().Undo(), 0);
  EXPECT_TRUE(m.Bytes() == before);
}

TEST(SizeSets, RowsOfNoLayerOrTheOtherDirectionChangeNothing) {
  Sets m({0, 1});
  const std::string before = m.Bytes();
  const SizeSetRow rows[] = {{0, 7, 0, 0, 2}, {0, 0, 0, 0, -1}, {0, 7, 0, 1, -1}, {0, 0, 0, 1, 1}};
  ASSERT_EQ(AddSizeSets(m.file, 2, rows), 0);      // no layer 8; the removal is not an addition
  ASSERT_EQ(RemoveSizeSets(m.file, 1, rows + 2), 0);  // no layer 8
  EXPECT_TRUE(m.Bytes() == before);
  EXPECT_FALSE(m.Layer().CanUndo());
}
