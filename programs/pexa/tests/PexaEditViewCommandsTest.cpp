// The commands that change the current layer directly (retracting, the fabric width
// cut, deleting every length mark), each one undo step whose undo gives the marker's
// saved bytes back; the view commands; the help; and every command of the tables run
// once from its id through the command driver.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "marker/LayerAction.h"
#include "marker/LayerBeds.h"
#include "marker/LayerParts.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerAction.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerviews/MarkCmdStack.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/tests/MarkerCommandDriver.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "shell/ProgramHelp.h"
#include "shell/ViewTool.h"

namespace vk_pexa_test {
namespace {

using Reach = pexa::CMainFrame::Reach;

class EditViewCommandsTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartOnSampleMarker());
    // The pieces know their style pieces, as a loaded marker's do.
    GetMarkerFile()->LinkPieces();
    m_driver = std::make_unique<CMarkerCommandDriver>(*Frame());
  }
  void TearDown() override {
    m_driver.reset();
    PexaTest::TearDown();
  }
  std::string Bytes() { return CMarkerCommandDriver::MarkerBytes(m_private / "marker.pxm"); }
  CMarkerLayer* Layer() { return GetCurrentMarkerLayer(); }
  // The pieces on a bed of the layer.
  std::vector<CPlacedPiece*> OnBeds() {
    CPlacedPieceList list;
    CLayerQueries(*Layer()).SelectPieces(CPlacedPiece::kCritOnBed, 1, list, 1);
    std::vector<CPlacedPiece*> out;
    for (int i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i));
    return out;
  }
  // The actions of the last committed step of the layer: its type and piece.
  std::vector<CMarkerAction*> LastStep() {
    const CActionArray& history = Layer()->GetHistory();
    std::vector<CMarkerAction*> out;
    for (INT_PTR i = 0; i < history.GetSize(); ++i) out.push_back(history.GetActionAt(i));
    return out;
  }
  // Runs the command as one undo step; its undo must give the bytes back.
  void ExpectOneUndoStep(UINT id, const std::string& before) {
    ASSERT_TRUE(GetMarkerFile()->CanUndo()) << id << " committed nothing";
    m_driver->Run(21008);
    EXPECT_TRUE(Bytes() == before) << "undo of " << id << " did not give the marker back";
    EXPECT_FALSE(GetMarkerFile()->CanUndo()) << id << " took more than one step";
  }

  std::unique_ptr<CMarkerCommandDriver> m_driver;
};

TEST_F(EditViewCommandsTest, RetractingTakesEachPieceOffOnceAndIsOneUndoStep) {
  // A piece waiting beside the fabric, on bed 1 above the width.
  CMarkerLayer* layer = Layer();
  std::vector<CPlacedPiece*> start = OnBeds();
  ASSERT_GE(start.size(), 3u);
  ASSERT_TRUE(pexa::RunLayerStep(*layer, [&](CMarkerLayer& l) {
    return l.RecordPieceAction(start.back(), std::make_unique<CPieceTransformAction>(0.0f, l.GetWidth() + 50.0f)) == 0;
  }));
  CPlacedPiece* waiting = start.back();
  GetMarkerFile()->ClearAllHistory();
  const std::string before = Bytes();

  const struct {
    UINT command;
    const char* what;
  } rows[] = {{21010, "all"}, {21011, "placed"}, {21012, "waiting"}, {21013, "the shown bed"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    GetMarkerFile()->ClearAllHistory();  // the step read below is the only one
    const std::vector<CPlacedPiece*> on = OnBeds();
    std::set<CPlacedPiece*> expected;
    for (CPlacedPiece* p : on) {
      const bool inside = CLayerQueries(*layer).IsInBand(*p);
      const bool onShown = p->GetBedNumber() == GetMarkerWorkspace()->GetMainBed();
      if (row.command == 21010 || (row.command == 21011 && inside) || (row.command == 21012 && !inside) ||
          (row.command == 21013 && inside && onShown))
        expected.insert(p);
    }
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(m_driver->Run(row.command), Reach::kEntry);
    std::map<CPlacedPiece*, int> retracted;
    int counts = 0;
    for (CMarkerAction* a : LastStep()) {
      if (a->GetType() == MarkerActionTypes::kPieceReturn) ++retracted[static_cast<CPieceAction*>(a)->GetTarget()];
      if (a->GetType() == MarkerActionTypes::kStylePieceAddPlaced) ++counts;
    }
    EXPECT_EQ(retracted.size(), expected.size());
    for (CPlacedPiece* p : expected) {
      EXPECT_EQ(retracted[p], 1) << "a piece retracted " << retracted[p] << " times";
      EXPECT_EQ(p->GetBedNumber(), 0);
    }
    EXPECT_EQ(counts, static_cast<int>(expected.size())) << "each retracted piece counts one fewer placed";
    if (row.command == 21011 || row.command == 21013) EXPECT_NE(waiting->GetBedNumber(), 0);
    ExpectOneUndoStep(row.command, before);
  }
}

TEST_F(EditViewCommandsTest, RetractingWithNothingToTakeCommitsNothing) {
  m_driver->Run(21010);
  GetMarkerFile()->ClearAllHistory();
  for (UINT id : {21010u, 21011u, 21012u, 21013u, 21036u, 21085u}) {
    if (id == 21085u) continue;  // the marks are still there
    m_driver->Run(id);
    EXPECT_FALSE(GetMarkerFile()->CanUndo()) << id;
  }
}

TEST_F(EditViewCommandsTest, TheFabricWidthIsCutToTheHighestPieceOfTheShownBed) {
  CMarkerLayer* layer = Layer();
  const std::string before = Bytes();
  CPlacedPieceList inside, outside;
  CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, GetMarkerWorkspace()->GetMainBed());
  ASSERT_GT(inside.GetCount(), 0);
  float top = 0;
  for (int i = 0; i < inside.GetCount(); ++i) top = std::max(top, inside.GetAt(i)->GetBoundingBox().ymax);
  const float length = layer->GetLength();
  ASSERT_LT(top, layer->GetWidth());
  m_driver->Run(21036);
  EXPECT_FLOAT_EQ(layer->GetWidth(), top);
  EXPECT_FLOAT_EQ(layer->GetLength(), length);
  ExpectOneUndoStep(21036, before);
}

