// The tablet port reader over a real pseudo-terminal pair: the test is the tablet
// (it writes into the far end), COM1 maps to the terminal end through Ports.ini, and
// a window of the test thread receives the reader's messages.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "devices/SerialReader.h"
#include "platform/tests/PtyPair.h"
#include "platform/ui/Message.h"
#include "platform/ui/Wnd.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// What reached the owner, in order.
struct Received {
  std::string kind;
  WPARAM wp;
  std::string bytes;
};

class COwner : public CWnd {
 public:
  std::vector<Received> got;
  int slowMs = 0;  // a handler that takes its time
  LRESULT OnData(WPARAM wp, LPARAM lp) {
    got.push_back({"data", wp, std::string(reinterpret_cast<const char*>(lp), wp)});
    if (slowMs) std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
    return 0;
  }
  LRESULT OnStatus(WPARAM wp, LPARAM lp) {
    got.push_back({"status", wp, reinterpret_cast<const char*>(lp)});
    return 0;
  }
  std::string Data() const {
    std::string all;
    for (const Received& r : got) {
      if (r.kind == "data") all += r.bytes;
    }
    return all;
  }
  int Count(const char* kind) const {
    int n = 0;
    for (const Received& r : got) n += r.kind == kind;
    return n;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwner, CWnd)
  ON_MESSAGE(WM_SERIAL_DATA, OnData)
  ON_MESSAGE(WM_SERIAL_STATUS, OnStatus)
END_MESSAGE_MAP()

// Serves messages for at most `ms`, or until `done` holds.
template <class Done>
bool Serve(int ms, Done done) {
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    if (done()) return true;
    MsgWaitForMultipleObjects(0, nullptr, false, 10, QS_ALLINPUT);
  }
  return done();
}

class SerialReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.Ok());
    ASSERT_TRUE(pty.Ok());
    ASSERT_TRUE(folder.Write("Ports.ini", "[Ports]\nCOM1=" + pty.Path() + "\n"));
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, 0));
  }
  void TearDown() override { owner.DestroyWindow(); }
  bool OpenAndStart() {
    return reader.Open(&owner, "COM1", 9600, 8, 0, "None") && reader.Start() &&
           Serve(10000, [&] { return owner.Count("status") > 0; });
  }

  ScopedProgramFolder folder;
  PtyPair pty;
  COwner owner;
  CSerialReader reader;
};

TEST_F(SerialReaderTest, StartsWithAStatusAndDeliversWhatTheTabletSends) {
  ASSERT_TRUE(OpenAndStart());
  ASSERT_EQ(owner.got.front().kind, "status");
  EXPECT_EQ(owner.got.front().wp, 1u);
  EXPECT_EQ(owner.got.front().bytes, "#56056");  // text #56056 (no table in this test)
  pty.Send("+01234,+05678,1\r");
  EXPECT_TRUE(Serve(10000, [&] { return owner.Data().size() >= 16; }));
  EXPECT_EQ(owner.Data(), "+01234,+05678,1\r");
  const auto start = Clock::now();
  reader.Stop();
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 2500);
  EXPECT_FALSE(reader.IsOpen());
  // The line events a pseudo-terminal cannot count are said to be missing.
  EXPECT_EQ(reader.GetUnavailableEvents(), DWORD(EV_CTS | EV_DSR | EV_RLSD | EV_BREAK | EV_ERR));
}

TEST_F(SerialReaderTest, AnOwnerOnAThreadThatNeverLookedAtItsQueueGetsTheFirstStatus) {
  // The owner window is the thread's first: the reader's first send must wait for it
  // to be served rather than be lost.
  std::string first;
  bool served = false;
  std::thread other([&] {
    COwner fresh;
    if (!fresh.CreateEx(0, AfxRegisterWndClass(0), "fresh", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, 0)) return;
    CSerialReader late;
    if (late.Open(&fresh, "COM1", 9600, 8, 0, "None") && late.Start()) {
      served = Serve(10000, [&] { return fresh.Count("status") > 0; });
      if (served) first = fresh.got.front().bytes;
      late.Stop();
    }
    fresh.DestroyWindow();
  });
  other.join();
  EXPECT_TRUE(served);
  EXPECT_EQ(first, "#56056");
}

