/*
 * Reads a marker file from front to back out of one byte span: a header of version numbers, then
 * layers, styles with their pieces, and placed pieces. The header must come first, since the
 * versions it stores select the layout of the later records. Fields that are not kept are still
 * skipped by their size, because nothing but the cursor says where the next record starts. Layers
 * precede the placed pieces that are linked to them by number. LoadBytes empties the whole object
 * on failure, so a caller sees either a complete marker or none.
 */
#include "markerfiles/MrkFile.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "base/FileBytes.h"

namespace {

// The least bytes a record can take, so a count is weighed against the bytes left
// before anything is made for it.
constexpr uint64_t kLayerLeastBytes = 4 + 32 + 4 + 4 + 4 + 16 + 4;
// The oldest layout with its counts at 0, 296 bytes. These minimums must not exceed the smallest
// real record, or valid files would be refused.
constexpr uint64_t kStyleLeastBytes = 4 + 256 + 4 * 6 + 4 + 4 + 4;
constexpr uint64_t kPlacedLeastBytes = 4 + 64 + 4 * 6 + 16 + 4 + 2 + 4 * 3 + 8 + 4 + 4 + 4 + 4 + 24 + 4;
constexpr uint64_t kStylePieceLeastBytes = 4 + 21 + 4 * 13 + 4 * 3 + 4 + 96 + 8 + 4 + 40 + 2 + 2;
// Weighs the narrow form with 160 data bytes. The wide form of 320 passes this check more easily,
// but its bytes are still tested when they are taken.
constexpr uint64_t kElementLeastBytes = 2 + 160 + 140 + 80;
constexpr uint64_t kPointBytes = 8;
// Record numbers are 16-bit.
constexpr int64_t kMaxPlaced = 32767;

// A text of `n` bytes kept up to its first zero and to the room of its field.
bool ReadFixedText(CByteReader& r, size_t n, std::string& out, const char* field) {
  const uint8_t* p = r.Take(n, field);
  if (p == nullptr) return false;
  // The last byte of the field is not used as text: a 32-byte name keeps at most 31 characters
  // even when no zero is found. The cursor moves by the full field regardless.
  size_t len = 0;
  while (len + 1 < n && p[len] != 0) ++len;
  out.assign(reinterpret_cast<const char*>(p), len);
  return true;
}

// A length word and that many bytes; a negative length is damage.
bool ReadLengthText(CByteReader& r, std::string& out, const char* field, bool negativeIsEmpty) {
  int32_t n = 0;
  if (!r.ReadI32(n, field)) return false;
  // Length marks pass negativeIsEmpty, so there a negative length is an empty text; the other
  // callers treat it as damage.
  if (n <= 0) {
    out.clear();
    if (n < 0 && !negativeIsEmpty) return r.OutOfRange(field, n, 0, __LINE__);
    return true;
  }
  // Checked before the text is taken, so a damaged length cannot cause a huge allocation. Zero
  // bytes inside the text are kept, unlike in ReadFixedText.
  if (!r.CheckCount(n, INT32_MAX, 1, field)) return false;
  const uint8_t* p = r.Take(static_cast<size_t>(n), field);
  if (p == nullptr) return false;
  out.assign(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
  return true;
}

// The count is weighed at 8 bytes a point before the resize. After a failed read `out` may be
// partly filled, which does no harm as LoadBytes then drops all records.
bool ReadPoints(CByteReader& r, int64_t count, std::vector<CMkPoint>& out, const char* field) {
  if (!r.CheckCount(count, INT32_MAX, kPointBytes, field)) return false;
  out.resize(static_cast<size_t>(count));
  for (CMkPoint& p : out)
    if (!r.ReadF32(p.x, field) || !r.ReadF32(p.y, field)) return false;
  return true;
}

// A point count (negative: damage) and its points.
bool ReadCountedPoints(CByteReader& r, std::vector<CMkPoint>& out, const char* field) {
  int32_t count = 0;
  if (!r.ReadI32(count, field)) return false;
  if (count < 0) return r.OutOfRange(field, count, 0, __LINE__);
  return ReadPoints(r, count, out, field);
}

// Tells two failures apart: a file that ends here, and a value that differs from `want`, which is
// reported with the value found. `line` is the caller's, so the error points to the record being
// read.
bool Expect(CByteReader& r, int32_t want, const char* field, int line) {
  int32_t v = 0;
  if (!r.ReadI32(v, field)) return false;
  return v == want || r.Damaged(field, line, static_cast<uint32_t>(v));
}

bool ReadI32s(CByteReader& r, int32_t* out, size_t n, const char* field) {
  for (size_t k = 0; k < n; ++k)
    if (!r.ReadI32(out[k], field)) return false;
  return true;
}

// Sets of a size in a layer; below 0 the size is not laid there.
bool ReadSetCounts(CByteReader& r, int32_t* out, size_t n, const char* field) {
  for (size_t k = 0; k < n; ++k) {
    if (!r.ReadI32(out[k], field)) return false;
    // Only the upper end is limited; negative counts pass, as they carry a meaning.
    if (out[k] > mrk::kMaxSets) return r.OutOfRange(field, out[k], mrk::kMaxSets, __LINE__);
  }
  return true;
}

bool ReadBox(CByteReader& r, std::array<float, 4>& box, const char* field) {
  return r.ReadF32s(box.data(), box.size(), field);
}

void ToForwardSlashes(std::string& path) { std::replace(path.begin(), path.end(), '\\', '/'); }

}  // namespace

// Layers hold plain pointers to pieces that placedPieces owns, so those links go first. m_error is
// not touched, which LoadBytes relies on.
void CMrkFile::Clear() {
  for (auto& layer : layers) layer->pieces.clear();
  layers.clear();
  placedPieces.clear();
  styles.clear();
  placedCount = 0;
  layersInUse = 0;
  fileVersion = styleVersion = stylePieceVersion = layerVersion = rulesVersion = placedVersion = 0;
  std::fill(std::begin(furtherValues), std::end(furtherValues), 0);
}

int CMrkFile::Load(const char* path) {
  Clear();
  m_error = CReadError{};
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, false)) {
    // No bytes at all: said as a file that ends before its first field.
    m_error.kind = ReadErrorKind::kTruncated;
    m_error.context = "file that cannot be opened";
    m_error.field = "contents";
    m_error.needed = 1;
    return 1;
  }
  return LoadBytes(bytes);
}

