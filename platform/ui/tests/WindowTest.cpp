// Windows: creation and destruction order, handles, geometry, focus, capture, text,
// properties and look-ups.
#include <gtest/gtest.h>

#include "MessageLog.h"
#include "platform/ui/Window.h"

using namespace uitest;
using Log = std::vector<std::string>;

namespace {

// Exercises the window functions on windows whose messages MessageLog records, checking return
// values and state as well as the order in which messages arrive. A typical test builds its
// windows, clears the log, performs one action and compares the filtered log with an exact list of
// "window:message" entries. Where a test needs a message's parameters or a particular answer, it
// installs a handler with OnMessage. The log is shared by the tests, so it is reset before each
// one and again after the windows are destroyed.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLogClasses();
    MessageLog::Get().Reset();
  }
  void TearDown() override {
    DestroyAll();
    MessageLog::Get().Reset();
  }
};

// The expected lists are compared whole, so adding a message here changes what the tests filtering
// by this list must expect.
const std::vector<UINT> kLifeMessages = {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY,
                                         WM_SHOWWINDOW, WM_DESTROY, WM_NCDESTROY};

TEST_F(WindowTest, CreateAndDestroyParentWithChildren) {
  HWND top = MakeWindow("top", WS_OVERLAPPEDWINDOW, nullptr, 10, 20, 300, 200);
  // Of the four windows only this one is created visible, so it alone has WM_SHOWWINDOW in the
  // log, after its parent was notified. The top window has no parent to notify.
  HWND a = MakeWindow("a", WS_CHILD | WS_VISIBLE, top, 0, 0, 50, 50, 1);
  HWND b = MakeWindow("b", WS_CHILD, top, 60, 0, 50, 50, 2);
  HWND a1 = MakeWindow("a1", WS_CHILD, a, 5, 5, 10, 10, 3);
  ASSERT_TRUE(top && a && b && a1);
  // Creation: the window hears of itself first, then its parent hears of the child.
  EXPECT_EQ(MessageLog::Get().Filtered(kLifeMessages),
            (Log{"top:WM_NCCREATE", "top:WM_CREATE", "top:WM_SIZE", "top:WM_MOVE",
                 "a:WM_NCCREATE", "a:WM_CREATE", "a:WM_SIZE", "a:WM_MOVE", "top:WM_PARENTNOTIFY",
                 "a:WM_SHOWWINDOW",
                 "b:WM_NCCREATE", "b:WM_CREATE", "b:WM_SIZE", "b:WM_MOVE", "top:WM_PARENTNOTIFY",
                 "a1:WM_NCCREATE", "a1:WM_CREATE", "a1:WM_SIZE", "a1:WM_MOVE", "a:WM_PARENTNOTIFY"}));
  MessageLog::Get().Clear();
  ASSERT_TRUE(DestroyWindow(top));
  // WM_DESTROY goes down the tree (parent first), WM_NCDESTROY comes back up
  // (children first): every child is gone before its parent.
  EXPECT_EQ(MessageLog::Get().Filtered({WM_DESTROY, WM_NCDESTROY}),
            (Log{"top:WM_DESTROY", "a:WM_DESTROY", "a1:WM_DESTROY", "b:WM_DESTROY",
                 "a1:WM_NCDESTROY", "a:WM_NCDESTROY", "b:WM_NCDESTROY", "top:WM_NCDESTROY"}));
  for (HWND h : {top, a, b, a1}) EXPECT_FALSE(IsWindow(h));
}

TEST_F(WindowTest, DestroyingAChildTellsTheParentFirst) {
  HWND top = MakeWindow("top", WS_OVERLAPPEDWINDOW, nullptr, 0, 0, 100, 100);
  HWND c = MakeWindow("c", WS_CHILD | WS_VISIBLE, top, 0, 0, 10, 10, 7);
  MessageLog::Get().Clear();
  DestroyWindow(c);
  EXPECT_EQ(MessageLog::Get().Filtered(kLifeMessages),
            (Log{"top:WM_PARENTNOTIFY", "c:WM_DESTROY", "c:WM_NCDESTROY"}));
  // The destroyed window was the only child, so the parent's child list must now be empty.
  EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);
}

