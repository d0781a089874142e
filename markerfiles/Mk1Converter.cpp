/*
 * Turns the bytes of an old marker pair into layers, styles and placed pieces held in memory.
 * LoadAndConvertBytes keeps a copy of the data file, gives both files to the base store and runs
 * Convert, which walks one stream with a single cursor, so a block whose content is dropped must
 * still be skipped by its exact size. Between the style blocks and the piece blocks it reads the
 * piece records through the index, because matching a piece block to its slot needs the size texts
 * those records give. The version word selects the layout of most steps, and a failed conversion
 * leaves the record lists empty.
 */
#include "markerfiles/Mk1Converter.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/FileBytes.h"

namespace {

constexpr float kLayerWidth = 120.0f;
// Bytes the stream's fixed blocks take before the placed-piece items.
constexpr size_t kBlock1 = 54, kBlock2 = 16, kLayerBlockA = 1152, kLayerBlockB = 652;
constexpr size_t kBlock5[] = {78, 24, 34, 36, 32};
constexpr size_t kBlock13 = 100;
// Four arrays of 48 16-bit values, 384 bytes for a style; Convert uses the third, which starts at
// byte 192.
constexpr size_t kOldPieceArrays = 4 * mk1::kPieces * 2;  // per style, before the layer tables
// The stream holds the items as parallel arrays, not as records, so this sum of 24 bytes serves to
// weigh the item count. It must equal what Convert takes and skips per item: 14 + 4 + 2 + 2 + 2.
constexpr size_t kPlacedItemBytes = 12 + 2 + 4 + 2 + 2 + 2;
// Four 4-byte floats; it has to match one row of a piece's regionBox, which is filled by a raw
// copy of this size.
constexpr size_t kRegionEntry = 16;
// The least an element and an extra piece take, for weighing counts.
constexpr size_t kElementLeastBytes = 14;
// The 96-byte header, the outline count and three 16-bit values; an extra piece with no points and
// no elements takes exactly this much.
constexpr size_t kExtraLeastBytes = 8 + 88 + 2 + 6;

// Low byte first, and the cast brings the sign back: bytes FF FF read as -1, which many tables
// here use for "not laid".
int16_t Get16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
// Copied by memcpy because the fields sit at offsets that need not be aligned for a 32-bit load.
int32_t Get32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return static_cast<int32_t>(v);
}

bool ReadWhole(const std::string& path, std::vector<uint8_t>& out) { return ReadWholeFile(path.c_str(), out, false); }

// The ".mk2" beside a ".mk1": the same stem, the ending in the letter case of the
// ".mk1" one's.
std::string CompanionOf(const std::string& path) {
  // Too short to hold a dot and three letters, so there is no ending to cut off.
  if (path.size() < 4) return path + ".mk2";
  std::string stem = path.substr(0, path.size() - 4);
  // The character before the last decides the case: "A.MK1" gives "A.MK2", "a.mk1" gives "a.mk2".
  const bool upper = path[path.size() - 2] == 'K';
  return stem + (upper ? ".MK2" : ".mk2");
}

// Does no bounds check: the caller must have made sure that count * 8 bytes are there. Points lie
// as x, y float pairs, 8 bytes apart.
std::vector<CMkPoint> Points(const uint8_t* p, size_t count) {
  std::vector<CMkPoint> out(count);
  for (size_t k = 0; k < count; ++k) {
    std::memcpy(&out[k].x, p + k * 8, 4);
    std::memcpy(&out[k].y, p + k * 8 + 4, 4);
  }
  return out;
}

// The count is weighed against the bytes left before it is multiplied or used to allocate, and
// `out` is replaced only when the whole run was there.
bool ReadPointRun(CByteReader& r, size_t count, std::vector<CMkPoint>& out, const char* field) {
  if (!r.CheckCount(static_cast<int64_t>(count), 65535, 8, field)) return false;
  const uint8_t* p = r.Take(count * 8, field);
  if (p == nullptr) return false;
  out = Points(p, count);
  return true;
}

// A style's prefix in piece names: none for style 1, "#" for 2, "$" for 3.
const char* StylePrefix(int styleIndex) { return styleIndex == 1 ? "#" : styleIndex == 2 ? "$" : ""; }

// A decimal number as the old programs read one: blanks, a sign, digits up to the
// first other character; no digits read as 0.
long ReadDecimal(const std::string& text) {
  size_t k = 0;
  while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
  bool negative = false;
  // The sign is consumed even when no digit follows, so "-" alone reads as 0.
  if (k < text.size() && (text[k] == '-' || text[k] == '+')) negative = text[k++] == '-';
  long value = 0;
  for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
    value = value * 10 + (text[k] - '0');
    // Stopping here also keeps `value` from overflowing on a long run of digits; the largest
    // result is 10000009.
    if (value > 1000000) break;  // no piece number comes near
  }
  return negative ? -value : value;
}

// Folds case for ASCII letters alone. Bytes from 0x80 up must be equal as they stand, so accented
// letters in an old code page match only themselves.
bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k) {
    // Unsigned, since std::tolower is undefined for a negative char value.
    const auto x = static_cast<unsigned char>(a[k]), y = static_cast<unsigned char>(b[k]);
    if (x < 0x80 && y < 0x80 ? std::tolower(x) != std::tolower(y) : x != y) return false;
  }
  return true;
}

