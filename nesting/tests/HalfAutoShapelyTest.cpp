// Half-automatic placement of the sample marker's waiting pieces (the three sample
// patterns, three sizes each) judged by shapely: all of them in one call, and one at a
// time as the user takes them. No two laid pieces overlap, every laid piece is inside
// the fabric within 0.1 and only translated; one undo of each step gives back the
// marker's bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/FileStream.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "nesting/HalfAuto.h"
#include "nesting/NestRun.h"
#include "nesting/tests/NestingKit.h"
#include "nesting/tests/ShapelyJudge.h"
#include "testkit/TempProgramFolder.h"

namespace {

struct PieceState {
  FPoint centre;
  int32_t bed;
};

std::vector<PieceState> States(const CMarkerLayer& layer) {
  std::vector<PieceState> out;
  for (int i = 0; i < layer.GetPieceCount(); ++i) {
    const CPlacedPiece* p = layer.GetPieces().GetAt(i);
    PieceState s{{}, p->GetBedNumber()};
    p->GetBoxCenter(&s.centre);
    out.push_back(s);
  }
  return out;
}

// The marker as it was: every piece on its bed at its place, and the bytes of the
// whole document the same.
void ExpectRestored(const std::vector<PieceState>& was, const std::vector<uint8_t>& bytes, const CMarkerLayer& layer,
                    const std::vector<uint8_t>& now) {
  const std::vector<PieceState> is = States(layer);
  ASSERT_EQ(was.size(), is.size());
  for (size_t i = 0; i < was.size(); ++i) {
    EXPECT_EQ(was[i].bed, is[i].bed) << i;
    EXPECT_EQ(was[i].centre.x, is[i].centre.x) << i;
    EXPECT_EQ(was[i].centre.y, is[i].centre.y) << i;
  }
  EXPECT_TRUE(bytes == now) << "undo gives the saved bytes back";
}

std::vector<uint8_t> Bytes(const CMarkerFile& file) {
  CFileStream out;
  if (!out.OpenMemory() || file.Save(out) != 0) return {};
  const auto bytes = out.Writer()->Bytes();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

class HalfAutoSamples : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = std::string(DefaultProgramFolder()) + "/Data/Samples.pxm";
    CFileStream in;
    ASSERT_TRUE(in.Open(path.c_str(), 0, false)) << path << " (built with the program folder)";
    file.CreateLayers(CMarkerFile::kMaxLayers, 120.0f, 1000.0f);  // a load fills the layers held
    ASSERT_EQ(0, file.Load(in)) << in.LastReadError().Describe();
    file.SetCurrentLayerNumber(1);
    layer = file.GetCurrentLayer();
    ASSERT_NE(nullptr, layer);
    for (int i = 0; i < layer->GetPieceCount(); ++i) {
      CPlacedPiece* p = layer->GetPieces().GetAt(i);
      if (p->GetBedNumber() != 0) continue;
      waiting.push_back(p);
      before.push_back(nesting::EngineOutline(*p));
    }
    ASSERT_GT(waiting.size(), 10u);
    original = Bytes(file);
    states = States(*layer);
  }

  CMarkerFile file;
  CMarkerLayer* layer = nullptr;
  std::vector<CPlacedPiece*> waiting;
  std::vector<Outline> before;
  std::vector<uint8_t> original;
  std::vector<PieceState> states;
};

TEST_F(HalfAutoSamples, AllPiecesInOneCall) {
  if (!ShapelyThere()) GTEST_SKIP() << "shapely is not installed for /usr/bin/python3";
  CPlacedPieceList pieces;
  for (CPlacedPiece* p : waiting) {
    layer->RecordPieceAction(p, std::make_unique<CPieceBedAction>(1));
    pieces.Add(p);
  }
  nesting::HalfAutoOptions options;
  options.workers = 0;
  const int16_t result = nesting::PlaceHalfAutomatic(file, 1, pieces, options);
  int laid = 0;
  for (CPlacedPiece* p : waiting) laid += p->GetBedNumber() == 1 ? 1 : 0;
  EXPECT_EQ(0, result) << pieces.GetCount() << " pieces left";
  EXPECT_EQ("ok", JudgeRun(layer->GetWidth(), waiting, before));
  ASSERT_EQ(0, file.CommitStep());
  ASSERT_EQ(0, file.Undo());
  ExpectRestored(states, original, *layer, Bytes(file));
}

TEST_F(HalfAutoSamples, OnePieceAtATime) {
  if (!ShapelyThere()) GTEST_SKIP() << "shapely is not installed for /usr/bin/python3";
  int steps = 0;
  for (CPlacedPiece* p : waiting) {
    layer->RecordPieceAction(p, std::make_unique<CPieceBedAction>(1));
    CPlacedPieceList one;
    one.Add(p);
    nesting::HalfAutoOptions options;
    options.workers = 0;
    EXPECT_EQ(0, nesting::PlaceHalfAutomatic(file, 1, one, options));
    ASSERT_EQ(0, file.CommitStep());
    ++steps;
  }
  EXPECT_EQ("ok", JudgeRun(layer->GetWidth(), waiting, before));
  for (int i = 0; i < steps; ++i) ASSERT_EQ(0, file.Undo());
  ExpectRestored(states, original, *layer, Bytes(file));
}

}  // namespace
