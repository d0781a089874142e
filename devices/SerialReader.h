// CSerialReader: reads a digitizer tablet's serial port on a background thread and
// hands what arrives to an owner window in synchronous messages (WM_SERIAL_*); the
// owner interprets everything on its own thread. The reader never writes to the port.
// Port names ("COM1") map to device files through the program folder's Ports.ini.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/core/String.h"
#include "platform/sys/SerialPort.h"
#include "platform/ui/Thread.h"
#include "platform/ui/WinDefs.h"

class CWnd;

// Messages to the owner. DATA: wParam the byte count, lParam the reader's buffer
// (copy before returning). STATUS: wParam 1 reading started, 0 an error; lParam a
// zero-terminated text. 303, 306 and 309 are not used.
inline constexpr UINT WM_SERIAL_BREAK = WM_USER + 301;
inline constexpr UINT WM_SERIAL_CTS = WM_USER + 302;
inline constexpr UINT WM_SERIAL_ERROR = WM_USER + 304;  // line error, or a carrier change
inline constexpr UINT WM_SERIAL_RING = WM_USER + 305;
inline constexpr UINT WM_SERIAL_DATA = WM_USER + 307;
inline constexpr UINT WM_SERIAL_RXFLAG = WM_USER + 308;
inline constexpr UINT WM_SERIAL_STATUS = WM_USER + 310;

inline constexpr int kTextReadingStarted = 56056;  // "Reading the tablet's port."

class CSerialReader {
 public:
  static constexpr size_t kBufferSize = 4096;
  // How long the thread waits for an event before it looks at the stop request.
  static constexpr DWORD kWaitSliceMs = 500;
  // Events watched while reading: data, CTS, DSR, carrier, break, line errors.
  static constexpr DWORD kReadMask = EV_RXCHAR | EV_CTS | EV_DSR | EV_RLSD | EV_BREAK | EV_ERR;

  CSerialReader();
  virtual ~CSerialReader();
  CSerialReader(const CSerialReader&) = delete;
  CSerialReader& operator=(const CSerialReader&) = delete;

  // Opens the port without flow control; the parity by its shown name ("Even",
  // "Mark", "Odd", "Space"; anything else none). Stop bits 0, 1, 2: one, one and a
  // half, two. When it fails after the port was opened, the port stays open.
  bool Open(CWnd* owner, const char* portName, int baudRate, int dataBits, int stopBits, const char* parity);
  // Flow code 1 hardware handshake, 2 XON/XOFF, else none.
  bool OpenPort(CWnd* owner, const char* portName, int baudRate, int dataBits, int stopBits, int parity, int flow);
  bool Start();
  bool IsOpen() const { return m_port.IsOpen(); }
  // A reading thread was started and has not ended (it ends by itself on a line error).
  bool IsRunning() const;
  DWORD GetInputCount() const { return m_port.GetInputCount(); }
  void ClosePort();
  // Ends the reading thread (serving messages it sends meanwhile), closes the port
  // and returns the reader to its first state.
  void Stop();

  // Line events the opened device cannot report (no driver counts for them); they
  // never arrive rather than being made up.
  DWORD GetUnavailableEvents() const { return m_unavailable; }
  const CString& GetPortName() const { return m_portName; }

  static int ParityCode(const char* name);

 private:
  static DWORD ThreadMain(void* self);
  void ReadLoop();
  // False when the thread is to end.
  bool Dispatch(DWORD events);
  bool ReadBurst();
  void SendStatus(WPARAM code, const char* text);
  void WaitForThread();

  DWORD m_bytesRead = 0;
  uint8_t m_buffer[kBufferSize] = {};
  std::atomic<int> m_stopRequested{0};
  CSerialPort m_port;
  CString m_portName;
  CWnd* m_owner = nullptr;
  HWND m_ownerWnd = nullptr;
  HANDLE m_thread = nullptr;
  CCriticalSection m_portLock;
  CString m_startedText;
  DWORD m_unavailable = 0;
};
