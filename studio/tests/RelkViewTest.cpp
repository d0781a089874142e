// The pattern design window and its view tools in a headless studio: the zoom
// commands through the view's message map, the zoom window's size limit, the pan
// drag recorded once, the previous view swapped back and forth, the user's context
// menu file (missing, empty, damaged), the piece tabs and pictures of the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/ByteSpan.h"
#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/SysAttr.h"
#include "control/ControllerMessages.h"
#include "formula/CommandScript.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PieceTable.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Window.h"
#include "shell/ViewTool.h"
#include "studio/RelkDoc.h"
#include "studio/RelkView.h"
#include "studio/tests/ShowEverything.h"
#include "studio/tests/StudioWindowKit.h"

namespace {

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

void Command(CWnd* view, UINT id) { view->SendMessage(WM_COMMAND, id, 0); }

// The parts of a view's state that 12113 must give back exactly.
void ExpectSameState(const ViewState& a, const ViewState& b) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(a.device[i], b.device[i]) << "device " << i;
    EXPECT_EQ(a.window[i], b.window[i]) << "window " << i;
  }
  for (const auto& [x, y, name] : {std::tuple{a.horizontal, b.horizontal, "horizontal"},
                                    std::tuple{a.vertical, b.vertical, "vertical"}}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(x.nMin, y.nMin);
    EXPECT_EQ(x.nMax, y.nMax);
    EXPECT_EQ(x.nPage, y.nPage);
    EXPECT_EQ(x.nPos, y.nPos);
  }
}

class RelkViewTest : public StudioWindowTest {
 protected:
  CMultiDocTemplate* MakeTemplate() override {
    return new CMultiDocTemplate(31136, RUNTIME_CLASS(CRelkDoc), RUNTIME_CLASS(CRelkFrame), RUNTIME_CLASS(CRelkView));
  }
  CRelkView* Open(int width = 800, int height = 600) {
    CVekDoc* doc = OpenStyle(SamplePath("Bodice.pac"), width, height);
    if (doc == nullptr) return nullptr;
    m_doc = doc;
    return dynamic_cast<CRelkView*>(ViewOf(doc));
  }
  // A 400 x 300 view whose window lies away from the pattern, so that whatever is
  // drawn there is the command's.
  CRelkView* OpenAway() {
    CRelkView* view = Open(400, 300);
    if (view == nullptr) return nullptr;
    const DeviceRect device{0, 0, 400, 300};
    const WorldRect away{1000, 0, 1080, 60};
    view->GetPainter().SetMapping(0, &device, &away);
    return view;
  }
  // Pixels that are not white in a 5 x 5 square about a world point.
  static int Ink(CRelkView& view, float x, float y) {
    int width = 0, height = 0, dx = 0, dy = 0, n = 0;
    view.GetPainter().WorldToView(x, y, &dx, &dy);
    const std::vector<DWORD> pixels = GetWindowPixels(view.GetSafeHwnd(), &width, &height);
    for (int j = dy - 2; j <= dy + 2; ++j)
      for (int i = dx - 2; i <= dx + 2; ++i)
        if (i >= 0 && j >= 0 && i < width && j < height) n += pixels[static_cast<size_t>(j * width + i)] != 0xFFFFFFu ? 1 : 0;
    return n;
  }
  int CountMessages(int32_t message) const {
    int n = 0;
    for (const auto& m : m_controller.messages) n += m.message == message ? 1 : 0;
    return n;
  }
  void TearDown() override {
    std::filesystem::remove(static_cast<const char*>(ContextMenuFilePath()));
    StudioWindowTest::TearDown();
  }

  ShowEverything m_display;
  CVekDoc* m_doc = nullptr;
};

TEST_F(RelkViewTest, TheTemplateMakesThePatternDesignTriple) {
  CRelkView* view = Open();
  ASSERT_NE(view, nullptr);
  EXPECT_NE(dynamic_cast<CRelkDoc*>(m_doc), nullptr);
  EXPECT_NE(dynamic_cast<CRelkFrame*>(view->GetParentFrame()), nullptr);
  // The newest pattern view's painter is the controller's.
  EXPECT_EQ(CVekView::Controller().GetPainter(), &view->GetPainter());
}

TEST_F(RelkViewTest, ZoomOutTwiceGivesFourTimesTheWidthAboutTheSameCentre) {
  CRelkView* view = Open(800, 600);
  ASSERT_NE(view, nullptr);
  ShowWindow(view, 100);
  const ViewWindow before = WindowOf(view);
  Command(view, CRelkView::kCommandZoomOut);
  EXPECT_FLOAT_EQ(WindowOf(view).Width(), 200);
  Command(view, CRelkView::kCommandZoomOut);
  const ViewWindow after = WindowOf(view);
  EXPECT_FLOAT_EQ(after.Width(), 400);
  EXPECT_FLOAT_EQ(after.Height(), 4 * before.Height());
  EXPECT_NEAR(after.CentreX(), before.CentreX(), 1e-4);
  EXPECT_NEAR(after.CentreY(), before.CentreY(), 1e-4);
  // Zooms are not kept for undo, and the tool never stays.
  EXPECT_EQ(m_doc->GetCommandHistory().GetCount(), 0);
  EXPECT_EQ(view->GetViewTool(), nullptr);
}

