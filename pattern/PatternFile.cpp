// The pattern data stream of CPatternData: version header, information block,
// piece section, contents, size table and named values, in every stored version.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "base/FileStream.h"
#include "base/Memory.h"
#include "base/StreamIO.h"
#include "pattern/Element.h"
#include "pattern/Layer.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"

// The versions a stream declares, for the section readers that test them.
struct PatternStreamVersions {
  int32_t pattern = PatternVersion::kCurrent;
};

namespace {

// The oldest pattern data version and record version a stream may carry.
constexpr int32_t kOldestVersion = 100;
// Geometry version of streams whose header carries none.
constexpr int kOldGeometryVersion = 100;
// The header block as written: its kind word 0 and 40 zero bytes.
constexpr int kWrittenBlockTail = 40;
// Streams below kBlockRule carry a block of either length; the stream does not say.
constexpr int kOldBlockShort = 44;
constexpr int kOldBlockLong = 48;
// Colour of a single-piece file's piece that the piece table does not know.
constexpr int32_t kUnknownPieceColor = 0xFFFFFF;

bool Skip(CFileStream& stream, long n) {
  char buffer[256];
  while (n > 0) {
    const long chunk = std::min<long>(n, static_cast<long>(sizeof buffer));
    if (!ReadBytes(stream, buffer, static_cast<size_t>(chunk))) return false;
    n -= chunk;
  }
  return true;
}

// Undoes the last read of n bytes.
bool Unread(CFileStream& stream, long n) { return std::fseek(stream.Handle(), -n, SEEK_CUR) == 0; }

bool IsRecordVersion(int32_t v) { return v >= kOldestVersion && v <= PatternVersion::kCurrent; }

// The header block after the pattern data version, passed over.
bool SkipHeaderBlock(CFileStream& stream, int32_t v) {
  if (v < PatternVersion::kBlockRule) {
    // The short form is taken when what follows it reads as the layer version.
    int32_t next = 0;
    if (!Skip(stream, kOldBlockShort) || !ReadI32(stream, next)) return false;
    if (IsRecordVersion(next)) return Unread(stream, 4);
    return Skip(stream, kOldBlockLong - kOldBlockShort - 4);
  }
  int16_t kind = 0;
  if (!ReadI16(stream, kind)) return false;
  if (kind == 1 || kind == 10 || kind == 2 || kind == 20) {
    long n = 20;
    if ((kind == 1 || kind == 2) && v >= PatternVersion::kBlockKindWord) n += 2;
    if (kind == 1 || kind == 10) return Skip(stream, n + 48);
    int16_t more = 0;
    if (!Skip(stream, n + 24) || !ReadI16(stream, more)) return false;
    return more == 0 || Skip(stream, 4);
  }
  return Skip(stream, v >= PatternVersion::kBlockTwentyMore ? 40 : 20);
}

// A text of the information block into a member of `size` bytes. A text longer
// than the member is cut at a character boundary and the rest passed over.
bool ReadText(CFileStream& stream, char* member, int size) {
  std::memset(member, 0, static_cast<size_t>(size));
  int16_t n = 0;
  if (!ReadI16(stream, n)) return false;
  if (n <= 0) return true;
  if (n > BytesRemaining(stream)) return false;
  const int head = std::min<int>(n, size - 1);
  if (!ReadBytes(stream, member, static_cast<size_t>(head))) return false;
  // A double-byte character that does not fit whole is left out.
  int keep = 0;
  while (keep < head) {
    const auto byte = static_cast<uint8_t>(member[keep]);
    const int width = byte >= 0x81 && byte <= 0xFE && keep + 1 < n ? 2 : 1;
    if (keep + width > head) break;
    keep += width;
  }
  std::memset(member + keep, 0, static_cast<size_t>(size - keep));
  return Skip(stream, n - head);
}

bool WriteText(CFileStream& stream, const char* member, int size) {
  const auto n = static_cast<int16_t>(strnlen(member, static_cast<size_t>(size - 1)));
  return WriteI16(stream, n) && (n == 0 || WriteBytes(stream, member, static_cast<size_t>(n)));
}

// Element numbers of a layer piece's shapes that stand on its layer.
void StoredShapeIds(const CLayerPiece& piece, int32_t layer, std::vector<int32_t>& out) {
  out.clear();
  for (int i = 0; i < piece.GetShapeCount(); ++i) {
    const CPieceElement* shape = piece.GetShapeAt(i);
    if (shape && shape->m_layerNumber == layer) out.push_back(shape->m_elementNumber);
  }
}

bool ReadFlag(CFileStream& stream, bool* present) {
  uint16_t flag = 0;
  if (!ReadU16(stream, flag) || flag > 1) return false;
  *present = flag == 1;
  return true;
}

}  // namespace

