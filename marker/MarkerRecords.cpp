// The small records of the marker file: piece key, transform, shrinkage, grid points,
// set lists, placement rules, length marks and polylines.
#include <memory>

#include "marker/LayerParts.h"
#include "marker/MarkerStream.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceValues.h"

using MarkerRead::kMaxCount;

// ---- piece key, transform, shrinkage

bool CPieceKey::Read(CByteReader& r) {
  // The chain stops at the first failed read, so later fields keep their old values. The order
  // must stay the one Write uses.
  return r.ReadI32(m_style, "piece key style") && r.ReadI32(m_piece, "piece key piece") &&
         r.ReadI32(m_size, "piece key size") && r.ReadI32(m_side, "piece key side");
}

void CPieceKey::Write(CMarkerOut& out) const {
  out.I32(m_style);
  out.I32(m_piece);
  out.I32(m_size);
  out.I32(m_side);
}

bool CPieceTransform::Read(CByteReader& r) {
  return r.ReadF32(m_x, "transform x") && r.ReadF32(m_y, "transform y") && r.ReadF32(m_angle, "transform angle") &&
         r.ReadI32(m_flip, "transform flip");
}

void CPieceTransform::Write(CMarkerOut& out) const {
  out.F32(m_x);
  out.F32(m_y);
  out.F32(m_angle);
  out.I32(m_flip);
}

bool CShrinkage::Read(CByteReader& r) {
  return r.ReadI32(m_mode, "shrinkage mode") && r.ReadF32(m_first, "shrinkage first") &&
         r.ReadF32(m_second, "shrinkage second");
}

void CShrinkage::Write(CMarkerOut& out) const {
  out.I32(m_mode);
  out.F32(m_first);
  out.F32(m_second);
}

// ---- grid points

bool CGridPoint::Read(CByteReader& r) {
  return r.ReadF32(m_point.x, "grid point x") && r.ReadF32(m_point.y, "grid point y") &&
         r.ReadI16(m_matchX, "grid point x-match") && r.ReadI16(m_matchY, "grid point y-match") &&
         r.ReadF32(m_second.x, "grid point second x") && r.ReadF32(m_second.y, "grid point second y") &&
         r.ReadI16(m_numbers[0], "grid point first number") && r.ReadI16(m_numbers[1], "grid point second number");
}

void CGridPoint::Write(CMarkerOut& out) const {
  out.F32(m_point.x);
  out.F32(m_point.y);
  out.I16(m_matchX);
  out.I16(m_matchY);
  out.F32(m_second.x);
  out.F32(m_second.y);
  out.I16(m_numbers[0]);
  out.I16(m_numbers[1]);
}

namespace {
// Bytes of one stored point: two floats, two 16-bit numbers, two floats, two 16-bit numbers, so 8
// + 4 + 8 + 4 = 24. It has to follow any change to the fields CGridPoint reads and writes.
constexpr uint64_t kGridPointBytes = 24;
}

// Adds to the points already held. A count of 0 or less is an empty list, not an error; a failure
// partway returns false with the points read so far still in the list.
bool CGridPointList::Read(CByteReader& r) {
  int32_t n;
  if (!r.ReadI32(n, "grid point count")) return false;
  if (n <= 0) return true;
  if (!r.CheckCount(n, kMaxCount, kGridPointBytes, "grid point count")) return false;
  for (int32_t i = 0; i < n; ++i) {
    auto point = std::make_unique<CGridPoint>();
    if (!point->Read(r)) return false;
    Add(std::move(point));
  }
  return true;
}

void CGridPointList::Write(CMarkerOut& out) const {
  int32_t n = 0;
  // Empty slots are left out of the count just as the loop below skips them: three slots with one
  // empty give a count of 2 and two points. Counting slots instead would make Read take the data
  // that follows for a point.
  for (int i = 0; i < GetSize(); ++i) n += GetAt(i) != nullptr;
  out.I32(n);
  for (int i = 0; i < GetSize(); ++i)
    if (const CGridPoint* p = GetAt(i)) p->Write(out);
}

// ---- set list

bool CSetFlagList::Read(CByteReader& r) {
  int32_t n;
  if (!r.ReadI32(n, "set flag count")) return false;
  // A count of 0 or less carries no flags and is kept: a negative one marks a size
  // without sets in the layer.
  if (n > 0 && !r.CheckCount(n, kMaxCount, 4, "set flag count")) return false;
  // The flags go into a local vector first, so a failed read leaves the list as it was.
  std::vector<int32_t> flags(n > 0 ? size_t(n) : 0);
  for (int32_t& f : flags)
    if (!r.ReadI32(f, "set flag")) return false;
  SetFlags(n, flags.data());
  return true;
}

void CSetFlagList::Write(CMarkerOut& out) const {
  // A count of -1 goes out as -1 with nothing after it, which is the form Read accepts.
  out.I32(m_count);
  if (m_count > 0) out.I32s(m_flags.data(), m_flags.size());
}

// ---- placement rules