TEST_F(RelkViewTest, AZoomWindowSmallBothWaysIsDropped) {
  // 500 x 400 pixels: a window must reach 10 pixels across or 8 down.
  struct Row {
    const char* name;
    int width, height;
    bool zooms;
  };
  static const Row rows[] = {
      {"9 x 7: a slip of the hand", 9, 7, false},
      {"9 x 100: narrow but tall", 9, 100, true},
      {"100 x 7: wide but low", 100, 7, true},
      {"9 x 8: the height reaches its fiftieth", 9, 8, true},
      {"10 x 7: the width reaches its fiftieth", 10, 7, true},
      {"dragged up and left, 9 x 7", -9, -7, false},
  };
  CRelkView* view = Open(500, 400);
  ASSERT_NE(view, nullptr);
  CRect client;
  view->GetClientRect(&client);
  ASSERT_EQ(client.Width(), 500);
  ASSERT_EQ(client.Height(), 400);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    view->FitToClient();
    Command(view, CRelkView::kCommandZoomWindow);
    ASSERT_NE(view->GetViewTool(), nullptr);
    EXPECT_EQ(view->GetViewTool()->GetKind(), kToolZoomWindow);
    const ViewWindow before = WindowOf(view);
    const int x = 200, y = 150;
    float wx0 = 0, wy0 = 0, wx1 = 0, wy1 = 0;
    view->GetPainter().ViewToWorld(x, y, &wx0, &wy0);
    view->GetPainter().ViewToWorld(x + row.width, y + row.height, &wx1, &wy1);
    view->SendMessage(WM_LBUTTONDOWN, 0, At(x, y));
    view->SendMessage(WM_MOUSEMOVE, 0, At(x + row.width / 2, y + row.height / 2));
    view->SendMessage(WM_LBUTTONDOWN, 0, At(x + row.width, y + row.height));
    const ViewWindow after = WindowOf(view);
    if (!row.zooms) {
      EXPECT_EQ(after.x0, before.x0);
      EXPECT_EQ(after.x1, before.x1);
      EXPECT_EQ(after.y0, before.y0);
    } else {
      // The dragged area fills the view about its own centre.
      EXPECT_NEAR(after.CentreX(), (wx0 + wx1) / 2, before.Width() / 400);
      EXPECT_NEAR(after.CentreY(), (wy0 + wy1) / 2, before.Width() / 400);
      EXPECT_LT(after.Width(), before.Width());
      const float dragged = std::max(std::fabs(wx1 - wx0) / 500, std::fabs(wy1 - wy0) / 400);
      EXPECT_NEAR(after.Width() / 500, dragged, dragged / 100);
    }
    // The tool waits for the next window either way; nothing is kept for undo.
    ASSERT_NE(view->GetViewTool(), nullptr);
    EXPECT_EQ(view->GetViewTool()->GetState(), 0);
    EXPECT_EQ(m_doc->GetCommandHistory().GetCount(), 0);
    EXPECT_EQ(CountMessages(kInputLButton), 0);
    view->SetViewTool(nullptr);
  }
}

TEST_F(RelkViewTest, RightClicksTakeTheZoomWindowBackStepByStep) {
  CRelkView* view = Open();
  ASSERT_NE(view, nullptr);
  Command(view, CRelkView::kCommandZoomWindow);
  view->SendMessage(WM_LBUTTONDOWN, 0, At(100, 100));
  ASSERT_EQ(view->GetViewTool()->GetState(), 1);
  // The rubber rectangle follows the pointer, drawn inverted on the view.
  int width = 0, height = 0;
  const std::vector<DWORD> before = GetWindowPixels(view->GetSafeHwnd(), &width, &height);
  auto pixel = [&](const std::vector<DWORD>& p, int x, int y) { return p[static_cast<size_t>(y * width + x)]; };
  view->SendMessage(WM_MOUSEMOVE, 0, At(300, 250));
  std::vector<DWORD> drawn = GetWindowPixels(view->GetSafeHwnd(), &width, &height);
  // Each edge's white pixels turned black (the right and bottom edges one inside the
  // corner, as a rectangle is drawn); inside, the null brush leaves the view.
  int edge = 0, inverted = 0, inside = 0, kept = 0;
  for (int x = 100; x <= 299; ++x)
    for (int y = 100; y <= 249; ++y) {
      const bool onEdge = x == 100 || x == 299 || y == 100 || y == 249;
      if (pixel(before, x, y) != 0xFFFFFFu || (!onEdge && (x < 103 || x > 296 || y < 103 || y > 246))) continue;
      if (onEdge) {
        ++edge;
        inverted += pixel(drawn, x, y) == 0 ? 1 : 0;
      } else {
        ++inside;
        kept += pixel(drawn, x, y) == 0xFFFFFFu ? 1 : 0;
      }
    }
  EXPECT_GT(edge, 300);
  EXPECT_GE(inverted * 100, edge * 95) << inverted << " of " << edge << " white edge pixels inverted";
  EXPECT_EQ(kept, inside);
  // First the corner goes (and the rectangle with it), then the tool.
  view->SendMessage(WM_RBUTTONDOWN, 0, At(100, 100));
  drawn = GetWindowPixels(view->GetSafeHwnd(), &width, &height);
  EXPECT_EQ(pixel(drawn, 200, 100), pixel(before, 200, 100));
  ASSERT_NE(view->GetViewTool(), nullptr);
  EXPECT_EQ(view->GetViewTool()->GetState(), 0);
  view->SendMessage(WM_RBUTTONDOWN, 0, At(100, 100));
  EXPECT_EQ(view->GetViewTool(), nullptr);
  // Neither click reached the controller or a menu.
  EXPECT_EQ(CountMessages(kInputRButton), 0);
}

