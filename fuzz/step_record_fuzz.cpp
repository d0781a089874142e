// libFuzzer entry for the parameter records that execute steps read: the first byte
// picks the record (a branch code's record, the symbol-per-size record, the repeated
// passes' record, the seam allowance's corner record, the special-element text table
// or a curve board placed at a point), the second the sub-action, the rest is the
// record's bytes (cut or padded with zeros to its size). Every branch names NEXT,
// ALT, unchanged or a step inside the scripts' range; a pass record keeps its size
// and exit word; a corner table never holds more than its room; a chosen special
// element lies within range; a placed board curve has the family's point count.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/ByteSpan.h"
#include "control/ParamBranches.h"
#include "formula/CurveSet.h"
#include "control/StepConstructions.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "step_record_fuzz: %s\n", what);
  std::abort();
}

constexpr uint16_t kBranchCodes[] = {10808, 10824, 11201, 11206, 11227, 11233, 11248, 11250, 11251,
                                     11803, 12207, 12703, 12806, 12901, 14301, 16085};
constexpr size_t kCodes = sizeof(kBranchCodes) / sizeof(kBranchCodes[0]);
// Choices past the codes: the symbol record, the pass record, corner records, the
// special-element table, and a curve board placed at a point (added last, so that
// the stored inputs keep their choice).
constexpr size_t kChoices = kCodes + 5;

CParRecord RecordOf(size_t size, const uint8_t* data, size_t n) {
  CParRecord r(size);
  std::memcpy(r.Bytes().data(), data, n < size ? n : size);
  return r;
}

void CheckAnswer(StepAnswer a) {
  if (a.next == StepNext::kStep && (a.step < 2 || a.step > 10)) Fault("a branch to a step no table names");
  if (a.next == StepNext::kEnd || a.next == StepNext::kTool) Fault("a branch the record steps never take");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t choice = data[0] % kChoices;
  const auto sub = static_cast<int16_t>(data[1] % 4);
  const uint8_t* bytes = data + 2;
  const size_t n = size - 2;
  if (choice < kCodes) {
    const uint16_t code = kBranchCodes[choice];
    const CParRecord r = RecordOf(static_cast<size_t>(BranchRecordSize(code)), bytes, n);
    for (const bool present : {true, false}) CheckAnswer(BranchOnRecord(code, sub, r, present, data[1] % 3));
    return 0;
  }
  switch (choice - kCodes) {
    case 0: {
      const CParRecord r = RecordOf(458, bytes, n);
      for (const int flag : {-1, 0, 1}) CheckAnswer(BranchOnSymbolRecord(r, flag));
      return 0;
    }
    case 1: {
      CParRecord r = RecordOf(108, bytes, n);
      const int16_t exitWord = r.Word(106);
      const int passes = static_cast<int8_t>(data[1]);
      const bool filled = FillPassRecord(r, passes, passes * 3);
      if (r.Bytes().size() != 108 || r.Word(106) != exitWord) Fault("a pass record grew or lost its exit word");
      if (filled != (passes >= 1 && passes <= 5)) Fault("a pass record filled outside its slots");
      return 0;
    }
    case 2: {
      // One corner record per 86 bytes, each on the side and element its first bytes say.
      CornerTables tables;
      for (size_t at = 0; at < n; at += 86) {
        const CParRecord r = RecordOf(86, bytes + at, n - at);
        const int side = r.Bytes()[84] % 3;
        SetCornerEntry(tables, side, r.Bytes()[85] | (static_cast<int>(at / 86) << 8), r, 1);
      }
      for (const auto& table : tables.side)
        if (table.size() > CornerTables::kRoom) Fault("a corner table past its room");
      return 0;
    }
    case 4: {
      // A curve board read from the bytes and placed with its reference point on a
      // point: the reference curve's points and its trim cell, or nothing.
      CCurveSet set;
      CByteReader reader(bytes, n);
      if (set.ParseCurveFile(reader, kCurveFileCrb) != 0) return 0;
      const CCurveFamily& f = set.Stored();
      const FPoint at{static_cast<float>(data[1]), -1.0f};
      const std::vector<FPoint> placed = PlaceAtReference(f, at);
      if (!placed.empty() && placed.size() != static_cast<size_t>(f.points) + 1) Fault("a placed curve of another size");
      if (!placed.empty() && !(placed.back() == FPoint{})) Fault("a placed curve kept a trim");
      return 0;
    }
    default: {
      // The special-element table: 12 bytes of number, type and point per entry.
      std::vector<SpecialTextEntry> entries;
      for (size_t at = 0; at + 14 <= n; at += 14) {
        SpecialTextEntry e;
        std::memcpy(&e.number, bytes + at, 4);
        std::memcpy(&e.type, bytes + at + 4, 2);
        std::memcpy(&e.x, bytes + at + 6, 4);
        std::memcpy(&e.y, bytes + at + 10, 4);
        entries.push_back(e);
      }
      const FPoint p{static_cast<float>(data[1] % 8), 1.0f};
      const int chosen = NearestSpecialEntry(entries, p);
      if (chosen >= static_cast<int>(entries.size())) Fault("a chosen entry past the table");
      if (chosen >= 0) {
        FPoint a;
        if (!SpecialAnchor(entries[static_cast<size_t>(chosen)], &a)) Fault("an entry without an anchor chosen");
        if (!(a.x - p.x <= 2.5f && p.x - a.x <= 2.5f && a.y - p.y <= 2.5f && p.y - a.y <= 2.5f))
          Fault("a chosen entry out of range");
      }
      return 0;
    }
  }
}
