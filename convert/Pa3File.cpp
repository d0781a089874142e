/*
 * Loads a whole PA3 file into memory and reads it front to back into pieces, points, rule words
 * and rule texts. One byte reader, wrapped in an archive, passes through every section in a fixed
 * order; nothing is found by offset, so each step must consume exactly its own bytes. Piece
 * records come first and their point lists later. The file object owns the point records and
 * pieces hold plain pointers to them. The first failed read ends the chain and empties the lists.
 */
#include "convert/Pa3File.h"

#include <cmath>
#include <cstring>

#include "base/FileBytes.h"

namespace {
// The fewest bytes a record can take: what a count is checked against before room is
// made for that many.
constexpr uint64_t kLeastPiece = 4 + 1 + 4 + 2 + 4 + 2 + 16;
// Lead value, attribute length, type, value A, value B and count: 16 bytes for an element with no
// attribute bytes and no data words.
constexpr uint64_t kLeastElement = 4 + 2 + 2 + 4 + 2 + 2;
constexpr uint64_t kLeastPoint = 12;
// An empty string is just its length byte.
constexpr uint64_t kLeastString = 1;
}  // namespace

unsigned CPa3Archive::Read(void* out, unsigned n) {
  return m_in.ReadBytes(out, n, "box") ? n : 0;
}

// A 16-bit count, with 0xFFFF as the mark that a 32-bit count follows. So 65534 takes two bytes,
// while 65535 and above take six.
bool CPa3Archive::ReadCount(uint32_t& count, const char* field) {
  uint16_t small = 0;
  if (!m_in.ReadU16(small, field)) return false;
  if (small != 0xFFFF) {
    count = small;
    return true;
  }
  return m_in.ReadU32(count, field);
}

// The length widens in steps: one byte up to 254, then 0xFF and 16 bits, then 0xFFFF and 32 bits.
// A text of 300 characters starts with 0xFF and the 16-bit value 300.
bool CPa3Archive::ReadString(std::string& text, const char* field) {
  uint8_t b = 0;
  if (!m_in.ReadU8(b, field)) return false;
  uint32_t length = b;
  if (b == 0xFF) {
    uint16_t w = 0;
    if (!m_in.ReadU16(w, field)) return false;
    length = w;
    if (w == 0xFFFF && !m_in.ReadU32(length, field)) return false;
  }
  if (!m_in.Need(length, field)) return false;
  const uint8_t* p = m_in.Take(length, field);
  text.assign(reinterpret_cast<const char*>(p), length);
  return true;
}

bool CPa3Bytes::Serialize(CPa3Archive& ar, const char* field) {
  CByteReader& in = ar.In();
  int16_t length = 0;
  if (!in.ReadI16(length, field)) return false;
  // The length is signed, so it is checked before the cast: -1 would turn into a huge size.
  if (!in.CheckCount(length, INT16_MAX, 1, field)) return false;
  bytes.assign(static_cast<size_t>(length), 0);
  return length == 0 || in.ReadBytes(bytes.data(), bytes.size(), field);
}

float CPa3Coord::Distance(const CPa3Coord& other) const {
  return static_cast<float>(std::hypot(static_cast<double>(x) - other.x, static_cast<double>(y) - other.y));
}

bool CPa3Point::Serialize(CPa3Archive& ar) {
  CByteReader& in = ar.In();
  return in.ReadI16(flags, "point flags") && in.ReadI16(number, "point rule number") &&
         in.ReadF32(x, "point x") && in.ReadF32(y, "point y");
}

