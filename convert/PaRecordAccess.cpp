// Record access over the store's two blocks: index entries, record data by kind, the
// block transfer under both and the box of a record's geometry.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/GeomKernel.h"
#include "base/GlyphReader.h"
#include "base/SmoothCurve.h"
#include "convert/PaFileStore.h"

namespace {
// Offset kPaBlockSize in one block and offset 0 in the next name the same byte; both forms occur.
int64_t Position(int block, int offset) { return static_cast<int64_t>(block) * kPaBlockSize + offset; }

FPoint PointAt(std::span<const uint8_t> bytes, size_t at) {
  return FPoint{PaGetF32(bytes.data() + at), PaGetF32(bytes.data() + at + 4)};
}

// The points of a buffer as FPoints (the buffers carry no alignment).
std::vector<FPoint> Points(std::span<const uint8_t> bytes, size_t at, int n) {
  // Does not check the length: callers make sure that n points fit from `at`.
  std::vector<FPoint> points(static_cast<size_t>(n));
  if (n > 0) std::memcpy(points.data(), bytes.data() + at, static_cast<size_t>(n) * sizeof(FPoint));
  return points;
}
}  // namespace

// Notes the error for RecordError() and gives back false, so that a check can report and fail in
// one statement.
bool CPaFileStore::RecordFailed(const char* field, size_t offset, int64_t value, int64_t limit) {
  m_recordError = CReadError{};
  m_recordError.kind = ReadErrorKind::kOutOfRange;
  m_recordError.offset = offset;
  m_recordError.field = field;
  m_recordError.context = "record";
  m_recordError.needed = static_cast<uint64_t>(value);
  m_recordError.available = static_cast<uint64_t>(limit);
  return false;
}

// Moves bytes between a buffer and the index (store 1) or the data block. Direction 1 reads and 2
// writes at the given position, which is advanced past the bytes. Direction 3 appends: the caller
// gets back where the bytes start, and the store's own fill position moves instead. Returns 0 when
// done and 1 when refused; the checks come before any byte moves, so a refusal leaves store and
// fill position as they were.
int CPaFileStore::TransferBytes(int direction, int store, uint8_t* buffer, int length, int16_t* block,
                                int16_t* offset) {
  std::vector<uint8_t>& bytes = store == 1 ? m_index : m_data;
  int& writes = store == 1 ? m_indexWrites : m_dataWrites;
  if (direction == 3) {
    *block = store == 1 ? m_lastIndexBlock : m_lastDataBlock;
    *offset = store == 1 ? m_indexFill : m_dataFill;
  }
  const int64_t start = Position(*block, *offset);
  // An offset equal to kPaBlockSize is accepted, since a transfer that ends flush with its block
  // leaves the offset there.
  if (length < 0 || *block < 0 || *offset < 0 || *offset > kPaBlockSize) {
    RecordFailed("data position", static_cast<size_t>(std::max<int64_t>(start, 0)), start, kPaBlockSize);
    return 1;
  }
  const int64_t end = start + length;
  if (end > static_cast<int64_t>(bytes.size())) {
    // Reading stops at what the files held; writing grows by whole blocks up to the
    // largest store block numbers can address.
    if (direction == 1 || end > static_cast<int64_t>(kPaMaxStoreBytes)) {
      RecordFailed("data length", static_cast<size_t>(start), end,
                   direction == 1 ? static_cast<int64_t>(bytes.size()) : static_cast<int64_t>(kPaMaxStoreBytes));
      return 1;
    }
    // Rounds up to whole blocks: an end one byte past three blocks gives four. The new bytes are
    // zero.
    const int64_t blocks = (end + kPaBlockSize - 1) / kPaBlockSize;
    bytes.resize(static_cast<size_t>(std::max<int64_t>(blocks * kPaBlockSize, end)), 0);
  }
  int b = *block;
  int o = *offset;
  int left = length;
  while (left > 0) {
    // The step to the next block waits until there are bytes to move, so a full block is left as
    // offset kPaBlockSize and not as offset 0 of the next one.
    if (o >= kPaBlockSize) {
      ++b;
      o = 0;
    }
    // With 4 bytes left in the block, a transfer of 10 goes as 4 and then 6.
    const int n = std::min(left, kPaBlockSize - o);
    uint8_t* at = bytes.data() + Position(b, o);
    if (direction == 1) {
      std::memcpy(buffer, at, static_cast<size_t>(n));
    } else {
      std::memcpy(at, buffer, static_cast<size_t>(n));
      // Counts the blocks touched, not the calls: a write across one block border adds 2.
      ++writes;
    }
    buffer += n;
    o += n;
    left -= n;
  }
  if (direction == 3) {
    if (store == 1) {
      m_lastIndexBlock = static_cast<int16_t>(b);
      m_indexFill = static_cast<int16_t>(o);
    } else {
      m_lastDataBlock = static_cast<int16_t>(b);
      m_dataFill = static_cast<int16_t>(o);
    }
  } else {
    *block = static_cast<int16_t>(b);
    *offset = static_cast<int16_t>(o);
  }
  return 0;
}

