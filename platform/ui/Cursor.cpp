/*
 * Turns cursor text into pairs of 128-byte masks and keeps the resulting forms in one table, keyed
 * by handles that are plain counters rather than pointers. LoadOwnCursor parses the cursor file on
 * its first request with a valid number, enters the forms in the table and then answers from a
 * number map until the file's path changes. CreateCursor enters masks given by the caller in the
 * same table, and GetCursorForm copies a form back out by handle. One mutex guards the table; the
 * public calls take it before they touch anything in it.
 */
#include "platform/ui/Cursor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/ui/DialogTemplate.h"

namespace {

// Limits of the cursor text: a larger file or more cursors is refused as damaged.
constexpr size_t kMaxCursorTextBytes = 1 << 20;
constexpr size_t kMaxCursors = 256;
constexpr int kMaxCursorId = 65535;
// Handles of our own cursors start above every stock number.
constexpr std::uintptr_t kFirstOwnHandle = 0x20000;

struct SLine {
  int number;
  std::string text;
};

// Blank lines are kept, so numbers match the file: "a\n\nb" gives a as 1, an empty 2 and b as 3. A
// trailing '\r' is dropped, so a picture row with CRLF endings still measures 32 characters.
std::vector<SLine> SplitLines(const std::string& text) {
  std::vector<SLine> out;
  size_t start = 0;
  int number = 1;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back({number++, line});
    start = end + 1;
  }
  return out;
}

// A '#' starts a comment only where a word would begin; inside a word it is an ordinary character,
// so "a#b" stays one word.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// A whole decimal number within [lo, hi].
bool Number(const std::string& word, int lo, int hi, int* out) {
  // At most six digits keeps v at 999999 or less, so the sum below cannot overflow an int.
  if (word.empty() || word.size() > 6) return false;
  int v = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return false;
  *out = v;
  return true;
}

// Only sets bits, so the form's masks must start out zeroed. For x = 10, y = 2 the byte is 2 * 4 +
// 1 = 9 and the bit 0x80 >> 2 = 0x20.
void SetPixel(SCursorForm* f, int x, int y, char c) {
  const int byte = y * (kCursorSize / 8) + x / 8;
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
  const bool andBit = c == '.' || c == '~';
  const bool xorBit = c == 'o' || c == '~';
  if (andBit) f->andMask[byte] |= bit;
  if (xorBit) f->xorMask[byte] |= bit;
}

// Returns false so that the parser can report and leave in one statement; a null error is
// accepted.
bool Fail(SCursorError* error, int line, const std::string& message) {
  if (error) {
    error->line = line;
    error->message = message;
  }
  return false;
}

}  // namespace

// The inverse of SetPixel, with the same byte and bit arithmetic; x and y must be 0 to 31.
char CursorPixel(const SCursorForm& f, int x, int y) {
  const int byte = y * (kCursorSize / 8) + x / 8;
  const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
  const bool a = (f.andMask[byte] & bit) != 0;
  const bool x1 = (f.xorMask[byte] & bit) != 0;
  return a ? (x1 ? '~' : '.') : (x1 ? 'o' : '#');
}

