/*
 * Builds PA file pairs in memory and saves them. The makers fill a record's entry and append its
 * data run; WritePaPair then lays the runs out in 4096-byte blocks, completes the entries with
 * position and length, and derives the head's counters. SavePaPair writes both results to disk.
 * Because position and length are set last, a test can change a record freely until the pair is
 * written.
 */
#include "convert/tests/PaTestWriter.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {
// Low byte first on any host. The cast to unsigned before the shift keeps negative values exact:
// -2 becomes FE FF.
void Put16(uint8_t* p, int16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}
void PutF(std::vector<uint8_t>& b, float v) {
  const size_t at = b.size();
  b.resize(at + 4);
  std::memcpy(b.data() + at, &v, 4);
}
void Put16(std::vector<uint8_t>& b, int16_t v) {
  const size_t at = b.size();
  b.resize(at + 2);
  Put16(b.data() + at, v);
}
// Starts an entry with its type at 0 and its count at 26. Bytes 28 to 33 stay zero here, as
// WritePaPair fills them.
CPaTestRecord Typed(int16_t type, int16_t count) {
  CPaTestRecord r;
  Put16(r.entry + 0, type);
  Put16(r.entry + 26, count);
  Put16(r.entry + 34, 1);
  return r;
}
// If the file can't be opened the stream is already in a failed state, so the write does nothing
// and the result is false.
bool Save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}
}  // namespace

// A value set at offset 28, 30 or 32 does not last: WritePaPair overwrites those three fields.
void PaSetEntry(CPaTestRecord& r, int offset, int16_t value) { Put16(r.entry + offset, value); }

void WritePaPair(const CPaTestPair& pair, std::vector<uint8_t>& index, std::vector<uint8_t>& data) {
  const int count = static_cast<int>(pair.records.size());
  // Records start at the second block; the first holds the version and the header.
  int64_t next = 4096;
  int64_t dataEnd = 4096;
  std::vector<int64_t> at(pair.records.size());
  for (size_t i = 0; i < pair.records.size(); ++i) {
    // A record with its own position also moves those after it, which follow its end. dataEnd
    // keeps the largest end, so a record placed further back does not shorten the file.
    at[i] = pair.records[i].at >= 0 ? pair.records[i].at : next;
    next = at[i] + static_cast<int64_t>(pair.records[i].bytes.size());
    dataEnd = std::max(dataEnd, next);
  }
  // One entry more than there are records, since the head takes the first 64 bytes: ten records
  // end at 11 * 64 = 704.
  const int64_t entriesEnd = static_cast<int64_t>(count + 1) * 64;
  // Rounds up to whole blocks and adds another when the end falls exactly on a boundary: 704 gives
  // 4096 bytes, 4096 gives 8192.
  index.assign(static_cast<size_t>((entriesEnd / 4096 + 1) * 4096), 0);
  data.assign(static_cast<size_t>((dataEnd / 4096 + 1) * 4096), 0);
  uint8_t* head = index.data();
  // Copied before the counters, so that they replace the caller's bytes; with rawHead the bytes
  // stay as given.
  std::memcpy(head, pair.head, 64);
  if (!pair.rawHead) {
    Put16(head + 0, pair.version);
    Put16(head + 18, static_cast<int16_t>(count));
    Put16(head + 20, pair.deleted);
    Put16(head + 54, static_cast<int16_t>(entriesEnd / 4096));
    Put16(head + 56, static_cast<int16_t>(entriesEnd % 4096));
    // Positions are split into block and offset to fit 16 bits. Ten lines of 16 bytes end at 4256,
    // stored as 1 and 160.
    Put16(head + 58, static_cast<int16_t>(dataEnd / 4096));
    Put16(head + 60, static_cast<int16_t>(dataEnd % 4096));
  }
  for (int n = 1; n <= count; ++n) {
    const CPaTestRecord& r = pair.records[static_cast<size_t>(n - 1)];
    uint8_t* e = index.data() + static_cast<size_t>(n) * 64;
    std::memcpy(e, r.entry, 64);
    const int64_t p = at[static_cast<size_t>(n - 1)];
    Put16(e + 28, static_cast<int16_t>(r.bytes.size()));
    Put16(e + 30, static_cast<int16_t>(p / 4096));
    Put16(e + 32, static_cast<int16_t>(p % 4096));
    std::copy(r.bytes.begin(), r.bytes.end(), data.begin() + p);
  }
  // Written after the records, so these bytes win over a record placed in the first block. The
  // header fills it exactly: 20 + 4076 = 4096.
  Put16(data.data(), pair.version);
  std::memcpy(data.data() + 20, pair.header, 4076);
}

