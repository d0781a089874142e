// The piece selection sub-tool and taking pieces off the fabric on the sample marker,
// with the main view's raster standing for the view: a click against a drag, groups,
// the rectangle, the start and end of the sub-tool, and one undo for each removal.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markertools/CmdDrag.h"
#include "markertools/CmdMarkPart.h"
#include "markertools/CmdSelectPiece.h"
#include "markerviews/MarkCmdStack.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/tests/MainViewRaster.h"
#include "nesting/MarkerGeometry.h"
#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using markertools::CCmdPartSelect;

// Holds a modifier key down for a scope.
class HeldKey {
 public:
  // The key goes down here and up in the destructor, so it is released even when an ASSERT leaves
  // the test early. Only events sent inside the scope see the key held. Two nested holders of the
  // same key would not work, since the inner destructor lets it up for both.
  explicit HeldKey(UINT vk) : m_vk(vk) { UiInput::Key(vk, true); }
  ~HeldKey() { UiInput::Key(m_vk, false); }

 private:
  UINT m_vk;
};

// Loads the sample marker into the global file and gives the tests pieces of one bed that can
// really be hit. Tools are driven by device points, so each test first searches a point over its
// piece with Inside, Wide or At, sends events there, and then reads the pieces, the selection or
// the saved bytes.
class CmdSelectPieceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    // 0.15625 cm a pixel, a binary fraction: 32 pixels are exactly 5 cm.
    ASSERT_TRUE(raster.Open(400, 300, WorldRect{0, 0, 200, 150}));
    // 1000 units on 6400 pixels give 0.15625 a pixel on both axes, whereas the rectangle given to
    // Open would give 0.5. The mapped area is larger than the 400 x 300 raster, which does not
    // matter for events: they need the mapping and not a visible pixel.
    const DeviceRect device{0, 0, 6400, 6400};
    const WorldRect world{0, 0, 1000, 1000};
    raster.painter.SetMapping(0, &device, &world);
    BuildSampleMarker(g_markerFile, 3);
    g_markerFile.LinkPieces();
    g_markerFile.SetCurrentLayerNumber(1);
    layer = GetCurrentMarkerLayer();
    ASSERT_NE(layer, nullptr);
    // The global maker now points at a fixture member, so TearDown has to clear it before the
    // fixture is destroyed.
    SetMarkerToolMaker(&maker);
    CPlacedPieceList onBed;
    CLayerQueries(*layer).SelectPieces(6, 1, onBed, 1);
    // A piece counts as usable when some sampled point finds it. One that lies wholly under others
    // is left out, as no press could reach it.
    for (int i = 0; i < onBed.GetCount(); ++i)
      if (Inside(onBed.GetAt(i), nullptr)) bedPieces.push_back(onBed.GetAt(i));
    // Tests index bedPieces up to 2. A fatal failure here in SetUp keeps the test bodies from
    // running with too few.
    ASSERT_GE(bedPieces.size(), 3u);
  }
  void TearDown() override {
    SetMarkerToolMaker(nullptr);
    // The file is global and outlives the fixture, so it is emptied for the next test. From here
    // on layer and bedPieces must not be used.
    g_markerFile.Reset();
  }
  // A device point over the piece that finds it (false when none does).
  bool Inside(CPlacedPiece* piece, CPoint* out) {
    const CBoundBox box = piece->GetBoundingBox();
    // Samples 19 x 19 points inside the box, leaving out its edges: a box from 10 to 50 is tried
    // at 12, 14 and so on up to 48. The centre alone would not do, since the outline may not cover
    // it or a neighbour may lie there.
    for (int i = 1; i < 20; ++i)
      for (int j = 1; j < 20; ++j) {
        const FPoint at{box.xmin + (box.xmax - box.xmin) * static_cast<float>(i) / 20,
                        box.ymin + (box.ymax - box.ymin) * static_cast<float>(j) / 20};
        const CPoint device = WorldToDevice(&raster.painter, at);
        // The hit is tested after a round trip through whole pixels, because the tool receives the
        // rounded device point. The unrounded point could lie on the piece while its pixel lies
        // beside it.
        if (nesting::FindPieceAtPoint(DeviceToWorld(&raster.painter, device), *layer, 1) == piece) {
          if (out) *out = device;
          return true;
        }
      }
    return false;
  }
  // A device point over the piece from which the points `reach` pixels left and right
  // are over it too.
  bool Wide(CPlacedPiece* piece, int reach, CPoint* out) {
    const CBoundBox box = piece->GetBoundingBox();
    // A finer grid than in Inside, because far fewer points qualify: with a reach of 33 the piece
    // must be hit at both ends of a span of 66 pixels, about 10.3 units.
    for (int i = 1; i < 40; ++i)
      for (int j = 1; j < 40; ++j) {
        const CPoint p = WorldToDevice(&raster.painter, FPoint{box.xmin + (box.xmax - box.xmin) * static_cast<float>(i) / 40,
                                                               box.ymin + (box.ymax - box.ymin) * static_cast<float>(j) / 40});
        bool all = true;
        // Tests the two ends and the middle, not the pixels between them.
        for (int dx : {-reach, 0, reach})
          all = all && nesting::FindPieceAtPoint(DeviceToWorld(&raster.painter, CPoint(p.x + dx, p.y)), *layer, 1) == piece;
        if (all) {
          *out = p;
          return true;
        }
      }
    return false;
  }
  CPoint At(CPlacedPiece* piece) {
    CPoint p;
    // A miss is reported but does not stop the test, which then goes on with the default point.
    // The pieces in bedPieces passed Inside in SetUp, so a miss here means that the piece has
    // since been moved, covered or taken off.
    EXPECT_TRUE(Inside(piece, &p));
    return p;
  }
  void Send(CCmdList& tool, int kind, CPoint p, int value = 0) {
    // For EV_KEY the value is the key code; the mouse events here leave it at 0.
    DispatchEvent(&tool, &raster.painter, kind, value, p.x, p.y);
  }
  void Click(CCmdList& tool, CPoint p) {
    Send(tool, EV_LDOWN, p);
    Send(tool, EV_LUP, p);
  }
  // The saved file stands for the whole state of the marker, so one comparison covers every saved
  // field. It includes the layer's statistics, which is why tests that change pieces recount them
  // before each call. Each call overwrites the same file in the temporary folder.
  std::string MarkerBytes() {
    const std::string path = std::string(folder.Path()) + "/marker.pxm";
    EXPECT_EQ(g_markerFile.SaveFile(path.c_str()), 0);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  wstest::MainViewRaster raster;
  markertools::CMarkToolMaker maker;
  // The global file owns the layer and the pieces; these are borrowed pointers.
  CMarkerLayer* layer = nullptr;
  std::vector<CPlacedPiece*> bedPieces;
};

