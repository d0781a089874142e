// The pattern data stream of CPatternData: version header, information block,
// piece section, contents, size table and named values, in every stored version.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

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

bool Skip(CFileStream& stream, long n, const char* field = "") {
  return n >= 0 && SkipBytes(stream, static_cast<size_t>(n), field);
}

// Undoes the last read of n bytes.
bool Unread(CFileStream& stream, long n) {
  CByteReader* r = stream.Reader();
  return r != nullptr && static_cast<long>(r->Offset()) >= n && r->Seek(r->Offset() - static_cast<size_t>(n));
}

// A damaged value: kept as the stream's read error; the section readers' failure, 1.
int Refused(CFileStream& stream, const char* field, int line, int64_t value) {
  ReadDamaged(stream, field, line, value);
  return 1;
}

bool IsRecordVersion(int32_t v) { return v >= kOldestVersion && v <= PatternVersion::kCurrent; }

// Kinds of the header block with lengths of their own (any other kind has the plain
// length): 1 and 2 take a word more from PatternVersion::kBlockKindWord; 2 and 20
// end in a tail whose 16-bit flag says whether 4 more bytes follow.
namespace HeaderBlockKind {
constexpr int16_t kFixed = 1;
constexpr int16_t kFixedNoWord = 10;
constexpr int16_t kTailed = 2;
constexpr int16_t kTailedNoWord = 20;
}  // namespace HeaderBlockKind

// The header block after the pattern data version, passed over.
bool SkipHeaderBlock(CFileStream& stream, int32_t v) {
  if (v < PatternVersion::kBlockRule) {
    // The short form is taken when what follows it reads as the layer version.
    int32_t next = 0;
    if (!Skip(stream, kOldBlockShort, "header block") || !ReadI32(stream, next, "header block")) return false;
    if (IsRecordVersion(next)) return Unread(stream, 4);
    return Skip(stream, kOldBlockLong - kOldBlockShort - 4, "header block");
  }
  int16_t kind = 0;
  if (!ReadI16(stream, kind, "header block kind")) return false;
  using namespace HeaderBlockKind;
  const bool fixed = kind == kFixed || kind == kFixedNoWord;
  if (fixed || kind == kTailed || kind == kTailedNoWord) {
    long n = 20;
    if ((kind == kFixed || kind == kTailed) && v >= PatternVersion::kBlockKindWord) n += 2;
    if (fixed) return Skip(stream, n + 48, "header block");
    int16_t more = 0;
    if (!Skip(stream, n + 24, "header block") || !ReadI16(stream, more, "header block")) return false;
    return more == 0 || Skip(stream, 4, "header block");
  }
  return Skip(stream, v >= PatternVersion::kBlockTwentyMore ? 40 : 20, "header block");
}

