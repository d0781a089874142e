#include "platform/sys/Profile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/String.h"
#include "platform/sys/Files.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A name holding a zero byte ("Ty\0pe") never equals a shorter one ("Ty").
bool SameName(std::string_view a, const char* b) {
  return a.size() == std::strlen(b) && CString(std::string(a)).CompareNoCase(b) == 0;
}

// One line of the file: its text and the line end that followed it ("" on a last
// line without one), so untouched lines are written back byte for byte.
struct Line {
  std::string text;
  std::string end;
};

enum class Kind { kOther, kSection, kKey };

struct Parsed {
  Kind kind = Kind::kOther;
  std::string_view name;
  std::string_view value;
};

Parsed Parse(const std::string& text) {
  Parsed p;
  std::string_view t = Trim(text);
  if (t.empty() || t.front() == ';') return p;
  if (t.front() == '[') {
    size_t close = t.find(']');
    if (close == std::string_view::npos) return p;
    p.kind = Kind::kSection;
    p.name = Trim(t.substr(1, close - 1));
    return p;
  }
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return p;
  p.kind = Kind::kKey;
  p.name = Trim(t.substr(0, eq));
  std::string_view v = Trim(t.substr(eq + 1));
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  p.value = v;
  return p;
}

std::vector<Line> SplitLines(const std::string& data) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start < data.size()) {
    size_t nl = data.find('\n', start);
    if (nl == std::string::npos) {
      lines.push_back({data.substr(start), ""});
      break;
    }
    size_t textEnd = (nl > start && data[nl - 1] == '\r') ? nl - 1 : nl;
    lines.push_back({data.substr(start, textEnd - start), data.substr(textEnd, nl + 1 - textEnd)});
    start = nl + 1;
  }
  return lines;
}

// Where a section and a key of it sit among the lines.
struct Place {
  int section = -1;  // header line, -1 when missing
  int sectionEnd = -1;  // first line after the section
  int key = -1;  // key line, -1 when missing
};

Place Locate(const std::vector<Line>& lines, const char* section, const char* key) {
  Place at;
  const int count = static_cast<int>(lines.size());
  for (int i = 0; i < count; ++i) {
    Parsed p = Parse(lines[i].text);
    if (at.section < 0) {
      if (p.kind == Kind::kSection && SameName(p.name, section)) at.section = i;
      continue;
    }
    if (p.kind == Kind::kSection) {
      at.sectionEnd = i;
      return at;
    }
    if (key && at.key < 0 && p.kind == Kind::kKey && SameName(p.name, key)) at.key = i;
  }
  if (at.section >= 0) at.sectionEnd = count;
  return at;
}

// The file's bytes; false when it cannot be read (errno tells why).
bool ReadFile(const CString& path, std::string& data) {
  data.clear();
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  char buffer[8192];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) data.append(buffer, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// The value when the file, section and key are there.
bool Lookup(const char* section, const char* key, const char* file, std::string& value) {
  if (!section || !key || !file) return false;
  std::string data;
  if (!ReadFile(ResolvePathNoCase(file), data)) return false;
  std::vector<Line> lines = SplitLines(data);
  Place at = Locate(lines, section, key);
  if (at.key < 0) return false;
  value = std::string(Parse(lines[at.key].text).value);
  // The answer is a C string: a zero byte in the file ends it, and the length
  // returned is that of the text the caller sees.
  value.resize(std::strlen(value.c_str()));
  return true;
}

bool HasLineBreak(const char* s) { return s && std::strpbrk(s, "\r\n") != nullptr; }

}  // namespace

DWORD GetPrivateProfileString(const char* section, const char* key, const char* def,
                              char* out, DWORD size, const char* file) {
  if (!out || size == 0) return 0;
  std::string value;
  if (!Lookup(section, key, file, value)) {
    std::string_view d = def ? def : "";
    while (!d.empty() && IsBlank(d.back())) d.remove_suffix(1);
    value = std::string(d);
  }
  size_t n = std::min<size_t>(value.size(), size - 1);
  std::memcpy(out, value.data(), n);
  out[n] = '\0';
  return static_cast<DWORD>(n);
}

BOOL GetPrivateProfileStruct(const char* section, const char* key, void* out, UINT size, const char* file) {
  std::string value;
  if (out == nullptr || !Lookup(section, key, file, value)) return FALSE;
  if (value.size() != 2 * (static_cast<size_t>(size) + 1)) return FALSE;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string bytes(static_cast<size_t>(size) + 1, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int hi = digit(value[2 * i]), lo = digit(value[2 * i + 1]);
    if (hi < 0 || lo < 0) return FALSE;
    bytes[i] = static_cast<char>(hi << 4 | lo);
  }
  unsigned sum = 0;
  for (UINT i = 0; i < size; ++i) sum += static_cast<uint8_t>(bytes[i]);
  if ((sum & 0xFF) != static_cast<uint8_t>(bytes[size])) return FALSE;
  std::memcpy(out, bytes.data(), size);
  return TRUE;
}

UINT GetPrivateProfileInt(const char* section, const char* key, int def, const char* file) {
  std::string value;
  if (!Lookup(section, key, file, value) || value.empty()) return static_cast<UINT>(def);
  size_t i = 0;
  bool negative = false;
  if (value[i] == '+' || value[i] == '-') negative = value[i++] == '-';
  long long n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10 + (value[i] - '0');
    if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) n = -n;
  if (n > INT_MAX) n = INT_MAX;
  return static_cast<UINT>(static_cast<int>(n));
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file) {
  if (!section || !file || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) {
    errno = EINVAL;
    return FALSE;
  }
  const CString path = ResolvePathNoCase(file);
  std::string data;
  if (!ReadFile(path, data)) {
    if (errno != ENOENT) return FALSE;  // an unreadable file is not replaced
    data.clear();
  }
  std::vector<Line> lines = SplitLines(data);
  Place at = Locate(lines, section, key);

  if (!key || !value) {
    int first = !key ? at.section : at.key;
    if (first < 0) return TRUE;  // nothing to delete
    int last = !key ? at.sectionEnd : first + 1;
    lines.erase(lines.begin() + first, lines.begin() + last);
  } else {
    // New lines end as the file's first line does.
    const std::string eol = lines.empty() || lines.front().end.empty() ? "\n" : lines.front().end;
    if (at.key >= 0) {
      // The key keeps its spelling in the file.
      std::string name(Parse(lines[at.key].text).name);
      lines[at.key].text = name + "=" + value;
    } else {
      int pos;
      if (at.section >= 0) {
        // After the section's last line that is not blank, before the blank lines
        // that part it from the next section.
        pos = at.sectionEnd;
        while (pos - 1 > at.section && Trim(lines[pos - 1].text).empty()) --pos;
      } else {
        if (!lines.empty() && lines.back().end.empty()) lines.back().end = eol;
        lines.push_back({std::string("[") + section + "]", eol});
        pos = static_cast<int>(lines.size());
      }
      if (pos > 0 && lines[pos - 1].end.empty()) lines[pos - 1].end = eol;
      lines.insert(lines.begin() + pos, Line{std::string(key) + "=" + value, eol});
    }
  }

  std::string out;
  out.reserve(data.size() + 64);
  for (const Line& l : lines) out += l.text + l.end;
  return WriteFileAtomic(path, out.data(), out.size()) ? TRUE : FALSE;
}
