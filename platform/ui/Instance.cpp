/*
 * Carries requests between processes over Unix stream sockets, one request per connection. Going
 * out, Forward and AskOnce encode a request, list the other sockets with Peers and write to each
 * one that Connect reaches. Coming in, the display calls Serve when the listening socket is
 * readable; Serve decodes the request and either posts the message here or raises a window and
 * answers. g_listen and g_path hold the running state: StartProcessLink sets them once the socket
 * listens, and StopProcessLink clears them.
 */
#include "platform/ui/Instance.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sys/NamedLock.h"
#include "platform/ui/Display.h"
#include "platform/ui/Message.h"
#include "platform/ui/Thread.h"
#include "platform/ui/Window.h"

namespace {

// A request: "VKLK", kind, name length, name, then wParam and lParam (8 bytes each,
// little-endian) for a message. A bring-forward request is answered with one byte.
constexpr char kMagic[4] = {'V', 'K', 'L', 'K'};
constexpr unsigned char kKindMessage = 1;
constexpr unsigned char kKindBringForward = 2;
constexpr int kIoTimeoutMs = 1000;
constexpr const char* kSocketPrefix = "link-";
constexpr const char* kSocketSuffix = ".sock";

int g_listen = -1;
std::string g_path;
// Serve raises this around its post and Forward returns at once while it is set; otherwise two
// linked processes would send one broadcast back and forth without end.
thread_local bool t_fromLink = false;  // posting what the link brought: not passed on again

// wParam and lParam travel only with kKindMessage; a bring-forward request ends after the name.
struct SRequest {
  unsigned char kind = 0;
  std::string name;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

std::string Encode(const SRequest& r) {
  std::string out(kMagic, 4);
  out += static_cast<char>(r.kind);
  out += static_cast<char>(r.name.size());
  out += r.name;
  if (r.kind == kKindMessage) {
    // Widened to 64 bits and sent lowest byte first, so the layout does not depend on the sender's
    // word size: 0x1234 goes out as 34 12 and six zero bytes.
    const uint64_t words[2] = {static_cast<uint64_t>(r.wParam), static_cast<uint64_t>(r.lParam)};
    for (uint64_t w : words)
      for (int i = 0; i < 8; ++i) out += static_cast<char>((w >> (8 * i)) & 0xFF);
  }
  return out;
}

// Reads exactly n bytes, giving up after the timeout the socket carries.
bool ReadAll(int fd, void* buf, size_t n) {
  auto* p = static_cast<char*>(buf);
  while (n > 0) {
    ssize_t got = ::recv(fd, p, n, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // MSG_NOSIGNAL turns a peer that has closed its end into an error return instead of a SIGPIPE
    // that would end the process.
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool Decode(int fd, SRequest* r) {
  unsigned char head[6];
  // The six bytes are the four of the magic, the kind and the name length; the length is read as
  // unsigned, so names up to 255 bytes survive the char cast in Encode.
  if (!ReadAll(fd, head, sizeof head) || std::memcmp(head, kMagic, 4) != 0) return false;
  r->kind = head[4];
  const size_t len = head[5];
  if ((r->kind != kKindMessage && r->kind != kKindBringForward) || len == 0) return false;
  r->name.assign(len, '\0');
  if (!ReadAll(fd, r->name.data(), len)) return false;
  // The name is used as a C string later, so a zero byte inside it would silently shorten it.
  if (r->name.find('\0') != std::string::npos) return false;
  if (r->kind == kKindMessage) {
    unsigned char words[16];
    if (!ReadAll(fd, words, sizeof words)) return false;
    uint64_t w = 0, l = 0;
    // Rebuilds both words from the highest byte down: bytes 34 12 followed by zeros give 0x1234
    // again.
    for (int i = 7; i >= 0; --i) {
      w = (w << 8) | words[i];
      l = (l << 8) | words[8 + i];
    }
    r->wParam = static_cast<WPARAM>(w);
    r->lParam = static_cast<LPARAM>(l);
  }
  return true;
}

void SetTimeouts(int fd) {
  // Splits milliseconds into seconds and microseconds: 1000 gives 1 s and 0 us, 1500 would give 1
  // s and 500000 us.
  timeval tv{kIoTimeoutMs / 1000, (kIoTimeoutMs % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool SameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

bool Address(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  // A path as long as sun_path is refused too, because the zeroed byte after the copy has to
  // remain as the terminator.
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size());
  return true;
}

// The window carrying the property, restored and brought forward with the last popup
// it owns that is shown.
bool BringForward(const std::string& property) {
  struct SFind {
    const char* name;
    HWND found;
  } find{property.c_str(), nullptr};
  ::EnumWindows(
      [](HWND h, LPARAM p) {
        auto* f = reinterpret_cast<SFind*>(p);
        // Returning true goes on to the next window; the first one with the property ends the
        // search.
        if (::GetProp(h, f->name) == nullptr) return true;
        f->found = h;
        return false;
      },
      reinterpret_cast<LPARAM>(&find));
  if (!find.found) return false;
  ::ShowWindow(find.found, SW_RESTORE);
  ::SetForegroundWindow(find.found);
  struct SPopup {
    HWND owner;
    HWND popup;
  } popup{find.found, nullptr};
  ::EnumWindows(
      [](HWND h, LPARAM p) {
        auto* f = reinterpret_cast<SPopup*>(p);
        if (::GetWindow(h, GW_OWNER) != f->owner || !::IsWindowVisible(h)) return true;
        f->popup = h;
        return false;
      },
      reinterpret_cast<LPARAM>(&popup));
  // Raised after its owner, so that the popup ends up as the foreground window.
  if (popup.popup) ::SetForegroundWindow(popup.popup);
  return true;
}

void Serve(int fd, short, void*) {
  // The accepted socket does not inherit the listener's non-blocking mode on Linux, so the reads
  // below wait, bounded by SetTimeouts. The listener itself is non-blocking, so accept returns at
  // once if the caller has already gone.
  int c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
  if (c < 0) return;
  SetTimeouts(c);
  SRequest r;
  if (SameUser(c) && Decode(c, &r)) {
    if (r.kind == kKindMessage) {
      // Message numbers differ between processes, so the name is turned into this process's own
      // number before posting.
      const UINT msg = RegisterWindowMessage(r.name.c_str());
      if (msg != 0) {
        t_fromLink = true;
        ::PostMessage(HWND_BROADCAST, msg, r.wParam, r.lParam);
        t_fromLink = false;
      }
    } else {
      const char answer = BringForward(r.name) ? '1' : '0';
      WriteAll(c, std::string(1, answer));
    }
  }
  ::close(c);
}

// The sockets of the other linked processes.
std::vector<std::string> Peers() {
  std::vector<std::string> out;
  const std::string folder = UserRuntimeFolder();
  if (folder.empty()) return out;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return out;
  const std::string own = std::string(kSocketPrefix) + std::to_string(::getpid()) + kSocketSuffix;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    // The length test comes before the subtraction in the suffix comparison, which would wrap
    // round for a name shorter than the suffix. For process 1234 the accepted form is
    // link-1234.sock.
    if (name.rfind(kSocketPrefix, 0) != 0 || name.size() <= std::strlen(kSocketSuffix) ||
        name.compare(name.size() - std::strlen(kSocketSuffix), std::string::npos, kSocketSuffix) != 0 || name == own)
      continue;
    out.push_back(folder + "/" + name);
  }
  ::closedir(d);
  return out;
}

// A connection to a peer; -1 when it does not answer (a socket nobody listens on any
// more is removed: its process has ended).
int Connect(const std::string& path) {
  sockaddr_un addr;
  if (!Address(path, &addr)) return -1;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  SetTimeouts(fd);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    // errno is read before close, which may change it. Only a refused connection removes the file;
    // a timeout or another error leaves it.
    if (errno == ECONNREFUSED) ::unlink(path.c_str());
    ::close(fd);
    return -1;
  }
  if (!SameUser(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void Forward(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (t_fromLink) return;
  SRequest r;
  r.kind = kKindMessage;
  r.name = RegisteredMessageName(msg).Str();
  // Messages without a registered name stay in this process, as another one could not look them
  // up.
  if (r.name.empty() || r.name.size() > static_cast<size_t>(kMaxLinkName)) return;
  r.wParam = wParam;
  r.lParam = lParam;
  const std::string bytes = Encode(r);
  for (const std::string& peer : Peers()) {
    int fd = Connect(peer);
    if (fd < 0) continue;
    WriteAll(fd, bytes);
    ::close(fd);
  }
}

bool AskOnce(const std::string& property) {
  SRequest r;
  r.kind = kKindBringForward;
  r.name = property;
  const std::string bytes = Encode(r);
  for (const std::string& peer : Peers()) {
    int fd = Connect(peer);
    if (fd < 0) continue;
    char answer = 0;
    const bool ok = WriteAll(fd, bytes) && ReadAll(fd, &answer, 1) && answer == '1';
    ::close(fd);
    // The first peer that answers '1' ends the round; a peer that fails or answers '0' is passed
    // over.
    if (ok) return true;
  }
  return false;
}

}  // namespace

bool StartProcessLink() {
  if (g_listen >= 0) return true;
  CDisplay* display = GetDisplay();
  const std::string folder = UserRuntimeFolder();
  if (!display || folder.empty()) return false;
  const std::string path = folder + "/" + kSocketPrefix + std::to_string(::getpid()) + kSocketSuffix;
  sockaddr_un addr;
  if (!Address(path, &addr)) return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  ::unlink(path.c_str());  // left by an ended process that had our number
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return false;
  }
  // Set only after bind and listen have succeeded, so a failed start leaves the link stopped and
  // can be tried again.
  g_listen = fd;
  g_path = path;
  display->RegisterFd(fd, POLLIN, Serve, nullptr);
  SetBroadcastForwarder(Forward);
  return true;
}

void StopProcessLink() {
  if (g_listen < 0) return;
  SetBroadcastForwarder(nullptr);
  // Unregistered before the close, so the display never polls a descriptor number that is closed
  // or reused.
  if (CDisplay* display = GetDisplay()) display->UnregisterFd(g_listen);
  ::close(g_listen);
  ::unlink(g_path.c_str());
  g_listen = -1;
  g_path.clear();
}

bool BringForwardOtherInstance(const char* propertyName, DWORD timeoutMs, DWORD retryMs) {
  if (!propertyName || !*propertyName || std::strlen(propertyName) > static_cast<size_t>(kMaxLinkName)) return false;
  const DWORD start = ::GetTickCount();
  for (;;) {
    if (AskOnce(propertyName)) return true;
    // Checked after asking, so a timeout of 0 still asks once. With 250 and a retry of 100, quick
    // rounds run at about 0, 100, 200 and 300 ms. The unsigned subtraction stays right when the
    // tick count wraps.
    if (::GetTickCount() - start >= timeoutMs) return false;
    ::Sleep(retryMs);
  }
}