// Mode 1 reads entry *n and takes block, offset and length out of it, mode 2 overwrites entry *n,
// and mode 3 appends an entry and returns its number in *n. Both writing modes first put the three
// values into the caller's entry.
int CPaFileStore::AccessIndexEntry(int mode, uint8_t* entry, int* n, int16_t* block, int16_t* offset,
                                   int16_t* length) {
  if (mode == 2 || mode == 3) {
    PaPutI16(entry + kPaEntryBlock, *block);
    PaPutI16(entry + kPaEntryOffset, *offset);
    PaPutI16(entry + kPaEntryLength, *length);
  }
  if (mode == 3) {
    // The number follows from the fill position and must agree with the placing further down: with
    // two entries' worth filled in block 0 it is 2, and entry 2 is read from that same offset.
    const int number = kPaEntriesPerBlock * m_lastIndexBlock + (m_indexFill - kPaEntrySize) / kPaEntrySize + 1;
    // Tested before the transfer, so a full index is not grown.
    if (number > kPaMaxRecords) {
      RecordFailed("record number", 0, number, kPaMaxRecords);
      return 1;
    }
    int16_t b, o;
    if (TransferBytes(3, 1, entry, kPaEntrySize, &b, &o) != 0) return 1;
    *n = number;
    return 0;
  }
  // This is the limit of the format, not the number of records loaded; callers such as ReadRecord
  // check the count themselves.
  if (*n < 1 || *n > kPaMaxRecords) {
    RecordFailed("record number", 0, *n, kPaMaxRecords);
    return 1;
  }
  // Numbers start at 1, so the first entry's room in block 0 is never reached by a record number.
  int16_t b = static_cast<int16_t>(*n / kPaEntriesPerBlock);
  int16_t o = static_cast<int16_t>((*n % kPaEntriesPerBlock) * kPaEntrySize);
  if (mode == 1) {
    if (TransferBytes(1, 1, entry, kPaEntrySize, &b, &o) != 0) return 1;
    *block = PaGetI16(entry + kPaEntryBlock);
    *offset = PaGetI16(entry + kPaEntryOffset);
    *length = PaGetI16(entry + kPaEntryLength);
    return 0;
  }
  if (mode == 2) return TransferBytes(2, 1, entry, kPaEntrySize, &b, &o);
  return 1;
}

