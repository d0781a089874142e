// The shell's view and child frame bases with no program above them: a sample pattern
// opened in a window, fitted, zoomed with the zoom window, taken back through the
// previous view and the document's command history, and a size tab picked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "formula/ParametricPattern.h"
#include "pattern/PatternBounds.h"
#include "pattern/PieceTable.h"
#include "platform/ui/App.h"
#include "platform/ui/Doc.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"
#include "shell/ShellFrame.h"
#include "shell/ShellView.h"
#include "shell/ViewDocument.h"
#include "shell/ViewTool.h"

namespace {

// A program's document in its smallest form: a pattern read from a file and the
// history of its view commands.
class PatternDoc : public CDocument, public CViewDocument {
  DECLARE_DYNCREATE(PatternDoc)

 public:
  CPatternData* GetViewPattern() const override { return m_loaded ? m_pattern.get() : nullptr; }
  CDocCommandHistory& GetCommandHistory() override { return m_history; }
  bool Load(const std::string& path) {
    CFileStream stream;
    if (!stream.Open(path.c_str(), 0)) return false;
    m_loaded = m_pattern->Read(stream) == 0;
    stream.Close();
    return m_loaded;
  }
  CPatternData& Pattern() { return *m_pattern; }

 private:
  std::unique_ptr<CParametricPattern> m_pattern = std::make_unique<CParametricPattern>();
  CDocCommandHistory m_history{CDocCommandHistory::kDocumentDepth};
  bool m_loaded = false;
};
IMPLEMENT_DYNCREATE(PatternDoc, CDocument)

class ShellApp : public CWinApp {
 public:
  ShellApp() : CWinApp("Vekora") {}
};

struct Window {
  float x0, y0, x1, y1;
  float Width() const { return x1 - x0; }
};

Window WindowOf(const CShellView& view) {
  const WorldRect& w = view.GetPainter().GetWorldWindow();
  return {w.x0, w.y0, w.x1, w.y1};
}

void ExpectSameWindow(const Window& a, const Window& b) {
  const float slack = a.Width() * 1e-4f;
  EXPECT_NEAR(a.x0, b.x0, slack);
  EXPECT_NEAR(a.y0, b.y0, slack);
  EXPECT_NEAR(a.x1, b.x1, slack);
  EXPECT_NEAR(a.y1, b.y1, slack);
}

void Pump() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_QUIT) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

class ShellViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_app = new ShellApp;
    m_main = new CMDIFrameWnd;
    ASSERT_TRUE(m_main->LoadFrame(1));
    m_app->m_pMainWnd = m_main;
    m_main->MoveWindow(0, 0, 1400, 1000);
    m_main->ShowWindow(SW_SHOW);
    m_template =
        new CMultiDocTemplate(31136, RUNTIME_CLASS(PatternDoc), RUNTIME_CLASS(CShellFrame), RUNTIME_CLASS(CShellView));
    m_app->AddDocTemplate(m_template);
  }
  void TearDown() override {
    m_app->CloseAllDocuments(TRUE);
    if (m_app->m_pMainWnd != nullptr) m_app->m_pMainWnd->DestroyWindow();
    delete m_app;
    Pump();
  }

  // The sample in a new window whose view is 800 x 600; the resize fits it.
  PatternDoc* Open(const char* name) {
    auto* doc = dynamic_cast<PatternDoc*>(m_template->OpenDocumentFile(nullptr));
    EXPECT_NE(doc, nullptr);
    if (doc == nullptr) return nullptr;
    EXPECT_TRUE(doc->Load(std::string(VK_TEST_PROGRAM_DIR) + "/Data/" + name)) << name;
    CShellView* view = ViewOf(doc);
    CFrameWnd* frame = view->GetParentFrame();
    CRect outer, inner;
    frame->GetWindowRect(&outer);
    frame->GetClientRect(&inner);
    frame->MoveWindow(0, 0, 800 + outer.Width() - inner.Width() + CShellFrame::kBarSize,
                      600 + outer.Height() - inner.Height() + CShellFrame::kBarSize);
    Pump();
    return doc;
  }
  static CShellView* ViewOf(PatternDoc* doc) { return static_cast<CShellView*>(doc->GetView(0)); }

  ShellApp* m_app = nullptr;
  CMDIFrameWnd* m_main = nullptr;
  CMultiDocTemplate* m_template = nullptr;
};