TEST_F(CmdSelectPieceTest, AReleaseUpToFiveCentimetresAwayIsAClick) {
  struct Row {
    int pixels;  // the release's offset from the press, in x
    bool drag;
  };
  // The limit belongs to the click: 32 pixels are 5 units and still a click, 33 are 5.15625 and a
  // drag, in both directions. Each row has a new tool, and the undo loop at its end puts a dragged
  // piece back before the next row looks for its press.
  for (const Row row : {Row{0, false}, Row{32, false}, Row{-32, false}, Row{33, true}, Row{-33, true}}) {
    SCOPED_TRACE(row.pixels);
    CCmdPartSelect select;
    CPoint press;
    // A reach of 33 covers the largest offset in the table, so every release still falls on the
    // pressed piece and the distance alone decides the row.
    ASSERT_TRUE(Wide(bedPieces[0], 33, &press));
    Send(select, EV_LDOWN, press);
    EXPECT_EQ(select.GetDragMode(), 1);
    Send(select, EV_MOVE, CPoint(press.x + row.pixels, press.y));
    Send(select, EV_LUP, CPoint(press.x + row.pixels, press.y));
    EXPECT_TRUE(select.IsDone());
    // A click takes the piece into the selection; a drag moves it and leaves none.
    EXPECT_EQ(select.Selection().GetCount(), row.drag ? 0 : 1);
    EXPECT_EQ(select.GetDragMode(), 0);
    while (g_markerFile.CanUndo()) g_markerFile.Undo();
  }
}