int CMrkFile::LoadBytes(std::span<const uint8_t> bytes) {
  Clear();
  CByteReader r(bytes);
  const bool ok = ReadHeader(r) && ReadBody(r);
  // The error is copied out before Clear; a reader that returned true while `r` holds an error
  // still counts as a failure.
  m_error = r.Error();
  if (ok && r.Ok()) return 0;
  Clear();
  return 1;
}

bool CMrkFile::ReadHeader(CByteReader& r) {
  CReadContext context(r, "header");
  if (!r.ReadI32(fileVersion, "file version")) return false;
  // Newer files store the version twice. The first value decides whether a second is there, and
  // the second is the one the later tests use.
  if (fileVersion >= mrk::kFileRepeatedFrom && !r.ReadI32(fileVersion, "file version")) return false;
  if (fileVersion >= mrk::kFileTwoValuesFrom) {
    int16_t first = 0;
    int16_t second = 0;
    if (!r.ReadI16(first, "header value") || !r.ReadI16(second, "header value")) return false;
    // The mark in the first value announces a wider header whose extra block is passed over;
    // without it the versions follow at once.
    if (first == mrk::kWideHeaderMark && !r.Skip(mrk::kWideHeaderBytes, "header block")) return false;
  }
  if (!r.ReadI32(styleVersion, "style version") || !r.ReadI32(stylePieceVersion, "style piece version") ||
      !r.ReadI32(layerVersion, "layer version"))
    return false;
  // In files without this field rulesVersion stays at the 0 that Clear set.
  if (fileVersion >= mrk::kFileRulesVersionFrom && !r.ReadI32(rulesVersion, "rules version")) return false;
  if (!r.ReadI32(placedVersion, "placed version")) return false;
  // Three, four or five values are read depending on the version; the places not read stay 0.
  const int further = fileVersion >= mrk::kFileFifthValueFrom    ? 5
                      : fileVersion >= mrk::kFileFourthValueFrom ? 4
                                                                 : 3;
  return ReadI32s(r, furtherValues, static_cast<size_t>(further), "header value");
}