TEST_F(EditViewCommandsTest, DeletingEveryLengthMarkRecordsTheLastFirst) {
  CMarkerLayer* layer = Layer();
  while (layer->GetLengthMarkCount() < 3) {
    auto mark = std::make_unique<CLengthMark>();
    mark->m_position = 100.0f * static_cast<float>(layer->GetLengthMarkCount() + 1);
    mark->m_kind = 1;
    layer->GetLengthMarks().Insert(-1, std::move(mark));
  }
  ASSERT_EQ(layer->GetLengthMarkCount(), 3);
  const std::string before = Bytes();
  m_driver->Run(21085);
  std::vector<int32_t> indexes;
  for (CMarkerAction* a : LastStep())
    if (auto* d = dynamic_cast<CDeleteLengthMarkAction*>(a)) indexes.push_back(d->m_index);
  EXPECT_EQ(indexes, (std::vector<int32_t>{3, 2, 1}));
  EXPECT_EQ(layer->GetLengthMarkCount(), 0);
  ExpectOneUndoStep(21085, before);
  m_driver->Run(21085);
  GetMarkerFile()->ClearAllHistory();
  m_driver->Run(21085);  // none left: nothing recorded
  EXPECT_FALSE(GetMarkerFile()->CanUndo());
}

TEST_F(EditViewCommandsTest, TheViewCommandsZoomAndWalkTheViewHistory) {
  CPexaView* view = View();
  view->ZoomToFit(1);
  auto shown = [view] {
    const WorldRect& w = view->GetPainterObject()->GetWorldWindow();
    return CBoundBox(w.x0, w.y0, w.x1, w.y1);
  };
  const CBoundBox fitted = shown();
  m_driver->Run(21016);  // zoom out at once
  const CBoundBox out = shown();
  EXPECT_GT(out.xmax - out.xmin, fitted.xmax - fitted.xmin);
  m_driver->Run(21019);  // previous view
  EXPECT_FLOAT_EQ(shown().xmax - shown().xmin, fitted.xmax - fitted.xmin);
  m_driver->Run(21090);  // next view
  EXPECT_FLOAT_EQ(shown().xmax - shown().xmin, out.xmax - out.xmin);
  m_driver->Run(21015);  // zoom in waits for a rectangle
  ASSERT_NE(view->GetViewTool(), nullptr);
  m_driver->Run(21018);  // by length: the used length
  EXPECT_EQ(view->GetViewTool(), nullptr);
  const CBoundBox byLength = shown();
  EXPECT_GE(byLength.xmax, GetCurrentMarkerLayer()->Beds().GetUsedLength());
  view->SetWorldWindow(CBoundBox(0, 0, 5, 5));
  m_driver->Run(21017);  // by width
  const CBoundBox byWidth = shown();
  EXPECT_LE(byWidth.ymin, 0.0f);
  EXPECT_GE(byWidth.ymax, GetCurrentMarkerLayer()->GetWidth());
  EXPECT_EQ(m_driver->Run(21020), Reach::kEntry);
}

