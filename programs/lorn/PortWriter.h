// Port writers: one plot job at a time from its file to a plotter port, on a send
// thread of their own, one byte per write, so that a job can be paused, deleted or
// stopped between any two bytes. CPortWriter drives a parallel port (a write-only
// device file, or a FIFO that Ports.ini names); CSerialPortWriter a serial line over
// termios with the plotter record's line settings and a lock around the port.
//
// The user-interface thread sets the three flags and reads total and written; the
// send thread resets the counters when it loads a job and advances written. What the
// thread has to tell the user it posts to the notify window (kNoteMessage), which
// shows it on its own thread; the end of every job is posted too (kJobEndedMessage).
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "platform/sys/SerialPort.h"
#include "platform/ui/Thread.h"
#include "platform/ui/WinDefs.h"

// What a writer has to say; the texts are the messages shown for them.
enum class PortNote : uint32_t {
  kNone = 0,
  kPortNotOpened,   // "Port can not be opened!"
  kFileNotOpened,   // "File can not be opened!"
  kAllocFailed,     // "alloc memory failed!"
  kWriteFailed,     // the port refused a byte: the job is held
};
const char* PortNoteText(PortNote note);

// The writer's waits, milliseconds; the defaults are the ones users get.
struct PortWriterTiming {
  DWORD pauseStepMs = 1000;    // a paused job looks at its flags this often
  DWORD afterDeleteMs = 500;   // after a deleted job's file went
  DWORD afterJobMs = 1000;     // after every job, before the writer is idle again
};

class CPortWriter {
 public:
  static constexpr UINT kNoteMessage = 0x0400 + 601;      // wParam: PortNote
  static constexpr UINT kJobEndedMessage = 0x0400 + 602;  // wParam: the writer
  // Writes time out after this per byte plus the constant (a parallel port too, so
  // that every wait for a send thread ends).
  static constexpr DWORD kWriteMsPerByte = 10;
  static constexpr DWORD kWriteConstantMs = 2000;

  enum class WriteResult { kWritten, kTimedOut, kFailed };

  CPortWriter();
  virtual ~CPortWriter();
  CPortWriter(const CPortWriter&) = delete;
  CPortWriter& operator=(const CPortWriter&) = delete;

  // Opens the port's device (Ports.ini in `portsFile`, else the system default) for
  // writing; a port still open is closed first. false with kPortNotOpened as the last
  // note for a name that maps to nothing, a missing device, a FIFO without a reader,
  // or a file that is neither a device nor a FIFO.
  bool Open(const char* portName, const char* portsFile);
  // Starts the send thread on the job, from byte `resumeAt` (0: the whole job; a held
  // job goes on where it stopped). The delete and pause flags are cleared here,
  // before the thread runs, so that a Delete or Pause right after the start holds;
  // `paused` starts the job paused. false when a thread still runs or none can be made.
  bool StartJob(const char* path, uint32_t resumeAt = 0, bool paused = false);
  // Waits at most `ms` for the send thread to end; true when none runs any more.
  bool WaitForEnd(DWORD ms);
  bool HasThread() const { return m_thread != nullptr; }
  virtual void Close();
  virtual bool IsOpen() const { return m_fd >= 0; }

  // The longest a send thread can take to notice a flag: a write running out of
  // time, a pause step, the pause after a delete and after the job, and slack.
  DWORD EndBound() const;

  std::atomic<uint32_t> m_delete{0};
  std::atomic<uint32_t> m_pause{0};
  std::atomic<uint32_t> m_stop{0};
  std::atomic<int32_t> m_total{-1};
  std::atomic<uint32_t> m_written{0};
  std::atomic<uint32_t> m_busy{0};
  // 1 after a job ended because the port refused a byte: its file is kept and
  // m_written says where it stopped.
  std::atomic<uint32_t> m_held{0};
  std::atomic<uint32_t> m_lastNote{0};
  CString m_jobPath;
  HWND m_notify = nullptr;
  PortWriterTiming m_timing;

 protected:
  virtual WriteResult WriteBytes(const uint8_t* bytes, uint32_t count);
  // Drops what waits to go out (the serial line's output queue).
  virtual void PurgeOutput() {}
  // A serial write that runs out of time is tried again with the same byte; a
  // parallel one holds the job.
  virtual bool RetryOnTimeout() const { return false; }
  void Note(PortNote note);

 private:
  static DWORD ThreadEntry(void* self);
  void Run();

  int m_fd = -1;
  HANDLE m_thread = nullptr;
  uint32_t m_resumeAt = 0;
};

class CSerialPortWriter : public CPortWriter {
 public:
  CSerialPortWriter() = default;
  ~CSerialPortWriter() override;

  // Opens and configures the line: purge, the event mask, reads that return at once,
  // writes of 10 ms a byte plus 2000 ms, the record's rate, data bits, stop-bits code
  // (0 one, 1 one and a half, 2 two) and parity code (0 none to 4 space), then the
  // flow code: 1 and 3 the hardware handshake (RTS/CTS), 2 XON/XOFF, 4 none (DTR/DSR
  // handshake has no termios form). A setting the line cannot take fails the open as
  // a line that cannot be configured does (no note); a port that cannot be opened
  // notes kPortNotOpened.
  bool Open(const char* portName, const char* portsFile, int baudRate, int dataBits, int stopBits, int parity,
            int flow);
  void Close() override;
  bool IsOpen() const override { return m_port.IsOpen(); }

  // The line's settings as last applied (for the tests).
  const SerialSettings& Applied() const { return m_applied; }

 protected:
  WriteResult WriteBytes(const uint8_t* bytes, uint32_t count) override;
  void PurgeOutput() override;
  bool RetryOnTimeout() const override { return true; }

 private:
  CSerialPort m_port;
  CCriticalSection m_lock;
  SerialSettings m_applied;
};
