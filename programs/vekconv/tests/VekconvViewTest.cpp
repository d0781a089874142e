// The import program's documents, views and frames headless: the view history
// through the commands, the view tools on the mouse, the frame's bars, wheel and size
// tabs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <unistd.h>

#include "pattern/PieceTable.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/ui/Print.h"
#include "platform/ui/Menu.h"
#include "programs/vekconv/VekconvText.h"
#include "programs/vekconv/ViewTools.h"
#include "programs/vekconv/tests/VekconvFixture.h"

namespace {

using namespace vekconvtest;

::testing::AssertionResult Same(const WorldRect& a, const WorldRect& b, float tolerance = 1e-3f) {
  // The four edges are compared one by one, in world units. A NaN edge makes its comparison false,
  // so it counts as a difference.
  if (std::fabs(a.x0 - b.x0) <= tolerance && std::fabs(a.y0 - b.y0) <= tolerance &&
      std::fabs(a.x1 - b.x1) <= tolerance && std::fabs(a.y1 - b.y1) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " is not " << b;
}

// Every test here starts with the program running and the coat imported. The pointers are looked
// up once in SetUp and nothing in this class deletes them, so a test must not use them after
// closing the document.
class VekconvViewTest : public VekconvTest {
 protected:
  void SetUp() override {
    // The base fixture has to be set up before Start. A fatal assertion in SetUp keeps the test
    // body from running, so the tests use doc, view and frame without checking them again.
    VekconvTest::SetUp();
    ASSERT_TRUE(Start());
    doc = ImportCoat();
    ASSERT_NE(doc, nullptr);
    view = ViewOf(doc);
    frame = FrameOf(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_GT(doc->GetPattern().GetElementCount(), 0) << "the coat was imported";
  }
  // The zoom-in tool's two corners.
  void ZoomInBy(int left, int top, int right, int bottom) {
    // The rectangle is given by two separate presses, not by a drag, and no release is sent. The
    // zoom tool is still active afterwards, so a test that needs another tool or none has to end
    // it first.
    Command(vekconv::kCommandZoomIn);
    Click(view, WM_LBUTTONDOWN, left, top);
    Click(view, WM_LBUTTONDOWN, right, bottom);
  }
  // Direction 0 is the horizontal bar; any other value gives the vertical one.
  SCROLLINFO Bar(int direction) {
    SCROLLINFO info{};
    info.fMask = SIF_ALL;
    (direction == 0 ? frame->GetHorzBar() : frame->GetVertBar()).GetScrollInfo(&info);
    return info;
  }
  CMivoDoc* doc = nullptr;
  CMivoView* view = nullptr;
  vekconv::CChildFrame* frame = nullptr;
};

TEST_F(VekconvViewTest, AFreshImportHasNoPreviousOrNextViewUntilAViewChanges) {
  EXPECT_FALSE(Enabled(vekconv::kCommandPreviousView));
  EXPECT_FALSE(Enabled(vekconv::kCommandNextView));
  const WorldRect first = Window(view);
  Command(vekconv::kCommandZoomOut);
  const WorldRect zoomed = Window(view);
  // The two views must differ, or the comparisons after Previous and Next would pass without any
  // step being taken.
  EXPECT_FALSE(Same(first, zoomed));
  EXPECT_TRUE(Enabled(vekconv::kCommandPreviousView));
  Command(vekconv::kCommandPreviousView);
  EXPECT_TRUE(Same(Window(view), first));
  EXPECT_TRUE(Enabled(vekconv::kCommandNextView));
  Command(vekconv::kCommandNextView);
  EXPECT_TRUE(Same(Window(view), zoomed));
}

TEST_F(VekconvViewTest, TheHistoryStepsThroughZoomsInTheirOrder) {
  const WorldRect first = Window(view);
  CRect client;
  view->GetClientRect(&client);
  ZoomInBy(client.Width() / 4, client.Height() / 4, client.Width() / 2, client.Height() / 2);
  const WorldRect in = Window(view);
  EXPECT_LT(in.x1 - in.x0, first.x1 - first.x0);
  EXPECT_EQ(view->GetViewTool()->GetKind(), kToolZoomWindow) << "the tool stays for the next rectangle";
  Command(vekconv::kCommandZoomOut);
  const WorldRect out = Window(view);
  // The recorded views run first, in, out. From out, Previous gives in, Previous again gives
  // first, and Next gives in.
  const std::vector<WorldRect> expected = {in, first, in};
  std::vector<UINT> steps = {vekconv::kCommandPreviousView, vekconv::kCommandPreviousView, vekconv::kCommandNextView};
  for (size_t i = 0; i < steps.size(); ++i) {
    Command(steps[i]);
    EXPECT_TRUE(Same(Window(view), expected[i])) << "step " << i;
  }
  // Had zooming out left the window at in, the first Previous step would prove nothing.
  EXPECT_FALSE(Same(out, in));
}

TEST_F(VekconvViewTest, ZoomingOutTwiceQuadruplesAboutTheSameCentre) {
  const DeviceRect d = view->GetPainter().GetDeviceRect();
  // The start rectangle gets the proportions of the device rectangle: a device of 800 by 600
  // pixels gives a height of 75 for the width of 100. The assertion below confirms that the
  // mapping kept that width.
  const float height = 100.0f * static_cast<float>(d.bottom - d.top) / static_cast<float>(d.right - d.left);
  const WorldRect start{0, 0, 100, height};
  view->GetPainter().SetMapping(0, &d, &start);
  const WorldRect w0 = Window(view);
  ASSERT_NEAR(w0.x1 - w0.x0, 100.0f, 1e-3f);
  Command(vekconv::kCommandZoomOut);
  Command(vekconv::kCommandZoomOut);
  const WorldRect w = Window(view);
  // Each zoom out doubles the width: 100, 200, 400. It is the side that grows fourfold, not the
  // area.
  EXPECT_NEAR(w.x1 - w.x0, 400.0f, 1e-2f);
  EXPECT_NEAR((w.x0 + w.x1) / 2, (w0.x0 + w0.x1) / 2, 1e-3f);
  EXPECT_NEAR((w.y0 + w.y1) / 2, (w0.y0 + w0.y1) / 2, 1e-3f);
}

TEST_F(VekconvViewTest, WholeViewOfAPatternWithoutElementsTakesTheDefaultBounds) {
  // The file holds nothing but the end-of-file entry, so it opens as a document without elements.
  // The answer is queued before the command, because the dialog asks for it while the command
  // runs.
  FileDialogHook::PushAnswer(WriteFile("empty.dxf", "0\nEOF\n").c_str());
  Command(ID_FILE_OPEN);
  CMivoDoc* empty = Documents().back();
  // If the open had failed, the last document would still be the coat and the bounds below would
  // be checked on the wrong view.
  ASSERT_NE(empty, doc);
  CMivoView* v = ViewOf(empty);
  // Sent to the new view directly, so the result does not depend on which window is active.
  v->SendMessage(WM_COMMAND, vekconv::kCommandWholeView, 0);
  const CBoundBox& e = v->GetExtent();
  EXPECT_FLOAT_EQ(e.xmin, -10);
  EXPECT_FLOAT_EQ(e.ymin, -10);
  EXPECT_FLOAT_EQ(e.xmax, 170);
  EXPECT_FLOAT_EQ(e.ymax, 130);
}

TEST_F(VekconvViewTest, AFittedViewHasItsBarsAtTheClientSizeAndPositionZero) {
  CRect client;
  view->GetClientRect(&client);
  frame->MoveWindow(0, 0, 500, 400);
  Pump(0);
  // The size is read again because the move has made the earlier values stale.
  view->GetClientRect(&client);
  for (int direction = 0; direction < 2; ++direction) {
    const SCROLLINFO info = Bar(direction);
    EXPECT_EQ(info.nPos, 0) << direction;
    // The bar's range is counted in client pixels, not in world units.
    EXPECT_EQ(info.nMax, direction == 0 ? client.Width() : client.Height()) << direction;
  }
  Command(vekconv::kCommandZoomOut);
  // Wider than the extent: the bar spans the client and stays at 0.
  EXPECT_EQ(Bar(0).nMax, client.Width());
  EXPECT_EQ(Bar(0).nPos, 0);
}

// The pointer goes out by 40 and 20 pixels and comes back, so the pan's total shift is zero.
TEST_F(VekconvViewTest, APanThatEndsWhereItBeganIsRecordedAndChangesNothing) {
  const WorldRect first = Window(view);
  Click(view, WM_LBUTTONDOWN, 100, 100, MK_LBUTTON);
  ASSERT_NE(view->GetViewTool(), nullptr);
  EXPECT_EQ(view->GetViewTool()->GetKind(), kToolPan);
  Click(view, WM_MOUSEMOVE, 140, 120, MK_LBUTTON);
  Click(view, WM_MOUSEMOVE, 100, 100, MK_LBUTTON);
  Click(view, WM_LBUTTONUP, 100, 100);
  CDocCommandHistory& history = doc->GetCommandHistory();
  // The whole drag makes one command, however many moves it has, and a zero shift is not dropped.
  // The count also shows that the import itself put nothing in this history.
  ASSERT_EQ(history.GetCount(), 1);
  EXPECT_STREQ(history.GetAt(0)->GetName().GetString(), "Pan");
  EXPECT_TRUE(Same(Window(view), first));
  // Undoing and redoing a zero shift must both leave the window where it is.
  Command(vekconv::kCommandPreviousView);
  EXPECT_TRUE(Same(Window(view), first));
  Command(vekconv::kCommandNextView);
  EXPECT_TRUE(Same(Window(view), first));
}

TEST_F(VekconvViewTest, ALeftDragWithoutAToolPansAndLeavesAPanTool) {
  const WorldRect first = Window(view);
  Click(view, WM_LBUTTONDOWN, 100, 100, MK_LBUTTON);
  Click(view, WM_MOUSEMOVE, 150, 100, MK_LBUTTON);
  Click(view, WM_LBUTTONUP, 150, 100);
  const WorldRect panned = Window(view);
  // The window moves against the drag: for the pattern to go right on the screen, the world x at
  // the left edge must fall.
  EXPECT_LT(panned.x0, first.x0) << "the pattern follows the pointer to the right";
  ASSERT_NE(view->GetViewTool(), nullptr);
  EXPECT_EQ(view->GetViewTool()->GetKind(), kToolPan);
}

TEST_F(VekconvViewTest, TheMiddleButtonEndsTheZoomToolAndPans) {
  Command(vekconv::kCommandZoomIn);
  ASSERT_EQ(view->GetViewTool()->GetKind(), kToolZoomWindow);
  const WorldRect first = Window(view);
  Click(view, WM_MBUTTONDOWN, 100, 100, MK_MBUTTON);
  // The press alone replaces the zoom tool, before the pointer has moved.
  EXPECT_EQ(view->GetViewTool()->GetKind(), kToolPan);
  Click(view, WM_MOUSEMOVE, 100, 160, MK_MBUTTON);
  Click(view, WM_MBUTTONUP, 100, 160);
  // World y grows upwards while pixels count downwards, so dragging down raises y0, whereas
  // dragging right lowers x0.
  EXPECT_GT(Window(view).y0, first.y0) << "dragged down, the pattern follows";
}

TEST_F(VekconvViewTest, AResizeFitsTheWholePatternAgainWithBothBarsAtZero) {
  // Zooming out first takes the window away from the fitted state, so the check below can tell
  // that the resize fitted it again.
  Command(vekconv::kCommandZoomOut);
  frame->MoveWindow(0, 0, 600, 450);
  Pump(0);
  const CBoundBox& e = view->GetExtent();
  const WorldRect w = Window(view);
  EXPECT_NEAR(w.x0, e.xmin, 1e-3f);
  EXPECT_NEAR(w.x1, e.xmax, 1e-3f);
  EXPECT_EQ(Bar(0).nPos, 0);
  EXPECT_EQ(Bar(1).nPos, 0);
}

// The spy is a plain function without a context argument, so its result goes into a global. Tests
// clear it before a click, so that entries from an earlier menu are not taken for new ones.
std::vector<std::string> g_shownMenu;
void SpyMenu(HMENU menu) {
  g_shownMenu.clear();
  CMenu* m = CMenu::FromHandle(menu);
  for (int i = 0; i < m->GetMenuItemCount(); ++i) {
    const UINT id = m->GetMenuItemID(i);
    CString text;
    // Items are read by position because separators have no id of their own to be found by. A
    // separator is listed as "-", any other item as its id, a space and its text.
    m->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    g_shownMenu.push_back(id == 0 ? "-" : std::to_string(id) + " " + text.GetString());
  }
  // The menu loop that follows takes the key and closes the menu.
  ::PostMessage(AfxGetMainWnd()->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(VekconvViewTest, ARightClickWithoutAToolShowsTheViewCommands) {
  // The spy is set on the class, not on this view, so it would outlast the test; the last line
  // takes it off again.
  CMivoView::SetContextMenuSpy(&SpyMenu);
  g_shownMenu.clear();
  Click(view, WM_RBUTTONDOWN, 50, 50, MK_RBUTTON);
  auto item = [](UINT id, int text) { return std::to_string(id) + " " + vekconv::Text(text).GetString(); };
  // The ids are written as numbers, so renumbering a command shows up here, as does a change in
  // the order of the items.
  const std::vector<std::string> expected = {item(32776, 57123), item(32771, 57125), item(32774, 57119),
                                             item(32775, 57121), "-", item(32777, 59108), item(32778, 59110)};
  EXPECT_EQ(g_shownMenu, expected);
  // With the zoom tool the click is the tool's: it ends the tool, no menu.
  Command(vekconv::kCommandZoomIn);
  g_shownMenu.clear();
  Click(view, WM_RBUTTONDOWN, 50, 50, MK_RBUTTON);
  EXPECT_TRUE(g_shownMenu.empty());
  EXPECT_EQ(view->GetViewTool(), nullptr);
  CMivoView::SetContextMenuSpy(nullptr);
}

TEST_F(VekconvViewTest, TheHistoryKeepsTheNewestTwoHundredCommands) {
  // A command that does nothing and reports 1 both ways. Its name is its number, which tells
  // afterwards which commands the history kept.
  struct Numbered : CDocCommand {
    explicit Numbered(int n) : CDocCommand(std::to_string(n).c_str(), nullptr) {}
    int Execute() override { return 1; }
    int Unexecute() override { return 1; }
  };
  CDocCommandHistory& history = doc->GetCommandHistory();
  // Each command is handed to the history and not deleted here.
  for (int i = 1; i <= 201; ++i) history.Execute(new Numbered(i), 1);
  ASSERT_EQ(history.GetCount(), 200);
  // Index 0 is the oldest command kept. With 201 executed and 200 kept, command 1 drops out, so
  // index 0 holds "2" and index 199 holds "201".
  EXPECT_STREQ(history.GetAt(0)->GetName().GetString(), "2") << "the first went";
  EXPECT_STREQ(history.GetAt(199)->GetName().GetString(), "201");
}

TEST_F(VekconvViewTest, SavingTheDocumentLeavesTheImportedFileAsItWas) {
  const CString before = Read(m_data / "coat.dxf");
  // The flag is set first so that its being clear after the save means something: the save clears
  // it although the file's content stays the same.
  doc->SetModifiedFlag(TRUE);
  Command(ID_FILE_SAVE);
  EXPECT_STREQ(Read(m_data / "coat.dxf").GetString(), before.GetString());
  EXPECT_FALSE(doc->IsModified());
}

// ---- the frame

TEST_F(VekconvViewTest, AClientOf400PixelsLaysOutTheTabsAndTheBar) {
  CRect outer, client;
  frame->GetWindowRect(&outer);
  frame->GetClientRect(&client);
  // The difference between window and client size is the frame's border, added so that the client
  // itself becomes 400 by 300. The positions below hold only for that width, hence the assertion.
  frame->SetWindowPos(nullptr, 0, 0, 400 + outer.Width() - client.Width(), 300 + outer.Height() - client.Height(),
                      SWP_NOMOVE | SWP_NOZORDER);
  Pump(0);
  frame->GetClientRect(&client);
  ASSERT_EQ(client.Width(), 400);
  auto inFrame = [this](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    frame->ScreenToClient(&r);
    return r;
  };
  const CRect strip = inFrame(frame->GetTabStrip());
  const CRect bar = inFrame(frame->GetHorzBar());
  EXPECT_EQ(strip.left, 57);
  EXPECT_EQ(strip.right, 200);
  EXPECT_EQ(bar.left, 203 + 1);  // past the splitter's 4 pixels
  // This leaves 16 of the 400 pixels to the right of the bar.
  EXPECT_EQ(bar.right, 384);
}

TEST_F(VekconvViewTest, OneClickOnTheRightArrowShiftsATenthOnReleaseAndPreviousUndoesIt) {
  const WorldRect first = Window(view);
  CRect client;
  view->GetClientRect(&client);
  frame->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), reinterpret_cast<LPARAM>(frame->GetHorzBar().m_hWnd));
  EXPECT_TRUE(Same(Window(view), first)) << "nothing moves before the release";
  // The arrow message only prepares the shift; the end-of-scroll message applies it and makes it a
  // step that Previous view can undo.
  frame->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(frame->GetHorzBar().m_hWnd));
  const float perPixel = (first.x1 - first.x0) / static_cast<float>(client.Width());
  // The tenth is a whole number of pixels, rounded down: a client 485 pixels wide shifts by 48
  // pixels, which perPixel turns into world units.
  EXPECT_NEAR(Window(view).x0 - first.x0, perPixel * static_cast<float>(client.Width() / 10), 1e-3f);
  Command(vekconv::kCommandPreviousView);
  EXPECT_TRUE(Same(Window(view), first));
}

TEST_F(VekconvViewTest, AThumbDragIsRedoneByItsDelta) {
  const WorldRect first = Window(view);
  Command(vekconv::kCommandZoomIn);
  CRect client;
  view->GetClientRect(&client);
  // Zoomed in, the pattern is wider than the window, which gives the thumb room to move.
  ZoomInBy(10, 10, client.Width() / 3, client.Height() / 3);
  Click(view, WM_RBUTTONDOWN, 1, 1);  // the zoom tool ends
  const WorldRect zoomed = Window(view);
  const int start = frame->GetHorzBar().GetScrollPos();
  const HWND bar = frame->GetHorzBar().m_hWnd;
  // Track messages carry absolute thumb positions, not steps, so after start + 30 and start + 60
  // the drag has moved 60 in all, not 90. The position travels in the 16-bit high word of the
  // parameter.
  frame->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, start + 30), reinterpret_cast<LPARAM>(bar));
  frame->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, start + 60), reinterpret_cast<LPARAM>(bar));
  frame->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(bar));
  const WorldRect dragged = Window(view);
  EXPECT_GT(dragged.x0, zoomed.x0);
  // A single Previous view takes back both track messages, so the drag is recorded as one command.
  Command(vekconv::kCommandPreviousView);
  EXPECT_TRUE(Same(Window(view), zoomed));
  EXPECT_EQ(frame->GetHorzBar().GetScrollPos(), start);
  Command(vekconv::kCommandNextView);
  EXPECT_TRUE(Same(Window(view), dragged));
  EXPECT_EQ(frame->GetHorzBar().GetScrollPos(), start + 60);
  EXPECT_FALSE(Same(first, dragged));
}

