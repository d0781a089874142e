// A test-side writer of PA file pairs from their layouts, filled with our own content:
// the fixtures of the store's tests, its fuzz seeds and its benchmark.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/FPoint.h"

struct CPaTestRecord {
  uint8_t entry[64] = {};      // block, offset and length are set by the writer
  std::vector<uint8_t> bytes;  // the record's data run
  int64_t at = -1;             // its data position; -1 behind the one before
};

struct CPaTestPair {
  int16_t version = 100;
  uint8_t header[4076] = {};
  int16_t deleted = 0;
  std::vector<CPaTestRecord> records;
  // Head bytes beyond the counters the writer sets (all of it for `rawHead`).
  bool rawHead = false;
  uint8_t head[64] = {};
};

// The two files' bytes; the head's counters follow from the records unless rawHead.
void WritePaPair(const CPaTestPair& pair, std::vector<uint8_t>& index, std::vector<uint8_t>& data);
bool SavePaPair(const CPaTestPair& pair, const std::string& stem, const char* indexExt = ".pa1",
                const char* dataExt = ".pa2");

// Entries and data runs by kind.
CPaTestRecord PaPoint(float x, float y);
CPaTestRecord PaLine(float x1, float y1, float x2, float y2);
CPaTestRecord PaArc(float cx, float cy, float r, float start, float end);
CPaTestRecord PaPolyline(const std::vector<FPoint>& points);
CPaTestRecord PaCurve(const std::vector<FPoint>& points);
// A text: anchor, height, width, advance, orientation, alignments and its bytes.
CPaTestRecord PaText(FPoint anchor, float height, float width, float advance, int16_t orientation,
                     int16_t hAlign, int16_t vAlign, const std::string& text);
CPaTestRecord PaNotchMark(FPoint p, FPoint q, int16_t kind, int16_t widthCode);
// Sets a 16-bit entry field.
void PaSetEntry(CPaTestRecord& r, int offset, int16_t value);

// A small pair with one record of each kind with data, our own names and colours.
CPaTestPair PaSamplePair();