TEST_F(RelkViewTest, AnIdleDragPansAndLeavesOneRecordedPan) {
  CRelkView* view = Open(800, 600);
  ASSERT_NE(view, nullptr);
  ShowWindow(view, 80);  // 0.1 world units a pixel
  view->UpdateScrollBars();
  const ViewWindow start = WindowOf(view);
  const ViewState startState = view->CaptureState();
  view->SendMessage(WM_LBUTTONDOWN, 0, At(100, 100));
  ASSERT_NE(view->GetViewTool(), nullptr);
  EXPECT_EQ(view->GetViewTool()->GetKind(), kToolPan);
  view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(120, 110));
  view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(150, 120));
  // Live: the window follows the pointer already.
  EXPECT_NEAR(WindowOf(view).x0, start.x0 - 5.0f, 1e-3);
  view->SendMessage(WM_LBUTTONUP, 0, At(150, 120));
  const ViewWindow end = WindowOf(view);
  // The pattern moved with the pointer: 50 pixels right and 20 down.
  EXPECT_NEAR(end.x0, start.x0 - 5.0f, 1e-3);
  EXPECT_NEAR(end.y0, start.y0 + 2.0f, 1e-3);
  EXPECT_NEAR(end.Width(), start.Width(), 1e-3);
  CDocCommandHistory& history = m_doc->GetCommandHistory();
  ASSERT_EQ(history.GetCount(), 1);
  EXPECT_STREQ(static_cast<const char*>(history.GetAt(0)->GetName()), "Pan");
  EXPECT_EQ(history.GetUndoCount(), 1);
  EXPECT_EQ(view->GetViewTool(), nullptr);  // the pattern view's pan ends with its drag
  EXPECT_EQ(CountMessages(kInputLButton), 0);
  // The drag's start is both its undo and the previous view.
  EXPECT_EQ(history.Undo(1), 1);
  ExpectSameState(view->CaptureState(), startState);
  EXPECT_EQ(history.Redo(1), 0);
  EXPECT_NEAR(WindowOf(view).x0, end.x0, 1e-4);
  EXPECT_EQ(view->m_previousSaved, 1);
  ExpectSameState(view->m_previous, startState);
  // A second drag is a second Pan.
  view->SendMessage(WM_LBUTTONDOWN, 0, At(300, 300));
  view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(310, 300));
  view->SendMessage(WM_LBUTTONUP, 0, At(310, 300));
  EXPECT_EQ(history.GetCount(), 2);
}

TEST_F(RelkViewTest, TheMiddleButtonPansEvenWhileACommandRuns) {
  CRelkView* view = Open(800, 600);
  ASSERT_NE(view, nullptr);
  ShowWindow(view, 80);
  const ViewWindow start = WindowOf(view);
  m_controller.BeginFakeCommand(10203, 0);
  // The left button belongs to the command.
  view->SendMessage(WM_LBUTTONDOWN, 0, At(100, 100));
  EXPECT_EQ(CountMessages(kInputLButton), 1);
  EXPECT_EQ(view->GetViewTool(), nullptr);
  view->SendMessage(WM_MBUTTONDOWN, MK_MBUTTON, At(100, 100));
  ASSERT_NE(view->GetViewTool(), nullptr);
  view->SendMessage(WM_MOUSEMOVE, MK_MBUTTON, At(90, 130));
  view->SendMessage(WM_MBUTTONUP, 0, At(90, 130));
  m_controller.EndFakeCommand();
  EXPECT_NEAR(WindowOf(view).x0, start.x0 + 1.0f, 1e-3);
  EXPECT_NEAR(WindowOf(view).y0, start.y0 + 3.0f, 1e-3);
  EXPECT_EQ(m_doc->GetCommandHistory().GetCount(), 1);
  EXPECT_EQ(view->GetViewTool(), nullptr);
  EXPECT_EQ(CountMessages(kInputLButton), 1);
}