// ---- version header

int CPatternData::WriteVersionHeader(CFileStream& stream) const {
  const char zeros[kWrittenBlockTail] = {};
  if (!WriteI32(stream, PatternVersion::kCurrent) || !WriteI16(stream, 0) ||
      !WriteBytes(stream, zeros, sizeof zeros))
    return 1;
  if (WriteLayerVersion(1, stream) || WriteLayerPieceVersion(1, stream) || WriteElementVersion(1, stream) ||
      WritePieceElementVersion(1, stream))
    return 1;
  if (!WriteI32(stream, kPointTableVersion) || !WriteI32(stream, kPointRecordVersion)) return 1;
  return WriteShapeVersion(1, stream) || WriteGeometryVersion(1, stream) ? 1 : 0;
}

int CPatternData::ReadVersionHeader(CFileStream& stream, PatternStreamVersions& ver) {
  if (!ReadI32(stream, ver.pattern)) return 1;
  // A version above ours is a newer program's stream; below the oldest, damage.
  if (ver.pattern < kOldestVersion || ver.pattern > PatternVersion::kCurrent) return 1;
  if (!SkipHeaderBlock(stream, ver.pattern)) return 1;
  if (WriteLayerVersion(0, stream) || WriteLayerPieceVersion(0, stream) || WriteElementVersion(0, stream) ||
      WritePieceElementVersion(0, stream))
    return 1;
  int32_t pointTable = 0, pointRecord = 0;  // no reader tests them
  if (!ReadI32(stream, pointTable) || !ReadI32(stream, pointRecord)) return 1;
  if (WriteShapeVersion(0, stream)) return 1;
  if (ver.pattern <= PatternVersion::kNoGeometryVersion) {
    SetGeometryVersion(kOldGeometryVersion);
    return 0;
  }
  return WriteGeometryVersion(0, stream) ? 1 : 0;
}

// ---- information block

int CPatternData::WriteInfoBlock(CFileStream& stream) {
  if (!WriteText(stream, m_styleName, kStyleNameSize) || !WriteText(stream, m_author, kAuthorSize) ||
      !WriteI16(stream, m_season) || !WriteText(stream, m_sort, kSortSize) ||
      !WriteText(stream, m_note, kNoteSize) || !WriteText(stream, m_filePath, kFilePathSize))
    return 1;
  for (int i = 0; i < kSizeSlots; ++i)
    if (!WriteText(stream, m_sizeNames[i], kSizeNameSize) || !WriteF32(stream, m_sizeValues[i])) return 1;
  m_lastPieceFlag = 0;
  return WriteI16(stream, 0) ? 0 : 1;
}

int CPatternData::ReadInfoBlock(CFileStream& stream, const PatternStreamVersions& ver) {
  if (!ReadText(stream, m_styleName, kStyleNameSize) || !ReadText(stream, m_author, kAuthorSize) ||
      !ReadI16(stream, m_season) || !ReadText(stream, m_sort, kSortSize) ||
      !ReadText(stream, m_note, kNoteSize) || !ReadText(stream, m_filePath, kFilePathSize))
    return 1;
  for (int i = 0; i < kSizeSlots; ++i)
    if (!ReadText(stream, m_sizeNames[i], kSizeNameSize) || !ReadF32(stream, m_sizeValues[i])) return 1;
  m_lastPieceFlag = 0;
  if (ver.pattern >= PatternVersion::kLastPieceFlag && !ReadI16(stream, m_lastPieceFlag)) return 1;
  return 0;
}