// Returns how many 32-bit data words follow an element and sets its count. Fixed types ignore the
// stored n: type 3 has 5 words and count 1. Type 7 with n = 3 has 8 words; outside 3 to 40 it has
// none, though count still holds n. Type 32 takes n as the word count itself.
int CPa3Element::GetDataWordCount(int16_t type, int n, int16_t* count) {
  switch (type) {
    case 1: *count = 1; return 2;
    case 2: *count = 2; return 4;
    case 3: *count = 1; return 5;
    case 7:
      *count = static_cast<int16_t>(n);
      return n >= 3 && n <= 40 ? 2 * n + 2 : 0;
    case 32: *count = 1; return n > 0 ? n : 0;
    case 36: *count = 1; return 37;
    case 37: *count = 1; return 8;
    default:
      *count = static_cast<int16_t>(n);
      return n >= 1 ? 2 * n : 0;
  }
}

// Words are kept as raw bits, and this views one as a float. An index past the end gives 0.
float CPa3Element::Float(size_t i) const {
  if (i >= words.size()) return 0;
  float v;
  std::memcpy(&v, &words[i], 4);
  return v;
}

bool CPa3Element::Read(CPa3Archive& ar) {
  CByteReader& in = ar.In();
  int32_t lead = 0;
  int16_t stored = 0;
  if (!in.ReadI32(lead, "element lead value") || !attributes.Serialize(ar, "element attribute bytes") ||
      !in.ReadI16(type, "element type") || !in.ReadI32(valueA, "element value A") ||
      !in.ReadI16(valueB, "element value B") || !in.ReadI16(stored, "element count"))
    return false;
  const int n = GetDataWordCount(type, stored, &count);
  // n is at most 2 * 32767 = 65534, below the limit given here, so what matters is whether enough
  // bytes are left for n words.
  if (!in.CheckCount(n, INT16_MAX * 2 + 2, 4, "element data words")) return false;
  words.assign(static_cast<size_t>(n), 0);
  for (uint32_t& w : words) {
    if (!in.ReadU32(w, "element data words")) return false;
  }
  return true;
}

bool CPa3Piece::ReadElements(CPa3Archive& ar) {
  CByteReader& in = ar.In();
  int32_t n = 0;
  if (!in.ReadI32(n, "element count")) return false;
  // A count outside the range means no elements, not a failure; reading goes on right after the
  // count.
  if (n < 1 || n > kPa3MaxCount) return true;
  if (!in.CheckCount(n, kPa3MaxCount, kLeastElement, "element count")) return false;
  elements.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    auto element = std::make_unique<CPa3Element>();
    if (!element->Read(ar)) return false;
    elements.push_back(std::move(element));
  }
  return true;
}

bool CPa3Piece::Read(CPa3Archive& ar) {
  CByteReader& in = ar.In();
  int32_t lead = 0;
  if (!in.ReadI32(lead, "piece lead value")) return false;
  elements.clear();
  if (!in.ReadU8(flag, "piece flag byte") || !in.ReadI32(key, "piece key") || !in.ReadI16(size, "piece size number") ||
      !ReadElements(ar) || !attributes.Serialize(ar, "piece attribute bytes"))
    return false;
  box.Serialize(ar);
  // The result of reading the box is not looked at, so success comes from the reader's own state.
  return in.Ok();
}

// The new point belongs to the file and is numbered by its place in this piece. ReadPoints then
// overwrites both flags and number from the file.
CPa3Point* CPa3Piece::AddPoint() {
  CPa3Point* point = m_owner->NewPoint();
  point->SetFlags(0);
  point->SetNumber(static_cast<int16_t>(points.size()));
  points.push_back(point);
  return point;
}

bool CPa3Piece::ReadPoints(CPa3Archive& ar) {
  CByteReader& in = ar.In();
  int32_t n = 0;
  if (!in.ReadI32(n, "point count")) return false;
  if (n < 1) return true;
  // Unlike the element count, a point count above the limit fails the read.
  if (!in.CheckCount(n, kPa3MaxCount, kLeastPoint, "point count")) return false;
  points.reserve(points.size() + static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    if (!AddPoint()->Serialize(ar)) return false;
  }
  return true;
}

void CPa3File::Clear() {
  // Pieces go before the records their points refer to.
  pieces.clear();
  pointRecords.clear();
  ruleWords.clear();
  ruleTexts.clear();
}