// The grammar, line by line ('#' after blanks starts a comment; blank lines are free
// outside a picture):
//   cursor <id> <name>             a new form: its 32 picture rows follow its hot spot
//   cursor <id> <name> inverse <id>  the colours of an earlier form swapped, its hot spot kept
//   hotspot <x> <y>
//   32 rows of 32 characters of ". # o ~"
//   end
bool ParseCursorText(const std::string& text, std::vector<SCursorForm>* out, SCursorError* error) {
  if (error) *error = SCursorError{};
  if (text.size() > kMaxCursorTextBytes) return Fail(error, 0, "larger than 1 MB");
  std::vector<SCursorForm> forms;
  // Holds indexes into forms, not pointers, because forms may move its elements as it grows. Only
  // finished cursors are entered.
  std::map<int, size_t> byId;
  std::unique_ptr<SCursorForm> open;  // the form being read
  bool hasHot = false;
  int rows = 0;
  for (const SLine& l : SplitLines(text)) {
    // Picture rows are taken raw, before the split into words, because '#' is a black pixel here
    // and not a comment. A blank line therefore counts as a row of 0 characters, and an "end" that
    // comes too early is reported as a row of 3.
    if (open && hasHot && rows < kCursorSize) {
      if (l.text.size() != static_cast<size_t>(kCursorSize)) {
        return Fail(error, l.number, "picture row " + std::to_string(rows + 1) + ": " + std::to_string(l.text.size()) +
                                         " characters, 32 expected");
      }
      for (int x = 0; x < kCursorSize; ++x) {
        const char c = l.text[static_cast<size_t>(x)];
        if (c != '.' && c != '#' && c != 'o' && c != '~') {
          return Fail(error, l.number, std::string("picture row ") + std::to_string(rows + 1) + ": '" + c +
                                           "' is none of . # o ~");
        }
        SetPixel(open.get(), x, rows, c);
      }
      ++rows;
      continue;
    }
    const std::vector<std::string> w = Words(l.text);
    if (w.empty()) continue;
    if (w[0] == "cursor") {
      if (open) return Fail(error, l.number, "cursor " + std::to_string(open->id) + " has no end");
      if (w.size() != 3 && !(w.size() == 5 && w[3] == "inverse")) {
        return Fail(error, l.number, "cursor wants <id> <name> [inverse <id>]");
      }
      int id = 0;
      if (!Number(w[1], 1, kMaxCursorId, &id)) return Fail(error, l.number, "cursor id \"" + w[1] + "\" is not 1 to 65535");
      if (byId.count(id)) return Fail(error, l.number, "cursor " + std::to_string(id) + " is given twice");
      if (forms.size() >= kMaxCursors) return Fail(error, l.number, "more than 256 cursors");
      if (w.size() == 5) {
        int of = 0;
        // A cursor's own number is not in byId yet, so an inverse of itself is refused like an
        // unknown one.
        if (!Number(w[4], 1, kMaxCursorId, &of) || !byId.count(of)) {
          return Fail(error, l.number, "inverse of \"" + w[4] + "\": no such cursor before");
        }
        // Works on a copy, so the earlier form keeps its colours. In the swap below, black (AND 0,
        // XOR 0) gets XOR 0 ^ 1 = 1, which is white; where AND is 1 the inverted mask gives 0 and
        // XOR is unchanged.
        SCursorForm f = forms[byId[of]];
        f.id = id;
        f.name = w[2].c_str();
        // Black and white swap; the screen and inverted pixels stay.
        for (int i = 0; i < kCursorMaskBytes; ++i) f.xorMask[i] = static_cast<uint8_t>(f.xorMask[i] ^ ~f.andMask[i]);
        byId[id] = forms.size();
        forms.push_back(f);
        continue;
      }
      // A fresh form has zeroed masks, which SetPixel relies on.
      open = std::make_unique<SCursorForm>();
      open->id = id;
      open->name = w[2].c_str();
      hasHot = false;
      rows = 0;
      continue;
    }
    if (!open) return Fail(error, l.number, "\"" + w[0] + "\" outside a cursor");
    if (w[0] == "hotspot") {
      // Number writes straight into the open form; a bad y after a good x does no harm, since the
      // failure discards the whole text.
      if (w.size() != 3 || !Number(w[1], 0, kCursorSize - 1, &open->hotX) ||
          !Number(w[2], 0, kCursorSize - 1, &open->hotY)) {
        return Fail(error, l.number, "hotspot wants x and y from 0 to 31");
      }
      // From here the next 32 lines are read as the picture.
      hasHot = true;
      continue;
    }
    if (w[0] == "end") {
      if (w.size() != 1) return Fail(error, l.number, "end takes nothing after it");
      if (!hasHot) return Fail(error, l.number, "cursor " + std::to_string(open->id) + " has no hot spot");
      if (rows != kCursorSize) return Fail(error, l.number, "cursor " + std::to_string(open->id) + " has " +
                                                             std::to_string(rows) + " picture rows, 32 expected");
      byId[open->id] = forms.size();
      forms.push_back(*open);
      open.reset();
      continue;
    }
    return Fail(error, l.number, "unknown word \"" + w[0] + "\"");
  }
  if (open) {
    return Fail(error, 0, "cursor " + std::to_string(open->id) + " ends early: " + std::to_string(rows) +
                              " picture rows" + (hasHot ? "" : ", no hot spot"));
  }
  // Reached only when the whole text was good, so on failure the caller's vector is left as it
  // was.
  if (out) *out = std::move(forms);
  return true;
}

