// The group copy into the other sizes of its style and the compaction of a copy
// within its box; the driver that runs the variants and the size pass.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/FileStream.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/StylePiece.h"
#include "markertools/GroupCompact.h"
#include "markertools/GroupCopy.h"
#include "nesting/tests/NestingKit.h"
#include "platform/sys/MessageBox.h"

using namespace markertools;

namespace {

constexpr float kWidth = 100;

// Style 1 of sizes S, M and L with pattern pieces 1 and 2; layer 1 has a normal and a
// reversed set of S, one normal set of M and none of L. The group: pieces 1 and 2 of S, set 1, on bed 1.
class SizesBed {
 public:
  SizesBed() {
    File().SetCurrentLayerNumber(1);
    auto style = std::make_unique<CMarkerStyle>();
    style->SetStyleNumber(1);
    style->SetSizeNames({CString("S"), CString("M"), CString("L")});
    const int32_t counts[3] = {2, 1, 0}, flags[6] = {0, 1, 0, 0, 0, 0};
    style->SetLayerSets(1, counts, 2, flags);
    for (int size = 1; size <= 3; ++size)
      for (int n = 1; n <= 2; ++n) {
        CStylePiece* p = style->NewPiece();
        p->GetKey().Set(1, n, size, 1);
        m_pieces[size - 1][n - 1] = p;
      }
    File().AddStyle(std::move(style));
    m_group.Add(Add(1, 1, 1, Box(0, 0, 10, 20)));
    m_group.Add(Add(2, 1, 1, Box(10, 0, 20, 20)));
    Layer().Beds().RecalcStatistics();
  }
  CPlacedPiece* Add(int n, int32_t size, int32_t bed, const Outline& outline, int32_t set = 1) {
    CPlacedPiece* p = m_bed.Add(outline, bed);
    CPieceKey key;
    key.Set(1, n, size, 1);
    p->SetKey(key);
    p->SetSetNumber(set);
    p->SetStylePiece(m_pieces[size - 1][n - 1]);
    float box[4];
    p->GetBoundingBox(box);
    p->BuildGrainLine((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, box);
    return p;
  }
  // Both pattern pieces of the size waiting far beside the beds, the second `gap`
  // apart from the first.
  void Waiting(int32_t size, float gap = 0) {
    const float x = 1000.0f + 40.0f * float(Layer().GetPieceCount());
    Add(1, size, 0, Box(x, 300, x + 10, 320));
    Add(2, size, 0, Box(x + 10 + gap, 300, x + 20 + gap, 320));
  }
  CMarkerFile& File() { return *m_bed.File(); }
  CMarkerLayer& Layer() { return m_bed.Layer(); }
  const CPlacedPieceList& Group() const { return m_group; }
  std::vector<CPlacedPiece*> Copied() {
    std::vector<CPlacedPiece*> out;
    for (int i = 0; i < Layer().GetPieceCount(); ++i) {
      CPlacedPiece* p = Layer().GetPieces().GetAt(i);
      if (p->GetBedNumber() == 1 && !m_group.Contains(p)) out.push_back(p);
    }
    return out;
  }
  std::vector<uint8_t> Bytes() {
    CFileStream out;
    EXPECT_TRUE(out.OpenMemory());
    EXPECT_EQ(File().Save(out), 0);
    const auto bytes = out.Writer()->Bytes();
    return {bytes.begin(), bytes.end()};
  }

 private:
  TestBed m_bed{kWidth, 500};
  CStylePiece* m_pieces[3][2] = {};
  CPlacedPieceList m_group;
};

}  // namespace

TEST(GroupSizes, OneCopyGoesIntoEachOtherSizeWithSetsAndTheCopyIsPushedTogether) {
  SizesBed bed;
  bed.Waiting(1);       // the group's own size: passed over
  bed.Waiting(2, 7);    // M, its two pieces 7 apart
  bed.Waiting(3);       // L: no sets in the layer
  const std::vector<uint8_t> before = bed.Bytes();
  MessageBoxHook::Reset();
  ASSERT_EQ(CopyGroupToOtherSizes(bed.File(), 1, bed.Group()), 0);
  const std::vector<CPlacedPiece*> copied = bed.Copied();
  ASSERT_EQ(copied.size(), 2u);
  for (const CPlacedPiece* p : copied) {
    EXPECT_EQ(p->GetSizeNumber(), 2);
    EXPECT_EQ(p->GetGroupNumber(), copied[0]->GetGroupNumber());
    EXPECT_GE(p->GetBoundingBox().ymin, kWidth + 10 - 1e-3);
  }
  // The copy lies as the group does: side by side, touching, starting at x = 0 (no
  // piece lay outside the used rectangle).
  const CBoundBox a = copied[0]->GetBoundingBox(), b = copied[1]->GetBoundingBox();
  EXPECT_NEAR(a.xmin, 0, 1e-3);
  EXPECT_NEAR(b.xmin, a.xmax, 1e-3);
  EXPECT_NEAR(a.ymin, b.ymin, 1e-3);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);