bool CPlacementRules::Read(CByteReader& r) {
  // Resetting first makes a flag other than 1 a valid outcome: the rules stay in their reset state
  // and the read succeeds.
  Reset();
  int32_t defined;
  if (!r.ReadI32(defined, "placement rules flag")) return false;
  if (defined != 1) return true;
  m_defined = 1;
  // The results of these eight reads are not looked at here. A failure has to show in the count
  // read below or in r.Ok() at the end, which relies on the reader remembering it.
  r.ReadI16(m_first.direction, "first direction mode");
  r.ReadI16(m_second.direction, "second direction mode");
  r.ReadF32(m_first.angle, "first angle");
  r.ReadF32(m_second.angle, "second angle");
  r.ReadI16(m_first.referenceMode, "first reference mode");
  r.ReadI16(m_second.referenceMode, "second reference mode");
  r.ReadF32(m_first.origin, "first origin");
  r.ReadF32(m_second.origin, "second origin");
  for (Family* f : {&m_first, &m_second}) {
    int32_t n;
    if (!r.ReadI32(n, "spacing count")) return false;
    // A count below 0 is kept as none; the spacings are summed in their order.
    if (n > 0 && !r.CheckCount(n, kMaxCount, 4, "spacing count")) return false;
    f->count = n > 0 ? n : 0;
    f->spacings.assign(size_t(f->count), 0.0f);
    if (!r.ReadF32s(f->spacings.data(), f->spacings.size(), "spacings")) return false;
    // The repeat is not in the file but derived: spacings 4, 6 and 10 give 20. Float rounding
    // depends on the order of the sum, so another order could give a slightly different repeat.
    f->repeat = 0.0f;
    for (float v : f->spacings) f->repeat += v;
  }
  return r.Ok();
}

void CPlacementRules::Write(CMarkerOut& out) const {
  if (m_defined == 0) {
    out.I32(0);
    return;
  }
  out.I32(1);
  out.I16(m_first.direction);
  out.I16(m_second.direction);
  out.F32(m_first.angle);
  out.F32(m_second.angle);
  out.I16(m_first.referenceMode);
  out.I16(m_second.referenceMode);
  out.F32(m_first.origin);
  out.F32(m_second.origin);
  for (const Family* f : {&m_first, &m_second}) {
    out.I32(f->count);
    out.F32s(f->spacings.data(), f->count > 0 ? size_t(f->count) : 0);
  }
}

// ---- length marks

bool CLengthMarkList::Read(CByteReader& r) {
  int32_t n;
  if (!r.ReadI32(n, "length mark count")) return false;
  if (n <= 0) return true;
  // Each mark takes at least kind, position and two empty texts.
  if (!r.CheckCount(n, kMaxCount, 16, "length mark count")) return false;
  for (int32_t i = 0; i < n; ++i) {
    auto mark = std::make_unique<CLengthMark>();
    if (!r.ReadI32(mark->m_kind, "length mark kind") || !r.ReadF32(mark->m_position, "length mark position") ||
        !MarkerRead::CountedText(r, mark->m_firstText, "length mark first text") ||
        !MarkerRead::CountedText(r, mark->m_secondText, "length mark second text"))
      return false;
    // A mark with a negative position is dropped only after its texts are read, so that the next
    // mark starts at the right place.
    if (mark->m_position >= 0) Insert(-1, std::move(mark));
  }
  return true;
}

void CLengthMarkList::Write(CMarkerOut& out) const {
  out.I32(GetCount());
  for (int k = 1; k <= GetCount(); ++k) {
    const CLengthMark* mark = GetAt(k);
    out.I32(mark->m_kind);
    out.F32(mark->m_position);
    out.CountedText(mark->m_firstText);
    out.CountedText(mark->m_secondText);
  }
}

// ---- polylines

bool CPolylineList::Read(CByteReader& r) {
  int32_t n;
  if (!r.ReadI32(n, "polyline count")) return false;
  if (n <= 0) return true;
  // The 8 bytes are the id and the point count, all that a polyline without points takes.
  if (!r.CheckCount(n, kMaxCount, 8, "polyline count")) return false;
  std::vector<FPoint> points;
  for (int32_t i = 0; i < n; ++i) {
    int32_t id, count;
    if (!r.ReadI32(id, "polyline id") || !r.ReadI32(count, "polyline point count")) return false;
    if (count < 1) continue;  // stored by its id and count alone, and dropped
    if (!r.CheckCount(count, kMaxCount, sizeof(FPoint), "polyline point count")) return false;
    points.resize(size_t(count));
    // Points are read as one flat run of floats, x then y, so three points take 6. This needs
    // FPoint to be just those two floats side by side.
    if (!r.ReadF32s(&points[0].x, size_t(count) * 2, "polyline points")) return false;
    Add(id, points.data(), count);
  }
  return true;
}

void CPolylineList::Write(CMarkerOut& out) const {
  out.I32(GetCount());
  for (int i = 0; i < GetCount(); ++i) {
    const CPolylineItem* item = GetItem(i);
    const int n = item->m_points.GetSize();
    out.I32(item->m_id);
    out.I32(n);
    // An item without points has no element 0 to take the address of, so it goes out as id and
    // count alone, and Read drops it.
    if (n > 0) out.F32s(&item->m_points.GetData()[0].x, size_t(n) * 2);
  }
}
