// Message queues: the order messages arrive in, synchronous sends across threads,
// paint and timers, registered messages, and input with Windows' parameters.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "MessageLog.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Thread.h"
#include "platform/ui/Window.h"

using namespace uitest;
using Log = std::vector<std::string>;

namespace {

// Gives each test an empty log and a drained queue. The log and the queue outlive a single test,
// so leftovers from one would otherwise show up in the order tables of the next.
class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLogClasses();
    MessageLog::Get().Reset();
    Pump();
  }
  void TearDown() override {
    // Windows go first: their destruction is itself logged and may run a test's handlers, and the
    // reset then removes both.
    DestroyAll();
    MessageLog::Get().Reset();
  }
};

// WM_USER is 0x0400, so these appear in the log as 0x0401, 0x0402 and 0x0403.
constexpr UINT kA = WM_USER + 1, kB = WM_USER + 2, kC = WM_USER + 3;

TEST_F(MessageTest, SentMessagesRunAtOncePostedOnesInOrderLater) {
  HWND w = MakeWindow("w", WS_OVERLAPPEDWINDOW, nullptr, 0, 0, 10, 10);
  MessageLog::Get().Clear();
  PostMessage(w, kA, 0, 0);
  SendMessage(w, kB, 0, 0);
  PostMessage(w, kC, 0, 0);
  // The note splits the log: kB is already there because a send on the same thread calls the
  // window procedure directly, while kA and kC are still queued.
  MessageLog::Get().Note("pump");
  Pump();
  EXPECT_EQ(MessageLog::Get().Filtered({kA, kB, kC}), (Log{"w:0x0402", "pump", "w:0x0401", "w:0x0403"}));
}