void WriteRecorder(const fs::path& file, const fs::path& out) {
  std::ofstream(file, std::ios::binary) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                                        << out.string() << ".part'\nmv '" << out.string() << ".part' '"
                                        << out.string() << "'\n";
  chmod(file.c_str(), 0755);
}

std::string WaitFor(const fs::path& file) {
  for (int i = 0; i < 500 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return ReadAll(file);
}

TEST_F(EditViewCommandsTest, HelpOpensTheProgramFoldersFileTheForumAndSaysWhatIsMissing) {
  fs::create_directories(m_private / "bin");
  WriteRecorder(fs::path(m_private / "bin") / kDesktopOpener, m_private / "opened");
  ScopedEnv path("PATH", (m_private / "bin") + ":/usr/bin:/bin");
  std::ofstream(m_folder / "Help.html") << "<html></html>";
  MessageBoxHook::Reset();
  m_driver->Run(22951);
  EXPECT_EQ(WaitFor(m_private / "opened"), m_folder / "Help.html" + "\n");
  fs::remove(m_private / "opened");
  m_driver->Run(22953);
  EXPECT_EQ(WaitFor(m_private / "opened"), std::string(ForumPageAddress()) + "\n");
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
  m_driver->Run(22952);  // no help program in the folder
  fs::remove(m_folder / "Help.html");
  m_driver->Run(22951);
  ASSERT_EQ(m_driver->MessageBoxes().size(), 2u);
  EXPECT_NE(m_driver->MessageBoxes()[0].find("the help program is not installed"), std::string::npos);
  EXPECT_NE(m_driver->MessageBoxes()[1].find("Help.html is missing"), std::string::npos);
  EXPECT_NE(m_driver->MessageBoxes()[1].find("the marker program"), std::string::npos);
}

// Every command with a body runs once from its id on the sample marker, its dialogs
// cancelled; one that changes the layer does so in one undo step whose undo gives the
// marker back. Tools a command starts are ended before the next.
TEST_F(EditViewCommandsTest, EveryCommandOfTheTablesRunsOnceFromItsId) {
  m_driver->CancelUnansweredDialogs();
  fs::create_directories(m_private / "bin");
  WriteRecorder(fs::path(m_private / "bin") / kDesktopOpener, m_private / "opened");
  ScopedEnv path("PATH", (m_private / "bin") + ":/usr/bin:/bin");
  // Commands that end or replace the marker are not run here: undo cannot give back
  // what they throw away by design.
  const std::set<UINT> replacing = {21001, 21002, 21089};
  std::vector<UINT> ids;
  for (const pexa::CommandRow& row : pexa::CommandRows()) ids.push_back(row.id);
  int ran = 0;
  for (UINT id : ids) {
    if (!pexa::HasCommandBody(id) || replacing.count(id) != 0 || id == 21008 || id == 21009) continue;
    SCOPED_TRACE(id);
    LaySampleMarker();
    // The marker was replaced behind the program's back: the part table and the
    // waiting view let go of the old style pieces, as after any marker the program opens.
    Frame()->RefreshPartTable();
    Frame()->ResetPartTable();
    GetMarkerFile()->LinkPieces();
    View()->SetBed(1);
    const std::string before = Bytes();
    ASSERT_EQ(m_driver->Run(id), Reach::kEntry);
    ++ran;
    if (auto* stack = dynamic_cast<CMarkCmdStack*>(View()->GetToolStack())) stack->Reset();
    View()->SetViewTool(nullptr);
    CMarkerCommandDriver::Pump();
    if (GetCurrentMarkerLayer() != nullptr && GetMarkerFile()->CanUndo()) {
      m_driver->Run(21008);
      EXPECT_TRUE(Bytes() == before) << "undo did not give the marker back";
      EXPECT_FALSE(GetMarkerFile()->CanUndo()) << "more than one undo step";
    }
  }
  EXPECT_GT(ran, 0);
}

}  // namespace
}  // namespace vk_pexa_test
