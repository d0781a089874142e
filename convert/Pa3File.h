// CPa3File: a ".pa3" pattern file (a class-library archive stream) held in memory: its
// pieces with their elements and grading points, the base piece, and the grading rules
// as words and texts. Coordinates are centimetres.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/BoundBox.h"
#include "base/ByteSpan.h"

// Counts above this read nothing of their list.
constexpr int32_t kPa3MaxCount = 10000000;

// The archive forms over the span reader: a count as a u16 (0xFFFF: a u32 follows), a
// text length as a u8 (0xFF: a u16 follows, whose 0xFFFF says a u32 follows). Reads
// fail with the offset and field where the bytes end; CBoundBox::Serialize reads
// through it as through any loading archive.
class CPa3Archive {
 public:
  explicit CPa3Archive(CByteReader& reader) : m_in(reader) {}
  CByteReader& In() { return m_in; }
  bool IsStoring() const { return false; }
  unsigned Read(void* out, unsigned n);
  bool ReadCount(uint32_t& count, const char* field);
  bool ReadString(std::string& text, const char* field);

 private:
  CByteReader& m_in;
};

// A byte block: an i16 length, then that many bytes.
class CPa3Bytes {
 public:
  virtual ~CPa3Bytes() = default;
  // A negative length, or one beyond the bytes left, is refused.
  bool Serialize(CPa3Archive& ar, const char* field);
  std::vector<uint8_t> bytes;
};

class CPa3Coord {
 public:
  virtual ~CPa3Coord() = default;
  float Distance(const CPa3Coord& other) const;
  float x = 0, y = 0;
};

class CPa3Point : public CPa3Coord {
 public:
  // Flags, rule number, x, y.
  bool Serialize(CPa3Archive& ar);
  void SetFlags(int16_t value) { flags = value != 0 ? static_cast<int16_t>(flags | value) : int16_t{0}; }
  void SetNumber(int16_t value) { number = value; }
  int16_t flags = 0;
  int16_t number = 0;  // the 1-based position of the point's grading rule
};

class CPa3Element {
 public:
  virtual ~CPa3Element() = default;
  bool Read(CPa3Archive& ar);
  // The data words of `type` with stored count n; the count the element keeps into
  // *count.
  static int GetDataWordCount(int16_t type, int n, int16_t* count);
  float Float(size_t i) const;
  CPa3Bytes attributes;
  int16_t type = 0;
  int32_t valueA = 0;
  int16_t valueB = 0;
  int16_t count = 0;
  std::vector<uint32_t> words;
};

class CPa3File;

class CPa3ElementList {
 public:
  virtual ~CPa3ElementList() = default;
  std::vector<std::unique_ptr<CPa3Element>> elements;
};

// References to point records the file owns.
class CPa3PointList {
 public:
  virtual ~CPa3PointList() = default;
  std::vector<CPa3Point*> points;
};

class CPa3Piece : public CPa3ElementList, public CPa3PointList {
 public:
  explicit CPa3Piece(CPa3File* owner) : m_owner(owner) {}
  bool Read(CPa3Archive& ar);
  bool ReadPoints(CPa3Archive& ar);
  CPa3Point* AddPoint();
  // The key is size x 1000 + piece, its sign ignored.
  int KeySize() const { return static_cast<int>((key < 0 ? -static_cast<int64_t>(key) : key) / 1000); }
  int KeyPiece() const { return static_cast<int>((key < 0 ? -static_cast<int64_t>(key) : key) % 1000); }

  CPa3Bytes attributes;
  int32_t key = 0;
  int16_t size = 0;
  uint8_t flag = 0;
  CBoundBox box;

 private:
  bool ReadElements(CPa3Archive& ar);
  CPa3File* m_owner;
};

class CPa3File {
 public:
  CPa3File() = default;
  virtual ~CPa3File() = default;
  CPa3File(const CPa3File&) = delete;
  CPa3File& operator=(const CPa3File&) = delete;

  // Reads the file whole. 0 read (a file of no bytes leaves the model empty); 1 when
  // it cannot be opened; 2 damaged or cut short: Error() says where, and the model is
  // left empty.
  int Load(const char* path);
  bool ReadBody(CPa3Archive& ar);
  // Empties the pieces, points and rules; the base piece keeps what it holds.
  void Clear();
  CPa3Point* NewPoint();
  const CReadError& Error() const { return m_error; }

  CPa3Bytes attributes;
  int16_t baseSize = 0;
  int16_t headerWord = 0;
  CPa3Piece basePiece{this};
  std::vector<std::string> ruleTexts;
  std::vector<int32_t> ruleWords;
  std::vector<std::unique_ptr<CPa3Piece>> pieces;
  std::vector<std::unique_ptr<CPa3Point>> pointRecords;
  // The format words, kept for a writer of the same form.
  int32_t formatA = 0, extra = 0, formatB = 0;
  uint16_t formatWords[2] = {};
  uint8_t lead[8] = {};

 private:
  bool ReadPieces(CPa3Archive& ar);
  bool ReadBasePiece(CPa3Archive& ar);
  bool ReadPointLists(CPa3Archive& ar);
  bool ReadRuleWords(CPa3Archive& ar);
  bool ReadRuleTexts(CPa3Archive& ar);
  CReadError m_error;
};
