#include "markerfiles/GarmentSets.h"
#include "markerfiles/tests/PieceShapesKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "pattern/PieceOutline.h"
#include "testkit/HistoryBytes.h"

using namespace markerfiles;

namespace {

// An L-shaped piece, so that a half turn shows.
const std::vector<FPoint> kL = {{0, 0}, {10, 0}, {10, 2}, {4, 2}, {4, 6}, {0, 6}, {0, 0}};

// Style 2 of one size with three normal sets in layer 1: its piece 1 asks for two
// left and one right piece per set; piece 2 asks for none, piece 3 is not used there.
struct Marker {
  Marker() {
    file.CreateLayers(50, 150, 1000);
    file.SetLastSerialNumber(40);
    file.GetLayer(0)->SetName(CString("Shell"));
    auto owned = std::make_unique<CMarkerStyle>();
    style = owned.get();
    style->SetStyleNumber(2);
    style->SetSizeNames({CString("M")});
    const int32_t count = 3, flags[3] = {0, 0, 0};
    style->SetLayerSets(1, &count, 3, flags);
    for (int n = 1; n <= 3; ++n) {
      auto p = std::make_unique<CStylePiece>();
      CPieceKey key;
      key.Set(2, n, 1, 1);
      p->SetKey(key);
      AddOutlineLines(*p, kL);
      // As a loaded marker's pieces, with their outline built.
      CPointArray second, first;
      BuildPieceOutlines(*p, &second, &first, 830, 1, nullptr);
      p->SetOutline(second.GetSize(), second.GetData());
      if (n != 3) p->SetLayerUsed(1, 1);
      p->SetLayerQuantity(1, n == 2 ? 0 : 1, n == 2 ? 0 : 2);
      const int32_t none[4] = {0, 0, 0, 0};
      p->SetLayerQuotas(1, none);
      pieces.push_back(p.get());
      style->AddPiece(std::move(p));
    }
    file.AddStyle(std::move(owned));
  }
  CMarkerLayer& Layer() { return *file.GetLayer(0); }
  std::string Bytes() const {
    return WrittenToMemory([&](CFileStream& s) { return file.WriteAll(s); });
  }
  std::vector<int32_t> Quotas(int n) const {
    int32_t q[4];
    pieces[size_t(n - 1)]->GetLayerQuotas(1, q);
    return {q[0], q[1], q[2], q[3]};
  }
  CMarkerFile file;
  CMarkerStyle* style = nullptr;
  std::vector<CStylePiece*> pieces;
};

}  // namespace