// The data file is not written when the index file fails.
bool SavePaPair(const CPaTestPair& pair, const std::string& stem, const char* indexExt, const char* dataExt) {
  std::vector<uint8_t> index, data;
  WritePaPair(pair, index, data);
  return Save(stem + indexExt, index) && Save(stem + dataExt, data);
}

CPaTestRecord PaPoint(float x, float y) {
  CPaTestRecord r = Typed(1, 1);
  PutF(r.bytes, x);
  PutF(r.bytes, y);
  return r;
}

CPaTestRecord PaLine(float x1, float y1, float x2, float y2) {
  CPaTestRecord r = Typed(2, 2);
  for (float v : {x1, y1, x2, y2}) PutF(r.bytes, v);
  return r;
}

CPaTestRecord PaArc(float cx, float cy, float rad, float start, float end) {
  CPaTestRecord r = Typed(3, 0);
  for (float v : {cx, cy, rad, start, end}) PutF(r.bytes, v);
  return r;
}

CPaTestRecord PaPolyline(const std::vector<FPoint>& points) {
  CPaTestRecord r = Typed(8, static_cast<int16_t>(points.size()));
  for (const FPoint& p : points) {
    PutF(r.bytes, p.x);
    PutF(r.bytes, p.y);
  }
  return r;
}

// The count stays the number of points, without the trim cell: four points give count 4 and 32 + 8
// = 40 bytes.
CPaTestRecord PaCurve(const std::vector<FPoint>& points) {
  CPaTestRecord r = PaPolyline(points);
  Put16(r.entry, 7);
  PutF(r.bytes, 0);  // the trim cell: the whole curve
  PutF(r.bytes, 0);
  return r;
}

// Nine floats and five 16-bit values make 46 bytes before the text, so "ABC" gives a run of 49.
// The text has no terminator; its length stands just before it.
CPaTestRecord PaText(FPoint anchor, float height, float width, float advance, int16_t orientation,
                     int16_t hAlign, int16_t vAlign, const std::string& text) {
  CPaTestRecord r = Typed(32, 0);
  for (float v : {anchor.x, anchor.y, height, width, advance, height * 1.5f, 0.0f, 0.0f, 0.0f}) PutF(r.bytes, v);
  Put16(r.bytes, orientation);
  Put16(r.bytes, 0);
  Put16(r.bytes, hAlign);
  Put16(r.bytes, vAlign);
  Put16(r.bytes, static_cast<int16_t>(text.size()));
  r.bytes.insert(r.bytes.end(), text.begin(), text.end());
  return r;
}

CPaTestRecord PaNotchMark(FPoint p, FPoint q, int16_t kind, int16_t widthCode) {
  CPaTestRecord r = Typed(37, 0);
  for (float v : {p.x, p.y, q.x, q.y, 0.0f}) PutF(r.bytes, v);  // the fifth: the 32-bit 0
  Put16(r.bytes, kind);
  Put16(r.bytes, widthCode);
  PutF(r.bytes, 0.5f);
  PutF(r.bytes, 0.3f);
  return r;
}

CPaTestPair PaSamplePair() {
  CPaTestPair pair;
  Put16(pair.header + 96, 3);  // base size 3
  const char* names[] = {"XS", "S", "M", "L", "XL"};
  // strncpy fills the rest of each 10-byte name with zeros.
  for (int k = 0; k < 5; ++k) std::strncpy(reinterpret_cast<char*>(pair.header + 246 + 10 * k), names[k], 10);
  for (int k = 0; k < 20; ++k) {
    // Twenty different values, from 0x102030 up to 0x14283C0.
    const uint32_t colour = 0x102030u * static_cast<uint32_t>(k + 1);
    std::memcpy(pair.header + 1024 + 80 + 4 * k, &colour, 4);
  }
  // Copies no terminator; the zeroed header supplies it.
  std::memcpy(pair.header + 70, "Sample", 6);
  pair.records.push_back(PaPoint(1, 2));
  pair.records.push_back(PaLine(0, 0, 10, 5));
  pair.records.push_back(PaArc(5, 5, 2, 0, 90));
  pair.records.push_back(PaPolyline({{0, 0}, {4, 0}, {4, 3}}));
  pair.records.push_back(PaCurve({{0, 0}, {2, 3}, {5, 3}, {7, 0}}));
  pair.records.push_back(PaText({10, 20}, 2, 1, 1.2f, 0, 1, 1, "ABC"));
  pair.records.push_back(PaNotchMark({3, 3}, {3, 4}, 10, 2));
  CPaTestRecord attr = Typed(36, 0);
  // Each byte holds its own index, so a shifted or cut run shows in a comparison.
  for (int i = 0; i < 148; ++i) attr.bytes.push_back(static_cast<uint8_t>(i));
  pair.records.push_back(attr);
  return pair;
}
