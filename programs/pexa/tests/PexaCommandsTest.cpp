// The marker program's dispatcher and its one undo way, and the main view's
// services, input and navigation, headless with a recording tool stack in the view's
// slot.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPieceList.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerViewTools.h"
#include "markerviews/PexaDoc.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "testkit/MarkerSamples.h"
#include "testkit/RecordingToolStack.h"

namespace {

using namespace vk_pexa_test;
using Reach = pexa::CMainFrame::Reach;

// Drives the frame's commands and the main view's input against the sample marker, with a
// recording tool stack in place of real tools. Marker changes are judged by the bytes of the saved
// file, and zooms and pans by the painter's world window and the view document's own history,
// which is separate from the marker's undo. Pump empties the message queue and offers each message
// to the application first, so accelerators work as in the running program; tests that post input
// call it before they look at the result.
void Pump() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (AfxGetApp() != nullptr && AfxGetApp()->PreTranslateMessage(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

// The stack is a member of the fixture and the view only points to it, so a test may change its
// answers or read its records at any time while the view uses it.
class PexaMarkerTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartPexa());
    View()->SetToolStack(&m_stack);
  }
  void TearDown() override {
    // The view can be missing when SetUp stopped early. The slot is emptied before the base class
    // closes the program, so that the closing view cannot call into the stack.
    if (View() != nullptr) View()->SetToolStack(nullptr);
    PexaTest::TearDown();
  }
  // The sample marker, its first layer current.
  CMarkerLayer* LoadSample() {
    BuildSampleMarker(*GetMarkerFile());
    GetMarkerFile()->SetCurrentLayerNumber(1);
    // The figures as every step leaves them, so that bytes compare across steps.
    GetCurrentMarkerLayer()->Beds().RecalcStatistics();
    return GetCurrentMarkerLayer();
  }
  // A failed save is reported but does not stop the test, which then compares whatever the file
  // holds.
  std::string MarkerBytes() {
    const std::string path = m_private / "marker.pxm";
    EXPECT_EQ(GetMarkerFile()->SaveFile(path.c_str()), 0);
    return ReadAll(path);
  }
  // One undo step on the layer: the first placed piece moved to bed 3.
  void ChangeOnePiece(CMarkerLayer* layer) {
    CPlacedPieceList pieces;
    CLayerQueries(*layer).SelectPieces(0, 0, pieces, 0);
    // A failure here leaves only this helper, not the calling test, so a caller that depends on
    // the change has to check that the bytes differ.
    ASSERT_GT(pieces.GetCount(), 0);
    CPlacedPiece* piece = pieces.GetAt(0);
    // The callback's result decides the step: true keeps it as one undo step, false takes it back.
    // RecordPieceAction reports success as 0, hence the comparison.
    ASSERT_TRUE(pexa::RunLayerStep(*layer, [piece](CMarkerLayer& l) {
      return l.RecordPieceAction(piece, std::make_unique<CPieceBedAction>(3)) == 0;
    }));
  }

  CRecordingToolStack m_stack;
};

TEST_F(PexaMarkerTest, IdsOutsideTheTablesAndTheGapsChangeNothing) {
  LoadSample();
  const std::string before = MarkerBytes();
  // The list holds the ids next to both ends of the two ranges (21000 and 21094, 22950 and 22965),
  // the five gaps inside the first range, and some ids further away.
  const UINT ids[] = {21000, 21043, 21044, 21074, 21079, 21087, 21094, 22000, 22950, 22965, 24999};
  for (UINT id : ids) {
    EXPECT_EQ(Frame()->DispatchMarkerCommand(id), Reach::kNothing) << id;
    EXPECT_EQ(pexa::FindCommandRow(id), nullptr) << id;
  }
  EXPECT_TRUE(MarkerBytes() == before);
  // The rows are whole: every other id of the two ranges has a row.
  int entries = 0;
  for (UINT id = 21001; id <= 21093; ++id) entries += pexa::FindCommandRow(id) != nullptr ? 1 : 0;
  // The range 21001 to 21093 has 93 ids; without the gaps 21043, 21044, 21074, 21079 and 21087
  // there are 88 rows. A row added in a gap or lost elsewhere changes the count.
  EXPECT_EQ(entries, 93 - 5);
  for (UINT id = 22951; id <= 22964; ++id) EXPECT_NE(pexa::FindCommandRow(id), nullptr) << id;
}