// The style (1 to 3) a piece name's first character gives.
// The slot of size k and piece i: the converter makes them in that order.
CMkStylePiece* Slot(const CMkStyle& style, int size, int piece) {
  // Sizes run slowest: size 2, piece 3 is at 1 * 48 + 2 = 50. The numbers are not checked, so
  // callers keep to 1..20 and 1..48, and stylePieces must stay in the order Convert built it. The
  // style keeps ownership.
  return style.stylePieces[static_cast<size_t>((size - 1) * mk1::kPieces + (piece - 1))].get();
}

// The counterpart of StylePrefix, but counted from 1 where that takes an index from 0. "$7-M"
// gives 3; a name without a prefix, or an empty one, gives 1.
int NameStyle(const std::string& name) {
  if (!name.empty() && name[0] == '#') return 2;
  if (!name.empty() && name[0] == '$') return 3;
  return 1;
}

}  // namespace

CMk1Converter::CMk1Converter() = default;

CMk1Converter::~CMk1Converter() { ClearRecords(); }

// Layers point at placed pieces without owning them, so these lists are emptied together. The
// error is left alone, which lets Fail store it first and the caller read it afterwards.
void CMk1Converter::ClearRecords() {
  placedPieces.clear();
  styles.clear();
  layers.clear();
  untakenStreamBytes = 0;
  droppedPieceRecords = 0;
  pieceRecords = 0;
  for (auto& row : m_sizeTexts)
    for (auto& text : row) text.clear();
  std::memset(m_oldSizeCounts, 0, sizeof m_oldSizeCounts);
}

// Returns false so that the bool readers can hand it straight on; Convert drops that value with a
// comma and returns kDamaged.
bool CMk1Converter::Fail(const CReadError& error) {
  m_convertError = error;
  ClearRecords();
  return false;
}

int CMk1Converter::LoadAndConvert(const char* path) {
  m_convertError = CReadError{};
  ClearRecords();
  std::vector<uint8_t> index, data;
  const std::string mk1 = path != nullptr ? path : "";
  if (!ReadWhole(mk1, index)) {
    m_convertError.kind = ReadErrorKind::kTruncated;
    m_convertError.context = "marker index file";
    m_convertError.field = "file (missing or unreadable)";
    return kCannotOpen;
  }
  // Both missing-file cases return the same code; the error's context tells which of the two files
  // it was.
  if (!ReadWhole(CompanionOf(mk1), data)) {
    m_convertError.kind = ReadErrorKind::kTruncated;
    m_convertError.context = "marker data file";
    m_convertError.field = "companion file (missing or unreadable)";
    return kCannotOpen;
  }
  return LoadAndConvertBytes(std::move(index), std::move(data));
}

int CMk1Converter::LoadAndConvertBytes(std::vector<uint8_t> index, std::vector<uint8_t> data) {
  m_convertError = CReadError{};
  ClearRecords();
  // Must come before the move below empties `data`. The copy has the file's true length, which
  // Convert and ReadPieceRecords need to tell real bytes from the store's fill.
  m_dataFile = data;
  uint8_t header[kPaHeaderRecordSize];
  int result = ReadPairBytes(2, std::move(index), std::move(data), header);
  // This result gets its own error text here; the other failures take over the store's Error().
  if (result == kNegativeVersion) {
    m_convertError.kind = ReadErrorKind::kOutOfRange;
    m_convertError.context = "marker data file";
    m_convertError.field = "version word";
    return kDamaged;
  }
  if (result != kOk) {
    m_convertError = Error();
    return result == kCannotOpen ? kCannotOpen : kDamaged;
  }
  if (LoadPair(2, "", "") != kOk) return kCannotOpen;
  // Convert reads the index and data blocks directly, so it has to run between the two
  // SetBufferState calls. The second one is reached on failure too, because the result is kept
  // first.
  SetBufferState(2);
  result = Convert();
  SetBufferState(-1);
  m_dataFile = {};
  return result;
}

