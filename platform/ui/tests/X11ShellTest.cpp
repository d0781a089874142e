// The whole shell together on an X server: an MDI frame with its menu bar loaded from
// a menu resource, three tool bars (two docked at the top, one floating), a docked
// resizable bar, a status bar and two MDI children with their views. xdotool opens
// menus with the mouse and with Alt and a letter, clicks tool buttons, drags a bar off
// to float and back to its row; the frame records the commands that arrive, and the
// screen of each stage is written under the build folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/tests/TempFolder.h"
#include "platform/ui/App.h"
#include "platform/ui/Display.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/BarKit.h"
#include "platform/ui/tests/X11Kit.h"
#include "testkit/OutsideTool.h"

// Last: Xlib's macros would break gtest and the window layer.
#include "platform/ui/tests/X11Screen.h"

namespace {

using namespace uitest;

const char kMenuText[] =
    "menu 128\n"
    "popup \"&File\"\n"
    "  item 101 \"&New\"\n"
    "  item 102 \"&Open...\"\n"
    "  item 103 \"&Save\"\n"
    "  separator\n"
    "  item 104 \"&Close\"\n"
    "end\n"
    "popup \"&Edit\"\n"
    "  item 201 \"&Undo\"\n"
    "  item 202 \"&Redo\"\n"
    "  item 203 \"&Grid\"\n"
    "end\n"
    "popup \"&View\"\n"
    "  item 301 \"&Tools bar\"\n"
    "  item 302 \"&Status bar\"\n"
    "end\n";


std::string Shot(const char* name) {
  const std::string dir = std::string(VK_TEST_PROGRAM_DIR) + "/../platform/ui/pictures/";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir + name;
}

// A child's view: a tinted sheet, a pattern piece outline and the document's name.
class PieceView : public CView {
  DECLARE_DYNCREATE(PieceView)
 public:
  static COLORREF s_sheet;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursor(nullptr, IDC_ARROW), s_sheet);
    return TRUE;
  }
  void OnDraw(CDC* dc) override {
    CRect r;
    GetClientRect(&r);
    CPen piece(PS_SOLID, 2, RGB(20, 40, 140));
    CPen* old = dc->SelectObject(&piece);
    dc->SelectStockObject(NULL_BRUSH);
    const POINT outline[] = {{r.right / 4, r.bottom / 5},      {r.right * 3 / 4, r.bottom / 5},
                             {r.right * 4 / 5, r.bottom * 4 / 5}, {r.right / 2, r.bottom * 9 / 10},
                             {r.right / 5, r.bottom * 4 / 5}};
    dc->Polygon(outline, 5);
    dc->SetBkMode(TRANSPARENT);
    dc->TextOut(6, 4, GetDocument()->GetTitle());
    dc->SelectObject(old);
  }
};
COLORREF PieceView::s_sheet = RGB(250, 250, 240);
IMPLEMENT_DYNCREATE(PieceView, CView)

class PieceDoc : public CDocument {
  DECLARE_DYNCREATE(PieceDoc)
};
IMPLEMENT_DYNCREATE(PieceDoc, CDocument)

struct State {
  std::vector<UINT> commands;  // every command id the frame received, in order
  PopupDriver popup;
};
State g;

class ShellFrame : public CMDIFrameWnd {
 public:
  CStatusBar m_status;
  CToolBar m_fileBar, m_editBar, m_toolsBar;
  CSizingControlBar m_keyIn;
  CCommandImages m_images;

  BOOL Build() {
    if (!LoadFrame(128, WS_OVERLAPPEDWINDOW)) return FALSE;
    static const UINT panes[] = {ID_SEPARATOR};
    if (!m_status.Create(this) || !m_status.SetIndicators(panes, 1)) return FALSE;
    EnableDocking(CBRS_ALIGN_ANY);
    static const UINT imageIds[] = {101, 102, 103, 201, 202, 203, 401, 402, 403};
    bartest::MakeBarImages(&m_images, imageIds, sizeof imageIds / sizeof imageIds[0]);
    if (!bartest::DockThreeToolBars(this, &m_images, {&m_fileBar, {101, 102, 0, 103}}, {&m_editBar, {201, 202, 203}},
                                    {&m_toolsBar, {401, 402, 403}}))
      return FALSE;
    if (!m_keyIn.Create("Key-in", this, CSize(186, 60), TRUE, bartest::kKeyInId, WS_CHILD | WS_VISIBLE | CBRS_TOP)) return FALSE;
    m_keyIn.EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_keyIn, AFX_IDW_DOCKBAR_BOTTOM);
    RecalcLayout();
    return TRUE;
  }

  BOOL OnCommand(WPARAM wp, LPARAM lp) override {
    if (LOWORD(wp) >= 100 && LOWORD(wp) < 500) g.commands.push_back(LOWORD(wp));
    return CMDIFrameWnd::OnCommand(wp, lp);
  }
  void OnAny(UINT) {}
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sys) {
    CMDIFrameWnd::OnInitMenuPopup(popup, index, sys);
    g.popup.Opened(this);
  }
  void OnTimer(UINT_PTR id) { g.popup.Timer(this, id); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ShellFrame, CMDIFrameWnd)
  ON_COMMAND_RANGE(100, 499, OnAny)
  ON_WM_INITMENUPOPUP()
  ON_WM_TIMER()
