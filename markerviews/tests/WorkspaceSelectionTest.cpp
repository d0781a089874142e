// The workspace's windows and selection: the bed selector, the quick-select bar's
// word, the running tool's answer, the cursor of the active view, and the space
// bar's walk through the part table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/tests/WorkspaceKit.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Display.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ScopedProgramFolder.h"

using namespace wstest;

namespace {

class WorkspaceSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    ws.LoadOptions();
    ws.SetFramePort(&frame);
  }
  void TearDown() override { g_markerFile.Reset(); }
  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  CMarkerWorkspace ws;
  RecordingFrame frame;
};

std::vector<std::string> Entries(const CComboBox& box) {
  std::vector<std::string> out;
  for (int i = 0; i < box.GetCount(); ++i) {
    CString text;
    box.GetLBText(i, text);
    out.emplace_back(text.GetString());
  }
  return out;
}

TEST_F(WorkspaceSelectionTest, BedSelectorListsOneToTenBeds) {
  ParentWindow parent;
  ASSERT_TRUE(parent.Open());
  CComboBox beds;
  ASSERT_TRUE(beds.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 80, 200), &parent, 7));
  ws.SetSelectors(nullptr, nullptr, &beds);
  const struct {
    int count;
    std::vector<std::string> listed;
  } rows[] = {{0, {"1"}}, {1, {"1"}}, {3, {"1", "2", "3"}}, {12, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.count);
    ws.FillBedSelector(row.count);
    EXPECT_EQ(Entries(beds), row.listed);
    EXPECT_EQ(beds.GetCurSel(), 0);
  }
  // A layer number that names no layer empties the list.
  g_markerFile.Reset();
  ws.SelectLayer(5);
  EXPECT_EQ(beds.GetCount(), 0);
  ws.SetSelectors(nullptr, nullptr, nullptr);
}

TEST_F(WorkspaceSelectionTest, OneStyleHidesTheQuickSelectBarAndClearsItsWord) {
  int16_t words[6] = {0, 0, 10, 20, 1, 0};
  ReadWriteParFile(2, ParPath(CMarkerWorkspace::kFileSetFile).c_str(), nullptr, 0, nullptr, 0, 0, words, 6);
  g_markerFile.Reset();
  g_markerFile.CreateLayers(50, 120, 1000);
  auto style = std::make_unique<CMarkerStyle>();
  style->SetStyleNumber(1);
  g_markerFile.AddStyle(std::move(style));
  ws.RefreshSelectors();
  EXPECT_EQ(frame.hidden, 1);
  EXPECT_EQ(frame.styleCount, 1);
  int16_t read[6] = {};
  ReadWriteParFile(1, ParPath(CMarkerWorkspace::kFileSetFile).c_str(), nullptr, 0, nullptr, 0, 0, read, 6);
  EXPECT_EQ(read[4], 0);
  EXPECT_EQ(read[3], 20);  // the position stays

  // Two styles keep the bar and its word; no file gets one of zeros.
  BuildSampleMarker(g_markerFile);
  words[4] = 1;
  ReadWriteParFile(2, ParPath(CMarkerWorkspace::kFileSetFile).c_str(), nullptr, 0, nullptr, 0, 0, words, 6);
  ws.RefreshSelectors();
  EXPECT_EQ(frame.hidden, 1);
  ReadWriteParFile(1, ParPath(CMarkerWorkspace::kFileSetFile).c_str(), nullptr, 0, nullptr, 0, 0, read, 6);
  EXPECT_EQ(read[4], 1);
  remove((ParPath(CMarkerWorkspace::kFileSetFile) + ".par").c_str());
  ws.RefreshSelectors();
  EXPECT_EQ(folder.Read("Par/$$PexaFileSet.par"), std::string(12, '\0'));
}