bool CMrkFile::ReadBody(CByteReader& r) {
  CReadContext context(r, "body");
  if (!r.ReadI32(layersInUse, "layers in use")) return false;
  if (layersInUse <= 0) return r.OutOfRange("layers in use", layersInUse, 1, __LINE__);
  int32_t layerCount = 0;
  if (!r.ReadI32(layerCount, "layer count")) return false;
  // Layers in use are part of the layer list, so 3 in use with a count of 2 is damage.
  if (layerCount < layersInUse) return r.OutOfRange("layer count", layerCount, layersInUse, __LINE__);
  // Limits the count by the fixed maximum and by the bytes left before the loop creates layers.
  if (!r.CheckCount(layerCount, mrk::kMaxLayers, kLayerLeastBytes, "layer count")) return false;
  for (int32_t k = 0; k < layerCount; ++k) {
    auto layer = std::make_unique<CMkLayer>();
    if (!ReadLayer(r, *layer)) return false;
    layers.push_back(std::move(layer));
  }
  int32_t styleCount = 0;
  if (!r.ReadI32(styleCount, "style count")) return false;
  if (styleCount <= 0) return r.OutOfRange("style count", styleCount, 1, __LINE__);
  if (!r.CheckCount(styleCount, INT32_MAX, kStyleLeastBytes, "style count")) return false;
  for (int32_t k = 0; k < styleCount; ++k) {
    auto style = std::make_unique<CMkStyle>();
    if (!ReadStyle(r, *style)) return false;
    styles.push_back(std::move(style));
  }
  int32_t count = 0;
  if (!r.ReadI32(count, "placed piece count")) return false;
  // No pieces ends the file; a negative count, or bytes after a count of none, is a
  // damaged file rather than an empty marker.
  if (count < 0) return r.OutOfRange("placed piece count", count, 0, __LINE__);
  // The error carries the number of bytes left over.
  if (count == 0) return r.AtEnd() || r.Damaged("placed piece count", __LINE__, static_cast<uint64_t>(r.Remaining()));
  if (!r.CheckCount(count, kMaxPlaced, kPlacedLeastBytes, "placed piece count")) return false;
  for (int32_t k = 0; k < count; ++k) {
    auto piece = std::make_unique<CMkPlacedPiece>();
    if (!ReadPlacedPiece(r, *piece)) return false;
    // Numbers follow the order in the file, from 1; the index stored in the record is skipped.
    // kMaxPlaced keeps the cast within 16 bits.
    piece->index = static_cast<int16_t>(placedCount + 1);
    ++placedCount;
    // The pointer is taken before the move below and stays valid, because moving the unique_ptr
    // does not move the piece. A layer number outside the list leaves the piece in placedPieces
    // but in no layer.
    if (piece->layerNumber >= 1 && piece->layerNumber <= static_cast<int32_t>(layers.size()))
      layers[static_cast<size_t>(piece->layerNumber - 1)]->pieces.push_back(piece.get());
    placedPieces.push_back(std::move(piece));
  }
  return true;
}