TEST(PexaCommandRows, EachRowHasItsOwnIdAndName) {
  std::set<uint32_t> ids;
  std::set<std::string> names;
  for (const pexa::CommandRow& row : pexa::CommandRows()) {
    // The second member of insert's result is false for a value already in the set, so the row
    // that repeats an id or name is the one reported.
    EXPECT_TRUE(ids.insert(row.id).second) << row.id;
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    // Addresses are compared, so the lookup has to return the table's own row and not a copy of
    // it.
    EXPECT_EQ(pexa::FindCommandRow(row.id), &row) << row.name;
  }
}

TEST_F(PexaMarkerTest, WithoutALayerTheLayerCommandsStopAndTheOthersReachTheirEntries) {
  GetMarkerFile()->Reset();
  ASSERT_EQ(GetCurrentMarkerLayer(), nullptr);
  // These commands need a current layer and stop before their entry is reached; the ones in the
  // next loop must run on an empty marker too.
  for (UINT id : {21003u, 21008u, 21009u, 21020u, 22957u, 22963u}) EXPECT_EQ(Frame()->DispatchMarkerCommand(id), Reach::kNoLayer) << id;
  for (UINT id : {21006u, 21007u, 21071u, 21080u, 21086u, 22964u}) EXPECT_EQ(Frame()->DispatchMarkerCommand(id), Reach::kEntry) << id;
}

TEST_F(PexaMarkerTest, BeforeTheMainViewExistsNothingActs) {
  LoadSample();
  // There has to be a step to undo, or unchanged bytes after 21008 would prove nothing.
  ChangeOnePiece(GetCurrentMarkerLayer());
  const std::string changed = MarkerBytes();
  GetMarkerWorkspace()->SetMainView(nullptr);
  EXPECT_EQ(Frame()->DispatchMarkerCommand(21008), Reach::kNothing);
  EXPECT_TRUE(MarkerBytes() == changed);
  // The view was only unregistered, not destroyed; it is registered again so that the teardown
  // finds the program as it was started.
  GetMarkerWorkspace()->SetMainView(View());
}

TEST_F(PexaMarkerTest, AnOptionFlagIsToggledAndWrittenAtOnce) {
  const std::string path = std::string(g_folders.Path(CDataFolders::kPar)) + "/$$PexaRotaLock.par";
  int16_t word = 0;
  EXPECT_EQ(pexa::ToggleOptionFile("PexaRotaLock", word), 1);
  // The file is one 16-bit word with its low byte first. The length 2 is given because the text
  // contains a zero byte, at which a plain C string would end.
  EXPECT_EQ(ReadAll(path), std::string("\x01\x00", 2));
  EXPECT_EQ(pexa::ToggleOptionFile("PexaRotaLock", word), 0);
  EXPECT_EQ(ReadAll(path), std::string("\x00\x00", 2));
}

TEST(PexaTitleTest, TheTitleIsPexaOrPexaAndFourBlanksBeforeThePath) {
  EXPECT_EQ(std::string(pexa::MarkerWindowTitle("")), "Pexa");
  EXPECT_EQ(std::string(pexa::MarkerWindowTitle(nullptr)), "Pexa");
  EXPECT_EQ(std::string(pexa::MarkerWindowTitle("/m/a.pxm")), "Pexa    /m/a.pxm");
}

