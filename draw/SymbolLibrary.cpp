// Symbols: their files (read in versions 1 to 4, written in 4), drawing, bounds,
// scaling, building from drawn geometry, and the user symbol library.
#include "draw/SymbolLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/ElementGeom.h"
#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "draw/DevicePainter.h"
#include "draw/FlattenShape.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternData.h"

namespace {

// The version 1 header comes to 48 bytes: the version word (2), this gap (36), two 16-bit
// attributes (4), the count (2) and the tail (4).
constexpr size_t kV1HeaderGap = 36;   // version 1 header bytes before the attributes
constexpr size_t kV1HeaderTail = 4;   // and after the count
constexpr int kV1TextValues = 9;      // a version 1 text keeps 36 bytes of coordinates
constexpr int kTextValues = 2;        // later versions keep the anchor
constexpr int kBuiltTextValues = 9;   // symbols built from geometry keep 36 bytes too
constexpr int kMaxCurveCount = COutputPrimitive::kMaxCurvePoints;   // with the trim cell, 32 pairs
constexpr int kMaxPolylineCount = COutputPrimitive::kMaxPolylinePoints;

// The floats a primitive of the (exact) type keeps in a file after its count word,
// or -1 for a type stored with its type alone; -2 for a count that does not fit.
int StoredValues(int16_t type, int16_t count) {
  // Callers must test for a negative result before using it as a size. A curve keeps one pair more
  // than its control points, for the trim cell: a count of 5 gives 12 floats, and the largest
  // count still fits the record.
  switch (type) {
    case kGeomPoint: return 2;
    case kGeomLine: return 4;
    case kGeomArc: return 5;
    case kGeomSmoothCurve: return count >= 0 && count <= kMaxCurveCount - 1 ? 2 * count + 2 : -2;
    case kGeomPolyline: return count >= 0 && count <= kMaxPolylineCount ? 2 * count : -2;
    default: return -1;
  }
}

// Text is the one kind with no count word: its block follows the type directly. What is read here
// must match WritePrimitive field for field, because a file has no record lengths by which to find
// the next primitive.
bool ReadPrimitive(CByteReader& r, int16_t version, COutputPrimitive& p) {
  if (!r.ReadI16(p.kind, "primitive type")) return false;
  if (p.kind == kGeomText) {
    if (!r.ReadBytes(p.block, sizeof p.block, "text block")) return false;
    return r.ReadF32s(p.values, version == SymbolFileVersion::kFirst ? kV1TextValues : kTextValues, "text position");
  }
  // A count of 0 is valid for each counted kind, so this probe gives -1 just for kinds stored as a
  // bare type word. Reading a count for those would swallow the next primitive's type.
  if (StoredValues(p.kind, 0) == -1) return true;
  int16_t count = 0;
  if (!r.ReadI16(count, "point count")) return false;
  const int floats = StoredValues(p.kind, count);
  // A primitive holds 32 coordinate pairs: a longer one cannot be kept whole.
  if (floats < 0) return r.OutOfRange("point count", count, p.kind == kGeomSmoothCurve ? kMaxCurveCount - 1 : kMaxPolylineCount, __LINE__);
  // The count goes into the first word of the block, the same place StoreExpansion puts it.
  RecSetI16(p.block, 0, count);
  return r.ReadF32s(p.values, size_t(floats), "coordinates");
}

// The mirror of ReadPrimitive in the current version's form. A text is cut to its anchor here, so
// the further values of a version 1 or freshly built text do not survive a save.
void WritePrimitive(CByteWriter& w, const COutputPrimitive& p) {
  w.WriteI16(p.kind);
  if (p.kind == kGeomText) {
    w.WriteBytes(p.block, sizeof p.block);
    w.WriteF32s(p.values, kTextValues);
    return;
  }
  const int16_t count = p.Count();
  const int floats = StoredValues(p.kind, count);
  if (floats == -1) return;
  // A count beyond the record is written as what the record holds.
  const int16_t stored = floats >= 0 ? count : int16_t(p.kind == kGeomSmoothCurve ? kMaxCurveCount - 1 : kMaxPolylineCount);
  w.WriteI16(stored);
  // The size is worked out again from the stored count, so the count word and the floats after it
  // agree even when the count was cut.
  w.WriteF32s(p.values, size_t(StoredValues(p.kind, stored)));
}

// Fills `d` field by field and may leave it half filled on failure, so the caller passes a scratch
// object. Defaults are set first, then the version's own header replaces those it holds.
bool ReadSymbol(CByteReader& r, CSymbolData& d) {
  CReadContext context(r, "symbol file");
  int16_t version = 0;
  if (!r.ReadI16(version, "version")) return false;
  if (version > SymbolFileVersion::kCurrent) return r.NewerVersion("version", version, SymbolFileVersion::kCurrent);
  if (version < SymbolFileVersion::kFirst) return r.Damaged("version", __LINE__, uint64_t(uint16_t(version)));
  // What older versions lack.
  d.m_value = 1;
  // Versions 1 to 3 hold no kind and keep this one, so the system-record branch below is reached
  // from version 4 files alone.
  d.m_kind = CSymbolItem::kKindUser;
  d.m_scale = 1.0f;
  d.m_origin[0] = d.m_origin[1] = 0;
  d.m_attributes[2] = 0;
  // Versions 1 and 2 keep attributes in 16-bit words, of which the low byte is taken: 0x0102
  // becomes 0x02.
  uint16_t wide[3] = {};
  uint8_t narrowCount = 0;
  switch (version) {
    case SymbolFileVersion::kCurrent:
      r.ReadI16(d.m_value, "value");
      r.ReadF32s(d.m_origin, 2, "origin");
      r.ReadF32(d.m_scale, "scale");
      r.ReadU8(d.m_kind, "kind");
      r.ReadBytes(d.m_attributes, 3, "attributes");
      r.ReadI16(d.m_count, "count");
      break;
    case SymbolFileVersion::kScale:
      r.ReadF32s(d.m_origin, 2, "origin");
      r.ReadF32(d.m_scale, "scale");
      r.ReadBytes(d.m_attributes, 3, "attributes");
      r.ReadU8(narrowCount, "count");
      d.m_count = narrowCount;
      break;
    case SymbolFileVersion::kOrigin:
      r.ReadF32s(d.m_origin, 2, "origin");
      for (int i = 0; i < 3; ++i) r.ReadU16(wide[i], "attribute");
      r.ReadI16(d.m_count, "count");
      for (int i = 0; i < 3; ++i) d.m_attributes[i] = uint8_t(wide[i] & 0xFF);
      break;
    // The range checks above leave just version 1 for this case. It has two attributes, and the
    // third keeps the 0 set above.
    default:
      r.Skip(kV1HeaderGap, "header");
      for (int i = 0; i < 2; ++i) r.ReadU16(wide[i], "attribute");
      r.ReadI16(d.m_count, "count");
      r.Skip(kV1HeaderTail, "header");
      for (int i = 0; i < 2; ++i) d.m_attributes[i] = uint8_t(wide[i] & 0xFF);
      break;
  }
  // The header reads above are not checked one by one. This test covers them all, and must come
  // before the kind and count are relied on.
  if (!r.Ok()) return false;
  if (d.m_kind == CSymbolItem::kKindSystem) {
    if (!r.CheckCount(d.m_count, CSymbolItem::kRecordCount, CSymbolItem::kRecordSize, "record count")) return false;
    for (int i = 0; i < d.m_count; ++i) r.ReadBytes(d.m_records[i], CSymbolItem::kRecordSize, "record");
    return r.Ok();
  }
  // Each primitive takes at least its type word; more than 64 do not fit the symbol.
  if (!r.CheckCount(d.m_count, CSymbolItem::kMaxPrimitives, 2, "primitive count")) return false;
  for (int i = 0; i < d.m_count; ++i)
    if (!ReadPrimitive(r, version, d.m_primitives[i])) return false;
  return true;
}

// Every point of a primitive that bounds it.
void AddPrimitiveBounds(const COutputPrimitive& p, CBoundBox& box) {
  // A point is added as a box of no width or height, so the union grows just far enough to touch
  // it.
  auto add = [&](float x, float y) {
    const CBoundBox one(x, y, x, y);
    box.Union(one);
  };
  const int16_t n = p.Count();
  switch (p.kind) {
    case kGeomPoint:
    // A text counts by its anchor alone; the extent of its letters is not part of the box.
    case kGeomText: add(p.values[0], p.values[1]); break;
    case kGeomLine:
      add(p.values[0], p.values[1]);
      add(p.values[2], p.values[3]);
      break;
    case kGeomPolyline:
      for (int i = 0; i < std::clamp<int>(n, 0, kMaxPolylineCount); ++i) add(p.values[2 * i], p.values[2 * i + 1]);
      break;
    case kGeomSmoothCurve: {
      // The count may come from a record that was not checked on reading, so it is held to what
      // the values can contain before it sizes or indexes anything.
      const int m = std::clamp<int>(n, 0, kMaxCurveCount - 1);
      if (m < 1) break;
      // Eight points per span between control points, plus the last one: 4 control points need
      // room for 25.
      std::vector<FPoint> course(size_t(std::max(m - 1, 0)) * 8 + 1);
      int k = 0;
      // The box follows the computed course and not the control points, which the curve need not
      // fill. If the curve cannot be computed, k is 0 and it adds nothing.
      if (SmoothCurve(3, reinterpret_cast<const FPoint*>(p.values), m, course.data(), &k) != 0) k = 0;
      for (int i = 0; i < k; ++i) add(course[size_t(i)].x, course[size_t(i)].y);
      break;
    }
    case kGeomArc: {
      // The start, every multiple of 90 degrees passed, the end.
      const float cx = p.values[0], cy = p.values[1], r = p.values[2];
      float a = p.values[3], end = p.values[4];
      if (!std::isfinite(a) || !std::isfinite(end) || !std::isfinite(r)) break;
      // An end at or before the start is taken a turn further: 350 to 10 runs to 370, and equal
      // angles make a full circle.
      if (end <= a) end += 360;
      constexpr double kRad = 3.14159265358979 / 180;
      // An arc from 30 to 200 adds the points at 30, 90, 180 and 200. A full circle starting
      // between two axes needs six points, so eight rounds are enough for one turn.
      for (int steps = 0; steps < 8; ++steps) {
        add(float(cx + r * std::cos(a * kRad)), float(cy + r * std::sin(a * kRad)));
        if (std::fabs(end - a) <= 0.01f) break;
        // The 0.01 moves past a multiple of 90 the arc already stands on, or sits just short of
        // through rounding; without it the same angle could come up again and use up the rounds.
        const float next = float(std::floor((a + 0.01f) / 90.0f) + 1) * 90.0f;
        a = std::min(next, end);
      }
      break;
    }
    default: break;
  }
}

// Turns an expanded component into a primitive and returns 1 when its points would overrun the
// record. The slot is cleared first, so nothing of an earlier primitive shows through. A kind
// without points is accepted as its type alone.
int16_t StoreExpansion(const CExpansion& x, COutputPrimitive& p) {
  p = COutputPrimitive{};
  p.kind = x.kind;
  if (x.points == nullptr) return 0;
  const int16_t n = x.CountWord();
  switch (x.kind) {
    case kGeomPoint:
      RecSetI16(p.block, 0, n);
      std::memcpy(p.values, x.points, 2 * sizeof(float));
      return 0;
    case kGeomLine: {
      // Start, unit direction and length: the end is worked out.
      const float* s = x.points;
      // Start (1, 2), direction (0, 1) and length 3 give the end (1, 5). The primitive keeps two
      // end points, which is the form the bounds and the file use.
      const float v[4] = {s[0], s[1], s[0] + s[2] * s[4], s[1] + s[3] * s[4]};
      RecSetI16(p.block, 0, n);
      std::memcpy(p.values, v, sizeof v);
      return 0;
    }
    case kGeomArc:
      RecSetI16(p.block, 0, n);
      std::memcpy(p.values, x.points, 5 * sizeof(float));
      return 0;
    case kGeomSmoothCurve:
    case kGeomPolyline: {
      // For a curve this includes the trim pair, so the copy below takes it along with the control
      // points.
      const int floats = StoredValues(x.kind, n);
      if (floats < 0) return 1;
      RecSetI16(p.block, 0, n);
      std::memcpy(p.values, x.points, size_t(floats) * sizeof(float));
      return 0;
    }
    case kGeomText:
      if (x.counts != nullptr) std::memcpy(p.block, x.counts, sizeof p.block);
      std::memcpy(p.values, x.points, kBuiltTextValues * sizeof(float));
      return 0;
    default: return 0;
  }
}

}  // namespace