// Later versions add fields at the end of the record, so the version tests must stay in file
// order: each block starts where the one before it stopped.
bool CMrkFile::ReadLayer(CByteReader& r, CMkLayer& layer) {
  CReadContext context(r, "layer record");
  const int32_t v = layerVersion;
  if (!Expect(r, mrk::kLayerMark, "layer mark", __LINE__) || !ReadFixedText(r, 32, layer.name, "layer name") ||
      !r.Skip(8, "layer values") || !r.ReadF32(layer.width, "width") || !r.Skip(16, "layer values") ||
      !r.ReadF32(layer.length, "length"))
    return false;
  if (v >= mrk::kLayerDetailsFrom) {
    // The set count changed from a 32-bit integer to a float of the same width, so reading the
    // wrong kind would not shift the cursor but would give a nonsense number.
    if (v >= mrk::kLayerFloatSetCountFrom) {
      if (!r.ReadF32(layer.setCount, "set count")) return false;
    } else {
      int32_t sets = 0;
      if (!r.ReadI32(sets, "set count")) return false;
      layer.setCount = static_cast<float>(sets);
    }
    if (!r.ReadI32(layer.shrinkFirst, "first shrinkage") || !r.ReadI32(layer.shrinkSecond, "second shrinkage") ||
        !Expect(r, mrk::kNoteMark, "note mark", __LINE__) || !ReadFixedText(r, 35, layer.note, "note") ||
        !ReadLengthText(r, layer.description, "description", false))
      return false;
  }
  if (v >= mrk::kLayerRulesFrom && !ReadPlacementRules(r, layer.rules)) return false;
  if (v >= mrk::kLayerShrinkModeFrom && !r.ReadF32(layer.shrinkMode, "shrinkage mode")) return false;
  std::string dropped;
  // The text is not kept; it is read because its length is known only from its own length word.
  if (v >= mrk::kLayerExtraTextFrom && !ReadLengthText(r, dropped, "layer text", false)) return false;
  if (v >= mrk::kLayerLengthMarksFrom) {
    int32_t n = 0;
    if (!r.ReadI32(n, "length mark count")) return false;
    // Weighed at 4 bytes, since a removed mark is a lone float without texts.
    if (!r.CheckCount(n, INT32_MAX, 4, "length mark count")) return false;
    for (int32_t k = 0; k < n; ++k) {
      float position = 0.0f;
      if (!r.ReadF32(position, "length mark position")) return false;
      // A removed mark (negative, or not a number): nothing follows it.
      if (!(position >= 0.0f)) continue;
      // Removed marks still use up a turn of the loop: positions 1.5, -1 and 4 with a count of 3
      // give two marks.
      auto mark = std::make_unique<CMkLengthMark>();
      mark->position = position;
      if (!ReadLengthText(r, mark->firstText, "length mark text", true) ||
          !ReadLengthText(r, mark->secondText, "length mark text", true))
        return false;
      layer.lengthMarks.push_back(std::move(mark));
    }
  }
  if (v >= mrk::kLayerPointRunsFrom) {
    int32_t n = 0;
    if (!r.ReadI32(n, "point run count")) return false;
    if (!r.CheckCount(n, INT32_MAX, 4, "point run count")) return false;
    for (int32_t k = 0; k < n; ++k) {
      int32_t points = 0;
      if (!r.ReadI32(points, "point run length")) return false;
      // A run with a length of 0 or less has no points after it. The check comes before the
      // multiplication, so the byte size cannot overflow.
      if (points > 0 && (!r.CheckCount(points, INT32_MAX, kPointBytes, "point run length") ||
                         !r.Skip(static_cast<size_t>(points) * kPointBytes, "point run")))
        return false;
    }
  }
  return true;
}

bool CMrkFile::ReadPlacementRules(CByteReader& r, CMkPlacementRules& rules) {
  CReadContext context(r, "placement rules");
  int32_t flag = 0;
  if (!r.ReadI32(flag, "rules flag")) return false;
  // With any other flag the rules end right here, and the caller goes on with the next layer
  // field.
  if (flag != 1) return true;
  rules.enabled = 1;
  // The file has the second value before the first, and array B before array A in the loop below.
  // Sorting either into natural order would swap the values.
  if (rulesVersion > mrk::kRulesValuesAbove &&
      (!r.ReadF32(rules.secondValue, "second rule value") || !r.ReadF32(rules.firstValue, "first rule value")))
    return false;
  for (std::vector<float>* values : {&rules.arrayB, &rules.arrayA}) {
    int32_t count = 0;
    if (!r.ReadI32(count, "rule value count")) return false;
    // A count of 0 or less leaves that array empty, and the other array is still read.
    if (count <= 0) continue;
    if (!r.CheckCount(count, INT32_MAX, 4, "rule value count")) return false;
    values->resize(static_cast<size_t>(count));
    if (!r.ReadF32s(values->data(), values->size(), "rule values")) return false;
  }
  return true;
}