TEST_F(CmdSelectPieceTest, ADragIntoFreeFabricMovesThePieceAsOneUndoStep) {
  // The piece reaching furthest along the bed, dragged on by 50 cm towards free fabric.
  CPlacedPiece* last = bedPieces[0];
  // Beyond the piece with the largest right edge no other piece of the list reaches further, so
  // the push has room.
  for (CPlacedPiece* p : bedPieces)
    if (p->GetBoundingBox().xmax > last->GetBoundingBox().xmax) last = p;
  CPoint press;
  ASSERT_TRUE(Wide(last, 1, &press));
  // The statistics are part of the saved bytes. They are recounted here and again after the undo,
  // so that the comparison is between like and like.
  layer->Beds().RecalcStatistics();
  const std::string bytes = MarkerBytes();
  const CBoundBox before = last->GetBoundingBox();
  CCmdPartSelect select;
  Send(select, EV_LDOWN, press);
  Send(select, EV_MOVE, CPoint(press.x + 160, press.y));
  // 320 pixels are 50 units, reached through a halfway move at 25.
  Send(select, EV_MOVE, CPoint(press.x + 320, press.y));
  Send(select, EV_LUP, CPoint(press.x + 320, press.y));
  EXPECT_TRUE(select.IsDone());
  const CBoundBox after = last->GetBoundingBox();
  // Pushed along the drag, no further than the pointer went.
  EXPECT_GT(after.xmin - before.xmin, 1.0f);
  EXPECT_LE(after.xmin - before.xmin, 50.01f);
  EXPECT_NEAR(after.ymin - before.ymin, 0.0f, 0.01f);
  EXPECT_EQ(last->GetBedNumber(), 1);
  g_markerFile.Undo();
  layer->Beds().RecalcStatistics();
  EXPECT_TRUE(MarkerBytes() == bytes);
}

TEST_F(CmdSelectPieceTest, AGroupIsSelectedWholeAndLeftOnePieceAtATime) {
  CPlacedPiece* a = bedPieces[0];
  CPlacedPiece* b = bedPieces[1];
  CPlacedPiece* c = bedPieces[2];
  // The sample may already contain groups, so the expected numbers are counted from here and not
  // from zero.
  const int32_t counter = layer->GetGroupCounter();
  {
    CCmdPartSelect select;
    // Ctrl has to be up again for the plain click further down, hence the inner block.
    HeldKey ctrl(VK_CONTROL);
    Click(select, At(a));
    Click(select, At(b));
    EXPECT_FALSE(select.IsDone());  // Ctrl-clicks go on
    ASSERT_EQ(select.Selection().GetCount(), 2);
    Send(select, EV_KEY, CPoint(0, 0), 'A');
  }
  EXPECT_EQ(layer->GetGroupCounter(), counter + 1);
  EXPECT_EQ(a->GetGroupNumber(), counter + 1);
  EXPECT_EQ(b->GetGroupNumber(), counter + 1);
  EXPECT_EQ(c->GetGroupNumber(), 0);

  CCmdPartSelect select;
  // A plain click on one member brings in its whole group and ends the sub-tool, so the selection
  // holds b although only a was hit.
  Click(select, At(a));
  EXPECT_TRUE(select.IsDone());
  EXPECT_EQ(select.Selection().GetCount(), 2);
  EXPECT_TRUE(select.Selection().Contains(b));
  CCmdPartSelect again;
  // The first tool is done, so a second one takes over its selection of two.
  again.Selection().Copy(select.Selection());
  {
    HeldKey ctrl(VK_CONTROL);
    // Ctrl on a selected piece takes out that piece alone and leaves its group partner: two become
    // one.
    Click(again, At(a));
  }
  EXPECT_EQ(again.Selection().GetCount(), 1);
  EXPECT_TRUE(again.Selection().Contains(b));

  // Ungrouping clears the numbers and ends the sub-tool; one undo groups them again.
  Send(again, EV_KEY, CPoint(0, 0), 'S');
  EXPECT_TRUE(again.IsDone());
  EXPECT_EQ(b->GetGroupNumber(), 0);
  g_markerFile.Undo();
  EXPECT_EQ(b->GetGroupNumber(), counter + 1);
  // The second undo reverses the grouping itself, and the layer's counter goes back with the
  // pieces' numbers, so the next group would get the same number again.
  g_markerFile.Undo();
  EXPECT_EQ(a->GetGroupNumber(), 0);
  EXPECT_EQ(layer->GetGroupCounter(), counter);
}

