// The port writers on real ports: a pseudo-terminal for the serial writer and a FIFO
// for the parallel one, with the far ends read by the test.
#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "programs/lorn/PortWriter.h"
#include "programs/lorn/tests/FarEnds.h"
#include "testkit/TempProgramFolder.h"

namespace {

namespace fs = std::filesystem;
using lorntest::FifoFarEnd;
using lorntest::PtyFarEnd;

// The standard fixes mt19937's output for a given seed, so each run sends the same job. All 256
// byte values can turn up, control bytes included, so a line that altered or swallowed some would
// show in the comparison.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

// True means just that the writer stopped: a held job and a missing file end here too, so callers
// check the file, m_held or m_lastNote afterwards.
bool WaitIdle(const CPortWriter& w, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (w.m_busy != 0) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Returns at the first poll that finds the count at or past the mark, so the job may be well
// beyond it. m_busy is not looked at: a job that ends short of the mark uses up the whole timeout.
bool WaitWritten(const CPortWriter& w, uint32_t at, int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (w.m_written < at) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Member order matters: the FIFO's path lies in m_folder, which must be built first, and the
// writers, declared last, are destroyed first, while the far ends and the folder still exist.
class PortWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.Ok());
    ASSERT_TRUE(m_pty.Ok());
    ASSERT_TRUE(m_fifo.Ok());
    m_ports = m_folder / "Ports.ini";
    ASSERT_TRUE(m_folder.Write("Ports.ini", "[Ports]\nCOM1=" + m_pty.Path() + "\nLPT1=" + m_fifo.Path() + "\n"));
    for (CPortWriter* w : {static_cast<CPortWriter*>(&m_serial), &m_parallel}) {
      w->m_timing.afterJobMs = 10;
      w->m_timing.afterDeleteMs = 10;
      w->m_timing.pauseStepMs = 100;
    }
  }
  // EXPECT_TRUE, since gtest's ASSERT macros need a void function; after a failed write the path
  // still comes back and the test runs on.
  std::string Job(const std::string& name, const std::string& bytes) {
    const std::string path = m_folder / name;
    EXPECT_TRUE(m_folder.Write(name, bytes));
    return path;
  }
  bool OpenSerial(int flow = 0) { return m_serial.Open("COM1", m_ports.c_str(), 9600, 8, 0, 0, flow); }

  TempProgramFolder m_folder{TempProgramFolder::kEmpty};
  PtyFarEnd m_pty;
  FifoFarEnd m_fifo{m_folder / "lpt1.fifo"};
  std::string m_ports;
  CSerialPortWriter m_serial;
  CPortWriter m_parallel;
};

TEST_F(PortWriterTest, SerialJobArrivesWholeAndItsFileGoes) {
  const std::string bytes = RandomBytes(10 * 1024, 1);
  const std::string path = Job("[j][H]1700000000.plt", bytes);
  ASSERT_TRUE(OpenSerial());
  ASSERT_TRUE(m_serial.StartJob(path.c_str()));
  ASSERT_TRUE(WaitIdle(m_serial, 20000));
  // Idle means the writer is done with the bytes, not that the far end has read them, so their
  // arrival is waited for separately.
  ASSERT_TRUE(m_pty.WaitFor(bytes.size(), 2000));
  EXPECT_EQ(m_pty.Received(), bytes);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(m_serial.IsOpen());  // each job opens the port anew
}

TEST_F(PortWriterTest, OpeningTheLineForTheNextJobKeepsTheLastJobsTail) {
  // The far end has not read the first job yet when the second opens the line: more
  // of it than the far end's line takes waits in the terminal's buffer.
  m_pty.SetReading(false);
  const std::string first = RandomBytes(8000, 11), second = RandomBytes(700, 12);
  for (const std::string* bytes : {&first, &second}) {
    const std::string path = Job("[t][H]1700000000.plt", *bytes);
    // On the second pass this open meets unread output of the first job. Flushing the line here
    // would drop it, and the far end would never reach 8000 + 700 = 8700 bytes.
    ASSERT_TRUE(OpenSerial());
    ASSERT_TRUE(m_serial.StartJob(path.c_str()));
    ASSERT_TRUE(WaitIdle(m_serial, 20000));
    EXPECT_FALSE(fs::exists(path));
  }
  m_pty.SetReading(true);
  ASSERT_TRUE(m_pty.WaitFor(first.size() + second.size(), 3000));
  EXPECT_EQ(m_pty.Received(), first + second);
}