// `out` must have room for kPathBufferSize characters. A name with a dot anywhere in it is taken
// as a finished path, and `kind` then has no effect.
void CSymbolItem::BuildPath(int kind, char* out) const {
  if (std::strchr(m_name, '.') != nullptr) {
    std::strncpy(out, m_name, kPathBufferSize - 1);
    // strncpy writes no terminator when the name fills the buffer, so one is set here; a longer
    // name is cut.
    out[kPathBufferSize - 1] = 0;
    return;
  }
  char folder[kPathBufferSize];
  // The folder is built first, as a name without extension, and then serves as the folder of the
  // second call.
  BuildFilePath(kind == kKindSystem ? "SysDef" : "UserDef", g_folders.Path(CDataFolders::kSymbol), "", folder);
  BuildFilePath(m_name, folder, kind == kKindSystem ? ".sdf" : ".sym", out);
}

int16_t CSymbolItem::ReadBytes(std::span<const uint8_t> bytes, CReadError* error) {
  CByteReader r(bytes);
  // Parsing goes into a separate object, so a file refused halfway leaves the item as it was. It
  // is put on the heap because 64 primitives make it large for the stack.
  auto data = std::make_unique<CSymbolData>();
  const bool ok = ReadSymbol(r, *data) && r.Ok();
  if (error != nullptr) *error = r.Error();
  if (!ok) return 1;
  // Assigns the symbol data part alone: the name, the read error and the changed mark are not
  // touched.
  static_cast<CSymbolData&>(*this) = *data;
  return 0;
}

