// The MDI client under an MDI frame: activation order, next and previous, the
// maximised look passing between children, tiling, cascading and icon arrangement,
// the window menu's child list and commands, WM_MDISETMENU, a subclassed client and
// the frame asking GetActiveDocument on idle updates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Mdi.h"

namespace {

// These tests drive a frame, its MDI client and its children through the public calls and
// messages, then compare plain values: log lines, titles in z-order, rectangles and menu texts.
// The child and client subclasses append to one shared log from their message handlers, so a test
// sees both which notifications came and in what order. The fixture builds a fresh frame for each
// test and clears the log. Creating children also logs activations, so a test that checks the log
// must clear it again just before the step it measures.
std::vector<std::string> g_log;

// A null window reads as "-", so a log line can still be built when an activation has no window on
// one side.
std::string NameOf(CWnd* w) {
  if (!w) return "-";
  CString t;
  w->GetWindowText(t);
  return t.Str();
}

class TChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(TChild)
 public:
  void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated) {
    // Format is own title, on or off, then deactivated>activated. Going from C to A gives "C:off
    // C>A" from C and "A:on C>A" from A: both children are told the same pair, and the order of
    // the lines shows who was told first.
    g_log.push_back(NameOf(this) + (activate ? ":on " : ":off ") + NameOf(deactivated) + ">" + NameOf(activated));
    CMDIChildWnd::OnMDIActivate(activate, activated, deactivated);
  }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(TChild, CMDIChildWnd)
  ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

class TMain : public CMDIFrameWnd {
 public:
  // Counts calls from the moment the frame exists, so a test resets it before measuring.
  int activeDocumentCalls = 0;
  CDocument* GetActiveDocument() override {
    ++activeDocumentCalls;
    return CMDIFrameWnd::GetActiveDocument();
  }
};