// Appends to the three lists without emptying them, so it expects cleared records, as
// LoadAndConvertBytes leaves them. The steps depend on each other: layers and slots are made
// first, then the style blocks fill them, then the piece records, then the piece blocks.
int CMk1Converter::Convert() {
  m_convertError = CReadError{};
  const int16_t version = GetVersion();
  pieceRecords = std::max<int>(GetRecordCount(), 0);
  // Without a kept copy the store's own block is used, whose length may go past the end of the
  // file.
  std::span<const uint8_t> file =
      m_dataFile.empty() ? std::span<const uint8_t>(DataBlock(), DataBytes()) : std::span<const uint8_t>(m_dataFile);
  // The stream ends where the piece records' data begins.
  size_t streamEnd = file.size();
  // Records may lie in any order, so the lowest start wins: data at 9000 and 7000 ends the stream
  // at 7000. Starts before the stream itself are ignored, or they would leave no stream at all.
  for (int i = 1; i <= GetRecordCount(); ++i) {
    const size_t at = static_cast<size_t>(i) * kPaEntrySize;
    // Entries beyond the index bytes and those whose first word is not positive have no say in
    // where the stream ends; ReadPieceRecords passes over the same types.
    if (at + kPaEntrySize > IndexBytes() || Get16(IndexBlock() + at) <= 0) continue;
    const int64_t data = static_cast<int64_t>(Get16(IndexBlock() + at + kPaEntryBlock)) * kPaBlockSize +
                         Get16(IndexBlock() + at + kPaEntryOffset);
    if (data >= static_cast<int64_t>(mk1::kStreamStart) && static_cast<size_t>(data) < streamEnd)
      streamEnd = static_cast<size_t>(data);
  }
  // The reader sees nothing past the stream, so AtEnd and Remaining refer to the stream and a
  // damaged block cannot run on into piece record data.
  CByteReader r(file.first(streamEnd));
  r.SetContext("marker stream");
  if (!r.Seek(mk1::kStreamStart)) {
    r.Truncated("stream", mk1::kStreamStart);
    return Fail(r.Error()), kDamaged;
  }
  // 1, 2.
  r.Skip(kBlock1 + kBlock2, "stream head");

  // The ten layers exist before any block is read because later steps address them by index.
  for (int i = 1; i <= kMkLayers; ++i) {
    auto layer = std::make_unique<CMkLayer>();
    layer->name = std::to_string(i);
    layer->width = kLayerWidth;
    // Stays in force unless a piece record in this layer brings its own mode, which happens from
    // kLayerShrinkFrom on.
    layer->shrinkMode = 1.0f;
    layers.push_back(std::move(layer));
  }
  for (int s = 1; s <= mk1::kStyles; ++s) {
    auto style = std::make_unique<CMkStyle>();
    style->styleNumber = s;
    // 20 * 48 = 960 slots are made for each style, used or not. The loop nesting below is what
    // Slot's index formula relies on.
    style->stylePieces.reserve(mk1::kSizes * mk1::kPieces);
    for (int k = 1; k <= mk1::kSizes; ++k)
      for (int i = 1; i <= mk1::kPieces; ++i) {
        auto piece = std::make_unique<CMkStylePiece>();
        piece->styleNumber = s;
        piece->sizeNumber = k;
        piece->pieceNumber = i;
        // A layer the piece is not cut in is marked -1.
        piece->layerMark.fill(-1);
        style->stylePieces.push_back(std::move(piece));
      }
    styles.push_back(std::move(style));
  }

  // 3, 4.
  if (version >= mk1::kLayerTablesFrom) {
    const uint8_t* a = r.Take(kLayerBlockA, "layer block");
    // From kFloatSetCountFrom on the block opens with ten float set counts. Before that the counts
    // are 16-bit values in the fabric block further down.
    if (a != nullptr && version >= mk1::kFloatSetCountFrom)
      for (int t = 0; t < kMkLayers; ++t) std::memcpy(&layers[t]->setCount, a + t * 4, 4);
  } else {
    for (int s = 0; s < mk1::kStyles; ++s) {
      const uint8_t* arrays = r.Take(kOldPieceArrays, "piece layers");
      // The reader keeps the failure, and the Ok() test after the fabric block turns it into a
      // damaged result.
      if (arrays == nullptr) break;
      const uint8_t* third = arrays + 2 * mk1::kPieces * 2;
      for (int i = 1; i <= mk1::kPieces; ++i) {
        // The value is a layer number from 1 and holds for all 20 sizes of the piece: 3 sets
        // layerMark[2] to 2. A number outside the ten layers leaves the marks at -1.
        const int v = Get16(third + (i - 1) * 2);
        if (v < 1 || v > kMkLayers) continue;
        for (int k = 1; k <= mk1::kSizes; ++k) Slot(*styles[s], k, i)->layerMark[v - 1] = v - 1;
      }
    }
  }
  // 5, 6.
  for (size_t bytes : kBlock5) r.Skip(bytes, "layer settings");
  const uint8_t* b = r.Take(kLayerBlockB, "fabric block");
  if (b != nullptr)
    for (int t = 0; t < kMkLayers; ++t) {
      std::memcpy(&layers[t]->width, b + t * 4, 4);
      if (version < mk1::kFloatSetCountFrom) layers[t]->setCount = static_cast<float>(Get16(b + 210 + t * 2));
    }
  // One test covers the takes and skips since the seek; the null tests above only guard the
  // copies.
  if (!r.Ok()) return Fail(r.Error()), kDamaged;

  // 7 to 13: the placed pieces, no more than the index has records.
  int16_t n = 0;
  if (!r.ReadI16(n, "placed piece count")) return Fail(r.Error()), kDamaged;
  // A negative count is damage, not a marker without pieces.
  if (n < 0) return r.OutOfRange("placed piece count", n, 0, __LINE__), Fail(r.Error()), kDamaged;
  const int items = n;
  // Weighs the count at 24 bytes an item before pieces are made or sizes multiplied.
  if (!r.CheckCount(items, INT16_MAX, kPlacedItemBytes, "placed piece count")) return Fail(r.Error()), kDamaged;
  // With 12 items and 10 index records ten pieces are made, but the skips and takes below still
  // use 12, because the arrays in the stream are 12 long.
  const int records = std::min<int>(items, std::max<int>(GetRecordCount(), 0));
  for (int j = 0; j < records; ++j) {
    auto piece = std::make_unique<CMkPlacedPiece>();
    piece->index = static_cast<int16_t>(j + 1);
    placedPieces.push_back(std::move(piece));
  }
  // For 10 items the runs are 140, 40, 20, 20 and 20 bytes, 240 in all. Using `records` here would
  // put the cursor in the wrong place for what follows.
  r.Skip(static_cast<size_t>(items) * 14, "placed piece items");
  const uint8_t* numbers = r.Take(static_cast<size_t>(items) * 4, "placed piece numbers");
  const uint8_t* sets = r.Take(static_cast<size_t>(items) * 2, "placed piece sets");
  r.Skip(static_cast<size_t>(items) * 2, "placed piece items");
  const uint8_t* placedLayers = r.Take(static_cast<size_t>(items) * 2, "placed piece layers");
  r.Skip(kBlock13, "stream block");
  // Has to stand before the loop, which reads through the three pointers without testing them.
  if (!r.Ok()) return Fail(r.Error()), kDamaged;
  for (int j = 0; j < records; ++j) {
    CMkPlacedPiece& piece = *placedPieces[j];
    // Piece and size are stored as a pair of indexes from 0; the records count both from 1.
    piece.pieceNumber = Get16(numbers + j * 4) + 1;
    const int sizeIndex = Get16(numbers + j * 4 + 2);
    piece.placed = 1;
    if (sizeIndex >= 0 && sizeIndex < mk1::kSizes) {
      piece.sizeNumber = sizeIndex + 1;
    } else {
      // A size index out of range does not fail the file: the piece gets size 1 and is marked
      // unplaced, until ReadPieceRecords finds a usable record for it and sets the mark again.
      piece.sizeNumber = 1;
      piece.placed = 0;
    }
    piece.setNumber = Get16(sets + j * 2);
    // Only the last two digits are the layer: 203 gives 3. A result outside 1..10 is kept, but the
    // piece then joins no layer's list.
    piece.layerNumber = Get16(placedLayers + j * 2) % 100;
  }

  // 14.
  for (int s = 0; s < mk1::kStyles; ++s)
    if (!ReadStyleBlock(r, *styles[s], s)) return Fail(r.Error()), kDamaged;

  // Needs the set numbers read above and the size counts that the style blocks have just stored.
  if (version < mk1::kSetsRebasedFrom) RebaseOldSetNumbers();
  // It has already called Fail, so the error must not be replaced by the stream reader's here.
  if (!ReadPieceRecords()) return kDamaged;
  // The size names have to be in place before the piece blocks, since TakePieceBlock looks up a
  // block's size text in them.
  for (int s = 0; s < mk1::kStyles; ++s)
    for (int k = 1; k <= mk1::kSizes; ++k) styles[s]->sizeNames.push_back({k, m_sizeTexts[s][k - 1]});

  // 15.
  if (!ReadPieceBlocks(r)) return Fail(r.Error()), kDamaged;
  // After a successful run this counts zero bytes alone; with anything else left the test below
  // fails the file, and Fail sets the count back to 0.
  untakenStreamBytes = r.Remaining();
  // A piece block that no slot took holds pieces the marker would lose, with every
  // block after it: the file is refused where that block starts. Zero bytes to the
  // end of the stream are only its padding.
  const uint8_t* rest = r.Data() + r.Offset();
  if (std::any_of(rest, rest + r.Remaining(), [](uint8_t b) { return b != 0; })) {
    CReadError e;
    e.kind = ReadErrorKind::kDamaged;
    e.context = "marker stream";
    e.field = "piece block that belongs to no piece";
    e.offset = r.Offset();
    e.line = __LINE__;
    return Fail(e), kDamaged;
  }
  return 0;
}