TEST_F(VekconvViewTest, TheWheelZoomsOutNoFurtherThanFiftyPixels) {
  CRect client;
  view->GetClientRect(&client);
  CPoint centre(client.Width() / 2, client.Height() / 2);
  // Wheel messages carry screen coordinates, unlike the button and move messages.
  view->ClientToScreen(&centre);
  // One notch towards the user is -120; the cast to WORD keeps its sign bits in the high word.
  // Forty notches are meant to run into the limit, so the later ones are refused.
  for (int i = 0; i < 40; ++i) frame->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(centre.x, centre.y));
  const CBoundBox& e = view->GetExtent();
  const WorldRect w = Window(view);
  // The pixels that the extent's width takes up on the screen. An extent of 100 units in an
  // 800-pixel client that shows 1000 units covers 80 pixels.
  const double spanned = (e.xmax - e.xmin) * client.Width() / (w.x1 - w.x0);
  EXPECT_GE(spanned, 50.0);
  EXPECT_LT(spanned, 50.0 * 2) << "it went as far as it could";
  const int recorded = doc->GetCommandHistory().GetCount();
  frame->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(centre.x, centre.y));
  // At most 40 turns have been recorded, far below the 200 at which the history drops old
  // commands, so an unchanged count really means that nothing was added.
  EXPECT_EQ(doc->GetCommandHistory().GetCount(), recorded) << "a refused turn records nothing";
}

