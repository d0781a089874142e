// The block copy: copies of the bed's pieces from the waiting pieces, the second of
// modes (1, 2) turned half round, the fabric lengthened to hold them, a direction that
// is neither along nor across refused; one undo takes it all back.
#include "markertools/BlockCopy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/FileStream.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "nesting/tests/NestingKit.h"

using namespace markertools;

namespace {

// One style of one size with three normal sets in layer 1, pattern pieces 1 and 2; the
// block is set 1 on bed 1, from x = 80 to 100, and sets 2 and 3 wait beside the beds.
class BlockBed {
 public:
  BlockBed() {
    File().SetCurrentLayerNumber(1);
    auto style = std::make_unique<CMarkerStyle>();
    style->SetStyleNumber(1);
    style->SetSizeNames({CString("S")});
    const int32_t counts[1] = {3}, flags[3] = {0, 0, 0};
    style->SetLayerSets(1, counts, 3, flags);
    for (int n = 1; n <= 2; ++n) {
      m_pieces[n - 1] = style->NewPiece();
      m_pieces[n - 1]->GetKey().Set(1, n, 1, 1);
      m_pieces[n - 1]->SetLayerQuantity(1, 0, 1);
    }
    File().AddStyle(std::move(style));
    block.push_back(Add(1, 1, 1, Box(80, 0, 90, 20)));
    block.push_back(Add(2, 1, 1, Box(90, 0, 100, 20)));
    for (int set = 2; set <= 3; ++set) {
      const float x = 1000.0f + 40.0f * float(set);
      Add(1, set, 0, Box(x, 300, x + 10, 320));
      Add(2, set, 0, Box(x + 20, 300, x + 30, 320));
    }
    Layer().Beds().RecalcStatistics();
  }
  CPlacedPiece* Add(int n, int32_t set, int32_t bed, const Outline& outline) {
    CPlacedPiece* p = m_bed.Add(outline, bed);
    CPieceKey key;
    key.Set(1, n, 1, 1);
    p->SetKey(key);
    p->SetSetNumber(set);
    p->SetStylePiece(m_pieces[n - 1]);
    float box[4];
    p->GetBoundingBox(box);
    p->BuildGrainLine((box[0] + box[2]) / 2, (box[1] + box[3]) / 2, box);
    return p;
  }
  CMarkerFile& File() { return *m_bed.File(); }
  CMarkerLayer& Layer() { return m_bed.Layer(); }
  CPlacedPiece* OfSet(int n, int32_t set) {
    for (int i = 0; i < Layer().GetPieceCount(); ++i) {
      CPlacedPiece* p = Layer().GetPieces().GetAt(i);
      if (p->GetPieceNumber() == n && p->GetSetNumber() == set) return p;
    }
    return nullptr;
  }
  std::vector<uint8_t> Bytes() {
    CFileStream out;
    EXPECT_TRUE(out.OpenMemory());
    EXPECT_EQ(File().Save(out), 0);
    const auto bytes = out.Writer()->Bytes();
    return {bytes.begin(), bytes.end()};
  }
  std::vector<CPlacedPiece*> block;

 private:
  TestBed m_bed{100, 250};
  CStylePiece* m_pieces[2] = {};
};

FPoint CentreOf(const CPlacedPiece* p) {
  FPoint c;
  p->GetBoxCenter(&c);
  return c;
}

}  // namespace

TEST(BlockCopy, ModesOneAndTwoMakeTwoCopiesTheSecondTurnedOnALongerFabric) {
  BlockBed bed;
  const std::vector<uint8_t> before = bed.Bytes();
  const int32_t modes[kBlockCopies] = {1, 2}, flips[kBlockCopies] = {};
  ASSERT_EQ(CopyBlockRepeated(bed.File(), 1, nullptr, 1, modes, flips, 1), 0);
  EXPECT_FLOAT_EQ(bed.Layer().GetLength(), 320);  // 3 x 100 + 20

  // Copy 1 (set 2) stands one block width on, as it is.
  struct Row {
    int piece;
    int32_t set;
    float x, angle;
  } rows[] = {{1, 2, 105, 0}, {2, 2, 115, 0}, {1, 3, 135, 180}, {2, 3, 125, 180}};
  for (const Row& r : rows) {
    const CPlacedPiece* p = bed.OfSet(r.piece, r.set);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetBedNumber(), 1) << r.piece << "/" << r.set;
    EXPECT_NEAR(CentreOf(p).x, r.x, 1e-3) << r.piece << "/" << r.set;
    EXPECT_NEAR(CentreOf(p).y, 10, 1e-3);
    EXPECT_NEAR(std::fabs(p->GetTransform().GetAngle()), r.angle, 1e-3) << r.piece << "/" << r.set;
  }
  bed.Layer().CommitStep();
  ASSERT_EQ(bed.Layer().Undo(), 0);
  EXPECT_TRUE(bed.Bytes() == before);
}

TEST(BlockCopy, AnotherDirectionOrAnEmptyBedDoesNothing) {
  BlockBed bed;
  const std::vector<uint8_t> before = bed.Bytes();
  const int32_t modes[kBlockCopies] = {1}, flips[kBlockCopies] = {};
  EXPECT_EQ(CopyBlockRepeated(bed.File(), 1, nullptr, 3, modes, flips, 1), 1);
  EXPECT_EQ(CopyBlockRepeated(bed.File(), 2, nullptr, 1, modes, flips, 1), 1);  // bed 2 holds nothing
  EXPECT_TRUE(bed.Bytes() == before);
  EXPECT_EQ(bed.Layer().GetPending().GetSize(), 0);
}