END_MESSAGE_MAP()

std::string ButtonAt(CToolBar& bar, int index) {
  CRect r;
  bar.GetItemRect(index, &r);
  return At(bar.m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
}

bool Received(UINT id) {
  for (UINT c : g.commands) {
    if (c == id) return true;
  }
  return false;
}

CRect ScreenRect(CWnd& w) {
  CRect r;
  w.GetWindowRect(&r);
  return r;
}

// Nothing the frame lays out covers another: the menu bar, the docked bars, the
// status bar and the MDI client each have a place of their own.
void ExpectNoOverlap(ShellFrame& frame, const char* stage) {
  SCOPED_TRACE(stage);
  struct Part {
    const char* name;
    CRect rect;
  };
  std::vector<Part> parts;
  CRect menuBar;
  ASSERT_TRUE(GetMenuItemRect(frame.m_hWnd, ::GetMenu(frame.m_hWnd), 0, &menuBar));
  parts.push_back({"menu bar item", menuBar});
  for (CControlBar* b : std::initializer_list<CControlBar*>{&frame.m_fileBar, &frame.m_editBar, &frame.m_toolsBar,
                                                           &frame.m_keyIn, &frame.m_status}) {
    if (!b->IsFloating() && b->IsWindowVisible()) {
      parts.push_back({b == &frame.m_status ? "status" : b == &frame.m_keyIn ? "key-in" : "tool bar", ScreenRect(*b)});
    }
  }
  CRect client;
  ::GetWindowRect(frame.m_hWndMDIClient, &client);
  parts.push_back({"MDI client", client});
  CRect frameClient;
  frame.GetClientRect(&frameClient);
  frame.ClientToScreen(&frameClient);
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_FALSE(parts[i].rect.IsRectEmpty()) << parts[i].name;
    // Everything but the menu bar lies in the frame's client area.
    if (i > 0) {
      CRect in;
      in.IntersectRect(&parts[i].rect, &frameClient);
      EXPECT_EQ(in, parts[i].rect) << parts[i].name << " leaves the client area";
    }
    for (size_t j = i + 1; j < parts.size(); ++j) {
      CRect both;
      EXPECT_FALSE(both.IntersectRect(&parts[i].rect, &parts[j].rect)) << parts[i].name << " covers " << parts[j].name;
    }
  }
}

