// Whole runs of the automatic marker on the sample marker: onto bed 1 and onto bed 2
// while bed 1 holds pieces, then compacted, as the nesting command does it; one undo
// step gives the marker's bytes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/FileStream.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "nesting/AutoMarkEngine.h"
#include "nesting/NestRun.h"
#include "nesting/tests/NestingKit.h"
#include "polygon/OverlapMeasures.h"
#include "testkit/HistoryBytes.h"
#include "testkit/MarkerSamples.h"

namespace {

// Saves the whole file into memory, so the comparison after the undo covers whatever Save writes
// and not just the piece positions.
std::string Bytes(const CMarkerFile& file) {
  return WrittenToMemory([&](CFileStream& s) { return file.Save(s); });
}

// Takes the greatest right edge among the bed's pieces whose box enters the strip between y = 0
// and the fabric width. The box runs min x, min y, max x, max y. A piece lying beside the fabric,
// or just touching it from outside, does not count, and a bed without pieces gives 0.
float Reach(const CMarkerLayer& layer, int bed) {
  float x = 0;
  for (int i = 0; i < layer.GetPieceCount(); ++i) {
    const CPlacedPiece* p = layer.GetPieces().GetAt(i);
    if (p->GetBedNumber() != bed) continue;
    float box[4];
    p->GetBoundingBox(box);
    if (box[1] < layer.GetWidth() && box[3] > 0) x = std::max(x, box[2]);
  }
  return x;
}

TEST(AutoMarkWholeRun, TheSampleMarkerOnEitherBedIsOneStepThatUndoGivesBack) {
  for (const int bed : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "bed " << bed);
    CMarkerFile file;
    BuildSampleMarker(file, 6);
    file.LinkPieces();
    file.SetCurrentLayerNumber(1);
    CMarkerLayer& layer = *file.GetCurrentLayer();
    // Closes whatever the setup recorded, so that the single Undo at the end has only the run to
    // take back.
    layer.CommitStep();
    // The stored statistics are the command's to refresh after the step and after an
    // undo; the comparison takes them as refreshed.
    layer.Beds().RecalcStatistics();
    const std::string before = Bytes(file);
    // Outlines and bed numbers before the run, indexed by the piece's position in the layer. The
    // checks below pair them by that index, so they rely on the run keeping the layer's piece
    // order.
    std::vector<Outline> outlines;
    std::vector<int> beds;
    for (int i = 0; i < layer.GetPieceCount(); ++i) {
      outlines.push_back(nesting::EngineOutline(*layer.GetPieces().GetAt(i)));
      beds.push_back(layer.GetPieces().GetAt(i)->GetBedNumber());
    }
    layer.CancelPending();
    CAutoMarkEngine job;
    ASSERT_TRUE(nesting::PrepareAutoMarkJob(job, file, bed, true));
    const int toPlace = job.toPlace.GetCount(), fixed = job.placed.GetCount();
    // Without a piece to place, the counts below would agree even if the run did nothing.
    ASSERT_GT(toPlace, 0);
    job.Run();
    EXPECT_EQ(0, job.toPlace.GetCount()) << "the sample's pieces all fit";
    // Each piece taken from the waiting list has to turn up among the placed ones: with 10 to
    // place and 4 fixed, the list must end at 14.
    EXPECT_EQ(toPlace, job.placed.GetCount() - fixed);
    const float afterRun = Reach(layer, bed);
    job.Compact();
    EXPECT_LE(Reach(layer, bed), afterRun + 1e-3) << "compaction never lengthens";
    // Runs before the commit so that the new length belongs to the same step as the moves; one
    // Undo then restores both.
    nesting::LengthenToUsedLength(layer, bed);
    ASSERT_EQ(0, layer.CommitStep());

    const float width = layer.GetWidth();
    std::vector<int> onBed;
    for (int i = 0; i < layer.GetPieceCount(); ++i) {
      const CPlacedPiece* p = layer.GetPieces().GetAt(i);
      const Outline now = nesting::EngineOutline(*p);
      // Pieces that had bed number 0 are let through because the run may take them onto the bed.
      // Pieces of the other bed must match exactly, with no tolerance.
      if (beds[size_t(i)] != 0 && beds[size_t(i)] != bed) {
        EXPECT_EQ(outlines[size_t(i)], now) << "piece " << i << " of another bed is untouched";
        EXPECT_EQ(beds[size_t(i)], p->GetBedNumber());
        continue;
      }
      // Translation only.
      ASSERT_EQ(outlines[size_t(i)].size(), now.size());
      // The first point fixes the shift and the other points must share it. A first point going
      // from (10, 5) to (30, 8) asks for +20 and +3 everywhere, so a turned or mirrored piece
      // fails.
      const float dx = now[0].x - outlines[size_t(i)][0].x, dy = now[0].y - outlines[size_t(i)][0].y;
      for (size_t k = 0; k < now.size(); ++k) {
        EXPECT_NEAR(outlines[size_t(i)][k].x + dx, now[k].x, 1e-3);
        EXPECT_NEAR(outlines[size_t(i)][k].y + dy, now[k].y, 1e-3);
      }
      if (p->GetBedNumber() != bed) continue;
      float box[4];
      BoxOf(now, box);
      if (box[1] >= width || box[3] <= 0) continue;  // beside the fabric, not nested
      // The upper end in x is not checked here; the comparison of the length with Reach further
      // down covers it.
      EXPECT_GE(box[0], -0.1f);
      EXPECT_GE(box[1], -0.1f);
      EXPECT_LE(box[3], width + 0.1f);
      onBed.push_back(i);
    }
    // Exact equality is meant: a piece shifted by the smallest amount counts as moved, and its
    // pairs are then tested for overlap.
    const auto unmoved = [&](int i) { return nesting::EngineOutline(*layer.GetPieces().GetAt(i)) == outlines[size_t(i)]; };
    for (size_t a = 0; a < onBed.size(); ++a)
      for (size_t b = a + 1; b < onBed.size(); ++b) {
        if (unmoved(onBed[a]) && unmoved(onBed[b])) continue;  // as the sample lays them
        const Outline oa = nesting::EngineOutline(*layer.GetPieces().GetAt(onBed[a]));
        const Outline ob = nesting::EngineOutline(*layer.GetPieces().GetAt(onBed[b]));
        float ba[4], bb[4];
        BoxOf(oa, ba);
        BoxOf(ob, bb);
        EXPECT_EQ(0, TestOverlapBeyondTolerance(oa.data(), int(oa.size()), ba, ob.data(), int(ob.size()), bb, 0.1f))
            << "pieces " << onBed[a] << " and " << onBed[b];
      }
    EXPECT_GE(layer.GetLength(), Reach(layer, bed));
    ASSERT_EQ(0, layer.Undo());
    // The bytes in `before` were taken after a refresh, so the statistics must be refreshed again
    // before comparing.
    layer.Beds().RecalcStatistics();
    EXPECT_TRUE(Bytes(file) == before) << "undo gives the marker back, its length included";
  }
}