// Moves one record's data in its stored order. Mode 1 reads, 2 overwrites in place, 3 appends, and
// 4 only reports the append position. For kinds 0, 7 and 8 the companion's first word must hold
// the count before the call, when reading too, because the stored data does not contain it.
int CPaFileStore::AccessRecordData(int mode, int16_t* block, int16_t* offset, int16_t* length, int kind,
                                   std::span<uint8_t> data, std::span<uint8_t> companion) {
  if (mode == 4) {
    *block = m_lastDataBlock;
    *offset = m_dataFill;
    return 0;
  }
  if (mode < 1 || mode > 3) return 1;
  // Appending writes from the append position, which moves once it is done.
  int16_t b = mode == 3 ? m_lastDataBlock : *block;
  int16_t o = mode == 3 ? m_dataFill : *offset;
  const int16_t startBlock = b, startOffset = o;
  // Appending also uses the plain write direction, on local positions. The fill position is
  // therefore untouched until the whole record is written, and a record that fails halfway does
  // not move it.
  const int direction = mode == 1 ? 1 : 2;
  int total = 0;
  // One piece: `n` bytes at `at` of a buffer, moved and checked against that buffer.
  auto piece = [&](int n, std::span<uint8_t> buffer, int64_t at, const char* field) {
    // `n` can come from the file, so a negative or oversized length is refused here before the
    // buffer is touched.
    if (n < 0 || at < 0 || at + n > static_cast<int64_t>(buffer.size())) {
      RecordFailed(field, static_cast<size_t>(Position(b, o)), n, static_cast<int64_t>(buffer.size()) - at);
      return false;
    }
    if (TransferBytes(direction, 2, buffer.data() + at, n, &b, &o) != 0) return false;
    total += n;
    return true;
  };
  auto word = [](std::span<uint8_t> buffer, size_t at) {
    // A buffer too short for the word gives -1, which the count and length checks refuse.
    return buffer.size() >= at + 2 ? PaGetI16(buffer.data() + at) : int16_t{-1};
  };
  const int count = word(companion, 0);
  auto countFits = [&](int least) {
    if (count < least || count > kPaMaxPoints) {
      RecordFailed("point count", static_cast<size_t>(Position(b, o)), count, kPaMaxPoints);
      return false;
    }
    return true;
  };
  bool ok = true;
  switch (kind) {
    case 0:
      ok = countFits(0) && piece(count, data, 0, "raw bytes");
      break;
    case 1: ok = piece(8, data, 0, "point"); break;
    case 2: ok = piece(16, data, 0, "line"); break;
    case 3: ok = piece(20, data, 0, "arc"); break;
    // A curve stores one point more than its count: 5 takes 48 bytes here, and 40 as a polyline.
    case 7: ok = countFits(0) && piece((count + 1) * 8, data, 0, "curve points"); break;
    case 8: ok = countFits(0) && piece(count * 8, data, 0, "polyline points"); break;
    case 9: {
      // The count of this kind is in its stored head, so the head moves first and the count is
      // taken again after it.
      if (!piece(8, companion, 0, "text polyline head")) return 1;
      const int n = word(companion, 0);
      if (n < 1 || n > kPaMaxPoints) {
        RecordFailed("point count", static_cast<size_t>(Position(b, o)), n, kPaMaxPoints);
        return 1;
      }
      // When reading, the stored box lands here and is dropped; it has no place in the caller's
      // buffers.
      uint8_t box[16] = {};
      if (mode != 1) {
        // The text box from the text part: its placement after the points, and a
        // text head with the orientation, alignments and text of this record.
        if (companion.size() < 22) return RecordFailed("text head", 0, 22, 0), 1;
        const int t = word(companion, 18);
        if (t < 0 || 22 + static_cast<size_t>(t) > companion.size() ||
            static_cast<size_t>(8) * (n - 1) + 36 > data.size())
          return RecordFailed("text length", 0, t, 0), 1;
        // Rebuilds the companion layout of a kind 32 record: eight bytes of orientation and
        // alignment, the length, then the characters. GetRecordBounds can then measure this text
        // like any other.
        std::vector<uint8_t> head(10 + static_cast<size_t>(t), 0);
        std::memcpy(head.data(), companion.data() + 8, 8);
        PaPutI16(head.data() + 8, static_cast<int16_t>(t));
        std::memcpy(head.data() + 10, companion.data() + 22, static_cast<size_t>(t));
        CBoundBox textBox;
        GetRecordBounds(32, data.subspan(static_cast<size_t>(8) * (n - 1), 36), head, &textBox);
        PaPutF32(box, textBox.xmin);
        PaPutF32(box + 4, textBox.ymin);
        PaPutF32(box + 8, textBox.xmax);
        PaPutF32(box + 12, textBox.ymax);
      }
      // The count includes the text's place, so n - 1 points are stored. In the data buffer the
      // placement follows them directly, without the box: for n = 3 the points take bytes 0 to 15,
      // the placement 16 to 51 and the style 56 to 111.
      ok = piece((n - 1) * 8, data, 0, "polyline points") && piece(16, std::span<uint8_t>(box), 0, "text box") &&
           piece(36, data, static_cast<int64_t>(n - 1) * 8, "text placement") &&
           piece(12, companion, 8, "text head");
      if (!ok) return 1;
      // When reading, the text length is known only now that the text head has arrived. The two
      // end bytes are stored after the text but kept before it in the companion.
      const int t = word(companion, 18);
      ok = piece(t, companion, 22, "text") && piece(2, companion, 20, "text end") &&
           piece(56, data, static_cast<int64_t>(n) * 8 + 32, "text style");
      break;
    }
    case 32: {
      // The head brings the text length used on the next line, so the order matters when reading.
      if (!piece(36, data, 0, "text placement") || !piece(10, companion, 0, "text head")) return 1;
      ok = piece(word(companion, 8), companion, 10, "text");
      break;
    }
    case 36: ok = piece(8, data, 0, "attribute point") && piece(140, data, 8, "piece attributes"); break;
    case 37: ok = piece(32, data, 0, "notch mark"); break;
    // Nothing is moved and the call succeeds. Negated types of deleted records end here as well,
    // so reading a deleted record is no error.
    default: break;  // kinds without data
  }
  if (!ok) return 1;
  if (mode == 1) {
    *block = b;
    *offset = o;
  } else if (mode == 3) {
    // The append becomes valid only here. The caller gets the start position and byte count, which
    // are what the index entry needs; mode 2 leaves all three values as they came.
    m_lastDataBlock = b;
    m_dataFill = o;
    *block = startBlock;
    *offset = startOffset;
    *length = static_cast<int16_t>(total);
  }
  return 0;
}

