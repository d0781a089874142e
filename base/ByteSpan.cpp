#include "base/ByteSpan.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>

const char* ReadErrorKindName(ReadErrorKind kind) {
  switch (kind) {
    case ReadErrorKind::kNone: return "no error";
    case ReadErrorKind::kTruncated: return "truncated";
    case ReadErrorKind::kOutOfRange: return "out of range";
    case ReadErrorKind::kNewerVersion: return "made by a newer version";
    case ReadErrorKind::kDamaged: return "damaged";
  }
  return "unknown";
}

std::string CReadError::Describe() const {
  if (Ok()) return "no error";
  char buf[512];
  const char* sep = *context != '\0' ? ": " : "";
  const char* name = *field != '\0' ? field : "field";
  switch (kind) {
    case ReadErrorKind::kTruncated:
      std::snprintf(buf, sizeof buf, "%s%s%s at offset 0x%zx: need %" PRIu64 " bytes, %" PRIu64 " left (truncated)",
                    context, sep, name, offset, needed, available);
      break;
    case ReadErrorKind::kOutOfRange:
      std::snprintf(buf, sizeof buf, "%s%s%s at offset 0x%zx: value %" PRId64 " beyond the limit %" PRId64 " (out of range)",
                    context, sep, name, offset, static_cast<int64_t>(needed), static_cast<int64_t>(available));
      break;
    case ReadErrorKind::kNewerVersion:
      std::snprintf(buf, sizeof buf, "%s%s%s at offset 0x%zx: version %" PRId64 ", newest known %" PRId64 " (made by a newer version)",
                    context, sep, name, offset, static_cast<int64_t>(needed), static_cast<int64_t>(available));
      break;
    default:
      std::snprintf(buf, sizeof buf, "%s%s%s at offset 0x%zx: value %" PRId64 " (damaged)", context, sep, name, offset,
                    static_cast<int64_t>(needed));
      break;
  }
  std::string text = buf;
  if (line > 0) text += " [check at line " + std::to_string(line) + "]";
  return text;
}

// ---------------------------------------------------------------------------
// CByteReader

bool CByteReader::Fail(ReadErrorKind kind, const char* field, uint64_t needed, uint64_t available, int line,
                       size_t at) {
  if (m_error.Ok()) {
    m_error.kind = kind;
    m_error.offset = at;
    m_error.field = field != nullptr ? field : "";
    m_error.context = m_context;
    m_error.needed = needed;
    m_error.available = available;
    m_error.line = line;
  }
  return false;
}

bool CByteReader::Need(uint64_t n, const char* field) {
  if (!Ok()) return false;
  if (n > Remaining()) return Fail(ReadErrorKind::kTruncated, field, n, Remaining(), 0, m_offset);
  m_fieldStart = m_offset;
  return !Lost(field);
}

bool CByteReader::Lost(const char* field) {
  // The flag is set by a signal handler on this thread, inside the access that
  // faulted: keep the compiler from moving that access after this look.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (!m_lost->load(std::memory_order_relaxed)) return false;
  Fail(ReadErrorKind::kDamaged, field, 0, 0, 0, m_fieldStart);
  return true;
}

template <class T>
bool CByteReader::ReadLE(T& v, const char* field) {
  using U = std::conditional_t<sizeof(T) == 1, uint8_t,
            std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
  // ReadField has read the usual case in place; what comes here is a field on a
  // big-endian machine, one whose bytes were lost (Need sees the flag), or one that
  // fails. Each is read byte by byte or refused with its reason.
  v = T{};
  if (!Need(sizeof(T), field)) return false;
  U u = 0;
  for (size_t i = 0; i < sizeof(T); ++i) u = static_cast<U>(u | static_cast<U>(m_data[m_offset + i]) << (8 * i));
  if (Lost(field)) {
    v = T{};
    return false;
  }
  v = std::bit_cast<T>(u);
  m_offset += sizeof(T);
  return true;
}

template bool CByteReader::ReadLE(uint8_t&, const char*);
template bool CByteReader::ReadLE(int8_t&, const char*);
template bool CByteReader::ReadLE(uint16_t&, const char*);
template bool CByteReader::ReadLE(int16_t&, const char*);
template bool CByteReader::ReadLE(uint32_t&, const char*);
template bool CByteReader::ReadLE(int32_t&, const char*);
template bool CByteReader::ReadLE(float&, const char*);
template bool CByteReader::ReadLE(double&, const char*);

