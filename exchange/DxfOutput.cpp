// The in-memory DXF text and its save.
#include "exchange/DxfOutput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/ByteSpan.h"
#include "base/FileStream.h"

namespace {

constexpr int kMaxDecimals = 17;

// Room for any double in fixed notation: 309 digits before the point, the sign, the
// point and the decimals.
constexpr size_t kFixedRoom = 330;

constexpr int kShortDecimals = 9;
// The places of the exports' coordinates, by far the most numbers written.
constexpr int kCoordinatePlaces = 4;
constexpr double kPowers[kShortDecimals + 1] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// The digits of 0 to 99 in pairs.
struct DigitPairs {
  char text[200] = {};
  constexpr DigitPairs() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = char('0' + i / 10);
      text[2 * i + 1] = char('0' + i % 10);
    }
  }
};
constexpr DigitPairs kDigitPairs;

// The two lowest digits of `units` put before `first`, and those digits taken off.
template <class Unsigned>
char* PutPair(char* first, Unsigned& units) {
  first -= 2;
  std::memcpy(first, kDigitPairs.text + 2 * (units % 100), 2);
  units /= 100;
  return first;
}

// `units` of the last of `decimals` places put before `first`, lowest digits first,
// two at a time: the decimals, the point, the whole part (at least "0").
template <class Unsigned>
char* PutFixedDigits(char* first, Unsigned units, int decimals) {
  int d = decimals;
  for (; d >= 2; d -= 2) first = PutPair(first, units);
  if (d == 1) {
    *--first = char('0' + units % 10);
    units /= 10;
  }
  if (decimals > 0) *--first = '.';
  while (units >= 100) first = PutPair(first, units);
  if (units >= 10)
    first = PutPair(first, units);
  else
    *--first = char('0' + units);
  return first;
}

// One or two digits of `n` (below 100) at `at`; past them.
char* PutSmall(char* at, uint32_t n) {
  if (n < 10) {
    *at = char('0' + n);
    return at + 1;
  }
  std::memcpy(at, kDigitPairs.text + 2 * n, 2);
  return at + 2;
}

// Four digits of `n` (below 10,000) at `at`; past them.
char* PutFour(char* at, uint32_t n) {
  std::memcpy(at, kDigitPairs.text + 2 * (n / 100), 2);
  std::memcpy(at + 2, kDigitPairs.text + 2 * (n % 100), 2);
  return at + 4;
}

// A coordinate's `units` of the fourth place, whole part up to 429,496, written
// forward with no leading zeros: the count of its digits is known from its size.
size_t WriteFourPlaces(char* out, uint32_t units, bool negative) {
  char* at = out;
  if (negative) *at++ = '-';
  const uint32_t whole = units / 10000, fraction = units % 10000;
  if (whole < 100) {
    at = PutSmall(at, whole);
  } else if (whole < 10000) {
    at = PutSmall(at, whole / 100);
    std::memcpy(at, kDigitPairs.text + 2 * (whole % 100), 2);
    at += 2;
  } else {
    at = PutFour(PutSmall(at, whole / 10000), whole % 10000);
  }
  *at++ = '.';
  at = PutFour(at, fraction);
  return size_t(at - out);
}

// A height's or angle's `units` of the second place written forward with no leading
// zeros.
size_t WriteTwoPlaces(char* out, uint32_t units, bool negative) {
  char* at = out;
  if (negative) *at++ = '-';
  uint32_t whole = units / 100;
  const uint32_t fraction = units % 100;
  if (whole < 100) {
    at = PutSmall(at, whole);
  } else {
    // The whole part's digits from its end, then moved to their place.
    char digits[12];
    char* first = digits + sizeof digits;
    while (whole >= 100) first = PutPair(first, whole);
    if (whole >= 10)
      first = PutPair(first, whole);
    else
      *--first = char('0' + whole);
    const size_t n = size_t(digits + sizeof digits - first);
    std::memcpy(at, first, n);
    at += n;
  }
  *at++ = '.';
  std::memcpy(at, kDigitPairs.text + 2 * fraction, 2);
  return size_t(at + 2 - out);
}

