// Serial ports over a real pseudo-terminal pair: the test holds the far end (the
// master) and the port opens the terminal end by its path, as it opens /dev/ttyS0.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "platform/sys/SerialPort.h"
#include "platform/tests/PtyPair.h"
#include "platform/tests/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock does not jump when the system time is set, and the cast drops fractions, so
// 249.9 ms counts as 249.
long long MsSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Each refused path gets a port of its own, so no state left by one row can decide the next. The
// second half uses two ports on one terminal to check that a device has a single holder until
// Close.
TEST(SerialPortTest, OpensOnlyTerminalDevicesUnderDevForOneHolder) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  TempFolder dir;
  // The temporary stream is closed at the end of this statement, so the file exists with its one
  // byte before any row names it.
  std::ofstream(dir / "plain") << "x";
  struct Row {
    const char* name;
    std::string path;
  };
  // The dot-dot row drops the leading slash of the folder's path with substr(1): "/tmp/vk-1/plain"
  // becomes "/dev/../tmp/vk-1/plain". That text starts with "/dev/" yet names the plain file, so
  // comparing the prefix alone would let it through.
  const Row kRefused[] = {
      {"outside /dev", dir / "plain"},
      {"a dot-dot step out of /dev", "/dev/../" + (dir / "plain").substr(1)},
      {"not a terminal", "/dev/null"},
      {"missing", "/dev/ttyVK-none"},
      {"relative", "dev/ttyS0"},
      {"control character", "/dev/tty\nS0"},
      {"empty", ""},
  };
  for (const Row& row : kRefused) {
    SCOPED_TRACE(row.name);
    CSerialPort port;
    EXPECT_FALSE(port.Open(row.path.c_str(), false));
    EXPECT_FALSE(port.IsOpen());
  }
  CSerialPort port, second;
  ASSERT_TRUE(port.Open(pty.Path().c_str(), false));
  EXPECT_FALSE(second.Open(pty.Path().c_str(), false));  // the first holds it alone
  // The reason for the refusal is part of the contract: EBUSY tells a port in use from one that is
  // missing or no terminal.
  EXPECT_EQ(errno, EBUSY);
  port.Close();
  EXPECT_TRUE(second.Open(pty.Path().c_str(), false));  // free again once closed
}