TEST_F(WindowTest, OwnedPopupsGoBeforeTheirOwner) {
  HWND owner = MakeWindow("owner", WS_OVERLAPPEDWINDOW, nullptr, 0, 0, 100, 100);
  HWND popup = MakeWindow("popup", WS_POPUP, owner, 0, 0, 50, 50);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
  EXPECT_EQ(GetParent(popup), owner);  // a popup's "parent" is its owner
  MessageLog::Get().Clear();
  DestroyWindow(owner);
  // An owned popup is finished completely, WM_NCDESTROY included, before its owner hears
  // WM_DESTROY. Children differ: their WM_DESTROY comes after the parent's.
  EXPECT_EQ(MessageLog::Get().Filtered({WM_DESTROY, WM_NCDESTROY}),
            (Log{"popup:WM_DESTROY", "popup:WM_NCDESTROY", "owner:WM_DESTROY", "owner:WM_NCDESTROY"}));
}

TEST_F(WindowTest, CreateRefusedByWmCreateGivesNullAndDestroys) {
  // Answering -1 to WM_CREATE refuses the window. WM_NCCREATE has already succeeded by then, so
  // the destroy pair still runs, but WM_SIZE and WM_MOVE are not sent.
  MessageLog::Get().OnMessage(WM_CREATE, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return -1; });
  HWND h = MakeWindow("bad", WS_OVERLAPPEDWINDOW, nullptr, 0, 0, 10, 10);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(MessageLog::Get().Filtered(kLifeMessages),
            (Log{"bad:WM_NCCREATE", "bad:WM_CREATE", "bad:WM_DESTROY", "bad:WM_NCDESTROY"}));
}

TEST_F(WindowTest, StaleHandlesNeverReachANewWindow) {
  HWND first = MakeWindow("first", WS_OVERLAPPEDWINDOW, nullptr, 0, 0, 10, 10);
  DestroyWindow(first);
  // Each round frees its window before the next is made, so handles that merely named a reusable
  // slot would soon repeat the first one.
  for (int i = 0; i < 50; ++i) {
    HWND h = MakeWindow("n", WS_OVERLAPPEDWINDOW, nullptr, 0, 0, 10, 10);
    ASSERT_NE(h, first) << "a destroyed window's handle was given out again";
    DestroyWindow(h);
  }
  EXPECT_FALSE(IsWindow(first));
  // A dead handle is answered with a plain failure value: 0 from sending, false from the others.
  EXPECT_EQ(SendMessage(first, WM_USER, 1, 2), 0);
  EXPECT_FALSE(PostMessage(first, WM_USER, 1, 2));
  EXPECT_FALSE(SetWindowText(first, "x"));
  EXPECT_FALSE(DestroyWindow(first));
}

TEST_F(WindowTest, CreateNeedsAClassAndAChildAParent) {
  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, 0, nullptr), nullptr);
  // The class exists here, so it is the missing parent that makes WS_CHILD fail.
  EXPECT_EQ(CreateWindowEx(0, "LogWnd", "", WS_CHILD, 0, 0, 1, 1, nullptr, 0, nullptr), nullptr);
  // Class names ignore ASCII case; a second registration of a name is refused.
  EXPECT_NE(CreateWindowEx(0, "logwnd", "", WS_POPUP, 0, 0, 1, 1, nullptr, 0, nullptr), nullptr);
  // The name differs from the registered one only in case, so it counts as taken and registering
  // returns 0.
  WNDCLASS wc{0, DefWindowProc, nullptr, 0, "LOGWND"};
  EXPECT_EQ(RegisterClass(&wc), 0);
}