// Returns 0 when read, 1 when there is no such record or its entry cannot be fetched, and 2 when
// the entry or its data is damaged. With 2 the entry's type is set to -1, so a caller that looks
// only at the type passes it over. The error of an earlier call is cleared first.
int CPaFileStore::ReadRecord(int n, uint8_t* entry, std::span<uint8_t> data, std::span<uint8_t> companion) {
  m_recordError = CReadError{};
  if (n < 1 || n > m_recordCount) return 1;
  int16_t block = 0, offset = 0, length = 0;
  if (AccessIndexEntry(1, entry, &n, &block, &offset, &length) != 0) return 1;
  const size_t at = static_cast<size_t>(n) * kPaEntrySize;
  auto invalid = [&](const char* field, int fieldAt, int64_t value, int64_t limit) {
    RecordFailed(field, at + static_cast<size_t>(fieldAt), value, limit);
    PaPutI16(entry + kPaEntryType, -1);
    return 2;
  };
  // The stored length is checked only for its sign; how much is read follows from the kind and its
  // counts.
  if (length < 0) return invalid("data length", kPaEntryLength, length, 0);
  if (offset < 0 || offset > kPaBlockSize) return invalid("data offset", kPaEntryOffset, offset, kPaBlockSize);
  // A start exactly at the end of the data passes, as a record without data may lie there; the
  // transfers check the end of what they move.
  if (block < 0 || Position(block, offset) > static_cast<int64_t>(m_data.size()))
    return invalid("data block", kPaEntryBlock, block, static_cast<int64_t>(m_data.size()) / kPaBlockSize);
  const int kind = PaGetI16(entry + kPaEntryType);
  if (kind == 0) return 0;
  // The count word below needs two bytes of companion.
  if (companion.size() < 2) return invalid("point count", kPaEntryCount, 0, 2);
  if (kind == 1) {
    PaPutI16(companion.data(), 1);
  } else if (kind == 2) {
    PaPutI16(companion.data(), 2);
  } else if (kind != 36 && kind != 37) {
    // Puts the count where AccessRecordData looks for it. Points and lines have a fixed count
    // whatever the entry says, and kinds 36 and 37 leave the companion alone.
    PaPutI16(companion.data(), PaGetI16(entry + kPaEntryCount));
  }
  if (AccessRecordData(1, &block, &offset, &length, kind, data, companion) != 0) {
    // Said at the record's data where the error is; the entry marks it unreadable.
    PaPutI16(entry + kPaEntryType, -1);
    return 2;
  }
  return 0;
}