TEST(AutoMarkWholeRun, WithoutWaitingPiecesBothCommandsHandTheSameLists) {
  CMarkerFile file;
  BuildSampleMarker(file, 4);
  file.SetCurrentLayerNumber(1);
  CMarkerLayer& layer = *file.GetCurrentLayer();
  // Afterwards no piece is left waiting with bed number 0, so the flag handed to
  // PrepareAutoMarkJob has nothing to add.
  for (int i = 0; i < layer.GetPieceCount(); ++i)
    if (layer.GetPieces().GetAt(i)->GetBedNumber() == 0) layer.GetPieces().GetAt(i)->SetPlaced(false);
  // One piece of bed 1 across the fabric's edge, so that there is one to place.
  CPlacedPiece* across = nullptr;
  for (int i = 0; i < layer.GetPieceCount() && !across; ++i)
    if (layer.GetPieces().GetAt(i)->GetBedNumber() == 1) across = layer.GetPieces().GetAt(i);
  ASSERT_TRUE(across);
  Outline o = nesting::EngineOutline(*across);
  // A piece whose lowest point was at y = 0 now starts 20 above the upper edge.
  for (FPoint& p : o) p.y += layer.GetWidth() + 20;
  across->SetOutline(int(o.size()), o.data());
  // Each call prepares a job of its own, so the second list owes nothing to the first. Only piece
  // pointers leave the lambda; they belong to the layer and outlive the job. The pairs are
  // compared in order, not as sets.
  const auto lists = [&](bool withWaiting) {
    CAutoMarkEngine job;
    nesting::PrepareAutoMarkJob(job, file, 1, withWaiting);
    std::vector<const CPlacedPiece*> fixed, toPlace;
    for (int i = 0; i < job.placed.GetCount(); ++i) fixed.push_back(job.placed.GetAt(i)->piece);
    for (int i = 0; i < job.toPlace.GetCount(); ++i) toPlace.push_back(job.toPlace.GetAt(i)->piece);
    return std::make_pair(fixed, toPlace);
  };
  const auto all = lists(true);
  EXPECT_EQ(all, lists(false));
  EXPECT_EQ(std::vector<const CPlacedPiece*>{across}, all.second);
  EXPECT_FALSE(all.first.empty());
}

TEST(AutoMarkWholeRun, TheFabricIsLengthenedOnlyWhenTheUsedLengthPassesIt) {
  struct Row {
    float used;
    float length;
    float expected;
  };
  // A used length of 850 fits into 1000 and changes nothing; 1200 does not fit, and the fabric is
  // expected to end 100 beyond it, at 1300.
  for (const Row& row : {Row{850, 1000, 1000}, Row{1200, 1000, 1300}}) {
    SCOPED_TRACE(row.used);
    TestBed bed(150, row.length);
    // The box is 50 long and ends exactly at `used`, which makes that value the bed's used length.
    bed.Add(Box(row.used - 50, 0, row.used, 40));
    bed.Layer().CancelPending();
    nesting::LengthenToUsedLength(bed.Layer(), 1);
    EXPECT_FLOAT_EQ(row.expected, bed.Layer().GetLength());
    EXPECT_FLOAT_EQ(150, bed.Layer().GetWidth());
    bed.Layer().CommitStep();
    if (row.expected == row.length) continue;
    ASSERT_EQ(0, bed.Layer().Undo());
    EXPECT_FLOAT_EQ(row.length, bed.Layer().GetLength()) << "the lengthening is undone with the step";
  }
}

}  // namespace