std::vector<uint8_t> CSymbolItem::ToBytes() const {
  CByteWriter w;
  w.WriteI16(SymbolFileVersion::kCurrent);
  w.WriteI16(m_value);
  w.WriteF32s(m_origin, 2);
  w.WriteF32(m_scale);
  w.WriteU8(m_kind);
  w.WriteBytes(m_attributes, 3);
  if (m_kind == kKindSystem) {
    // The count is clamped before it is written, so it equals the number of records that follow: a
    // count of 7 is written as 5, with five records.
    const int16_t n = int16_t(std::clamp<int>(m_count, 0, kRecordCount));
    w.WriteI16(n);
    for (int i = 0; i < n; ++i) w.WriteBytes(m_records[i], kRecordSize);
  } else {
    const int16_t n = int16_t(std::clamp<int>(m_count, 0, kMaxPrimitives));
    w.WriteI16(n);
    for (int i = 0; i < n; ++i) WritePrimitive(w, m_primitives[i]);
  }
  return w.TakeBytes();
}

int16_t CSymbolItem::LoadSymbolLibrary(int kind) {
  char path[kPathBufferSize];
  BuildPath(kind, path);
  std::vector<uint8_t> bytes;
  // Cleared before the file is opened, so that a reason left by an earlier load is not taken for
  // this one's.
  m_readError = CReadError{};
  if (!LoadFile(path, bytes, [this](const std::vector<uint8_t>& b) { return ReadBytes(b, &m_readError); }))
    return 1;
  // An older file is brought up to the current version when the library is saved.
  SetChanged(bytes.size() >= 2 && RecI16(bytes.data(), 0) < SymbolFileVersion::kCurrent);
  return 0;
}

