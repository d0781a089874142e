// Half-automatic placement of the sample marker's waiting pieces (the three sample
// patterns, three sizes each) judged by shapely: all of them in one call, and one at a
// time as the user takes them. No two laid pieces overlap, every laid piece is inside
// the fabric within 0.1 and only translated; one undo of each step gives back the
// marker: its bytes but for the last bits of moved coordinates (the model undoes an
// offset by applying its inverse, which float sums do not always take back exactly).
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

// The marker as it was: every piece on its bed at its place within 0.001, and the
// bytes of the whole document the same but for at most the moved coordinates.
void ExpectRestored(const std::vector<PieceState>& was, const std::vector<uint8_t>& bytes, const CMarkerLayer& layer,
                    const std::vector<uint8_t>& now, size_t movedPoints) {
  const std::vector<PieceState> is = States(layer);
  ASSERT_EQ(was.size(), is.size());
  for (size_t i = 0; i < was.size(); ++i) {
    EXPECT_EQ(was[i].bed, is[i].bed) << i;
    EXPECT_NEAR(was[i].centre.x, is[i].centre.x, 0.001f) << i;
    EXPECT_NEAR(was[i].centre.y, is[i].centre.y, 0.001f) << i;
  }
  ASSERT_EQ(bytes.size(), now.size());
  size_t differing = 0;
  for (size_t i = 0; i < bytes.size(); ++i) differing += bytes[i] != now[i] ? 1 : 0;
  EXPECT_LE(differing, movedPoints * 8) << "more than moved coordinates changed";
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
    for (CPlacedPiece* p : waiting)
      movedPoints += static_cast<size_t>(p->GetOutlineCount() + p->GetOutline2Count() + p->GetGrainLineCount()) + 4;
  }

  CMarkerFile file;
  CMarkerLayer* layer = nullptr;
  std::vector<CPlacedPiece*> waiting;
  std::vector<Outline> before;
  std::vector<uint8_t> original;
  std::vector<PieceState> states;
  size_t movedPoints = 0;  // every point a move shifts, with the box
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
  ExpectRestored(states, original, *layer, Bytes(file), movedPoints);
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
  ExpectRestored(states, original, *layer, Bytes(file), movedPoints);
}

}  // namespace