TEST_F(PexaMarkerTest, UndoAndRedoTakeOneWayFromTheMenuTheKeysAndTheButton) {
  CMarkerLayer* layer = LoadSample();
  const std::string original = MarkerBytes();
  ChangeOnePiece(layer);
  const std::string changed = MarkerBytes();
  // Guards the comparisons below: if the change had not altered the bytes, undo and redo would
  // pass without doing anything.
  ASSERT_NE(changed, original);

  // The menu item and the tool-bar button both send the command to the frame.
  ASSERT_TRUE(GetMarkerFile()->CanUndo());
  Frame()->SendMessage(WM_COMMAND, 21008, 0);
  EXPECT_TRUE(GetMarkerFile()->CanRedo());
  EXPECT_TRUE(MarkerBytes() == original);
  Frame()->SendMessage(WM_COMMAND, 21009, 0);
  EXPECT_TRUE(MarkerBytes() == changed);

  // Ctrl+Z and Ctrl+Y through the frame's accelerators, as a key press over the view.
  UiInput::Key(VK_CONTROL, true);
  // Z has to come before Y, since redo has something to repeat only after an undo.
  for (UINT key : {UINT('Z'), UINT('Y')}) {
    MSG msg{};
    msg.hwnd = View()->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = key;
    // A true result means the message was taken as an accelerator and must not be dispatched again
    // as a plain key.
    EXPECT_TRUE(Frame()->PreTranslateMessage(&msg)) << key;
    Pump();
    EXPECT_TRUE(MarkerBytes() == (key == 'Z' ? original : changed)) << key;
  }
  UiInput::Key(VK_CONTROL, false);

  // Both are enabled only while there is something to take back or again.
  UpdateProbe ui(21009);
  // The loop ended with a redo, so nothing is left to do again and 21009 is off, while the
  // repeated change can be undone and 21008 is on.
  Frame()->OnUpdateMarkerCommand(&ui);
  EXPECT_FALSE(ui.enabled);
  ui.m_nID = 21008;
  Frame()->OnUpdateMarkerCommand(&ui);
  EXPECT_TRUE(ui.enabled);
  // An id of the table's range that names no command is greyed.
  ui.m_nID = 21043;
  Frame()->OnUpdateMarkerCommand(&ui);
  EXPECT_FALSE(ui.enabled);
}

TEST_F(PexaMarkerTest, ARunningToolThatRefusesTheFlagsKeepsTheMarker) {
  CMarkerLayer* layer = LoadSample();
  ChangeOnePiece(layer);
  const std::string changed = MarkerBytes();
  m_stack.flagsOk = false;
  Frame()->DispatchMarkerCommand(21008);
  EXPECT_TRUE(MarkerBytes() == changed);
  // Calling back() on an empty vector is undefined, so the test stops here if the stack was never
  // asked.
  ASSERT_FALSE(m_stack.askedFlags.empty());
  EXPECT_EQ(m_stack.askedFlags.back(), 28);
}

TEST_F(PexaMarkerTest, ARefusedLayerStepLeavesTheLayerAsItWas) {
  CMarkerLayer* layer = LoadSample();
  const std::string before = MarkerBytes();
  CPlacedPieceList pieces;
  CLayerQueries(*layer).SelectPieces(0, 0, pieces, 0);
  CPlacedPiece* piece = pieces.GetAt(0);
  // The action is recorded before the callback returns false, so this covers taking back a change
  // already made, and not just a step that never began.
  EXPECT_FALSE(pexa::RunLayerStep(*layer, [piece](CMarkerLayer& l) {
    l.RecordPieceAction(piece, std::make_unique<CPieceBedAction>(4));
    return false;
  }));
  EXPECT_TRUE(MarkerBytes() == before);
  EXPECT_FALSE(GetMarkerFile()->CanUndo());
}

// ---- the view

TEST_F(PexaMarkerTest, ZoomOutAroundTheWindowStaysRightOfTheMarginAndInsideTheWidth) {
  CMarkerLayer* layer = LoadSample();
  layer->SetWidth(150.0f);
  View()->SetWorldWindow(CBoundBox(0, 0, 30, 30));
  CBoundBox box;
  // The 30 by 30 window grows to 50 by 50. Centred on 15 it would run from -10 to 40 both ways; y
  // stays there, but x is moved right by 8.5 to begin at -1.5 and end at 48.5.
  ASSERT_TRUE(View()->ComputeFitBox(0, &box));
  EXPECT_FLOAT_EQ(box.xmin, -1.5f);
  EXPECT_FLOAT_EQ(box.ymin, -10.0f);
  EXPECT_FLOAT_EQ(box.xmax, 48.5f);
  EXPECT_FLOAT_EQ(box.ymax, 40.0f);
  GetMarkerFile()->Reset();
  EXPECT_FALSE(View()->ComputeFitBox(0, &box));
}

