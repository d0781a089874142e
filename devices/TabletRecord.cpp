// The key test's record analysis; see TabletRecord.h.
#include "devices/TabletRecord.h"

#include <algorithm>
#include <string>

bool operator==(const TabletRecordLayout& a, const TabletRecordLayout& b) {
  return a.length == b.length && a.xStart == b.xStart && a.xEnd == b.xEnd && a.yStart == b.yStart &&
         a.yEnd == b.yEnd && a.keyStart == b.keyStart && a.keyEnd == b.keyEnd && a.x == b.x && a.y == b.y &&
         a.key == b.key;
}

std::ostream& operator<<(std::ostream& os, const TabletRecordLayout& r) {
  return os << "{length " << r.length << ", x " << r.xStart << ".." << r.xEnd << " \"" << r.x.GetString() << "\", y "
            << r.yStart << ".." << r.yEnd << " \"" << r.y.GetString() << "\", key " << r.keyStart << ".." << r.keyEnd
            << " \"" << r.key.GetString() << "\"}";
}

namespace {

bool IsFieldChar(uint8_t c) {
  return c == '+' || c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

// Walks the record once; a separator opens the first field that has no text yet. For "12,34,5" and
// a terminator (length 8) x is -1..1, y 2..4 and key 5..6.
TabletRecordLayout AnalyseTabletRecord(const uint8_t* record, int length) {
  TabletRecordLayout out;
  length = std::clamp(length, 0, kMaxTabletRecord);
  out.length = length;
  CString* text[3] = {&out.x, &out.y, &out.key};
  int* start[3] = {&out.xStart, &out.yStart, &out.keyStart};
  int* end[3] = {&out.xEnd, &out.yEnd, &out.keyEnd};
  int current = 0;  // x; 3 once the key field is complete
  // Lengths 0 and 1 leave nothing to look at, so all positions stay -1.
  for (int pos = 0; pos <= length - 2; ++pos) {
    const uint8_t c = record[pos];
    if (IsFieldChar(c)) {
      if (current < 3) {
        // The end counts on past kFieldRoom, so a long field has its true end position but only
        // its first 31 characters as text.
        if (text[current]->GetLength() < TabletRecordLayout::kFieldRoom) *text[current] += static_cast<char>(c);
        ++*end[current];
      }
      continue;
    }
    // In a run of separators the field just opened is still empty and is opened again, so its
    // start ends up at the last of them: for "1,,2" yStart is 2.
    int next = 0;
    while (next < 3 && !text[next]->IsEmpty()) ++next;
    if (next == 3) break;  // all three fields found: the rest is ignored
    current = next;
    *start[current] = pos;
    *end[current] = pos;
  }
  return out;
}

CString ShowTabletRecord(const uint8_t* record, int length) {
  length = std::clamp(length, 0, kMaxTabletRecord);
  std::string shown;
  for (int pos = 0; pos < length; ++pos) {
    uint8_t c = record[pos];
    if (pos < length - 1) {
      // A zero would end the text early wherever it is read as a C string.
      shown += c == 0 ? ' ' : static_cast<char>(c);
    } else {
      shown += (c < 33 || c == 127) ? '#' : static_cast<char>(c);
    }
  }
  return CString(shown.c_str(), static_cast<int>(shown.size()));
}
