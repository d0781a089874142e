// CByteReader and CByteWriter: little-endian fields over a byte span, with a sticky
// error that says where a read failed and why; the writer builds bytes in memory.
#pragma once
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

// Why a read stopped. Each kind with an input that causes it.
enum class ReadErrorKind : uint8_t {
  kNone = 0,
  kTruncated,     // a 4-byte count with 2 bytes left in the file
  kOutOfRange,    // a count of -1, or 70,000 items where 4,096 is the limit
  kNewerVersion,  // a record version 300 where this program writes 280
  kDamaged,       // a record marker that is neither 0 nor 1
};

const char* ReadErrorKindName(ReadErrorKind kind);

// The first failure of a read. `field` and `context` are static texts; `line` is
// the source line of the check that found a damaged or out-of-range value.
struct CReadError {
  ReadErrorKind kind = ReadErrorKind::kNone;
  size_t offset = 0;     // where the failing field starts
  const char* field = "";
  const char* context = "";  // the record being read, when one was named
  uint64_t needed = 0;     // bytes needed (truncated) or the value read (range, version)
  uint64_t available = 0;  // bytes left (truncated) or the limit (range, version)
  int line = 0;

  bool Ok() const { return kind == ReadErrorKind::kNone; }
  // "shape record: line style at offset 0x1a4: need 2 bytes, 1 left (truncated)"
  std::string Describe() const;
};

class CByteReader {
 public:
  CByteReader() = default;
  CByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  explicit CByteReader(const std::vector<uint8_t>& bytes) : CByteReader(bytes.data(), bytes.size()) {}
  explicit CByteReader(std::span<const uint8_t> bytes) : CByteReader(bytes.data(), bytes.size()) {}

  bool Ok() const { return m_error.Ok(); }
  const CReadError& Error() const { return m_error; }
  size_t Offset() const { return m_offset; }
  size_t Size() const { return m_size; }
  size_t Remaining() const { return m_size - m_offset; }
  bool AtEnd() const { return m_offset == m_size; }
  const uint8_t* Data() const { return m_data; }

  // Ties the reader to a flag that is set when its bytes stop being the file's (a
  // mapped file cut short by another program while it is read). Once it is set,
  // the read that saw it and every read after fail as damaged.
  void WatchForLoss(const std::atomic<bool>* lost) { m_lost = lost != nullptr ? lost : &kKept; }

  // Each read transfers the whole field or fails, leaving the value zeroed (the
  // buffer of ReadBytes untouched, unless the bytes were lost while it was filled)
  // and the offset where it was. After the first
  // failure every further read fails and the first error is kept.
  bool ReadU8(uint8_t& v, const char* field = "") { return ReadField(v, field); }
  bool ReadI8(int8_t& v, const char* field = "") { return ReadField(v, field); }
  bool ReadU16(uint16_t& v, const char* field = "") { return ReadField(v, field); }
  bool ReadI16(int16_t& v, const char* field = "") { return ReadField(v, field); }
  bool ReadU32(uint32_t& v, const char* field = "") { return ReadField(v, field); }
  bool ReadI32(int32_t& v, const char* field = "") { return ReadField(v, field); }
  bool ReadF32(float& v, const char* field = "") { return ReadField(v, field); }
  // n floats in a row into out; on failure out is left as it was (but for lost bytes).
  bool ReadF32s(float* out, size_t n, const char* field = "");
  bool ReadF64(double& v, const char* field = "") { return ReadField(v, field); }
  bool ReadBytes(void* out, size_t n, const char* field = "");
  bool Skip(size_t n, const char* field = "");
  // The next n bytes in place (null on failure); they stay valid with the span.
  const uint8_t* Take(size_t n, const char* field = "");

  // True when n more bytes are there, without reading them (truncated otherwise).
  bool Need(uint64_t n, const char* field = "");
  // A count read from the input: refused as out of range below 0 or above `limit`,
  // as truncated when count * bytesEach is more than remains. Overflow-safe.
  bool CheckCount(int64_t count, int64_t limit, uint64_t bytesEach, const char* field = "");

  // Record failures found by the caller. They return false, so a reader can write
  // `return r.Damaged("marker", __LINE__);`. Only the first failure is kept. The
  // error's offset is where the field read last starts (the value found bad), as
  // it is for CheckCount.
  bool Damaged(const char* field, int line = 0, uint64_t value = 0);
  bool OutOfRange(const char* field, int64_t value, int64_t limit, int line = 0);
  bool NewerVersion(const char* field, int64_t version, int64_t newest);
  bool Truncated(const char* field, uint64_t needed);

  // The record being read, named in the error; see CReadContext.
  const char* Context() const { return m_context; }
  void SetContext(const char* context) { m_context = context != nullptr ? context : ""; }

  // Moves to an absolute offset (at most Size()); false, and nothing moves, after
  // an error or past the end.
  bool Seek(size_t offset);