TEST_F(RelkViewTest, ZoomWindowReplacesAWaitingPanTool) {
  CRelkView* view = Open(800, 600);
  ASSERT_NE(view, nullptr);
  view->SendMessage(WM_LBUTTONDOWN, 0, At(100, 100));
  ASSERT_NE(view->GetViewTool(), nullptr);
  ASSERT_EQ(view->GetViewTool()->GetKind(), kToolPan);
  Command(view, CRelkView::kCommandZoomWindow);
  ASSERT_NE(view->GetViewTool(), nullptr);
  EXPECT_EQ(view->GetViewTool()->GetKind(), kToolZoomWindow);
  // The release of the old drag goes to the new tool, which takes no notice.
  view->SendMessage(WM_LBUTTONUP, 0, At(140, 100));
  EXPECT_EQ(m_doc->GetCommandHistory().GetCount(), 0);
  const float width = WindowOf(view).Width();
  view->SendMessage(WM_LBUTTONDOWN, 0, At(200, 200));
  view->SendMessage(WM_LBUTTONDOWN, 0, At(400, 350));
  EXPECT_LT(WindowOf(view).Width(), width / 2);
}

TEST_F(RelkViewTest, PreviousViewTwiceRestoresTheViewAndBothBarsExactly) {
  CRelkView* view = Open(800, 600);
  ASSERT_NE(view, nullptr);
  const ViewState fitted = view->CaptureState();
  Command(view, CRelkView::kCommandZoomWindow);
  view->SendMessage(WM_LBUTTONDOWN, 0, At(250, 180));
  view->SendMessage(WM_LBUTTONDOWN, 0, At(430, 330));
  view->SetViewTool(nullptr);
  const ViewState zoomed = view->CaptureState();
  ASSERT_NE(zoomed.window[0], fitted.window[0]);
  // The zoom moved the bars off their fitted state, so the bars are really checked.
  ASSERT_NE(zoomed.horizontal.nMax, fitted.horizontal.nMax);
  ASSERT_NE(zoomed.vertical.nPos, fitted.vertical.nPos);
  Command(view, CRelkView::kCommandPreviousView);
  {
    SCOPED_TRACE("first swap: the fitted view");
    ExpectSameState(view->CaptureState(), fitted);
  }
  Command(view, CRelkView::kCommandPreviousView);
  {
    SCOPED_TRACE("second swap: the zoomed view");
    ExpectSameState(view->CaptureState(), zoomed);
  }
  view->SwapPreviousView();
  view->SwapPreviousView();
  SCOPED_TRACE("two more through the hub's entry");
  ExpectSameState(view->CaptureState(), zoomed);
}

TEST_F(RelkViewTest, ZoomToPatternAndRedrawKeepNoTool) {
  CRelkView* view = Open(800, 600);
  ASSERT_NE(view, nullptr);
  const ViewWindow fitted = WindowOf(view);
  ShowWindow(view, 30);
  Command(view, CRelkView::kCommandZoomWindow);
  Command(view, CRelkView::kCommandZoomPattern);
  EXPECT_EQ(view->GetViewTool(), nullptr);
  EXPECT_NEAR(WindowOf(view).x0, fitted.x0, 1e-3);
  EXPECT_NEAR(WindowOf(view).x1, fitted.x1, 1e-3);
  EXPECT_NEAR(WindowOf(view).y0, fitted.y0, 1e-3);
  Command(view, CRelkView::kCommandRedraw);
  EXPECT_EQ(m_doc->GetCommandHistory().GetCount(), 0);
}

