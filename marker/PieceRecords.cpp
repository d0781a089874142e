// The marker file's records of placed pieces and style pieces: the piece's shape
// group first, then its own fields in record order.
#include <bit>
#include <vector>

#include "base/FileStream.h"
#include "marker/MarkerStream.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"

using MarkerRead::kMaxCount;

namespace {

// An int32 point count and the points; a negative count fails.
bool ReadPoints(CByteReader& r, CPointArray& points, const char* field) {
  int32_t n;
  if (!r.ReadI32(n, field)) return false;
  if (n < 0) return r.OutOfRange(field, n, 0, __LINE__);
  // The count is checked before storage is sized by it.
  if (!r.CheckCount(n, kMaxCount, sizeof(FPoint), field)) return false;
  // Zero returns before the array is touched, so the array keeps what it held and is not emptied.
  if (n == 0) return true;
  if constexpr (std::endian::native == std::endian::little) {
    // The stored points are already in the array's form: they go from the file's
    // bytes into the array in one copy (SetData copies bytewise, whatever their
    // alignment in the file).
    const uint8_t* stored = r.Take(size_t(n) * sizeof(FPoint), field);
    if (stored == nullptr) return false;
    // SetData reports the number of points it took; a result other than n is treated as a failed
    // read and reported under the field's name.
    return points.SetData(n, reinterpret_cast<const FPoint*>(stored)) == n || r.OutOfRange(field, n, 0, __LINE__);
  }
  std::vector<FPoint> held(static_cast<size_t>(n));
  // Reads the points as one run of floats, two for each point: three points are six floats. This
  // relies on FPoint being just x followed by y.
  if (!r.ReadF32s(&held[0].x, size_t(n) * 2, field)) return false;
  return points.SetData(n, held.data()) == n || r.OutOfRange(field, n, 0, __LINE__);
}

void WritePoints(CMarkerOut& out, const CPointArray& points) {
  const int n = points.GetSize();
  out.I32(n);
  // An empty array writes its count alone, so its first element is never addressed.
  if (n > 0) out.F32s(&points.GetData()[0].x, size_t(n) * 2);
}

// The piece's shape group; a group the pattern reader refuses without naming why
// (a negative shape count) is named here, so that every refused file says where.
bool ReadGroup(CShapeGroup& group, CFileStream& stream, CByteReader& r, bool withFillItems) {
  const int result = withFillItems ? group.ReadWithFillItems(stream) : group.CShapeGroup::Read(stream);
  if (result == 0) return true;
  // Reported when the reader holds no error yet, so that a more exact message from further down is
  // not replaced.
  if (r.Ok()) r.Damaged("shape group", __LINE__);
  return false;
}

}  // namespace

// ---- placed piece

int CPlacedPiece::Read(CFileStream& stream, const CMarkerVersions& versions) {
  // Returns 0 on success and 1 on failure. Fields are filled as they are read, so a piece whose
  // Read failed is partly filled and must not be used as a whole one.
  CByteReader* r = MarkerRead::ReaderOf(stream);
  if (r == nullptr) return 1;
  CReadContext context(*r, "placed piece");
  if (!ReadGroup(*this, stream, *r, versions.GroupWithFillItems(versions.placedPiece))) return 1;
  if (!m_key.Read(*r)) return 1;
  // The key is checked before the rest is read: style and size numbers start at 1, and the side is
  // 1 or 2.
  if (m_key.GetStyleNumber() < 1) {
    r->OutOfRange("piece key style", m_key.GetStyleNumber(), 1, __LINE__);
    return 1;
  }
  if (m_key.GetSizeNumber() < 1) {
    r->OutOfRange("piece key size", m_key.GetSizeNumber(), 1, __LINE__);
    return 1;
  }
  if (m_key.GetSide() != 1 && m_key.GetSide() != 2) {
    r->OutOfRange("piece key side", m_key.GetSide(), 2, __LINE__);
    return 1;
  }
  // The results of these single reads are not looked at; the Ok() test below covers the whole run
  // before a point count is used.
  r->ReadU8(m_placed, "placed flag");
  // The order of this list is the order in the file. It must match the list in Write, or values
  // would land in the wrong fields without an error.
  for (int32_t* field : {&m_serialNumber, &m_bedNumber, &m_groupNumber, &m_setNumber, &m_layerNumber,
                         &m_pairNumber, &m_pairBase, &m_pairMode, &m_stylePieceId})
    r->ReadI32(*field, "piece numbers");
  r->ReadI16(m_regionKind, "region kind");
  r->ReadI32(m_outlineSetting, "outline setting");
  r->ReadI16(m_state, "state value");
  r->ReadI16(m_noTurn, "no-turn flag");
  r->ReadI16(m_noFlip, "no-flip flag");
  r->ReadF32(m_tiltLimit, "tilt limit");
  r->ReadF32s(m_regionBox, 4, "region box");
  r->ReadF32(m_area, "area");
  r->ReadF32s(m_bounds, 4, "bounding box");
  for (int32_t& v : m_cutRecord) r->ReadI32(v, "cut record");
  // The || chain runs left to right and stops at the first failure, so its order is the record
  // order as well.
  if (!r->Ok() || !ReadPoints(*r, m_outline, "outline point count") ||
      !ReadPoints(*r, m_outline2, "second outline point count") || !m_mainGridPoint.Read(*r) ||
      !m_gridPoints.Read(*r) || !ReadPoints(*r, m_grainLine, "grain line point count") || !m_transform.Read(*r) ||
      !m_transform2.Read(*r) || !m_shrinkage.Read(*r))
    return 1;
  // Records before this version end with the shrinkage; for them m_numbers and m_spare keep the
  // values they had.
  if (versions.placedPiece >= CMarkerVersions::kNumberList &&
      (!MarkerRead::NumberList(*r, m_numbers) || !r->ReadI32(m_spare, "spare integer")))
    return 1;
  return 0;
}