TEST_F(PexaMarkerTest, TheWheelRefusesTheMiddleButtonAndItsLimits) {
  LoadSample();
  CPexaView* view = View();
  CRect client;
  view->GetClientRect(&client);
  CDocCommandHistory& history = view->GetPexaDoc()->GetCommandHistory();
  const int cx = client.Width() / 2, cy = client.Height() / 2;
  view->SetWorldWindow(CBoundBox(0, 0, 200, 100));
  // An accepted wheel turn adds one entry to the view's history and a refused one adds none, so
  // the count shows whether the view was changed.
  const int before = history.GetUndoCount();
  EXPECT_FALSE(view->WheelZoom(MK_MBUTTON, 120, cx, cy));
  EXPECT_EQ(history.GetUndoCount(), before);
  EXPECT_TRUE(view->WheelZoom(0, 120, cx, cy));
  EXPECT_EQ(history.GetUndoCount(), before + 1);
  // A window less than 0.1 high zooms in no further.
  view->SetWorldWindow(CBoundBox(0, 0, 0.1f, 0.05f));
  EXPECT_FALSE(view->WheelZoom(0, 120, cx, cy));
  // The extent already 50 pixels wide or less zooms out no further.
  view->SetWorldWindow(CBoundBox(0, 0, 1000000, 500000));
  EXPECT_FALSE(view->WheelZoom(0, -120, cx, cy));
}

TEST_F(PexaMarkerTest, TheMenuFileGivesItsItemsOrTheDefaultMenu) {
  const std::string path = std::string(g_folders.Path(CDataFolders::kPar)) + "/$$14508.par";
  // A record is a 4-byte id followed by a text field of fixed size. The string starts out filled
  // with zeros, so the text is ended without copying its terminator, provided it is shorter than
  // the field.
  auto record = [](int32_t id, const char* text) {
    std::string r(4 + CPexaView::kMenuTextBytes, '\0');
    std::memcpy(&r[0], &id, 4);
    std::memcpy(&r[4], text, std::strlen(text));
    return r;
  };
  // The count is given apart from the records, so that a file can promise more than it holds, as
  // the last case does with 5 and a single record.
  auto file = [&](int32_t count, const std::string& records) {
    std::string bytes(4, '\0');
    std::memcpy(&bytes[0], &count, 4);
    ASSERT_TRUE(m_folder.Write("Par/$$14508.par", bytes + records));
  };
  CMenu menu;
  // A missing file: the default menu of fourteen rows.
  std::remove(path.c_str());
  ASSERT_TRUE(View()->BuildContextMenu(&menu));
  EXPECT_EQ(::GetMenuItemCount(menu.GetSafeHmenu()), 14);
  EXPECT_EQ(::GetMenuItemID(menu.GetSafeHmenu(), 0), 21008u);
  menu.DestroyMenu();
  // Two items and a separator; the first is the default.
  file(3, record(21008, "Undo") + record(-1, "") + record(21020, "Redraw"));
  CMenu own;
  ASSERT_TRUE(View()->BuildContextMenu(&own));
  ASSERT_EQ(::GetMenuItemCount(own.GetSafeHmenu()), 3);
  EXPECT_EQ(::GetMenuItemID(own.GetSafeHmenu(), 0), 21008u);
  EXPECT_EQ(::GetMenuItemID(own.GetSafeHmenu(), 2), 21020u);
  // TRUE asks for the default item by position, so 0 means the first row and not an id.
  EXPECT_EQ(::GetMenuDefaultItem(own.GetSafeHmenu(), TRUE, 0), 0u);
  own.DestroyMenu();
  // A count of 0: no menu. A count beyond the bytes: damaged, the default menu.
  file(0, "");
  CMenu none;
  EXPECT_FALSE(View()->BuildContextMenu(&none));
  none.DestroyMenu();
  file(5, record(21020, "Redraw"));
  CMenu fallback;
  ASSERT_TRUE(View()->BuildContextMenu(&fallback));
  EXPECT_EQ(::GetMenuItemCount(fallback.GetSafeHmenu()), 14);
  fallback.DestroyMenu();
}

TEST_F(PexaMarkerTest, ARightClickOverAnotherToolIsEventFiveAndADoubleClickTheDeleteKey) {
  LoadSample();
  m_stack.idleMarkTool = false;
  View()->OnRButtonDown(MK_RBUTTON, CPoint(40, 30));
  ASSERT_EQ(m_stack.events.size(), 1u);
  EXPECT_EQ(m_stack.events[0].kind, kToolEventRightDown);
  EXPECT_EQ(m_stack.events[0].x, 40);
  EXPECT_EQ(m_stack.events[0].y, 30);
  // Even with a zoom tool installed, the double click reaches the tools as Delete.
  InstallMarkerViewTool(View(), kToolZoomWindow);
  // A click would normally go to the installed zoom tool; the double click has to pass it by and
  // arrive at the stack as a key press.
  View()->OnRButtonDblClk(MK_RBUTTON, CPoint(40, 30));
  ASSERT_EQ(m_stack.events.size(), 2u);
  EXPECT_EQ(m_stack.events[1].kind, kToolEventKeyDown);
  EXPECT_EQ(m_stack.events[1].value, CPexaView::kKeyDelete);
}