TEST(X11ShellTest, MenusToolBarsDockingAndTwoChildrenWorkTogether) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  Xvfb server;
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  g = State();
  g.popup.server = server.Name();
  setenv("DISPLAY", server.Name().c_str(), 1);
  unsetenv("VK_DISPLAY");
  CDisplay* display = InitDisplay(DisplayKind::kAuto);
  ASSERT_STREQ(display->Name(), "x11");
  TempFolder program;
  program.Write("Menu/128.mnu", kMenuText);
  AfxSetResourceFolder(program.Path().c_str());
  {
    CWinApp app("Vekora");
    auto* frame = new ShellFrame;
    ASSERT_TRUE(frame->Build());
    ASSERT_NE(::GetMenu(frame->m_hWnd), nullptr) << "the menu resource did not load";
    app.m_pMainWnd = frame;
    frame->MoveWindow(10, 10, 560, 420);
    // The tools bar floats at the right, over the screen's free strip.
    frame->FloatControlBar(&frame->m_toolsBar, CPoint(585, 60), CBRS_ALIGN_LEFT);
    auto* tmpl = new CMultiDocTemplate(31137, RUNTIME_CLASS(PieceDoc), RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(PieceView));
    app.AddDocTemplate(tmpl);
    frame->ShowWindow(SW_SHOW);
    CDocument* front = tmpl->OpenDocumentFile(nullptr);
    PieceView::s_sheet = RGB(225, 240, 255);
    CDocument* back = tmpl->OpenDocumentFile(nullptr);
    ASSERT_TRUE(front && back);
    front->SetTitle("Front");
    back->SetTitle("Back");
    ASSERT_TRUE(WaitShown(server.Name(), "Vekora"));
    frame->MDITile(MDITILE_VERTICAL);
    PumpFor(800);
    app.OnIdle(0);  // the idle updates enable the buttons that have handlers
    PumpFor(300);
    ASSERT_TRUE(frame->m_toolsBar.IsFloating());
    ExpectNoOverlap(*frame, "at the start");
    EXPECT_TRUE(WriteScreenPng(server.Name(), Shot("x11_shell_start.png")));

    // The mouse: a click on Edit opens it; once it is on the screen, Grid is clicked.
    g.commands.clear();
    g.popup.Next(Shot("x11_shell_menu_mouse.png"), "", 1, 2);
    ASSERT_TRUE(RunTool(server.Name(), "mousemove " + ItemAt(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 1) + " click 1"));
    PumpFor(12000, [] { return !g.commands.empty(); });
    EXPECT_TRUE(g.popup.shotOk);
    EXPECT_EQ(g.commands, std::vector<UINT>{203});

    // The keyboard: Alt+F opens File at New; Down twice and Enter take Save.
    PumpFor(300);
    g.commands.clear();
    g.popup.Next(Shot("x11_shell_menu_keys.png"), "key Down Down Return", -1, -1);
    CMDIChildWnd* active = frame->MDIGetActive();
    ASSERT_NE(active, nullptr);
    ASSERT_TRUE(RunTool(server.Name(), "mousemove " + Middle(active->m_hWnd) + " key alt+f"));
    PumpFor(12000, [] { return !g.commands.empty(); });
    EXPECT_TRUE(g.popup.shotOk);
    EXPECT_EQ(g.commands, std::vector<UINT>{103});
    PumpFor(200);
    EXPECT_EQ(FindWindow("#32768", nullptr), nullptr) << "a popup stayed open";

    // Tool buttons: one docked, one on the floating bar.
    g.commands.clear();
    ASSERT_TRUE(ClickUntil(server.Name(), ButtonAt(frame->m_fileBar, 1), [] { return Received(102); }));
    ASSERT_TRUE(ClickUntil(server.Name(), ButtonAt(frame->m_toolsBar, 2), [] { return Received(403); }));
    EXPECT_EQ(g.commands, (std::vector<UINT>{102, 403}));

    // The edit bar's gripper dragged down over the children: it floats there.
    const CSize docked = ScreenRect(frame->m_editBar).Size();
    const std::string grip = At(frame->m_editBar.m_hWnd, 4, 12);
    ASSERT_TRUE(RunTool(server.Name(), "mousemove " + grip + " mousedown 1 mousemove 250 180 mousemove 330 220 mouseup 1"));
    PumpFor(3000, [&] { return frame->m_editBar.IsFloating() == TRUE; });
    ASSERT_TRUE(frame->m_editBar.IsFloating());
    PumpFor(500);
    ExpectNoOverlap(*frame, "edit bar floating");
    EXPECT_TRUE(WriteScreenPng(server.Name(), Shot("x11_shell_floating.png")));
    g.commands.clear();
    ASSERT_TRUE(ClickUntil(server.Name(), ButtonAt(frame->m_editBar, 0), [] { return Received(201); }));

    // Its caption dragged back into the top row, right of the file bar: docked there again.
    CRect mini;
    ::GetWindowRect(::GetParent(::GetParent(frame->m_editBar.m_hWnd)), &mini);
    const CRect file = ScreenRect(frame->m_fileBar);
    const std::string caption = std::to_string(mini.left + 20) + " " + std::to_string(mini.top + 6);
    const std::string row = std::to_string(file.right + 40) + " " + std::to_string(file.top + 6);
    ASSERT_TRUE(RunTool(server.Name(), "mousemove " + caption + " mousedown 1 mousemove 300 100 mousemove " + row + " mouseup 1"));
    PumpFor(3000, [&] { return !frame->m_editBar.IsFloating(); });
    ASSERT_FALSE(frame->m_editBar.IsFloating());
    EXPECT_EQ(frame->m_editBar.GetDockBar(), frame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    EXPECT_TRUE(frame->m_editBar.IsHorz());
    // Back in the file bar's row, right of it, with the shape it had there (gripper and all).
    EXPECT_EQ(ScreenRect(frame->m_editBar).top, file.top);
    EXPECT_GT(ScreenRect(frame->m_editBar).left, file.left);
    EXPECT_EQ(ScreenRect(frame->m_editBar).Size(), docked);
    EXPECT_EQ(frame->m_keyIn.GetDockBar(), frame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM));
    EXPECT_TRUE(frame->m_toolsBar.IsFloating());
    PumpFor(500);
    ExpectNoOverlap(*frame, "edit bar docked again");
    EXPECT_TRUE(WriteScreenPng(server.Name(), Shot("x11_shell_docked.png")));
    // Its buttons work where it docked.
    g.commands.clear();
    ASSERT_TRUE(ClickUntil(server.Name(), ButtonAt(frame->m_editBar, 2), [] { return Received(203); }));
    EXPECT_TRUE(WriteWindowPng(frame->m_hWnd, Shot("x11_shell_frame.png").c_str()));

    frame->DestroyWindow();
    PumpFor(100);
  }
  AfxSetResourceFolder(nullptr);
  ShutDownDisplay();
}

}  // namespace