TEST_F(PortWriterTest, EmptyJobWritesNothingAndGoes) {
  for (CPortWriter* w : {static_cast<CPortWriter*>(&m_serial), &m_parallel}) {
    const std::string path = Job("[e][H]1700000000.plt", "");
    ASSERT_TRUE(w == &m_serial ? OpenSerial() : m_parallel.Open("LPT1", m_ports.c_str()));
    ASSERT_TRUE(w->StartJob(path.c_str()));
    ASSERT_TRUE(WaitIdle(*w, 5000));
    EXPECT_FALSE(fs::exists(path));
  }
  // An absence cannot be waited for, so stray bytes get 100 ms to turn up.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(m_pty.ReceivedSize() + m_fifo.ReceivedSize(), 0u);
}

TEST_F(PortWriterTest, LineTakesTheRecordsSettings) {
  struct Row {
    int baud, data, stop, parity;
    speed_t speed;
    tcflag_t size;
    bool stop2, parEnable, parOdd;
  };
  // Stop codes 0, 1 and 2 stand for 1, 1.5 and 2 bits, parity codes 0, 1 and 2 for none, odd and
  // even. So {19200, 7, 2, 2} expects CS7 with CSTOPB and PARENB set and PARODD clear.
  const Row rows[] = {
      {9600, 8, 0, 0, B9600, CS8, false, false, false},
      {19200, 7, 2, 2, B19200, CS7, true, true, false},
      {4800, 8, 0, 1, B4800, CS8, false, true, true},
      {38400, 5, 1, 0, B38400, CS5, true, false, false},  // 1.5 stop bits: only with 5 data bits
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.baud);
    ASSERT_TRUE(m_serial.Open("COM1", m_ports.c_str(), r.baud, r.data, r.stop, r.parity, 0));
    termios t{};
    ASSERT_TRUE(m_pty.Settings(&t));
    EXPECT_EQ(cfgetospeed(&t), r.speed);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, r.stop2);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);  // bytes go out as they are
    // A pseudo-terminal keeps eight bits and no parity whatever it is told: the data
    // bits and parity are checked in what the line was asked for.
    termios asked{};
    ASSERT_TRUE(FillSerialTermios(m_serial.Applied(), &asked));
    EXPECT_EQ(asked.c_cflag & CSIZE, r.size);
    EXPECT_EQ((asked.c_cflag & PARENB) != 0, r.parEnable);
    if (r.parEnable) EXPECT_EQ((asked.c_cflag & PARODD) != 0, r.parOdd);
    m_serial.Close();
  }
  // A setting the line cannot take fails the open without a note, as a line that
  // cannot be configured does.
  m_serial.m_lastNote = 0;
  // The same stop code 1 passed with five data bits in the last row; with eight it must be
  // refused.
  EXPECT_FALSE(m_serial.Open("COM1", m_ports.c_str(), 9600, 8, 1, 0, 0));
  EXPECT_FALSE(m_serial.IsOpen());
  EXPECT_EQ(m_serial.m_lastNote, 0u);
  // Flow codes: 1 and 3 the hardware handshake, 2 XON/XOFF, 4 none.
  const std::pair<int, SerialFlow> flows[] = {
      {1, SerialFlow::kHardware}, {2, SerialFlow::kXonXoff}, {3, SerialFlow::kHardware}, {4, SerialFlow::kNone}};
  for (const auto& [code, flow] : flows) {
    ASSERT_TRUE(OpenSerial(code));
    EXPECT_EQ(m_serial.Applied().flow, flow) << code;
  }
  // Unlike the refused setting above, a port missing from Ports.ini leaves a note.
  EXPECT_FALSE(m_serial.Open("COM7", m_ports.c_str(), 9600, 8, 0, 0, 0));  // no such device
  EXPECT_EQ(m_serial.m_lastNote, static_cast<uint32_t>(PortNote::kPortNotOpened));
}