// ---- piece section

int CPatternData::WritePiecesSection(CFileStream& stream) {
  int32_t count = 0, longest = 0;
  HeapBlock<CPieceTable::TreeRecord> block;
  if (!m_pieceTable.GetPieceTree(&count, &longest, block.out())) return 1;
  std::vector<CPieceTable::TreeRecord> tree(block.get(), block.get() + count);
  block.reset();

  int32_t current = 0;
  std::vector<CString> names(tree.size());
  int32_t width = 0;
  for (size_t i = 0; i < tree.size(); ++i) {
    if (tree[i].pieceId == m_pieceTable.GetCurrentPiece()) current = static_cast<int32_t>(i) + 1;
    m_pieceTable.GetPieceName(tree[i].pieceId, names[i]);
    width = std::max(width, names[i].GetLength());
  }
  // What the reader would refuse is not written: a save must read back.
  if (current == 0 || count > kMaxStreamPieces || width > kMaxPieceNameWidth) return 1;

  int sizeCount = 0, baseSize = 0;
  m_pieceTable.GetSizeRange(&sizeCount, &baseSize);
  if (!WriteI32(stream, current) || !WriteI32(stream, sizeCount) || !WriteI32(stream, baseSize) ||
      !WriteI32(stream, count))
    return 1;
  for (int32_t i = 0; i < count; ++i) {
    const CPieceTable::TreeRecord& r = tree[static_cast<size_t>(i)];
    if (!WriteI32(stream, i + 1) || !WriteI32(stream, r.parentPosition) || !WriteI32(stream, r.sizeNumber))
      return 1;
  }
  if (!WriteI32(stream, width)) return 1;
  if (width > 0) {
    std::vector<char> field(static_cast<size_t>(width) + 1);
    for (const CString& name : names) {
      std::fill(field.begin(), field.end(), '\0');
      std::memcpy(field.data(), name.GetString(), static_cast<size_t>(name.GetLength()));
      if (!WriteBytes(stream, field.data(), field.size())) return 1;
    }
    for (const auto& r : tree) {
      int32_t color = 0;
      m_pieceTable.GetPieceColor(r.pieceId, &color);
      if (!WriteI32(stream, color)) return 1;
    }
  }
  if (!WriteI32(stream, count)) return 1;
  for (const auto& r : tree)
    if (!WriteI32(stream, m_pieceTable.IsPieceChecked(r.pieceId) ? 1 : 0)) return 1;

  m_savedPieceIds.clear();
  for (const auto& r : tree) m_savedPieceIds.push_back(r.pieceId);
  return 0;
}

int CPatternData::WriteSinglePieceSection(CFileStream& stream, int32_t pieceId) const {
  CString stored;
  m_pieceTable.GetPieceName(pieceId, stored);
  const char* name = stored.GetLength() > 0 ? stored.GetString() : " ";  // never empty
  int32_t color = kUnknownPieceColor;
  if (m_pieceTable.GetPieceIndex(pieceId) > 0) m_pieceTable.GetPieceColor(pieceId, &color);
  const auto width = static_cast<int32_t>(std::strlen(name));
  std::vector<char> field(static_cast<size_t>(width) + 1, '\0');
  std::memcpy(field.data(), name, static_cast<size_t>(width));
  // Current position 1, no size range, one main piece (position 1, size 0), the
  // name width; after the name and colour, one checked flag set.
  for (int32_t value : {1, 0, 0, 1, 1, 0, 0, width})
    if (!WriteI32(stream, value)) return 1;
  return WriteBytes(stream, field.data(), field.size()) && WriteI32(stream, color) && WriteI32(stream, 1) &&
                 WriteI32(stream, 1)
             ? 0
             : 1;
}