// Every row goes through two calls: FillSerialTermios, which only fills a structure in memory, and
// Configure, which applies the settings to the open terminal. Both must agree on whether the row
// is accepted.
TEST(SerialPortTest, ConfigureSetsTheLineOrRefusesWhatItCannotTake) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  CSerialPort port;
  ASSERT_TRUE(port.Open(pty.Path().c_str(), false));
  struct Row {
    const char* name;
    SerialSettings s;
    bool ok;
    tcflag_t size;
    tcflag_t parity;  // PARENB | PARODD | CMSPAR part
    bool twoStop;
  };
  // The settings are given in the order rate, data bits, parity, stop bits, flow control. One and
  // a half stop bits are accepted with five data bits but not with eight, and then appear as
  // CSTOPB, the one stop-bit flag termios has. Refused rows hold zeros in the last three columns,
  // which are not compared.
  static const Row kRows[] = {
      {"9600 8N1", {9600, 8, NOPARITY, ONESTOPBIT, SerialFlow::kNone}, true, CS8, 0, false},
      {"7 even 2", {4800, 7, EVENPARITY, TWOSTOPBITS, SerialFlow::kNone}, true, CS7, PARENB, true},
      {"odd", {9600, 8, ODDPARITY, ONESTOPBIT, SerialFlow::kNone}, true, CS8, PARENB | PARODD, false},
      {"mark", {9600, 8, MARKPARITY, ONESTOPBIT, SerialFlow::kNone}, true, CS8, PARENB | PARODD | CMSPAR, false},
      {"space", {9600, 8, SPACEPARITY, ONESTOPBIT, SerialFlow::kNone}, true, CS8, PARENB | CMSPAR, false},
      {"one and a half with five bits", {1200, 5, NOPARITY, ONE5STOPBITS, SerialFlow::kNone}, true, CS5, 0, true},
      {"rate without a constant", {14400, 8, NOPARITY, ONESTOPBIT, SerialFlow::kNone}, true, CS8, 0, false},
      {"four data bits", {9600, 4, NOPARITY, ONESTOPBIT, SerialFlow::kNone}, false, 0, 0, false},
      {"one and a half with eight bits", {9600, 8, NOPARITY, ONE5STOPBITS, SerialFlow::kNone}, false, 0, 0, false},
      {"parity code 5", {9600, 8, 5, ONESTOPBIT, SerialFlow::kNone}, false, 0, 0, false},
      {"rate 0", {0, 8, NOPARITY, ONESTOPBIT, SerialFlow::kNone}, false, 0, 0, false},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // What the line is asked for (a pseudo-terminal keeps eight bits and no parity
    // whatever it is told, so the bits are checked before they reach it).
    termios t{};
    EXPECT_EQ(FillSerialTermios(row.s, &t), row.ok);
    // Going back to 9600 8N1 before each row keeps the stop bits of an earlier row from making
    // this one pass.
    ASSERT_TRUE(port.Configure(kRows[0].s));
    EXPECT_EQ(port.Configure(row.s), row.ok);
    if (!row.ok) continue;
    // CSIZE is a field of two bits, not a set of flags: CS5 is 0 and CS8 contains the bits of CS7.
    // Only comparing the whole masked field tells the sizes apart.
    EXPECT_EQ(t.c_cflag & CSIZE, row.size);
    // Mark and space parity both use PARENB with CMSPAR and differ only in PARODD, so all three
    // bits are compared together.
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD | CMSPAR), row.parity);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, row.twoStop);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);  // raw bytes, no line editing
    // CLOCAL makes the line ignore the modem control signals and CREAD turns the receiver on.
    EXPECT_TRUE((t.c_cflag & CLOCAL) && (t.c_cflag & CREAD));
    // And what the terminal end took.
    termios now;
    // The settings belong to the terminal and not to a descriptor, so a second descriptor reads
    // back what the port has set. O_NOCTTY keeps the terminal from becoming the controlling one of
    // the test process.
    int fd = ::open(pty.Path().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    ::tcgetattr(fd, &now);
    ::close(fd);
    EXPECT_EQ((now.c_cflag & CSTOPB) != 0, row.twoStop);
    EXPECT_EQ(now.c_lflag & (ICANON | ECHO), 0u);
  }
  SerialSettings flow{9600, 8, NOPARITY, ONESTOPBIT, SerialFlow::kXonXoff};
  ASSERT_TRUE(port.Configure(flow));
  termios t;
  int fd = ::open(pty.Path().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
  ::tcgetattr(fd, &t);
  ::close(fd);
  EXPECT_TRUE((t.c_iflag & IXON) && (t.c_iflag & IXOFF));
  // The flags alone do not say which characters steer the flow: 0x11 (Ctrl+Q) resumes sending and
  // 0x13 (Ctrl+S) pauses it.
  EXPECT_EQ(t.c_cc[VSTART], 0x11);
  EXPECT_EQ(t.c_cc[VSTOP], 0x13);
}