TEST_F(CmdSelectPieceTest, GroupingOnePieceDoesNothing) {
  CCmdPartSelect select;
  {
    HeldKey ctrl(VK_CONTROL);
    Click(select, At(bedPieces[0]));
  }
  // Read after the click, so the comparison shows the effect of the key alone.
  const bool couldUndo = g_markerFile.CanUndo();
  Send(select, EV_KEY, CPoint(0, 0), 'A');
  EXPECT_EQ(bedPieces[0]->GetGroupNumber(), 0);
  EXPECT_EQ(g_markerFile.CanUndo(), couldUndo);
  EXPECT_FALSE(select.IsDone());
}

TEST_F(CmdSelectPieceTest, AShiftRectangleSelectsThePiecesItMeets) {
  CCmdPartSelect select;
  const CBoundBox box = bedPieces[0]->GetBoundingBox();
  const CPoint a = WorldToDevice(&raster.painter, FPoint{box.xmin + 0.5f, box.ymin + 0.5f});
  const CPoint b = WorldToDevice(&raster.painter, FPoint{box.xmax - 0.5f, box.ymax - 0.5f});
  {
    // Shift matters at the press that starts the rectangle; the later events come without it.
    HeldKey shift(VK_SHIFT);
    Send(select, EV_LDOWN, a);
  }
  ASSERT_NE(dynamic_cast<markertools::CCmdDrag*>(select.GetSubTool()), nullptr);
  // The release on the starting corner leaves the rectangle open. It is closed by the click at the
  // opposite corner, after which the sub-tool is gone but the selection tool runs on.
  Send(select, EV_LUP, a);
  Send(select, EV_MOVE, b);
  Send(select, EV_MOVE, b);
  Send(select, EV_LDOWN, b);
  Send(select, EV_LUP, b);
  EXPECT_EQ(select.GetSubTool(), nullptr);
  EXPECT_FALSE(select.IsDone());
  EXPECT_TRUE(select.Selection().Contains(bedPieces[0]));
  // Every piece it found meets the rectangle.
  for (int i = 0; i < select.Selection().GetCount(); ++i) {
    const CBoundBox got = select.Selection().GetAt(i)->GetBoundingBox();
    // Two boxes meet when they overlap on both axes: against 10 to 50, a piece from 48 to 90 does
    // and one from 51 to 90 does not. The piece's full box is used, half a unit larger on each
    // side than the drawn rectangle, which leaves room for rounding to pixels.
    EXPECT_TRUE(got.xmin <= box.xmax && got.xmax >= box.xmin && got.ymin <= box.ymax && got.ymax >= box.ymin);
  }
}

TEST_F(CmdSelectPieceTest, TheParentStartsTheSelectionAndTakesItBack) {
  markertools::CCmdMarkPart parent;
  parent.Selection().Add(bedPieces[0]);
  ASSERT_EQ(parent.StartPartSelect(), 1);
  auto* select = dynamic_cast<CCmdPartSelect*>(parent.GetSubTool());
  ASSERT_NE(select, nullptr);
  EXPECT_TRUE(select->Selection().Contains(bedPieces[0]));
  select->Selection().Add(bedPieces[1]);
  // The parent takes over the sub-tool's selection, including the piece added meanwhile, and drops
  // the sub-tool; the select pointer must not be used after this.
  EXPECT_EQ(parent.EndPartSelect(), 1);
  EXPECT_EQ(parent.GetSubTool(), nullptr);
  EXPECT_EQ(parent.Selection().GetCount(), 2);
  // Ending with no sub-tool running is harmless and reports 0.
  EXPECT_EQ(parent.EndPartSelect(), 0);
  // Without a maker no sub-tool is made and the running one stays.
  SetMarkerToolMaker(nullptr);
  parent.SetSubTool(std::make_unique<markertools::CCmdDrag>());
  CCmdList* running = parent.GetSubTool();
  EXPECT_EQ(parent.StartPartSelect(), 0);
  EXPECT_EQ(parent.GetSubTool(), running);
}

