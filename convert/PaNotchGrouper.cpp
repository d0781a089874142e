/*
 * Replaces the two or three line and arc records that draw a notch with a single type 37 record.
 * Run makes three passes: it collects the parts of each drawing from the owner's store, computes a
 * mark for each complete drawing, then swaps the records for the mark. The sign of a drawing's
 * kind carries the result from the second pass to the third, negative meaning that a mark is
 * ready. No record is deleted before its drawing has a mark.
 */
#include "convert/PaNotchGrouper.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/GeomKernel.h"
#include "convert/PaFileStore.h"

namespace {
constexpr float kTouch = 0.01f;

float Distance(const FPoint& a, const FPoint& b) {
  float d = 0;
  CalcDistance(a, b, &d);
  return d;
}
bool Within(const FPoint& a, const FPoint& b) { return Distance(a, b) < kTouch; }
FPoint Mid(const FPoint& a, const FPoint& b) { return FPoint{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }
// Start and End hold for lines only: an arc keeps its centre, radius and start angle in these four
// values.
FPoint Start(const CPaNotchGrouper::CPart& p) { return FPoint{p.values[0], p.values[1]}; }
FPoint End(const CPaNotchGrouper::CPart& p) { return FPoint{p.values[2], p.values[3]}; }

// Here p is the outer end or the middle of the opening, and q the inner point; bytes 16 to 19 stay
// zero.
void PutMark(uint8_t* mark, FPoint p, FPoint q, int16_t kind, int16_t widthCode, float depth, float width) {
  std::memset(mark, 0, 32);
  PaPutF32(mark, p.x);
  PaPutF32(mark + 4, p.y);
  PaPutF32(mark + 8, q.x);
  PaPutF32(mark + 12, q.y);
  PaPutI16(mark + 20, kind);
  PaPutI16(mark + 22, widthCode);
  PaPutF32(mark + 24, depth);
  PaPutF32(mark + 28, width);
}
}  // namespace

bool CPaNotchGrouper::ComputeMark(CDrawing& d) {
  const int16_t kind = d.kind;
  if (kind == 10) {
    const bool firstIsLine = d.parts[0].kind == 2;
    const CPart& line = firstIsLine ? d.parts[0] : d.parts[1];
    const CPart& arc = firstIsLine ? d.parts[1] : d.parts[0];
    const FPoint centre{arc.values[0], arc.values[1]};
    const float d1 = Distance(Start(line), centre), d2 = Distance(End(line), centre);
    // The line end farther from the arc's centre becomes p. With ends 0.7 and 0.2 from the centre,
    // the depth is 0.5.
    const FPoint p = d1 < d2 ? End(line) : Start(line);
    const FPoint q = d1 < d2 ? Start(line) : End(line);
    const float scaled = 10 * arc.values[2];
    // A radius of 0.25 gives code 2; 0.5 gives 5, which falls back to 2. The range test comes
    // before the cast, because converting a float that an int cannot hold is undefined.
    int code = std::isfinite(scaled) && std::fabs(scaled) < 32767 ? static_cast<int>(std::trunc(scaled)) : 2;
    if (code > 3) code = 2;
    PutMark(d.mark, p, q, kind, static_cast<int16_t>(code), std::fabs(d1 - d2), 0);
    return true;
  }
  if (kind == 11) {
    // Either part may be the stem, so both roles and both stem ends are tried against the bar's
    // middle. A bar from (0, 0) to (1, 0) and a stem from (0.5, 0) to (0.5, 0.6) give depth 0.6
    // and width 1.
    for (int stemIndex : {1, 0}) {
      const CPart& stem = d.parts[stemIndex];
      const CPart& bar = d.parts[1 - stemIndex];
      const FPoint m = Mid(Start(bar), End(bar));
      for (bool startTouches : {true, false}) {
        const FPoint touching = startTouches ? Start(stem) : End(stem);
        if (!Within(touching, m)) continue;
        const FPoint other = startTouches ? End(stem) : Start(stem);
        const float depth = std::fabs(Distance(Start(stem), m) - Distance(End(stem), m));
        PutMark(d.mark, other, touching, kind, 0, depth, Distance(Start(bar), End(bar)));
        return true;
      }
    }
    return false;
  }
  if (kind == 12) {
    const CPart& a = d.parts[0];
    const CPart& b = d.parts[1];
    // Tries start-start, start-end, end-start and end-end for the shared tip. A tip at (0, 0) with
    // free ends (-0.3, 0.4) and (0.3, 0.4) gives depth 0.4 and width 0.6.
    for (int pairIndex = 0; pairIndex < 4; ++pairIndex) {
      const bool aStart = pairIndex < 2, bStart = pairIndex % 2 == 0;
      const FPoint ca = aStart ? Start(a) : End(a), cb = bStart ? Start(b) : End(b);
      if (!Within(ca, cb)) continue;
      const FPoint fa = aStart ? End(a) : Start(a), fb = bStart ? End(b) : Start(b);
      const FPoint p = Mid(fa, fb);
      PutMark(d.mark, p, ca, kind, 0, Distance(p, ca), Distance(fa, fb));
      return true;
    }
    return false;
  }
  if (kind == 13) {
    FPoint points[6];
    int ends[6] = {};
    int distinct = 0;
    for (int i = 0; i < 3; ++i) {
      for (const FPoint& e : {Start(d.parts[i]), End(d.parts[i])}) {
        int k = 0;
        while (k < distinct && !Within(e, points[k])) ++k;
        if (k == distinct) points[distinct++] = e;
        ++ends[k];
      }
    }
    std::vector<FPoint> free, corners;
    for (int k = 0; k < distinct; ++k) {
      if (ends[k] == 1) free.push_back(points[k]);
      if (ends[k] == 2) corners.push_back(points[k]);
    }
    // An open three-sided shape has two points used once and two used twice; a closed triangle has
    // three used twice and gives no mark.
    if (free.size() != 2 || corners.size() != 2) return false;
    const FPoint p = Mid(free[0], free[1]), q = Mid(corners[0], corners[1]);
    PutMark(d.mark, p, q, kind, 0, Distance(p, q), Distance(free[0], free[1]));
    return true;
  }
  return false;
}

void CPaNotchGrouper::Run(int unused) {
  (void)unused;
  CPaFileStore& store = *m_owner;
  m_entries.clear();
  const int count = store.GetRecordCount();
  m_entries.reserve(static_cast<size_t>(count > 0 ? count : 0));
  std::vector<uint8_t> data(kPaDataBufferBytes), companion(kPaCompanionBufferBytes);
  uint8_t entry[kPaEntrySize];

  for (int i = 1; i <= count; ++i) {
    int n = i;
    int16_t block, offset, length;
    if (store.AccessIndexEntry(1, entry, &n, &block, &offset, &length) != 0) continue;
    const int16_t kind = PaGetI16(entry + kPaEntryType);
    const int16_t lineKind = PaGetI16(entry + kPaEntryLineKind);
    if ((kind != 2 && kind != 3) || lineKind < 10 || lineKind > 13) continue;
    // Entries that the record access would refuse are no part of any drawing.
    if (length < 0 || offset < 0 || offset > kPaBlockSize || block < 0) continue;
    PaPutI16(companion.data(), PaGetI16(entry + kPaEntryCount));
    if (store.AccessRecordData(1, &block, &offset, &length, kind, data, companion) != 0) continue;
    const int16_t word = PaGetI16(entry + kPaEntryNotch), piece = PaGetI16(entry + kPaEntryPiece);
    CDrawing* d = nullptr;
    for (CDrawing& e : m_entries) {
      // Kinds are still positive throughout this pass. The piece is compared too, so equal drawing
      // words in different garment pieces stay apart.
      if (e.kind == lineKind && e.drawing == word && e.piece == piece) {
        d = &e;
        break;
      }
    }
    if (d == nullptr) {
      d = &m_entries.emplace_back();
      d->kind = lineKind;
      d->drawing = word;
      d->piece = piece;
    }
    // Records beyond the drawing's full number are not collected and so stay in the store.
    if (d->partCount >= (lineKind == 13 ? 3 : 2)) continue;
    CPart& part = d->parts[d->partCount++];
    part.record = static_cast<int16_t>(i);
    part.kind = kind;
    for (int v = 0; v < 5; ++v) part.values[v] = PaGetF32(data.data() + 4 * v);
  }

  for (CDrawing& d : m_entries) {
    if (d.partCount != (d.kind == 13 ? 3 : 2)) continue;
    if (ComputeMark(d)) d.kind = static_cast<int16_t>(-d.kind);
  }

  for (CDrawing& d : m_entries) {
    if (d.kind >= 0) continue;
    // The first part's entry supplies the mark's attributes, and is read before the deletion
    // negates its type.
    if (store.ReadRecord(d.parts[0].record, entry, data, companion) != 0) continue;
    for (int p = 0; p < d.partCount; ++p) store.DeleteRecord(d.parts[p].record);
    std::memcpy(data.data(), d.mark, 32);
    int added = 0;
    store.AddRecord(37, entry, data, companion, &added);
    // A mark the store refuses (no extent) would lose the notch: its lines come back.
    if (added == 0) {
      for (int p = 0; p < d.partCount; ++p) store.RestoreRecord(d.parts[p].record);
    }
  }
}
