/*
 * Holds the process's one display and runs the display thread's wait. Wait polls the wake-up pipe,
 * the display's connection and the registered descriptors together, and Wake ends a running poll
 * by writing to the pipe. InitDisplay stores the new display in Held, which owns it, and in the
 * shared window state, where GetDisplay finds it under that state's lock; ShutDownDisplay clears
 * both.
 */
#include "platform/ui/Display.h"

#include "platform/sys/MessageBox.h"
#include "platform/ui/MessageDialog.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/ui/HeadlessDisplay.h"
#include "platform/ui/Message.h"
#include "platform/ui/WinState.h"

using namespace vkui;

#ifdef VK_UI_X11
std::unique_ptr<CDisplay> MakeX11Display();
#endif

CDisplay::CDisplay() {
  if (::pipe(m_wake) == 0) {
    // Non-blocking, so that draining the pipe in Wait ends when it is empty; close-on-exec keeps
    // it out of started programs.
    for (int fd : m_wake) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  } else {
    // Wake then does nothing, and poll skips a negative descriptor.
    m_wake[0] = m_wake[1] = -1;
  }
}

CDisplay::~CDisplay() {
  for (int fd : m_wake) {
    if (fd >= 0) ::close(fd);
  }
}

void CDisplay::Wake() {
  std::lock_guard<std::mutex> g(m_lock);
  // One byte is enough until Wait drains the pipe, so many wakes cannot fill it.
  if (m_woken || m_wake[1] < 0) return;
  m_woken = true;
  char b = 1;
  (void)!::write(m_wake[1], &b, 1);
}

bool CDisplay::RegisterFd(int fd, short events, FdCallback cb, void* context) {
  if (fd < 0 || !cb) return false;
  {
    std::lock_guard<std::mutex> g(m_lock);
    // Registering a descriptor again replaces its watch.
    m_fds[fd] = Watch{events, cb, context};
  }
  Wake();  // the running poll takes the new descriptor
  return true;
}

void CDisplay::UnregisterFd(int fd) {
  std::lock_guard<std::mutex> g(m_lock);
  m_fds.erase(fd);
}

void CDisplay::Wait(int timeoutMs) {
  // Events already read from the connection would not make poll return, so they are handled first.
  if (EventsQueued()) {
    ProcessEvents();
    return;
  }
  std::vector<pollfd> fds;
  std::vector<Watch> watches;
  fds.push_back(pollfd{m_wake[0], POLLIN, 0});
  int conn = ConnectionFd();
  if (conn >= 0) fds.push_back(pollfd{conn, POLLIN, 0});
  size_t firstWatch = fds.size();
  {
    // Copied so that the lock is free during the poll and the callbacks, which may register or
    // unregister descriptors themselves.
    std::lock_guard<std::mutex> g(m_lock);
    for (auto& [fd, w] : m_fds) {
      fds.push_back(pollfd{fd, w.events, 0});
      watches.push_back(w);
    }
  }
  int n = ::poll(fds.data(), fds.size(), timeoutMs);
  if (n <= 0) return;  // timeout, or a signal: the caller looks again
  if (fds[0].revents) {
    char buf[64];
    while (::read(m_wake[0], buf, sizeof buf) > 0) {}
    std::lock_guard<std::mutex> g(m_lock);
    m_woken = false;
  }
  // Entry 1 is the connection only when there is one; otherwise it is the first watch, if any.
  if (conn >= 0 && fds[1].revents) ProcessEvents();
  for (size_t i = firstWatch; i < fds.size(); ++i) {
    if (fds[i].revents) watches[i - firstWatch].cb(fds[i].fd, fds[i].revents, watches[i - firstWatch].context);
  }
}

namespace {
std::unique_ptr<CDisplay>& Held() {
  static auto* d = new std::unique_ptr<CDisplay>;
  return *d;
}
}  // namespace

CDisplay* GetDisplay() {
  std::lock_guard<std::mutex> lk(S().m);
  return S().display;
}

CDisplay* InitDisplay(DisplayKind kind) {
  SetMessageBoxShow(&AfxShowMessageDialog);  // boxes become dialogs where they can show
  if (kind == DisplayKind::kAuto) {
    const char* env = std::getenv("VK_DISPLAY");
    const char* x = std::getenv("DISPLAY");
    bool headless = env && std::strcmp(env, "headless") == 0;
    kind = (!headless && x && *x) ? DisplayKind::kX11 : DisplayKind::kHeadless;
  }
  std::unique_ptr<CDisplay> d;
#ifdef VK_UI_X11
  if (kind == DisplayKind::kX11) d = MakeX11Display();
#endif
  // Also the way out when X11 is not built in or gave no display.
  if (!d) d = std::make_unique<CHeadlessDisplay>();
  // Declared before the lock guard, so the previous display is destroyed after the lock is
  // released.
  std::unique_ptr<CDisplay> old;
  std::lock_guard<std::mutex> lk(S().m);
  old = std::move(Held());
  Held() = std::move(d);
  S().display = Held().get();
  S().displayThread = GetCurrentThreadId();
  return S().display;
}

void ShutDownDisplay() {
  SetMessageBoxShow(nullptr);
  std::unique_ptr<CDisplay> old;
  std::lock_guard<std::mutex> lk(S().m);
  // What the ended session left in its thread's queue is not the next one's: a quit
  // request (its main window closed) would otherwise come before every later input,
  // so a display opened afterwards in the same process never saw a click or a key.
  if (ThreadQueue* q = QueueOf(S().displayThread)) {
    // Only the quit request, input, waiting characters and click memory go; the rest of the queue
    // stays.
    q->quit = false;
    q->input.clear();
    q->keyChars.clear();
    q->clickHwnd = nullptr;
  }
  old = std::move(Held());
  S().display = nullptr;
  S().displayThread = 0;
}

bool SetClipboardText(const char* text) {
  CDisplay* d = GetDisplay();
  if (!d) return false;
  d->SetClipboardText(text ? text : "");
  return true;
}

CString GetClipboardText() {
  CDisplay* d = GetDisplay();
  return d ? d->GetClipboardText() : CString();
}