// A subclass of the client that paints its own background and logs it.
class TClient : public CWnd {
 public:
  BOOL OnEraseBkgnd(CDC*) {
    g_log.push_back("client:erase");
    // TRUE reports the background as erased, and CWnd's own handling is not called.
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TClient, CWnd)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class MdiTest : public ::testing::Test {
 protected:
  // The client handle exists only once Create has succeeded, so it is read last. Every expected
  // rectangle below starts from the client filling the whole 800x600 frame, which the last
  // assertion pins down.
  void SetUp() override {
    g_log.clear();
    app = new CWinApp("Vekora");
    main = new TMain;
    ASSERT_TRUE(main->Create(nullptr, "Vekora", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr, 0, nullptr));
    app->m_pMainWnd = main;
    main->ShowWindow(SW_SHOW);
    client = main->m_hWndMDIClient;
    CRect r;
    ::GetClientRect(client, &r);
    ASSERT_EQ(r, CRect(0, 0, 800, 600));
  }
  // The frame goes before the application object, and only if the application still points to one.
  // Messages left in the queue are then drained so that they don't reach the next test.
  void TearDown() override {
    if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
    delete app;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {}
  }
  // The new child ends up active and on top, so the last one made comes first in z-order. The
  // default rectangle (200x150 at 10,10) is the restored position that later checks expect. EXPECT
  // is used because ASSERT can't return from a function that yields a value.
  TChild* Child(const char* title, CRect rect = CRect(10, 10, 210, 160)) {
    auto* c = new TChild;
    EXPECT_TRUE(c->Create(nullptr, title, WS_OVERLAPPEDWINDOW, rect, main, 0, nullptr));
    c->ActivateFrame();
    return c;
  }
  // Converts the top left corner from screen to parent coordinates and keeps the size, so expected
  // values don't depend on where the frame stands.
  static CRect RectIn(HWND h) {
    CRect r;
    ::GetWindowRect(h, &r);
    POINT p{r.left, r.top};
    ::ScreenToClient(::GetParent(h), &p);
    return CRect(p.x, p.y, p.x + r.Width(), p.y + r.Height());
  }
  // Joins the titles from top to bottom: "CBA" means C is on top. This is only unambiguous with
  // one-letter titles.
  std::string ZOrder() const {
    std::string s;
    for (HWND c = ::GetWindow(client, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) s += ::GetWindowTextString(c).Str();
    return s;
  }
  std::string Active() const { return NameOf(main->MDIGetActive()); }

 public:
  CWinApp* app = nullptr;
  TMain* main = nullptr;
  HWND client = nullptr;
};

TEST_F(MdiTest, ActivationTellsTheDeactivatedChildFirst) {
  struct Row {
    const char* name;
    // The children are passed in because they don't exist yet when the table is built; each row
    // gets its own three.
    std::function<void(MdiTest&, TChild* a, TChild* b, TChild* c)> act;
    std::vector<std::string> log;
    const char* active;
    const char* zorder;
  };
  // Children A, B, C made in that order: C is active and on top.
  const Row rows[] = {
      {"activate A", [](MdiTest& t, TChild* a, TChild*, TChild*) { t.main->MDIActivate(a); },
       {"C:off C>A", "A:on C>A"}, "A", "ACB"},
      {"activate the active child again: nothing", [](MdiTest& t, TChild*, TChild*, TChild* c) { t.main->MDIActivate(c); },
       {}, "C", "CBA"},
      // Next sends the active child to the bottom, so steps visit every child.
      {"next", [](MdiTest& t, TChild*, TChild*, TChild*) { t.main->MDINext(); }, {"C:off C>B", "B:on C>B"}, "B", "BAC"},
      {"next three times comes back",
       [](MdiTest& t, TChild*, TChild*, TChild*) {
         // Each step drops the active child to the bottom: CBA becomes BAC, then ACB, then CBA
         // again with C active.
         t.main->MDINext();
         t.main->MDINext();
         t.main->MDINext();
       },
       {"C:off C>B", "B:on C>B", "B:off B>A", "A:on B>A", "A:off A>C", "C:on A>C"}, "C", "CBA"},
      {"previous takes the bottom child", [](MdiTest& t, TChild*, TChild*, TChild*) { t.main->MDIPrev(); },
       {"C:off C>A", "A:on C>A"}, "A", "ACB"},
      {"the child asks for itself", [](MdiTest&, TChild*, TChild* b, TChild*) { b->MDIActivate(); },
       {"C:off C>B", "B:on C>B"}, "B", "BCA"},
      {"destroying the active child activates the top one",
       [](MdiTest&, TChild*, TChild*, TChild* c) { c->MDIDestroy(); }, {"C:off C>B", "B:on C>B"}, "B", "BA"},
      {"destroying an inactive child changes nothing", [](MdiTest&, TChild* a, TChild*, TChild*) { a->MDIDestroy(); },
       {}, "C", "CB"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TChild* a = Child("A");
    TChild* b = Child("B");
    TChild* c = Child("C");
    ASSERT_EQ(Active(), "C");
    ASSERT_EQ(ZOrder(), "CBA");
    g_log.clear();
    row.act(*this, a, b, c);
    EXPECT_EQ(g_log, row.log);
    EXPECT_EQ(Active(), row.active);
    EXPECT_EQ(ZOrder(), row.zorder);
    // Walks the client's own list rather than a, b and c, because a row may already have destroyed
    // one of them. The next row needs an empty client to start from "CBA".
    for (HWND h : MDIChildren(client)) ::DestroyWindow(h);
    EXPECT_EQ(main->MDIGetActive(), nullptr);
  }
}

TEST_F(MdiTest, TheMaximisedLookPassesToTheActivatedChild) {
  TChild* a = Child("A");
  TChild* b = Child("B");
  main->MDIMaximize(b);
  BOOL maximized = FALSE;
  EXPECT_EQ(main->MDIGetActive(&maximized), b);
  EXPECT_TRUE(maximized);
  EXPECT_EQ(RectIn(*b), CRect(0, 0, 800, 600));
  g_log.clear();
  main->MDIActivate(a);
  EXPECT_TRUE(a->IsZoomed());
  EXPECT_FALSE(b->IsZoomed());
  EXPECT_EQ(RectIn(*b), CRect(10, 10, 210, 160));  // back where it was
  // Passing the maximised state on adds no notifications beyond the usual off and on pair.
  EXPECT_EQ(g_log, (std::vector<std::string>{"B:off B>A", "A:on B>A"}));
  // A child made while the active one is maximised comes maximised.
  TChild* c = Child("C");
  EXPECT_TRUE(c->IsZoomed());
  EXPECT_FALSE(a->IsZoomed());
  main->MDIRestore(c);
  EXPECT_FALSE(c->IsZoomed());
  // The rectangle given at creation was kept as the restored position, although the child came up
  // maximised.
  EXPECT_EQ(RectIn(*c), CRect(10, 10, 210, 160));
  // The frame growing takes a maximised child along.
  main->MDIMaximize(c);
  main->MoveWindow(0, 0, 900, 700);
  EXPECT_EQ(RectIn(*c), CRect(0, 0, 900, 700));
}

TEST_F(MdiTest, TileAndCascadeRectangles) {
  struct Row {
    const char* name;
    int children;
    UINT msg;
    WPARAM flags;
    std::vector<CRect> rects;  // in z-order, the active child first
  };
  // Column edges are i * 800 / 3 rounded down: 0, 266, 533, 800, so the last column takes the
  // spare pixels. Vertical tiling fills column by column, horizontal row by row. Cascading steps
  // by 24 pixels and shrinks each child by the total offset: three children make two steps, 48,
  // hence 752x552.
  const Row rows[] = {
      {"one child fills the client", 1, WM_MDITILE, MDITILE_VERTICAL, {{0, 0, 800, 600}}},
      {"three side by side", 3, WM_MDITILE, MDITILE_VERTICAL, {{0, 0, 266, 600}, {266, 0, 533, 600}, {533, 0, 800, 600}}},
      {"two one above the other", 2, WM_MDITILE, MDITILE_HORIZONTAL, {{0, 0, 800, 300}, {0, 300, 800, 600}}},
      {"five in three columns, the last two with two each", 5, WM_MDITILE, MDITILE_VERTICAL,
       {{0, 0, 266, 600}, {266, 0, 533, 300}, {266, 300, 533, 600}, {533, 0, 800, 300}, {533, 300, 800, 600}}},
      {"four in two rows of two", 4, WM_MDITILE, MDITILE_HORIZONTAL,
       {{0, 0, 400, 300}, {400, 0, 800, 300}, {0, 300, 400, 600}, {400, 300, 800, 600}}},
      {"cascade: the active child in front, a step further", 3, WM_MDICASCADE, 0,
       {{48, 48, 800, 600}, {24, 24, 776, 576}, {0, 0, 752, 552}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Titles run from A upwards, and the last child made is the active one, which takes the first
    // rectangle of the row.
    for (int i = 0; i < row.children; ++i) Child(std::string(1, static_cast<char>('A' + i)).c_str());
    EXPECT_EQ(::SendMessage(client, row.msg, row.flags, 0), TRUE);
    std::vector<CRect> got;
    for (HWND c = ::GetWindow(client, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) got.push_back(RectIn(c));
    EXPECT_EQ(got, row.rects);
    for (HWND h : MDIChildren(client)) ::DestroyWindow(h);
  }
  EXPECT_EQ(::SendMessage(client, WM_MDITILE, 0, 0), FALSE);  // nothing to tile
}

TEST_F(MdiTest, ArrangementsSkipMinimisedAndDisabledChildrenAndRestoreMaximised) {
  TChild* a = Child("A");
  TChild* b = Child("B");
  TChild* c = Child("C");
  a->ShowWindow(SW_MINIMIZE);
  main->MDIMaximize(c);
  main->MDITile(MDITILE_HORIZONTAL);
  // The minimised child lies in the first icon slot; the others share what is left.
  EXPECT_FALSE(c->IsZoomed());
  // The icon slot is 160x24 at the bottom left, which leaves a height of 576 and so 288 for each
  // of the two tiled children.
  EXPECT_EQ(RectIn(*a), CRect(0, 576, 160, 600));
  EXPECT_EQ(RectIn(*c), CRect(0, 0, 800, 288));
  EXPECT_EQ(RectIn(*b), CRect(0, 288, 800, 576));
  b->EnableWindow(FALSE);
  main->MDITile(MDITILE_VERTICAL | MDITILE_SKIPDISABLED);
  // With b skipped, c is the only child to tile and gets the full area above the icon.
  EXPECT_EQ(RectIn(*c), CRect(0, 0, 800, 576));
  EXPECT_EQ(RectIn(*b), CRect(0, 288, 800, 576));  // left alone
  // The window menu's commands, through the frame.
  main->SendMessage(WM_COMMAND, ID_WINDOW_CASCADE, 0);
  // The command passes no skip flag, so the disabled b takes part again. Two children make one
  // step of 24 within 800x576, giving 776x552 each.
  EXPECT_EQ(RectIn(*c), CRect(24, 24, 800, 576));
  EXPECT_EQ(RectIn(*b), CRect(0, 0, 776, 552));
}

TEST_F(MdiTest, WindowCommandsAreDisabledWithoutAChild) {
  struct TUI : CCmdUI {
    // Stays -1 if Enable is never called, so a command that no handler updated can't pass for a
    // disabled one.
    int enabled = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
  };
  for (UINT id : {ID_WINDOW_ARRANGE, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT}) {
    SCOPED_TRACE(id);
    TUI off;
    off.m_nID = id;
    main->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &off, nullptr);
    EXPECT_EQ(off.enabled, 0);
  }
  Child("A");
  TUI on;
  on.m_nID = ID_WINDOW_TILE_VERT;
  main->OnCmdMsg(ID_WINDOW_TILE_VERT, static_cast<int>(CN_UPDATE_COMMAND_UI), &on, nullptr);
  EXPECT_EQ(on.enabled, 1);
}

TEST_F(MdiTest, WindowMenuListsTheChildrenAndActivatesThem) {
  TChild* a = Child("Front");
  TChild* b = Child("Back");
  TChild* c = Child("Sleeve");
  // Renders an entry as its zero-based command offset, its text and a star if checked. The first
  // child gives "0 &1 Front", as the visible numbers start at 1.
  auto texts = [&] {
    std::vector<std::string> out;
    for (const SMDIWindowMenuItem& i : MDIWindowMenuItems(client))
      out.push_back(std::to_string(i.id - AFX_IDM_FIRST_MDICHILD) + " " + i.text.Str() + (i.checked ? " *" : ""));
    return out;
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"0 &1 Front", "1 &2 Back", "2 &3 Sleeve *"}));
  // The list keeps the order the children were made in, not the z-order.
  main->MDIActivate(a);
  EXPECT_EQ(texts(), (std::vector<std::string>{"0 &1 Front *", "1 &2 Back", "2 &3 Sleeve"}));
  b->MDIDestroy();
  // Later entries move up when a child goes: Sleeve changes from offset 2 to 1, which is why the
  // command below uses 1.
  EXPECT_EQ(texts(), (std::vector<std::string>{"0 &1 Front *", "1 &2 Sleeve"}));
  // Choosing an entry activates its child, restoring a minimised one.
  c->ShowWindow(SW_MINIMIZE);
  main->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD + 1, 0);
  EXPECT_EQ(main->MDIGetActive(), c);
  EXPECT_FALSE(c->IsIconic());
  // At most nine entries.
  for (int i = 0; i < 10; ++i) Child(("W" + std::to_string(i)).c_str());
  std::vector<SMDIWindowMenuItem> items = MDIWindowMenuItems(client);
  // Twelve children exist by now. Front and Sleeve take the first two entries, so W0 to W6 fill
  // the remaining seven.
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items.back().text, CString("&9 W6"));
}

TEST_F(MdiTest, SetMenuReturnsThePreviousFrameMenu) {
  // The test owns these menus. It takes the last one off the frame before destroying them, since a
  // frame destroys the menu it still holds.
  HMENU m128 = ::CreateMenu();
  HMENU m130 = ::CreateMenu();
  HMENU w1 = ::CreatePopupMenu();
  HMENU w2 = ::CreatePopupMenu();
  ::AppendMenu(m128, MF_POPUP, reinterpret_cast<UINT_PTR>(w1), "&Window");
  ::AppendMenu(m130, MF_POPUP, reinterpret_cast<UINT_PTR>(w2), "&Window");
  struct Row {
    HMENU frame, window;
    HMENU returned, frameAfter, windowAfter;
  };
  // The rows run in order on one client, each starting from the menus the row before left. The
  // returned value is the previous frame menu even when the frame menu passed is null.
  const Row rows[] = {
      {m128, w1, nullptr, m128, w1},
      {m130, w2, m128, m130, w2},
      {nullptr, w1, m130, m130, w1},       // a null frame menu is left as it is
      {m128, nullptr, m130, m128, w1},     // so is a null window menu
  };
  for (const Row& r : rows) {
    EXPECT_EQ(main->MDISetMenu(r.frame, r.window), r.returned);
    EXPECT_EQ(MDIFrameMenu(client), r.frameAfter);
    EXPECT_EQ(MDIWindowMenu(client), r.windowAfter);
    // The frame shows the menu set last.
    EXPECT_EQ(::GetMenu(main->m_hWnd), r.frameAfter);
    EXPECT_EQ(reinterpret_cast<HMENU>(::SendMessage(client, WM_MDIREFRESHMENU, 0, 0)), r.frameAfter);
  }
  ::SetMenu(main->m_hWnd, nullptr);
  ::DestroyMenu(m128);
  ::DestroyMenu(m130);
}

// The window menu ends with the child list after a separator, kept up to date as
// children come, go and take turns; a menu set aside loses the list.
TEST_F(MdiTest, TheWindowMenuShowsTheChildList) {
  HMENU bar = ::CreateMenu();
  HMENU window = ::CreatePopupMenu();
  ::AppendMenu(window, MF_STRING, ID_WINDOW_CASCADE, "&Cascade");
  ::AppendMenu(window, MF_STRING, ID_WINDOW_TILE_HORZ, "&Tile");
  ::AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(window), "&Window");
  main->MDISetMenu(bar, window);
  auto items = [&](HMENU menu) {
    std::vector<std::string> out;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
      const UINT id = ::GetMenuItemID(menu, i);
      // A separator has the id 0 and is shown as "-".
      std::string text = id == 0 ? "-" : std::string(::GetMenuStringOf(menu, static_cast<UINT>(i), MF_BYPOSITION).Str());
      if (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) text += " *";
      out.push_back(text);
    }
    return out;
  };
  EXPECT_EQ(items(window), (std::vector<std::string>{"&Cascade", "&Tile"}));
  TChild* a = Child("Front");
  Child("Back");
  EXPECT_EQ(items(window), (std::vector<std::string>{"&Cascade", "&Tile", "-", "&1 Front", "&2 Back *"}));
  main->MDIActivate(a);
  EXPECT_EQ(items(window), (std::vector<std::string>{"&Cascade", "&Tile", "-", "&1 Front *", "&2 Back"}));
  a->MDIDestroy();
  EXPECT_EQ(items(window), (std::vector<std::string>{"&Cascade", "&Tile", "-", "&1 Back *"}));
  // Another window menu takes the list; the first one is as it was made.
  HMENU bar2 = ::CreateMenu();
  HMENU window2 = ::CreatePopupMenu();
  ::AppendMenu(window2, MF_STRING, ID_WINDOW_ARRANGE, "&Arrange");
  ::AppendMenu(bar2, MF_POPUP, reinterpret_cast<UINT_PTR>(window2), "&Window");
  // From here the first bar no longer belongs to the frame, so the test destroys it at the end;
  // the second stays attached and goes with the frame.
  main->MDISetMenu(bar2, window2);
  EXPECT_EQ(items(window), (std::vector<std::string>{"&Cascade", "&Tile"}));
  EXPECT_EQ(items(window2), (std::vector<std::string>{"&Arrange", "-", "&1 Back *"}));
  ::DestroyMenu(bar);
}