// Before kLayerTablesFrom a style has one count per size and one quantity per size and piece;
// later it has tables for ten layers. Both branches leave 20 size entries and filled counts in the
// slots.
bool CMk1Converter::ReadStyleBlock(CByteReader& r, CMkStyle& style, int styleIndex) {
  CReadContext context(r, "style block");
  const int16_t version = GetVersion();
  const uint8_t* code = r.Take(10, "file code");
  if (code == nullptr || !r.Skip(2, "style block")) return false;
  // The code may fill all ten bytes without a closing zero, hence strnlen.
  style.filePath.assign(reinterpret_cast<const char*>(code), strnlen(reinterpret_cast<const char*>(code), 10));
  std::replace(style.filePath.begin(), style.filePath.end(), '\\', '/');
  // Finds the entry of a size or adds it. The reference holds only until another entry is added,
  // so it is used up before the next call.
  auto entryFor = [&](int size) -> CMkSizeEntry& {
    for (auto& entry : style.sizeEntries)
      if (entry.sizeNumber == size) return entry;
    style.sizeEntries.push_back({});
    style.sizeEntries.back().sizeNumber = size;
    return style.sizeEntries.back();
  };

  if (version < mk1::kLayerTablesFrom) {
    const uint8_t* counts = r.Take(mk1::kSizes * 2, "size counts");
    const uint8_t* quantities = counts != nullptr ? r.Take(mk1::kSizes * mk1::kPieces * 2, "quantity table") : nullptr;
    if (quantities == nullptr) return false;
    for (int k = 1; k <= mk1::kSizes; ++k) {
      const int16_t v = Get16(counts + (k - 1) * 2);
      // The raw value is kept, negative ones too: RebaseOldSetNumbers and the oldest rule in
      // ReadPieceBlocks work from it.
      m_oldSizeCounts[styleIndex][k - 1] = v;
      CMkSizeEntry& entry = entryFor(k);
      entry.startNumber.fill(0);
      // A count of 0 still means the size is present; below 0 it is absent. The one old value goes
      // to all ten layers.
      entry.present.fill(v >= 0 ? 1 : 0);
      entry.normalCount.fill(v >= 0 ? v : 0);
      entry.reversedCount.fill(0);
    }
    // A piece's quantity goes into the layer it is cut in (the first marked one, else
    // the first layer). Older files pack an odd count whole as drawn and an even one
    // halved; from the set re-basing on a count above a byte packs drawn in the high
    // byte and reversed in the low one, smaller counts halved. -1 and below: not laid.
    for (int k = 1; k <= mk1::kSizes; ++k)
      for (int i = 1; i <= mk1::kPieces; ++i) {
        CMkStylePiece* slot = Slot(style, k, i);
        slot->normalCount.fill(-1);
        slot->reversedCount.fill(-1);
        const int q = Get16(quantities + ((k - 1) * mk1::kPieces + (i - 1)) * 2);
        if (q < 0) continue;
        // A piece is cut in layer t when layerMark[t] equals t. Without such a mark it falls back
        // to layer 0 and is marked there, so its quantity and mark agree.
        int t = 0;
        while (t < kMkLayers && slot->layerMark[t] != t) ++t;
        if (t == kMkLayers) t = 0;
        slot->layerMark[t] = t;
        int normal, reversed;
        if (version < mk1::kSetsRebasedFrom) {
          // A quantity of 3 gives 3 as drawn and 0 reversed; 4 gives 2 and 2.
          normal = q % 2 == 1 ? q : q / 2;
          reversed = q % 2 == 1 ? 0 : q / 2;
        } else if (q > 255) {
          // 513 is 0x0201: 2 as drawn and 1 reversed.
          normal = (q >> 8) & 0xFF;
          reversed = q & 0xFF;
        } else {
          // The odd one goes to the pieces as drawn: 5 gives 3 and 2.
          normal = q - q / 2;
          reversed = q / 2;
        }
        slot->normalCount[t] = normal;
        slot->reversedCount[t] = reversed;
      }
    return true;
  }

  const uint8_t* name = r.Take(64, "style name");
  const uint8_t* sizeTable = name != nullptr ? r.Take(mk1::kSizes * kMkLayers * 2, "size table") : nullptr;
  const uint8_t* pieceTable =
      sizeTable != nullptr ? r.Take(mk1::kSizes * mk1::kPieces * kMkLayers * 2, "piece table") : nullptr;
  if (pieceTable == nullptr || !r.Skip(mk1::kSizes * mk1::kPieces * kMkLayers * 2, "style block")) return false;
  // 48 * 10 * 16 = 7680 bytes, or 3840 for the earlier files, whose table stops after piece 24.
  const size_t regionBytes = mk1::kPieces * kMkLayers * kRegionEntry / (version >= mk1::kFullRegionsFrom ? 1 : 2);
  // Keeps the full size in both cases so that the copy below can index 48 pieces. Where the file
  // has no box the blanks stay, and read as floats they are tiny values near 1.4e-19, not 0.
  std::vector<uint8_t> regions(mk1::kPieces * kMkLayers * kRegionEntry, ' ');
  if (!r.ReadBytes(regions.data(), regionBytes, "region table")) return false;

  style.name.assign(reinterpret_cast<const char*>(name), strnlen(reinterpret_cast<const char*>(name), 10));
  for (int k = 1; k <= mk1::kSizes; ++k) {
    CMkSizeEntry& entry = entryFor(k);
    for (int t = 0; t < kMkLayers; ++t) {
      // Two counts share a word: 0x0102 is 1 as drawn and 2 reversed. A negative word means the
      // size is not laid in this layer.
      const int16_t v = Get16(sizeTable + ((k - 1) * kMkLayers + t) * 2);
      entry.startNumber[t] = 0;
      entry.present[t] = v >= 0 ? 1 : 0;
      entry.normalCount[t] = v >= 0 ? (v >> 8) & 0xFF : -1;
      entry.reversedCount[t] = v >= 0 ? v & 0xFF : -1;
    }
  }
  // Tells which layers have at least one size with a positive count. A piece is marked in a layer
  // only if that holds and its own count there is positive.
  std::array<bool, kMkLayers> layerLaid{};
  for (const auto& entry : style.sizeEntries)
    if (entry.sizeNumber >= 1 && entry.sizeNumber <= mk1::kSizes)
      for (int t = 0; t < kMkLayers; ++t)
        if (entry.normalCount[t] > 0 || entry.reversedCount[t] > 0) layerLaid[t] = true;
  for (int k = 1; k <= mk1::kSizes; ++k)
    for (int i = 1; i <= mk1::kPieces; ++i) {
      CMkStylePiece* slot = Slot(style, k, i);
      for (int t = 0; t < kMkLayers; ++t) {
        // Ordered by size, then piece, then layer: size 1, piece 2, layer index 2 is word (0 * 48
        // + 1) * 10 + 2 = 12. Here -1 alone means not laid.
        const int16_t v = Get16(pieceTable + (((k - 1) * mk1::kPieces + (i - 1)) * kMkLayers + t) * 2);
        slot->normalCount[t] = v == -1 ? -1 : (v >> 8) & 0xFF;
        slot->reversedCount[t] = v == -1 ? -1 : v & 0xFF;
        // The region table has no size dimension, so the 20 sizes of a piece receive the same box.
        const uint8_t* box = regions.data() + ((i - 1) * kMkLayers + t) * kRegionEntry;
        std::memcpy(slot->regionBox[t].data(), box, kRegionEntry);
        if ((slot->normalCount[t] > 0 || slot->reversedCount[t] > 0) && layerLaid[t]) slot->layerMark[t] = t;
      }
    }
  return true;
}

