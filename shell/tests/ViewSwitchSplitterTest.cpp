// The view-switching splitter: views added to a pane take ids from 1 and the newest
// is shown; switching by id shows one and hides the pane's other with control id 0;
// an unknown id changes nothing; a view that cannot be made leaves the pane as it was.
#include <gtest/gtest.h>

#include "platform/ui/App.h"
#include "platform/ui/Frame.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "shell/ViewSwitchSplitter.h"

namespace {

class PaneView : public CView {
  DECLARE_DYNCREATE(PaneView)
 public:
  void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(PaneView, CView)

// A view whose window is never made.
class RefusedView : public CView {
  DECLARE_DYNCREATE(RefusedView)
 public:
  void OnDraw(CDC*) override {}
  BOOL PreCreateWindow(CREATESTRUCT&) override { return FALSE; }
};
IMPLEMENT_DYNCREATE(RefusedView, CView)

class ViewSwitchSplitterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_frame = new CFrameWnd;
    ASSERT_TRUE(m_frame->Create(nullptr, "Splitter", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400), nullptr, 0, nullptr));
    m_frame->ShowWindow(SW_SHOW);
    ASSERT_TRUE(m_splitter.CreateStatic(m_frame, 1, 2));
  }
  void TearDown() override { m_frame->DestroyWindow(); }
  bool Visible(CWnd* w) const { return w != nullptr && ::IsWindowVisible(w->m_hWnd); }

  CWinApp m_app{"splitter test"};
  CFrameWnd* m_frame = nullptr;
  CViewSwitchSplitter m_splitter;
  CCreateContext m_context{};
};

TEST_F(ViewSwitchSplitterTest, ViewsOfAPaneSwitchById) {
  EXPECT_EQ(m_splitter.AddView(0, 1, RUNTIME_CLASS(PaneView), &m_context), 1);
  EXPECT_EQ(m_splitter.AddView(0, 1, RUNTIME_CLASS(PaneView), &m_context), 2);
  CWnd* first = m_splitter.GetView(1);
  CWnd* second = m_splitter.GetView(2);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const int paneId = m_splitter.IdFromRowCol(0, 1);
  EXPECT_TRUE(Visible(second));
  EXPECT_EQ(second->GetDlgCtrlID(), paneId);
  EXPECT_FALSE(Visible(first));
  EXPECT_EQ(first->GetDlgCtrlID(), 0);
  int32_t id = 0;
  EXPECT_EQ(m_splitter.GetPaneView(0, 1, &id), second);
  EXPECT_EQ(id, 2);
  EXPECT_EQ(m_splitter.GetPane(0, 1), second);

  m_splitter.ShowView(1);
  EXPECT_TRUE(Visible(first));
  EXPECT_EQ(first->GetDlgCtrlID(), paneId);
  EXPECT_FALSE(Visible(second));
  EXPECT_EQ(second->GetDlgCtrlID(), 0);
  EXPECT_EQ(m_splitter.GetPaneView(0, 1, &id), first);
  EXPECT_EQ(id, 1);

  // Ids never issued change nothing.
  for (int32_t unknown : {0, 3, -1}) {
    SCOPED_TRACE(unknown);
    m_splitter.ShowView(unknown);
    EXPECT_TRUE(Visible(first));
    EXPECT_FALSE(Visible(second));
    EXPECT_EQ(m_splitter.GetView(unknown), nullptr);
  }
  // The other pane has no view yet.
  EXPECT_EQ(m_splitter.GetPaneView(0, 0, &id), nullptr);
}

TEST_F(ViewSwitchSplitterTest, AViewThatCannotBeMadeLeavesThePaneAsItWas) {
  ASSERT_EQ(m_splitter.AddView(0, 1, RUNTIME_CLASS(PaneView), &m_context), 1);
  CWnd* first = m_splitter.GetView(1);
  EXPECT_EQ(m_splitter.AddView(0, 1, RUNTIME_CLASS(RefusedView), &m_context), -1);
  EXPECT_TRUE(Visible(first));
  EXPECT_EQ(first->GetDlgCtrlID(), m_splitter.IdFromRowCol(0, 1));
  int32_t id = 0;
  EXPECT_EQ(m_splitter.GetPaneView(0, 1, &id), first);
  EXPECT_EQ(id, 1);
  // No id was used up.
  EXPECT_EQ(m_splitter.AddView(0, 1, RUNTIME_CLASS(PaneView), &m_context), 2);
}

}  // namespace