TEST_F(WindowTest, MoveAndSizeMessages) {
  HWND top = MakeWindow("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, 0, 100, 100);
  HWND c = MakeWindow("c", WS_CHILD | WS_VISIBLE, top, 10, 10, 20, 20, 1);
  struct Row {
    const char* name;
    int x, y, cx, cy;
    Log expected;
  };
  // The rows build on each other and must stay in this order: each starts from the rectangle the
  // last one left. The child goes from 10,10 sized 20x20 to 5,6 sized 30x40, then only its
  // position changes, then only its size to 31x41, then nothing. The two WINDOWPOS messages come
  // even then; WM_MOVE and WM_SIZE need a real change.
  const Row rows[] = {
      {"move and size", 5, 6, 30, 40,
       {"c:WM_WINDOWPOSCHANGING", "c:WM_WINDOWPOSCHANGED", "c:WM_MOVE", "c:WM_SIZE"}},
      {"move only", 7, 8, 30, 40, {"c:WM_WINDOWPOSCHANGING", "c:WM_WINDOWPOSCHANGED", "c:WM_MOVE"}},
      {"size only", 7, 8, 31, 41, {"c:WM_WINDOWPOSCHANGING", "c:WM_WINDOWPOSCHANGED", "c:WM_SIZE"}},
      {"nothing", 7, 8, 31, 41, {"c:WM_WINDOWPOSCHANGING", "c:WM_WINDOWPOSCHANGED"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MessageLog::Get().Clear();
    MoveWindow(c, r.x, r.y, r.cx, r.cy, true);
    EXPECT_EQ(MessageLog::Get().Filtered({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}), r.expected);
    CRect cr;
    GetClientRect(c, &cr);
    // The child has no border, so its client area is as large as the window itself.
    EXPECT_EQ(cr, CRect(0, 0, r.cx, r.cy));
  }
}

TEST_F(WindowTest, SizeMessageCarriesClientSizeAndKind) {
  HWND top = MakeWindow("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, 0, 100, 100);
  HWND c = MakeWindow("c", WS_CHILD | WS_VISIBLE, top, 10, 10, 20, 20, 1);
  // Static, so that the handler can write to them without capturing anything.
  static WPARAM kind;
  static LPARAM size;
  MessageLog::Get().OnMessage(WM_SIZE, [](HWND, UINT, WPARAM wp, LPARAM lp) -> LRESULT {
    kind = wp;
    size = lp;
    return 0;
  });
  // Maximising a child fills its parent's client area, not the screen: 20x20 becomes 100x100. The
  // low word of the size is the width, the high word the height.
  ShowWindow(c, SW_SHOWMAXIMIZED);
  EXPECT_EQ(kind, SIZE_MAXIMIZED);
  EXPECT_EQ(LOWORD(size), 100);  // the parent's client area
  EXPECT_EQ(HIWORD(size), 100);
  EXPECT_TRUE(IsZoomed(c));
  ShowWindow(c, SW_RESTORE);
  EXPECT_EQ(kind, SIZE_RESTORED);
  // The size from before maximising has been remembered.
  EXPECT_EQ(LOWORD(size), 20);
  EXPECT_FALSE(IsZoomed(c));
}

TEST_F(WindowTest, RectanglesAndCoordinates) {
  HWND top = MakeWindow("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 100, 50, 400, 300);
  HWND c = MakeWindow("c", WS_CHILD | WS_VISIBLE, top, 10, 20, 200, 100, 1);
  HWND g = MakeWindow("g", WS_CHILD | WS_VISIBLE, c, 3, 4, 50, 50, 2);
  CRect r;
  GetWindowRect(g, &r);
  // Positions add up along the parents: 100 + 10 + 3 = 113 across and 50 + 20 + 4 = 74 down, and
  // the 50x50 size gives the far corner 163,124. No frame is added for the top window.
  EXPECT_EQ(r, CRect(113, 74, 163, 124));
  GetClientRect(g, &r);
  EXPECT_EQ(r, CRect(0, 0, 50, 50));
  struct Row { const char* name; HWND h; CPoint client; CPoint screen; };
  // Points may lie outside the client area: -3,5 in the grandchild at 113,74 is 110,79 on the
  // screen. Each row is also mapped back to its start.
  const Row rows[] = {{"top", top, {0, 0}, {100, 50}}, {"child", c, {1, 2}, {111, 72}},
                      {"grandchild", g, {-3, 5}, {110, 79}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CPoint p = row.client;
    ClientToScreen(row.h, &p);
    EXPECT_EQ(p, row.screen);
    ScreenToClient(row.h, &p);
    EXPECT_EQ(p, row.client);
  }
  CPoint pts[1] = {CPoint(0, 0)};
  MapWindowPoints(g, top, pts, 1);
  // The grandchild's origin seen from the top window: 10 + 3 and 20 + 4, without the top window's
  // own position.
  EXPECT_EQ(pts[0], CPoint(13, 24));
  // 120,80 lies inside the grandchild, which starts at 113,74. 105,55 is left of and above the
  // child at 110,70, so only the top window is there.
  EXPECT_EQ(WindowFromPoint(CPoint(120, 80)), g);
  EXPECT_EQ(WindowFromPoint(CPoint(105, 55)), top);
  // A disabled child lets the point through to its parent; a hidden one too.
  EnableWindow(g, false);
  EXPECT_EQ(WindowFromPoint(CPoint(120, 80)), c);
  ShowWindow(c, SW_HIDE);
  EXPECT_EQ(WindowFromPoint(CPoint(120, 80)), top);
  EXPECT_FALSE(IsWindowVisible(g));  // visible style, hidden parent
}

TEST_F(WindowTest, FocusMessagesNameTheOtherWindow) {
  HWND top = MakeWindow("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, 0, 100, 100);
  HWND a = MakeWindow("a", WS_CHILD | WS_VISIBLE, top, 0, 0, 10, 10, 1);
  HWND b = MakeWindow("b", WS_CHILD | WS_VISIBLE, top, 20, 0, 10, 10, 2);
  // The focus is set before the log is cleared, so that only the change from a to b is recorded.
  SetFocus(a);
  static WPARAM killWp, setWp;
  MessageLog::Get().Clear();
  MessageLog::Get().OnMessage(WM_KILLFOCUS, [](HWND, UINT, WPARAM wp, LPARAM) -> LRESULT { killWp = wp; return 0; });
  MessageLog::Get().OnMessage(WM_SETFOCUS, [](HWND, UINT, WPARAM wp, LPARAM) -> LRESULT { setWp = wp; return 0; });
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(MessageLog::Get().Filtered({WM_SETFOCUS, WM_KILLFOCUS}), (Log{"a:WM_KILLFOCUS", "b:WM_SETFOCUS"}));
  // Each message names the other side: the loser is told who gains the focus, the winner who had
  // it.
  EXPECT_EQ(reinterpret_cast<HWND>(killWp), b);
  EXPECT_EQ(reinterpret_cast<HWND>(setWp), a);
  EXPECT_EQ(GetFocus(), b);
  // Disabling the focus window takes the focus away; destroying it leaves none.
  EnableWindow(b, false);
  // The focus is not handed on to the parent or a sibling.
  EXPECT_EQ(GetFocus(), nullptr);
  SetFocus(a);
  DestroyWindow(a);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowTest, CaptureChangesAreAnnounced) {
  HWND top = MakeWindow("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, 0, 100, 100);
  HWND a = MakeWindow("a", WS_CHILD | WS_VISIBLE, top, 0, 0, 10, 10, 1);
  HWND b = MakeWindow("b", WS_CHILD | WS_VISIBLE, top, 20, 0, 10, 10, 2);
  MessageLog::Get().Clear();
  // SetCapture returns the previous holder. There was none here, so no message is sent for this
  // first call.
  EXPECT_EQ(SetCapture(a), nullptr);
  EXPECT_EQ(SetCapture(b), a);
  EXPECT_EQ(GetCapture(), b);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  // The message goes to the window losing the capture: a when b takes it, b on release.
  EXPECT_EQ(MessageLog::Get().Filtered({WM_CAPTURECHANGED}), (Log{"a:WM_CAPTURECHANGED", "b:WM_CAPTURECHANGED"}));
  SetCapture(a);
  DestroyWindow(a);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowTest, TextPropertiesAndFindWindow) {
  HWND top = MakeWindow("top", WS_OVERLAPPEDWINDOW, nullptr, 0, 0, 100, 100);
  EXPECT_EQ(GetWindowTextString(top), CString("top"));
  const char gbk[] = "\xC4\xE3\xBA\xC3 ok";  // double-byte text is kept as bytes
  SetWindowText(top, gbk);
  // The length counts bytes, not characters: two double-byte characters make four, and " ok" adds
  // three.
  EXPECT_EQ(GetWindowTextLength(top), 7);
  char small[4];
  // A buffer of 4 holds 3 bytes and the terminating zero. The cut may fall inside a double-byte
  // character: here only the first byte of the second one is kept.
  EXPECT_EQ(GetWindowText(top, small, sizeof small), 3);
  EXPECT_STREQ(small, "\xC4\xE3\xBA");
  EXPECT_EQ(FindWindow("logwnd", gbk), top);
  // A null class name leaves the class open, so the title alone decides.
  EXPECT_EQ(FindWindow(nullptr, "no such title"), nullptr);
  int tag = 5;
  EXPECT_TRUE(SetProp(top, "WEBVEKMAIN", &tag));
  // Property names ignore case, and the very pointer that was stored comes back.
  EXPECT_EQ(GetProp(top, "webvekmain"), &tag);
  EXPECT_EQ(RemoveProp(top, "WEBVEKMAIN"), &tag);
  EXPECT_EQ(GetProp(top, "WEBVEKMAIN"), nullptr);
}

TEST_F(WindowTest, EnableAndStyles) {
  HWND top = MakeWindow("top", WS_OVERLAPPEDWINDOW | WS_DISABLED, nullptr, 0, 0, 100, 100);
  EXPECT_FALSE(IsWindowEnabled(top));
  MessageLog::Get().Clear();
  // The result tells whether the window was disabled before, not whether the call succeeded, so
  // the second call returns false.
  EXPECT_TRUE(EnableWindow(top, true));   // was disabled
  EXPECT_FALSE(EnableWindow(top, true));  // no change, no message
  EXPECT_EQ(MessageLog::Get().Filtered({WM_ENABLE}), (Log{"top:WM_ENABLE"}));
  EXPECT_FALSE(GetWindowLong(top, GWL_STYLE) & WS_VISIBLE);
  ShowWindow(top, SW_SHOW);
  EXPECT_TRUE(GetWindowLong(top, GWL_STYLE) & WS_VISIBLE);
  HWND c = MakeWindow("c", WS_CHILD, top, 0, 0, 10, 10, 42);
  EXPECT_EQ(GetDlgCtrlID(c), 42);
  // A child is found under the id it was created with, 42.
  EXPECT_EQ(GetDlgItem(top, 42), c);
  EXPECT_TRUE(IsChild(top, c));
}

TEST_F(WindowTest, CursorPositionAndStockCursors) {
  EXPECT_EQ(CursorId(LoadCursor(nullptr, IDC_CROSS)), 32515);
  HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  // Loading the same stock cursor again gives the same handle, which makes this comparison
  // possible.
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
  // Puts back the cursor that the earlier SetCursor call replaced.
  SetCursor(old);
  SetCursorPos(33, 44);
  CPoint p;
  GetCursorPos(&p);
  EXPECT_EQ(p, CPoint(33, 44));
}

}  // namespace