// Old set numbers run on over the sizes of the three styles. Running sums show the size a number
// falls in, and its place within that size times 10 becomes the new number. With counts 2 and 3
// the sums are 2 and 5, so set 4 becomes (4 - 2) * 10 = 20.
void CMk1Converter::RebaseOldSetNumbers() {
  int32_t c[mk1::kStyles * mk1::kSizes];
  int32_t sum = 0;
  for (int s = 0; s < mk1::kStyles; ++s)
    for (int k = 0; k < mk1::kSizes; ++k) {
      if (m_oldSizeCounts[s][k] > 0) sum += m_oldSizeCounts[s][k];
      c[s * mk1::kSizes + k] = sum;
    }
  for (auto& piece : placedPieces) {
    const int32_t e = piece->setNumber;
    // Number 1 is left as it is. A number above the last sum also stays unchanged, because the
    // loop below finds no match for it.
    if (e == 1) continue;
    for (int p = 0; p < mk1::kStyles * mk1::kSizes; ++p)
      if (e <= c[p]) {
        piece->setNumber = (e - (p > 0 ? c[p - 1] : 0)) * 10;
        break;
      }
  }
}

// Record i completes placedPieces[i - 1]. Records with too few points or without a placed piece
// are counted and passed over, while data that is cut or contradicts its own length fails the
// whole file.
bool CMk1Converter::ReadPieceRecords() {
  const int16_t version = GetVersion();
  const int count = GetRecordCount();
  std::vector<uint8_t> data(kPaDataBufferBytes), companion(kPaCompanionBufferBytes);
  uint8_t entry[kPaEntrySize];
  for (int i = 1; i <= count; ++i) {
    // Clears the previous record's fields so that they cannot show through in this one.
    std::memset(entry, 0, sizeof entry);
    const int read = ReadRecord(i, entry, data, companion);
    if (read == 2) return Fail(RecordError());
    if (read != 0) continue;
    const int16_t type = Get16(entry);
    if (type <= 0) continue;
    if (i > static_cast<int>(placedPieces.size())) {
      ++droppedPieceRecords;
      continue;
    }
    // The record's data must lie in the data file as it was read, not in the zero
    // bytes the store gives past its end.
    const int64_t at = static_cast<int64_t>(Get16(entry + kPaEntryBlock)) * kPaBlockSize + Get16(entry + kPaEntryOffset);
    const int64_t length = Get16(entry + kPaEntryLength);
    if (!m_dataFile.empty() && at + length > static_cast<int64_t>(m_dataFile.size())) {
      CReadError e;
      e.kind = ReadErrorKind::kTruncated;
      e.context = "marker data file";
      e.field = "piece record data";
      e.offset = static_cast<size_t>(at);
      e.needed = static_cast<uint64_t>(length);
      // Held at 0 when the start itself lies past the end; the unsigned difference would wrap
      // around.
      e.available = m_dataFile.size() > static_cast<size_t>(at) ? m_dataFile.size() - static_cast<size_t>(at) : 0;
      return Fail(e);
    }
    const int points = Get16(companion.data() + 2);
    if (points < 3) {
      ++droppedPieceRecords;
      continue;
    }
    // The three points after the outline are the grain line, so 10 points need 13 * 8 = 104 bytes.
    if (static_cast<int64_t>(points + 3) * 8 > length) {
      CReadError e;
      e.kind = ReadErrorKind::kOutOfRange;
      e.context = "marker index file";
      e.field = "piece record point count";
      e.offset = static_cast<size_t>(i) * kPaEntrySize;
      e.needed = static_cast<uint64_t>(points);
      e.available = static_cast<uint64_t>(std::max<int64_t>(length / 8 - 3, 0));
      return Fail(e);
    }
    CMkPlacedPiece& piece = *placedPieces[static_cast<size_t>(i - 1)];
    piece.side = Get16(entry + 46) + 1;
    if (piece.layerNumber >= 1 && piece.layerNumber <= kMkLayers) {
      CMkLayer& layer = *layers[static_cast<size_t>(piece.layerNumber - 1)];
      // A borrowed pointer. Pieces whose record was passed over are not listed in a layer at all.
      layer.pieces.push_back(&piece);
      // The shrinkage belongs to the layer but comes with its pieces, so the last record read for
      // a layer decides.
      if (version >= mk1::kLayerShrinkFrom) {
        layer.shrinkMode = static_cast<float>(std::max<int16_t>(Get16(entry + 48), 0));
        layer.shrinkFirst = Get32(entry + 50);
        layer.shrinkSecond = Get32(entry + 54);
      }
    }
    piece.outline = Points(data.data(), static_cast<size_t>(points));
    const std::vector<CMkPoint> grain = Points(data.data() + points * 8, 3);
    std::copy(grain.begin(), grain.end(), piece.grainLine.begin());
    piece.placed = 1;
    piece.bedNumber = Get16(entry + kPaEntrySizeNumber) > 100 ? 0 : 1;
    int nameLength = Get16(companion.data() + 18);
    // A name length that does not fit the buffer gives an empty name and does not fail the file.
    if (nameLength < 0 || 22 + static_cast<size_t>(nameLength) > companion.size()) nameLength = 0;
    std::string name(reinterpret_cast<const char*>(companion.data() + 22), static_cast<size_t>(nameLength));
    const int style = NameStyle(name);
    piece.styleNumber = style;
    // The prefix goes into styleNumber and is cut from the kept name; the size text below is still
    // taken from the full name.
    piece.name = style > 1 ? name.substr(1) : name;
    if (piece.name.size() > 63) piece.name.resize(63);
    if (name.find('_') == std::string::npos) {
      piece.underscoreFlag = 0;
      // "#12-XL" for size 4 stores "XL" as the fourth size text of style 2. Later records of the
      // same style and size overwrite it, and a name without a dash makes it empty.
      const size_t dash = name.find('-');
      if (piece.sizeNumber >= 1 && piece.sizeNumber <= mk1::kSizes)
        m_sizeTexts[style - 1][piece.sizeNumber - 1] = dash == std::string::npos ? "" : name.substr(dash + 1);
    } else {
      piece.underscoreFlag = 1;
    }
  }
  return true;
}