// ---- the size tabs

TEST_F(VekconvViewTest, TheImportShowsEverySizeAsASelectedTab) {
  CSizeTabStrip& strip = frame->GetTabStrip();
  ASSERT_EQ(strip.GetCount(), 3);
  std::vector<std::string> names;
  for (int i = 0; i < strip.GetCount(); ++i) {
    names.push_back(strip.GetTab(i).text.GetString());
    EXPECT_EQ(strip.GetTab(i).selected, 1);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"S", "M", "L"}));
}

TEST_F(VekconvViewTest, TheArrowKeysOfTheViewStepTheSelectedTab) {
  CSizeTabStrip& strip = frame->GetTabStrip();
  view->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
  view->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
  std::vector<int> selected;
  for (int i = 0; i < strip.GetCount(); ++i) selected.push_back(strip.GetTab(i).selected);
  // The selection goes from {1, 1, 1} to {0, 1, 0} and then to {1, 0, 0}.
  EXPECT_EQ(selected, (std::vector<int>{1, 0, 0})) << "twice left from all: before the last, then before that";
  CPieceTable& pieces = doc->GetPattern().GetPieceTable();
  // Shown pieces are numbered from 1 and tabs from 0, so tab 0 belongs to shown piece 1.
  EXPECT_TRUE(pieces.IsPieceShown(pieces.GetShownPieceId(1)));
  EXPECT_FALSE(pieces.IsPieceShown(pieces.GetShownPieceId(2)));
}