int16_t CSymbolItem::Save() {
  char path[kPathBufferSize];
  // The item's own kind picks the folder and extension here, whereas loading uses the kind it is
  // given.
  BuildPath(m_kind, path);
  if (path[0] == 0) return 1;
  CByteWriter w;
  const std::vector<uint8_t> bytes = ToBytes();
  w.WriteBytes(bytes.data(), bytes.size());
  if (!SaveBytes(path, w)) return 1;
  // Reached after a successful write alone; a failed save leaves the changed mark as it was.
  SetChanged(false);
  return 0;
}

void CSymbolItem::SystemParts(CShapeFlattener& flattener) const {
  // Emptied before the kind is tested, so a symbol of another kind yields no parts instead of
  // those of the last call.
  flattener.Reset();
  if (m_kind != kKindSystem) return;
  // The placed-symbol record of this body, placed at the origin: the mark records
  // draw as they do wherever a symbol shape places them.
  std::vector<uint8_t> record(SymbolRec::kSize, 0);
  uint8_t* r = record.data();
  RecSetI16(r, SymbolRec::kSetMarker, m_value);
  RecSetF32(r, SymbolRec::kVector, m_origin[0]);
  RecSetF32(r, SymbolRec::kVector + 4, m_origin[1]);
  RecSetF32(r, SymbolRec::kSizeValue, m_scale);
  r[SymbolRec::kStyle] = m_kind;
  std::memcpy(r + SymbolRec::kOption15, m_attributes, sizeof m_attributes);
  RecSetI16(r, SymbolRec::kCount, m_count);
  // All five records are copied whatever the count is; the count word set above tells how many are
  // in use.
  std::memcpy(r + SymbolRec::kMarks, m_records, sizeof m_records);
  const float origin[2] = {0, 0};
  flattener.FlattenSymbol(origin, r, nullptr);
}