  bed.Layer().CommitStep();
  ASSERT_EQ(bed.Layer().Undo(), 0);
  EXPECT_TRUE(bed.Bytes() == before);
}

TEST(GroupSizes, GroupsOfMixedSizesOrSetKindsAreRefusedWithTheirMessage) {
  struct Case {
    int32_t size, set;
    int text;
  } cases[] = {{2, 1, 40912}, {1, 2, 40911}};
  for (const Case& c : cases) {
    SizesBed bed;
    bed.Waiting(2);
    CPlacedPieceList group;
    group.Add(bed.Group().GetAt(0));
    group.Add(bed.Add(2, c.size, 1, Box(30, 0, 40, 20), c.set));
    MessageBoxHook::Reset();
    const std::vector<uint8_t> before = bed.Bytes();
    EXPECT_EQ(CopyGroupToOtherSizes(bed.File(), 1, group), 1) << c.text;
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1) << c.text;
    EXPECT_TRUE(bed.Bytes() == before);
    EXPECT_TRUE(bed.Layer().GetPending().GetSize() == 0);
  }
}

TEST(GroupSizes, CompactionPushesLeftThenDownUntilThePiecesTouch) {
  SizesBed bed;
  CPlacedPiece* a = bed.Add(1, 2, 0, Box(300, 300, 310, 310));
  CPlacedPiece* b = bed.Add(2, 2, 0, Box(315, 312, 325, 322));
  CPlacedPieceList pieces;
  pieces.Add(a);
  pieces.Add(b);
  ASSERT_EQ(CompactGroup(bed.Layer(), pieces, CBoundBox(300, 300, 325, 322)), 0);
  // Left: b passes a (their heights do not meet) to the box's edge; down: onto a.
  const CBoundBox box = b->GetBoundingBox();
  EXPECT_NEAR(box.xmin, 300, 1e-3);
  EXPECT_NEAR(box.ymin, 310, 1e-3);
  EXPECT_NEAR(a->GetBoundingBox().xmin, 300, 1e-3);
  EXPECT_NEAR(a->GetBoundingBox().ymin, 300, 1e-3);
}

TEST(GroupSizes, TheDriverRunsTheWantedVariantsAndTheSizePass) {
  SizesBed bed;
  bed.Waiting(2);
  GroupCopyCounts none;
  EXPECT_EQ(CopyGroupAllDirections(bed.File(), 1, bed.Group(), none), 1);
  EXPECT_TRUE(bed.Copied().empty());
  GroupCopyCounts sizes;
  sizes.counts[0] = 0;  // variant 1 finds no waiting S pieces
  sizes.otherSizes = 0;
  EXPECT_EQ(CopyGroupAllDirections(bed.File(), 1, bed.Group(), sizes), 0);
  EXPECT_EQ(bed.Copied().size(), 2u);
}