int CPatternData::ReadPiecesSection(CFileStream& stream) {
  int32_t current = 0, sizeCount = 0, baseSize = 0, count = 0;
  if (!ReadI32(stream, current) || !ReadI32(stream, sizeCount) || !ReadI32(stream, baseSize) ||
      !ReadI32(stream, count))
    return 1;
  // Each piece entry takes 12 bytes.
  if (count < 1 || count > kMaxStreamPieces || count > BytesRemaining(stream) / 12) return 1;
  m_pieceTable.SetSizeRange(sizeCount, baseSize);
  m_pieceTable.Reserve(count);
  for (int32_t i = 1; i <= count; ++i) {
    int32_t position = 0, parent = 0, sizeNumber = 0;
    if (!ReadI32(stream, position) || !ReadI32(stream, parent) || !ReadI32(stream, sizeNumber)) return 1;
    // Positions become the piece ids: they must run 1 to N, parents among them.
    if (position != i || parent < 0 || parent > count || parent == i) return 1;
    if (m_lastPieceFlag == 1 && i == count) continue;
    m_pieceTable.AddNameRecord(i, parent, sizeNumber);
  }
  m_pieceTable.SetPieceFilter(0);

  int32_t width = 0;
  if (!ReadI32(stream, width)) return 1;
  if (width < 0 || width > kMaxPieceNameWidth) return 1;
  if (width > 0) {
    const int64_t need = static_cast<int64_t>(count) * (width + 1 + 4);
    if (need > BytesRemaining(stream)) return 1;
    std::vector<char> field(static_cast<size_t>(width) + 2, '\0');
    for (int32_t i = 1; i <= count; ++i) {
      if (!ReadBytes(stream, field.data(), static_cast<size_t>(width) + 1)) return 1;
      m_pieceTable.SetShownPieceName(i, field.data());
    }
    for (int32_t i = 1; i <= count; ++i) {
      int32_t color = 0;
      if (!ReadI32(stream, color)) return 1;
      m_pieceTable.SetShownPieceColor(i, color);
    }
  }
  int32_t checked = 0;
  if (!ReadI32(stream, checked)) return 1;
  if (checked < 0 || checked > kMaxStreamPieces || checked > BytesRemaining(stream) / 4) return 1;
  for (int32_t i = 1; i <= checked; ++i) {
    int32_t flag = 0;
    if (!ReadI32(stream, flag)) return 1;
    m_pieceTable.SetPieceChecked(i, flag);
  }
  m_pieceTable.SetCurrentPiece(current);
  m_pieceTable.RebuildShownList();
  m_savedPieceIds.clear();
  for (int32_t i = 1; i <= count; ++i) m_savedPieceIds.push_back(i);
  return 0;
}

// ---- contents section

int CPatternData::WriteElements(CFileStream& stream, const std::vector<int32_t>& pieces) const {
  if (m_elements.size() > static_cast<size_t>(kMaxStreamElements) ||
      !WriteI32(stream, static_cast<int32_t>(m_elements.size())))
    return 1;
  for (const auto& element : m_elements) {
    // An element with nothing to store in these pieces takes an empty slot.
    bool any = false;
    for (int32_t id : pieces) {
      const CPieceElement* instance = element->FindInstance(id);
      any = any || (instance && instance->IsValid());
    }
    if (!WriteU16(stream, any ? 1 : 0)) return 1;
    if (!any) continue;
    if (element->Write(stream)) return 1;
    for (int32_t id : pieces) {
      const CPieceElement* instance = element->FindInstance(id);
      const bool valid = instance && instance->IsValid();
      if (!WriteU16(stream, valid ? 1 : 0)) return 1;
      if (valid && instance->Write(stream)) return 1;
    }
  }
  return 0;
}