TEST_F(RelkViewTest, TheCurrentPiecesCutLinesAreDrawnWhileItIsShownAndChecked) {
  CRelkView* view = Open(800, 600);
  ASSERT_NE(view, nullptr);
  CStyleFile* style = view->GetStyle();
  CPieceTable& pieces = style->GetPieceTable();
  const int32_t current = pieces.GetCurrentPiece();
  ASSERT_TRUE(pieces.IsPieceChecked(current));
  g_sysAttr.m_words[46] = 1;  // the pattern design module shows its cut lines
  // A zigzag cut line across the middle of the view.
  const ViewWindow w = WindowOf(view);
  const float cx = w.CentreX(), cy = w.CentreY(), step = w.Width() / 20;
  const float chain[8] = {cx - 3 * step, cy, cx - step, cy + step, cx + step, cy - step, cx + 3 * step, cy};
  const std::string folder = (std::filesystem::current_path() / "pictures").string();
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(view->WritePicture((folder + "/relk_bodice_without_cut_line.png").c_str()));
  int width = 0, height = 0;
  const std::vector<DWORD> without = GetWindowPixels(view->GetSafeHwnd(), &width, &height);
  ASSERT_GT(style->GetSpecialElementEdit().AddSpecialElement(1, chain, 4), kSpecialElementBase);
  struct Row {
    const char* name;
    int shown, checked;
    bool drawn;
  };
  static const Row rows[] = {
      {"shown and checked", 1, 1, true},
      {"not shown", 0, 1, false},
      {"not checked", 1, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    pieces.SetPieceShown(current, row.shown);
    pieces.SetPieceChecked(current, row.checked);
    const std::string png = folder + "/relk_bodice_cut_line_" + std::to_string(&row - rows) + ".png";
    ASSERT_TRUE(view->WritePicture(png.c_str()));
    const std::vector<DWORD> with = GetWindowPixels(view->GetSafeHwnd(), &width, &height);
    // Along the zigzag's middle leg, where it crosses the view's centre.
    int changed = 0;
    int px = 0, py = 0;
    view->GetPainter().WorldToView(cx, cy, &px, &py);
    for (int y = py - 3; y <= py + 3; ++y)
      for (int x = px - 3; x <= px + 3; ++x) changed += with[static_cast<size_t>(y * width + x)] != without[static_cast<size_t>(y * width + x)] ? 1 : 0;
    if (row.drawn) {
      EXPECT_GT(changed, 0);
    } else if (row.shown == 1) {
      EXPECT_EQ(changed, 0);
    }
  }
  pieces.SetPieceShown(current, 1);
  pieces.SetPieceChecked(current, 1);
}

TEST_F(RelkViewTest, TheLayoutFitsKeepTheirMarginInPixels) {
  CRelkView* view = Open(800, 600);
  ASSERT_NE(view, nullptr);
  view->m_extent = CBoundBox(0, 0, 100, 50);
  const int margin = 20;
  {
    SCOPED_TRACE("fit extent: the extent fills the client less the margin");
    CFitExtentTool tool(view, margin);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    view->GetPainter().WorldToView(0, 0, &x0, &y0);
    view->GetPainter().WorldToView(100, 50, &x1, &y1);
    // The extent's width is the wider side: it spans 760 pixels from 20 to 780.
    EXPECT_NEAR(x0, margin, 1);
    EXPECT_NEAR(x1, 800 - margin, 1);
    EXPECT_EQ(view->GetPainter().GetDeviceRect().right, 800);
    EXPECT_EQ(m_doc->GetCommandHistory().GetCount(), 0);
  }
  {
    SCOPED_TRACE("zoom normal: the extent's height fills the inner height");
    CZoomNormalTool tool(view, margin);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    view->GetPainter().WorldToView(0, 0, &x0, &y0);
    view->GetPainter().WorldToView(0, 50, &x1, &y1);
    EXPECT_NEAR(y0, 600 - margin, 1);
    EXPECT_NEAR(y1, margin, 1);
    EXPECT_NEAR(x0, margin, 1);
  }
}

TEST_F(RelkViewTest, ARunningCommandsChainAndResultArePaintedWithThePattern) {
  CRelkView* view = OpenAway();
  ASSERT_NE(view, nullptr);
  const float xs[3] = {1010, 1040, 1040}, ys[3] = {10, 10, 40};
  CGeoRef points[3];
  for (int i = 0; i < 3; ++i) points[i] = g_geometry.MakePoint(&xs[i], &ys[i]);
  const CGeoRef chain = g_geometry.MakeCompositeFromArray(points, 3);
  const CGeoRef joining = g_geometry.MakeLine(points[0], points[2]);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(chain), 3);
  struct Row {
    const char* name;
    int16_t command, feedback, flag;  // flag: the current step's second parameter
    bool result;                      // the controller holds the joining curve
    bool chainDrawn, resultDrawn;
  };
  static const Row rows[] = {
      {"a chain of points shows its lines", 10203, kFeedbackLine, 0, false, true, false},
      {"the step's flag keeps them hidden", 10203, kFeedbackLine, 1, false, false, false},
      {"the joining curve shows its result", 10806, 0, 0, true, false, true},
      {"another command's result is not shown", 10203, 0, 0, true, false, false},
  };
  const std::string folder = (std::filesystem::current_path() / "pictures").string();
  std::filesystem::create_directories(folder);
  auto ink = [&](float x, float y) { return Ink(*view, x, y); };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    m_controller.BeginFakeCommand(row.command, row.feedback);
    // A command running in the view has the controller bound to it.
    view->AttachController(true);
    view->DetachController();
    CCommandScript* script = m_controller.GetCurrentScript();
    ASSERT_NE(script, nullptr);
    script->m_element = chain;
    script->GetCommand().steps[0].params[1] = row.flag;
    m_controller.m_resultRef = row.result ? joining : CGeoRef{};
    const std::string png = folder + "/relk_command_" + std::to_string(&row - rows) + ".png";
    ASSERT_TRUE(view->WritePicture(png.c_str()));
    EXPECT_EQ(ink(1025, 10) > 0, row.chainDrawn) << "first line of the chain";
    EXPECT_EQ(ink(1040, 25) > 0, row.chainDrawn) << "second line of the chain";
    EXPECT_EQ(ink(1025, 25) > 0, row.resultDrawn) << "the joining curve";
    EXPECT_EQ(ink(1060, 50), 0);
    script->m_element = CGeoRef{};
    m_controller.m_resultRef = CGeoRef{};
    m_controller.EndFakeCommand();
  }
}