// Reads the style's own fields, its pieces, the size entries and the size names. Pieces receive
// the style as well because the extra pieces in their geometry are collected there.
bool CMrkFile::ReadStyle(CByteReader& r, CMkStyle& style) {
  CReadContext context(r, "style record");
  const int32_t v = styleVersion;
  if (!Expect(r, mrk::kStyleMark, "style path length", __LINE__) ||
      !ReadFixedText(r, 256, style.filePath, "style path"))
    return false;
  ToForwardSlashes(style.filePath);
  if (v >= mrk::kStyleNameFrom && (!Expect(r, mrk::kStyleNameMark, "style name length", __LINE__) ||
                                   !ReadFixedText(r, 64, style.name, "style name")))
    return false;
  if (!r.Skip(12, "style values") || !r.ReadI32(style.rotateFlag, "rotate flag")) return false;
  if (v >= mrk::kStyleFlagFrom) {
    int32_t flag = 0;
    if (!r.ReadI32(flag, "style flag")) return false;
    // Stored as 32 bits, of which the low 16 are kept.
    style.flag = static_cast<int16_t>(flag & 0xFFFF);
  }
  if (!r.ReadI32(style.styleNumber, "style number")) return false;
  if (v >= mrk::kStylePadFrom && !r.Skip(2, "style pad")) return false;

  int32_t pieceCount = 0;
  if (!r.ReadI32(pieceCount, "style piece count")) return false;
  // A negative piece count is treated like none, whereas the counts further down go through
  // CheckCount directly.
  if (pieceCount > 0) {
    if (!r.CheckCount(pieceCount, INT32_MAX, kStylePieceLeastBytes, "style piece count")) return false;
    for (int32_t k = 0; k < pieceCount; ++k) {
      auto piece = std::make_unique<CMkStylePiece>();
      if (!ReadStylePiece(r, style, *piece)) return false;
      style.stylePieces.push_back(std::move(piece));
    }
  }

  int32_t entryCount = 0;
  if (!r.ReadI32(entryCount, "size entry count")) return false;
  // The version that brought the style name also brought size entries with values for ten layers,
  // so one constant decides both.
  const bool allLayers = v >= mrk::kStyleNameFrom;
  // An entry is the size number plus 4 * 10 values, 41 * 4 = 164 bytes; the older one has 4
  // values, 20 bytes.
  if (!r.CheckCount(entryCount, INT32_MAX, allLayers ? 164 : 20, "size entry count")) return false;
  style.sizeEntries.reserve(static_cast<size_t>(entryCount));
  for (int32_t k = 0; k < entryCount; ++k) {
    CMkSizeEntry e;
    if (allLayers) {
      if (!r.ReadI32(e.sizeNumber, "size number") ||
          !ReadI32s(r, e.startNumber.data(), kMkLayers, "start numbers") ||
          !ReadI32s(r, e.present.data(), kMkLayers, "present") ||
          !ReadSetCounts(r, e.normalCount.data(), kMkLayers, "normal counts") ||
          !ReadSetCounts(r, e.reversedCount.data(), kMkLayers, "reversed counts"))
        return false;
    } else {
      int32_t values[4] = {};
      if (!r.ReadI32(e.sizeNumber, "size number") || !ReadI32s(r, values, 2, "size counts") ||
          !ReadSetCounts(r, values + 2, 2, "size counts"))
        return false;
      // The older single values are spread over the ten layers, so code that uses the entries need
      // not know the file's version.
      e.startNumber.fill(values[0]);
      e.present.fill(values[1]);
      e.normalCount.fill(values[2]);
      e.reversedCount.fill(values[3]);
    }
    style.sizeEntries.push_back(e);
  }
  // Lies between the two lists, so it has to be read before the size names.
  if (!r.ReadI32(style.currentPiece, "current piece")) return false;
  int32_t nameCount = 0;
  if (!r.ReadI32(nameCount, "size name count")) return false;
  if (!r.CheckCount(nameCount, INT32_MAX, 8, "size name count")) return false;
  style.sizeNames.reserve(static_cast<size_t>(nameCount));
  for (int32_t k = 0; k < nameCount; ++k) {
    CMkSizeName sizeName;
    if (!ReadSizeName(r, sizeName)) return false;
    style.sizeNames.push_back(std::move(sizeName));
  }
  return true;
}