// Returns 0 in all cases. Data too short for its kind, or a kind without geometry, leaves the box
// as the caller passed it, so the caller must start from a box it can accept.
int CPaFileStore::GetRecordBounds(int kind, std::span<const uint8_t> data, std::span<const uint8_t> companion,
                                  CBoundBox* box) {
  const int count = companion.size() >= 2 ? PaGetI16(companion.data()) : 0;
  auto pointsFit = [&](int n, size_t extra) { return n >= 1 && static_cast<size_t>(n) * 8 + extra <= data.size(); };
  switch (kind) {
    case 1:
    case 2:
    case 36:
    case 37: {
      // Kind 36 is bounded by its one attribute point, and kind 37 by the two points its data
      // begins with.
      const int n = kind == 1 || kind == 36 ? 1 : 2;
      if (!pointsFit(n, 0)) return 0;
      const std::vector<FPoint> p = Points(data, 0, n);
      UpdatePointBounds(2, p.data(), n, box);
      return 0;
    }
    case 3: {
      if (data.size() < 20) return 0;
      const float cx = PaGetF32(&data[0]), cy = PaGetF32(&data[4]), r = PaGetF32(&data[8]);
      const float start = PaGetF32(&data[12]);
      float end = PaGetF32(&data[16]);
      if (!std::isfinite(start) || !std::isfinite(end)) return 0;
      // An end at or before the start runs through 360: 350 to 10 becomes 350 to 370, and equal
      // angles make a full circle.
      if (end <= start) end += 360;
      UpdatePointBounds(0, nullptr, 0, box);
      float a = start;
      // The ends and the quarter points between; past a whole turn every quarter
      // point is in, so the walk is cut short there.
      for (int step = 0; step < 8; ++step) {
        const double rad = a * 0.017453292;
        const FPoint p{static_cast<float>(cx + r * std::cos(rad)), static_cast<float>(cy + r * std::sin(rad))};
        UpdatePointBounds(1, &p, 1, box);
        if (std::fabs(a - end) <= 0.01f) return 0;
        // Gives the next multiple of 90: an arc from 30 to 200 visits 30, 90, 180 and 200. The
        // added 0.01 keeps an angle rounded to just under a quarter from yielding that same
        // quarter again.
        const float next = 90.0f * std::trunc((a + 90.0f + 0.01f) / 90.0f);
        a = next < end ? next : end;
        // Seven points are done by now, so the eighth and last step is kept for the end of the
        // arc.
        if (step == 6) a = end;
      }
      return 0;
    }
    case 7: {
      if (!pointsFit(count, 8)) return 0;
      const std::vector<FPoint> control = Points(data, 0, count + 1);
      // The box is taken from the smoothed points, as the curve need not stay within its control
      // points. The room is eight points per count plus two, so 42 for a count of 5.
      std::vector<FPoint> smooth(static_cast<size_t>(count) * 8 + 2);
      int n = 0;
      if (SmoothCurve(3, control.data(), count, smooth.data(), &n) == 0 && n > 0)
        UpdatePointBounds(2, smooth.data(), n, box);
      return 0;
    }
    case 8:
    case 9: {
      if (!pointsFit(count, 0)) return 0;
      // For kind 9 the buffer holds one polyline point fewer than the count, followed by the text
      // placement, so the last point taken here is the text's anchor.
      const std::vector<FPoint> p = Points(data, 0, count);
      UpdatePointBounds(2, p.data(), count, box);
      return 0;
    }
    case 32: {
      if (data.size() < 36 || companion.size() < 10) return 0;
      const FPoint anchor = PointAt(data, 0);
      const float height = PaGetF32(&data[8]), width = PaGetF32(&data[12]), advance = PaGetF32(&data[16]);
      const float lineAdvance = PaGetF32(&data[20]);
      const int orientation = PaGetI16(&companion[0]);
      const int hAlign = PaGetI16(&companion[4]), vAlign = PaGetI16(&companion[6]);
      // A stored length below 0 or beyond the companion is pulled into range, so the glyph walk is
      // never given more text than there is.
      const int length = std::clamp<int>(PaGetI16(&companion[8]), 0, static_cast<int>(companion.size()) - 10);
      float angle = orientation * 90.0f + PaGetF32(&data[28]) + PaGetF32(&data[32]);
      int glyphs = 0;
      int16_t position = 0;
      const char* text = reinterpret_cast<const char*>(&companion[10]);
      // Glyphs are counted through the decoder, not as bytes, since the decoder itself moves
      // `position`. A code of -1 ends the text, and the walk stops at 1000 glyphs in any case.
      while (glyphs < 1000) {
        int16_t glyph = 0;
        GetStrokeCharCode(text, &position, length, &glyph);
        if (glyph == -1) break;
        ++glyphs;
      }
      // Orientation 1 stacks its glyphs without turning them: the quarter turn added above is
      // taken back, and the height below grows with the glyph count instead.
      if (orientation == 1) angle -= 90;
      float w, h;
      if (orientation == 0) {
        // The last glyph adds its width and the others their advance: 5 glyphs with advance 2 and
        // width 1.5 give 9.5.
        w = (glyphs - 1) * advance + width;
        h = height;
      } else {
        w = width;
        h = (glyphs - 1) * lineAdvance + height;
      }
      // Alignments 1, 2 and 3 put the reference point at the start, middle and end of the side:
      // for a width of 10, at 0, 5 and 10.
      const FPoint c{(hAlign - 1) * w * 0.5f, (vAlign - 1) * h * 0.5f};
      const FPoint corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
      FPoint placed[4];
      for (int i = 0; i < 4; ++i) {
        FPoint r;
        RotatePoint(c, angle, corners[i], &r);
        // The corners turn about the reference point, which is then moved onto the anchor. Without
        // a turn, a centred text of width 10 anchored at x = 100 spans 95 to 105.
        placed[i] = FPoint{r.x + anchor.x - c.x, r.y + anchor.y - c.y};
      }
      UpdatePointBounds(2, placed, 4, box);
      return 0;
    }
    default:
      return 0;
  }
}