// Blocks follow one another by style, size and piece with no slot address, so the slots are walked
// in that same order and a block is offered to each slot that should have one. A block the slot
// does not accept stays at the cursor for the next.
bool CMk1Converter::ReadPieceBlocks(CByteReader& r) {
  const int16_t version = GetVersion();
  for (int s = 0; s < mk1::kStyles; ++s) {
    CMkStyle& style = *styles[s];
    for (int k = 1; k <= mk1::kSizes; ++k) {
      const CMkSizeEntry* entry = nullptr;
      for (const auto& e : style.sizeEntries)
        if (e.sizeNumber == k) entry = &e;
      for (int i = 1; i <= mk1::kPieces; ++i) {
        CMkStylePiece* slot = Slot(style, k, i);
        if (slot == nullptr) continue;
        bool due = false;
        if (version < mk1::kSetsRebasedFrom) {
          // A slot without a quantity holds -1 and -1, a sum of -2, and is not due; a quantity of
          // 0 is still due in these files.
          due = m_oldSizeCounts[s][k - 1] > 0 && slot->normalCount[0] + slot->reversedCount[0] >= 0;
        } else if (version < mk1::kSizeEntriesFrom) {
          due = slot->normalCount[0] + slot->reversedCount[0] > 0;
        } else if (entry != nullptr) {
          for (int t = 0; t < kMkLayers && !due; ++t)
            due = entry->present[t] == 1 && (entry->normalCount[t] > 0 || entry->reversedCount[t] > 0);
        }
        // Slots that are due after the stream has ended simply stay without an outline.
        if (!due || r.AtEnd()) continue;
        if (TakePieceBlock(r, style, s, k, i, *slot) < 0) return false;
      }
    }
  }
  return true;
}