// The usual coordinate with a few decimals as an integer of units of the last decimal,
// without the general conversion. Only where the rounding is certain: the scaled value
// carries an error of at most half its last bit, so one lying within a bit of a half
// is left to to_chars. 0 when not written.
size_t WriteFixedShort(char* out, double value, int decimals) {
  if (decimals > kShortDecimals) return 0;
  const double scaled = std::fabs(value) * kPowers[decimals];
  if (!(scaled < 0x1p52)) return 0;
  // Below 2^52 and not negative, the truncation is the floor and exact as a double.
  const int64_t truncated = int64_t(scaled);
  const double frac = scaled - double(truncated);
  if (std::fabs(frac - 0.5) <= std::max(0x1p-52 * scaled, 0x1p-1074) * 2) return 0;
  const uint64_t units = uint64_t(truncated) + (frac > 0.5 ? 1 : 0);
  // Four places within 32 bits, the usual coordinate, and two, the usual height and
  // angle, go straight to `out`.
  if (decimals == kCoordinatePlaces && units <= UINT32_MAX)
    return WriteFourPlaces(out, uint32_t(units), std::signbit(value));
  if (decimals == 2 && units <= UINT32_MAX) return WriteTwoPlaces(out, uint32_t(units), std::signbit(value));
  // Other text is built backwards from the end of `text`, then goes to `out` in one
  // copy of a fixed size (out has kFixedRoom). Most numbers fit 32 bits, whose
  // digits are cheaper to take.
  constexpr size_t kCopied = 32;
  char text[2 * kCopied];
  char* const end = text + kCopied;
  char* first = units <= UINT32_MAX ? PutFixedDigits(end, uint32_t(units), decimals)
                                    : PutFixedDigits(end, units, decimals);
  if (std::signbit(value)) *--first = '-';
  std::memcpy(out, first, kCopied);
  return size_t(end - first);
}

size_t WriteFixed(char* out, double value, int decimals) {
  decimals = std::clamp(decimals, 0, kMaxDecimals);
  if (!std::isfinite(value)) {
    // printf writes "nan", "-nan", "inf", "-inf" whatever the precision.
    const char* text = std::isnan(value) ? "nan" : "inf";
    size_t n = 0;
    if (std::signbit(value)) out[n++] = '-';
    std::memcpy(out + n, text, 3);
    return n + 3;
  }
  if (const size_t n = WriteFixedShort(out, value, decimals)) return n;
  const std::to_chars_result r = std::to_chars(out, out + kFixedRoom, value, std::chars_format::fixed, decimals);
  return size_t(r.ptr - out);
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
  char buf[kFixedRoom];
  return std::string(buf, WriteFixed(buf, value, decimals));
}

void CDxfOutput::Reserve(size_t bytes) {
  if (bytes > m_capacity - m_size) Grow(bytes - m_size);
}

char* CDxfOutput::Grow(size_t bytes) {
  const size_t capacity = std::max(m_size + bytes, 2 * m_capacity);
  std::unique_ptr<char[]> text = std::make_unique_for_overwrite<char[]>(capacity);
  if (m_size > 0) std::memcpy(text.get(), m_text.get(), m_size);
  m_text = std::move(text);
  m_capacity = capacity;
  return m_text.get() + m_size;
}

namespace {

// `text` up to a zero byte, each "\n" as CR LF, then CR LF, into `out` (room for twice
// the text and 2); the bytes written.
size_t WriteLine(char* out, std::string_view text) {
  // The usual text has no zero byte and no line break: copied whole.
  if (text.empty()) {
    out[0] = '\r';
    out[1] = '\n';
    return 2;
  }
  const char* zero = static_cast<const char*>(std::memchr(text.data(), '\0', text.size()));
  const size_t n = zero != nullptr ? size_t(zero - text.data()) : text.size();
  if (std::memchr(text.data(), '\n', n) == nullptr) {
    std::memcpy(out, text.data(), n);
    out[n] = '\r';
    out[n + 1] = '\n';
    return n + 2;
  }
  char* at = out;
  for (const char c : text) {
    if (c == '\0') break;
    if (c == '\n') *at++ = '\r';
    *at++ = c;
  }
  *at++ = '\r';
  *at++ = '\n';
  return size_t(at - out);
}

}  // namespace

void CDxfOutput::Line(std::string_view text) {
  char* out = Room(2 * text.size() + 2);
  m_size += WriteLine(out, text);
}

namespace {

// The lines of the group codes 0 to 999, right-aligned in three columns, each in a
// cell of 8 bytes (the line's 5 and room).
constexpr int kTableCodes = 1000;
constexpr size_t kCodeCell = 8;
struct CodeLines {
  char text[kTableCodes * kCodeCell] = {};
  constexpr CodeLines() {
    for (int code = 0; code < kTableCodes; ++code) {
      char* out = text + size_t(code) * kCodeCell;
      out[0] = code >= 100 ? char('0' + code / 100) : ' ';
      out[1] = code >= 10 ? char('0' + code / 10 % 10) : ' ';
      out[2] = char('0' + code % 10);
      out[3] = '\r';
      out[4] = '\n';
    }
  }
};
constexpr CodeLines kCodeLines;

// A group code's line, right-aligned in three columns, into `out` (room for 16).
size_t WriteCode(char* out, int code) {
  if (code >= 0 && code < kTableCodes) {
    std::memcpy(out, kCodeLines.text + size_t(code) * kCodeCell, kCodeCell);
    return 5;
  }
  char digits[12];
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, code);
  const size_t n = size_t(r.ptr - digits);
  size_t at = 0;
  for (; at + n < 3; ++at) out[at] = ' ';
  std::memcpy(out + at, digits, n);
  at += n;
  out[at++] = '\r';
  out[at++] = '\n';
  return at;
}

}  // namespace

