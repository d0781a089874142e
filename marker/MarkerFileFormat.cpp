// The marker file (".pxm") and the fabric file (".stf"): version records, summary,
// styles and layers. The versions a read finds travel in a CMarkerVersions handed
// down, and the shape-data versions in the stream's own versions.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "base/Memory.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStream.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"
#include "pattern/ShapeGroup.h"

using MarkerRead::kMaxCount;

namespace {

// Turns the marker document, or a single layer as a fabric file, into a stream of untagged binary
// fields and back. A marker file runs in the order version records, summary, styles, layers, and
// each section is found purely by having read the one before it, so a writer and its reader must
// change together, field for field. The version records come first because later reads depend on
// them for which fields exist. Failures travel upward as 1 (or false in the helpers), and Load
// then clears the document.
constexpr size_t kReservedBytes = 40;  // after the reserved block's leading word
constexpr size_t kStyleNameBytes = 64;

// The version records after the first, in file order: each one's name, the newest
// this program reads and where a read keeps it.
struct VersionRecord {
  const char* name;
  int32_t newest;
  int32_t CMarkerVersions::*slot;
};

// WriteVersions and ReadVersions both walk this table, so its order is the file's order: moving or
// inserting an entry shifts every record behind it. The style-piece entry names the higher of two
// versions that WriteAll can choose, so files with either one are accepted.
constexpr VersionRecord kVersionRecords[] = {
    {"style piece version", CMarkerVersions::kStylePieceAllLayerFlags, &CMarkerVersions::stylePiece},
    {"placed piece version", CMarkerVersions::kPlacedPieceCurrent, &CMarkerVersions::placedPiece},
    {"style version", CMarkerVersions::kSmallRecordCurrent, &CMarkerVersions::style},
    {"marker layer version", CMarkerVersions::kLayerCurrent, &CMarkerVersions::layer},
    {"shrinkage version", CMarkerVersions::kSmallRecordCurrent, &CMarkerVersions::shrinkage},
    {"set list version", CMarkerVersions::kSmallRecordCurrent, &CMarkerVersions::setList},
    {"transform version", CMarkerVersions::kSmallRecordCurrent, &CMarkerVersions::transform},
    {"piece key version", CMarkerVersions::kSmallRecordCurrent, &CMarkerVersions::pieceKey},
    {"placement rules version", CMarkerVersions::kSmallRecordCurrent, &CMarkerVersions::rules},
    {"grid point version", CMarkerVersions::kSmallRecordCurrent, &CMarkerVersions::gridPoint},
    {"length marks version", CMarkerVersions::kSmallRecordCurrent, &CMarkerVersions::lengthMarks},
    {"polylines version", CMarkerVersions::kSmallRecordCurrent, &CMarkerVersions::polylines},
};

// The shape-data versions (records 14 to 16), kept in the stream's versions where
// the shape readers find them.
struct ShapeVersionRecord {
  const char* name;
  int newest;
  int atStart;  // what a file without these records is read with
  int CStreamVersions::*slot;
};

// A save writes the newest value of each entry, whatever the stream's own versions say at that
// moment. The atStart values matter when reading a marker file too old to hold these records.
constexpr ShapeVersionRecord kShapeVersionRecords[] = {
    {"shape group version", ShapeGroupVersion::kCurrent, ShapeGroupVersion::kAtStart,
     &CStreamVersions::shapeGroup},
    {"shape version", ShapeVersion::kCurrent, ShapeVersion::kAtStart, &CStreamVersions::shape},
    {"primitive version", GeomVersion::kCurrent, GeomVersion::kBase, &CStreamVersions::geometry},
};

// A version record: refused below 1 and above the newest this program reads.
bool ReadVersion(CByteReader& r, const char* name, int32_t newest, int32_t& out) {
  int32_t v;
  if (!r.ReadI32(v, name)) return false;
  // Too new is tested before too small, so the two cases are reported differently: with a newest
  // version of 3, a 4 goes to NewerVersion and a 0 to OutOfRange. The output is set after both
  // tests, so a refused number never reaches the version set.
  if (v > newest) return r.NewerVersion(name, v, newest);
  if (v < 1) return r.OutOfRange(name, v, newest, __LINE__);
  out = v;
  return true;
}

// Shape data nested in a fabric file, or in a marker file that names no versions
// for it, is read with the current versions.
void UseCurrentShapeVersions(CFileStream& stream) {
  for (const ShapeVersionRecord& rec : kShapeVersionRecords) stream.Versions().*rec.slot = rec.newest;
}

// The summary's name width: the longest layer name, at most the readers' limit
// (the layer records keep every name whole).
int32_t SummaryNameWidth(const CMarkerFile& file) {
  // Every layer is measured, used or not, so an unused layer with a 12-character name makes the
  // field 12 wide for the used ones too. The width has no room for a terminating NUL;
  // ReadSummaryOnly adds that byte itself.
  int32_t width = 0;
  for (int i = 0; i < file.GetLayerCount(); ++i) {
    CString name;
    file.GetLayer(i)->GetName(name);
    width = std::max(width, static_cast<int32_t>(name.GetLength()));
  }
  return std::min(width, MarkerRead::kMaxLayerNameWidth);
}

// A count of records that cannot be negative, and no more than the bytes left.
bool ReadRecordCount(CByteReader& r, int32_t& count, const char* field) {
  if (!r.ReadI32(count, field)) return false;
  if (count < 0) return r.OutOfRange(field, count, 0, __LINE__);
  // One byte per record is the least any record could take, so a count of 1000 with 900 bytes left
  // is refused here, before the caller's loop starts to allocate objects.
  return r.CheckCount(count, kMaxCount, 1, field);
}

// The style's or layer's pieces: each record into a new piece appended to `list`;
// a piece that fails takes every piece of the list with it.
template <class Piece, class List>
bool ReadPieces(CByteReader& r, CFileStream& stream, const CMarkerVersions& versions, List& list,
                const char* field) {
  int32_t count;
  if (!ReadRecordCount(r, count, field)) return false;
  for (int32_t i = 0; i < count; ++i) {
    auto piece = std::make_unique<Piece>();
    if (piece->Read(stream, versions) != 0) {
      list.DeleteAll();
      return false;
    }
    // A piece joins the list once its whole record has been read; until then the unique_ptr owns
    // it and frees it on the early return.
    list.Adopt(std::move(piece));
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Style

int CMarkerStyle::Write(CFileStream& stream, const CMarkerVersions& versions) const {
  CMarkerOut out(stream);
  out.I32(m_styleNumber);
  out.U8(m_changed);
  out.Bytes(m_path, 3);  // the filler repeats the path's first bytes
  out.FixedText(m_path, kPathSize);
  out.FixedText(m_name, kNameSize);
  out.I16(m_notchCut);
  out.I32(m_option);
  const int32_t n = GetSizeCount();
  out.I32(n);
  if (n > 0) {
    // The width includes the terminating NUL, hence the start at 1: the names "S" and "XXL" give
    // 4, and each name then takes four bytes. If all names are empty the width stays 1 and no name
    // bytes follow, which Read recognises by the same test.
    int32_t width = 1;
    for (const CString& name : m_sizeNames) width = std::max(width, int32_t(name.GetLength()) + 1);
    if (width > MarkerRead::kMaxSizeNameWidth) return 1;  // no reader would take it back
    out.I32(width);
    if (width > 1)
      for (const CString& name : m_sizeNames) out.FixedText(name.GetString(), size_t(width));
  }
  // Each layer's list count is written even when it is 0, since Read expects one count for every
  // layer from 1 to kLayers and has no other way to tell the layers apart.
  for (const auto& lists : m_setLists) {
    out.I32(static_cast<int32_t>(lists.size()));
    for (const auto& list : lists) list->Write(out);
  }
  // The count must be that of the selected pieces and not of all the style's pieces, because Read
  // takes exactly that many records. WriteAll makes the same selection when it decides on the
  // style-piece version.
  CStylePieceList pieces;
  SelectPiecesToSave(pieces);
  out.I32(pieces.GetCount());
  if (!out.Ok()) return 1;
  for (int i = 0; i < pieces.GetCount(); ++i)
    if (pieces.GetAt(i)->Write(stream, versions) != 0) return 1;
  return 0;
}

// Size names, set lists and pieces are appended to what the style holds, so this expects a newly
// made style, as ReadStyles supplies. After a failure the style may be half filled and is to be
// thrown away.
int CMarkerStyle::Read(CFileStream& stream, const CMarkerVersions& versions) {
  CByteReader* r = MarkerRead::ReaderOf(stream);
  if (r == nullptr) return 1;
  CReadContext context(*r, "style");
  r->ReadI32(m_styleNumber, "style number");
  r->ReadU8(m_changed, "changed flag");
  r->Skip(3, "changed flag filler");
  // The buffers are one byte longer than the fields, while the members are exactly as long as the
  // fields. Reading into locals keeps that extra byte out of the members, and neither member
  // changes unless both texts were read.
  char path[kPathSize + 1], name[kNameSize + 1];
  if (!MarkerRead::FixedText(*r, path, kPathSize, "pattern path") ||
      !MarkerRead::FixedText(*r, name, kNameSize, "style name"))
    return 1;
  std::memcpy(m_path, path, kPathSize);
  std::memcpy(m_name, name, kNameSize);
  // The fields keep their last byte 0 so that they end; a full field is cut by one.
  m_path[kPathSize - 1] = m_name[kNameSize - 1] = 0;
  int32_t sizes = 0;
  if (!r->ReadI16(m_notchCut, "notch-cut flag") || !r->ReadI32(m_option, "style option") ||
      !r->ReadI32(sizes, "size count"))
    return 1;
  if (sizes > MarkerRead::kMaxSizes) {
    r->OutOfRange("size count", sizes, MarkerRead::kMaxSizes, __LINE__);
    return 1;
  }
  // With no sizes Write leaves out the width as well, so reading one here would swallow the first
  // set list count.
  if (sizes > 0) {
    int32_t width;
    if (!r->ReadI32(width, "size-name width")) return 1;
    if (width > MarkerRead::kMaxSizeNameWidth) {
      r->OutOfRange("size-name width", width, MarkerRead::kMaxSizeNameWidth, __LINE__);
      return 1;
    }
    // The names take sizes times width bytes, and that product is checked before the first name is
    // taken. At width 1 or less the names occupy no bytes, so the limit on the size count is what
    // bounds the loop.
    if (width > 1 && !r->CheckCount(sizes, MarkerRead::kMaxSizes, uint64_t(width), "size count")) return 1;
    for (int32_t i = 0; i < sizes; ++i) {
      if (width <= 1) {
        m_sizeNames.emplace_back();
        continue;
      }
      const char* bytes = reinterpret_cast<const char*>(r->Take(size_t(width), "size name"));
      if (bytes == nullptr) return 1;
      // A name may fill its field without a NUL, so the length search stops at the width. In a
      // field of 4, "XL" followed by two NULs gives length 2.
      m_sizeNames.emplace_back(bytes, int(strnlen(bytes, size_t(width))));
    }
  }
  for (int layer = 1; layer <= kLayers; ++layer) {
    int32_t count;
    if (!r->ReadI32(count, "set list count")) return 1;
    if (count <= 0) continue;
    // Each set list is reckoned at four bytes or more when the count is held against the bytes
    // left.
    if (!r->CheckCount(count, kMaxCount, 4, "set list count")) return 1;
    for (int32_t i = 0; i < count; ++i) {
      auto list = std::make_unique<CSetFlagList>();
      if (!list->Read(*r)) return 1;
      AppendSetList(layer, std::move(list));
    }
  }
  if (!ReadPieces<CStylePiece>(*r, stream, versions, m_pieces, "style-piece count")) return 1;
  return 0;
}

// ---------------------------------------------------------------------------
// Layer

int CMarkerLayer::Write(CFileStream& stream) const {
  CMarkerOut out(stream);
  m_rules.Write(out);
  m_lengthMarks.Write(out);
  m_polylines.Write(out);
  out.I32(m_layerNumber);
  out.I32(m_inUse);
  out.I32(m_fabricShape);
  out.I32(m_fabricOption);
  out.F32(m_skewAngle);
  out.I32(m_bedCount);
  // All four tables are written at their full kMaxBeds entries whatever the bed count is, so the
  // fields after them keep a fixed distance from the bed count.
  out.F32s(m_beds.m_bedFabricLength, kMaxBeds);
  out.F32s(m_beds.m_bedUtilization, kMaxBeds);
  out.F32s(m_beds.m_bedUsedLength, kMaxBeds);
  out.F32s(m_beds.m_bedUsedArea, kMaxBeds);
  // The order in this list is the file order and is repeated in Read: the length comes first and
  // the width last, with the three totals between them.
  for (float v : {m_length, m_beds.m_utilization, m_beds.m_usedLength, m_beds.m_usedArea, m_width}) out.F32(v);
  out.I32(m_groupCounter);
  m_shrinkage.Write(out);
  CPlacedPieceList pieces;
  m_pieces.SelectPiecesToSave(pieces);
  out.I32(pieces.GetCount());
  if (!out.Ok()) return 1;
  for (int i = 0; i < pieces.GetCount(); ++i)
    if (pieces.GetAt(i)->Write(stream) != 0) return 1;
  out.F32(m_setCount);
  for (const CString* text : {&m_note, &m_name, &m_description, &m_fourthText}) out.TerminatedText(*text);
  // The number list closes the record because it depends on the layer version: Read takes it from
  // kNumberList on, and for an older file simply stops after the fourth text.
  out.NumberList(m_numbers);
  return out.Ok() ? 0 : 1;
}

// Fills an existing layer in place: plain fields are overwritten, but pieces are appended to those
// already there, so the layer should hold none. A failure leaves the fields read so far;
// ReadLayers answers it by clearing the document.
int CMarkerLayer::Read(CFileStream& stream, const CMarkerVersions& versions) {
  CByteReader* r = MarkerRead::ReaderOf(stream);
  if (r == nullptr) return 1;
  CReadContext context(*r, "marker layer");
  if (!m_rules.Read(*r) || !m_lengthMarks.Read(*r) || !m_polylines.Read(*r)) return 1;
  r->ReadI32(m_layerNumber, "layer number");
  r->ReadI32(m_inUse, "in use");
  r->ReadI32(m_fabricShape, "fabric shape");
  r->ReadI32(m_fabricOption, "fabric option");
  r->ReadF32(m_skewAngle, "skew angle");
  // The count goes into a local first, so a value above the table size is refused before it can
  // reach m_bedCount, which later loops over the ten-entry tables rely on.
  int32_t beds = 0;
  if (!r->ReadI32(beds, "bed count")) return 1;
  // The per-bed tables hold ten beds; the sums run to the bed count.
  if (beds > kMaxBeds) {
    r->OutOfRange("bed count", beds, kMaxBeds, __LINE__);
    return 1;
  }
  m_bedCount = beds;
  r->ReadF32s(m_beds.m_bedFabricLength, kMaxBeds, "bed fabric lengths");
  r->ReadF32s(m_beds.m_bedUtilization, kMaxBeds, "bed utilizations");
  r->ReadF32s(m_beds.m_bedUsedLength, kMaxBeds, "bed used lengths");
  r->ReadF32s(m_beds.m_bedUsedArea, kMaxBeds, "bed used areas");
  for (float* v : {&m_length, &m_beds.m_utilization, &m_beds.m_usedLength, &m_beds.m_usedArea, &m_width})
    r->ReadF32(*v, "fabric totals");
  r->ReadI32(m_groupCounter, "group counter");
  // The single reads since the bed count go unchecked; this one test of the reader's state covers
  // them all before the nested shrinkage record is read.
  if (!r->Ok() || !m_shrinkage.Read(*r)) return 1;
  if (!ReadPieces<CPlacedPiece>(*r, stream, versions, m_pieces, "piece count")) return 1;
  if (!r->ReadF32(m_setCount, "set count")) return 1;
  for (CString* text : {&m_note, &m_name, &m_description, &m_fourthText})
    if (!MarkerRead::TerminatedText(*r, *text, "layer text length")) return 1;
  if (versions.layer >= CMarkerVersions::kNumberList && !MarkerRead::NumberList(*r, m_numbers)) return 1;
  return 0;
}

// With flag 1 just the fabric settings and the name are written, in an order of their own that
// differs from the full record; otherwise two version records precede the complete layer, pieces
// included. The flag itself is not stored, so the file must be read back with the same flag.
int CMarkerLayer::WriteStandalone(CFileStream& stream, int flag) const {
  CMarkerOut out(stream);
  if (flag == 1) {
    out.I32(m_layerNumber);
    out.I32(m_fabricShape);
    out.I32(m_fabricOption);
    out.F32(m_width);
    out.I32(m_bedCount);
    out.F32(m_length);
    out.I32(m_inUse);
    out.TerminatedText(m_name);
    return out.Ok() ? 0 : 1;
  }
  out.I32(CMarkerVersions::kLayerCurrent);
  out.I32(CMarkerVersions::kSmallRecordCurrent);
  return out.Ok() ? Write(stream) : 1;
}

int CMarkerLayer::ReadStandalone(CFileStream& stream, int flag) {
  CByteReader* r = MarkerRead::ReaderOf(stream);
  if (r == nullptr) return 1;
  CReadContext context(*r, "fabric file");
  if (flag == 1) {
    int32_t beds = 0;
    r->ReadI32(m_layerNumber, "layer number");
    r->ReadI32(m_fabricShape, "fabric shape");
    r->ReadI32(m_fabricOption, "fabric option");
    r->ReadF32(m_width, "fabric width");
    if (!r->ReadI32(beds, "bed count")) return 1;
    if (beds > kMaxBeds) {
      r->OutOfRange("bed count", beds, kMaxBeds, __LINE__);
      return 1;
    }
    m_bedCount = beds;
    r->ReadF32(m_length, "fabric length");
    r->ReadI32(m_inUse, "in use");
    return r->Ok() && MarkerRead::TerminatedText(*r, m_name, "name length") ? 0 : 1;
  }
  // The file names only these two versions; the rest is read as this program writes.
  CMarkerVersions versions;
  if (!ReadVersion(*r, "marker layer version", CMarkerVersions::kLayerCurrent, versions.layer) ||
      !ReadVersion(*r, "placement rules version", CMarkerVersions::kSmallRecordCurrent, versions.rules))
    return 1;
  // This has to come before Read, because the shape readers take their versions from the stream
  // and the fabric file holds none for them.
  UseCurrentShapeVersions(stream);
  return Read(stream, versions);
}

// ---------------------------------------------------------------------------
// Document

int CMarkerFile::WriteVersions(CFileStream& stream, const CMarkerVersions& versions) const {
  CMarkerOut out(stream);
  // The file version leads because ReadVersions needs it to know whether the reserved word and the
  // shape versions are there at all.
  out.I32(versions.file);
  out.I16(0);  // the reserved block: its word, then 40 bytes
  out.Zeros(kReservedBytes);
  for (const VersionRecord& rec : kVersionRecords) out.I32(versions.*rec.slot);
  for (const ShapeVersionRecord& rec : kShapeVersionRecords) out.I32(rec.newest);
  return out.Ok() ? 0 : 1;
}

int CMarkerFile::ReadVersions(CFileStream& stream, CMarkerVersions& versions) {
  CByteReader* r = MarkerRead::ReaderOf(stream);
  if (r == nullptr) return 1;
  CReadContext context(*r, "version records");
  if (!ReadVersion(*r, "marker file version", CMarkerVersions::kFileCurrent, versions.file)) return 1;
  // Files before kFileReservedWord have the 40 bytes alone; later ones have the two-byte word in
  // front, 42 bytes together. Reading the word from an older file would shift all records behind
  // it by two bytes.
  if (versions.file >= CMarkerVersions::kFileReservedWord) {
    int16_t word;
    if (!r->ReadI16(word, "reserved block word")) return 1;
    // Only the word 0 says how long the block is; another block cannot be passed over.
    if (word != 0) {
      r->Damaged("reserved block word", __LINE__, uint64_t(uint16_t(word)));
      return 1;
    }
  }
  if (!r->Skip(kReservedBytes, "reserved block")) return 1;
  for (const VersionRecord& rec : kVersionRecords)
    if (!ReadVersion(*r, rec.name, rec.newest, versions.*rec.slot)) return 1;
  for (const ShapeVersionRecord& rec : kShapeVersionRecords) {
    // For a file older than kFileShapeVersions the condition below stops at its first half, no
    // bytes are consumed and the atStart value is used. The stream's slot is set either way, so
    // nothing from an earlier use of the stream remains in it.
    int32_t v = rec.atStart;
    if (versions.file >= CMarkerVersions::kFileShapeVersions && !ReadVersion(*r, rec.name, rec.newest, v))
      return 1;
    stream.Versions().*rec.slot = v;
  }
  return 0;
}

int CMarkerFile::WriteSummary(CFileStream& stream) const {
  CMarkerOut out(stream);
  out.FixedText(m_header1, kHeader1Size);
  out.FixedText(m_header2, kHeader2Size);
  out.FixedText(m_header3, kHeader3Size);
  out.I32(GetStyleCount());
  for (int i = 0; i < GetStyleCount(); ++i) out.FixedText(GetStyle(i)->GetStyleName(), kStyleNameBytes);
  // The used layers are gathered first because their count stands before their records. Used means
  // a utilization above 0 here, not the layer's m_inUse field. With none used, the name width is
  // left out too, and both summary readers skip it on a count of 0.
  std::vector<const CMarkerLayer*> used;
  for (int i = 0; i < GetLayerCount(); ++i)
    if (GetLayer(i)->Beds().GetUtilization() > 0.0f) used.push_back(GetLayer(i));
  out.I32(static_cast<int32_t>(used.size()));
  if (!used.empty()) {
    const int32_t width = SummaryNameWidth(*this);
    out.I32(width);
    for (const CMarkerLayer* layer : used) {
      out.F32(layer->Beds().GetUtilization());
      CString name;
      layer->GetName(name);
      if (width > 0) out.FixedText(name.GetString(), size_t(width));
    }
  }
  out.I32(m_lastSerialNumber);
  out.F32(m_labelHeight);
  return out.Ok() ? 0 : 1;
}

namespace {

struct SummaryCounts {
  int32_t styles = 0;
  int32_t used = 0;
  int32_t width = 0;
};

// The summary's counts, checked: none negative, at most 50 used layers of names at
// most 256 wide, and what they promise no more than remains.
bool ReadSummaryCount(CByteReader& r, int32_t& v, const char* field, int64_t limit, uint64_t bytesEach) {
  // The name width is checked with 0 bytes each, so that just its upper limit counts; what the
  // names really need depends on the used-layer count as well and is checked by the callers.
  if (!r.ReadI32(v, field)) return false;
  if (v < 0) return r.OutOfRange(field, v, limit, __LINE__);
  return r.CheckCount(v, limit, bytesEach, field);
}

}  // namespace

// Keeps the header texts, the last serial number and the label height. Style names and used layers
// are passed over, since the full records later in the file supply them; their counts serve to
// find the end of each block.
int CMarkerFile::ReadSummary(CFileStream& stream) {
  CByteReader* r = MarkerRead::ReaderOf(stream);
  if (r == nullptr) return 1;
  CReadContext context(*r, "summary");
  SummaryCounts c;
  if (!MarkerRead::FixedText(*r, m_header1, kHeader1Size, "header text 1") ||
      !MarkerRead::FixedText(*r, m_header2, kHeader2Size, "header text 2") ||
      !MarkerRead::FixedText(*r, m_header3, kHeader3Size, "header text 3") ||
      !ReadSummaryCount(*r, c.styles, "style count", kMaxCount, kStyleNameBytes) ||
      !r->Skip(size_t(c.styles) * kStyleNameBytes, "style names") ||
      !ReadSummaryCount(*r, c.used, "used-layer count", MarkerRead::kMaxLayers, 4))
    return 1;
  if (c.used > 0) {
    if (!ReadSummaryCount(*r, c.width, "name width", MarkerRead::kMaxLayerNameWidth, 0) ||
        !r->Skip(size_t(c.used) * (4 + size_t(c.width)), "used layers"))
      return 1;
  }
  return r->ReadI32(m_lastSerialNumber, "last serial number") && r->ReadF32(m_labelHeight, "label height") ? 0 : 1;
}

int CMarkerFile::ReadSummaryOnly(CFileStream& stream, char* header1, char* header2, char* header3,
                                 int32_t* styleCount, char** styleNames, int32_t* usedLayerCount,
                                 int32_t* nameStride, char** layerNames) {
  Reset();
  // Either pointer may be null when the caller does not want those names. They are still read
  // further down, to move the stream on, and freed on return.
  for (char** block : {styleNames, layerNames}) {
    if (block == nullptr) continue;
    FreeMem(*block);
    *block = nullptr;
  }
  CMarkerVersions versions;
  if (ReadVersions(stream, versions) != 0) return 1;
  // ReaderOf can be dereferenced without a test here, because ReadVersions has just succeeded and
  // it fails when there is no reader.
  CByteReader& r = *MarkerRead::ReaderOf(stream);
  CReadContext context(r, "summary");
  SummaryCounts c;
  // The three fields lie side by side, 32 + 20 + 32 = 84 bytes, and are read in one go. They are
  // copied as they stand without an added NUL, so a text that fills its field reaches the caller
  // unterminated.
  char texts[kHeader1Size + kHeader2Size + kHeader3Size];
  if (!r.ReadBytes(texts, sizeof texts, "header texts") ||
      !ReadSummaryCount(r, c.styles, "style count", kMaxCount, kStyleNameBytes))
    return 1;
  std::memcpy(header1, texts, kHeader1Size);
  std::memcpy(header2, texts + kHeader1Size, kHeader2Size);
  std::memcpy(header3, texts + kHeader1Size + kHeader2Size, kHeader3Size);
  // Both name blocks stay in HeapBlock owners until the end, so each early return frees them and
  // leaves the caller's block pointers null. The counts and the stride are likewise set only on
  // success, whereas the header buffers may already be filled when a later read fails.
  HeapBlock<char> names;
  if (c.styles > 0) {
    names.reset(static_cast<char*>(AllocMem(size_t(c.styles) * kStyleNameBytes)));
    if (!names || !r.ReadBytes(names.get(), size_t(c.styles) * kStyleNameBytes, "style names")) return 1;
  }
  if (!ReadSummaryCount(r, c.used, "used-layer count", MarkerRead::kMaxLayers, 4)) return 1;
  HeapBlock<char> layers;
  if (c.used > 0) {
    if (!ReadSummaryCount(r, c.width, "name width", MarkerRead::kMaxLayerNameWidth, 0) ||
        !r.Need(uint64_t(c.used) * (4 + uint64_t(c.width)), "used layers"))
      return 1;
    if (c.width > 0) {
      // The block has one byte per name more than the file: 3 layers at width 10 need 3 * 14 = 42
      // bytes in the file, utilizations included, and 3 * 11 = 33 in memory.
      const size_t stride = size_t(c.width) + 1;
      layers.reset(static_cast<char*>(AllocMem(size_t(c.used) * stride)));
      if (!layers) return 1;
      for (int32_t i = 0; i < c.used; ++i) {
        char* name = layers.get() + size_t(i) * stride;
        r.Skip(4, "utilization");
        r.ReadBytes(name, size_t(c.width), "layer name");
        name[c.width] = 0;
      }
    } else {
      r.Skip(size_t(c.used) * 4, "utilizations");
    }
    // Covers the unchecked skips and reads of both branches, before anything is handed to the
    // caller.
    if (!r.Ok()) return 1;
  }
  *styleCount = c.styles;
  *usedLayerCount = c.used;
  *nameStride = c.width + 1;
  // Ownership passes to the caller here, after the last step that can fail. Without styles, or at
  // name width 0, the released pointer is null.
  if (styleNames) *styleNames = names.release();
  if (layerNames) *layerNames = layers.release();
  return 0;
}

int CMarkerFile::WriteStyles(CFileStream& stream, const CMarkerVersions& versions) const {
  CMarkerOut out(stream);
  out.I32(GetStyleCount());
  // The count is confirmed before the styles write, as each of them opens its own CMarkerOut on
  // the same stream.
  if (!out.Ok()) return 1;
  for (int i = 0; i < GetStyleCount(); ++i)
    if (GetStyle(i)->Write(stream, versions) != 0) return 1;
  return 0;
}

int CMarkerFile::ReadStyles(CFileStream& stream, const CMarkerVersions& versions) {
  CByteReader* r = MarkerRead::ReaderOf(stream);
  if (r == nullptr) return 1;
  int32_t count;
  if (!ReadRecordCount(*r, count, "style count")) return 1;
  for (int32_t i = 0; i < count; ++i) {
    auto style = std::make_unique<CMarkerStyle>();
    style->SetOwner(this);
    if (style->Read(stream, versions) != 0) {
      Clear();
      return 1;
    }
    AddStyle(std::move(style));  // a second style of a number already there is dropped
  }
  return 0;
}

int CMarkerFile::WriteLayers(CFileStream& stream) const {
  CMarkerOut out(stream);
  out.I32(GetLayerCount());
  if (!out.Ok()) return 1;
  // Unused layers are written as well, so a record's position in the file is the layer's index
  // when it is read back.
  for (int i = 0; i < GetLayerCount(); ++i)
    if (GetLayer(i)->Write(stream) != 0) return 1;
  return 0;
}

int CMarkerFile::ReadLayers(CFileStream& stream, const CMarkerVersions& versions) {
  CByteReader* r = MarkerRead::ReaderOf(stream);
  if (r == nullptr) return 1;
  int32_t count;
  if (!r->ReadI32(count, "layer count")) return 1;
  // Records are read into the layers the document holds; more cannot be taken in.
  if (count < 0 || count > GetLayerCount()) {
    // This is why layers must be created before a load: straight after Reset the document holds
    // none, and a file with 50 layers would be refused. A smaller count is accepted, and the
    // layers beyond it stay as they were.
    r->OutOfRange("layer count", count, GetLayerCount(), __LINE__);
    Clear();
    return 1;
  }
  for (int32_t i = 0; i < count; ++i) {
    CMarkerLayer* layer = GetLayer(i);
    layer->SetOwner(this);
    if (layer->Read(stream, versions) != 0) {
      Clear();
      return 1;
    }
  }
  return 0;
}

int CMarkerFile::WriteAll(CFileStream& stream) const {
  CMarkerVersions versions;
  // One style-piece version covers the whole file and is written ahead of the styles, so the
  // pieces must be scanned beforehand. A single piece to be saved that has upper layer flags
  // raises the version for all; otherwise the lower one is kept. Pieces that will not be saved
  // have no say.
  for (int i = 0; i < GetStyleCount() && versions.stylePiece == CMarkerVersions::kStylePieceCurrent; ++i) {
    CStylePieceList pieces;
    GetStyle(i)->SelectPiecesToSave(pieces);
    for (int k = 0; k < pieces.GetCount(); ++k)
      if (pieces.GetAt(k)->HasUpperLayerFlags()) versions.stylePiece = CMarkerVersions::kStylePieceAllLayerFlags;
  }
  CByteWriter* bytes = stream.Writer();
  const size_t start = bytes ? bytes->Size() : 0;
  // Reserves the last known size plus an eighth for growth: a hint of 8,000,000 bytes asks for
  // 9,000,000 beyond what the stream already holds. With no hint yet, nothing extra is reserved.
  if (bytes) bytes->Reserve(start + m_sizeHint + m_sizeHint / 8);
  // Each step returns 0 on success, so the chain runs in file order and stops at the first
  // failure.
  const int result = WriteVersions(stream, versions) || WriteSummary(stream) || WriteStyles(stream, versions) ||
                     WriteLayers(stream);
  if (bytes && result == 0) m_sizeHint = bytes->Size() - start;
  return result ? 1 : 0;
}

// Reads the sections in the order WriteAll wrote them and asks the stream at the end whether it
// was read intact. It neither links pieces nor clears up fully after a failure; Load does both, so
// calling this directly leaves those steps to the caller.
int CMarkerFile::ReadAll(CFileStream& stream) {
  CMarkerVersions versions;
  if (ReadVersions(stream, versions) || ReadSummary(stream) || ReadStyles(stream, versions) ||
      ReadLayers(stream, versions) || !stream.ReadIntact())
    return 1;
  m_sizeHint = MarkerRead::ReaderOf(stream)->Size();
  return 0;
}

int CMarkerFile::Save(CFileStream& stream) const { return WriteAll(stream); }

int CMarkerFile::SaveFile(const char* path) const {
  CFileStream stream;
  if (!stream.OpenSave(path)) return 1;
  // The save is committed only after the whole document was written; a commit that fails also
  // counts as a failed save.
  if (Save(stream) != 0) {
    stream.DiscardSave();
    return 1;
  }
  return stream.CommitSave() ? 0 : 1;
}

int CMarkerFile::Load(CFileStream& stream) {
  if (ReadAll(stream) != 0) {
    Clear();
    return 1;
  }
  // Linking has to wait until all sections are in, since it matches the placed pieces of the
  // layers against the style pieces of the styles.
  LinkPieces();
  return 0;
}
