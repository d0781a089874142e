// The frame and view bases in a headless studio: the picture of a view showing a
// sample, the wheel zoom about the pointer and its limits, mouse messages and replies
// between the view and the controller, refitting on resize, scroll gestures, the
// piece tabs, and the status-bar edit handing the plain wheel to the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "base/SysAttr.h"
#include "control/ControllerMessages.h"
#include "pattern/PatternBounds.h"
#include "pattern/PieceTable.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Window.h"
#include "studio/StatusInputEdit.h"
#include "studio/tests/ShowEverything.h"
#include "studio/tests/StudioWindowKit.h"

namespace {

// The middle of tab i's click zone (tabs counted from the first shown).
int TabMiddle(const CSizeTabStrip& strip, int i) {
  const int span = strip.GetTabWidth() + strip.GetTabHeight() / 2 - 1;
  return strip.GetTabHeight() / 4 + (i - strip.GetFirst()) * span + span / 2;
}

class VekViewTest : public StudioWindowTest {
 protected:
  ShowEverything m_display;
};

TEST_F(VekViewTest, PictureOfTheBodice) {
  CVekDoc* doc = OpenStyle(SamplePath("Bodice.pac"), 800, 600);
  ASSERT_NE(doc, nullptr);
  CVekView* view = ViewOf(doc);
  CRect client;
  view->GetClientRect(&client);
  ASSERT_EQ(client.Width(), 800);
  ASSERT_EQ(client.Height(), 600);
  std::filesystem::create_directories("pictures");
  const std::string png = (std::filesystem::current_path() / "pictures" / "view_bodice.png").string();
  ASSERT_TRUE(view->WritePicture(png.c_str()));
  EXPECT_TRUE(std::filesystem::exists(png));
  // The pattern fills the view: its drawing reaches near two opposite edges, with
  // the fit's margin of white around it.
  int width = 0, height = 0;
  const std::vector<DWORD> pixels = GetWindowPixels(view->GetSafeHwnd(), &width, &height);
  ASSERT_EQ(width, 800);
  ASSERT_EQ(height, 600);
  int left = width, right = -1, top = height, bottom = -1, black = 0, coloured = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const DWORD c = pixels[static_cast<size_t>(y * width + x)];
      if (c == RGB(255, 255, 255)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      if (c == RGB(0, 0, 0)) ++black;
      else ++coloured;
    }
  EXPECT_GT(black, 500);     // the sample size
  EXPECT_GT(coloured, 500);  // the graded sizes in their colours
  ASSERT_GE(right, 0);
  EXPECT_GT(left, 0);
  EXPECT_GT(top, 0);
  EXPECT_LT(right, width - 1);
  EXPECT_LT(bottom, height - 1);
  // Centred, and where the pattern's bounds fall at the fitted scale.
  EXPECT_NEAR((left + right) / 2.0, width / 2.0, 3);
  EXPECT_NEAR((top + bottom) / 2.0, height / 2.0, 3);
  CBoundBox bounds;
  GetPatternBounds(&bounds, doc->GetStyle(), 0, nullptr);
  int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
  view->GetPainter().WorldToView(bounds.xmin, bounds.ymax, &bx0, &by0);
  view->GetPainter().WorldToView(bounds.xmax, bounds.ymin, &bx1, &by1);
  EXPECT_NEAR(left, bx0, 3);
  EXPECT_NEAR(right, bx1, 3);
  EXPECT_NEAR(top, by0, 3);
  EXPECT_NEAR(bottom, by1, 3);
  // The window's own picture is the picture written: a second render is the same.
  EXPECT_EQ(GetWindowPixels(view->GetSafeHwnd(), &width, &height), pixels);
}

TEST_F(VekViewTest, WheelZoomAboutThePointer) {
  CVekDoc* doc = OpenStyle(SamplePath("Bodice.pac"), 1000, 600);
  ASSERT_NE(doc, nullptr);
  CVekView* view = ViewOf(doc);
  CVekFrame* frame = view->GetVekFrame();
  ASSERT_NE(frame, nullptr);
  struct Row {
    const char* name;
    short delta;
    UINT flags;
    CPoint pointer;   // client point of the view
    float before;     // the window's width before
    bool zooms;
    float after;      // the width after
  };
  const Row rows[] = {
      {"forward at the pointer", 120, 0, CPoint(700, 150), 200, true, 176},
      {"forward at the centre", 120, 0, CPoint(500, 300), 200, true, 176},
      {"backward", -120, 0, CPoint(100, 500), 200, true, 224},
      {"middle button held", 120, MK_MBUTTON, CPoint(700, 150), 200, false, 200},
      // The whole pattern would then span fewer than 50 pixels.
      {"out past the smallest", -120, 0, CPoint(500, 300), 1e7f, false, 1e7f},
      {"in past the narrowest window", 1200, 0, CPoint(500, 300), 0.0012f, false, 0.0012f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ShowWindow(view, row.before);
    const ViewWindow before = WindowOf(view);
    float px = 0, py = 0;
    view->GetPainter().ViewToWorld(row.pointer.x, row.pointer.y, &px, &py);
    CPoint screen = row.pointer;
    view->ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    view->m_previousSaved = 0;
    const BOOL zoomed = frame->ForwardMouseWheel(row.flags, row.delta, screen.x, screen.y);
    EXPECT_EQ(zoomed != FALSE, row.zooms);
    const ViewWindow after = WindowOf(view);
    EXPECT_NEAR(after.Width(), row.after, row.after * 1e-4f);
    if (row.zooms) {
      // Centred on the world point that was under the pointer.
      EXPECT_NEAR(after.CentreX(), px, before.Width() * 1e-4f);
      EXPECT_NEAR(after.CentreY(), py, before.Width() * 1e-4f);
      // The pointer went to the centre with its point.
      POINT now{};
      ::GetCursorPos(&now);
      CPoint centre(500, 300);
      view->ClientToScreen(&centre);
      EXPECT_EQ(now.x, centre.x);
      EXPECT_EQ(now.y, centre.y);
      // The previous view was kept for going back, and nothing was recorded.
      EXPECT_EQ(view->m_previousSaved, 1);
      EXPECT_NEAR(view->m_previous.window[2] - view->m_previous.window[0], row.before, row.before * 1e-4f);
    } else {
      EXPECT_EQ(view->m_previousSaved, 0);
    }
    EXPECT_EQ(doc->GetCommandHistory().GetCount(), 0);
  }
  // The frame's switch turns the wheel zoom off.
  ShowWindow(view, 200);
  m_framePort.wheelOff = true;
  CPoint screen(700, 150);
  view->ClientToScreen(&screen);
  EXPECT_FALSE(frame->ForwardMouseWheel(0, 120, screen.x, screen.y));
  EXPECT_NEAR(WindowOf(view).Width(), 200, 1e-3);
  m_framePort.wheelOff = false;
  // A real wheel turn over the view reaches the frame the same way.
  ShowWindow(view, 200);
  ::SetCursorPos(screen.x, screen.y);
  view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(screen.x, screen.y));
  EXPECT_NEAR(WindowOf(view).Width(), 176, 1e-2);
}

TEST_F(VekViewTest, MouseMessagesReachTheController) {
  CVekDoc* doc = OpenStyle(SamplePath("Bodice.pac"));
  ASSERT_NE(doc, nullptr);
  CVekView* view = ViewOf(doc);
  CPatternData* style = doc->GetStyle();
  struct Row {
    const char* name;
    UINT message;
    WPARAM flags;
    CPoint point;
    bool command;          // a command runs
    int32_t expected;      // the controller message, 0 for none
    intptr_t wParam;
    int focus;             // focus hand-backs to the frame's input
  };
  const Row rows[] = {
      {"left click with Shift", WM_LBUTTONDOWN, MK_SHIFT, CPoint(30, 40), false, kInputLButton, MK_SHIFT, 1},
      {"right click", WM_RBUTTONDOWN, MK_RBUTTON, CPoint(799, 0), false, kInputRButton, 0, 0},
      {"move during a command", WM_MOUSEMOVE, 0, CPoint(400, 300), true, kInputMove, 0, 1},
      {"idle move goes to the status line only", WM_MOUSEMOVE, 0, CPoint(400, 300), false, 0, 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    m_controller.messages.clear();
    m_framePort.focus = 0;
    if (row.command) m_controller.BeginFakeCommand(10001, 0);
    view->SendMessage(row.message, row.flags, MAKELPARAM(row.point.x, row.point.y));
    m_controller.EndFakeCommand();
    if (row.expected == 0) {
      EXPECT_TRUE(m_controller.messages.empty());
    } else {
      ASSERT_EQ(m_controller.messages.size(), 1u);
      const RecordingController::Message& m = m_controller.messages[0];
      EXPECT_EQ(m.message, row.expected);
      EXPECT_EQ(m.wParam, row.wParam);
      EXPECT_EQ(m.lParam, PackPoint(row.point.x, row.point.y));
      EXPECT_EQ(m.pattern, style);  // the view's style was bound first
      // A move also hands the controller the view's painter.
      if (row.message == WM_MOUSEMOVE) {
        EXPECT_EQ(m.painter, &view->GetPainter());
      }
    }
    EXPECT_EQ(m_framePort.focus, row.focus);
  }
}

TEST_F(VekViewTest, RepliesGoBackToTheControllerOrOnToTheMainFrame) {
  CVekDoc* doc = OpenStyle(SamplePath("Bodice.pac"));
  ASSERT_NE(doc, nullptr);
  CVekView* view = ViewOf(doc);
  struct Row {
    int32_t reply;
    intptr_t parameter;
    int32_t message;   // to the controller, 0 for none
    intptr_t wParam, lParam;
    int toMain;        // handed on to the main frame, 0 for none
  };
  const Row rows[] = {
      {kInputBegin, 10001, kInputBegin, 10001, 0, 0},
      {kInputAdvance, 16, kInputAdvance, 0, 16, 0},
      {kInputRedraw, 5, kInputRedraw, 0, 0, 0},
      {kInputDialog, 7, kInputDialog, 7, 0, 0},
      {kInputExecute, 9, kInputExecute, 9, 0, 0},
      {kInputTakeElement, 3, kInputTakeElement, 0, 0, 0},
      {kInputFeedback, 3, kInputFeedback, 0, 0, 0},
      {kInputWait, 3, kInputWait, 0, 0, 0},
      {kInputAuto, 3, kInputAuto, 0, 0, 0},
      {kInputComplete, 3, 0, 0, 0, kInputComplete},
      {kInputEnd, 3, 0, 0, 0, kInputEnd},
      {1037, 3, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.reply);
    m_controller.messages.clear();
    m_main->replies.clear();
    view->PostMessage(kInputReply, static_cast<WPARAM>(row.reply), row.parameter);
    Pump();
    if (row.message == 0) {
      EXPECT_TRUE(m_controller.messages.empty());
    } else {
      ASSERT_EQ(m_controller.messages.size(), 1u);
      EXPECT_EQ(m_controller.messages[0].message, row.message);
      EXPECT_EQ(m_controller.messages[0].wParam, row.wParam);
      EXPECT_EQ(m_controller.messages[0].lParam, row.lParam);
    }
    if (row.toMain == 0) {
      EXPECT_TRUE(m_main->replies.empty());
    } else {
      ASSERT_EQ(m_main->replies.size(), 1u);
      EXPECT_EQ(m_main->replies[0], std::make_pair(row.toMain, 0));
    }
  }
  // What the controller posts through its port arrives at the view and comes back.
  m_controller.messages.clear();
  view->AttachController(false);
  view->DetachController();
  CVekView::ReplyTarget().PostReply(kInputExecute, 44);
  Pump();
  ASSERT_EQ(m_controller.messages.size(), 1u);
  EXPECT_EQ(m_controller.messages[0].message, kInputExecute);
  EXPECT_EQ(m_controller.messages[0].wParam, 44);
}

TEST_F(VekViewTest, ResizeRefitsUnlessACommandRan) {
  CVekDoc* doc = OpenStyle(SamplePath("Bodice.pac"), 800, 600);
  ASSERT_NE(doc, nullptr);
  CVekView* view = ViewOf(doc);
  CVekFrame* frame = view->GetVekFrame();
  const ViewWindow fitted = WindowOf(view);
  // Both bars start over the client area: the width is the page of both.
  SCROLLINFO h{}, v{};
  frame->GetHorzBar().GetScrollInfo(&h);
  frame->GetVertBar().GetScrollInfo(&v);
  EXPECT_EQ(h.nMax, 800);
  EXPECT_EQ(v.nMax, 600);
  EXPECT_EQ(h.nPage, 800u);
  EXPECT_EQ(v.nPage, 800u);
  EXPECT_EQ(h.nPos, 0);
  // A zoom, then a resize: the whole pattern is fitted again.
  ShowWindow(view, 5);
  ::ValidateRect(view->m_hWnd, nullptr);
  SizeView(view, 700, 500);
  const ViewWindow refit = WindowOf(view);
  // The picture at the old scale is stale everywhere: the whole view is painted again.
  RECT dirty{};
  ASSERT_TRUE(::GetUpdateRect(view->m_hWnd, &dirty, false));
  EXPECT_EQ(dirty.left, 0);
  EXPECT_EQ(dirty.top, 0);
  EXPECT_GE(dirty.right, 700);
  EXPECT_GE(dirty.bottom, 500);
  EXPECT_NEAR(refit.CentreX(), fitted.CentreX(), 0.5f);
  EXPECT_NEAR(refit.CentreY(), fitted.CentreY(), 0.5f);
  EXPECT_GT(refit.Width(), 20);
  // Resized while a command runs: the view stays, and stays on later resizes.
  ShowWindow(view, 5);
  m_controller.BeginFakeCommand(10001, 0);
  SizeView(view, 800, 600);
  m_controller.EndFakeCommand();
  EXPECT_NEAR(WindowOf(view).Width(), 5, 1e-3);
  EXPECT_EQ(view->m_sizeLocked, 1);
  SizeView(view, 700, 500);
  EXPECT_NEAR(WindowOf(view).Width(), 5, 1e-3);
}

TEST_F(VekViewTest, ScrollGesturesMoveOnceAtTheirEnd) {
  CVekDoc* doc = OpenStyle(SamplePath("Bodice.pac"), 800, 600);
  ASSERT_NE(doc, nullptr);
  CVekView* view = ViewOf(doc);
  CVekFrame* frame = view->GetVekFrame();
  struct Row {
    const char* name;
    bool vertical;
    std::vector<UINT> codes;  // before SB_ENDSCROLL
    int pixels;               // the move applied at the end
    UINT thumb = 0;           // where a thumb code drags to: the move shows at once
  };
  const Row rows[] = {
      {"one line right", false, {SB_LINERIGHT}, 80},
      {"the arrow held: still one line", false, {SB_LINERIGHT, SB_LINERIGHT, SB_LINERIGHT}, 80},
      {"one page left", false, {SB_PAGELEFT}, -200},
      {"one line down", true, {SB_LINEDOWN}, 60},
      {"one page up", true, {SB_PAGEUP}, -150},
      {"thumb dragged right, confirmed at the end", false, {SB_THUMBTRACK, SB_THUMBTRACK}, 130, 1130},
      {"thumb dragged up", true, {SB_THUMBTRACK}, -40, 960},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ShowWindow(view, 80);  // 0.1 world units a pixel
    const ViewWindow before = WindowOf(view);
    CScrollBar& bar = row.vertical ? frame->GetVertBar() : frame->GetHorzBar();
    SCROLLINFO info{};
    info.fMask = SIF_ALL;
    info.nMin = 0;
    info.nMax = 5000;
    info.nPage = 800;
    info.nPos = 1000;
    bar.SetScrollInfo(&info);
    const UINT message = row.vertical ? WM_VSCROLL : WM_HSCROLL;
    for (size_t i = 0; i < row.codes.size(); ++i) {
      // A drag goes there in two steps; lines and pages move nothing before the end.
      const UINT pos = row.thumb == 0 ? 0 : 1000 + (static_cast<int>(row.thumb) - 1000) * static_cast<int>(i + 1) /
                                                       static_cast<int>(row.codes.size());
      frame->SendMessage(message, MAKEWPARAM(row.codes[i], pos), reinterpret_cast<LPARAM>(bar.GetSafeHwnd()));
      if (row.thumb == 0) {
        EXPECT_NEAR(WindowOf(view).x0, before.x0, 1e-4);
      }
      EXPECT_EQ(frame->m_scrolling, 1);
    }
    if (row.thumb != 0) {
      const ViewWindow live = WindowOf(view);
      const float shift = static_cast<float>(row.pixels) * 0.1f;
      EXPECT_NEAR(row.vertical ? live.y0 : live.x0, row.vertical ? before.y0 - shift : before.x0 + shift, 1e-3);
    }
    frame->SendMessage(message, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(bar.GetSafeHwnd()));
    EXPECT_EQ(frame->m_scrolling, 0);
    const ViewWindow after = WindowOf(view);
    const float world = static_cast<float>(row.pixels) * 0.1f;
    if (row.vertical) {
      EXPECT_NEAR(after.y0, before.y0 - world, 1e-3);  // the bar runs down, the world up
      EXPECT_NEAR(after.x0, before.x0, 1e-4);
    } else {
      EXPECT_NEAR(after.x0, before.x0 + world, 1e-3);
      EXPECT_NEAR(after.y0, before.y0, 1e-4);
    }
    EXPECT_EQ(bar.GetScrollPos(), 1000 + row.pixels);
    EXPECT_EQ(doc->GetCommandHistory().GetCount(), 0);  // run, not recorded
  }
}

TEST_F(VekViewTest, PieceTabsShowAndHidePieces) {
  CVekDoc* doc = OpenStyle(SamplePath("Bodice.pac"));
  ASSERT_NE(doc, nullptr);
  CVekView* view = ViewOf(doc);
  CVekFrame* frame = view->GetVekFrame();
  CPieceTable& pieces = doc->GetStyle()->GetPieceTable();
  // One tab per checked piece of the shown list, as the module views fill them.
  std::vector<int32_t> tabbed;
  CSizeTabStrip& strip = frame->GetTabStrip();
  strip.RemoveAllTabs();
  for (int i = 1; i <= pieces.GetShownPieceCount(); ++i) {
    const int32_t id = pieces.GetShownPieceId(i);
    if (!pieces.IsPieceChecked(id)) continue;
    CString name;
    pieces.GetPieceName(id, name);
    strip.AddTab({name, 1, 0, 0});
    tabbed.push_back(id);
  }
  ASSERT_GE(tabbed.size(), 2u);
  // The whole window with its tab row, buttons, splitter and bars, for a person to see.
  std::filesystem::create_directories("pictures");
  Pump();
  EXPECT_TRUE(WriteWindowPng(frame->GetSafeHwnd(), "pictures/frame_tabs.png"));
  // A click on the second tab shows only its piece.
  strip.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(TabMiddle(strip, 1), 4));
  for (size_t t = 0; t < tabbed.size(); ++t) EXPECT_EQ(pieces.IsPieceShown(tabbed[t]), t == 1) << t;
  EXPECT_EQ(m_framePort.refreshes, 1);
  // Ctrl+click adds the first; the right arrow moves the single mark on, wrapping.
  strip.SendMessage(WM_LBUTTONDOWN, MK_CONTROL, MAKELPARAM(TabMiddle(strip, 0), 4));
  EXPECT_TRUE(pieces.IsPieceShown(tabbed[0]));
  EXPECT_TRUE(pieces.IsPieceShown(tabbed[1]));
  strip.StepSelection(VK_RIGHT);
  for (size_t t = 0; t < tabbed.size(); ++t) EXPECT_EQ(pieces.IsPieceShown(tabbed[t]), t == 1) << t;
  strip.StepSelection(VK_LEFT);
  strip.StepSelection(VK_LEFT);
  for (size_t t = 0; t < tabbed.size(); ++t)
    EXPECT_EQ(pieces.IsPieceShown(tabbed[t]), t == tabbed.size() - 1) << t;  // wrapped
  // The all-tabs button shows every one again.
  frame->SendMessage(WM_BAR_BUTTON, CVekFrame::kIdTabAll, 0);
  for (int32_t id : tabbed) EXPECT_TRUE(pieces.IsPieceShown(id)) << id;
  // The scroll buttons move the first tab shown.
  frame->SendMessage(WM_BAR_BUTTON, CVekFrame::kIdTabRight, 0);
  EXPECT_EQ(strip.GetFirst(), 1);
  frame->SendMessage(WM_BAR_BUTTON, CVekFrame::kIdTabLeft, 0);
  EXPECT_EQ(strip.GetFirst(), 0);
}

// Piece 999 never takes a tab after a click and is hidden; marking every tab shows it
// like any other checked piece.
TEST_F(VekViewTest, PieceNineHundredNinetyNine) {
  CVekDoc* doc = OpenStyle(SamplePath("Bodice.pac"));
  ASSERT_NE(doc, nullptr);
  CVekView* view = ViewOf(doc);
  CVekFrame* frame = view->GetVekFrame();
  CPieceTable& pieces = doc->GetStyle()->GetPieceTable();
  pieces.Clear();
  // Pieces 1, 2 and 999, all checked, in that order.
  for (int32_t id = pieces.AddPieceEntry(); id != 0 && id < CVekFrame::kHiddenPieceId; id = pieces.AddPieceEntry())
    if (id > 2) pieces.RemovePiece(id);
  ASSERT_EQ(pieces.GetPieceCount(), 3);
  ASSERT_EQ(pieces.GetPieceIdAt(3), CVekFrame::kHiddenPieceId);
  pieces.SetPieceFilter(0);
  pieces.RebuildShownList();
  ASSERT_EQ(pieces.GetShownPieceCount(), 3);
  CSizeTabStrip& strip = frame->GetTabStrip();
  strip.RemoveAllTabs();
  for (const char* name : {"one", "two", "nine"}) strip.AddTab({name, 1, 0, 0});
  frame->SelectAllTabs();
  EXPECT_TRUE(pieces.IsPieceShown(1));
  EXPECT_TRUE(pieces.IsPieceShown(2));
  EXPECT_TRUE(pieces.IsPieceShown(CVekFrame::kHiddenPieceId));
  // A click on the last tab: 999 takes no tab, so the mark falls on no piece.
  strip.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(TabMiddle(strip, 2), 4));
  EXPECT_FALSE(pieces.IsPieceShown(1));
  EXPECT_FALSE(pieces.IsPieceShown(2));
  EXPECT_FALSE(pieces.IsPieceShown(CVekFrame::kHiddenPieceId));
  // A click on the second tab shows piece 2 only.
  strip.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(TabMiddle(strip, 1), 4));
  EXPECT_FALSE(pieces.IsPieceShown(1));
  EXPECT_TRUE(pieces.IsPieceShown(2));
  EXPECT_FALSE(pieces.IsPieceShown(CVekFrame::kHiddenPieceId));
}