int CPatternData::WriteLayers(CFileStream& stream, const std::vector<int32_t>& pieces) const {
  if (m_layers.size() > static_cast<size_t>(kMaxStreamLayers) ||
      !WriteI32(stream, static_cast<int32_t>(m_layers.size())))
    return 1;
  std::vector<int32_t> ids;
  for (const auto& layer : m_layers) {
    // Layer pieces without a shape are not stored; nor is a layer left without any.
    bool any = false;
    for (int32_t id : pieces) {
      const CLayerPiece* piece = layer->FindPiece(id);
      any = any || (piece && piece->GetShapeCount() > 0);
    }
    if (!WriteU16(stream, any ? 1 : 0)) return 1;
    if (!any) continue;
    if (layer->Write(stream)) return 1;
    for (int32_t id : pieces) {
      const CLayerPiece* piece = layer->FindPiece(id);
      const bool stored = piece && piece->GetShapeCount() > 0;
      if (!WriteU16(stream, stored ? 1 : 0)) return 1;
      if (!stored) continue;
      StoredShapeIds(*piece, layer->GetNumber(), ids);
      if (ids.size() > static_cast<size_t>(kMaxLayerPieceIds) || !WriteI32(stream, static_cast<int32_t>(ids.size())))
        return 1;
      for (int32_t number : ids)
        if (!WriteI32(stream, number)) return 1;
      if (piece->Write(stream)) return 1;
    }
  }
  return 0;
}

int CPatternData::WriteContentsSection(CFileStream& stream) {
  const std::vector<int32_t>& pieces = m_savedPieceIds;
  const auto count = static_cast<int32_t>(pieces.size());
  if (!WriteI32(stream, count)) return 1;
  if (count < 1) return 0;
  if (WriteElements(stream, pieces) || WriteLayers(stream, pieces)) return 1;

  m_pointTable.SetSavePieces(count, pieces.data());
  const int points = m_pointTable.Write(stream);
  m_pointTable.SetSavePieces(0, nullptr);
  if (points) return 1;

  m_attachedPoints.SetSavePieces(count, pieces.data());
  const int attached = m_attachedPoints.Write(stream);
  m_attachedPoints.SetSavePieces(0, nullptr);
  if (attached || m_changeHistory.Write(stream) || m_specialElements.Write(stream)) return 1;

  m_gradeRules.SetSavePieces(count, pieces.data());
  const int rules = m_gradeRules.Write(stream, &m_unsavedRules);
  m_gradeRules.SetSavePieces(0, nullptr);
  if (rules || m_namedRules.Write(stream) || m_elementRules.Write(stream)) return 1;

  if (m_extraIds.GetSize() > kMaxStreamElements || m_gradingLabels.GetCount() > kMaxGradingLabels) return 1;
  if (!WriteI32(stream, m_extraIds.GetSize())) return 1;
  for (int i = 0; i < m_extraIds.GetSize(); ++i)
    if (!WriteI32(stream, m_extraIds.GetAt(i))) return 1;
  if (!WriteI32(stream, m_gradingLabels.GetCount())) return 1;
  for (int i = 0; i < m_gradingLabels.GetCount(); ++i)
    if (!WriteBytes(stream, m_gradingLabels.GetAt(i), kGradingLabelSize)) return 1;
  return 0;
}

int CPatternData::WriteSinglePieceContents(CFileStream& stream, int32_t pieceId) const {
  const std::vector<int32_t> pieces{pieceId};
  if (!WriteI32(stream, 1) || WriteElements(stream, pieces) || WriteLayers(stream, pieces)) return 1;
  if (m_pointTable.WritePiece(stream, pieceId)) return 1;
  if (!WriteI32(stream, 0) || CChangeHistory::WriteEmpty(stream) || m_specialElements.WriteEmpty(stream) ||
      m_gradeRules.WriteEmpty(stream) || CNamedRuleTable::WriteEmpty(stream) ||
      m_elementRules.WriteEmpty(stream))
    return 1;
  return WriteI32(stream, 0) && WriteI32(stream, 0) ? 0 : 1;
}