// The painter's mark kind and line style are changed for the drawing and put back at the end. Both
// loops leave by break and not by return, so the restoring lines are reached.
int16_t CSymbolItem::Draw(CDevicePainter& painter) {
  const int16_t savedMark = painter.GetMarkKind(), savedStyle = painter.GetLineStyleCode();
  painter.SetMarkKind(1);
  painter.SetLineStyleCode(0);
  CPartTally tally(painter.GetHitTestMode());
  if (m_kind == kKindSystem) {
    CShapeFlattener parts;
    SystemParts(parts);
    for (const COutputPrimitive& p : parts.GetPrimitives())
      if (tally.Add(painter.DrawPrimitiveByType(PrimitiveGeometryKind(p.kind), p.values, p.block))) break;
  } else {
    const int n = std::clamp<int>(m_count, 0, kMaxPrimitives);
    for (int i = 0; i < n; ++i) {
      const COutputPrimitive& p = m_primitives[i];
      if (tally.Add(painter.DrawPrimitiveByType(p.kind, p.values, p.block))) break;
    }
  }
  painter.SetMarkKind(savedMark);
  painter.SetLineStyleCode(savedStyle);
  return tally.Any() ? tally.Result() : kClassOutside;
}

// Replaces the primitives and their count; kind, origin, scale and attributes stay as they are.
// Components without a pattern, or off its master piece, are passed over without counting as
// refused.
int16_t CSymbolItem::BuildFromGeometry(const CGeoRef& composite) {
  // Every component is walked: a count cut to 8 bits would drop some unseen.
  const int components = CGeometryEngine::GetComponentCount(composite);
  int taken = 0;
  bool refused = false;
  // Components are numbered from 1, and each is fetched as a range of one.
  for (int i = 1; i <= components; ++i) {
    const CGeoRef component = g_geometry.GetComponents(composite, uint16_t(i), uint16_t(i));
    CPatternData* pattern = nullptr;
    int32_t elementId = 0;
    g_geometry.GetTagPoint(component, &pattern, &elementId);
    if (pattern == nullptr || pattern->GetMasterPiece() != GetElementIdPiece(elementId)) continue;
    if (taken >= kMaxPrimitives) {
      refused = true;
      continue;
    }
    CExpansion x;
    g_geometry.Expand(component, x);
    if (StoreExpansion(x, m_primitives[taken]) != 0) {
      refused = true;
      continue;
    }
    // Advances after a successful store alone, so the next component reuses the slot of a refused
    // one.
    ++taken;
  }
  m_count = int16_t(taken);
  // Clears the slots past the last one taken, which may hold the previous symbol's primitives or
  // the remains of a refused one.
  for (int i = taken; i < kMaxPrimitives; ++i) m_primitives[i] = COutputPrimitive{};
  return refused ? 1 : 0;
}