TEST_F(PexaMarkerTest, ThePointerShowsItsMarkerCoordinatesInPaneTwo) {
  LoadSample();
  View()->SetWorldWindow(CBoundBox(0, 0, 100, 50));
  const CString text = View()->FormatPointerStatus(0, 0);
  EXPECT_EQ(text.Find(MarkerText(CPexaView::kTextCoordinates) + ":x:"), 0);
  EXPECT_NE(text.Find(";y:"), -1);
  View()->OnMouseMove(0, CPoint(10, 10));
  // The expected text is formatted for the same point in the same window, so the check does not
  // depend on the client size or on how the numbers are written.
  EXPECT_EQ(std::string(Frame()->m_statusBar.GetPaneText(2)), std::string(View()->FormatPointerStatus(10, 10)));
}

TEST_F(PexaMarkerTest, WithoutAToolStackNothingIsTakenIntoTheView) {
  CMarkerLayer* layer = LoadSample();
  // With the slot empty there is nothing to hold a taken piece, so both calls must refuse before
  // they touch the marker.
  View()->SetToolStack(nullptr);
  const std::string before = MarkerBytes();
  CPlacedPieceList pieces;
  CLayerQueries(*layer).SelectPieces(0, 0, pieces, 0);
  EXPECT_FALSE(View()->TakePiece(pieces.GetAt(0)));
  EXPECT_FALSE(View()->TakePieces(pieces));
  EXPECT_TRUE(MarkerBytes() == before);
}

// ---- navigation

TEST_F(PexaMarkerTest, ARubberBandBelowAFiftiethBothWaysDoesNotZoom) {
  LoadSample();
  CPexaView* view = View();
  // The view alone, at the client size of the case.
  view->SetScrollPort(nullptr);
  view->MoveWindow(0, 0, 1000, 800);
  CDocCommandHistory& history = view->GetPexaDoc()->GetCommandHistory();
  struct Row {
    int w, h;
    bool zooms;
  };
  // A fiftieth of 1000 by 800 is 20 by 16. A band of 10 by 10 is below both and does nothing; one
  // of 10 by 20 is narrow but higher than 16, and that is enough to zoom.
  for (const Row& r : {Row{10, 10, false}, Row{10, 20, true}}) {
    SCOPED_TRACE(r.h);
    CRect client;
    view->GetClientRect(&client);
    ASSERT_EQ(client.Width(), 1000);
    ASSERT_EQ(client.Height(), 800);
    InstallMarkerViewTool(view, kToolZoomWindow);
    const int before = history.GetUndoCount();
    const int32_t a[2] = {100, 100}, b[2] = {100 + r.w, 100 + r.h};
    // The band is drawn with two clicks and not with a drag: the first sets one corner and the
    // second closes it.
    view->GetViewTool()->OnLButtonDown(0, a);
    view->GetViewTool()->OnLButtonDown(0, b);
    EXPECT_EQ(history.GetUndoCount(), before + (r.zooms ? 1 : 0));
  }
  // A right click while the band is drawn keeps the tool; a second removes it.
  const int32_t a[2] = {10, 10};
  // The tool is not installed again here, so this also relies on it staying in place after the
  // zoom of the last row.
  view->GetViewTool()->OnLButtonDown(0, a);
  view->GetViewTool()->OnRButtonDown(0, a);
  ASSERT_NE(view->GetViewTool(), nullptr);
  view->GetViewTool()->OnRButtonDown(0, a);
  EXPECT_EQ(view->GetViewTool(), nullptr);
}

TEST_F(PexaMarkerTest, ZoomOutDoublesUpToTenExtentsAndThenStops) {
  LoadSample();
  CPexaView* view = View();
  const CBoundBox e = view->GetScrollExtent();
  // The limit is tested before doubling and not after it: from about 6 extents one step is allowed
  // and leads to about 12, and from there, past ten, the next is refused.
  const float w = e.GetWidth() * 6, h = e.GetHeight() * 6;
  view->SetWorldWindow(CBoundBox(e.xmin, e.ymin, e.xmin + w, e.ymin + h));
  const WorldRect& before = view->GetPainterObject()->GetWorldWindow();
  const float startWidth = before.x1 - before.x0;
  // Installing this tool zooms at once; no click follows.
  InstallMarkerViewTool(view, kToolZoomOut);
  const WorldRect& once = view->GetPainterObject()->GetWorldWindow();
  EXPECT_NEAR(once.x1 - once.x0, 2 * startWidth, 0.01f * startWidth);
  // The width is kept as a number, so the last check cannot end up comparing one live rectangle
  // with itself.
  const float twice = once.x1 - once.x0;
  InstallMarkerViewTool(view, kToolZoomOut);
  const WorldRect& refused = view->GetPainterObject()->GetWorldWindow();
  EXPECT_FLOAT_EQ(refused.x1 - refused.x0, twice);
}