TEST(GarmentSets, NewSetsAddEveryPieceTheyAskForOffTheFabric) {
  Marker m;
  const std::string before = m.Bytes();
  ASSERT_EQ(AddSetsToLayer(m.file, *m.style, 2, 0, 1, 1), 0);
  m.Layer().CommitStep();

  // Two sets of two left and one right piece of piece 1; pieces 2 and 3 give none.
  ASSERT_EQ(m.Layer().GetPieceCount(), 6);
  struct Row {
    int32_t set, side;
  } rows[] = {{4, 1}, {4, 1}, {4, 2}, {5, 1}, {5, 1}, {5, 2}};
  for (int i = 0; i < 6; ++i) {
    const CPlacedPiece* p = m.Layer().GetPieces().GetAt(i);
    EXPECT_EQ(p->GetSerialNumber(), 41 + i);
    EXPECT_EQ(p->GetSetNumber(), rows[i].set) << i;
    EXPECT_EQ(p->GetKey().GetSide(), rows[i].side) << i;
    EXPECT_EQ(p->GetKey().GetPieceNumber(), 1);
    EXPECT_EQ(p->GetBedNumber(), 0);
    EXPECT_TRUE(p->IsPlaced());
  }
  EXPECT_EQ(m.file.GetLastSerialNumber(), 46);
  EXPECT_FLOAT_EQ(m.Layer().GetSetCount(), 2);
  EXPECT_EQ(m.style->GetSetCount(1, 1), 5);
  EXPECT_EQ(m.style->GetSetFlag(1, 1, 5), 0);
  EXPECT_EQ(m.Quotas(1), (std::vector<int32_t>{4, 2, 0, 0}));
  EXPECT_EQ(m.Quotas(2), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(m.Quotas(3), (std::vector<int32_t>{0, 0, 0, 0}));

  // One undo takes it all back.
  ASSERT_EQ(m.Layer().Undo(), 0);
  EXPECT_TRUE(m.Bytes() == before);
}

// A style piece that comes without outline lists has its outline found from its
// shapes for the new copies, which carry the lists; the style piece keeps none, so one
// undo gives the marker back as it was.
TEST(GarmentSets, APieceWithoutOutlineListsComesBackUnchangedByUndo) {
  Marker m;
  CIntArray none;
  m.pieces[0]->SetIdList(1, none);
  m.pieces[0]->SetIdList(2, none);
  const std::string before = m.Bytes();
  ASSERT_EQ(AddSetsToLayer(m.file, *m.style, 1, 0, 1, 1), 0);
  m.Layer().CommitStep();
  ASSERT_EQ(m.Layer().GetPieceCount(), 3);
  EXPECT_EQ(m.pieces[0]->m_ids2.GetSize(), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m.Layer().GetPieces().GetAt(i)->m_ids2.GetSize(), 6) << i;
  ASSERT_EQ(m.Layer().Undo(), 0);
  EXPECT_TRUE(m.Bytes() == before);
  EXPECT_EQ(m.pieces[0]->m_ids2.GetSize(), 0);
}

TEST(GarmentSets, ReversedSetsLieTurnedHalfRoundAndRaiseTheReversedQuotas) {
  Marker normal, reversed;
  ASSERT_EQ(AddSetsToLayer(normal.file, *normal.style, 1, 0, 1, 1), 0);
  ASSERT_EQ(AddSetsToLayer(reversed.file, *reversed.style, 1, 1, 1, 1), 0);
  EXPECT_EQ(reversed.Quotas(1), (std::vector<int32_t>{0, 0, 2, 1}));
  EXPECT_EQ(reversed.style->GetSetFlag(1, 1, 4), 1);
  ASSERT_EQ(reversed.Layer().GetPieceCount(), 3);
  // The left piece's outline is the normal one turned by 180 degrees about the
  // middle of the L's box, (5, 3).
  const CPointArray& a = normal.Layer().GetPieces().GetAt(0)->Outline();
  const CPointArray& b = reversed.Layer().GetPieces().GetAt(0)->Outline();
  ASSERT_EQ(a.GetSize(), b.GetSize());
  for (int i = 0; i < a.GetSize(); ++i) {
    EXPECT_NEAR(b[i].x, 10 - a[i].x, 1e-4);
    EXPECT_NEAR(b[i].y, 6 - a[i].y, 1e-4);
  }
}

TEST(GarmentSets, AMissingLayerOrAnOutlineThatCannotBeBuiltChangesNothing) {
  Marker m;
  const std::string before = m.Bytes();
  EXPECT_EQ(AddSetsToLayer(m.file, *m.style, 1, 0, 1, 51), 1);
  EXPECT_TRUE(m.Bytes() == before);

  // Piece 1 builds; a second used piece of the size has no outline: nothing is made,
  // not even for piece 1.
  auto broken = std::make_unique<CStylePiece>();
  CPieceKey key;
  key.Set(2, 4, 1, 1);
  broken->SetKey(key);
  broken->SetLayerUsed(1, 1);
  broken->SetLayerQuantity(1, 0, 1);
  m.style->AddPiece(std::move(broken));
  const std::string withBroken = m.Bytes();
  EXPECT_EQ(AddSetsToLayer(m.file, *m.style, 1, 0, 1, 1), 1);
  EXPECT_EQ(m.Layer().GetPieceCount(), 0);
  EXPECT_FALSE(m.Layer().CanUndo());
  EXPECT_TRUE(m.Bytes() == withBroken);
}

// A half piece (negative fold id) is laid whole: its copies get the outline unfolded at
// the fold line, keep the fold id and take region kind 1. A fold id naming no line
// leaves the half as it is and counts as no fold.
TEST(GarmentSets, AHalfPieceIsLaidUnfolded) {
  struct Row {
    int32_t foldId;
    float xmin;  // of the copies' outlines
    int32_t keptFold;
    int16_t regionKind;  // -1 as a new piece has it
  } rows[] = {{-9, -5, -9, 1}, {-77, 0, 0, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.foldId);
    Marker m;
    // Piece 1 becomes the right half of a 10 x 10 square folded at x = 0 (line id 9).
    CStylePiece& half = *m.pieces[0];
    half.Clear();
    const std::vector<FPoint> corners = {{0, 0}, {5, 0}, {5, 10}, {0, 10}, {0, 0}};
    for (size_t i = 0; i + 1 < corners.size(); ++i) {
      auto line = LineShape(corners[i], corners[i + 1]);
      line->m_id = i + 2 == corners.size() ? 9 : int32_t(i + 1);
      half.AddShape(std::move(line));
    }
    CIntArray none;
    half.SetIdList(1, none);
    half.SetIdList(2, none);
    half.SetOutlineSetting(row.foldId);
    ASSERT_EQ(AddSetsToLayer(m.file, *m.style, 1, 0, 1, 1), 0);
    ASSERT_EQ(m.Layer().GetPieceCount(), 3);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      const CPlacedPiece* p = m.Layer().GetPieces().GetAt(i);
      float box[4], box2[4];
      p->Outline().GetBounds(box);
      p->Outline2().GetBounds(box2);
      EXPECT_NEAR(box[0], row.xmin, 1e-4);
      EXPECT_NEAR(box[2], 5, 1e-4);  // a right copy is mirrored about the middle
      EXPECT_NEAR(box2[0], row.xmin, 1e-4);
      EXPECT_EQ(p->GetOutlineSetting(), row.keptFold);
      EXPECT_EQ(p->GetRegionKind(), row.regionKind);
    }
    // The style piece itself stays a half.
    EXPECT_EQ(half.GetShapeCount(), 4);
  }
}
