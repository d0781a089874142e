// The tablet port reader; see SerialReader.h.
#include "devices/SerialReader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/Folders.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Message.h"
#include "platform/ui/Wnd.h"

namespace {

const char kWaitEventFailed[] = "Error on Wait Comm Event!";
const char kReadFailed[] = "Wait error!";

// Events watched from the opening until the thread sets its own mask.
constexpr DWORD kOpenMask = EV_RXCHAR | EV_TXEMPTY | EV_CTS | EV_RLSD | EV_BREAK | EV_ERR;

}  // namespace

CSerialReader::CSerialReader() = default;

CSerialReader::~CSerialReader() {
  m_stopRequested = 1;
  WaitForThread();
  m_port.Close();
}

int CSerialReader::ParityCode(const char* name) {
  const CString p = name ? name : "";
  if (p == "Even") return EVENPARITY;
  if (p == "Mark") return MARKPARITY;
  if (p == "Odd") return ODDPARITY;
  if (p == "Space") return SPACEPARITY;
  return NOPARITY;
}

bool CSerialReader::Open(CWnd* owner, const char* portName, int baudRate, int dataBits, int stopBits,
                         const char* parity) {
  return OpenPort(owner, portName, baudRate, dataBits, stopBits, ParityCode(parity), 4);
}

bool CSerialReader::OpenPort(CWnd* owner, const char* portName, int baudRate, int dataBits, int stopBits, int parity,
                             int flow) {
  m_owner = owner;
  m_ownerWnd = owner ? owner->GetSafeHwnd() : nullptr;
  // A reading thread that has not ended yet holds the lock: the opening waits for it.
  CSingleLock lock(&m_portLock, true);
  m_portName = portName ? portName : "";
  // The name picks a device file only through the settings; a typed path opens nothing.
  const std::string settings = std::string(g_folders.Path(CDataFolders::kProgram)) + "/Ports.ini";
  const CString device = PortDevicePath(m_portName.GetString(), settings.c_str());
  if (device.IsEmpty() || !m_port.Open(device.GetString(), false)) return false;
  m_port.SetEventMask(kOpenMask);
  if (!m_port.Purge()) return false;
  if (!m_port.SetTimeouts(COMMTIMEOUTS{MAXDWORD, 1000, 1000, 1000, 1000})) return false;
  SerialSettings s;
  s.baudRate = baudRate;
  s.byteSize = dataBits;
  s.parity = parity;
  s.stopBits = stopBits;
  s.flow = flow == 1 ? SerialFlow::kHardware : flow == 2 ? SerialFlow::kXonXoff : SerialFlow::kNone;
  return m_port.Configure(s);
}

bool CSerialReader::Start() {
  if (m_thread) return false;  // one reading thread at a time
  m_startedText = AfxLoadText(kTextReadingStarted);  // loaded here, on the owner's thread
  m_thread = CreateThread(nullptr, 0, &CSerialReader::ThreadMain, this, 0, nullptr);
  return m_thread != nullptr;
}

bool CSerialReader::IsRunning() const {
  return m_thread != nullptr && WaitForSingleObject(m_thread, 0) == WAIT_TIMEOUT;
}

void CSerialReader::ClosePort() {
  // Never pull the port from under a running thread.
  if (m_thread) {
    m_stopRequested = 1;
    WaitForThread();
    m_stopRequested = 0;
  }
  m_port.Close();
}

void CSerialReader::Stop() {
  m_stopRequested = 1;
  WaitForThread();
  m_port.Close();
  m_owner = nullptr;
  m_ownerWnd = nullptr;
  m_stopRequested = 0;
  std::memset(m_buffer, 0, sizeof m_buffer);
  m_bytesRead = 0;
}

void CSerialReader::WaitForThread() {
  if (!m_thread) return;
  // The thread may be sending to a window of this thread: serve it meanwhile.
  WaitDispatchingSent(m_thread, INFINITE);
  CloseHandle(m_thread);
  m_thread = nullptr;
}

DWORD CSerialReader::ThreadMain(void* self) {
  static_cast<CSerialReader*>(self)->ReadLoop();
  return 0;
}

void CSerialReader::SendStatus(WPARAM code, const char* text) {
  ::SendMessage(m_ownerWnd, WM_SERIAL_STATUS, code, reinterpret_cast<LPARAM>(text));
}

void CSerialReader::ReadLoop() {
  CSingleLock lock(&m_portLock, true);  // held for the whole run
  if (!m_port.IsOpen()) {
    SendStatus(0, kWaitEventFailed);  // every abnormal end tells the owner
    return;
  }
  const DWORD can = m_port.SetEventMask(kReadMask);
  m_unavailable = kReadMask & ~can;
  SendStatus(1, m_startedText.GetString());
  while (!m_stopRequested) {
    DWORD events = 0;
    switch (m_port.WaitEvent(kWaitSliceMs, &events)) {
      case CSerialPort::WaitResult::kTimeout:
        break;  // round again: the stop request is looked at every slice
      case CSerialPort::WaitResult::kFailed:
        SendStatus(0, kWaitEventFailed);
        return;
      case CSerialPort::WaitResult::kEvents:
        if (!Dispatch(events)) return;
        break;
    }
  }
}

bool CSerialReader::Dispatch(DWORD events) {
  if (events & EV_CTS) ::SendMessage(m_ownerWnd, WM_SERIAL_CTS, 0, 0);
  if (events & EV_RXFLAG) ::SendMessage(m_ownerWnd, WM_SERIAL_RXFLAG, 0, 0);
  if (events & EV_BREAK) ::SendMessage(m_ownerWnd, WM_SERIAL_BREAK, 0, 0);
  if (events & EV_ERR) ::SendMessage(m_ownerWnd, WM_SERIAL_ERROR, 0, 0);
  if (events & EV_RING) ::SendMessage(m_ownerWnd, WM_SERIAL_RING, 0, 0);
  if (events & EV_RLSD) ::SendMessage(m_ownerWnd, WM_SERIAL_ERROR, 0, 0);
  if (events & EV_RXCHAR) return ReadBurst();
  return true;
}

bool CSerialReader::ReadBurst() {
  std::memset(m_buffer, 0, sizeof m_buffer);
  // At most one buffer a read; a tablet that never pauses still lets a stop through.
  while (!m_stopRequested) {
    const DWORD waiting = m_port.GetInputCount();
    if (waiting == 0) break;
    const DWORD ask = std::min<DWORD>(waiting, kBufferSize);
    DWORD got = 0;
    const bool ok = m_port.Read(m_buffer, ask, &got);
    m_bytesRead = got;
    if (!ok) {
      SendStatus(0, kReadFailed);
      m_stopRequested = 1;
    }
    if (got > 0) ::SendMessage(m_ownerWnd, WM_SERIAL_DATA, got, reinterpret_cast<LPARAM>(m_buffer));
    if (!ok) return false;
  }
  return true;
}