// Works in two stages. Up to the name checks a mismatch or short read returns 0 and changes
// nothing; once the name fits, the slot is filled and a short read is damage.
int CMk1Converter::TakePieceBlock(CByteReader& r, CMkStyle& style, int styleIndex, int size, int piece,
                                  CMkStylePiece& slot) {
  const int16_t version = GetVersion();
  // The block is tried on a reader of its own: one that does not belong leaves the
  // cursor where it was, for the next due slot.
  CByteReader trial(r.Data(), r.Size());
  trial.SetContext("piece block");
  trial.Seek(r.Offset());
  const uint8_t* head = trial.Take(8 + 88, "piece block header");
  uint16_t word = 0;
  if (head == nullptr || !trial.ReadU16(word, "outline word")) return 0;
  const int elementCount = Get16(head);
  // The low byte is the point count, at most 255, and a high byte of 1 announces two extra piece
  // counts: 0x0105 means 5 points after those counts.
  const int high = word >> 8;
  if (high > 1) return 0;
  int16_t extra[2] = {0, 0};
  if (high == 1 && (!trial.ReadI16(extra[0], "extra piece count") || !trial.ReadI16(extra[1], "extra piece count")))
    return 0;
  std::vector<CMkPoint> outline;
  if (!ReadPointRun(trial, word & 0xFF, outline, "piece outline")) return 0;
  std::string name;
  if (version >= mk1::kBlockNameFrom) {
    int16_t length = 0;
    if (!trial.ReadI16(length, "piece name length") || length < 0 || length > mk1::kMaxNameBytes) return 0;
    const uint8_t* text = trial.Take(static_cast<size_t>(length), "piece name");
    if (text == nullptr) return 0;
    name.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(length));
  } else {
    // Older blocks have no name, so one is built from the slot itself in the form the checks below
    // expect, such as "#12-XL".
    name = std::string(StylePrefix(styleIndex)) + std::to_string(piece) + "-" + m_sizeTexts[styleIndex][size - 1];
  }
  const size_t dash = name.find('-');
  if (dash == std::string::npos) return 0;
  std::string number = name.substr(0, dash);
  if (NameStyle(number) != styleIndex + 1) return 0;
  if (styleIndex > 0) number.erase(0, 1);
  if (ReadDecimal(number) != piece) return 0;
  if (version >= mk1::kSizeMatchFrom) {
    // The size text stops at an underscore: "12-XL_2" gives "XL". If several sizes share a text,
    // the first one listed is the match.
    std::string sizeText = name.substr(dash + 1);
    sizeText = sizeText.substr(0, sizeText.find('_'));
    int named = 0;
    for (const auto& sizeName : style.sizeNames)
      if (sizeName.sizeNumber >= 1 && sizeName.sizeNumber <= mk1::kSizes && SameTextIgnoringCase(sizeName.name, sizeText)) {
        named = sizeName.sizeNumber;
        break;
      }
    if (named != size) return 0;
  }

  // It belongs: from here on a cut block is damage.
  // A slot that received its piece is a used piece of the style.
  slot.outline = std::move(outline);
  slot.flagByte = 1;
  slot.nameText = std::to_string(piece);
  if (!ReadElements(trial, elementCount, slot) || !ReadExtraPieces(trial, extra[0], 1, style) ||
      !ReadExtraPieces(trial, extra[1], 2, style)) {
    // Hands the failed reader with its error and offset back to the caller; Convert reports from
    // `r`.
    r = trial;
    return -1;
  }
  // The trial reader covers the same bytes, so its offset is valid here, and this is what consumes
  // the block.
  r.Seek(trial.Offset());
  return 1;
}