bool CMrkFile::ReadSizeName(CByteReader& r, CMkSizeName& sizeName) {
  return ReadLengthText(r, sizeName.name, "size name", false) && r.ReadI32(sizeName.sizeNumber, "size number");
}

bool CMrkFile::ReadStylePiece(CByteReader& r, CMkStyle& style, CMkStylePiece& piece) {
  CReadContext context(r, "style piece record");
  const int32_t v = stylePieceVersion;
  if (!Expect(r, mrk::kStylePieceMark, "piece name length", __LINE__) ||
      !ReadFixedText(r, 21, piece.nameText, "piece name"))
    return false;
  if (v >= mrk::kPieceAllLayersFrom) {
    // Here the reversed counts come before the normal ones, the opposite of the size entries.
    if (!ReadI32s(r, piece.reversedCount.data(), kMkLayers, "reversed counts") ||
        !ReadI32s(r, piece.normalCount.data(), kMkLayers, "normal counts"))
      return false;
    for (auto& q : piece.quotas)
      if (!ReadI32s(r, q.data(), 4, "quotas")) return false;
    for (auto& p : piece.placedCounts)
      if (!ReadI32s(r, p.data(), 4, "placed counts")) return false;
    if (!ReadI32s(r, piece.layerMark.data(), kMkLayers, "layer marks") || !r.Skip(12, "piece values")) return false;
    for (auto& box : piece.regionBox)
      if (!ReadBox(r, box, "region box")) return false;
  } else {
    int32_t reversed = 0;
    int32_t normal = 0;
    std::array<int32_t, 4> quotas{};
    std::array<int32_t, 4> placed{};
    int32_t layer = 0;
    std::array<float, 4> box{};
    if (!r.ReadI32(reversed, "reversed count") || !r.ReadI32(normal, "normal count") ||
        !ReadI32s(r, quotas.data(), 4, "quotas") || !ReadI32s(r, placed.data(), 4, "placed counts") ||
        !r.ReadI32(layer, "piece layer") )
      return false;
    // One record is one layer, and the layer must be one of the ten.
    if (layer < 1 || layer > kMkLayers) return r.OutOfRange("piece layer", layer, kMkLayers, __LINE__);
    if (!r.Skip(12, "piece values") || !ReadBox(r, box, "region box")) return false;
    // An older record describes one layer, so the other nine are set to not laid. For layer 3,
    // index 2 receives the counts, quotas and box, and layerMark[2] becomes 2.
    piece.reversedCount.fill(-1);
    piece.normalCount.fill(-1);
    const size_t t = static_cast<size_t>(layer - 1);
    piece.layerMark[t] = layer - 1;
    piece.reversedCount[t] = reversed;
    piece.normalCount[t] = normal;
    piece.quotas[t] = quotas;
    piece.placedCounts[t] = placed;
    piece.regionBox[t] = box;
  }
  if (!r.ReadI32(piece.styleNumber, "style number")) return false;
  if (piece.styleNumber < 1) return r.OutOfRange("style number", piece.styleNumber, 1, __LINE__);
  if (!r.ReadI32(piece.pieceNumber, "piece number") || !r.ReadI32(piece.sizeNumber, "size number")) return false;
  if (piece.sizeNumber < 1) return r.OutOfRange("size number", piece.sizeNumber, 1, __LINE__);
  // The geometry sits in the middle of the record; the grid points below come after it in the
  // file.
  if (!ReadPieceGeometry(r, style, piece)) return false;
  // Ten runs, one or none, depending on the version. With one, it goes to index 0 whatever layer
  // the piece is in.
  const size_t mainRuns = v >= mrk::kPieceAllLayersFrom ? kMkLayers : v >= mrk::kPieceOneMainGridFrom ? 1 : 0;
  for (size_t t = 0; t < mainRuns; ++t)
    if (!ReadCountedPoints(r, piece.mainGridPoints[t], "main grid points")) return false;
  if (v >= mrk::kPieceGridPointsFrom)
    for (auto& points : piece.gridPoints)
      if (!ReadCountedPoints(r, points, "grid points")) return false;
  return true;
}

