// Group copies from waiting pieces: how many copies the partners allow, where the row
// of copies lies above the fabric, the other side and set kind of the variants, the
// refusals, and one undo taking a copy back to the same bytes.
#include "markertools/GroupCopy.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base/FileStream.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/StylePiece.h"
#include "nesting/tests/NestingKit.h"
#include "platform/sys/MessageBox.h"

using namespace markertools;

namespace {

constexpr float kWidth = 100;

// One style of one size whose layer 1 holds sets 1 to 3 normal and 4 and 5 reversed,
// and two pattern pieces (1 and 2). The group: pieces 1 and 2 of set 1, side 1, side
// by side on bed 1 from (0, 0) to (20, 20).
class CopyBed {
 public:
  CopyBed() {
    File().SetCurrentLayerNumber(1);
    auto style = std::make_unique<CMarkerStyle>();
    style->SetStyleNumber(1);
    style->SetSizeNames({CString("S")});
    const int32_t counts[1] = {5}, flags[5] = {0, 0, 0, 1, 1};
    style->SetLayerSets(1, counts, 5, flags);
    for (int n = 1; n <= 2; ++n) {
      m_pieces[n - 1] = style->NewPiece();
      m_pieces[n - 1]->GetKey().Set(1, n, 1, 1);
    }
    File().AddStyle(std::move(style));
    m_group.Add(Add(1, 1, 1, 1, Box(0, 0, 10, 20)));
    m_group.Add(Add(2, 1, 1, 1, Box(10, 0, 20, 20)));
    Layer().Beds().RecalcStatistics();
  }
  // A placed piece of pattern piece n; bed 0 waits beside the beds.
  CPlacedPiece* Add(int n, int32_t side, int32_t set, int32_t bed, const Outline& outline) {
    CPlacedPiece* p = m_bed.Add(outline, bed);
    CPieceKey key;
    key.Set(1, n, 1, side);
    p->SetKey(key);
    p->SetSetNumber(set);
    p->SetStylePiece(m_pieces[n - 1]);
    float box[4];
    p->GetBoundingBox(box);
    p->BuildGrainLine((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, box);
    return p;
  }
  // Both pattern pieces of `set` waiting on `side`, far beside the beds.
  void Waiting(int32_t side, int32_t set) {
    const float x = 1000.0f + 25.0f * float(Layer().GetPieceCount());
    Add(1, side, set, 0, Box(x, 300, x + 10, 320));
    Add(2, side, set, 0, Box(x + 20, 300, x + 30, 320));
  }
  CMarkerFile& File() { return *m_bed.File(); }
  CMarkerLayer& Layer() { return m_bed.Layer(); }
  const CPlacedPieceList& Group() const { return m_group; }
  std::vector<CPlacedPiece*> OnBed(int32_t bed) {
    std::vector<CPlacedPiece*> out;
    for (int i = 0; i < Layer().GetPieceCount(); ++i) {
      CPlacedPiece* p = Layer().GetPieces().GetAt(i);
      if (p->GetBedNumber() == bed && !m_group.Contains(p)) out.push_back(p);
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
  CStylePiece* m_pieces[2] = {};
  CPlacedPieceList m_group;
};

void Box4(const CPlacedPiece* p, float box[4]) { p->GetBoundingBox(box); }

}  // namespace

TEST(GroupCopy, CopiesAsManyAsAskedAndThePartnersAllow) {
  struct Case {
    int32_t count;
    int copies;
  };
  for (const Case c : {Case{3, 2}, Case{1, 1}, Case{0, 2}}) {
    CopyBed bed;
    bed.Waiting(1, 2);
    bed.Waiting(1, 3);
    bed.Waiting(2, 2);  // the other side: not a partner of variant 1
    bed.Waiting(1, 4);  // the other set kind: not either
    ASSERT_EQ(CopyGroupVariant(bed.File(), 1, 1, c.count, bed.Group()), 0) << c.count;
    const std::vector<CPlacedPiece*> copied = bed.OnBed(1);
    ASSERT_EQ(copied.size(), size_t(2 * c.copies)) << c.count;
    for (const CPlacedPiece* p : copied) {
      EXPECT_EQ(p->GetSide(), 1);
      EXPECT_TRUE(p->GetSetNumber() == 2 || p->GetSetNumber() == 3);
    }
    // Each copy is a group of one set; the highest set goes first.
    for (const CPlacedPiece* p : copied)
      for (const CPlacedPiece* q : copied)
        EXPECT_EQ(p->GetGroupNumber() == q->GetGroupNumber(), p->GetSetNumber() == q->GetSetNumber());
    if (c.copies == 1) EXPECT_EQ(copied[0]->GetSetNumber(), 3);
    EXPECT_EQ(bed.Layer().GetGroupCounter(), c.copies);
  }
}

TEST(GroupCopy, TheRowOfCopiesStartsAtTheOutsideEndAboveTheFabric) {
  CopyBed bed;
  bed.Waiting(1, 2);
  bed.Waiting(1, 3);
  ASSERT_EQ(CopyGroupVariant(bed.File(), 1, 1, 0, bed.Group()), 0);
  std::vector<CPlacedPiece*> copied = bed.OnBed(1);
  ASSERT_EQ(copied.size(), 4u);
  std::sort(copied.begin(), copied.end(), [](const CPlacedPiece* a, const CPlacedPiece* b) {
    return a->GetBoundingBox().xmin < b->GetBoundingBox().xmin;
  });
  float box[4];
  // No piece lay beyond the used rectangle: the first copy starts at x 0, raised by
  // the width and 10, the arrangement kept; the next starts where it ends.
  const float expected[4][2] = {{0, 10}, {10, 20}, {20, 30}, {30, 40}};
  for (int i = 0; i < 4; ++i) {
    Box4(copied[i], box);
    EXPECT_NEAR(box[0], expected[i][0], 1e-3) << i;
    EXPECT_NEAR(box[2], expected[i][1], 1e-3) << i;
    EXPECT_NEAR(box[1], kWidth + 10, 1e-3) << i;
  }
}

TEST(GroupCopy, VariantsTakeTheOtherSideOrSetKind) {
  struct Case {
    int variant;
    int32_t side;
    int32_t set;
    bool pieceOneFirst;  // the piece of pattern piece 1 keeps the left place
  };
  const Case cases[] = {{2, 2, 2, true}, {3, 1, 4, false}, {4, 2, 5, false}};
  for (const Case& c : cases) {
    CopyBed bed;
    bed.Waiting(c.side, c.set);
    bed.Waiting(1, 2);  // partners of variant 1 only, unless asked for
    ASSERT_EQ(CopyGroupVariant(bed.File(), 1, c.variant, 0, bed.Group()), 0) << c.variant;
    const std::vector<CPlacedPiece*> copied = bed.OnBed(1);
    ASSERT_EQ(copied.size(), 2u) << c.variant;
    float one[4], two[4];
    Box4(copied[0], one);
    Box4(copied[1], two);
    EXPECT_EQ(copied[0]->GetSide(), c.side) << c.variant;
    EXPECT_EQ(copied[0]->GetSetNumber(), c.set) << c.variant;
    EXPECT_EQ(copied[0]->GetPieceNumber(), 1);
    EXPECT_EQ(one[0] < two[0], c.pieceOneFirst) << c.variant;
  }
}

TEST(GroupCopy, RefusalsChangeNothing) {
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  {  // pieces of both set kinds: variants 2 to 4 say so; variant 1 copies
    CopyBed bed;
    bed.Group().GetAt(1)->SetSetNumber(4);
    bed.Waiting(1, 2);
    bed.Waiting(2, 2);
    bed.Waiting(1, 5);
    bed.Waiting(2, 5);
    const std::vector<uint8_t> before = bed.Bytes();
    for (int variant : {2, 3, 4}) {
      MessageBoxHook::Reset();
      EXPECT_EQ(CopyGroupVariant(bed.File(), 1, variant, 0, bed.Group()), 1) << variant;
      EXPECT_EQ(MessageBoxHook::ShownCount(), 1) << variant;
      EXPECT_EQ(bed.Bytes(), before) << variant;
    }
  }
  {  // one piece, a negative count, a paired piece
    CopyBed bed;
    bed.Waiting(1, 2);
    const std::vector<uint8_t> before = bed.Bytes();
    CPlacedPieceList one;
    one.Add(bed.Group().GetAt(0));
    MessageBoxHook::Reset();
    EXPECT_EQ(CopyGroupVariant(bed.File(), 1, 1, 0, one), 1);
    EXPECT_EQ(CopyGroupVariant(bed.File(), 1, 1, -1, bed.Group()), 1);
    bed.Group().GetAt(1)->SetPairNumber(7);
    EXPECT_EQ(CopyGroupVariant(bed.File(), 1, 1, 0, bed.Group()), 1);
    bed.Group().GetAt(1)->SetPairNumber(0);
    EXPECT_EQ(bed.Bytes(), before);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
  }
  MessageBoxHook::SetEcho(true);
}

TEST(GroupCopy, OneUndoTakesTheCopiesBack) {
  CopyBed bed;
  bed.Waiting(1, 2);
  bed.Waiting(1, 3);
  const std::vector<uint8_t> before = bed.Bytes();
  ASSERT_EQ(CopyGroupVariant(bed.File(), 1, 1, 0, bed.Group()), 0);
  bed.Layer().CommitStep();
  EXPECT_NE(bed.Bytes(), before);
  ASSERT_EQ(bed.Layer().Undo(), 0);
  EXPECT_EQ(bed.Bytes(), before);
}