// Each row sets the timeouts, queues bytes before the read and perhaps during it, and checks both
// the bytes returned and the time taken. The lower limits lie somewhat under the nominal times and
// the upper ones well above, to allow for scheduling.
TEST(SerialPortTest, ReadTimeoutsFollowTheCommunicationRules) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  CSerialPort port;
  ASSERT_TRUE(port.Open(pty.Path().c_str(), true));
  ASSERT_TRUE(port.Configure(SerialSettings{}));
  struct Row {
    const char* name;
    COMMTIMEOUTS t;
    const char* before;   // sent before the read
    const char* later;    // sent 150 ms into the read (null: nothing)
    size_t ask;
    const char* expect;
    int minMs, maxMs;
  };
  // The first three timeouts are the interval, the total per byte and the total constant. Asking
  // for 5 bytes with {0, 100, 1000} allows 5 * 100 + 1000 = 1500 ms, so an end before 900 ms shows
  // that the full count stopped the read and not the clock.
  static const Row kRows[] = {
      {"interval MAXDWORD alone: at once, empty", {MAXDWORD, 0, 0, 0, 0}, "", nullptr, 10, "", 0, 400},
      {"interval MAXDWORD alone: what waits", {MAXDWORD, 0, 0, 0, 0}, "abc", nullptr, 10, "abc", 0, 400},
      {"first byte: waits for it, then returns", {MAXDWORD, MAXDWORD, 1000, 0, 0}, "", "xy", 10, "xy", 100, 900},
      {"first byte: none within the constant", {MAXDWORD, MAXDWORD, 300, 0, 0}, "", nullptr, 10, "", 250, 900},
      {"total: short read when time runs out", {0, 0, 300, 0, 0}, "1234", nullptr, 10, "1234", 250, 900},
      {"total: all bytes end it early", {0, 100, 1000, 0, 0}, "123", "45", 5, "12345", 100, 900},
      {"interval: a pause ends it", {100, 0, 0, 0, 0}, "ab", nullptr, 10, "ab", 50, 600},
      {"the reader's settings: what waits", {MAXDWORD, 1000, 1000, 1000, 1000}, "+01234,", nullptr, 7, "+01234,", 0, 300},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // The purge must come before Send: it removes what an earlier row left unread, and afterwards
    // it would take this row's own bytes.
    ASSERT_TRUE(port.Purge());
    ASSERT_TRUE(port.SetTimeouts(row.t));
    if (*row.before) pty.Send(row.before);
    // Gives the bytes time to cross to the terminal end, since the rows that return at once see
    // only what has already arrived.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::thread later;
    if (row.later) {
      // The thread uses row and pty by reference, which is sound because it is joined before the
      // iteration ends.
      later = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        pty.Send(row.later);
      });
    }
    char buf[32] = {};
    DWORD got = 0;
    const auto start = Clock::now();
    const bool ok = port.Read(buf, row.ask, &got);
    const long long ms = MsSince(start);
    // The time is taken before the join, so waiting for the sender does not count as reading time.
    // A thread still joinable when destroyed would end the program.
    if (later.joinable()) later.join();
    // Only rows with late bytes get a second read; the others must deliver everything in one. The
    // result and the time checked below remain those of the first read.
    if (row.later && std::string(buf, got) != row.expect) {
      // the late bytes may come in two reads' worth; take the rest
      DWORD more = 0;
      port.Read(buf + got, row.ask - got, &more);
      got += more;
    }
    // Running out of time is not an error: the read succeeds with fewer bytes, or none.
    EXPECT_TRUE(ok);
    EXPECT_EQ(std::string(buf, got), row.expect);
    EXPECT_GE(ms, row.minMs);
    EXPECT_LE(ms, row.maxMs);
  }
}