TEST_F(WorkspaceSelectionTest, TheRunningToolDecidesAndTheActiveViewTakesTheCursor) {
  EXPECT_TRUE(ws.PrepareCommand(28));  // no view, no tool to refuse
  RecordingView view, stranger;
  ws.SetMainView(&view);
  view.allow = false;
  EXPECT_FALSE(ws.PrepareCommand(28));
  EXPECT_EQ(view.asked, 28);
  ws.SetActiveView(&view);
  ws.SetViewCursor(4);
  EXPECT_EQ(view.cursor, 4);
  ws.SetActiveView(&stranger);  // not one of the marker's views
  ws.SetViewCursor(5);
  EXPECT_EQ(stranger.cursor, -1);
  ws.SelectBed(3);
  EXPECT_EQ(ws.GetMainBed(), 3);
  // Fitting every view fits the main one to its pieces, then redraws.
  view.calls.clear();
  ws.FitAllViews();
  EXPECT_EQ(view.calls, (std::vector<std::string>{"fit 1", "redraw"}));
  ws.SetMainView(nullptr);
}

// One style of two sizes and one piece with an unplaced copy of each side per size,
// normal sets only.
class NextPieceTest : public WorkspaceSelectionTest {
 protected:
  void SetUp() override {
    WorkspaceSelectionTest::SetUp();
    g_markerFile.Reset();
    g_markerFile.CreateLayers(50, 120, 1000);
    auto owned = std::make_unique<CMarkerStyle>();
    CMarkerStyle* style = owned.get();
    style->SetStyleNumber(1);
    style->SetSizeNames({CString("S"), CString("M")});
    g_markerFile.AddStyle(std::move(owned));
    const int32_t counts[2] = {1, 1}, flags[2] = {0, 0};
    style->SetLayerSets(1, counts, 1, flags);
    CMarkerLayer& layer = *g_markerFile.GetLayer(0);
    layer.SetInUse(1);
    int32_t serial = 0;
    for (int32_t size = 1; size <= 2; ++size) {
      auto piece = std::make_unique<CStylePiece>();
      CPieceKey key;
      key.Set(1, 1, size, 1);
      piece->SetKey(key);
      piece->SetUsed(true);
      stylePieces.push_back(piece.get());
      style->AddPiece(std::move(piece));
      for (int32_t side = 1; side <= 2; ++side) {
        auto placed = std::make_unique<CPlacedPiece>();
        CPieceKey k;
        k.Set(1, 1, size, side);
        placed->SetKey(k);
        placed->SetSerialNumber(++serial);
        placed->SetLayerNumber(1);
        placed->SetSetNumber(1);
        placed->SetBedNumber(0);
        placed->SetPlaced(true);
        pieces.push_back(placed.get());
        layer.AddPiece(std::move(placed));
      }
    }
    g_markerFile.LinkPieces();
    frame.columns = {stylePieces[0]};
    frame.sizes = {1, 2};
  }
  std::vector<CStylePiece*> stylePieces;
  std::vector<CPlacedPiece*> pieces;
};

TEST_F(NextPieceTest, SpaceHandsOutSizeAfterSizeSideOneFirstThenNothing) {
  std::vector<CPlacedPiece*> handed;
  for (int i = 0; i < 5; ++i) {
    CPlacedPiece* p = ws.TakeNextPiece(1, 1);
    handed.push_back(p);
    if (p) p->SetBedNumber(1);  // taken onto the bed, as the tools do
  }
  EXPECT_EQ(handed, (std::vector<CPlacedPiece*>{pieces[0], pieces[1], pieces[2], pieces[3], nullptr}));
  ASSERT_EQ(ws.GetNextPieces().size(), 1u);
  EXPECT_EQ(ws.GetNextPieces()[0].size, 2);
  EXPECT_EQ(ws.GetNextPieces()[0].side, 2);
}

TEST_F(NextPieceTest, RememberedPositionsAndMissingListsEndTheWalk) {
  // Remembered at size 2: size 1 is not visited again.
  ws.RememberNextPiece(1, 1, 1, 2, 1, 0);
  ws.RememberNextPiece(1, 1, 1, 2, 1, 0);  // the same layer and style: one record
  EXPECT_EQ(ws.GetNextPieces().size(), 1u);
  EXPECT_EQ(ws.TakeNextPiece(1, 1), pieces[2]);
  // A remembered piece no longer among the columns ends the walk.
  ws.RememberNextPiece(1, 1, 9, 2, 2, 1);
  EXPECT_EQ(ws.TakeNextPiece(1, 1), nullptr);
  ws.ForgetNextPieces();
  EXPECT_EQ(ws.TakeNextPiece(1, 7), nullptr);  // no such style
  frame.columns.clear();
  EXPECT_EQ(ws.TakeNextPiece(1, 1), nullptr);
}

}  // namespace