// Takes no version and writes one form: fill items in the group, and the number list and spare
// integer at the end. The file's version must therefore be one for which Read expects these.
int CPlacedPiece::Write(CFileStream& stream) const {
  if (WriteWithFillItems(stream) != 0) return 1;
  CMarkerOut out(stream);
  m_key.Write(out);
  out.U8(m_placed);
  for (int32_t field : {m_serialNumber, m_bedNumber, m_groupNumber, m_setNumber, m_layerNumber, m_pairNumber,
                        m_pairBase, m_pairMode, m_stylePieceId})
    out.I32(field);
  out.I16(m_regionKind);
  out.I32(m_outlineSetting);
  out.I16(m_state);
  out.I16(m_noTurn);
  out.I16(m_noFlip);
  out.F32(m_tiltLimit);
  out.F32s(m_regionBox, 4);
  out.F32(m_area);
  out.F32s(m_bounds, 4);
  out.I32s(m_cutRecord, 4);
  WritePoints(out, m_outline);
  WritePoints(out, m_outline2);
  m_mainGridPoint.Write(out);
  m_gridPoints.Write(out);
  WritePoints(out, m_grainLine);
  m_transform.Write(out);
  m_transform2.Write(out);
  m_shrinkage.Write(out);
  out.NumberList(m_numbers);
  out.I32(m_spare);
  // Write errors are gathered in out and tested once, here.
  return out.Ok() ? 0 : 1;
}

// ---- style piece

namespace {
// The layers whose no-flip and no-turn the 110 record keeps.
constexpr int kFlagLayersOld = 25;
}  // namespace

// True when the shorter record would lose something: it stores layers 0 to 24, so the scan starts
// at 25 and looks for a flag other than the unset value -1.
bool CStylePiece::HasUpperLayerFlags() const {
  for (int i = kFlagLayersOld; i < kLayers; ++i)
    if (m_noFlip[i] != -1 || m_noTurn[i] != -1) return true;
  return false;
}