TEST_F(MdiTest, ASubclassedClientPaintsItsBackgroundAndStillServesTheChildren) {
  TClient sub;
  ASSERT_TRUE(sub.SubclassWindow(client));
  TChild* a = Child("A");
  TChild* b = Child("B");
  // Messages the subclass has no handler for still reach the client's own procedure, so creation
  // and activation work as before.
  EXPECT_EQ(main->MDIGetActive(), b);
  main->MDIActivate(a);
  EXPECT_EQ(main->MDIGetActive(), a);
  g_log.clear();
  ::InvalidateRect(client, nullptr, true);
  ::UpdateWindow(client);
  EXPECT_EQ(g_log, std::vector<std::string>{"client:erase"});
  // The subclass object is a local that dies before TearDown destroys the client window, so it
  // must be detached first.
  sub.UnsubclassWindow();
}

TEST_F(MdiTest, IdleUpdatesAskTheFrameForTheActiveDocumentAndTitleIt) {
  main->activeDocumentCalls = 0;
  main->SendMessage(WM_IDLEUPDATECMDUI, 0, 0);
  EXPECT_EQ(main->activeDocumentCalls, 1);
  CString title;
  main->GetWindowText(title);
  // No document is open, so the update leaves the title the frame was created with.
  EXPECT_EQ(title, CString("Vekora"));
}

}  // namespace