CBoundBox CSymbolItem::GetBounds() const {
  CBoundBox box;
  // A system symbol is measured by the same flattened marks that Draw paints, since its primitives
  // array is not what it shows.
  if (m_kind == kKindSystem) {
    CShapeFlattener parts;
    SystemParts(parts);
    for (const COutputPrimitive& p : parts.GetPrimitives()) AddPrimitiveBounds(p, box);
    return box;
  }
  const int n = std::clamp<int>(m_count, 0, kMaxPrimitives);
  for (int i = 0; i < n; ++i) AddPrimitiveBounds(m_primitives[i], box);
  return box;
}

int16_t CSymbolItem::ScaleToSize(float size) {
  const CBoundBox box = GetBounds();
  if (box.IsEmpty()) return 1;
  const float width = box.xmax - box.xmin, height = box.ymax - box.ymin;
  // For a box 4 wide and 2 high and a size of 8, the larger side gives a factor of 2; measured by
  // height the factor is 4 and the width becomes 16.
  const float extent = m_kind == kKindByHeight ? height : std::max(width, height);
  // Written as a negated comparison so that a NaN extent is refused too. A flat horizontal line
  // measured by height has no extent and is left alone.
  if (!(extent > 0) || !std::isfinite(size / extent)) return 1;
  const float centre[2] = {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  const float factor = size / extent;
  const int n = std::clamp<int>(m_count, 0, kMaxPrimitives);
  for (int i = 0; i < n; ++i) {
    COutputPrimitive& p = m_primitives[i];
    // Only the kinds a symbol draws: other kinds' records do not fit a primitive.
    const bool drawn = p.kind == kGeomPoint || p.kind == kGeomLine || p.kind == kGeomArc ||
                       p.kind == kGeomSmoothCurve || p.kind == kGeomPolyline || p.kind == kGeomText;
    if (drawn) TransformElementGeometry(5, 1, centre, &factor, nullptr, nullptr, p.kind, p.values, p.block);
  }
  return 0;
}

// The changed mark is not set here; a caller that wants the copy saved must see to that.
void CSymbolItem::CopyFrom(const CSymbolItem& other) {
  if (&other != this) static_cast<CSymbolData&>(*this) = other;
}

void CSymbolLibrary::Load(int kind) {
  // Taken before the scan, so a further call makes items for the newly found paths and not again
  // for the earlier ones.
  const int first = GetSize();
  ScanFolder(kScanUserSymbol);
  for (int i = first; i < GetSize(); ++i) {
    auto item = std::make_unique<CSymbolItem>();
    item->SetName(GetPathAt(i));
    // The result is not tested: a file that cannot be read still gets its item, with an empty
    // body, so each scanned path has one.
    item->LoadSymbolLibrary(kind);
    AddItem(std::move(item));
  }
}

// The cast relies on the list holding nothing but CSymbolItem objects; Load and AddCopy add no
// other type.
CSymbolItem* CSymbolLibrary::GetItem(int i) const { return static_cast<CSymbolItem*>(CLibraryList::GetItem(i)); }

CSymbolItem* CSymbolLibrary::AddCopy(const CSymbolItem& symbol) {
  auto item = std::make_unique<CSymbolItem>();
  item->CopyFrom(symbol);
  // Taken before the move, which empties `item`. The list owns the symbol, so the caller must not
  // delete the returned pointer.
  CSymbolItem* raw = item.get();
  AddItem(std::move(item));
  return raw;
}