TEST_F(MessageTest, PaintAndTimerComeAfterQueuedInputAndPosts) {
  HWND w = MakeWindow("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, 0, 100, 100);
  Pump();
  SetTimer(w, 7, 10, nullptr);
  Sleep(30);  // the timer is due before anything below is queued
  InvalidateRect(w, nullptr, true);
  UiInput::MouseMove(20, 30);
  PostMessage(w, kA, 0, 0);
  // Cleared once everything is pending, so the log holds only what the four takes below deliver.
  MessageLog::Get().Clear();
  // These two are sent as side effects of the mouse move and the paint; without them the table has
  // one entry per take.
  MessageLog::Get().Ignore({WM_SETCURSOR, WM_ERASEBKGND});
  MSG m;
  // Stops at four because the 10 ms timer may fall due again and add a fifth entry. The work was
  // made ready in the reverse of the expected order: timer, paint, mouse, post.
  for (int i = 0; i < 4 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessage(&m);
  KillTimer(w, 7);
  EXPECT_EQ(MessageLog::Get().Entries(), (Log{"w:0x0401", "w:WM_MOUSEMOVE", "w:WM_PAINT", "w:WM_TIMER"}));
}

TEST_F(MessageTest, QuitComesAfterPostedMessagesAndBeforeInput) {
  HWND w = MakeWindow("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, 0, 100, 100);
  Pump();
  UiInput::MouseMove(5, 5);
  PostMessage(w, kA, 0, 0);
  PostQuitMessage(3);
  // Posted after the quit yet received before it: the quit is held back until the posted messages
  // are gone.
  PostMessage(w, kB, 0, 0);
  MSG m;
  std::vector<UINT> got;
  while (GetMessage(&m, nullptr, 0, 0)) got.push_back(m.message);
  EXPECT_EQ(got, (std::vector<UINT>{kA, kB}));
  // GetMessage returned 0 for the quit but still filled in m, whose wParam is the code given to
  // PostQuitMessage.
  EXPECT_EQ(m.wParam, 3u);
  Pump();  // the mouse move is still there after the quit
}

TEST_F(MessageTest, PaintIsMadeFromTheInvalidRegionUntilValidated) {
  HWND w = MakeWindow("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, 0, 100, 100);
  Pump();
  CRect r;
  EXPECT_FALSE(GetUpdateRect(w, &r, false));
  CRect a(10, 10, 20, 20), b(50, 60, 70, 80);
  InvalidateRect(w, &a, false);
  InvalidateRect(w, &b, false);
  EXPECT_TRUE(GetUpdateRect(w, &r, false));
  EXPECT_EQ(r, CRect(10, 10, 70, 80));  // the bounding box
  // The region keeps the two rectangles apart, so taking a out leaves exactly b and not a
  // remainder of the bounding box.
  ValidateRect(w, &a);
  GetUpdateRect(w, &r, false);
  EXPECT_EQ(r, b);
  // A window whose procedure never paints keeps getting WM_PAINT...
  MessageLog::Get().OnMessage(WM_PAINT, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
  MSG m;
  // The handler returns without validating anything, so the region stays invalid and every look at
  // the queue makes another WM_PAINT.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    DispatchMessage(&m);
  }
  // ...and one that does (BeginPaint/EndPaint) gets it once.
  MessageLog::Get().OnMessage(WM_PAINT, nullptr);
  MessageLog::Get().Clear();
  // With the handler set to null, LogProc falls back to DefWindowProc, which validates the window
  // while painting.
  Pump();
  EXPECT_EQ(MessageLog::Get().Filtered({WM_PAINT}), (Log{"w:WM_PAINT"}));
  EXPECT_FALSE(GetUpdateRect(w, &r, false));
  // A hidden window has nothing to paint.
  ShowWindow(w, SW_HIDE);
  InvalidateRect(w, nullptr, true);
  EXPECT_FALSE(GetUpdateRect(w, &r, false));
}

TEST_F(MessageTest, BeginPaintErasesWhenAskedAndGivesTheBoundingBox) {
  HWND w = MakeWindow("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, 0, 100, 100);
  Pump();
  // Static because a handler is a plain function pointer, and a lambda that captures locals does
  // not convert to one.
  static RECT painted;
  static bool erase;
  MessageLog::Get().OnMessage(WM_PAINT, [](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    painted = ps.rcPaint;
    erase = ps.fErase;
    EndPaint(h, &ps);
    return 0;
  });
  CRect a(1, 2, 3, 4);
  InvalidateRect(w, &a, false);
  MessageLog::Get().Clear();
  Pump();
  // The invalidation passed false for erase, so BeginPaint sends no WM_ERASEBKGND.
  EXPECT_EQ(MessageLog::Get().Filtered({WM_PAINT, WM_ERASEBKGND}), (Log{"w:WM_PAINT"}));
  EXPECT_EQ(CRect(painted), a);
  InvalidateRect(w, &a, true);
  MessageLog::Get().Clear();
  Pump();
  // The erase is logged second because BeginPaint sends it from inside the WM_PAINT handler, after
  // LogProc has logged the paint.
  EXPECT_EQ(MessageLog::Get().Filtered({WM_PAINT, WM_ERASEBKGND}), (Log{"w:WM_PAINT", "w:WM_ERASEBKGND"}));
  EXPECT_FALSE(erase);  // the class background did it
}

TEST_F(MessageTest, TimersAreCoalescedAndKilled) {
  HWND w = MakeWindow("w", WS_OVERLAPPEDWINDOW, nullptr, 0, 0, 10, 10);
  EXPECT_EQ(SetTimer(w, 1435, 10, nullptr), 1435u);
  Sleep(60);  // several periods pass without a look at the queue
  MessageLog::Get().Clear();
  Pump();
  EXPECT_EQ(MessageLog::Get().Filtered({WM_TIMER}), (Log{"w:WM_TIMER"}));  // one, not six
  EXPECT_TRUE(KillTimer(w, 1435));
  // The first call removed the timer, so no timer with this id is left to kill.
  EXPECT_FALSE(KillTimer(w, 1435));
  // Three periods of the old timer, long enough for a surviving one to show up in the log.
  Sleep(30);
  MessageLog::Get().Clear();
  Pump();
  EXPECT_TRUE(MessageLog::Get().Filtered({WM_TIMER}).empty());
}

TEST_F(MessageTest, ASlowTimerDoesNotStarveTheOthers) {
  // The first timer's handler runs three of its periods: it is due again whenever the
  // queue is looked at, yet the second timer, due for longer, still gets its turns.
  HWND w = MakeWindow("w", WS_OVERLAPPEDWINDOW, nullptr, 0, 0, 10, 10);
  static int slow, other;
  // Set here and not in the declaration, since statics keep their counts when the test is run
  // again in one process.
  slow = other = 0;
  SetTimer(w, 1, 10, [](HWND, UINT, UINT_PTR, DWORD) {
    ++slow;
    Sleep(30);
  });
  SetTimer(w, 2, 10, [](HWND, UINT, UINT_PTR, DWORD) { ++other; });
  for (int i = 0; i < 20; ++i) {
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    DispatchMessage(&m);
  }
  // Twenty messages shared fairly give each timer about ten; five leaves room for uneven timing
  // but still fails if one timer takes nearly all the turns.
  EXPECT_GE(other, 5);
  EXPECT_GE(slow, 5);
  KillTimer(w, 1);
  KillTimer(w, 2);
}

TEST_F(MessageTest, TimerProcIsCalledInsteadOfTheWindow) {
  HWND w = MakeWindow("w", WS_OVERLAPPEDWINDOW, nullptr, 0, 0, 10, 10);
  static int calls;
  calls = 0;
  // Counts a call only when the timer's id reaches the callback, so a wrong id leaves calls at 0.
  SetTimer(w, 5, 10, [](HWND, UINT, UINT_PTR id, DWORD) { calls += id == 5; });
  MSG m;
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));  // waits for the timer
  EXPECT_EQ(m.message, WM_TIMER);
  MessageLog::Get().Clear();
  // DispatchMessage calls the timer's callback in place of the window procedure, which is why the
  // log stays empty.
  DispatchMessage(&m);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(MessageLog::Get().Entries().empty());
  KillTimer(w, 5);
}

TEST_F(MessageTest, RegisteredMessagesShareOneValuePerName) {
  UINT a = RegisterWindowMessage("{082D4DBF-DDAB-407e-BA93-BBAC6E921865}");
  UINT b = RegisterWindowMessage("{9FDF0C60-B366-4027-8CD2-087BEEB19A96}");
  // Registered messages start at 0xC000, well above the WM_USER values used in these tests.
  EXPECT_GE(a, 0xC000u);
  EXPECT_NE(a, b);
  // The same name with its letters in other cases: the lookup ignores case and returns the first
  // value.
  EXPECT_EQ(RegisterWindowMessage("{082d4dbf-ddab-407E-ba93-bbac6e921865}"), a);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

// The serial reader's shape: a worker sends to a window of the UI thread while the
// UI thread waits for the worker to end.
struct Worker {
  HWND target;
  std::atomic<bool> stop{false};
  // Filled by the worker thread without a lock; the tests read it after waiting for that thread to
  // end.
  std::vector<LRESULT> answers;
};

// Each send blocks until the window's thread has answered, so the answers are stored in the order
// of i. The return value 9 becomes the thread's exit code, which the test reads back.
DWORD WorkerMain(void* p) {
  auto* w = static_cast<Worker*>(p);
  for (int i = 0; i < 3 && !w->stop; ++i) w->answers.push_back(SendMessage(w->target, kA, i, 0));
  return 9;
}

TEST_F(MessageTest, CrossThreadSendIsServedWhileTheReceiverWaits) {
  HWND w = MakeWindow("w", WS_OVERLAPPEDWINDOW, nullptr, 0, 0, 10, 10);
  MessageLog::Get().OnMessage(kA, [](HWND, UINT, WPARAM wp, LPARAM) -> LRESULT {
    // True because the message was sent by another thread; a send within one thread would give
    // false.
    EXPECT_TRUE(InSendMessage());
    // wParam runs over 0, 1 and 2, so the answers are 1, 11 and 21, which shows that each send got
    // its own result.
    return static_cast<LRESULT>(wp) * 10 + 1;
  });
  Worker worker{w, {}, {}};
  HANDLE t = CreateThread(nullptr, 0, WorkerMain, &worker, 0, nullptr);
  // A plain wait would never end: the worker is stuck in its first send.
  EXPECT_EQ(WaitForSingleObject(t, 100), WAIT_TIMEOUT);
  // Serves sends from other threads while it waits, so the worker gets its three answers, ends,
  // and signals the handle.
  EXPECT_EQ(WaitDispatchingSent(t, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(worker.answers, (std::vector<LRESULT>{1, 11, 21}));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, 9u);
  EXPECT_EQ(MessageLog::Get().Filtered({kA}), (Log{"w:0x0401", "w:0x0401", "w:0x0401"}));
  CloseHandle(t);
}

// A thread that has made a window and called no message function yet.
struct Maker {
  // The two flags form a handshake: window tells the test that there is a target, and done tells
  // the thread that the send has been answered.
  std::atomic<HWND> window{nullptr};
  std::atomic<bool> done{false};
};

DWORD MakeThenServeLater(void* p) {
  auto* m = static_cast<Maker*>(p);
  HWND w = MakeWindow("made", WS_OVERLAPPEDWINDOW, nullptr, 0, 0, 10, 10);
  m->window = w;
  // Holds off the first message call, so the test's send arrives while this thread has made a
  // window but not yet looked at its queue.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  MSG msg;
  // The count is a limit of some seconds, so the thread still ends if done is never set.
  for (int i = 0; i < 2000 && !m->done; ++i) {
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Destroyed here because a window can be destroyed only by the thread that created it.
  DestroyWindow(w);
  return 0;
}

TEST_F(MessageTest, CrossThreadSendWaitsForAThreadThatOnlyMadeItsWindow) {
  MessageLog::Get().OnMessage(kA, [](HWND, UINT, WPARAM wp, LPARAM) -> LRESULT {
    return static_cast<LRESULT>(wp) * 10 + 1;
  });
  Maker maker;
  HANDLE t = CreateThread(nullptr, 0, MakeThenServeLater, &maker, 0, nullptr);
  while (maker.window.load() == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // 4 * 10 + 1 is 41, a value that only the handler produces; a dropped send would not return it.
  EXPECT_EQ(SendMessage(maker.window, kA, 4, 0), 41) << "the send was dropped";
  maker.done = true;
  EXPECT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
  CloseHandle(t);
}

// Despite the name it posts first and sends second, so the post is the older of the two when the
// receiver looks.
DWORD SendThenPost(void* p) {
  auto* w = static_cast<Worker*>(p);
  PostMessage(w->target, kB, 0, 0);
  w->answers.push_back(SendMessage(w->target, kA, 0, 0));
  return 0;
}

TEST_F(MessageTest, CrossThreadSendIsServedBeforePostedMessages) {
  HWND w = MakeWindow("w", WS_OVERLAPPEDWINDOW, nullptr, 0, 0, 10, 10);
  MessageLog::Get().OnMessage(kA, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 77; });
  Worker worker{w, {}, {}};
  HANDLE t = CreateThread(nullptr, 0, SendThenPost, &worker, 0, nullptr);
  // Both wait before anything is taken: the post arrived first, the send after it.
  constexpr UINT kBoth = QS_SENDMESSAGE | QS_POSTMESSAGE;
  // GetQueueStatus reports what is waiting without taking it, so polling does not disturb the
  // order under test. The loop gives up after about five seconds, and the assertion below then
  // reports it.
  for (int i = 0; i < 5000 && (GetQueueStatus(kBoth) & kBoth) != kBoth; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(GetQueueStatus(kBoth) & kBoth, kBoth);
  // GetMessage serves the send (dispatching it) and only then returns the posted message.
  MSG m;
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, kB);
  // Only kA is logged: GetMessage ran the send itself, while kB has been returned but not yet
  // dispatched.
  EXPECT_EQ(MessageLog::Get().Filtered({kA, kB}), (Log{"w:0x0401"})) << "the post was taken before the send";
  DispatchMessage(&m);
  ASSERT_EQ(WaitDispatchingSent(t, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(worker.answers, (std::vector<LRESULT>{77}));
  EXPECT_EQ(MessageLog::Get().Filtered({kA, kB}), (Log{"w:0x0401", "w:0x0402"}));
  CloseHandle(t);
}

DWORD PostToThread(void* p) {
  DWORD id = *static_cast<DWORD*>(p);
  for (int i = 0; i < 5; ++i) PostThreadMessage(id, kA, i, 0);
  // Posted last: GetMessage returns 0 for it and ends the test's loop, so the five values before
  // it are the ones recorded.
  PostThreadMessage(id, WM_QUIT, 0, 0);
  return 0;
}

TEST_F(MessageTest, ThreadMessagesArriveInOrder) {
  MSG m;
  // Asking for a message creates the queue; posting to a thread that has none fails, so this comes
  // before the worker starts.
  PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);  // the thread has a queue
  DWORD me = GetCurrentThreadId();
  HANDLE t = CreateThread(nullptr, 0, PostToThread, &me, 0, nullptr);
  std::vector<WPARAM> got;
  while (GetMessage(&m, nullptr, 0, 0)) {
    // A thread message belongs to no window, so DispatchMessage would have nowhere to deliver it
    // and the loop reads it directly.
    EXPECT_EQ(m.hwnd, nullptr);
    got.push_back(m.wParam);
  }
  EXPECT_EQ(got, (std::vector<WPARAM>{0, 1, 2, 3, 4}));
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  EXPECT_FALSE(PostThreadMessage(987654, kA, 0, 0));  // no such thread
}

TEST_F(MessageTest, EventsAndWaits) {
  HANDLE manual = CreateEvent(nullptr, true, false, nullptr);
  // The third argument makes this event start out set, so the first wait succeeds and uses it up.
  HANDLE automatic = CreateEvent(nullptr, false, true, nullptr);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);  // an auto-reset event resets
  SetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);  // a manual one stays set
  HANDLE both[2] = {automatic, manual};
  // Waiting for either one: the automatic event at index 0 was used up above, so the manual one at
  // index 1 answers.
  EXPECT_EQ(WaitForMultipleObjects(2, both, false, 0), WAIT_OBJECT_0 + 1);
  // Waiting for both fails while one is unset, until SetEvent below sets the automatic event
  // again.
  EXPECT_EQ(WaitForMultipleObjects(2, both, true, 0), WAIT_TIMEOUT);
  SetEvent(automatic);
  EXPECT_EQ(WaitForMultipleObjects(2, both, true, 0), WAIT_OBJECT_0);
  // With a null window the message goes to the calling thread's own queue.
  PostMessage(nullptr, kA, 0, 0);
  // A waiting message is reported as the index after the last handle; with no handles that is
  // WAIT_OBJECT_0 itself.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, false, 0, QS_POSTMESSAGE), WAIT_OBJECT_0);
  Pump();
  CloseHandle(manual);
  CloseHandle(automatic);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_FAILED);
}

TEST_F(MessageTest, MouseMessagesCarryClientPointsAndKeyFlags) {
  HWND top = MakeWindow("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 100, 100, 300, 300);
  HWND v = MakeWindow("v", WS_CHILD | WS_VISIBLE, top, 10, 20, 200, 200, 1, "LogWndDbl");
  Pump();
  static std::vector<std::pair<WPARAM, LPARAM>> params;
  params.clear();
  for (UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEMOVE, WM_MOUSEWHEEL}) {
    MessageLog::Get().OnMessage(msg, [](HWND, UINT, WPARAM wp, LPARAM lp) -> LRESULT {
      params.emplace_back(wp, lp);
      return 0;
    });
  }
  MessageLog::Get().Ignore({WM_SETCURSOR});
  UiInput::Key(VK_SHIFT, true);
  UiInput::MouseButton(UiInput::kLeft, true, 115, 125);
  UiInput::MouseButton(UiInput::kLeft, false, 115, 125);
  // Shift is released between the clicks, so the second press must carry MK_LBUTTON alone,
  // although all of it is pumped later: the flags belong to the moment of the input.
  UiInput::Key(VK_SHIFT, false);
  UiInput::MouseButton(UiInput::kLeft, true, 116, 125);  // within the double-click square
  UiInput::MouseButton(UiInput::kLeft, false, 116, 125);
  // The wheel goes to the window with the focus, not to the one under the pointer.
  SetFocus(v);
  UiInput::MouseWheel(-120, 150, 160);
  MessageLog::Get().Clear();
  // Ignore replaces the earlier list instead of adding to it, so WM_SETCURSOR is named again.
  MessageLog::Get().Ignore({WM_SETCURSOR, WM_KILLFOCUS, WM_SETFOCUS, WM_KEYDOWN, WM_KEYUP});
  Pump();
  EXPECT_EQ(MessageLog::Get().Entries(),
            (Log{"v:WM_MOUSEACTIVATE", "top:WM_MOUSEACTIVATE", "v:WM_LBUTTONDOWN", "v:WM_LBUTTONUP",
                 "v:WM_LBUTTONDBLCLK", "v:WM_LBUTTONUP", "v:WM_MOUSEWHEEL"}));  // the parent decides on activation first
  // The log has seven entries but only five reach the handlers: down, up, double-click, up and
  // wheel. The two WM_MOUSEACTIVATE messages have no handler here.
  ASSERT_EQ(params.size(), 5u);
  EXPECT_EQ(params[0].first, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(GET_X_LPARAM(params[0].second), 5);   // 115 - 100 - 10
  EXPECT_EQ(GET_Y_LPARAM(params[0].second), 5);   // 125 - 100 - 20
  EXPECT_EQ(params[1].first, MK_SHIFT);          // the button is up in its own up message
  EXPECT_EQ(params[2].first, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(params[4].first), -120);
  EXPECT_EQ(GET_X_LPARAM(params[4].second), 150);  // the wheel keeps screen coordinates
  EXPECT_EQ(GET_Y_LPARAM(params[4].second), 160);
}

TEST_F(MessageTest, NoDoubleClickForClassesThatDoNotAsk) {
  HWND top = MakeWindow("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, 0, 100, 100);
  Pump();
  MessageLog::Get().Clear();
  // Two quick clicks on one point would make a double-click, but the default class lacks
  // CS_DBLCLKS, so the second press stays a plain WM_LBUTTONDOWN.
  for (int i = 0; i < 2; ++i) {
    UiInput::MouseButton(UiInput::kLeft, true, 10, 10);
    UiInput::MouseButton(UiInput::kLeft, false, 10, 10);
  }
  Pump();
  EXPECT_EQ(MessageLog::Get().Filtered({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
            (Log{"top:WM_LBUTTONDOWN", "top:WM_LBUTTONDOWN"}));
  (void)top;
}

TEST_F(MessageTest, CursorIsAskedForBeforeMouseMessagesUnlessCaptured) {
  HWND top = MakeWindow("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, 0, 100, 100);
  HWND c = MakeWindow("c", WS_CHILD | WS_VISIBLE, top, 0, 0, 50, 50, 1);
  Pump();
  // Cleared first, so that finding the arrow afterwards proves the move set it.
  SetCursor(nullptr);
  MessageLog::Get().Clear();
  UiInput::MouseMove(10, 10);
  Pump();
  // The child asks its parent first (DefWindowProc), then takes its class cursor.
  EXPECT_EQ(MessageLog::Get().Filtered({WM_SETCURSOR, WM_MOUSEMOVE}),
            (Log{"c:WM_SETCURSOR", "top:WM_SETCURSOR", "c:WM_MOUSEMOVE"}));
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
  SetCapture(top);
  MessageLog::Get().Clear();
  UiInput::MouseMove(70, 70);  // outside the child; the capture takes it anyway
  Pump();
  // While the mouse is captured no WM_SETCURSOR is sent, so the move is the only entry.
  EXPECT_EQ(MessageLog::Get().Filtered({WM_SETCURSOR, WM_MOUSEMOVE}), (Log{"top:WM_MOUSEMOVE"}));
  ReleaseCapture();
  (void)c;
}

TEST_F(MessageTest, RightClickAsksForTheContextMenuInScreenCoordinates) {
  HWND top = MakeWindow("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 100, 100, 100, 100);
  HWND c = MakeWindow("c", WS_CHILD | WS_VISIBLE, top, 10, 10, 50, 50, 1);
  Pump();
  static LPARAM where;
  MessageLog::Get().OnMessage(WM_CONTEXTMENU, [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    where = lp;
    // DefWindowProc passes the request on to the parent, so the handler runs for c and then for
    // top, and where keeps the point that top received.
    return DefWindowProc(h, m, wp, lp);
  });
  MessageLog::Get().Clear();
  UiInput::MouseButton(UiInput::kRight, true, 120, 130);
  UiInput::MouseButton(UiInput::kRight, false, 120, 130);
  Pump();
  // WM_CONTEXTMENU follows the button-up because DefWindowProc makes it while handling
  // WM_RBUTTONUP.
  EXPECT_EQ(MessageLog::Get().Filtered({WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}),
            (Log{"c:WM_RBUTTONDOWN", "c:WM_RBUTTONUP", "c:WM_CONTEXTMENU", "top:WM_CONTEXTMENU"}));
  EXPECT_EQ(GET_X_LPARAM(where), 120);
  EXPECT_EQ(GET_Y_LPARAM(where), 130);
  (void)c;
}

TEST_F(MessageTest, KeysGoToTheFocusAndTypeGbkBytes) {
  HWND top = MakeWindow("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, 0, 100, 100);
  HWND c = MakeWindow("c", WS_CHILD | WS_VISIBLE, top, 0, 0, 50, 50, 1);
  Pump();
  SetFocus(c);
  static std::string typed;
  static std::vector<WPARAM> keys;
  typed.clear();
  keys.clear();
  MessageLog::Get().OnMessage(WM_CHAR, [](HWND, UINT, WPARAM wp, LPARAM) -> LRESULT {
    // WM_CHAR carries one byte, so a two-byte GBK character arrives as two messages and is put
    // together again here.
    typed += static_cast<char>(wp);
    return 0;
  });
  MessageLog::Get().OnMessage(WM_KEYDOWN, [](HWND, UINT, WPARAM wp, LPARAM lp) -> LRESULT {
    keys.push_back(wp);
    // Bits 30 and 31 tell of a key that was already down or is being released; both are clear on a
    // fresh press.
    EXPECT_EQ(lp & 0xC0000000, 0);
    return 0;
  });
  UiInput::TypeText("aB1 \xD6\xD0");  // "中" in GBK
  UiInput::Key(VK_LEFT, true);
  UiInput::Key(VK_LEFT, false);
  MessageLog::Get().Clear();
  Pump();
  EXPECT_EQ(typed, "aB1 \xD6\xD0");
  // Keys and not characters: the capital B needs VK_SHIFT before it, and the two-byte character
  // gives a single key-down, 0xE5, for its two WM_CHAR messages.
  EXPECT_EQ(keys, (std::vector<WPARAM>{'A', VK_SHIFT, 'B', '1', VK_SPACE, 0xE5, VK_LEFT}));
  auto log = MessageLog::Get().Filtered({WM_KEYDOWN, WM_CHAR, WM_KEYUP});
  // A key's character comes between its down and up messages.
  ASSERT_GE(log.size(), 3u);
  // The first letter is a lowercase a, which needs no Shift, so the log opens with one complete
  // key.
  EXPECT_EQ((Log{log[0], log[1], log[2]}), (Log{"c:WM_KEYDOWN", "c:WM_CHAR", "c:WM_KEYUP"}));
}

}  // namespace
