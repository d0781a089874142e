// The job file names and the oldest job of a folder.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "programs/lorn/LornView.h"

namespace {

CString FormatLocal(time_t seconds) {
  struct tm t {};
  if (localtime_r(&seconds, &t) == nullptr) return CString();
  CString out;
  out.Format("%d-%d-%d %d:%d:%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return out;
}

bool EndsWithPlt(const std::string& name) {
  if (name.size() < 4) return false;
  const std::string tail = name.substr(name.size() - 4);
  return tail[0] == '.' && (tail[1] | 0x20) == 'p' && (tail[2] | 0x20) == 'l' && (tail[3] | 0x20) == 't';
}

}  // namespace

CString CLornView::JobNameOf(const char* fileName) {
  const std::string s = fileName != nullptr ? fileName : "";
  const size_t open = s.find('[');
  if (open == std::string::npos) return kFallbackName;
  int depth = 1;
  for (size_t i = open + 1; i < s.size(); ++i) {
    if (s[i] == '[') ++depth;
    else if (s[i] == ']' && --depth == 0) return CString(s.substr(open + 1, i - open - 1).c_str());
  }
  return kFallbackName;
}

CString CLornView::SenderOf(const char* fileName) {
  const std::string s = fileName != nullptr ? fileName : "";
  const size_t close = s.rfind(']');
  if (close == std::string::npos) return kFallbackName;
  int depth = 1;
  for (size_t i = close; i-- > 0;) {
    if (s[i] == ']') ++depth;
    else if (s[i] == '[' && --depth == 0) return CString(s.substr(i + 1, close - i - 1).c_str());
  }
  return CString(s.substr(0, close).c_str());
}

CString CLornView::JobTimeOf(const char* fileName, time_t now) {
  const std::string s = fileName != nullptr ? fileName : "";
  const size_t close = s.rfind(']');
  if (close == std::string::npos) return FormatLocal(now);
  std::string tail = s.substr(close + 1);
  const size_t underscore = tail.find('_');
  if (underscore != std::string::npos && underscore != 0) tail.resize(underscore);
  if (tail.empty()) return FormatLocal(now);
  // The leading decimal number; none reads as 0, as a plain conversion gives.
  long long seconds = 0;
  for (char c : tail) {
    if (c < '0' || c > '9') break;
    seconds = seconds * 10 + (c - '0');
    if (seconds > 253402300799LL) break;  // beyond the year 9999: no date to show
  }
  return FormatLocal(static_cast<time_t>(seconds));
}

CString CLornView::BuildJobFileName(const char* jobName, const char* sender, const char* dateTime) {
  const std::string s = dateTime != nullptr ? dateTime : "";
  long long numbers[6] = {};
  int found = 0;
  size_t i = 0;
  while (i < s.size() && found < 6) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '-' || s[i] == ':')) ++i;
    if (i >= s.size()) break;
    size_t end = i;
    while (end < s.size() && s[end] != ' ' && s[end] != '-' && s[end] != ':') ++end;
    numbers[found++] = std::atoll(s.substr(i, end - i).c_str());
    i = end;
  }
  if (found < 6) return CString();
  struct tm t {};
  t.tm_year = static_cast<int>(numbers[0] - 1900);
  t.tm_mon = static_cast<int>(numbers[1] - 1);
  t.tm_mday = static_cast<int>(numbers[2]);
  t.tm_hour = static_cast<int>(numbers[3]);
  t.tm_min = static_cast<int>(numbers[4]);
  t.tm_sec = static_cast<int>(numbers[5]);
  t.tm_isdst = -1;  // as the local-time conversion that made the text
  const time_t seconds = mktime(&t);
  CString out;
  out.Format("[%s][%s]%lld.plt", jobName != nullptr ? jobName : "", sender != nullptr ? sender : "",
             static_cast<long long>(seconds));
  return out;
}

CString CLornView::FindOldestJob(const char* folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (folder == nullptr || *folder == '\0' || !fs::is_directory(folder, ec)) return CString();
  std::string best;
  long long bestTime = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!EndsWithPlt(name) || !it->is_regular_file(ec)) continue;
    struct stat st {};
    if (::stat(it->path().c_str(), &st) != 0) continue;
    const long long when = static_cast<long long>(st.st_mtime);
    // Equal seconds go by name: a folder's listing order is arbitrary here.
    if (best.empty() || when < bestTime || (when == bestTime && name < fs::path(best).filename().string())) {
      best = it->path().string();
      bestTime = when;
    }
  }
  return CString(best.c_str());
}