TEST_F(VekconvViewTest, TheAllButtonSelectsEveryTabAndThenNone) {
  CSizeTabStrip& strip = frame->GetTabStrip();
  CWnd* all = frame->GetDlgItem(CShellFrame::kIdTabAll);
  ASSERT_NE(all, nullptr);
  // Adding up works as a count because selected is 0 or 1.
  auto count = [&strip] {
    int n = 0;
    for (int i = 0; i < strip.GetCount(); ++i) n += strip.GetTab(i).selected;
    return n;
  };
  view->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  ASSERT_EQ(count(), 1);
  // A partial selection counts as not all, so the first click fills it up to 3; the next clears it
  // and the third fills it again.
  for (int expected : {3, 0, 3}) {
    Click(all, WM_LBUTTONDOWN, 2, 2, MK_LBUTTON);
    Click(all, WM_LBUTTONUP, 2, 2);
    EXPECT_EQ(count(), expected);
  }
}

TEST_F(VekconvViewTest, ARightClickOnATabAndYesMakesItsSizeCurrent) {
  CSizeTabStrip& strip = frame->GetTabStrip();
  CPieceTable& pieces = doc->GetPattern().GetPieceTable();
  const int before = pieces.GetCurrentPiece();
  // A point 3 pixels into the third tab: a quarter of the height as the left margin, then two tab
  // pitches. With height 16 and width 40 that is 4 + 2 * 47 + 3 = 101. TabAt confirms the sum
  // before the click relies on it.
  const int x = strip.GetTabHeight() / 4 + 2 * (strip.GetTabWidth() + strip.GetTabHeight() / 2 - 1) + 3;
  ASSERT_EQ(strip.TabAt(x), 2);
  // The answer must be queued before the click, since the question comes up while the click is
  // handled. No leaves the current size alone.
  MessageBoxHook::PushAnswer(IDNO);
  Click(&strip, WM_RBUTTONDOWN, x, 5);
  EXPECT_EQ(pieces.GetCurrentPiece(), before);
  MessageBoxHook::PushAnswer(IDYES);
  Click(&strip, WM_RBUTTONDOWN, x, 5);
  EXPECT_STREQ(MessageBoxHook::LastText().GetString(), vekconv::Text(59404).GetString());
  EXPECT_EQ(pieces.GetCurrentPiece(), pieces.GetShownPieceId(3));
  for (int i = 0; i < strip.GetCount(); ++i) EXPECT_EQ(strip.GetTab(i).marked, i == 2 ? 1 : 0);
}

}  // namespace

