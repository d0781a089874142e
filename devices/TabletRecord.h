// The key test's analysis of one record a tablet sent: where the x, y and key numbers
// stand in it (0-based character positions), and the record as the page shows it.
#pragma once
#include <cstdint>
#include <ostream>

#include "platform/core/String.h"

struct TabletRecordLayout {
  static constexpr int kFieldRoom = 31;  // characters a field keeps as text
  int length = 0;
  // Start is the separator before the field (-1 when the record begins with it),
  // end its last character; the pages show start + 1 and end.
  int xStart = -1, xEnd = -1, yStart = -1, yEnd = -1, keyStart = -1, keyEnd = -1;
  CString x, y, key;
};
bool operator==(const TabletRecordLayout& a, const TabletRecordLayout& b);
std::ostream& operator<<(std::ostream& os, const TabletRecordLayout& r);

// Finds the x, y and key fields: "+", "-" and hexadecimal digits are field
// characters, anything else separates; the last byte (the terminator) is not looked
// at. Any bytes are accepted; a length above kMaxTabletRecord counts as that.
inline constexpr int kMaxTabletRecord = 128;
TabletRecordLayout AnalyseTabletRecord(const uint8_t* record, int length);
// The record as the page shows it: zero bytes as spaces and the terminator as "#"
// when it is a control character, a space or DEL.
CString ShowTabletRecord(const uint8_t* record, int length);