int CPatternData::ReadElements(CFileStream& stream, int32_t pieces) {
  int32_t slots = 0;
  if (!ReadI32(stream, slots)) return 1;
  if (slots < 0 || slots > kMaxStreamElements || slots > BytesRemaining(stream) / 2) return 1;
  if (slots > 10) m_elements.reserve(m_elements.size() + static_cast<size_t>(slots));
  for (int32_t slot = 0; slot < slots; ++slot) {
    bool present = false;
    if (!ReadFlag(stream, &present)) return 1;
    if (!present) continue;
    auto element = std::make_unique<CElement>();
    if (element->Read(stream)) return 1;
    bool kept = false;
    for (int32_t p = 1; p <= pieces; ++p) {
      if (!ReadFlag(stream, &present)) return 1;
      if (!present) continue;
      auto instance = std::make_unique<CPieceElement>();
      instance->m_elementNumber = element->GetNumber();
      instance->m_pieceId = p;
      const int16_t result = instance->Read(stream);
      if (result == 1) return 1;
      if (result == 2 || !instance->IsValid()) continue;
      if (m_lastPieceFlag == 1 && p == pieces) continue;
      instance->UpdateBounds();
      if (element->AttachInstance(instance) == 0) {
        kept = true;
        SetMaxElementNumber(element->GetNumber(), 0);
      }
    }
    // An element left without an instance would not be written again.
    if (kept)
      m_elements.push_back(std::move(element));
  }
  return 0;
}

int CPatternData::ReadLayers(CFileStream& stream, int32_t pieces) {
  int32_t slots = 0;
  if (!ReadI32(stream, slots)) return 1;
  if (slots < 0 || slots > kMaxStreamLayers || slots > BytesRemaining(stream) / 2) return 1;
  std::unordered_map<int32_t, CElement*> byNumber;
  for (const auto& element : m_elements) byNumber.emplace(element->GetNumber(), element.get());
  for (int32_t slot = 0; slot < slots; ++slot) {
    bool present = false;
    if (!ReadFlag(stream, &present)) return 1;
    if (!present) continue;
    auto layer = std::make_unique<CLayer>();
    if (layer->Read(stream)) return 1;
    for (int32_t p = 1; p <= pieces; ++p) {
      if (!ReadFlag(stream, &present)) return 1;
      if (!present) continue;
      int32_t count = 0;
      if (!ReadI32(stream, count)) return 1;
      if (count < 0 || count > kMaxLayerPieceIds || count > BytesRemaining(stream) / 4) return 1;
      auto piece = std::make_unique<CLayerPiece>();
      piece->m_layerNumber = layer->GetNumber();
      piece->m_pieceId = p;
      for (int32_t i = 0; i < count; ++i) {
        int32_t number = 0;
        if (!ReadI32(stream, number)) return 1;
        const auto found = byNumber.find(number);
        CPieceElement* instance = found == byNumber.end() ? nullptr : found->second->FindInstance(p);
        if (instance) piece->AddElement(instance);
      }
      if (piece->Read(stream)) return 1;
      if (piece->GetShapeCount() == 0 || (m_lastPieceFlag == 1 && p == pieces)) continue;
      if (layer->AttachPiece(piece) == 0) SetLayerCount(layer->GetNumber(), 0);
    }
    // A layer left without a layer piece would not be written again.
    if (layer->GetPieceCount() > 0) m_layers.push_back(std::move(layer));
  }
  return 0;
}

