// The marker view's tool stack: delivery down the sub-tool chain, the push rules, the
// pops after an event with the default tool kept at the bottom, the key table in
// front of typed characters, the pre-checks of the views, and moving a selection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "marker/LayerParts.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "markerviews/MarkCmdStack.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/ui/Display.h"
#include "testkit/MarkerSamples.h"

namespace {

using Log = std::vector<std::string>;

// A tool that writes what reaches it into a log and does what a test tells it: take
// a state on an event kind, finish on one, start a sub-tool on one.
class ProbeTool : public CCmdAppList {
 public:
  ProbeTool(const char* name, int needs, int holds, Log* log, bool* deleted = nullptr)
      : m_needs(needs), m_log(log), m_deleted(deleted) {
    m_name = name;
    m_ownFlags = holds;
  }
  ~ProbeTool() override {
    if (m_deleted) *m_deleted = true;
  }
  int GetNeedFlags() const override { return m_needs; }
  void Suspend(CDevicePainter* ctx) override {
    Note("suspend");
    CCmdAppList::Suspend(ctx);
  }
  void Abort(CDevicePainter* ctx) override {
    Note("abort");
    CCmdAppList::Abort(ctx);
  }
  void Resume(CDevicePainter* ctx) override {
    Note("resume");
    CCmdAppList::Resume(ctx);
  }
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override {
    Note("event " + std::to_string(kind) + " " + std::to_string(value) + " " + std::to_string(x) + "," +
         std::to_string(y));
    if (kind == busyOn) m_state = 1;
    if (kind == finishOn) Finish(ctx);
    if (kind == subOn && startSub) SetSubTool(std::move(startSub));
    return 1;
  }
  int busyOn = -1, finishOn = -1, subOn = -1;
  std::unique_ptr<CCmdList> startSub;

 private:
  void Note(const std::string& what) {
    if (m_log) m_log->push_back(std::string(m_name) + " " + what);
  }
  int m_needs;
  Log* m_log;
  bool* m_deleted;
};

// Default tools named as the real one, needing and holding 24, logged.
class ProbeMaker : public CMarkerToolMaker {
 public:
  explicit ProbeMaker(Log* log) : m_log(log) {}
  std::unique_ptr<CCmdList> MakeMarkTool() override {
    ++made;
    return std::make_unique<ProbeTool>("CCmdMarkPart", 24, 24, m_log);
  }
  std::unique_ptr<CCmdList> MakeZoomTool() override {
    ++zooms;
    return std::make_unique<ProbeTool>("CCmdZoom", 4, 36, m_log);
  }
  int made = 0, zooms = 0;

 private:
  Log* m_log;
};

class ToolStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_FALSE(MarkerText(CCmdStack::kRefusedText).IsEmpty());
    ASSERT_FALSE(MarkerText(CMarkCmdStack::kExclusiveRefusedText).IsEmpty());
    ASSERT_FALSE(MarkerText(CMarkCmdStack::kLayerRefusedText).IsEmpty());
  }
  void TearDown() override { g_markerFile.Reset(); }
  ProbeTool* Default() { return static_cast<ProbeTool*>(stack.GetTool(0)); }
  std::unique_ptr<ProbeTool> Tool(const char* name, int needs, int holds, bool* deleted = nullptr) {
    return std::make_unique<ProbeTool>(name, needs, holds, &log, deleted);
  }
  Log log;
  ProbeMaker maker{&log};
  CMarkCmdStack stack{maker};
};

