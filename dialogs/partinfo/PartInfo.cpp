// Part information data and its records; see PartInfo.h.
#include "dialogs/partinfo/PartInfo.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/StreamIO.h"
#include "base/RecordLayout.h"
#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"

namespace {

namespace L = PartInfoLimits;

constexpr int32_t kSheetRecordVersion = 1;  // written; readers do not test it

// Stores the length as 32 bits, then the characters without a terminator. Callers ignore the
// result and test the writer's Ok() once at the end, so a text over the limit has to fail the
// writer itself and not just return false.
bool WriteText(CRecordWriter& w, const CString& text) {
  if (text.GetLength() > L::kMaxText) return w.Fail();
  w.I32(text.GetLength());
  if (text.GetLength() > 0) w.Bytes(text.GetString(), static_cast<size_t>(text.GetLength()));
  return w.Ok();
}

// Counterpart of WriteText. The text is assigned only after all its bytes are read, so a failure
// leaves it as it was.
bool ReadText(CRecordReader& r, CString& text, const char* field) {
  int32_t n = 0;
  if (!r.I32(&n, field)) return false;
  if (!r.CheckCount(n, L::kMaxText, 1, field)) return false;
  if (n == 0) {
    text.Empty();
    return true;
  }
  std::vector<char> bytes(static_cast<size_t>(n));
  if (!r.Bytes(bytes.data(), bytes.size(), field)) return false;
  text = CString(bytes.data(), n);
  return true;
}

}  // namespace

// Sums, edge by edge, twice the signed area between the edge and the x axis; fabs makes the
// direction of the outline irrelevant. The corners (0,0) (2,0) (2,3) (0,3) (0,0) give 0 + 0 - 12 +
// 0, so the area is 6. Only edges between neighbouring points count: a ring has to repeat its
// first point at the end for its closing edge to be included. The sum is kept in double and
// narrowed once, at the end.
float PartInfoRegionArea(const std::vector<FPoint>& points) {
  if (points.size() < 3) return 0;
  double sum = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i)
    sum += double(points[i + 1].x - points[i].x) * double(points[i].y + points[i + 1].y);
  return static_cast<float>(std::fabs(sum) / 2);
}

// ---------------------------------------------------------------------------
// CPartInfoPiece

void CPartInfoPiece::Clear() {
  m_regionAreaTotal = m_weightedAreaTotal = m_length = m_mainArea = m_secondArea = 0;
  m_name.Empty();
  m_areas.clear();
  m_regions.clear();
  m_shapes.Clear();
}

void CPartInfoPiece::CopyFrom(const CPartInfoPiece& other) {
  if (&other == this) return;
  m_regionAreaTotal = other.m_regionAreaTotal;
  m_weightedAreaTotal = other.m_weightedAreaTotal;
  m_length = other.m_length;
  m_mainArea = other.m_mainArea;
  m_secondArea = other.m_secondArea;
  m_name = other.m_name;
  m_shapes.CopyFrom(other.m_shapes);
  m_areas = other.m_areas;
  m_regions = other.m_regions;
}

// Sets the first value of each pair to the region's plain area and the second to 0. The weighted
// values and both totals are not valid until Weight has run, which is why Total calls the two in
// this order.
void CPartInfoPiece::MeasureRegions() {
  m_areas.assign(m_regions.size(), {0.0f, 0.0f});
  for (size_t j = 0; j < m_regions.size(); ++j) m_areas[j].first = PartInfoRegionArea(m_regions[j]);
}

// Works from the areas MeasureRegions left, matching factors to regions by index. Areas 10, 4 and
// 3 with factors 2 and 0.5 weigh 20, 2 and 0: the plain total is 17, the weighted one 22. The
// plain areas stay untouched, so it can be repeated with other factors.
void CPartInfoPiece::Weight(const std::vector<float>& factors) {
  m_regionAreaTotal = m_weightedAreaTotal = 0;
  for (size_t j = 0; j < m_areas.size(); ++j) {
    // A file may hold more regions than its group has factors: those weigh 0.
    const float factor = j < factors.size() ? factors[j] : 0.0f;
    m_areas[j].second = m_areas[j].first * factor;
    m_regionAreaTotal += m_areas[j].first;
    m_weightedAreaTotal += m_areas[j].second;
  }
}