// The curve through a step's input points, drawn inverting, is wiped by a paint of
// the view: the paint draws it again, so that taking it off at the step's next input
// leaves the view clean instead of drawing it back.
TEST_F(RelkViewTest, AnInputCurveWipedByAPaintIsShownAgainAndTakenOffCleanly) {
  CRelkView* view = OpenAway();
  ASSERT_NE(view, nullptr);
  auto ink = [&](float x, float y) { return Ink(*view, x, y); };
  m_controller.BeginFakeCommand(10208, 0);
  view->AttachController(true);
  view->DetachController();
  CCommandScript* script = m_controller.GetCurrentScript();
  ASSERT_NE(script, nullptr);
  script->m_inputPoints[0] = {1010, 10};
  script->m_inputPoints[1] = {1040, 10};
  script->m_inputCount = 2;
  script->m_curveShown = 2;  // drawn before the paint
  const std::string folder = (std::filesystem::current_path() / "pictures").string();
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(view->WritePicture((folder + "/relk_input_curve_painted.png").c_str()));
  EXPECT_GT(ink(1025, 10), 0) << "the paint did not show the curve again";
  // Taken off as the step's next input takes it off.
  CDC* dc = view->GetDC();
  CDC* held = view->GetPainter().GetDC();
  view->GetPainter().AttachDC(dc);
  script->DrawInputCurve(&view->GetPainter(), 0);
  view->GetPainter().AttachDC(held);
  view->ReleaseDC(dc);
  EXPECT_EQ(ink(1025, 10), 0) << "taking the curve off drew it back";
  EXPECT_EQ(script->m_curveShown, 0);
  script->m_inputCount = 0;
  m_controller.EndFakeCommand();
}

// ---- directions set by a drag

TEST_F(RelkViewTest, ADragSetsTheDirectionOfATextOrTheTurnedShape) {
  struct Row {
    const char* name;
    int16_t command, step;
    int32_t bytes, at;  // the parameter record and its angle's byte
    int dx, dy;         // where the controller's rubber band follows the pointer
    float degrees;
  };
  static const Row rows[] = {
      {"text drawn upwards", 11001, 2, 29634, 29628, 0, -40, 90.0f},
      {"text drawn down and left", 11001, 2, 29634, 29628, -30, 30, 225.0f},
      {"text left as it started", 11001, 2, 29634, 29628, 0, 0, 0.0f},
      {"turned shape to the upper right", 13003, 3, 10, 4, 40, -40, 45.0f},
  };
  CRelkView* view = Open(800, 600);
  ASSERT_NE(view, nullptr);
  ShowWindow(view, 80);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    char path[kPathBufferSize];
    BuildFilePath(row.command == 11001 ? "$$11001" : "$$13003", g_folders.Path(CDataFolders::kPar), ".par", path);
    std::filesystem::remove(path);
    m_controller.messages.clear();
    m_controller.BeginFakeCommand(row.command, 0);
    CCommandScript* script = m_controller.GetCurrentScript();
    ASSERT_NE(script, nullptr);
    script->m_currentStep = row.step;
    view->SendMessage(WM_LBUTTONDOWN, 0, At(300, 300));
    // The press only starts the direction line.
    EXPECT_EQ(CountMessages(kInputLButton), 0);
    EXPECT_EQ(script->m_feedbackMode, kFeedbackElementRotate);
    EXPECT_EQ(view->GetViewTool(), nullptr);
    // What the controller's rubber band leaves as the pointer moves: the line's end
    // on the pointer's side (its element, a text, turns with it).
    if (row.dx != 0 || row.dy != 0)
      view->GetPainter().ViewToWorld(300 + row.dx, 300 + row.dy, &script->m_worldSecond.x, &script->m_worldSecond.y);
    view->SendMessage(WM_LBUTTONUP, 0, At(300 + row.dx + 7, 300 + row.dy - 5));
    m_controller.EndFakeCommand();
    // The angle is in the record, the rest of it as it was (zeros).
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes, false));
    ASSERT_EQ(bytes.size(), static_cast<size_t>(4 + row.bytes));
    float stored = -1;
    std::memcpy(&stored, bytes.data() + 4 + row.at, 4);
    EXPECT_NEAR(stored, row.degrees, 0.5f);
    // The click goes on at the line's start, not where the button came up.
    ASSERT_EQ(CountMessages(kInputLButton), 1);
    for (const auto& m : m_controller.messages) {
      if (m.message == kInputLButton) {
        EXPECT_EQ(m.lParam, PackPoint(300, 300));
      }
    }
    std::filesystem::remove(path);
  }
  // 13003's release without its press in this view is no direction.
  m_controller.messages.clear();
  m_controller.BeginFakeCommand(13003, 0);
  m_controller.GetCurrentScript()->m_currentStep = 0;
  view->SendMessage(WM_LBUTTONDOWN, 0, At(300, 300));  // step 0: clears the flag, a plain click
  EXPECT_EQ(CountMessages(kInputLButton), 1);
  m_controller.GetCurrentScript()->m_currentStep = 3;
  view->SendMessage(WM_LBUTTONUP, 0, At(340, 260));
  m_controller.EndFakeCommand();
  EXPECT_EQ(CountMessages(kInputLButton), 1);
  char path[kPathBufferSize];
  BuildFilePath("$$13003", g_folders.Path(CDataFolders::kPar), ".par", path);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// ---- the context menu file