TEST_F(PortWriterTest, XoffStallsEachByteUntilXon) {
  const std::string bytes = RandomBytes(200, 2);
  const std::string path = Job("[x][H]1700000000.plt", bytes);
  ASSERT_TRUE(OpenSerial(2));
  // 0x13 is XOFF, which flow code 2 makes the line obey. It is sent before the job starts, with 50
  // ms to take effect, so that not even the first byte passes.
  ASSERT_TRUE(m_pty.Send("\x13"));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(m_serial.StartJob(path.c_str()));
  // Every write of the stalled byte runs out of time after about 2 s and is tried again.
  std::this_thread::sleep_for(std::chrono::milliseconds(4500));
  // 4.5 s spans two full timeouts of 2 s, and a timed-out write must leave the count at 0. The job
  // stays busy and retries, where a stalled FIFO ends with the job held.
  EXPECT_EQ(m_serial.m_written, 0u);
  EXPECT_EQ(m_pty.ReceivedSize(), 0u);
  EXPECT_EQ(m_serial.m_busy, 1u);
  ASSERT_TRUE(m_pty.Send("\x11"));
  ASSERT_TRUE(WaitIdle(m_serial, 10000));
  ASSERT_TRUE(m_pty.WaitFor(bytes.size(), 2000));
  EXPECT_EQ(m_pty.Received(), bytes);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4500));
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(PortWriterTest, PauseHoldsTheBytesAndContinueGoesOnWithTheNextOne) {
  m_serial.m_timing.pauseStepMs = 1000;  // the step users get
  const std::string bytes = RandomBytes(6000, 3);
  const std::string path = Job("[p][H]1700000000.plt", bytes);
  ASSERT_TRUE(OpenSerial());
  ASSERT_TRUE(m_serial.StartJob(path.c_str()));
  ASSERT_TRUE(WaitWritten(m_serial, 500, 10000));
  m_serial.m_pause = 1;
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  // The second before this reading lets a write already under way finish. The count must then
  // stand still for 1.5 s, longer than one pause step of 1000 ms, so a byte let out at each step
  // would be noticed.
  const uint32_t held = m_serial.m_written;
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(m_serial.m_written, held);
  // With no bytes left over, the count would stand still just because the job had finished.
  EXPECT_LT(held, bytes.size());
  m_serial.m_pause = 0;
  ASSERT_TRUE(WaitIdle(m_serial, 20000));
  ASSERT_TRUE(m_pty.WaitFor(bytes.size(), 2000));
  EXPECT_EQ(m_pty.Received(), bytes);  // not one byte twice
}

TEST_F(PortWriterTest, DeleteWhileSendingOrPausedEndsTheJobAndRemovesTheFile) {
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused);
    const std::string path = Job("[d][H]1700000000.plt", RandomBytes(50000, 4));
    ASSERT_TRUE(OpenSerial());
    // The second argument is the start offset, the third starts the job paused. A paused job sends
    // nothing, so waiting for 100 written bytes in that pass would time out.
    ASSERT_TRUE(m_serial.StartJob(path.c_str(), 0, paused));
    if (!paused) ASSERT_TRUE(WaitWritten(m_serial, 100, 10000));
    m_serial.m_delete = 1;
    ASSERT_TRUE(m_serial.WaitForEnd(m_serial.EndBound()));
    EXPECT_EQ(m_serial.m_busy, 0u);
    EXPECT_FALSE(fs::exists(path));
  }
}

TEST_F(PortWriterTest, FlagsSetRightAfterTheStartHold) {
  // The thread must not clear a Delete given before it loaded the job.
  const std::string path = Job("[s][H]1700000000.plt", RandomBytes(100000, 5));
  ASSERT_TRUE(OpenSerial());
  ASSERT_TRUE(m_serial.StartJob(path.c_str()));
  m_serial.m_delete = 1;
  ASSERT_TRUE(m_serial.WaitForEnd(m_serial.EndBound()));
  EXPECT_FALSE(fs::exists(path));
  // Shows that the delete cut the job short: the file's removal alone would also follow a job sent
  // to its end.
  EXPECT_LT(m_pty.ReceivedSize(), 100000u);
}

TEST_F(PortWriterTest, SerialFarEndClosingHoldsTheJob) {
  const std::string bytes = RandomBytes(40000, 6);
  const std::string path = Job("[c][H]1700000000.plt", bytes);
  ASSERT_TRUE(OpenSerial());
  ASSERT_TRUE(m_serial.StartJob(path.c_str()));
  ASSERT_TRUE(WaitWritten(m_serial, 200, 10000));
  m_pty.CloseFar();
  ASSERT_TRUE(WaitIdle(m_serial, 10000));
  // A failed write ends the job as held: the file stays and m_written stops somewhere between 0
  // and 40000.
  EXPECT_EQ(m_serial.m_held, 1u);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(m_serial.m_lastNote, static_cast<uint32_t>(PortNote::kWriteFailed));
  EXPECT_GT(m_serial.m_written, 0u);
  EXPECT_LT(m_serial.m_written, bytes.size());
}