// The region areas and their totals are not stored, since reading the group works them out again.
// A limit found exceeded midway returns -1 with part of the record already in the stream, so the
// caller has to drop the whole output.
int CPartInfoPiece::Write(CFileStream& stream) const {
  CRecordWriter w(stream);
  if (m_regions.size() > size_t(L::kMaxRegions)) return -1;
  WriteText(w, m_name);
  w.I32(static_cast<int32_t>(m_regions.size()));
  for (const std::vector<FPoint>& region : m_regions) {
    if (region.size() > size_t(L::kMaxPoints)) return -1;
    w.I32(static_cast<int32_t>(region.size()));
    for (const FPoint& p : region) {
      w.F32(p.x);
      w.F32(p.y);
    }
  }
  w.F32(m_length);
  w.F32(m_mainArea);
  w.F32(m_secondArea);
  if (!w.Ok()) return -1;
  return m_shapes.Write(stream) == 0 ? 0 : -1;
}

int CPartInfoPiece::Read(CFileStream& stream) {
  Clear();
  CRecordReader r(stream);
  CReadContext context(r.Span(), "part information piece");
  int32_t regions = 0;
  // The order of these tests is the order of the record, and the count is checked before it sizes
  // the vector below.
  if (!ReadText(r, m_name, "piece name") || !r.I32(&regions, "region count") ||
      !r.CheckCount(regions, L::kMaxRegions, 4, "region count")) {
    Clear();
    return -1;
  }
  m_regions.resize(static_cast<size_t>(regions));
  for (std::vector<FPoint>& region : m_regions) {
    int32_t points = 0;
    // Leaving the loop is not yet the failure: the r.Ok() test after the areas turns it into one
    // and clears the piece.
    if (!r.I32(&points, "point count")) break;
    // Factors are matched by region index, so dropping an empty region would shift the factors of
    // those after it. A negative count is taken as empty too.
    if (points <= 0) continue;  // an empty region keeps its number
    if (!r.CheckCount(points, L::kMaxPoints, 8, "point count")) break;
    region.resize(static_cast<size_t>(points));
    for (FPoint& p : region) {
      r.F32(&p.x, "x");
      r.F32(&p.y, "y");
    }
  }
  r.F32(&m_length, "length");
  r.F32(&m_mainArea, "main outline area");
  r.F32(&m_secondArea, "second outline area");
  if (!r.Ok() || m_shapes.Read(stream) != 0) {
    Clear();
    return -1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// CPartInfoGroup

void CPartInfoGroup::Clear() {
  m_factors.clear();
  m_name.Empty();
  m_factor = m_secondTotal = m_mainTotal = m_weightedSecondTotal = m_weightedMainTotal = m_totalLength = 0;
  m_remark.Empty();
  m_pieces.clear();
}

// The group keeps ownership. The pointer dies with the pieces, on Clear, CopyFrom or Read; an
// index out of range gives null.
CPartInfoPiece* CPartInfoGroup::Piece(int index) const {
  if (index < 0 || index >= PieceCount()) return nullptr;
  return m_pieces[static_cast<size_t>(index)].get();
}

// Copies the pieces themselves, so the two groups share none. The self test matters because Clear
// would otherwise destroy the source. A null entry becomes an empty piece, which keeps the indices
// of the others.
void CPartInfoGroup::CopyFrom(const CPartInfoGroup& other) {
  if (&other == this) return;
  Clear();
  m_factors = other.m_factors;
  m_name = other.m_name;
  m_factor = other.m_factor;
  m_secondTotal = other.m_secondTotal;
  m_mainTotal = other.m_mainTotal;
  m_weightedSecondTotal = other.m_weightedSecondTotal;
  m_weightedMainTotal = other.m_weightedMainTotal;
  m_totalLength = other.m_totalLength;
  m_remark = other.m_remark;
  for (const auto& piece : other.m_pieces) {
    auto copy = std::make_unique<CPartInfoPiece>();
    if (piece) copy->CopyFrom(*piece);
    m_pieces.push_back(std::move(copy));
  }
}

// Second areas 3 and 5 with a group factor of 2 give a second total of 8 and a weighted one of 16.
// Pass true when regions are new or changed; false reuses the areas measured before and only
// weighs them again. The total length is not touched here, so Read and Merge keep it themselves.
void CPartInfoGroup::Total(bool measure) {
  m_secondTotal = m_mainTotal = 0;
  for (const auto& piece : m_pieces) {
    if (!piece) continue;
    m_secondTotal += piece->m_secondArea;
    m_mainTotal += piece->m_mainArea;
    if (measure) piece->MeasureRegions();
    piece->Weight(m_factors);
  }
  m_weightedSecondTotal = m_factor * m_secondTotal;
  m_weightedMainTotal = m_factor * m_mainTotal;
}

// Appends copies of the other group's pieces; name, remark and group factor stay this group's own.
// Merging a group into itself does nothing, as the loop would otherwise grow the list it walks.
void CPartInfoGroup::Merge(const CPartInfoGroup& other) {
  if (&other == this) return;
  // Only factors beyond this group's own count are taken over: {1, 2} merged with {5, 6, 7}
  // becomes {1, 2, 7}. The added pieces are therefore weighed with this group's factors for the
  // regions both have.
  for (size_t j = m_factors.size(); j < other.m_factors.size(); ++j) m_factors.push_back(other.m_factors[j]);
  for (const auto& piece : other.m_pieces) {
    auto copy = std::make_unique<CPartInfoPiece>();
    if (piece) copy->CopyFrom(*piece);
    m_pieces.push_back(std::move(copy));
  }
  // Both groups' total lengths already hold their pieces' outline lengths (the
  // pieces' own length fields are 0 as the grading engine builds them).
  m_totalLength += other.m_totalLength;
  Total(true);
}

int CPartInfoGroup::Write(CFileStream& stream) const {
  if (m_factors.size() > size_t(L::kMaxRegions) || m_pieces.size() > size_t(L::kMaxPieces)) return -1;
  CRecordWriter w(stream);
  w.I32(static_cast<int32_t>(m_factors.size()));
  if (!m_factors.empty()) w.F32s(m_factors.data(), m_factors.size());
  w.I32(static_cast<int32_t>(m_pieces.size()));
  if (!w.Ok()) return -1;
  // The pieces write to the stream directly, between the counts and the tail. A null piece fails
  // the record, because the count already written includes it.
  for (const auto& piece : m_pieces)
    if (!piece || piece->Write(stream) != 0) return -1;
  CRecordWriter tail(stream);
  tail.F32(m_factor);
  tail.F32(m_totalLength);
  WriteText(tail, m_name);
  WriteText(tail, m_remark);
  return tail.Ok() ? 0 : -1;
}

int CPartInfoGroup::Read(CFileStream& stream) {
  Clear();
  CRecordReader r(stream);
  CReadContext context(r.Span(), "part information group");
  int32_t factors = 0, pieces = 0;
  if (!r.I32(&factors, "factor count") || !r.CheckCount(factors, L::kMaxRegions, 4, "factor count") ||
      (factors > 0 && !r.F32s(m_factors, static_cast<size_t>(factors), "factors")) ||
      !r.I32(&pieces, "piece count") || !r.CheckCount(pieces, L::kMaxPieces, 4, "piece count")) {
    Clear();
    return -1;
  }
  for (int32_t i = 0; i < pieces; ++i) {
    auto piece = std::make_unique<CPartInfoPiece>();
    if (piece->Read(stream) != 0) {
      Clear();
      return -1;
    }
    m_pieces.push_back(std::move(piece));
  }
  // The pieces have moved the stream on, so the same reader now stands at the tail: factor,
  // length, name, remark.
  r.F32(&m_factor, "group factor");
  r.F32(&m_totalLength, "total length");
  if (!r.Ok() || !ReadText(r, m_name, "group name") || !ReadText(r, m_remark, "group remark")) {
    Clear();
    return -1;
  }
  // A piece's length is added into the total once: held there from now on, so that a
  // sheet saved and read again does not add it a second time.
  for (const auto& piece : m_pieces) {
    // A stored total of 10 with piece lengths 2 and 3 becomes 15 and the pieces' lengths 0; saved
    // and read again it is still 15.
    m_totalLength += piece->m_length;
    piece->m_length = 0;
  }
  Total(true);
  return 0;
}

// The name comes from the first piece information shape; later ones are not looked at, even if the
// first has no data. An empty string means no such piece, shape or data.
CString CPartInfoGroup::DisplayName(int piece) const {
  const CPartInfoPiece* p = Piece(piece);
  if (p == nullptr) return CString();
  for (int i = 0; i < p->m_shapes.GetShapeCount(); ++i) {
    const CShape* shape = p->m_shapes.GetShape(i);
    if (shape == nullptr || shape->GetType() != kGeomPieceInfo) continue;
    const auto* data = static_cast<const char*>(shape->GetGeomDataPtr());
    if (data == nullptr) return CString();
    const char* name = data + PieceRec::kPieceName;
    // strnlen keeps to the field's width when the name fills it without a terminator.
    return CString(name, static_cast<int>(strnlen(name, PieceRec::kMaxName)));
  }
  return CString();
}

// ---------------------------------------------------------------------------
// CPartInfoSheet

void CPartInfoSheet::Clear() {
  m_name.Empty();
  m_factor = m_secondTotal = m_mainTotal = m_weightedSecondTotal = m_weightedMainTotal = m_totalLength = 0;
  m_secondText.Empty();
  m_pieceCount = 0;
  m_remark.Empty();
  m_groups.clear();
}

CPartInfoGroup* CPartInfoSheet::Group(int index) const {
  if (index < 0 || index >= GroupCount()) return nullptr;
  return m_groups[static_cast<size_t>(index)].get();
}

// Adds up what the groups hold, so each group's Total has to run first. The sheet factor is
// applied to the groups' unweighted totals: a group's own factor has no part in the sheet's
// weighted totals.
void CPartInfoSheet::Total() {
  m_secondTotal = m_mainTotal = m_totalLength = 0;
  m_pieceCount = 0;
  for (const auto& group : m_groups) {
    if (!group) continue;
    m_secondTotal += group->m_secondTotal;
    m_mainTotal += group->m_mainTotal;
    m_totalLength += group->m_totalLength;
    m_pieceCount += group->PieceCount();
  }
  m_weightedSecondTotal = m_factor * m_secondTotal;
  m_weightedMainTotal = m_factor * m_mainTotal;
}

int CPartInfoSheet::Write(CFileStream& stream) const {
  if (m_groups.size() > size_t(L::kMaxPieces)) return -1;
  CRecordWriter w(stream);
  w.I32(kSheetRecordVersion);
  // Read calls the same two functions with 0 instead of 1, which keeps both versions at the same
  // place, between the sheet version and the group count.
  if (!w.Ok() || WriteShapeGroupVersion(1, stream) != 0 || WriteShapeVersion(1, stream) != 0) return -1;
  CRecordWriter count(stream);
  if (!count.I32(static_cast<int32_t>(m_groups.size()))) return -1;
  for (const auto& group : m_groups)
    if (!group || group->Write(stream) != 0) return -1;
  CRecordWriter tail(stream);
  tail.F32(m_factor);
  WriteText(tail, m_name);
  WriteText(tail, m_secondText);
  WriteText(tail, m_remark);
  return tail.Ok() ? 0 : -1;
}

// Exchanges every field Clear resets; a field added to the sheet belongs in both. The groups
// themselves do not move, so a pointer to one stays valid but now belongs to the other sheet.
void CPartInfoSheet::Swap(CPartInfoSheet& other) noexcept {
  std::swap(m_name, other.m_name);
  std::swap(m_factor, other.m_factor);
  std::swap(m_secondTotal, other.m_secondTotal);
  std::swap(m_mainTotal, other.m_mainTotal);
  std::swap(m_weightedSecondTotal, other.m_weightedSecondTotal);
  std::swap(m_weightedMainTotal, other.m_weightedMainTotal);
  std::swap(m_totalLength, other.m_totalLength);
  std::swap(m_secondText, other.m_secondText);
  std::swap(m_pieceCount, other.m_pieceCount);
  std::swap(m_remark, other.m_remark);
  m_groups.swap(other.m_groups);
}

// Any failure leaves the sheet cleared, never half filled. The totals and the piece count are not
// in the record, so Total works them out once the groups are in.
int CPartInfoSheet::Read(CFileStream& stream) {
  Clear();
  int32_t version = 0, groups = 0;
  {
    CRecordReader r(stream);
    r.I32(&version, "record version");  // not tested
    if (!r.Ok() || WriteShapeGroupVersion(0, stream) != 0 || WriteShapeVersion(0, stream) != 0) return -1;
  }
  CRecordReader r(stream);
  CReadContext context(r.Span(), "part information sheet");
  if (!r.I32(&groups, "group count") || !r.CheckCount(groups, L::kMaxPieces, 4, "group count")) return -1;
  for (int32_t i = 0; i < groups; ++i) {
    auto group = std::make_unique<CPartInfoGroup>();
    if (group->Read(stream) != 0) {
      Clear();
      return -1;
    }
    m_groups.push_back(std::move(group));
  }
  r.F32(&m_factor, "sheet factor");
  if (!r.Ok() || !ReadText(r, m_name, "sheet name") || !ReadText(r, m_secondText, "second text") ||
      !ReadText(r, m_remark, "sheet remark")) {
    Clear();
    return -1;
  }
  Total();
  return 0;
}

// ---------------------------------------------------------------------------
// Files

int ReadPartInfoBytes(const uint8_t* data, size_t size, CPartInfoSheet& sheet, CReadError* error) {
  CFileStream stream;
  if (!stream.OpenBytes(data, size)) {
    sheet.Clear();
    if (error != nullptr) *error = CReadError{ReadErrorKind::kTruncated, 0, "part information file", "", 4, 0, __LINE__};
    return -1;
  }
  int result = sheet.Read(stream);
  // The file is the sheet record and nothing else.
  if (result == 0 && stream.BytesRemaining() != 0) {
    ReadDamaged(stream, "bytes after the sheet", __LINE__, stream.BytesRemaining());
    sheet.Clear();
    result = -1;
  }
  // A failure that recorded no error gets a general one here, so that the caller does not receive
  // -1 together with an error that reads as Ok.
  if (result != 0 && stream.LastReadError().Ok()) ReadDamaged(stream, "part information sheet", __LINE__);
  if (error != nullptr) *error = stream.LastReadError();
  return result;
}

// An empty result means failure; a sheet without groups still gives its versions, count and tail.
std::vector<uint8_t> PartInfoBytes(const CPartInfoSheet& sheet) {
  CFileStream stream;
  if (!stream.OpenMemory() || sheet.Write(stream) != 0) return {};
  const CByteWriter* w = stream.Writer();
  return w != nullptr ? std::vector<uint8_t>(w->Bytes().begin(), w->Bytes().end()) : std::vector<uint8_t>();
}

// Takes the whole file into memory and hands it to ReadPartInfoBytes, so files and byte buffers
// pass the same checks. A file that cannot be opened leaves the sheet as it was, while one that
// opens but does not read leaves it cleared.
int ReadPartInfoFile(const char* path, CPartInfoSheet& sheet, CReadError* error) {
  CFileStream stream;
  if (!stream.Open(path, 0, false)) {
    if (error != nullptr) *error = CReadError{ReadErrorKind::kTruncated, 0, "part information file", "", 4, 0, __LINE__};
    return -1;
  }
  const std::vector<uint8_t> bytes = stream.TakeBytes();
  return ReadPartInfoBytes(bytes.data(), bytes.size(), sheet, error);
}

int WritePartInfoFile(const char* path, const CPartInfoSheet& sheet) {
  CFileStream stream;
  if (!stream.OpenSave(path)) return -1;
  // Write can fail after part of the record is out, so that output is discarded and never reaches
  // CommitSave.
  if (sheet.Write(stream) != 0) {
    stream.DiscardSave();
    return -1;
  }
  return stream.CommitSave() ? 0 : -1;
}