// Elements have no common length: the type at byte 12 of the header, in both header widths,
// decides how much follows, so a wrong size for one type would shift everything after it.
bool CMk1Converter::ReadElements(CByteReader& r, int count, CMkStylePiece& piece) {
  if (count <= 0) return true;
  const size_t headBytes = GetVersion() >= mk1::kWideElementFrom ? 32 : 14;
  if (!r.CheckCount(count, INT16_MAX, std::max(kElementLeastBytes, headBytes), "element count")) return false;
  for (int e = 0; e < count; ++e) {
    const uint8_t* head = r.Take(headBytes, "element header");
    if (head == nullptr) return false;
    const int16_t type = Get16(head + 12);
    std::span<const uint8_t> header, data;
    size_t dataBytes = 0;
    if (type == 7 || type == 8) {
      const uint8_t* block = r.Take(type == 7 ? 24 : 16, "element count block");
      if (block == nullptr) return false;
      const int16_t points = Get16(block);
      if (!r.CheckCount(points, kPaMaxPoints, 8, "element point count")) return false;
      header = {block, static_cast<size_t>(type == 7 ? 24 : 16)};
      // Type 7 stores one point more than its count: 5 points take 48 bytes there and 40 for type
      // 8.
      dataBytes = static_cast<size_t>(points + (type == 7 ? 1 : 0)) * 8;
    } else if (type == 32) {
      const uint8_t* placement = r.Take(36, "text placement");
      const uint8_t* textHead = placement != nullptr ? r.Take(10, "text header") : nullptr;
      if (textHead == nullptr) return false;
      const int16_t length = Get16(textHead + 8);
      if (!r.CheckCount(length, INT16_MAX, 1, "text length")) return false;
      const uint8_t* text = r.Take(static_cast<size_t>(length), "text");
      std::vector<uint8_t> joined(textHead, textHead + 10);
      // The header and as much text as fits in the element's header room are joined; the rest of a
      // long text is dropped, though the cursor has passed it.
      joined.insert(joined.end(), text, text + std::min<size_t>(static_cast<size_t>(length), CMkElement::kHeaderBytes - 10));
      auto element = std::make_unique<CMkElement>();
      element->Set(type, {placement, 36}, joined);
      element->TakeStyleWords(head);
      piece.elements.push_back(std::move(element));
      continue;
    } else {
      switch (type) {
        case 1: dataBytes = 8; break;
        case 2: dataBytes = 16; break;
        case 3: dataBytes = 20; break;
        case 36: dataBytes = 148; break;
        case 37: dataBytes = 32; break;
        default: dataBytes = 0; break;  // types without data
      }
    }
    const uint8_t* bytes = r.Take(dataBytes, "element data");
    if (bytes == nullptr) return false;
    data = {bytes, dataBytes};
    auto element = std::make_unique<CMkElement>();
    element->Set(type, data, header);
    element->TakeStyleWords(head);
    piece.elements.push_back(std::move(element));
  }
  return true;
}

// Extra pieces go to the style, not to the slot whose block holds them; `kind` records which of
// the two counts announced them.
bool CMk1Converter::ReadExtraPieces(CByteReader& r, int count, int kind, CMkStyle& style) {
  if (count <= 0) return true;
  if (!r.CheckCount(count, INT16_MAX, kExtraLeastBytes, "extra piece count")) return false;
  for (int k = 0; k < count; ++k) {
    auto extra = std::make_unique<CMkStylePiece>();
    extra->kind = static_cast<int16_t>(kind);
    const uint8_t* head = r.Take(8 + 88, "extra piece header");
    int16_t points = 0;
    if (head == nullptr || !r.ReadI16(points, "extra outline count")) return false;
    // A negative count is read as no points here so that it does not turn into a huge size; the
    // next test then reports it as damage.
    if (!ReadPointRun(r, static_cast<size_t>(std::max<int16_t>(points, 0)), extra->outline, "extra outline"))
      return false;
    if (points < 0) return r.OutOfRange("extra outline count", points, 0, __LINE__);
    if (!r.ReadI16(extra->extraValue1, "extra value") || !r.ReadI16(extra->extraValue2, "extra value") ||
        !r.ReadI16(extra->extraValue3, "extra value"))
      return false;
    if (!ReadElements(r, Get16(head), *extra)) return false;
    style.extraPieces.push_back(std::move(extra));
  }
  return true;
}
