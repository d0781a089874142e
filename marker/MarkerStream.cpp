/*
 * Writes marker fields straight into a stream's in-memory bytes or, when it has none, through the
 * stream, and reads the shared text and list forms back from a byte span. The constructor asks for
 * the byte writer once, and that pointer picks the path of each later write. On the stream path a
 * failed write clears m_ok but does not stop later ones, so a caller can write a whole record and
 * then ask Ok(). The readers stop and return false at the first field that fails.
 */
#include "marker/MarkerStream.h"

#include <algorithm>
#include <cstring>

#include "base/Containers.h"
#include "base/FileStream.h"

CMarkerOut::CMarkerOut(CFileStream& stream) : m_stream(stream), m_w(stream.Writer()) {}

void CMarkerOut::F32s(const float* v, size_t n) {
  if (m_w) {
    m_w->WriteF32s(v, n);
    return;
  }
  for (size_t i = 0; i < n; ++i) F32(v[i]);
}

void CMarkerOut::Bytes(const void* data, size_t n) {
  if (n == 0) return;
  if (m_w)
    m_w->WriteBytes(data, n);
  else
    m_ok = WriteBytes(m_stream, data, n) && m_ok;
}

void CMarkerOut::Zeros(size_t n) {
  if (m_w) {
    m_w->WriteZeros(n);
    return;
  }
  // Through the stream the zeros go out in blocks of at most 64 bytes: n = 100 writes 64, then 36.
  static const char zeros[64] = {};
  for (size_t done = 0; done < n; done += sizeof zeros) Bytes(zeros, std::min(sizeof zeros, n - done));
}

void CMarkerOut::FixedText(const char* text, size_t width) {
  const size_t n = text ? strnlen(text, width) : 0;
  Bytes(text, n);
  Zeros(width - n);
}

void CMarkerOut::TerminatedText(const CString& text) {
  const int n = text.GetLength();
  if (n == 0) {
    I32(0);
    return;
  }
  // The count includes the NUL, so "AB" goes out as 3 and three bytes.
  I32(n + 1);
  Bytes(text.GetString(), size_t(n) + 1);
}

void CMarkerOut::CountedText(const CString& text) {
  I32(text.GetLength());
  Bytes(text.GetString(), size_t(text.GetLength()));
}

void CMarkerOut::NumberList(const CIntArray& list) {
  I32(list.GetSize());
  I32s(list.GetData(), size_t(list.GetSize()));
}

namespace MarkerRead {

CByteReader* ReaderOf(CFileStream& stream) { return stream.Reader(); }

namespace {

bool TextOf(CByteReader& r, CString& out, const char* field) {
  int32_t n;
  if (!r.ReadI32(n, field) || !r.CheckCount(n, kMaxCount, 1, field)) return false;
  const uint8_t* bytes = r.Take(size_t(n), field);
  if (bytes == nullptr) return false;
  const char* text = reinterpret_cast<const char*>(bytes);
  // A terminated text keeps what precedes its NUL; a counted one is cut at a NUL too,
  // since a text of the model never holds one.
  const size_t length = strnlen(text, size_t(n));
  out = CString(text, int(length));
  return true;
}

}  // namespace

bool TerminatedText(CByteReader& r, CString& out, const char* field) { return TextOf(r, out, field); }
bool CountedText(CByteReader& r, CString& out, const char* field) { return TextOf(r, out, field); }

// Values are appended one by one, so those read before a failure stay in the list.
bool NumberList(CByteReader& r, CIntArray& list) {
  int32_t n;
  if (!r.ReadI32(n, "number list count")) return false;
  if (n <= 0) return true;
  if (!r.CheckCount(n, kMaxCount, 4, "number list count")) return false;
  for (int32_t i = 0; i < n; ++i) {
    int32_t v;
    if (!r.ReadI32(v, "number list entry")) return false;
    list.Add(v);
  }
  return true;
}

bool FixedText(CByteReader& r, char* out, size_t width, const char* field) {
  if (!r.ReadBytes(out, width, field)) return false;
  out[width] = 0;
  return true;
}

}  // namespace MarkerRead