TEST_F(PexaMarkerTest, ZoomToWidthFillsTheHeightWithTheFabricWidth) {
  CMarkerLayer* layer = LoadSample();
  layer->SetWidth(120.0f);
  CPexaView* view = View();
  view->SetScrollPort(nullptr);
  view->MoveWindow(0, 0, 1000, 500);
  InstallMarkerViewTool(view, kMarkerZoomNormal);
  const WorldRect& w = view->GetPainterObject()->GetWorldWindow();
  // For a fabric width of 120 the window is 123 high, and the client's 1000 by 500 makes it twice
  // as wide: 246.
  EXPECT_NEAR(w.y1 - w.y0, 123.0f, 0.01f);
  EXPECT_NEAR(w.x1 - w.x0, 246.0f, 0.01f);
  EXPECT_EQ(view->GetViewTool(), nullptr);
}

TEST_F(PexaMarkerTest, PreviousViewAfterAPanGoesBackAndNextViewRepeatsIt) {
  LoadSample();
  CPexaView* view = View();
  view->SetWorldWindow(CBoundBox(0, 0, 100, 50));
  // A copy and not a reference, because the window is changed by the pan before this value is
  // needed.
  const WorldRect start = view->GetPainterObject()->GetWorldWindow();
  InstallMarkerViewTool(view, kToolPan);
  const int32_t a[2] = {200, 200}, b[2] = {260, 230}, c[2] = {300, 240};
  view->GetViewTool()->OnLButtonDown(0, a);
  view->GetViewTool()->OnMouseMove(0, b);
  view->GetViewTool()->OnLButtonUp(0, c);
  EXPECT_EQ(view->GetViewTool(), nullptr);
  const WorldRect panned = view->GetPainterObject()->GetWorldWindow();
  EXPECT_NE(panned.x0, start.x0);
  CDocCommandHistory& history = view->GetPexaDoc()->GetCommandHistory();
  // The whole drag counts as one entry, so a single step back restores the start and a single step
  // forward the panned window.
  history.Undo(1);
  EXPECT_FLOAT_EQ(view->GetPainterObject()->GetWorldWindow().x0, start.x0);
  EXPECT_FLOAT_EQ(view->GetPainterObject()->GetWorldWindow().y0, start.y0);
  history.Redo(1);
  EXPECT_FLOAT_EQ(view->GetPainterObject()->GetWorldWindow().x0, panned.x0);
  EXPECT_FLOAT_EQ(view->GetPainterObject()->GetWorldWindow().y0, panned.y0);
}

TEST_F(PexaMarkerTest, AMiddleButtonDragThroughTheInputPansTheView) {
  LoadSample();
  CPexaView* view = View();
  view->SetWorldWindow(CBoundBox(0, 0, 100, 50));
  const float x0 = view->GetPainterObject()->GetWorldWindow().x0;
  CPoint a(300, 200), b(150, 120);
  // The simulated input takes screen positions, while the points were chosen inside the view.
  view->ClientToScreen(&a);
  view->ClientToScreen(&b);
  UiInput::MouseMove(a.x, a.y);
  // The queue is emptied after each input, so that the view has handled one event before the next
  // arrives.
  Pump();
  UiInput::MouseButton(UiInput::kMiddle, true, a.x, a.y);
  Pump();
  UiInput::MouseMove(b.x, b.y);
  Pump();
  UiInput::MouseButton(UiInput::kMiddle, false, b.x, b.y);
  Pump();
  // The drag goes to the left and the fabric follows the pointer, so the window's left edge moves
  // to a larger x.
  EXPECT_GT(view->GetPainterObject()->GetWorldWindow().x0, x0);
  EXPECT_EQ(view->GetViewTool(), nullptr);
}

}  // namespace