namespace {

// Print: the whole pattern on one page of a private print queue, whatever part the
// window shows; the window's own mapping is given back.
TEST_F(VekconvViewTest, PrintPutsTheWholePatternOnOnePage) {
  if (access(cupstest::kCupsd, X_OK) != 0) GTEST_SKIP() << cupstest::kCupsd << " is not installed (cups-daemon)";
  cupstest::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << cupsd.Log();
  ASSERT_TRUE(cupsd.AddRawQueue("Paper"));
  // Clears what earlier tests may have left in the hook, so that the answers pushed below are the
  // ones taken.
  PrintDialogHook::Reset();
  Command(vekconv::kCommandZoomOut);
  const WorldRect shown = Window(view);
  PrintDialogHook::PushCancel();
  // A cancelled dialog still returns 1, so the empty job list is what shows that nothing was
  // printed.
  EXPECT_EQ(view->PrintPattern(), 1);
  EXPECT_TRUE(cupsd.Jobs().empty());
  PrintDialogHook::PushPrinter("Paper", 1);
  Command(vekconv::kCommandPrint);
  const std::vector<cupstest::Job> jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  int state = 0;
  const std::string pdf = cupsd.DeviceBytes(jobs[0].id, "Paper", &state);
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
  int pages = 0;
  // The search text is also the start of "/Type /Pages", the page tree's entry, so those
  // 12-character matches are left out and only real pages count.
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  EXPECT_EQ(pages, 1);
  EXPECT_TRUE(Same(Window(view), shown)) << "the window keeps its own mapping";
}

}  // namespace
