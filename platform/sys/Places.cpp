// The desktop's places; see Places.h.
#include "platform/sys/Places.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

constexpr size_t kMaxFileBytes = 1 << 20;  // a user-dirs file or mount table read at most

std::string ReadText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text;
  char buffer[4096];
  while (in && text.size() < kMaxFileBytes) {
    in.read(buffer, sizeof buffer);
    // The last read is usually short and sets the stream's end flag, yet gcount() still tells how
    // many bytes it brought, so they are kept before the loop test ends the loop.
    text.append(buffer, static_cast<size_t>(in.gcount()));
  }
  return text;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string Trimmed(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string LastName(const std::string& path) {
  const size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool StartsWith(const std::string& text, const char* head) { return text.compare(0, std::string(head).size(), head) == 0; }

}  // namespace

std::vector<std::string> ParseUserDirs(const std::string& text, const std::string& home) {
  std::vector<std::string> out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] == '#') continue;
    if (line.compare(at, 4, "XDG_") != 0) continue;
    const size_t eq = line.find('=', at);
    // The name needs at least the eight bytes of "XDG_" and "_DIR" together. In "XDG_DIR=" the '='
    // stands at 7, and without this test the one underscore would serve both parts.
    if (eq == std::string::npos || eq < at + 8 || line.compare(eq - 4, 4, "_DIR") != 0) continue;
    if (eq + 1 >= line.size() || line[eq + 1] != '"') continue;
    std::string value;
    bool closed = false;
    for (size_t i = eq + 2; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '\\' && i + 1 < line.size()) {
        // The escaped byte is taken as it stands and cannot end the value: "a\"b" gives a"b.
        value += line[++i];
      } else if (c == '"') {
        closed = true;
        break;
      } else {
        value += c;
      }
    }
    if (!closed) continue;
    std::string path;
    if (StartsWith(value, "$HOME/")) {
      if (home.empty()) continue;
      // substr(5) drops "$HOME" but keeps the slash: with home "/home/u/" the value
      // "$HOME/Desktop/" becomes "/home/u/Desktop/", and the trim below takes the last slash.
      path = Trimmed(home) + value.substr(5);
    } else if (StartsWith(value, "/")) {
      path = value;
    } else {
      continue;  // "$HOME" alone, or a relative value
    }
    path = Trimmed(path);
    // "$HOME/" passes the prefix test above and becomes the home folder only after trimming, so it
    // is caught here.
    if (path == Trimmed(home) || path.empty()) continue;
    out.push_back(path);
  }
  return out;
}

std::vector<std::string> ParseVolumeMounts(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, point;
    if (!(fields >> device >> point)) continue;
    std::string path;
    for (size_t i = 0; i < point.size(); ++i) {
      // An octal escape of three digits stands for one byte (\040 a blank).
      if (point[i] == '\\' && i + 3 < point.size() && point[i + 1] >= '0' && point[i + 1] <= '3' &&
          point[i + 2] >= '0' && point[i + 2] <= '7' && point[i + 3] >= '0' && point[i + 3] <= '7') {
        // The first digit is held to 3, so the largest escape, \377, is 255 and fits a byte. \040
        // gives 0 * 64 + 4 * 8 + 0 = 32, a blank. Decoding comes after the split into fields, so
        // that blank cannot part the path.
        path += static_cast<char>((point[i + 1] - '0') * 64 + (point[i + 2] - '0') * 8 + (point[i + 3] - '0'));
        i += 3;
      } else {
        path += point[i];
      }
    }
    path = Trimmed(path);
    const bool volume = StartsWith(path, "/media/") || StartsWith(path, "/run/media/") || StartsWith(path, "/mnt/");
    if (!volume || path.find("/../") != std::string::npos) continue;
    bool seen = false;
    for (const std::string& p : out) seen = seen || p == path;
    if (!seen) out.push_back(path);
  }
  return out;
}

std::vector<Place> DesktopPlaces(const std::string& homeLabel, const std::string& rootLabel) {
  std::vector<Place> out;
  // The first label given to a path stays: with HOME set to "/", the root is shown under
  // `homeLabel` and the last add() below does nothing.
  auto add = [&out](const std::string& label, const std::string& path) {
    for (const Place& p : out)
      if (p.path == path) return;
    if (IsFolder(path)) out.push_back({label, path});
  };
  const char* homeEnv = std::getenv("HOME");
  const std::string home = homeEnv != nullptr ? Trimmed(homeEnv) : std::string();
  if (!home.empty()) {
    add(homeLabel, home);
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored in favour of ~/.config. When the file cannot be read
    // the text is empty, and no user folders are added.
    const std::string dirs = (config != nullptr && config[0] == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    for (const std::string& path : ParseUserDirs(ReadText(dirs.c_str()), home)) add(LastName(path), path);
  }
  for (const std::string& path : ParseVolumeMounts(ReadText("/proc/self/mounts"))) add(LastName(path), path);
  add(rootLabel, "/");
  return out;
}