// Each group is written in place at the end of the text.
void CDxfOutput::Group(int code, std::string_view value) {
  char* out = Room(16 + 2 * value.size() + 2);
  const size_t at = WriteCode(out, code);
  m_size += at + WriteLine(out + at, value);
}

size_t CDxfOutput::CodeLine(char* out, int code) { return WriteCode(out, code); }

namespace {

// `value` and its line end at `out` (room for 24); the bytes written.
size_t PutInteger(char* out, int64_t value) {
  size_t at = 0;
  // Layers, flags and counts are mostly one or two digits.
  if (value >= 0 && value < 10) {
    out[at++] = char('0' + value);
  } else if (value >= 10 && value < 100) {
    std::memcpy(out, kDigitPairs.text + 2 * value, 2);
    at = 2;
  } else {
    const std::to_chars_result r = std::to_chars(out, out + 22, value);
    at = size_t(r.ptr - out);
  }
  out[at++] = '\r';
  out[at++] = '\n';
  return at;
}

// Room a coordinate's value and line end may take.
constexpr size_t kCoordinateRoom = kFixedRoom + 2;

// A coordinate, as "%.4f" writes the float, and its line end at `out` (room for
// kCoordinateRoom); the bytes written.
size_t PutCoordinate(char* out, float value) {
  // A float times 10,000 is exact as a double (24 bits and 14 bits), so its units
  // are decided here exactly: the nearer unit, a tie going to the even one, as
  // printf rounds. Beyond 32 bits of units, and not a number, the general way.
  const double scaled = std::fabs(double(value)) * kPowers[kCoordinatePlaces];
  size_t at = 0;
  if (!(scaled < double(UINT32_MAX))) {
    at = WriteFixed(out, value, kCoordinatePlaces);
  } else {
    // Added to 2^52 the units round to the nearest whole one, a tie to the even one,
    // and come back exactly when 2^52 is taken away again: no branch on the fraction.
    const uint32_t units = uint32_t((scaled + 0x1p52) - 0x1p52);
    at = WriteFourPlaces(out, units, std::signbit(value));
  }
  out[at++] = '\r';
  out[at++] = '\n';
  return at;
}

}  // namespace

void CDxfOutput::Group(int code, int64_t value) {
  char* out = Room(16 + 24);
  const size_t at = WriteCode(out, code);
  m_size += at + PutInteger(out + at, value);
}

void CDxfOutput::Fixed(int code, double value, int decimals) {
  char* out = Room(16 + kFixedRoom + 2);
  size_t at = WriteCode(out, code);
  at += WriteFixed(out + at, value, decimals);
  out[at++] = '\r';
  out[at++] = '\n';
  m_size += at;
}

void CDxfOutput::Coordinate(int code, float value) {
  char* out = Room(16 + kCoordinateRoom);
  const size_t at = WriteCode(out, code);
  m_size += at + PutCoordinate(out + at, value);
}

void CDxfOutput::LayerPoints(int layer, int xCode, const float* xy, int count, std::string_view entity) {
  // Every line goes straight to its place: one room for all of them.
  char* out = Room(16 + entity.size() + 2 + 16 + 24 + size_t(count) * 2 * (16 + kCoordinateRoom));
  size_t at = 0;
  if (!entity.empty()) {
    at = WriteCode(out, 0);
    std::memcpy(out + at, entity.data(), entity.size());
    at += entity.size();
    out[at++] = '\r';
    out[at++] = '\n';
  }
  at += WriteCode(out + at, 8);
  at += PutInteger(out + at, layer);
  for (int i = 0; i < count; ++i) {
    at += WriteCode(out + at, xCode + i);
    at += PutCoordinate(out + at, xy[2 * i]);
    at += WriteCode(out + at, xCode + 10 + i);
    at += PutCoordinate(out + at, xy[2 * i + 1]);
  }
  m_size += at;
}

bool CDxfOutput::Save(const char* path) const {
  CFileStream file;
  return Stage(file, path) && file.CommitSave();
}

bool CDxfOutput::Stage(CFileStream& file, const char* path) const {
  // From the text itself to the file: it is not copied on the way.
  if (path == nullptr || path[0] == '\0' || !file.OpenSave(path)) return false;
  return file.WriteThrough(m_text.get(), m_size);
}