TEST_F(VekViewTest, StatusEditHandsThePlainWheelToTheActiveFrame) {
  CVekDoc* doc = OpenStyle(SamplePath("Bodice.pac"), 1000, 600);
  ASSERT_NE(doc, nullptr);
  CVekView* view = ViewOf(doc);
  CStatusInputEdit edit;
  ASSERT_TRUE(edit.Create(WS_VISIBLE, CRect(10, 10, 200, 30), m_main, 5));
  edit.AttachController(&m_controller);
  ShowWindow(view, 200);
  CPoint screen(500, 300);
  view->ClientToScreen(&screen);
  ::SetCursorPos(screen.x, screen.y);
  edit.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(screen.x, screen.y));
  EXPECT_NEAR(WindowOf(view).Width(), 176, 1e-2);
  edit.DestroyWindow();
}

// The controller outlives the windows: a closed view and its style leave nothing of
// theirs bound to it, so the next view's messages do not reach freed objects.
TEST_F(VekViewTest, ClosingLeavesTheControllerUnbound) {
  CVekDoc* doc = OpenStyle(SamplePath("Bodice.pac"));
  ASSERT_NE(doc, nullptr);
  CVekView* view = ViewOf(doc);
  m_controller.BeginFakeCommand(10001, 0);
  view->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));  // binds painter, port and style
  m_controller.EndFakeCommand();
  ASSERT_EQ(m_controller.GetPainter(), &view->GetPainter());
  ASSERT_EQ(m_controller.GetPatternData(), doc->GetStyle());
  doc->OnCloseDocument();
  EXPECT_EQ(m_controller.GetPainter(), nullptr);
  EXPECT_EQ(m_controller.GetPatternData(), nullptr);
  EXPECT_EQ(CVekView::ReplyTarget().GetView(), nullptr);
  CVekView::ReplyTarget().PostReply(kInputExecute, 1);  // goes nowhere
  Pump();
  // A second window works as the first did.
  CVekDoc* next = OpenStyle(SamplePath("Skirt.pac"));
  ASSERT_NE(next, nullptr);
  m_controller.messages.clear();
  ViewOf(next)->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(5, 6));
  ASSERT_EQ(m_controller.messages.size(), 1u);
  EXPECT_EQ(m_controller.messages[0].pattern, next->GetStyle());
}

TEST_F(VekViewTest, ZoomToPatternFitsAgainThroughAnUnrecordedCommand) {
  CVekDoc* doc = OpenStyle(SamplePath("Bodice.pac"), 800, 600);
  ASSERT_NE(doc, nullptr);
  CVekView* view = ViewOf(doc);
  const ViewWindow fitted = WindowOf(view);
  ShowWindow(view, 5);
  view->m_previousSaved = 0;
  view->ZoomToPattern();
  const ViewWindow again = WindowOf(view);
  EXPECT_NEAR(again.x0, fitted.x0, 1e-3);
  EXPECT_NEAR(again.x1, fitted.x1, 1e-3);
  EXPECT_NEAR(again.y0, fitted.y0, 1e-3);
  EXPECT_NEAR(again.y1, fitted.y1, 1e-3);
  EXPECT_EQ(view->m_previousSaved, 1);
  EXPECT_NEAR(view->m_previous.window[2] - view->m_previous.window[0], 5, 1e-3);
  EXPECT_EQ(doc->GetCommandHistory().GetCount(), 0);
}

}  // namespace