bool CMrkFile::ReadElements(CByteReader& r, int count, CMkStylePiece& piece) {
  if (count <= 0) return true;
  if (!r.CheckCount(count, INT32_MAX, kElementLeastBytes, "element count")) return false;
  // Elements take the same room whatever their type, so an unknown type cannot shift the cursor.
  const size_t dataBytes = stylePieceVersion > mrk::kPieceWideElementsAbove ? 320 : 160;
  for (int k = 0; k < count; ++k) {
    int16_t type = 0;
    if (!r.ReadI16(type, "element type")) return false;
    const uint8_t* data = r.Take(dataBytes, "element data");
    // Each take runs only if the one before it succeeded, so the single test of `trailer` covers
    // the three.
    const uint8_t* header = data != nullptr ? r.Take(CMkElement::kHeaderBytes, "element header") : nullptr;
    const uint8_t* trailer = header != nullptr ? r.Take(80, "element trailer") : nullptr;
    if (trailer == nullptr) return false;
    auto element = std::make_unique<CMkElement>();
    element->Set(type, {data, dataBytes}, {header, CMkElement::kHeaderBytes});
    element->TakeStyleWords(trailer);
    piece.elements.push_back(std::move(element));
  }
  return true;
}

// The outline has a mark of its own and a point size word. Checking both catches a cursor that has
// gone astray before the points are read as floats.
bool CMrkFile::ReadOutline(CByteReader& r, CMkStylePiece& piece) {
  uint16_t count = 0;
  int16_t mark = 0;
  if (!Expect(r, mrk::kOutlineMark, "outline mark", __LINE__) || !r.Skip(40, "outline values") ||
      !r.ReadU16(count, "outline count") || !r.ReadI16(mark, "point size"))
    return false;
  // The cast through uint16_t reports the 16 bits as stored; a negative value would otherwise be
  // widened to a huge number.
  if (mark != mrk::kPointMark) return r.Damaged("point size", __LINE__, static_cast<uint16_t>(mark));
  return ReadPoints(r, count, piece.outline, "outline");
}

// Order in the file: mark, header, the two extra piece counts, the piece's elements and outline,
// then the extra pieces of kind 1 and of kind 2. Extra pieces are added to the style, with `kind`
// telling the two groups apart.
bool CMrkFile::ReadPieceGeometry(CByteReader& r, CMkStyle& style, CMkStylePiece& piece) {
  CReadContext context(r, "piece geometry");
  piece.flagByte = 1;
  const uint8_t* head = nullptr;
  if (!Expect(r, mrk::kGeometryMark, "geometry mark", __LINE__) ||
      (head = r.Take(96, "geometry header")) == nullptr)
    return false;
  // The header's first two bytes, low byte first. A negative count here means no elements, as
  // ReadElements returns at once; for an extra piece it is refused below.
  const int16_t elementCount = static_cast<int16_t>(head[0] | (head[1] << 8));
  int32_t extra[2] = {};
  if (!ReadI32s(r, extra, 2, "extra piece count")) return false;
  for (int32_t x : extra)
    if (x < 0) return r.OutOfRange("extra piece count", x, 0, __LINE__);
  if (!ReadElements(r, elementCount, piece) || !ReadOutline(r, piece)) return false;
  for (int kind = 1; kind <= 2; ++kind) {
    const int32_t count = extra[kind - 1];
    // Mark, header, three 16-bit values, outline mark and the 44 fixed outline bytes: 154 bytes
    // for an extra piece without elements or points.
    if (!r.CheckCount(count, INT32_MAX, 4 + 96 + 6 + 4 + 44, "extra piece count")) return false;
    for (int32_t k = 0; k < count; ++k) {
      auto extraPiece = std::make_unique<CMkStylePiece>();
      const uint8_t* extraHead = nullptr;
      if (!Expect(r, mrk::kGeometryMark, "geometry mark", __LINE__) ||
          (extraHead = r.Take(96, "extra piece header")) == nullptr)
        return false;
      const int16_t elements = static_cast<int16_t>(extraHead[0] | (extraHead[1] << 8));
      if (elements < 0) return r.OutOfRange("extra piece element count", elements, 0, __LINE__);
      if (!r.ReadI16(extraPiece->extraValue1, "extra value") || !r.ReadI16(extraPiece->extraValue2, "extra value") ||
          !r.ReadI16(extraPiece->extraValue3, "extra value"))
        return false;
      extraPiece->kind = static_cast<int16_t>(kind);
      if (!ReadElements(r, elements, *extraPiece) || !ReadOutline(r, *extraPiece)) return false;
      // Added only after its elements and outline were read in full.
      style.extraPieces.push_back(std::move(extraPiece));
    }
  }
  return true;
}

