// Serial ports over termios: a port opened by device path, its line settings, read
// and write time-outs with the rules of the system's communications time-outs, a
// bounded event wait (data arrived, line signals and errors where the device counts
// them) and the input count. Port names ("COM1", "LPT2") map to device files through
// the [Ports] section of a settings file, with /dev/ttyS<n-1> and /dev/lp<n-1> by
// default. Failures leave the reason in GetLastError().
#pragma once
#include <cstddef>

#include "platform/core/String.h"
#include "platform/core/Types.h"

inline constexpr DWORD MAXDWORD = 0xFFFFFFFF;

// Events a wait may report (the system's EV_ codes).
enum : DWORD {
  EV_RXCHAR = 0x0001,   // bytes arrived
  EV_RXFLAG = 0x0002,   // the event character arrived (not reported here)
  EV_TXEMPTY = 0x0004,  // the output queue ran empty (not reported here)
  EV_CTS = 0x0008,
  EV_DSR = 0x0010,
  EV_RLSD = 0x0020,     // carrier detect
  EV_BREAK = 0x0040,
  EV_ERR = 0x0080,      // framing, overrun or parity error
  EV_RING = 0x0100,
};
// The events a device can report only when its driver counts line events.
inline constexpr DWORD kLineEvents = EV_CTS | EV_DSR | EV_RLSD | EV_BREAK | EV_ERR | EV_RING;

// Parity and stop-bit codes as the system's code passes them.
enum : int { NOPARITY = 0, ODDPARITY = 1, EVENPARITY = 2, MARKPARITY = 3, SPACEPARITY = 4 };
enum : int { ONESTOPBIT = 0, ONE5STOPBITS = 1, TWOSTOPBITS = 2 };

// Flow control of a port.
enum class SerialFlow { kNone, kHardware, kXonXoff };

struct SerialSettings {
  int baudRate = 9600;
  int byteSize = 8;  // 5 to 8
  int parity = NOPARITY;
  int stopBits = ONESTOPBIT;  // 1.5 only with 5 data bits, as a UART has it
  SerialFlow flow = SerialFlow::kNone;
};

// Milliseconds. Reads: an interval of MAXDWORD with both totals 0 returns at once
// with what is waiting; with the multiplier MAXDWORD and a constant between them it
// returns as soon as one byte is there or the constant has passed; otherwise a read
// ends when all bytes came, when multiplier * count + constant passed (no limit when
// both are 0), or when the interval passed between two bytes (0 and MAXDWORD: not
// used). Writes end when all bytes went or the write total passed (0 and 0: no
// limit). A read or write that runs out of time succeeds with the bytes it moved.
struct COMMTIMEOUTS {
  DWORD ReadIntervalTimeout = 0;
  DWORD ReadTotalTimeoutMultiplier = 0;
  DWORD ReadTotalTimeoutConstant = 0;
  DWORD WriteTotalTimeoutMultiplier = 0;
  DWORD WriteTotalTimeoutConstant = 0;
};

// The raw terminal settings of a line (termios from <termios.h>); false for a size,
// parity or stop-bit code the line cannot take. Rates without a speed constant come
// out as 38400 and are set exactly by CSerialPort::Configure.
bool FillSerialTermios(const SerialSettings& settings, struct termios* t);

class CSerialPort {
 public:
  enum class WaitResult { kEvents, kTimeout, kFailed };

  CSerialPort() = default;
  ~CSerialPort() { Close(); }
  CSerialPort(const CSerialPort&) = delete;
  CSerialPort& operator=(const CSerialPort&) = delete;

  // Opens a terminal device under /dev/ for reading (and writing when asked), for
  // this process alone; refuses other paths, other kinds of file and a port another
  // holder has open.
  bool Open(const char* devicePath, bool forWrite);
  bool IsOpen() const { return m_fd >= 0; }
  void Close();

  // Raw bytes with the given line settings; false (the port unchanged) for a rate,
  // size or stop-bit code the line cannot take.
  bool Configure(const SerialSettings& settings);
  bool SetTimeouts(const COMMTIMEOUTS& timeouts);
  // Drops what waits in both directions.
  bool Purge();
  // Drops what waits in the input queue only: bytes written earlier stay on their way
  // (a port opened again after a job must not cut that job's tail).
  bool PurgeInput();

  // Reads at most `size` bytes by the time-outs; false on a device error (a hung-up
  // line), with the bytes read so far in *got.
  bool Read(void* out, size_t size, DWORD* got);
  bool Write(const void* data, size_t size, DWORD* written);
  // Bytes waiting in the input queue (0 when it cannot be had).
  DWORD GetInputCount() const;

  // The events a wait reports; the answer is the part of the mask this device can
  // give (line events need a driver that counts them; a pseudo-terminal has none).
  DWORD SetEventMask(DWORD mask);
  DWORD GetEventMask() const { return m_mask; }
  // Waits at most timeoutMs for an event of the mask; *events gets those that came.
  // kFailed when the line hung up or the device failed.
  WaitResult WaitEvent(DWORD timeoutMs, DWORD* events);

 private:
  bool ReadLineCounts(int counts[7]) const;
  DWORD LineEventsSince();

  int m_fd = -1;
  COMMTIMEOUTS m_timeouts;
  DWORD m_mask = 0;
  bool m_countsKnown = false;
  int m_counts[7] = {};  // cts, dsr, rlsd, ring, break, errors, (spare)
};

// The device file of a port name: "COMn" and "LPTn" (n from 1 to 9, any case) from
// [Ports] of `settingsFile`, else the default; empty for any other name, so that a
// name typed into a page never becomes a path by itself.
CString PortDevicePath(const char* portName, const char* settingsFile);