TEST_F(CmdSelectPieceTest, DeleteOverAnEmptySpotChangesNothing) {
  const std::string before = MarkerBytes();
  const bool couldUndo = g_markerFile.CanUndo();
  CCmdPartSelect tool;
  const CPoint empty = WorldToDevice(&raster.painter, FPoint{990, 115});
  // Checks the assumption that this spot is free, so a changed sample marker fails here and not in
  // a puzzling way below.
  ASSERT_EQ(nesting::FindPieceAtPoint(DeviceToWorld(&raster.painter, empty), *layer, 1), nullptr);
  // The result is 1 although nothing was there, the same as for a removed piece, so it cannot tell
  // a caller whether a piece came off.
  EXPECT_EQ(tool.UnplacePieceAt(&raster.painter, empty), 1);
  tool.UnplaceSelection(&raster.painter);  // nothing selected
  EXPECT_TRUE(MarkerBytes() == before);
  EXPECT_EQ(g_markerFile.CanUndo(), couldUndo);
}

TEST_F(CmdSelectPieceTest, PiecesTakenOffComeBackWithOneUndo) {
  // The array is wrapped in a struct so that the lambda can return it by value.
  struct Counts {
    int32_t slots[CStylePiece::kSlots];
  };
  auto countsOf = [&](CPlacedPiece* p) {
    Counts c{};
    p->GetStylePiece()->GetLayerPlacedCounts(1, c.slots);
    return c;
  };
  std::vector<Counts> before;
  for (int i = 0; i < 3; ++i) before.push_back(countsOf(bedPieces[static_cast<size_t>(i)]));
  // The program's undo recounts the statistics the file keeps; so does this test.
  auto undo = [&] {
    g_markerFile.Undo();
    layer->Beds().RecalcStatistics();
  };
  layer->Beds().RecalcStatistics();
  const std::string bytes = MarkerBytes();

  CCmdPartSelect select;
  for (int i = 0; i < 3; ++i) select.Selection().Add(bedPieces[static_cast<size_t>(i)]);
  // Delete takes the selection off the fabric and ends the sub-tool.
  EXPECT_EQ(select.HandleEvent(&raster.painter, EV_KEY, VK_DELETE, 0, 0), 0);
  EXPECT_TRUE(select.IsDone());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bedPieces[static_cast<size_t>(i)]->GetBedNumber(), 0);
  // Each style piece counts its copies off the fabric.
  for (int i = 0; i < 3; ++i) {
    CPlacedPiece* p = bedPieces[static_cast<size_t>(i)];
    int32_t sum = 0, was = 0;
    for (int k = 0; k < CStylePiece::kSlots; ++k) {
      sum += countsOf(p).slots[k];
      was += before[static_cast<size_t>(i)].slots[k];
    }
    // Compares with less-than and not with minus one, because the three pieces may share a style
    // piece: with two copies of the same one its sum falls by two.
    EXPECT_LT(sum, was);
  }
  undo();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bedPieces[static_cast<size_t>(i)]->GetBedNumber(), 1);
    const Counts now = countsOf(bedPieces[static_cast<size_t>(i)]);
    // Slot by slot, since an equal sum could hide a count that came back in the wrong slot.
    for (int k = 0; k < CStylePiece::kSlots; ++k) EXPECT_EQ(now.slots[k], before[static_cast<size_t>(i)].slots[k]);
  }
  EXPECT_TRUE(MarkerBytes() == bytes);

  // The piece under the pointer alone, also one step.
  CCmdPartSelect other;
  // This tool has an empty selection, so the piece is found from the point alone. At can hit it
  // because the undo has put it back on the bed.
  EXPECT_EQ(other.UnplacePieceAt(&raster.painter, At(bedPieces[1])), 1);
  EXPECT_EQ(bedPieces[1]->GetBedNumber(), 0);
  EXPECT_EQ(bedPieces[0]->GetBedNumber(), 1);
  undo();
  EXPECT_TRUE(MarkerBytes() == bytes);
}

}  // namespace