// A text of the information block into a member of `size` bytes. A text longer
// than the member is cut at a character boundary and the rest passed over.
bool ReadText(CFileStream& stream, char* member, int size, const char* field) {
  std::memset(member, 0, static_cast<size_t>(size));
  int16_t n = 0;
  if (!ReadI16(stream, n, field)) return false;
  if (n <= 0) return true;
  if (!CheckCount(stream, n, INT16_MAX, 1, field)) return false;
  const int head = std::min<int>(n, size - 1);
  if (!ReadBytes(stream, member, static_cast<size_t>(head), field)) return false;
  // A double-byte character that does not fit whole is left out.
  int keep = 0;
  while (keep < head) {
    const auto byte = static_cast<uint8_t>(member[keep]);
    const int width = byte >= 0x81 && byte <= 0xFE && keep + 1 < n ? 2 : 1;
    if (keep + width > head) break;
    keep += width;
  }
  std::memset(member + keep, 0, static_cast<size_t>(size - keep));
  return Skip(stream, n - head, field);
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

bool ReadFlag(CFileStream& stream, bool* present, const char* field) {
  uint16_t flag = 0;
  if (!ReadU16(stream, flag, field)) return false;
  if (flag > 1) return ReadDamaged(stream, field, __LINE__, flag);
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
  // This read's record versions start afresh, whatever was read before.
  stream.Versions() = CStreamVersions();
  if (!ReadI32(stream, ver.pattern, "pattern version")) return 1;
  // A version above ours is a newer program's stream; below the oldest, damage.
  if (ver.pattern > PatternVersion::kCurrent) {
    ReadNewerVersion(stream, "pattern version", ver.pattern, PatternVersion::kCurrent);
    return 1;
  }
  if (ver.pattern < kOldestVersion) return Refused(stream, "pattern version", __LINE__, ver.pattern);
  if (!SkipHeaderBlock(stream, ver.pattern)) return 1;
  if (WriteLayerVersion(0, stream) || WriteLayerPieceVersion(0, stream) || WriteElementVersion(0, stream) ||
      WritePieceElementVersion(0, stream))
    return 1;
  int32_t pointTable = 0, pointRecord = 0;  // no reader tests them
  if (!ReadI32(stream, pointTable, "point table version") || !ReadI32(stream, pointRecord, "point record version"))
    return 1;
  if (WriteShapeVersion(0, stream)) return 1;
  if (ver.pattern <= PatternVersion::kNoGeometryVersion) {
    stream.Versions().geometry = kOldGeometryVersion;
    return 0;
  }
  return WriteGeometryVersion(0, stream) ? 1 : 0;
}

// ---- information block

int CPatternData::WriteInfoBlock(CFileStream& stream) {
  if (!WriteText(stream, m_info.m_styleName, kStyleNameSize) || !WriteText(stream, m_info.m_author, kAuthorSize) ||
      !WriteI16(stream, m_info.m_season) || !WriteText(stream, m_info.m_sort, kSortSize) ||
      !WriteText(stream, m_info.m_note, kNoteSize) || !WriteText(stream, m_info.m_filePath, kFilePathSize))
    return 1;
  for (int i = 0; i < kSizeSlots; ++i)
    if (!WriteText(stream, m_info.m_sizeNames[i], kSizeNameSize) || !WriteF32(stream, m_info.m_sizeValues[i])) return 1;
  m_lastPieceFlag = 0;
  return WriteI16(stream, 0) ? 0 : 1;
}

int CPatternData::ReadInfoBlock(CFileStream& stream, const PatternStreamVersions& ver) {
  if (!ReadText(stream, m_info.m_styleName, kStyleNameSize, "style name") || !ReadText(stream, m_info.m_author, kAuthorSize, "author") ||
      !ReadI16(stream, m_info.m_season, "season") || !ReadText(stream, m_info.m_sort, kSortSize, "sort") ||
      !ReadText(stream, m_info.m_note, kNoteSize, "note") || !ReadText(stream, m_info.m_filePath, kFilePathSize, "file path"))
    return 1;
  for (int i = 0; i < kSizeSlots; ++i)
    if (!ReadText(stream, m_info.m_sizeNames[i], kSizeNameSize, "size name") || !ReadF32(stream, m_info.m_sizeValues[i], "size value")) return 1;
  m_lastPieceFlag = 0;
  if (ver.pattern >= PatternVersion::kLastPieceFlag && !ReadI16(stream, m_lastPieceFlag, "last piece flag")) return 1;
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
  if (!ReadI32(stream, current, "current piece") || !ReadI32(stream, sizeCount, "size count") ||
      !ReadI32(stream, baseSize, "base size") || !ReadI32(stream, count, "piece count"))
    return 1;
  // Each piece entry takes 12 bytes.
  if (!CheckCount(stream, count, kMaxStreamPieces, 12, "piece count")) return 1;
  if (count < 1) return Refused(stream, "piece count", __LINE__, count);
  m_pieceTable.SetSizeRange(sizeCount, baseSize);
  m_pieceTable.Reserve(count);
  for (int32_t i = 1; i <= count; ++i) {
    int32_t position = 0, parent = 0, sizeNumber = 0;
    if (!ReadI32(stream, position, "piece position") || !ReadI32(stream, parent, "piece parent") ||
        !ReadI32(stream, sizeNumber, "piece size number"))
      return 1;
    // Positions become the piece ids: they must run 1 to N, parents among them.
    if (position != i) return Refused(stream, "piece position", __LINE__, position);
    if (parent < 0 || parent > count || parent == i) return Refused(stream, "piece parent", __LINE__, parent);
    if (m_lastPieceFlag == 1 && i == count) continue;
    m_pieceTable.AddNameRecord(i, parent, sizeNumber);
  }
  m_pieceTable.SetPieceFilter(0);

  int32_t width = 0;
  if (!ReadI32(stream, width, "piece name width")) return 1;
  if (!CheckCount(stream, width, kMaxPieceNameWidth, 0, "piece name width")) return 1;
  if (width > 0) {
    if (!CheckCount(stream, count, kMaxStreamPieces, static_cast<uint64_t>(width) + 1 + 4, "piece names")) return 1;
    std::vector<char> field(static_cast<size_t>(width) + 2, '\0');
    for (int32_t i = 1; i <= count; ++i) {
      if (!ReadBytes(stream, field.data(), static_cast<size_t>(width) + 1, "piece name")) return 1;
      m_pieceTable.SetShownPieceName(i, field.data());
    }
    for (int32_t i = 1; i <= count; ++i) {
      int32_t color = 0;
      if (!ReadI32(stream, color, "piece colour")) return 1;
      m_pieceTable.SetShownPieceColor(i, color);
    }
  }
  int32_t checked = 0;
  if (!ReadI32(stream, checked, "checked count")) return 1;
  if (!CheckCount(stream, checked, kMaxStreamPieces, 4, "checked count")) return 1;
  for (int32_t i = 1; i <= checked; ++i) {
    int32_t flag = 0;
    if (!ReadI32(stream, flag, "checked flag")) return 1;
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
  // An element with nothing to store in these pieces (all its instances deleted) is
  // not stored and takes no slot: a read drops such a slot, so writing it would make
  // the next save of the same pattern differ from this one.
  const auto stored = [&pieces](const CElement& element) {
    for (int32_t id : pieces) {
      const CPieceElement* instance = element.FindInstance(id);
      if (instance && instance->IsValid()) return true;
    }
    return false;
  };
  size_t count = 0;
  for (const auto& element : m_elements) count += stored(*element) ? 1 : 0;
  if (count > static_cast<size_t>(kMaxStreamElements) || !WriteI32(stream, static_cast<int32_t>(count)))
    return 1;
  for (const auto& element : m_elements) {
    if (!stored(*element)) continue;
    if (!WriteU16(stream, 1)) return 1;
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
  // Layer pieces without a shape are not stored; nor is a layer left without any,
  // and such a layer takes no slot, so that the read gives back the same count.
  std::vector<const CLayer*> stored;
  for (const auto& layer : m_layers) {
    bool any = false;
    for (int32_t id : pieces) {
      const CLayerPiece* piece = layer->FindPiece(id);
      any = any || (piece && piece->GetShapeCount() > 0);
    }
    if (any) stored.push_back(layer.get());
  }
  if (stored.size() > static_cast<size_t>(kMaxStreamLayers) || !WriteI32(stream, static_cast<int32_t>(stored.size())))
    return 1;
  std::vector<int32_t> ids;
  for (const CLayer* layer : stored) {
    if (!WriteU16(stream, 1)) return 1;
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

  // A read passes the stored extra ids over and makes the list anew from the checked
  // main pieces, so that list is what is written (by the pieces' places in the file,
  // which a read makes their ids): the first save of a pattern built in memory is
  // then already what reading it gives back.
  std::vector<int32_t> extra;
  for (int n = 1; n <= m_pieceTable.GetMainPieceCount(); ++n) {
    const int32_t id = m_pieceTable.GetMainPieceId(n);
    const auto at = std::find(pieces.begin(), pieces.end(), id);
    if (m_pieceTable.IsPieceChecked(id) && at != pieces.end()) extra.push_back(static_cast<int32_t>(at - pieces.begin()) + 1);
  }
  if (m_gradingLabels.GetCount() > kMaxGradingLabels) return 1;
  if (!WriteI32(stream, static_cast<int32_t>(extra.size()))) return 1;
  for (int32_t id : extra)
    if (!WriteI32(stream, id)) return 1;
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
  if (!ReadI32(stream, slots, "element count")) return 1;
  if (!CheckCount(stream, slots, kMaxStreamElements, 2, "element count")) return 1;
  if (slots > 10) m_elements.reserve(m_elements.size() + static_cast<size_t>(slots));
  for (int32_t slot = 0; slot < slots; ++slot) {
    bool present = false;
    if (!ReadFlag(stream, &present, "element marker")) return 1;
    if (!present) continue;
    auto element = std::make_unique<CElement>();
    if (element->Read(stream)) return 1;
    bool kept = false;
    for (int32_t p = 1; p <= pieces; ++p) {
      if (!ReadFlag(stream, &present, "instance marker")) return 1;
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
  if (!ReadI32(stream, slots, "layer count")) return 1;
  if (!CheckCount(stream, slots, kMaxStreamLayers, 2, "layer count")) return 1;
  // Elements by number, the first of a repeated number winning; a sorted list costs
  // no allocation per element.
  std::vector<std::pair<int32_t, CElement*>> byNumber;
  byNumber.reserve(m_elements.size());
  for (const auto& element : m_elements) byNumber.emplace_back(element->GetNumber(), element.get());
  const auto numberLess = [](const auto& a, const auto& b) { return a.first < b.first; };
  std::stable_sort(byNumber.begin(), byNumber.end(), numberLess);
  for (int32_t slot = 0; slot < slots; ++slot) {
    bool present = false;
    if (!ReadFlag(stream, &present, "layer marker")) return 1;
    if (!present) continue;
    auto layer = std::make_unique<CLayer>();
    if (layer->Read(stream)) return 1;
    for (int32_t p = 1; p <= pieces; ++p) {
      if (!ReadFlag(stream, &present, "layer piece marker")) return 1;
      if (!present) continue;
      int32_t count = 0;
      if (!ReadI32(stream, count, "layer piece element count")) return 1;
      if (!CheckCount(stream, count, kMaxLayerPieceIds, 4, "layer piece element count")) return 1;
      auto piece = std::make_unique<CLayerPiece>();
      piece->m_layerNumber = layer->GetNumber();
      piece->m_pieceId = p;
      for (int32_t i = 0; i < count; ++i) {
        int32_t number = 0;
        if (!ReadI32(stream, number, "layer piece element number")) return 1;
        const auto found = std::lower_bound(byNumber.begin(), byNumber.end(), std::pair{number, nullptr}, numberLess);
        const bool known = found != byNumber.end() && found->first == number;
        CPieceElement* instance = known ? found->second->FindInstance(p) : nullptr;
        // A save lists a layer piece's own instances only.
        if (instance && instance->m_layerNumber != layer->GetNumber())
          return Refused(stream, "layer piece element number", __LINE__, number);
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
  if (!ReadI32(stream, pieces, "contents piece count")) return 1;
  // The piece section lists at least one piece and a save writes contents for each;
  // a stream stopping here would leave the extra ids unmade.
  if (pieces < 1) return Refused(stream, "contents piece count", __LINE__, pieces);
  // Instances and layer pieces name their piece by its position in section 3.
  if (pieces > static_cast<int32_t>(m_savedPieceIds.size())) {
    CheckCount(stream, pieces, static_cast<int64_t>(m_savedPieceIds.size()), 0, "contents piece count");
    return 1;
  }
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
  if (!ReadI32(stream, extra, "extra id count")) return 1;
  if (extra > 0 && !CheckCount(stream, extra, kMaxStreamElements, 4, "extra id count")) return 1;
  if (extra > 0 && !Skip(stream, static_cast<long>(extra) * 4, "extra ids")) return 1;
  m_extraIds.RemoveAll();
  for (int n = 1; n <= m_pieceTable.GetMainPieceCount(); ++n) {
    const int32_t id = m_pieceTable.GetMainPieceId(n);
    if (m_pieceTable.IsPieceChecked(id)) m_extraIds.Add(id);
  }

  if (ver.pattern < PatternVersion::kGradingLabels) return 0;
  int32_t labels = 0;
  if (!ReadI32(stream, labels, "grading label count")) return 1;
  if (labels < 1) return 0;
  if (!CheckCount(stream, labels, kMaxGradingLabels, kGradingLabelSize, "grading label count")) return 1;
  uint8_t record[kGradingLabelSize];
  for (int32_t i = 0; i < labels; ++i) {
    if (!ReadBytes(stream, record, sizeof record, "grading label")) return 1;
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

namespace {
// The stream's read error after a failed read; one that a reader did not name
// (a refusal found without the byte reader) is still reported as damage.
CReadError FailureOf(CFileStream& stream) {
  if (stream.LastReadError().Ok()) ReadDamaged(stream, "pattern stream", __LINE__);
  return stream.LastReadError();
}
}  // namespace

int16_t CPatternData::Read(CFileStream& stream) {
  Clear();
  m_lastReadError = CReadError();
  PatternStreamVersions ver;
  if (ReadVersionHeader(stream, ver) || ReadInfoBlock(stream, ver) || ReadPiecesSection(stream) ||
      ReadContentsSection(stream, ver) || m_sizeTable.Read(stream) || m_namedValues.Read(stream) ||
      !stream.ReadIntact()) {
    m_lastReadError = FailureOf(stream);
    return 1;
  }
  m_masterPiece = m_pieceTable.GetCurrentPiece();
  if (const CByteReader* reader = stream.Reader()) m_fileSizeHint = reader->Size();
  return 0;
}

int16_t CPatternData::ReadHeader(CFileStream& stream) {
  Clear();
  m_lastReadError = CReadError();
  PatternStreamVersions ver;
  if (ReadVersionHeader(stream, ver) || ReadInfoBlock(stream, ver)) {
    m_lastReadError = FailureOf(stream);
    return 1;
  }
  return 0;
}

size_t CPatternData::EstimateFileSize() const {
  // Point lists store eight bytes a point and make the bulk of a file; every
  // instance adds about sixty (its shape's fields and its marker), a numbered point
  // about forty. Records of other kinds make this a first guess, which is enough:
  // the buffer still grows when it must.
  constexpr size_t kInstanceBytes = 64, kPointBytes = 40, kSectionBytes = 4096;
  size_t size = kSectionBytes;
  std::vector<int32_t> pieces;
  for (int p = 1; p <= m_pieceTable.GetPieceCount(); ++p) pieces.push_back(m_pieceTable.GetPieceIdAt(p));
  for (const auto& element : m_elements)
    for (int32_t id : pieces)
      if (const CPieceElement* instance = element->FindInstance(id)) {
        const CShapeGeom* geom = instance->GetGeom();
        const size_t points = geom != nullptr && geom->GetState() > 0 ? static_cast<size_t>(geom->GetState()) : 0;
        size += kInstanceBytes + std::strlen(instance->m_name.c_str()) + points * 8;
      }
  for (int32_t id : pieces)
    if (const CPiecePoints* points = m_pointTable.FindPiece(id)) size += static_cast<size_t>(points->GetCount()) * kPointBytes;
  return size;
}

int16_t CPatternData::SaveFile(const char* path, int32_t pieceId) {
  CFileStream stream;
  if (!stream.OpenSave(path)) return 1;
  // Grown step by step, a buffer of megabytes is copied and faulted in several times.
  CByteWriter* bytes = stream.Writer();
  const size_t hint = m_fileSizeHint > 0 ? m_fileSizeHint : EstimateFileSize();
  if (bytes != nullptr && pieceId == 0) bytes->Reserve(hint + hint / 8);
  const int16_t result = pieceId != 0 ? WriteVariant(stream, pieceId) : Write(stream);
  if (result != 0) {
    stream.DiscardSave();
    return 1;
  }
  if (bytes != nullptr && pieceId == 0) m_fileSizeHint = bytes->Size();
  if (!stream.CommitSave()) return 1;
  return pieceId == 0 && m_unsavedRules > 0 ? kSaveDroppedRules : 0;
}
