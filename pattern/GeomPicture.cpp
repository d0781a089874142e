#include "pattern/GeomPicture.h"

#include <cstring>

#include "pattern/ImageHeader.h"
#include "pattern/PrimRecords.h"

namespace {

// The fewest stream bytes of a sub-record: a polyline of no points, without style
// (type, point count, colour, line style, mark kind, pen width).
constexpr int64_t kMinSubRecordStreamBytes = 2 + 2 + 4 + 2 + 2 + 2;

}  // namespace

// ---------------------------------------------------------------------------
// Picture.

size_t CGeomType42::BlockBytes(const uint8_t* block) const {
  int32_t s = RecI32(block, PictureRec::kByteCount);
  if (s < 0 || s > kMaxEmbeddedFileBytes) return 0;
  return PictureRec::kBytes + size_t(s);
}

void CGeomType42::FitFrame() {
  int32_t w = 0, h = 0;
  if (!GetImagePixelSize(m_block.data() + PictureRec::kBytes, m_block.size() - PictureRec::kBytes, &w, &h))
    return;
  float& x1 = m_p[0];
  float& y1 = m_p[1];
  float& x2 = m_p[2];
  float& y2 = m_p[3];
  const float width = x2 - x1, height = y2 - y1;
  if (height / float(h) >= width / float(w)) {
    const float fitted = width * float(h) / float(w);
    const float centre = (y1 + y2) / 2;
    y1 = centre - fitted / 2;
    y2 = centre + fitted / 2;
    m_p[5] = y1;
  } else {
    const float fitted = height * float(w) / float(h);
    const float centre = (x1 + x2) / 2;
    x1 = centre - fitted / 2;
    x2 = centre + fitted / 2;
    m_p[4] = x2;
  }
}

int16_t CGeomType42::ReadBody(CRecordReader& r, const GeomReadVersion& ver) {
  const bool old = ver.v < GeomVersion::kPictureThirdPoint;
  ReadPoints(r, old ? 4 : 6);
  if (old) {
    m_p[4] = m_p[2];
    m_p[5] = m_p[1];
  }
  int32_t s = 0;
  if (!r.I32(&s)) return 1;
  if (s < 0 || s > kMaxEmbeddedFileBytes || !r.Need(s)) return 1;
  m_block.assign(PictureRec::kBytes + size_t(s), 0);
  RecSetI32(m_block.data(), PictureRec::kByteCount, s);
  if (!r.Bytes(m_block.data() + PictureRec::kBytes, size_t(s))) return 1;
  m_state = 3;
  if (old) FitFrame();
  return 0;
}

bool CGeomType42::WriteBody(CRecordWriter& w) const {
  return WritePoints(w) && w.Bytes(m_block.data(), m_block.size());
}

// ---------------------------------------------------------------------------
// Drawing block.

size_t CGeomType43::BlockBytes(const uint8_t* block) const {
  int32_t m = RecI32(block, DrawBlock::kCount);
  if (m < 0 || m > DrawBlock::kMaxSubRecords) return 0;
  return DrawBlock::kHeaderSize + size_t(m) * DrawBlock::kSubSize;
}

int16_t CGeomType43::ReadBody(CRecordReader& r, const GeomReadVersion& ver) {
  using namespace DrawBlock;
  ReadPoints(r);
  uint8_t header[kHeaderSize] = {};
  r.I32To(header, kValue);
  r.I32To(header, kCount);
  r.I16To(header, kMirror);
  if (!r.I32To(header, kAngle)) return 1;
  const int32_t m = RecI32(header, kCount);
  if (m < 0 || m > kMaxSubRecords || !r.Need(int64_t(m) * kMinSubRecordStreamBytes)) return 1;
  m_block.assign(kHeaderSize, 0);
  std::memcpy(m_block.data(), header, kHeaderSize);
  // Grown one sub-record at a time, so that only what the stream holds is allocated.
  for (int32_t i = 0; i < m; ++i) {
    m_block.resize(m_block.size() + kSubSize, 0);
    if (!ReadDrawSubRecord(r, m_block.data() + m_block.size() - kSubSize, ver)) return 1;
  }
  m_state = 2;
  return 0;
}

bool CGeomType43::WriteBody(CRecordWriter& w) const {
  using namespace DrawBlock;
  const uint8_t* block = m_block.data();
  if (BlockBytes(block) != m_block.size()) return w.Fail();
  WritePoints(w);
  w.I32From(block, kValue);
  w.I32From(block, kCount);
  w.I16From(block, kMirror);
  w.I32From(block, kAngle);
  const int32_t m = RecI32(block, kCount);
  for (int32_t i = 0; i < m && w.Ok(); ++i) WriteDrawSubRecord(w, block + kHeaderSize + size_t(i) * kSubSize);
  return w.Ok();
}
