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
constexpr double kPowers[kShortDecimals + 1] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// The usual coordinate with a few decimals as an integer of units of the last decimal,
// without the general conversion. Only where the rounding is certain: the scaled value
// carries an error of at most half its last bit, so one lying within a bit of a half
// is left to to_chars. 0 when not written.
size_t WriteFixedShort(char* out, double value, int decimals) {
  if (decimals > kShortDecimals) return 0;
  const double scaled = std::fabs(value) * kPowers[decimals];
  if (!(scaled < 0x1p52)) return 0;
  // Below 2^52 and not negative, the truncation is the floor and exact as a double.
  const uint64_t truncated = uint64_t(scaled);
  const double whole = double(truncated);
  const double frac = scaled - whole;
  if (std::fabs(frac - 0.5) <= std::max(0x1p-52 * scaled, 0x1p-1074) * 2) return 0;
  uint64_t units = truncated + (frac > 0.5 ? 1 : 0);
  // The text is built backwards from the end of `text`, lowest digit first: the
  // decimals, the point, the whole part (at least "0"), the sign; then it goes to
  // `out` in one copy of a fixed size (out has kFixedRoom).
  constexpr size_t kCopied = 32;
  char text[2 * kCopied];
  char* const end = text + kCopied;
  char* first = end;
  for (int d = 0; d < decimals; ++d) {
    *--first = char('0' + units % 10);
    units /= 10;
  }
  if (decimals > 0) *--first = '.';
  do {
    *--first = char('0' + units % 10);
    units /= 10;
  } while (units != 0);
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

void CDxfOutput::Line(std::string_view text) {
  text = text.substr(0, std::min(text.size(), text.find('\0')));
  for (size_t at = 0;;) {
    const size_t nl = text.find('\n', at);
    if (nl == std::string_view::npos) {
      m_text.append(text.substr(at));
      break;
    }
    m_text.append(text.substr(at, nl - at));
    m_text.append("\r\n");
    at = nl + 1;
  }
  m_text.append("\r\n");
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

// Each group goes in with one append: the code and value lines are put together on
// the stack first.
void CDxfOutput::Code(int code) {
  char buf[16];
  m_text.append(buf, WriteCode(buf, code));
}

void CDxfOutput::Group(int code, std::string_view value) {
  Code(code);
  Line(value);
}

void CDxfOutput::Group(int code, int64_t value) {
  char buf[16 + 24];
  size_t at = WriteCode(buf, code);
  const std::to_chars_result r = std::to_chars(buf + at, buf + sizeof buf, value);
  at = size_t(r.ptr - buf);
  buf[at++] = '\r';
  buf[at++] = '\n';
  m_text.append(buf, at);
}

void CDxfOutput::Fixed(int code, double value, int decimals) {
  char buf[16 + kFixedRoom + 2];
  size_t at = WriteCode(buf, code);
  at += WriteFixed(buf + at, value, decimals);
  buf[at++] = '\r';
  buf[at++] = '\n';
  m_text.append(buf, at);
}

bool CDxfOutput::Save(const char* path) const {
  // Straight into the save stream's bytes: the text is copied once.
  CFileStream file;
  if (path == nullptr || path[0] == '\0' || !file.OpenSave(path)) return false;
  file.Writer()->WriteBytes(m_text.data(), m_text.size());
  return file.CommitSave();
}