std::string Entry(int32_t id, const std::string& text, size_t textBytes = kContextMenuTextBytes) {
  std::string out(4, '\0');
  std::memcpy(out.data(), &id, 4);
  std::string t = text;
  t.resize(textBytes, '\0');
  return out + t;
}
std::string Count(int32_t n) {
  std::string out(4, '\0');
  std::memcpy(out.data(), &n, 4);
  return out;
}

struct MenuRow {
  const char* name;
  std::string bytes;      // the file; "missing" for none
  int expected;           // ReadContextMenuFile's answer
  std::vector<std::pair<int32_t, std::string>> entries;
};

std::vector<MenuRow> MenuRows() {
  const std::string full(kContextMenuTextBytes, 'x');
  return {
      {"missing", "missing", -1, {}},
      {"empty", "", 0, {}},
      {"a count cut short", std::string("\x02\x00", 2), 0, {}},
      {"count 0 with an entry after it", Count(0) + Entry(12101, "Zoom"), 0, {}},
      {"negative count", Count(-3) + Entry(12101, "Zoom"), 0, {}},
      {"two entries and a separator", Count(3) + Entry(12101, "Zoom window") + Entry(-1, "") + Entry(12102, "Zoom out"),
       3, {{12101, "Zoom window"}, {-1, ""}, {12102, "Zoom out"}}},
      {"a huge count over two entries", Count(0x7FFFFFFF) + Entry(12101, "Zoom") + Entry(12112, "All"), 2,
       {{12101, "Zoom"}, {12112, "All"}}},
      {"the second entry cut short", Count(2) + Entry(12101, "Zoom") + Entry(12112, "All").substr(0, 100), 1,
       {{12101, "Zoom"}}},
      {"a text without its zero stops at 260 bytes", Count(1) + Entry(12111, full), 1, {{12111, full}}},
      {"a text ends at its first zero", Count(1) + Entry(12111, std::string("Redraw\0junk", 11)), 1,
       {{12111, "Redraw"}}},
  };
}

TEST_F(RelkViewTest, TheContextMenuFileIsReadWithinItsSize) {
  const std::string path = static_cast<const char*>(ContextMenuFilePath());
  for (const MenuRow& row : MenuRows()) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(path);
    if (row.bytes != "missing") std::ofstream(path, std::ios::binary) << row.bytes;
    std::vector<ContextMenuEntry> entries;
    EXPECT_EQ(ReadContextMenuFile(path.c_str(), &entries), row.expected);
    ASSERT_EQ(entries.size(), row.entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].id, row.entries[i].first);
      EXPECT_EQ(std::string(static_cast<const char*>(entries[i].text)), row.entries[i].second);
    }
  }
}