bool CMrkFile::ReadPlacedPiece(CByteReader& r, CMkPlacedPiece& piece) {
  CReadContext context(r, "placed piece record");
  const int32_t v = placedVersion;
  int32_t placed = 0;
  if (!Expect(r, mrk::kPlacedMark, "piece name length", __LINE__) ||
      !ReadFixedText(r, 64, piece.name, "piece name") || !r.ReadI32(piece.setNumber, "set number") ||
      !r.ReadI32(piece.side, "side"))
    return false;
  // Fields with two legal values are tested strictly, since a different number suggests that the
  // cursor or the version is wrong.
  if (piece.side != 1 && piece.side != 2) return r.Damaged("side", __LINE__, static_cast<uint32_t>(piece.side));
  if (!r.Skip(4, "piece value") || !r.ReadI32(placed, "placed")) return false;
  if (placed != 0 && placed != 1) return r.Damaged("placed", __LINE__, static_cast<uint32_t>(placed));
  // Read as 32 bits but kept in one byte; the test above makes the narrowing lossless.
  piece.placed = static_cast<uint8_t>(placed);
  if (!r.Skip(4, "piece value") || !r.ReadI32(piece.layerNumber, "layer number") ||
      !ReadBox(r, piece.regionBox, "region box") || !r.ReadI32(piece.bedNumber, "bed number") ||
      !r.Skip(2, "piece index"))
    return false;
  if (v >= mrk::kPlacedUnderscoreFrom &&
      (!r.ReadI32(piece.underscoreFlag, "underscore flag") || !r.Skip(16, "piece values")))
    return false;
  if (v >= mrk::kPlacedTriStateFrom && !r.ReadI32(piece.triState, "three-state value")) return false;
  if (!r.ReadI32(piece.styleNumber, "style number")) return false;
  // Style and size numbers count from 1. Only the lower end is tested here, not whether such a
  // style or size was read.
  if (piece.styleNumber <= 0) return r.OutOfRange("style number", piece.styleNumber, 1, __LINE__);
  if (!r.ReadI32(piece.pieceNumber, "piece number") || !r.ReadI32(piece.sizeNumber, "size number")) return false;
  if (piece.sizeNumber <= 0) return r.OutOfRange("size number", piece.sizeNumber, 1, __LINE__);
  if (!r.Skip(8, "piece values") || !r.ReadF32(piece.transformAngle, "transform angle") ||
      !r.ReadI32(piece.transformFlags, "transform flags") ||
      !ReadCountedPoints(r, piece.mainGridPoints, "main grid points"))
    return false;
  if (v >= mrk::kPlacedGridPointsFrom && !ReadCountedPoints(r, piece.gridPoints, "grid points")) return false;
  // The count word must hold the fixed mark because grainLine has a fixed number of points; a
  // different count would not fit the loop below.
  if (!Expect(r, mrk::kGrainMark, "grain line count", __LINE__)) return false;
  for (CMkPoint& p : piece.grainLine)
    if (!r.ReadF32(p.x, "grain line") || !r.ReadF32(p.y, "grain line")) return false;
  if (!ReadCountedPoints(r, piece.outline, "outline")) return false;
  // Older records end with the outline; newer ones have 4 more bytes, which must be passed or the
  // next record's mark would not match.
  return v < mrk::kPlacedTrailerFrom || r.Skip(4, "piece trailer");
}