CPa3Point* CPa3File::NewPoint() {
  // Each record is allocated on its own, so the pointers held by pieces stay valid when this
  // vector grows.
  pointRecords.push_back(std::make_unique<CPa3Point>());
  return pointRecords.back().get();
}

bool CPa3File::ReadPieces(CPa3Archive& ar) {
  CByteReader& in = ar.In();
  int32_t n = 0;
  if (!in.ReadI32(n, "piece count")) return false;
  if (n < 1 || n > kPa3MaxCount) return true;
  if (!in.CheckCount(n, kPa3MaxCount, kLeastPiece, "piece count")) return false;
  pieces.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    auto piece = std::make_unique<CPa3Piece>(this);
    if (!piece->Read(ar)) return false;
    pieces.push_back(std::move(piece));
  }
  return true;
}

bool CPa3File::ReadBasePiece(CPa3Archive& ar) { return basePiece.Read(ar); }

// The lists carry no piece key: they are matched to pieces by order alone, so pieces must keep the
// order they were read in. The base piece gets no list.
bool CPa3File::ReadPointLists(CPa3Archive& ar) {
  for (const std::unique_ptr<CPa3Piece>& piece : pieces) {
    if (!piece->ReadPoints(ar)) return false;
  }
  return true;
}

bool CPa3File::ReadRuleWords(CPa3Archive& ar) {
  CByteReader& in = ar.In();
  uint32_t n = 0;
  if (!ar.ReadCount(n, "rule word count") || !in.CheckCount(n, kPa3MaxCount, 4, "rule word count")) return false;
  ruleWords.assign(n, 0);
  for (int32_t& w : ruleWords) {
    if (!in.ReadI32(w, "rule word")) return false;
  }
  return true;
}

bool CPa3File::ReadRuleTexts(CPa3Archive& ar) {
  CByteReader& in = ar.In();
  uint32_t n = 0;
  if (!ar.ReadCount(n, "rule text count") || !in.CheckCount(n, kPa3MaxCount, kLeastString, "rule text count"))
    return false;
  ruleTexts.assign(n, std::string());
  for (std::string& text : ruleTexts) {
    if (!ar.ReadString(text, "rule text")) return false;
  }
  return true;
}

bool CPa3File::ReadBody(CPa3Archive& ar) {
  Clear();
  CByteReader& in = ar.In();
  m_error = CReadError{};
  in.SetContext("pa3 file");
  // The chain stops at the first failure, and two fields depend on values just read: format word A
  // of 2 adds a 4-byte extra value, format word B of 0 adds two 16-bit words.
  const bool ok = in.ReadBytes(lead, sizeof lead, "lead bytes") && in.ReadI32(formatA, "format word A") &&
                  (formatA != 2 || in.ReadI32(extra, "extra value")) && in.ReadI32(formatB, "format word B") &&
                  (formatB != 0 || (in.ReadU16(formatWords[0], "format words") &&
                                    in.ReadU16(formatWords[1], "format words"))) &&
                  attributes.Serialize(ar, "file attribute bytes") && in.ReadI16(baseSize, "base size number") &&
                  in.ReadI16(headerWord, "second header word") && ReadPieces(ar) && ReadBasePiece(ar) &&
                  ReadPointLists(ar) && ReadRuleWords(ar) && ReadRuleTexts(ar);
  if (!ok) {
    // Nothing of a file that failed is kept as read.
    m_error = in.Error();
    Clear();
    // Clear leaves the base piece alone, so its lists are emptied here.
    basePiece.elements.clear();
    basePiece.points.clear();
    return false;
  }
  return true;
}

// Returns 0 when read, 1 when the file cannot be read and 2 when its content fails. An empty file
// counts as read, with no pieces.
int CPa3File::Load(const char* path) {
  Clear();
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, false)) return 1;
  if (bytes.empty()) return 0;
  CByteReader in(bytes);
  CPa3Archive ar(in);
  return ReadBody(ar) ? 0 : 2;
}