TEST_F(ShellViewTest, ZoomWindowPreviousViewAndPanUndo) {
  PatternDoc* doc = Open("Bodice.pac");
  ASSERT_NE(doc, nullptr);
  CShellView* view = ViewOf(doc);
  ASSERT_NE(view->GetShellFrame(), nullptr);
  CRect client;
  view->GetClientRect(&client);
  ASSERT_EQ(client.Width(), 800);
  ASSERT_EQ(client.Height(), 600);

  // The fit: the pattern's bounds and the margin inside the window, centred on it.
  CBoundBox bounds;
  GetPatternBounds(&bounds, &doc->Pattern(), 0, nullptr);
  ASSERT_LT(bounds.xmin, bounds.xmax);
  const Window fitted = WindowOf(*view);
  EXPECT_LE(fitted.x0, bounds.xmin - CShellView::kFitMargin + 1e-3f);
  EXPECT_GE(fitted.x1, bounds.xmax + CShellView::kFitMargin - 1e-3f);
  EXPECT_LE(fitted.y0, bounds.ymin - CShellView::kFitMargin + 1e-3f);
  EXPECT_GE(fitted.y1, bounds.ymax + CShellView::kFitMargin - 1e-3f);
  EXPECT_NEAR((fitted.x0 + fitted.x1) / 2, (bounds.xmin + bounds.xmax) / 2, fitted.Width() * 1e-3f);
  EXPECT_EQ(view->m_previousSaved, 0);

  // Zoom window: two clicks, (200, 150) and (400, 300), a quarter of the width.
  float wx0 = 0, wy0 = 0, wx1 = 0, wy1 = 0;
  view->GetPainter().ViewToWorld(200, 300, &wx0, &wy0);
  view->GetPainter().ViewToWorld(400, 150, &wx1, &wy1);
  view->SetViewTool(std::make_unique<CZoomWindowTool>(view));
  const int32_t first[2] = {200, 150}, second[2] = {400, 300};
  view->GetViewTool()->OnLButtonDown(0, first);
  view->GetViewTool()->OnLButtonDown(0, second);
  const Window zoomed = WindowOf(*view);
  ExpectSameWindow(zoomed, {wx0, wy0, wx1, wy1});
  EXPECT_NEAR(zoomed.Width(), fitted.Width() / 4, fitted.Width() * 1e-3f);
  // The tool stays for the next window; the zoom is no step of the history, but the
  // view it left is the previous view.
  ASSERT_NE(view->GetViewTool(), nullptr);
  EXPECT_EQ(view->GetViewTool()->GetKind(), kToolZoomWindow);
  EXPECT_EQ(doc->GetCommandHistory().GetUndoCount(), 0);
  EXPECT_EQ(view->m_previousSaved, 1);
  // A slip of the hand zooms nothing.
  const int32_t slip[2] = {500, 400}, slipEnd[2] = {503, 402};
  view->GetViewTool()->OnLButtonDown(0, slip);
  view->GetViewTool()->OnLButtonDown(0, slipEnd);
  ExpectSameWindow(WindowOf(*view), zoomed);
  // A right click with no corner placed finishes the tool.
  view->GetViewTool()->OnRButtonDown(0, slip);
  EXPECT_EQ(view->GetViewTool(), nullptr);

  // The previous view swaps back and forth.
  view->SwapPreviousView();
  ExpectSameWindow(WindowOf(*view), fitted);
  view->SwapPreviousView();
  ExpectSameWindow(WindowOf(*view), zoomed);

  // A pan drag is one recorded step; undo takes the view back to where it began,
  // redo to where it ended.
  view->SetViewTool(std::make_unique<CPanTool>(view));
  const int32_t from[2] = {400, 300}, via[2] = {350, 280}, to[2] = {300, 250};
  view->GetViewTool()->OnLButtonDown(0, from);
  view->GetViewTool()->OnMouseMove(0, via);
  view->GetViewTool()->OnLButtonUp(0, to);
  EXPECT_EQ(view->GetViewTool(), nullptr);  // a pattern view's pan finishes after a drag
  const Window panned = WindowOf(*view);
  EXPECT_NEAR(panned.Width(), zoomed.Width(), zoomed.Width() * 1e-4f);
  const float perPixel = zoomed.Width() / 800;
  EXPECT_NEAR(panned.x0 - zoomed.x0, 100 * perPixel, perPixel);   // dragged left: the window moves right
  EXPECT_NEAR(panned.y0 - zoomed.y0, -50 * perPixel, perPixel);  // dragged up: it moves down
  CDocCommandHistory& history = doc->GetCommandHistory();
  ASSERT_EQ(history.GetUndoCount(), 1);
  EXPECT_EQ(history.GetAt(0)->GetName(), CString("Pan"));
  ASSERT_EQ(history.Undo(1), 1);
  ExpectSameWindow(WindowOf(*view), zoomed);
  EXPECT_EQ(history.GetRedoCount(), 1);
  history.Redo(1);
  ExpectSameWindow(WindowOf(*view), panned);
}