int CPatternData::ReadContentsSection(CFileStream& stream, const PatternStreamVersions& ver) {
  int32_t pieces = 0;
  if (!ReadI32(stream, pieces)) return 1;
  if (pieces < 1) return 0;
  // Instances and layer pieces name their piece by its position in section 3.
  if (pieces > static_cast<int32_t>(m_savedPieceIds.size())) return 1;
  if (ReadElements(stream, pieces) || ReadLayers(stream, pieces)) return 1;
  if (m_pointTable.Read(stream)) return 1;
  if (m_lastPieceFlag == 1) m_pointTable.RemovePiece(pieces);
  if (m_attachedPoints.Read(stream) || m_changeHistory.Read(stream) || m_specialElements.Read(stream))
    return 1;

  if (ver.pattern > PatternVersion::kOldGradeRules) {
    if (m_gradeRules.Read(stream)) return 1;
  } else {
    HeapBlock<int32_t> mains;
    const int count = m_pieceTable.GetMainPieceIds(mains.out());
    m_gradeRules.SetSavePieces(count, mains.get());
    mains.reset();
    const int result = m_gradeRules.ReadOld(stream, m_pieceTable.GetCurrentPiece());
    m_gradeRules.SetSavePieces(0, nullptr);
    if (result) return 1;
  }
  if (m_namedRules.Read(stream)) return 1;
  if (m_elementRules.Read(stream, ver.pattern <= PatternVersion::kOldElementRules)) return 1;

  // The stored extra ids are passed over: the list is made anew from the pieces.
  int32_t extra = 0;
  if (!ReadI32(stream, extra)) return 1;
  if (extra > 0 && (extra > kMaxStreamElements || extra > BytesRemaining(stream) / 4)) return 1;
  if (extra > 0 && !Skip(stream, static_cast<long>(extra) * 4)) return 1;
  m_extraIds.RemoveAll();
  for (int n = 1; n <= m_pieceTable.GetMainPieceCount(); ++n) {
    const int32_t id = m_pieceTable.GetMainPieceId(n);
    if (m_pieceTable.IsPieceChecked(id)) m_extraIds.Add(id);
  }

  if (ver.pattern < PatternVersion::kGradingLabels) return 0;
  int32_t labels = 0;
  if (!ReadI32(stream, labels)) return 1;
  if (labels < 1) return 0;
  if (labels > kMaxGradingLabels || labels > BytesRemaining(stream) / kGradingLabelSize) return 1;
  uint8_t record[kGradingLabelSize];
  for (int32_t i = 0; i < labels; ++i) {
    if (!ReadBytes(stream, record, sizeof record)) return 1;
    m_gradingLabels.Add(record);
  }
  return 0;
}

// ---- size table

int CPatternData::WriteSinglePieceSizeTable(CFileStream& stream, int32_t pieceId) const {
  CLabeledTable table;
  if (table.CopyFrom(m_sizeTable)) return 1;
  int rows = 0, columns = 0;
  table.GetSize(&rows, &columns);
  const int keep = m_pieceTable.GetPieceIndex(pieceId);
  for (int row = rows; row >= 1; --row)
    if (row != keep) table.DeleteRow(row);
  return table.Write(stream);
}

// ---- whole streams

int16_t CPatternData::Write(CFileStream& stream) {
  if (WriteVersionHeader(stream) || WriteInfoBlock(stream) || WritePiecesSection(stream) ||
      WriteContentsSection(stream) || m_sizeTable.Write(stream) || m_namedValues.Write(stream))
    return 1;
  return 0;
}

int16_t CPatternData::WriteVariant(CFileStream& stream, int32_t pieceId) {
  if (WriteVersionHeader(stream) || WriteInfoBlock(stream) || WriteSinglePieceSection(stream, pieceId) ||
      WriteSinglePieceContents(stream, pieceId) || WriteSinglePieceSizeTable(stream, pieceId) ||
      m_namedValues.Write(stream))
    return 1;
  return 0;
}

int16_t CPatternData::Read(CFileStream& stream) {
  Clear();
  PatternStreamVersions ver;
  if (ReadVersionHeader(stream, ver) || ReadInfoBlock(stream, ver) || ReadPiecesSection(stream) ||
      ReadContentsSection(stream, ver) || m_sizeTable.Read(stream) || m_namedValues.Read(stream))
    return 1;
  m_masterPiece = m_pieceTable.GetCurrentPiece();
  return 0;
}

int16_t CPatternData::ReadHeader(CFileStream& stream) {
  Clear();
  PatternStreamVersions ver;
  return ReadVersionHeader(stream, ver) || ReadInfoBlock(stream, ver) ? 1 : 0;
}

int16_t CPatternData::SaveFile(const char* path, int32_t pieceId) {
  CFileStream stream;
  if (!stream.OpenSave(path)) return 1;
  const int16_t result = pieceId != 0 ? WriteVariant(stream, pieceId) : Write(stream);
  if (result != 0) {
    stream.DiscardSave();
    return 1;
  }
  return stream.CommitSave() ? 0 : 1;
}