TEST_F(RelkViewTest, ARightClickOpensTheContextMenuOrReachesTheController) {
  CRelkView* view = Open();
  ASSERT_NE(view, nullptr);
  const std::string path = static_cast<const char*>(ContextMenuFilePath());
  struct Row {
    const char* name;
    std::string bytes;
    size_t items;     // in the menu shown; 0 for none
    int controller;   // right clicks the controller got
  };
  const Row rows[] = {
      {"missing: the controller's right click", "missing", 0, 1},
      {"empty: nothing at all", "", 0, 0},
      {"count 0: nothing at all", Count(0), 0, 0},
      {"damaged count: the entries there are", Count(40000) + Entry(12101, "Zoom") + Entry(-1, ""), 2, 0},
  };
  auto* main = static_cast<KitMainFrame*>(m_main);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(path);
    if (row.bytes != "missing") std::ofstream(path, std::ios::binary) << row.bytes;
    main->popups.clear();
    m_controller.messages.clear();
    view->SendMessage(WM_RBUTTONDOWN, 0, At(200, 200));
    EXPECT_EQ(CountMessages(kInputRButton), row.controller);
    if (row.items == 0) {
      EXPECT_TRUE(main->popups.empty());
      continue;
    }
    ASSERT_EQ(main->popups.size(), 1u);
    const auto& items = main->popups[0];
    ASSERT_EQ(items.size(), row.items);
    EXPECT_EQ(items[0].id, 12101u);
    EXPECT_EQ(items[0].text, "Zoom");
    EXPECT_TRUE(items[0].isDefault);
  }
  // While a command runs the right click is the command's, file or not.
  std::ofstream(path, std::ios::binary) << Count(1) + Entry(12101, "Zoom");
  main->popups.clear();
  m_controller.messages.clear();
  m_controller.BeginFakeCommand(10203, 0);
  view->SendMessage(WM_RBUTTONDOWN, 0, At(200, 200));
  m_controller.EndFakeCommand();
  EXPECT_TRUE(main->popups.empty());
  EXPECT_EQ(CountMessages(kInputRButton), 1);
}

// ---- tabs and pictures

TEST_F(RelkViewTest, InitStyleViewFillsTheTabsAndFitsThePattern) {
  CRelkView* view = Open(800, 600);
  ASSERT_NE(view, nullptr);
  CStyleFile* style = view->GetStyle();
  ASSERT_NE(style, nullptr);
  CPieceTable& pieces = style->GetPieceTable();
  int checked = 0;
  for (int i = 1; i <= pieces.GetShownPieceCount(); ++i) checked += pieces.IsPieceChecked(pieces.GetShownPieceId(i)) ? 1 : 0;
  ASSERT_GT(checked, 0);
  ShowWindow(view, 30);
  view->InitStyleView();
  CSizeTabStrip& strip = view->GetVekFrame()->GetTabStrip();
  ASSERT_EQ(strip.GetCount(), checked);
  int current = 0;
  for (int i = 0; i < strip.GetCount(); ++i) {
    EXPECT_EQ(strip.GetTab(i).selected, 1);
    current += strip.GetTab(i).marked;
  }
  EXPECT_LE(current, 1);
  EXPECT_GT(WindowOf(view).Width(), 30.0f);
  SCROLLINFO h{};
  h.fMask = SIF_ALL;
  view->GetVekFrame()->GetHorzBar().GetScrollInfo(&h);
  EXPECT_EQ(h.nPos, 0);
  EXPECT_EQ(h.nMax, 800);
}

TEST_F(RelkViewTest, PicturesOfThePatternWindow) {
  CRelkView* view = Open(800, 600);
  ASSERT_NE(view, nullptr);
  CStyleFile* style = view->GetStyle();
  std::filesystem::create_directories("pictures");
  const std::string folder = (std::filesystem::current_path() / "pictures").string();
  ASSERT_TRUE(view->WritePicture((folder + "/relk_bodice.png").c_str()));
  int width = 0, height = 0;
  const std::vector<DWORD> plain = GetWindowPixels(view->GetSafeHwnd(), &width, &height);
  // The named colours recoloured: every named value a strong red.
  CNamedValueList& named = style->GetNamedValues();
  const int had = named.GetCount();
  for (int i = 0; i < 50; ++i) {
    if (i < named.GetCount()) {
      named.SetValue(i, static_cast<int32_t>(RGB(220, 0, 0)));
    } else {
      CNamedValue v;
      v.name.Format("S%d", i + 1);
      v.value = static_cast<int32_t>(RGB(220, 0, 0));
      named.Add(v);
    }
  }
  ASSERT_TRUE(view->WritePicture((folder + "/relk_bodice_named_red.png").c_str()));
  // The paint hands the 50 named colours to the painter as its first palette entries
  // (a list shorter than 50 leaves the rest black).
  const std::vector<uint32_t>& palette = view->GetPainter().GetPalette();
  ASSERT_GE(palette.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(palette[static_cast<size_t>(i)], RGB(220, 0, 0)) << "colour " << i << " of " << had;
  int changed = 0;
  const std::vector<DWORD> red = GetWindowPixels(view->GetSafeHwnd(), &width, &height);
  for (size_t i = 0; i < red.size() && i < plain.size(); ++i) changed += red[i] != plain[i] ? 1 : 0;
  std::printf("named values in the sample: %d; pixels changed by red named colours: %d\n", had, changed);
  // After a zoom window and a zoom out.
  Command(view, CRelkView::kCommandZoomWindow);
  view->SendMessage(WM_LBUTTONDOWN, 0, At(300, 200));
  view->SendMessage(WM_LBUTTONDOWN, 0, At(500, 350));
  view->SetViewTool(nullptr);
  ASSERT_TRUE(view->WritePicture((folder + "/relk_bodice_zoomed.png").c_str()));
}

}  // namespace