TEST_F(SerialReaderTest, MoreThanABufferArrivesInPiecesOfAtMost4096) {
  ASSERT_TRUE(OpenAndStart());
  std::string big;
  for (int i = 0; i < 10000; ++i) big += static_cast<char>('a' + i % 26);
  std::thread writer([&] { pty.Send(big); });
  EXPECT_TRUE(Serve(20000, [&] { return owner.Data().size() >= big.size(); }));
  writer.join();
  EXPECT_EQ(owner.Data(), big);
  for (const Received& r : owner.got) {
    if (r.kind == "data") {
      EXPECT_LE(r.wp, CSerialReader::kBufferSize);
    }
  }
  reader.Stop();
}

TEST_F(SerialReaderTest, StopEndsAnIdleReaderWithinTheWaitSlice) {
  ASSERT_TRUE(OpenAndStart());
  Serve(100, [] { return false; });
  const auto start = Clock::now();
  reader.Stop();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  EXPECT_LE(ms, 2000) << "the thread looks at the stop request every 500 ms";
  // A second opening after the stop works (the lock was given back).
  EXPECT_TRUE(reader.Open(&owner, "COM1", 9600, 8, 0, "None"));
  reader.ClosePort();
}

TEST_F(SerialReaderTest, StopWhileTheReaderIsSendingCompletes) {
  owner.slowMs = 300;
  ASSERT_TRUE(OpenAndStart());
  pty.Send("1234");
  // Do not serve: the reader is now stuck in its send to this thread, and Stop must
  // serve that send to let it reach the stop request.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto start = Clock::now();
  reader.Stop();
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), 3000);
  EXPECT_EQ(owner.Data(), "1234");
}

// A tablet that streams without pause keeps the reader in one read burst; the stop
// request is still honoured and every message stays within the buffer.
TEST_F(SerialReaderTest, ATabletThatNeverPausesCanStillBeStopped) {
  ASSERT_TRUE(OpenAndStart());
  std::atomic<bool> run{true};
  std::thread flood([&] {
    const std::string junk(512, '\x7f');
    while (run) pty.SendSome(junk);
  });
  Serve(300, [] { return false; });
  const auto start = Clock::now();
  reader.Stop();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  run = false;
  flood.join();
  EXPECT_LT(ms, 3000);
  EXPECT_GT(owner.Count("data"), 0);
}

TEST_F(SerialReaderTest, ClosingTheFarEndTellsTheOwner) {
  ASSERT_TRUE(OpenAndStart());
  pty.CloseFar();
  EXPECT_TRUE(Serve(10000, [&] { return owner.Count("status") >= 2; }));
  ASSERT_GE(owner.Count("status"), 2);
  const Received& last = owner.got.back();
  EXPECT_EQ(last.kind, "status");
  EXPECT_EQ(last.wp, 0u);
  EXPECT_EQ(last.bytes, "Error on Wait Comm Event!");
  reader.Stop();
}

TEST_F(SerialReaderTest, OpeningRefusesMissingPortsNamesThatAreNotPortsAndBadSettings) {
  struct Row {
    const char* name;
    const char* port;
    int baud, bits, stop;
    bool opens;
  };
  static const Row kRows[] = {
      {"the mapped port", "COM1", 9600, 8, 0, true},
      {"a port with no device", "COM3", 9600, 8, 0, false},
      {"a path typed as a name", "/dev/ptmx", 9600, 8, 0, false},
      {"four data bits", "COM1", 9600, 4, 0, false},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(reader.Open(&owner, row.port, row.baud, row.bits, row.stop, "None"), row.opens);
    reader.ClosePort();
    EXPECT_FALSE(reader.IsOpen());
  }
  EXPECT_EQ(CSerialReader::ParityCode("Even"), EVENPARITY);
  EXPECT_EQ(CSerialReader::ParityCode("Mark"), MARKPARITY);
  EXPECT_EQ(CSerialReader::ParityCode("Odd"), ODDPARITY);
  EXPECT_EQ(CSerialReader::ParityCode("Space"), SPACEPARITY);
  EXPECT_EQ(CSerialReader::ParityCode("even"), NOPARITY);  // names match exactly
  EXPECT_EQ(CSerialReader::ParityCode("None"), NOPARITY);
}

}  // namespace