namespace {

// Every form is in made, whether loaded or created; byNumber only points resource numbers at the
// loaded ones. next only grows, so the handle of a destroyed cursor is not given out again.
struct SCursorTable {
  std::mutex lock;
  std::map<std::uintptr_t, SCursorForm> made;  // by handle
  std::uintptr_t next = kFirstOwnHandle;
  CString loadedFrom;                // the file the numbered cursors came from
  std::map<int, HCURSOR> byNumber;   // its cursors
};

// Allocated once and not deleted, so the table is still there for calls made while static objects
// are being destroyed.
SCursorTable& Table() {
  static auto* t = new SCursorTable;
  return *t;
}

// The caller must hold t.lock; the mutex is not recursive, so locking again here would hang.
HCURSOR AddLocked(SCursorTable& t, const SCursorForm& form) {
  const std::uintptr_t h = t.next++;
  t.made[h] = form;
  return reinterpret_cast<HCURSOR>(h);
}

}  // namespace

// The address of a static serves as a unique, non-null token.
void* AfxGetInstanceHandle() {
  static char module;
  return &module;
}

CString CursorFilePath() { return AfxGetResourceFolder() + "/Cursor/Cursors.txt"; }

// The pointer carries a number made by MAKEINTRESOURCE and is not read as text; 0 and values above
// 65535 give null.
HCURSOR LoadOwnCursor(const char* name) {
  const auto id = reinterpret_cast<std::uintptr_t>(name);
  if (id == 0 || id > static_cast<std::uintptr_t>(kMaxCursorId)) return nullptr;
  const CString path = CursorFilePath();
  SCursorTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  if (!(t.loadedFrom == path)) {
    // The cursors of another folder: those handed out stay valid, numbers are looked
    // up anew.
    t.byNumber.clear();
    // Noted before the file is read, so a faulty file is parsed and reported once, not at each
    // lookup.
    t.loadedFrom = path;
    std::string text;
    if (std::FILE* f = std::fopen(path, "rb")) {
      char buf[8192];
      size_t got;
      while ((got = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() <= kMaxCursorTextBytes) text.append(buf, got);
      std::fclose(f);
    }
    std::vector<SCursorForm> forms;
    SCursorError error;
    // After a fault forms is still empty, so the numbers of this file are looked up as null.
    if (!ParseCursorText(text, &forms, &error)) {
      std::fprintf(stderr, "%s:%d: %s\n", path.GetString(), error.line, error.message.c_str());
    }
    for (const SCursorForm& f : forms) t.byNumber[f.id] = AddLocked(t, f);
  }
  auto it = t.byNumber.find(static_cast<int>(id));
  return it == t.byNumber.end() ? nullptr : it->second;
}

// Both planes must hold 128 bytes (32 * 32 / 8). They are copied, so the caller may free them
// afterwards.
HCURSOR CreateCursor(void*, int hotX, int hotY, int width, int height, const void* andPlane, const void* xorPlane) {
  if (width != kCursorSize || height != kCursorSize || !andPlane || !xorPlane) return nullptr;
  if (hotX < 0 || hotX >= kCursorSize || hotY < 0 || hotY >= kCursorSize) return nullptr;
  SCursorForm f;
  f.hotX = hotX;
  f.hotY = hotY;
  std::memcpy(f.andMask, andPlane, kCursorMaskBytes);
  std::memcpy(f.xorMask, xorPlane, kCursorMaskBytes);
  SCursorTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  return AddLocked(t, f);
}

bool DestroyCursor(HCURSOR cursor) {
  SCursorTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  for (auto& [n, h] : t.byNumber) {
    if (h == cursor) return true;  // loaded cursors are shared: destroying them does nothing
  }
  // False for a handle that is not in the table, which includes one destroyed before.
  return t.made.erase(reinterpret_cast<std::uintptr_t>(cursor)) == 1;
}

// Copies the form while the lock is held, so the result stays good if the cursor is destroyed
// later. With a null out it only tests whether the handle is known.
bool GetCursorForm(HCURSOR cursor, SCursorForm* out) {
  SCursorTable& t = Table();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.made.find(reinterpret_cast<std::uintptr_t>(cursor));
  if (it == t.made.end()) return false;
  if (out) *out = it->second;
  return true;
}