TEST(SerialPortTest, WritesReachTheFarEndAndTheInputCountShowsWhatWaits) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  CSerialPort port;
  ASSERT_TRUE(port.Open(pty.Path().c_str(), true));
  ASSERT_TRUE(port.Configure(SerialSettings{}));
  // Reads return at once with what is there, while a write may take 1000 ms per byte plus 1000 ms.
  ASSERT_TRUE(port.SetTimeouts(COMMTIMEOUTS{MAXDWORD, 0, 0, 1000, 1000}));
  DWORD written = 0;
  ASSERT_TRUE(port.Write("IN;PU0,0;", 9, &written));
  EXPECT_EQ(written, 9u);
  EXPECT_EQ(pty.Received(), "IN;PU0,0;");
  EXPECT_EQ(port.GetInputCount(), 0u);
  pty.Send(std::string(100, 'z'));
  // Arrival is not immediate, so the count is polled for up to 50 * 10 ms. The exact comparison
  // afterwards also catches a count that is too high.
  for (int i = 0; i < 50 && port.GetInputCount() < 100; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(port.GetInputCount(), 100u);
  ASSERT_TRUE(port.Purge());
  EXPECT_EQ(port.GetInputCount(), 0u);
  // Dropping the input alone leaves what was written on its way, also more than the
  // far end's line takes before it reads (the rest waits in the terminal's buffer,
  // where dropping the output would lose it).
  const std::string job(10000, 'p');
  ASSERT_TRUE(port.Write(job.data(), job.size(), &written));
  ASSERT_EQ(written, job.size());
  pty.Send(std::string(10, 'z'));
  for (int i = 0; i < 50 && port.GetInputCount() < 10; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(port.PurgeInput());
  EXPECT_EQ(port.GetInputCount(), 0u);
  // Comparing the whole text shows that no byte was lost or repeated. The 200 ms apply to the
  // first byte; Received then stops after a gap of 50 ms.
  EXPECT_EQ(pty.Received(200), job);
  // A read-only port does not write.
  CSerialPort readOnly;
  // The device takes one holder at a time, so the first port has to let go before the read-only
  // one can open it.
  port.Close();
  ASSERT_TRUE(readOnly.Open(pty.Path().c_str(), false));
  EXPECT_FALSE(readOnly.Write("x", 1, &written));
}

TEST(SerialPortTest, WaitReportsDataTimesOutAndFailsWhenTheFarEndCloses) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  CSerialPort port;
  ASSERT_TRUE(port.Open(pty.Path().c_str(), false));
  ASSERT_TRUE(port.Configure(SerialSettings{}));
  // A pseudo-terminal counts no line events: only arrivals are offered, none faked.
  EXPECT_EQ(port.SetEventMask(EV_RXCHAR | EV_CTS | EV_DSR | EV_RLSD | EV_BREAK | EV_ERR), EV_RXCHAR);
  DWORD events = 0;
  auto start = Clock::now();
  EXPECT_EQ(port.WaitEvent(200, &events), CSerialPort::WaitResult::kTimeout);
  EXPECT_GE(MsSince(start), 150);
  EXPECT_LE(MsSince(start), 1000);
  EXPECT_EQ(events, 0u);
  // These two bytes are reported but not read here, so they still wait when the loop below starts.
  pty.Send("+1");
  EXPECT_EQ(port.WaitEvent(1000, &events), CSerialPort::WaitResult::kEvents);
  EXPECT_EQ(events, DWORD(EV_RXCHAR));
  // Bytes still waiting when the far end goes are delivered first; then the wait fails.
  pty.Send("23");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Closing the master hangs up the terminal even though the pair keeps its own terminal end open.
  pty.CloseFar();
  char buf[8];
  DWORD got = 0;
  int guard = 0;
  CSerialPort::WaitResult r;
  std::string all;
  while ((r = port.WaitEvent(500, &events)) == CSerialPort::WaitResult::kEvents && ++guard < 10) {
    // Asking for no more than what waits, or the size of the buffer, keeps Read from waiting for
    // further bytes.
    const DWORD n = port.GetInputCount();
    if (!port.Read(buf, std::min<DWORD>(n, sizeof buf), &got)) break;
    all.append(buf, got);
  }
  // If hang-up were reported as data, the loop would stop at ten rounds and fail here instead of
  // running forever.
  EXPECT_LT(guard, 10) << "the wait kept reporting a hung-up line as data";
  // The failure lasts: another wait on the dead line fails again.
  EXPECT_EQ(port.WaitEvent(500, &events), CSerialPort::WaitResult::kFailed);
}

// Without an entry in the settings, COMn maps to /dev/ttyS(n-1) and LPTn to /dev/lp(n-1), so COM4
// gives /dev/ttyS3. An entry takes precedence, and names outside the accepted set, device paths
// included, give an empty string.
TEST(SerialPortTest, PortNamesMapThroughTheSettingsOnly) {
  TempFolder dir;
  std::ofstream(dir / "Ports.ini") << "[Ports]\nCOM2=/dev/ttyUSB0\nLPT1=/dev/usb/lp0\n";
  const std::string ini = dir / "Ports.ini";
  struct Row {
    const char* name;
    const char* expect;
  };
  static const Row kRows[] = {
      {"COM1", "/dev/ttyS0"}, {"com4", "/dev/ttyS3"},  {"COM2", "/dev/ttyUSB0"}, {"LPT1", "/dev/usb/lp0"},
      {"LPT3", "/dev/lp2"},   {"COM0", ""},            {"COM10", ""},            {"/dev/ttyS0", ""},
      {"../x", ""},           {"AUX1", ""},            {"", ""},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PortDevicePath(row.name, ini.c_str()), row.expect);
  }
  // The same name without its settings file falls back to the numbered device.
  EXPECT_EQ(PortDevicePath("COM2", (dir / "missing.ini").c_str()), "/dev/ttyS1");
}

}  // namespace
