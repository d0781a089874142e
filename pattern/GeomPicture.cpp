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

namespace {
// The picture's record: its frame points (two of three in old streams), the image's
// byte count and the image. The block holds the count in front of the image.
template <class Io, class F, size_t N, class Block>
bool TransferPicture(Io& io, F (&frame)[N], Block& block, bool old) {
  TransferFloats(io, frame, old ? 4 : N);
  int32_t s = 0;
  if constexpr (!Io::kReading) s = RecI32(block.data(), PictureRec::kByteCount);
  if (!io.Value(&s)) return false;
  if constexpr (Io::kReading) {
    if (s < 0 || s > kMaxEmbeddedFileBytes || !io.Need(s)) return false;
    block.assign(PictureRec::kBytes + size_t(s), 0);
    RecSetI32(block.data(), PictureRec::kByteCount, s);
  } else if (s < 0 || block.size() != PictureRec::kBytes + size_t(s)) {
    return io.Fail();
  }
  return io.Bytes(block.data() + PictureRec::kBytes, size_t(s));
}
}  // namespace

int16_t CGeomType42::ReadBody(CRecordReader& r, const GeomReadVersion& ver) {
  const bool old = ver.v < GeomVersion::kPictureThirdPoint;
  if (!TransferPicture(r, m_p, m_block, old)) return 1;
  if (old) {
    m_p[4] = m_p[2];
    m_p[5] = m_p[1];
  }
  m_state = 3;
  if (old) FitFrame();
  return 0;
}

bool CGeomType42::WriteBody(CRecordWriter& w) const { return TransferPicture(w, m_p, m_block, false); }

// ---------------------------------------------------------------------------
// Drawing block.

size_t CGeomType43::BlockBytes(const uint8_t* block) const {
  int32_t m = RecI32(block, DrawBlock::kCount);
  if (m < 0 || m > DrawBlock::kMaxSubRecords) return 0;
  return DrawBlock::kHeaderSize + size_t(m) * DrawBlock::kSubSize;
}

namespace {
// The drawing block's record: its frame points, the header fields, then each
// sub-record. A read grows the block one sub-record at a time, so that only what
// the stream holds is allocated.
template <class Io, class F, size_t N, class Block>
bool TransferDrawBlock(Io& io, F (&frame)[N], Block& block, const GeomReadVersion& ver) {
  using namespace DrawBlock;
  TransferFloats(io, frame);
  uint8_t header[kHeaderSize] = {};
  if constexpr (!Io::kReading) std::memcpy(header, block.data(), kHeaderSize);
  io.I32At(header, kValue);
  io.I32At(header, kCount);
  io.I16At(header, kMirror);
  if (!io.I32At(header, kAngle)) return false;
  const int32_t m = RecI32(header, kCount);
  if constexpr (Io::kReading) {
    if (m < 0 || m > kMaxSubRecords || !io.Need(int64_t(m) * kMinSubRecordStreamBytes)) return false;
    block.assign(header, header + kHeaderSize);
  }
  for (int32_t i = 0; i < m && io.Ok(); ++i) {
    if constexpr (Io::kReading) block.resize(block.size() + kSubSize, 0);
    if (!DrawSubRecordIo(io, block.data() + kHeaderSize + size_t(i) * kSubSize, ver)) return false;
  }
  return io.Ok();
}
}  // namespace

int16_t CGeomType43::ReadBody(CRecordReader& r, const GeomReadVersion& ver) {
  if (!TransferDrawBlock(r, m_p, m_block, ver)) return 1;
  m_state = 2;
  return 0;
}

bool CGeomType43::WriteBody(CRecordWriter& w) const {
  // A count the block does not hold would not read back.
  if (BlockBytes(m_block.data()) != m_block.size()) return w.Fail();
  return TransferDrawBlock(w, m_p, m_block, GeomReadVersion{});
}