TEST_F(ToolStackTest, PushRules) {
  struct Row {
    const char* what;
    bool defaultBusy;
    const char* name;
    int needs;
    bool pushed;
    int count;           // tools afterwards
    bool defaultFresh;   // the default tool was replaced by a new one
    const char* shown;   // refusal text number, or none
    Log logged;
  };
  const Row rows[] = {
      {"needs 16 over the idle default", false, "CCmdPartSelect", 16, true, 2, false, nullptr,
       {"CCmdMarkPart suspend"}},
      {"needs 16 over the busy default", true, "CCmdPartSelect", 16, false, 1, false, "40903", {}},
      {"same name over the idle default", false, "CCmdMarkPart", 24, true, 1, true, nullptr, {}},
      {"same name over the busy default", true, "CCmdMarkPart", 24, false, 1, false, "40903", {}},
      {"exclusive bit over the busy default", true, "CCmdExclusive", 2, true, 2, true, nullptr,
       {"CCmdMarkPart abort"}},
      {"default needs of all bits", true, "CCmdAll", -1, true, 2, true, nullptr, {"CCmdMarkPart abort"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Log tlog;
    ProbeMaker m(&tlog);
    CMarkCmdStack s(m);
    ProbeTool* first = static_cast<ProbeTool*>(s.GetTool(0));
    if (row.defaultBusy) {
      first->busyOn = EV_LDOWN;
      s.OnLButtonDown(nullptr, 0, 5, 5);
      ASSERT_EQ(first->GetFlags(), 24);
      tlog.clear();
    }
    bool deleted = false;
    auto tool = std::make_unique<ProbeTool>(row.name, row.needs, 0, &tlog, &deleted);
    CCmdList* raw = tool.get();
    EXPECT_EQ(s.Push(nullptr, std::move(tool)), row.pushed);
    EXPECT_EQ(s.GetCount(), row.count);
    EXPECT_EQ(deleted, !row.pushed);
    if (row.pushed) EXPECT_EQ(s.Top(), raw);
    if (row.count > 1) EXPECT_EQ(s.GetTool(0) != first, row.defaultFresh);
    EXPECT_EQ(std::string(s.GetLastMessage()), row.shown ? std::string(MarkerText(std::atoi(row.shown))) : "");
    EXPECT_EQ(tlog, row.logged);
  }
}

TEST_F(ToolStackTest, AFourthToolIsRefusedAndDeleted) {
  ASSERT_TRUE(stack.Push(nullptr, Tool("A", 1, 1)));
  ASSERT_TRUE(stack.Push(nullptr, Tool("B", 2 << 4, 0)));
  bool deleted = false;
  EXPECT_FALSE(stack.Push(nullptr, Tool("C", 64, 0, &deleted)));
  EXPECT_TRUE(deleted);
  EXPECT_EQ(stack.GetCount(), 3);
  EXPECT_EQ(stack.GetLastMessage(), MarkerText(40903));
}

TEST_F(ToolStackTest, DeliveryDownTheSubToolChain) {
  // A sub-tool started by an event gets that event at once.
  Default()->busyOn = EV_LDOWN;
  auto sub = Tool("Sub", 0, 0);
  ProbeTool* subRaw = sub.get();
  sub->finishOn = EV_LUP;
  Default()->startSub = std::move(sub);
  Default()->subOn = EV_LDOWN;
  stack.OnLButtonDown(nullptr, 1, 10, 20);
  EXPECT_EQ(log, (Log{"CCmdMarkPart event 3 1 10,20", "Sub event 3 1 10,20"}));
  // An event for a running sub-tool goes to it alone; the one that ends it reaches
  // the parent afterwards.
  log.clear();
  stack.OnMouseMove(nullptr, 0, 11, 21);
  stack.OnLButtonUp(nullptr, 0, 12, 22);
  EXPECT_EQ(log, (Log{"Sub event 0 0 11,21", "Sub event 4 0 12,22", "CCmdMarkPart event 4 0 12,22"}));
  EXPECT_TRUE(subRaw->IsDone());
  // A finished sub-tool leaves the events to its parent.
  log.clear();
  stack.OnMouseMove(nullptr, 0, 13, 23);
  EXPECT_EQ(log, (Log{"CCmdMarkPart event 0 0 13,23"}));
  // A tool back at state 0 loses a leftover sub-tool before it sees the event.
  Default()->SetSubTool(Tool("Leftover", 0, 0));
  Default()->SetState(0);
  log.clear();
  stack.OnMouseMove(nullptr, 0, 14, 24);
  EXPECT_EQ(Default()->GetSubTool(), nullptr);
  EXPECT_EQ(log, (Log{"CCmdMarkPart event 0 0 14,24"}));
}

TEST_F(ToolStackTest, KeysCarryTheLastPointAndTheDefaultToolIsKept) {
  stack.OnKeyDown(nullptr, 46);
  stack.OnMouseMove(nullptr, 0, 30, 40);
  stack.OnKeyDown(nullptr, 46);
  EXPECT_EQ(log, (Log{"CCmdMarkPart event 7 46 -100,-100", "CCmdMarkPart event 0 0 30,40",
                      "CCmdMarkPart event 7 46 30,40"}));
  // The default tool finishing alone is replaced by a fresh one.
  ProbeTool* first = Default();
  first->finishOn = EV_LUP;
  stack.OnLButtonUp(nullptr, 0, 1, 1);
  ASSERT_EQ(stack.GetCount(), 1);
  EXPECT_NE(Default(), first);
  EXPECT_EQ(maker.made, 2);
  // A finished tool above it is popped and the default tool resumed.
  auto top = Tool("Top", 1, 1);
  top->finishOn = EV_LUP;
  ASSERT_TRUE(stack.Push(nullptr, std::move(top)));
  log.clear();
  stack.OnLButtonUp(nullptr, 0, 2, 2);
  EXPECT_EQ(stack.GetCount(), 1);
  EXPECT_EQ(log, (Log{"Top event 4 0 2,2", "CCmdMarkPart resume"}));
}

TEST_F(ToolStackTest, TypedCharactersPassTheKeyTable) {
  // The workspace's default keys: Tab centres (swallowed in the main view), Enter
  // does nothing, Z zooms, other letters reach the tools raised to upper case.
  g_markerWorkspace.SetMainView(nullptr);
  stack.OnChar(nullptr, '\t', 0);
  stack.OnChar(nullptr, '\r', 0);
  stack.OnChar(nullptr, 'q', 0);
  EXPECT_EQ(log, (Log{"CCmdMarkPart event 8 81 -100,-100"}));
  stack.OnChar(nullptr, 'z', 0);
  EXPECT_EQ(maker.zooms, 1);
  ASSERT_EQ(stack.GetCount(), 2);
  EXPECT_TRUE(stack.Top()->IsNamed("ccmdzoom"));
  EXPECT_FALSE(stack.IsIdleMarkTool());
}

TEST_F(ToolStackTest, PreChecks) {
  // Command flags against the busy default tool (24), and 128 on both sides.
  Default()->busyOn = EV_LDOWN;
  stack.OnLButtonDown(nullptr, 0, 0, 0);
  EXPECT_TRUE(stack.CheckFlags(1));
  EXPECT_FALSE(stack.CheckFlags(8));
  EXPECT_EQ(stack.GetLastMessage(), MarkerText(40903));
  auto holder = Tool("Holder", 1, 128 | 1);
  holder->busyOn = EV_LDOWN;
  ASSERT_TRUE(stack.Push(nullptr, std::move(holder)));
  stack.OnLButtonDown(nullptr, 0, 0, 0);
  EXPECT_FALSE(stack.CheckFlags(128));
  EXPECT_EQ(stack.GetLastMessage(), MarkerText(40910));
  // An exclusive command aborts every running tool and leaves a fresh default.
  log.clear();
  EXPECT_TRUE(stack.CheckFlags(2));
  EXPECT_EQ(log, (Log{"CCmdMarkPart abort", "Holder abort"}));
  EXPECT_EQ(stack.GetCount(), 1);
  EXPECT_TRUE(stack.IsIdleMarkTool());

  // The layer check: without a layer silently refused; plaid matching to pieces on a
  // layer with placement rules refused with its text.
  struct Row {
    bool matchToPiece;
    uint8_t rules;
    bool ok;
  };
  BuildSampleMarker(g_markerFile);
  g_markerFile.SetCurrentLayerNumber(1);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  ASSERT_NE(layer, nullptr);
  for (const Row& row : {Row{true, 1, false}, Row{false, 1, true}, Row{true, 0, true}}) {
    SCOPED_TRACE(testing::Message() << row.matchToPiece << " " << int(row.rules));
    g_markerWorkspace.SetMatchToPiece(row.matchToPiece);
    layer->GetRules().SetFlag(row.rules);
    CMarkCmdStack s(maker);
    EXPECT_EQ(s.CheckLayer(), row.ok);
    EXPECT_EQ(s.GetLastMessage(), row.ok ? CString() : MarkerText(40901));
  }
  g_markerWorkspace.SetMatchToPiece(false);
}

TEST_F(ToolStackTest, MoveSelectionPutsOnePiecesGrainCentreOnTheTarget) {
  BuildSampleMarker(g_markerFile);
  g_markerFile.SetCurrentLayerNumber(1);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  ASSERT_NE(layer, nullptr);
  ASSERT_GE(layer->GetPieceCount(), 2);
  CPlacedPiece* a = layer->GetPieces().GetAt(0);
  CPlacedPiece* b = layer->GetPieces().GetAt(1);
  ProbeTool tool("T", 0, 0, nullptr);
  tool.Selection().Add(a);
  tool.MoveSelection(nullptr, FPoint{-500, -500}, FPoint{40, 50});
  FPoint centre{};
  a->GetGrainLineCenter(&centre);
  EXPECT_NEAR(centre.x, 40, 1e-3);
  EXPECT_NEAR(centre.y, 50, 1e-3);
  // Several pieces move by to - from, each keeping its place among the others.
  FPoint ca{}, cb{};
  a->GetGrainLineCenter(&ca);
  b->GetGrainLineCenter(&cb);
  tool.Selection().Add(b);
  tool.MoveSelection(nullptr, FPoint{10, 10}, FPoint{13, 6});
  FPoint na{}, nb{};
  a->GetGrainLineCenter(&na);
  b->GetGrainLineCenter(&nb);
  EXPECT_NEAR(na.x - ca.x, 3, 1e-3);
  EXPECT_NEAR(nb.y - cb.y, -4, 1e-3);
  layer->CancelPending();
}

}  // namespace