TEST_F(ShellViewTest, PickingASizeTabShowsThatSizeAlone) {
  PatternDoc* doc = Open("Bodice.pac");
  ASSERT_NE(doc, nullptr);
  CShellView* view = ViewOf(doc);
  CShellFrame* frame = view->GetShellFrame();
  ASSERT_NE(frame, nullptr);
  CPieceTable& pieces = doc->Pattern().GetPieceTable();
  // A tab for every checked size, all picked, as a module view fills them.
  std::vector<int32_t> tabbed;
  CSizeTabStrip& strip = frame->GetTabStrip();
  for (int i = 1; i <= pieces.GetShownPieceCount(); ++i) {
    const int32_t id = pieces.GetShownPieceId(i);
    if (!pieces.IsPieceChecked(id)) continue;
    pieces.SetPieceShown(id, 1);
    CSizeTab tab;
    pieces.GetShownPieceName(i, tab.text);
    tab.selected = 1;
    strip.AddTab(tab);
    tabbed.push_back(id);
  }
  ASSERT_GE(tabbed.size(), 3u) << "the sample has graded sizes";
  auto shown = [&] {
    std::vector<int32_t> ids;
    for (int32_t id : tabbed)
      if (pieces.IsPieceShown(id)) ids.push_back(id);
    return ids;
  };
  ASSERT_EQ(shown(), tabbed);

  // A click on the second tab picks it alone: only its size stays shown.
  const int span = strip.GetTabWidth() + strip.GetTabHeight() / 2 - 1;
  const int middle = strip.GetTabHeight() / 4 + (1 - strip.GetFirst()) * span + span / 2;
  strip.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(middle, 5));
  EXPECT_EQ(strip.GetTab(1).selected, 1);
  EXPECT_EQ(strip.GetTab(0).selected, 0);
  EXPECT_EQ(shown(), std::vector<int32_t>{tabbed[1]});
  // Ctrl adds the third; the tabs' button for all shows every size again.
  const int third = strip.GetTabHeight() / 4 + (2 - strip.GetFirst()) * span + span / 2;
  strip.SendMessage(WM_LBUTTONDOWN, MK_CONTROL, MAKELPARAM(third, 5));
  EXPECT_EQ(shown(), (std::vector<int32_t>{tabbed[1], tabbed[2]}));
  frame->SelectAllTabs();
  EXPECT_EQ(shown(), tabbed);
}

}  // namespace