bool CByteReader::ReadF32s(float* out, size_t n, const char* field) {
  if (!Ok()) return false;
  if (n > Remaining() / 4) {
    const uint64_t needed = n > UINT64_MAX / 4 ? UINT64_MAX : static_cast<uint64_t>(n) * 4;
    return Fail(ReadErrorKind::kTruncated, field, needed, Remaining(), 0, m_offset);
  }
  if (!Need(n * 4, field)) return false;
  if constexpr (std::endian::native == std::endian::little) {
    if (n > 0) std::memcpy(out, m_data + m_offset, n * 4);  // the stored form already
  } else {
    for (size_t k = 0; k < n; ++k) {
      const uint8_t* p = m_data + m_offset + 4 * k;
      out[k] = std::bit_cast<float>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                    static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    }
  }
  if (Lost(field)) return false;
  m_offset += n * 4;
  return true;
}

bool CByteReader::ReadBytes(void* out, size_t n, const char* field) {
  if (!Need(n, field)) return false;
  if (n > 0) std::memcpy(out, m_data + m_offset, n);
  if (Lost(field)) return false;
  m_offset += n;
  return true;
}

bool CByteReader::Skip(size_t n, const char* field) {
  if (!Need(n, field)) return false;
  m_offset += n;
  return true;
}

const uint8_t* CByteReader::Take(size_t n, const char* field) {
  if (!Need(n, field)) return nullptr;
  const uint8_t* p = m_data + m_offset;
  // The caller reads these bytes after the call: touch each page of them now, so
  // that bytes a cut-short file no longer has are refused here.
  if (m_lost != &kKept && n > 0) {
    constexpr size_t kPage = 4096;
    const volatile uint8_t* touch = p;
    for (size_t at = 0; at < n; at += kPage) (void)touch[at];
    (void)touch[n - 1];
    if (Lost(field)) return nullptr;
  }
  m_offset += n;
  return p;
}

bool CByteReader::CheckCount(int64_t count, int64_t limit, uint64_t bytesEach, const char* field) {
  if (!Ok()) return false;
  if (count < 0 || count > limit)
    return Fail(ReadErrorKind::kOutOfRange, field, static_cast<uint64_t>(count), static_cast<uint64_t>(limit), 0,
                m_fieldStart);
  // count * bytesEach > Remaining(), without the product overflowing.
  const uint64_t n = static_cast<uint64_t>(count);
  if (bytesEach != 0 && n > Remaining() / bytesEach)
    return Fail(ReadErrorKind::kTruncated, field,
                n > std::numeric_limits<uint64_t>::max() / bytesEach ? std::numeric_limits<uint64_t>::max()
                                                                    : n * bytesEach,
                Remaining(), 0, m_fieldStart);
  return true;
}

bool CByteReader::Damaged(const char* field, int line, uint64_t value) {
  return Fail(ReadErrorKind::kDamaged, field, value, 0, line, m_fieldStart);
}

bool CByteReader::OutOfRange(const char* field, int64_t value, int64_t limit, int line) {
  return Fail(ReadErrorKind::kOutOfRange, field, static_cast<uint64_t>(value), static_cast<uint64_t>(limit), line,
              m_fieldStart);
}

bool CByteReader::NewerVersion(const char* field, int64_t version, int64_t newest) {
  return Fail(ReadErrorKind::kNewerVersion, field, static_cast<uint64_t>(version), static_cast<uint64_t>(newest), 0,
              m_fieldStart);
}

bool CByteReader::Truncated(const char* field, uint64_t needed) {
  return Fail(ReadErrorKind::kTruncated, field, needed, Remaining(), 0, m_offset);
}

bool CByteReader::Seek(size_t offset) {
  if (!Ok() || offset > m_size) return false;
  m_offset = offset;
  m_fieldStart = offset;  // a value found bad after a seek is the one there
  return true;
}

// ---------------------------------------------------------------------------
// CByteWriter

void CByteWriter::WriteF64(double v) {
  const uint64_t u = std::bit_cast<uint64_t>(v);
  WriteU32(static_cast<uint32_t>(u));
  WriteU32(static_cast<uint32_t>(u >> 32));
}

void CByteWriter::Reserve(size_t n) {
  if (n <= m_capacity) return;
  // Not zeroed: every byte up to the size is written before it is read.
  std::unique_ptr<uint8_t[]> grown = std::make_unique_for_overwrite<uint8_t[]>(n);
  if (m_size != 0) std::memcpy(grown.get(), m_data.get(), m_size);
  m_data = std::move(grown);
  m_capacity = n;
}

void CByteWriter::Grow(size_t n) {
  if (n > SIZE_MAX / 2 - m_size) throw std::length_error("CByteWriter");
  Reserve(std::max({m_capacity * 2, m_size + n, size_t{256}}));
}

std::vector<uint8_t> CByteWriter::TakeBytes() {
  std::vector<uint8_t> bytes(m_data.get(), m_data.get() + m_size);
  *this = CByteWriter();
  return bytes;
}

void CByteWriter::PatchU32(size_t offset, uint32_t v) {
  if (offset > m_size || m_size - offset < 4) return;
  for (int i = 0; i < 4; ++i) m_data[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}