 private:
  bool Fail(ReadErrorKind kind, const char* field, uint64_t needed, uint64_t available, int line, size_t at);
  // A field read as files are read, field by field: the usual case (the whole field
  // there, no failure before, the bytes still the file's) in place where it is
  // called; any other through ReadLE, which reads it the same way or records why not.
  template <class T>
  bool ReadField(T& v, const char* field) {
    if constexpr (std::endian::native == std::endian::little) {
      if (m_error.Ok() && sizeof(T) <= m_size - m_offset) {
        T read;
        std::memcpy(&read, m_data + m_offset, sizeof(T));
        // As Lost: the bytes are touched before the flag is looked at.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if (!m_lost->load(std::memory_order_relaxed)) {
          v = read;
          m_fieldStart = m_offset;
          m_offset += sizeof(T);
          return true;
        }
      }
    }
    return ReadLE(v, field);
  }
  template <class T>
  bool ReadLE(T& v, const char* field);
  // True when the bytes just read may not be the file's; the error is then set.
  // Asked after the bytes were touched, so a fault in that read is seen by it.
  bool Lost(const char* field);

  static inline const std::atomic<bool> kKept{false};
  const uint8_t* m_data = nullptr;
  const std::atomic<bool>* m_lost = &kKept;
  size_t m_size = 0;
  size_t m_offset = 0;
  size_t m_fieldStart = 0;  // where the last field read starts
  const char* m_context = "";
  CReadError m_error;
};

// Names the record being read for as long as it lives, then restores the outer one.
class CReadContext {
 public:
  CReadContext(CByteReader& reader, const char* context) : m_reader(reader), m_outer(reader.Context()) {
    reader.SetContext(context);
  }
  ~CReadContext() { m_reader.SetContext(m_outer); }
  CReadContext(const CReadContext&) = delete;
  CReadContext& operator=(const CReadContext&) = delete;

 private:
  CByteReader& m_reader;
  const char* m_outer;
};

// Bytes grow in one block of their own: a field is stored in place, with no call per
// field into the container, since a save writes millions of them.
class CByteWriter {
 public:
  CByteWriter() = default;
  explicit CByteWriter(size_t reserve) { Reserve(reserve); }
  CByteWriter(CByteWriter&& other) noexcept { Swap(other); }
  CByteWriter& operator=(CByteWriter&& other) noexcept {
    CByteWriter moved(std::move(other));
    Swap(moved);
    return *this;
  }
  CByteWriter(const CByteWriter&) = delete;
  CByteWriter& operator=(const CByteWriter&) = delete;

  void WriteU8(uint8_t v) { *Room(1) = v; }
  void WriteI8(int8_t v) { WriteU8(static_cast<uint8_t>(v)); }
  void WriteU16(uint16_t v) {
    uint8_t* p = Room(2);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
  }
  void WriteI16(int16_t v) { WriteU16(static_cast<uint16_t>(v)); }
  void WriteU32(uint32_t v) {
    uint8_t* p = Room(4);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
  }
  void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
  void WriteF32(float v) { WriteU32(std::bit_cast<uint32_t>(v)); }
  void WriteF64(double v);
  // n floats in a row: the bulk of a pattern file is point lists.
  void WriteF32s(const float* v, size_t n) {
    if (n == 0) return;
    uint8_t* p = Room(n * 4);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(p, v, n * 4);  // the stored form already
      return;
    }
    for (size_t k = 0; k < n; ++k, p += 4) {
      const uint32_t u = std::bit_cast<uint32_t>(v[k]);
      for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
    }
  }
  void WriteBytes(const void* data, size_t n) {
    if (n != 0) std::memcpy(Room(n), data, n);
  }
  void WriteZeros(size_t n) {
    if (n != 0) std::memset(Room(n), 0, n);
  }
  // Overwrites a 32-bit field written earlier (a count or size known only later).
  void PatchU32(size_t offset, uint32_t v);
  // Room for at least n bytes in all, so that a writer that knows its size grows once.
  void Reserve(size_t n);

  size_t Size() const { return m_size; }
  const uint8_t* Data() const { return m_data.get(); }
  std::span<const uint8_t> Bytes() const { return {m_data.get(), m_size}; }
  std::vector<uint8_t> TakeBytes();
  void Clear() { m_size = 0; }

 private:
  // n more bytes at the end, to be filled by the caller.
  uint8_t* Room(size_t n) {
    if (m_capacity - m_size < n) Grow(n);
    uint8_t* p = m_data.get() + m_size;
    m_size += n;
    return p;
  }
  void Grow(size_t n);
  void Swap(CByteWriter& other) noexcept {
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
  }

  std::unique_ptr<uint8_t[]> m_data;
  size_t m_size = 0;
  size_t m_capacity = 0;
};
