/*
 * Builds and takes down the window fixture, and records what the main frame's popup menus hold.
 * SetUp puts a main frame, one document template and the test doubles in place; OpenStyle then
 * loads a style into a new document and sizes its view. Messages wait in the queue until Pump
 * dispatches them. TearDown closes the windows before it clears the controller and the ports they
 * may use.
 */
#include "studio/tests/StudioWindowKit.h"

#include "base/Folders.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

IMPLEMENT_DYNCREATE(KitMainFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(KitMainFrame, CMDIFrameWnd)
  ON_MESSAGE(WM_USER + 100, OnInputReply)
  ON_MESSAGE(WM_INITMENUPOPUP, OnMenuPopup)
  ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
END_MESSAGE_MAP()

LRESULT KitMainFrame::OnMenuPopup(WPARAM wp, LPARAM) {
  auto menu = reinterpret_cast<HMENU>(wp);
  std::vector<PopupItem> items;
  const UINT fallback = static_cast<UINT>(-1);
  // Asked by position, so the answer is an index, or -1 when no item is the default. A default
  // third item gives 2 and marks only the row where i is 2.
  const UINT byDefault = ::GetMenuDefaultItem(menu, 1, 0);
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    char text[300] = {};
    ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    items.push_back({::GetMenuItemID(menu, i), text, byDefault != fallback && byDefault == static_cast<UINT>(i)});
  }
  popups.push_back(items);
  return 0;
}

LRESULT KitMainFrame::OnEnterIdle(WPARAM wp, LPARAM) {
  // Ending the menu here ends its modal loop, so a test that opens a popup goes on without input.
  if (wp == MSGF_MENU) ::EndMenu();
  return 0;
}

void StudioWindowTest::SetUp() {
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
  m_context.SetModel(&m_model);
  m_app = new KitApp;
  m_main = new KitMainFrame;
  ASSERT_TRUE(m_main->LoadFrame(1));
  m_app->m_pMainWnd = m_main;
  m_main->MoveWindow(0, 0, 1400, 1000);
  m_main->ShowWindow(SW_SHOW);
  m_template = MakeTemplate();
  m_app->AddDocTemplate(m_template);
  CVekView::SetController(&m_controller);
  SetMainFramePort(&m_framePort);
  SetSaveDialogPort(&m_dialogs);
}

CMultiDocTemplate* StudioWindowTest::MakeTemplate() {
  return new CMultiDocTemplate(31136, RUNTIME_CLASS(CVekDoc), RUNTIME_CLASS(CVekFrame), RUNTIME_CLASS(CVekView));
}

void StudioWindowTest::TearDown() {
  m_app->CloseAllDocuments(TRUE);
  if (m_app->m_pMainWnd != nullptr) m_app->m_pMainWnd->DestroyWindow();
  delete m_app;
  MSG m;
  // Leftover messages are dropped, not dispatched, so none reaches the next test.
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
  CVekView::SetController(nullptr);
  SetMainFramePort(nullptr);
  SetSaveDialogPort(nullptr);
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(true);
}

std::string StudioWindowTest::SamplePath(const char* name) {
  return std::string(VK_TEST_PROGRAM_DIR) + "/Data/" + name;
}

std::string StudioWindowTest::CopySample(const char* name, const char* as) {
  const std::string to = m_folder / as;
  std::filesystem::copy_file(SamplePath(name), to, std::filesystem::copy_options::overwrite_existing);
  return to;
}

void StudioWindowTest::Pump() {
  MSG m;
  // WM_QUIT is taken off the queue too, but it ends the loop.
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_QUIT) {
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

void StudioWindowTest::SizeView(CVekView* view, int width, int height) {
  // Outer minus client size is the frame's border; with a border of 12 and a bar of 16, a view 800
  // wide needs a frame 828 wide.
  CFrameWnd* frame = view->GetParentFrame();
  CRect outer, inner;
  frame->GetWindowRect(&outer);
  frame->GetClientRect(&inner);
  // The frame's client holds the view and the bars' strip of 16 below and right.
  const int extraX = outer.Width() - inner.Width() + CVekFrame::kBarSize;
  const int extraY = outer.Height() - inner.Height() + CVekFrame::kBarSize;
  frame->MoveWindow(0, 0, width + extraX, height + extraY);
}

CVekDoc* StudioWindowTest::OpenStyle(const std::string& path, int width, int height) {
  auto* doc = dynamic_cast<CVekDoc*>(m_template->OpenDocumentFile(nullptr));
  // ASSERT_NE needs a void function, hence the separate null return.
  EXPECT_NE(doc, nullptr);
  if (doc == nullptr) return nullptr;
  CStyleFile* style = g_styleRegistry.CreateStyle();
  EXPECT_EQ(style->Load(m_context, path.c_str()), 1) << path;
  // A created style starts with a use count of 0; this makes it 1.
  g_styleRegistry.AddRef(style);
  doc->SetStyle(style);
  doc->SetPathName(path.c_str(), FALSE);
  // The first size with the style in place fits the pattern.
  SizeView(ViewOf(doc), width, height);
  Pump();
  return doc;
}