int CStylePiece::Read(CFileStream& stream, const CMarkerVersions& versions) {
  CByteReader* r = MarkerRead::ReaderOf(stream);
  if (r == nullptr) return 1;
  CReadContext context(*r, "style piece");
  if (!ReadGroup(*this, stream, *r, versions.GroupWithFillItems(versions.stylePiece))) return 1;
  if (!m_key.Read(*r)) return 1;
  r->ReadU8(m_used, "used flag");
  r->ReadI32(m_outlineSetting, "piece setting");
  r->ReadI32(m_parentId, "parent id");
  r->ReadI32(m_stylePieceId, "style-piece id");
  r->ReadI32(m_level, "level");
  // Older records hold 25 values in each flag array. The upper layers are then not read and keep
  // the values they had before the call.
  const int flagLayers =
      versions.stylePiece >= CMarkerVersions::kStylePieceAllLayerFlags ? kLayers : kFlagLayersOld;
  // The no-flip values for the stored layers come first, then the no-turn values, not in pairs:
  // the older form has 25 of one followed by 25 of the other.
  for (int i = 0; i < flagLayers; ++i) r->ReadI32(m_noFlip[i], "no-flip");
  for (int i = 0; i < flagLayers; ++i) r->ReadI32(m_noTurn[i], "no-turn");
  // Row by row, with the slots of one layer together, which matches the flat run that Write puts
  // out from the first element.
  for (auto& slots : m_placed)
    for (int32_t& v : slots) r->ReadI32(v, "placed counts");
  for (auto& slots : m_quotas)
    for (int32_t& v : slots) r->ReadI32(v, "quotas");
  for (int32_t& v : m_firstCount) r->ReadI32(v, "first piece count");
  for (int32_t& v : m_secondCount) r->ReadI32(v, "second piece count");
  for (int32_t& v : m_usedLayer) r->ReadI32(v, "used layer");
  r->ReadF32s(m_layerValue, kLayers, "layer value");
  // Four floats for each layer, read as one run across the rows of the array.
  r->ReadF32s(&m_regionBox[0][0], size_t(kLayers) * 4, "region box");
  r->ReadF32s(m_tiltLimit, kLayers, "tilt limit");
  r->ReadF32(m_area, "area");
  // Ok() is tested first, so a failure among the numbers above stops the read before a text length
  // or point count is taken from the stream.
  if (!r->Ok() || !MarkerRead::TerminatedText(*r, m_pieceName, "name length") ||
      !ReadPoints(*r, m_outline, "outline point count"))
    return 1;
  for (int32_t& v : m_setting) r->ReadI32(v, "per-layer setting");
  // Three separate passes: the main grid points of the layers, then their grid-point lists, then
  // their shrinkages. Merging the loops would change the record layout.
  for (CGridPoint& p : m_mainGridPoint)
    if (!p.Read(*r)) return 1;
  for (CGridPointList& list : m_gridPoints)
    if (!list.Read(*r)) return 1;
  for (CShrinkage& s : m_shrinkage)
    if (!s.Read(*r)) return 1;
  return r->Ok() ? 0 : 1;
}

// The version given here must be the one the file is later read with. It affects just the length
// of the two flag arrays; the group is written with fill items whatever the version.
int CStylePiece::Write(CFileStream& stream, const CMarkerVersions& versions) const {
  if (WriteWithFillItems(stream) != 0) return 1;
  CMarkerOut out(stream);
  m_key.Write(out);
  out.U8(m_used);
  out.I32(m_outlineSetting);
  out.I32(m_parentId);
  out.I32(m_stylePieceId);
  out.I32(m_level);
  // The same choice as in Read. If the two differed, the fields after the flags would be read from
  // the wrong place.
  const int flagLayers =
      versions.stylePiece >= CMarkerVersions::kStylePieceAllLayerFlags ? kLayers : kFlagLayersOld;
  out.I32s(m_noFlip, size_t(flagLayers));
  out.I32s(m_noTurn, size_t(flagLayers));
  // Writes the whole two-dimensional array as one run, relying on its rows lying next to each
  // other in memory.
  out.I32s(&m_placed[0][0], size_t(kLayers) * kSlots);
  out.I32s(&m_quotas[0][0], size_t(kLayers) * kSlots);
  out.I32s(m_firstCount, kLayers);
  out.I32s(m_secondCount, kLayers);
  out.I32s(m_usedLayer, kLayers);
  out.F32s(m_layerValue, kLayers);
  out.F32s(&m_regionBox[0][0], size_t(kLayers) * 4);
  out.F32s(m_tiltLimit, kLayers);
  out.F32(m_area);
  out.TerminatedText(m_pieceName);
  WritePoints(out, m_outline);
  // These per-layer settings belong after the outline, apart from the other layer arrays, because
  // Read takes them there.
  out.I32s(m_setting, kLayers);
  for (const CGridPoint& p : m_mainGridPoint) p.Write(out);
  for (const CGridPointList& list : m_gridPoints) list.Write(out);
  for (const CShrinkage& s : m_shrinkage) s.Write(out);
  return out.Ok() ? 0 : 1;
}