TEST_F(PortWriterTest, ParallelJobArrivesWholeOnAFifo) {
  // Linux gives a FIFO 65536 bytes by default, so 100000 do not fit at once and the writer has to
  // go on as the reader drains it.
  const std::string bytes = RandomBytes(100000, 7);
  const std::string path = Job("[l][H]1700000000.plt", bytes);
  ASSERT_TRUE(m_parallel.Open("LPT1", m_ports.c_str()));
  ASSERT_TRUE(m_parallel.StartJob(path.c_str()));
  ASSERT_TRUE(WaitIdle(m_parallel, 30000));
  ASSERT_TRUE(m_fifo.WaitFor(bytes.size(), 2000));
  EXPECT_EQ(m_fifo.Received(), bytes);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(PortWriterTest, StalledFifoHoldsTheJobAndItGoesOnWhereItStopped) {
  // More than the FIFO holds, so that a reader that stops makes a write time out.
  const std::string bytes = RandomBytes(200000, 8);
  const std::string path = Job("[h][H]1700000000.plt", bytes);
  m_fifo.StopReadingAt(1000);
  ASSERT_TRUE(m_parallel.Open("LPT1", m_ports.c_str()));
  ASSERT_TRUE(m_parallel.StartJob(path.c_str()));
  ASSERT_TRUE(m_fifo.WaitFor(1000, 5000));
  ASSERT_TRUE(WaitIdle(m_parallel, 15000));
  EXPECT_EQ(m_parallel.m_held, 1u);
  EXPECT_TRUE(fs::exists(path));
  // Counts what the FIFO accepted, bytes not yet read included, so it can be far above the 1000 at
  // which the reader stopped. The second start resumes from this offset.
  const uint32_t at = m_parallel.m_written;
  EXPECT_LT(at, bytes.size());
  m_fifo.SetReading(true);
  // The bytes accepted before the hold must still arrive, and reading them makes room for the
  // rest.
  ASSERT_TRUE(m_fifo.WaitFor(at, 5000));
  ASSERT_TRUE(m_parallel.Open("LPT1", m_ports.c_str()));
  ASSERT_TRUE(m_parallel.StartJob(path.c_str(), at));
  ASSERT_TRUE(WaitIdle(m_parallel, 30000));
  ASSERT_TRUE(m_fifo.WaitFor(bytes.size(), 2000));
  EXPECT_EQ(m_fifo.Received(), bytes);  // nothing sent twice
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(PortWriterTest, FifoWithoutReaderOrAPlainFileIsNoPort) {
  const std::string plain = m_folder / "plain";
  ASSERT_TRUE(m_folder.Write("plain", "x"));
  const std::string lonely = m_folder / "lonely.fifo";
  // Opening a FIFO for writing without a reader blocks or, with O_NONBLOCK, fails with ENXIO; the
  // port's open must fail rather than hang.
  ASSERT_EQ(::mkfifo(lonely.c_str(), 0600), 0);
  ASSERT_TRUE(m_folder.Write("Ports.ini", "[Ports]\nLPT1=" + plain + "\nLPT2=" + lonely + "\n"));
  for (const char* port : {"LPT1", "LPT2", "XYZ1"}) {
    SCOPED_TRACE(port);
    // Cleared in each pass, or the note left by the port before would satisfy the check.
    m_parallel.m_lastNote = 0;
    EXPECT_FALSE(m_parallel.Open(port, m_ports.c_str()));
    EXPECT_EQ(m_parallel.m_lastNote, static_cast<uint32_t>(PortNote::kPortNotOpened));
  }
  EXPECT_EQ(m_folder.Read("plain"), "x");
}

TEST_F(PortWriterTest, MissingJobFileIsToldAndTheWriterGoesIdle) {
  ASSERT_TRUE(OpenSerial());
  // The start succeeds although the file is missing; the failure shows later, in m_lastNote, once
  // the writer is idle.
  ASSERT_TRUE(m_serial.StartJob((m_folder / "gone.plt").c_str()));
  ASSERT_TRUE(WaitIdle(m_serial, 5000));
  EXPECT_EQ(m_serial.m_lastNote, static_cast<uint32_t>(PortNote::kFileNotOpened));
}

}  // namespace
