// Execute steps that branch on a dialog's parameter record, and those that write a
// record for the dialog that follows. A missing record reads as zeros and, but for
// 12901, takes the alternative step.
#include "control/ParamBranches.h"

#include <cmath>
#include <cstring>

#include "base/BoundBox.h"
#include "base/ElementId.h"
#include "base/Folders.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/SmoothCurve.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "formula/CurveSet.h"
#include "base/ParFile.h"
#include "formula/StepStack.h"
#include "geometry/GeometryEngine.h"

namespace {

namespace R = branch_record;

// The exit word value that counts as accepted. Any other value sends a row with an exit word to
// the alternative step and makes ReadLibraryCurve report a cancelled dialog.
constexpr int16_t kAnswerOk = 7;
constexpr int16_t kRubberBandCurve = 5;  // the rubber band that drags a stored curve
constexpr uint16_t kFlagCtrl = 1;
constexpr uint16_t kFlagShift = 2;

StepAnswer Next() { return {StepNext::kNext, 0}; }
StepAnswer Alt() { return {StepNext::kAlt, 0}; }
StepAnswer Go(int16_t step) { return {StepNext::kStep, step}; }
StepAnswer Unchanged() { return {StepNext::kUnchanged, 0}; }

// By code: the record length and the exit word's position (-1: not tested).
struct BranchRow {
  uint16_t code;
  // Read and Write pass the length on as a 16-bit value, so a row must stay below 32768 bytes; the
  // longest here is 25118.
  int32_t size;
  // Where a row has an exit word it is the last word of the record, so its position is the size
  // less 2, as in 418 and 416.
  int32_t exitAt;
};
constexpr BranchRow kRows[] = {
    {R::kLengthModification, 328, -1},  {R::kZoomAndShrink, 108, -1}, {R::kSymbolPlace, 458, -1},   {R::kPleat, 418, 416}, {R::kDart, 310, 308},
    {R::kSplit, 1308, -1}, {R::kPartAttribute, 25118, -1}, {R::kDartDrawnLegs, 310, 308}, {R::kDartVariant, 310, 308}, {R::kSplitByValues, 792, -1},
    {R::kSeamCorner, 86, -1},   {R::kPartAttributeInfo, 25118, -1}, {R::kPartsPastePlaced, 280, -1},  {R::kSymmetryReference, 8, 6},     {R::kPointByValues, 774, -1},
    {R::kAlignment, 10, -1},   {R::kZoomShrinkPass, 108, -1},
};

const BranchRow* FindRow(uint16_t code) {
  for (const BranchRow& r : kRows)
    if (r.code == code) return &r;
  return nullptr;
}

// The choices of a row whose record was read and accepted.
StepAnswer Choose(uint16_t action, int16_t sub, const CParRecord& r, int sixthComponents) {
  // The leading words sit at bytes 0, 2 and 4. A position past the record's end reads as 0, so a
  // missing choice and a zero choice look alike here.
  const int16_t w0 = r.Word(0), w1 = r.Word(2), w2 = r.Word(4);
  switch (action) {
    case R::kLengthModification: return Next();
    case R::kZoomAndShrink: return w0 == 4 ? Go(3) : Next();
    case R::kPleat: return w0 == 2 ? Go(5) : Go(4);
    case R::kDart:
      // The first sub-action decides on word 1 and any later one on word 2, so one record serves
      // two branches of the same command.
      if (sub == 1) return w1 == 1 ? Go(2) : Go(3);
      return w2 == 1 ? Go(5) : Go(6);
    case R::kSplit:
      // Word 0 equal to 1 settles the step for every sub-action. Otherwise sub-action 1 picks its
      // step from word 1, and a later one depends on the sixth reference: exactly one component
      // takes the alternative step, none or several go on.
      if (w0 == 1) return Go(2);
      if (sub == 1) return w1 == 6 ? Go(7) : Go(4);
      if (w1 == 6) return Unchanged();
      return sixthComponents == 1 ? Alt() : Next();
    case R::kPartAttribute:
    case R::kPartAttributeInfo:
      switch (r.Word(34)) {
        case 0: return Go(3);
        case 5: return Go(4);
        case 6: return Go(6);
        default: return Next();
      }
    // Word 1 is tested first and wins: step 3 is reached only when word 1 is not 1 and word 2 is.
    case R::kDartDrawnLegs: return w1 == 1 ? Go(4) : w2 == 1 ? Go(3) : Go(4);
    case R::kDartVariant:
      // A nonzero word at byte 284 overrides word 1 here, but only for sub-action 1; later
      // sub-actions do not look at it.
      if (sub == 1) return r.Word(284) != 0 ? Go(2) : w1 == 1 ? Go(3) : Go(4);
      return w1 == 1 ? Go(7) : w2 == 1 ? Go(6) : Go(7);
    case R::kSplitByValues: return w0 == 1 ? Next() : w0 == 6 ? Go(6) : Alt();
    case R::kSeamCorner: return w0 == 12 ? Next() : Alt();
    case R::kPartsPastePlaced: return w1 == 0 ? Next() : Go(3);
    case R::kSymmetryReference:
      // A nonzero word 1 leads to step 2 whatever word 0 holds; word 0 only separates step 4 from
      // step 3 when word 1 is zero.
      if (w0 == 0) return w1 == 0 ? Go(4) : Go(2);
      return w1 == 0 ? Go(3) : Go(2);
    case R::kPointByValues: return w1 == 0 ? Go(2) : w1 == 1 ? Go(5) : Go(3);
    case R::kAlignment: {
      // The two ints fill bytes 2 to 9 of the ten-byte record. Both zero gives step 2, only the
      // first set 5, only the second set 3, and both set 7.
      const int32_t a = r.Int(2), b = r.Int(6);
      if (b == 0) return a == 0 ? Go(2) : Go(5);
      return a == 0 ? Go(3) : Go(7);
    }
    case R::kZoomShrinkPass: return r.Word(42) == 0 ? Next() : Go(3);
    default: return Next();
  }
}

// Whether `n` bytes at `o` lie inside `size` (an offset near the top of size_t
// does not wrap round into the record).
bool Fits(size_t o, size_t n, size_t size) { return o <= size && size - o >= n; }

}  // namespace

// ---- the record

std::string CParRecord::PathOf(int32_t fileNumber) {
  char path[kPathBufferSize] = {};
  const std::string name = "$$" + std::to_string(fileNumber);
  BuildFilePath(name.c_str(), g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

bool CParRecord::Read(int32_t fileNumber) {
  int32_t leading = 0;
  // The mode argument is -1 to read and 0 to write. The leading int is read into a local and
  // dropped, so a record that is read and written back gets whatever leading value Write is given,
  // 0 by default.
  const int16_t rc = ReadWriteParFile(-1, PathOf(fileNumber).c_str(), &leading, 1, m_bytes.data(),
                                      static_cast<int16_t>(m_bytes.size()), 1, nullptr, 0);
  // Only a return of 1 counts as missing. Clearing the bytes then keeps values set earlier in the
  // same object from passing for the file's.
  if (rc == 1) std::fill(m_bytes.begin(), m_bytes.end(), uint8_t{0});
  return rc != 1;
}

bool CParRecord::Write(int32_t fileNumber, int32_t leadingInt) const {
  int32_t leading = leadingInt;
  // The file call takes a writable buffer because it also reads, so a const record hands it a
  // copy.
  std::vector<uint8_t> copy = m_bytes;
  return ReadWriteParFile(0, PathOf(fileNumber).c_str(), &leading, 1, copy.data(),
                          static_cast<int16_t>(copy.size()), 1, nullptr, 0) == 0;
}

int16_t CParRecord::Word(size_t o) const {
  if (!Fits(o, 2, m_bytes.size())) return 0;
  // The low byte comes first, and the cast restores the sign: bytes FF FF make 65535, which
  // becomes -1.
  return static_cast<int16_t>(m_bytes[o] | (m_bytes[o + 1] << 8));
}

int32_t CParRecord::Int(size_t o) const {
  if (!Fits(o, 4, m_bytes.size())) return 0;
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | m_bytes[o + static_cast<size_t>(i)];
  return static_cast<int32_t>(v);
}

float CParRecord::Float(size_t o) const {
  // The bit pattern goes through Int, so the byte order and the range check are the same, and an
  // offset outside the record gives 0.0.
  const int32_t bits = Int(o);
  float f = 0;
  std::memcpy(&f, &bits, 4);
  return f;
}

void CParRecord::SetWord(size_t o, int16_t value) {
  if (!Fits(o, 2, m_bytes.size())) return;
  m_bytes[o] = static_cast<uint8_t>(value & 0xFF);
  m_bytes[o + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

void CParRecord::SetInt(size_t o, int32_t value) {
  if (!Fits(o, 4, m_bytes.size())) return;
  const auto u = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) m_bytes[o + i] = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
}

void CParRecord::SetFloat(size_t o, float value) {
  int32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  SetInt(o, bits);
}

// ---- pure rules

int32_t BranchRecordSize(uint16_t action) {
  const BranchRow* row = FindRow(action);
  return row != nullptr ? row->size : 0;
}

// The order of the tests matters. A code without a row goes on, a missing record takes the
// alternative step before its zeros can be read as choices, and the exit word is tested before any
// choice. A missing 12901 record reaches Choose with word 1 zero and so leads to step 2.
StepAnswer BranchOnRecord(uint16_t action, int16_t sub, const CParRecord& record, bool present,
                          int sixthComponents) {
  const BranchRow* row = FindRow(action);
  if (row == nullptr) return Next();
  // 12901's zeros are a choice of their own.
  if (!present && action != R::kPointByValues) return Alt();
  if (row->exitAt >= 0 && record.Word(static_cast<size_t>(row->exitAt)) != kAnswerOk) return Alt();
  return Choose(action, sub, record, sixthComponents);
}

StepAnswer BranchOnSymbolRecord(const CParRecord& record, int symbolFlag) {
  // A flag of -1 counts as clear, like 0. With word 1 equal to 1, a flag of 1 leads to step 6,
  // while 0 or -1 leads to step 5.
  const bool set = symbolFlag > 0;
  if (record.Word(0) == 2) return Go(5);
  switch (record.Word(2)) {
    case 0: return set ? Go(3) : Go(2);
    case 1: return set ? Go(6) : Go(5);
    case 2: return set ? Go(10) : Go(8);
    default: return Unchanged();
  }
}

// For pass n the count goes to byte 44, the pass's own component count to 44 + 2n, its choice to
// 54 + 2n and its two values to 62 + 4n and 82 + 4n. Since n starts at 1, the four tables begin at
// bytes 46, 56, 66 and 86 and do not overlap with five passes.
bool FillPassRecord(CParRecord& record, int passes, int collected) {
  // Five pass slots: the last float of the second table ends at byte 106, before the
  // exit word. Tested before anything is filled.
  constexpr int kSlots = 5;
  if (passes < 1 || passes > kSlots) return false;
  const auto n = static_cast<size_t>(passes);
  int earlier = 0;
  // The collected total covers all passes, so the counts of the earlier ones are taken off. With 5
  // and 4 stored and 12 collected, pass 3 gets 3.
  for (size_t i = 1; i < n; ++i) earlier += record.Word(44 + 2 * i);
  record.SetWord(44, static_cast<int16_t>(passes));
  record.SetWord(44 + 2 * n, static_cast<int16_t>(collected - earlier));
  const int16_t choice = record.Word(0);
  record.SetWord(54 + 2 * n, choice);
  // The dialog's two value tables hold five values each; another choice has none.
  const bool known = choice >= 0 && choice < kSlots;
  const auto c = static_cast<size_t>(known ? choice : 0);
  // Choice 2 in pass 3 copies the float at byte 10 to byte 74, and the next line copies the one at
  // byte 30 to byte 94.
  record.SetFloat(62 + 4 * n, known ? record.Float(2 + 4 * c) : 0.0f);
  record.SetFloat(82 + 4 * n, known ? record.Float(22 + 4 * c) : 0.0f);
  return true;
}

// The anchor lies one unit from the entry's position, on a side chosen by type: type 3 at (10, 4)
// gives (11, 4). On false the output is left untouched.
bool SpecialAnchor(const SpecialTextEntry& e, FPoint* anchor) {
  float x = e.x, y = e.y;
  switch (e.type) {
    case 1: case 7: case 8: x -= 1; break;
    case 2: y += 1; break;
    case 3: case 4: case 5: x += 1; break;
    case 6: y -= 1; break;
    default: return false;
  }
  *anchor = FPoint{x, y};
  return true;
}

int NearestSpecialEntry(std::span<const SpecialTextEntry> entries, FPoint p) {
  // A candidate's sum is at most 5, so the first entry within reach beats this starting value.
  float best = 10.0f;
  int chosen = -1;
  for (size_t i = 0; i < entries.size(); ++i) {
    FPoint a;
    // An entry of an unknown type has no anchor of its own: it is passed over.
    if (!SpecialAnchor(entries[i], &a)) continue;
    const float dx = std::fabs(a.x - p.x), dy = std::fabs(a.y - p.y);
    // The strict comparison lets the earlier entry keep a tie, and its negated form also drops a
    // sum that is not a number. Offsets of (2, 2) sum to 4 and lose to (2.5, 0).
    if (dx > 2.5f || dy > 2.5f || !(dx + dy < best)) continue;
    best = dx + dy;
    chosen = static_cast<int>(i);
  }
  return chosen;
}

// ---- the steps

StepAnswer CRecordBranchSteps::RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) {
  // Codes with work of their own leave before the table is consulted. 16085 is split: sub-action 1
  // branches on its own record below, and the others record a pass.
  switch (action) {
    case R::kSymbolPlace: return Step11109(sub);
    case R::kFlipDragged: return Step13003(c, sub);
    case R::kMovePointInfo: return Step14302(c, refs);
    case R::kNearestSpecialText: return Step14820(c, refs);
    case R::kZoomShrinkPass:
      if (sub != 1) return Step16085(c, sub);
      break;
    default: break;
  }
  const int32_t size = BranchRecordSize(action);
  if (size == 0) return Next();
  CParRecord record(static_cast<size_t>(size));
  const bool present = record.Read(action);
  // A non-null reference array must hold at least six entries, because the sixth is counted for
  // every table code although only 11227 uses the result.
  const int sixth = refs != nullptr ? CGeometryEngine::GetComponentCount(refs[5]) : 0;
  StepAnswer answer = BranchOnRecord(action, sub, record, present, sixth);
  // Step 3 is the answer when the record's word at byte 42 is nonzero. The picks and the two
  // collections that Step16085 builds from them are emptied then; with any other answer they are
  // kept.
  if (action == R::kZoomShrinkPass && answer.next == StepNext::kStep) {
    if (CCommandScript* s = c.GetCurrentScript())
      for (int i : {3, 4, 7, 8}) s->m_pickedFirst[i] = CGeoRef{};
  }
  return answer;
}

StepAnswer CRecordBranchSteps::Step11109(int16_t sub) {
  if (sub != 1) return Unchanged();
  CParRecord record(458);
  if (!record.Read(R::kSymbolPlace)) return Alt();
  // Word 0 is the library switch, read as 16 bits as the text step reads it.
  char name[81] = {};
  // The name takes 80 bytes from byte 200, and the extra zero byte in the buffer ends it even when
  // all 80 are used.
  std::memcpy(name, record.Bytes().data() + 200, 80);
  const int flag = m_port != nullptr ? m_port->SymbolFlag(name, record.Word(0) != 0) : -1;
  return BranchOnSymbolRecord(record, flag);
}

StepAnswer CRecordBranchSteps::Step13003(CDesignController& c, int16_t sub) {
  if (sub == 1) {
    // Sub-action 1 resets both flip switches, so the toggles of sub-action 2 start from zero.
    CParRecord zeros(10);
    zeros.Write(R::kFlipDragged);
    return Go(3);
  }
  if (sub != 2) return Unchanged();
  CCommandScript* script = c.GetCurrentScript();
  if (script == nullptr) return Go(3);
  // The old feedback is erased before anything is drawn, and the point returned is where the flip
  // axis starts.
  const FPoint p = m_port != nullptr ? m_port->EraseFeedback(c) : FPoint{};
  CParRecord record(10);
  record.Read(R::kFlipDragged);
  const uint16_t flags = script->m_pickedFirst[3].GetFlags();
  FPoint b = p;
  bool flip = true;
  // Shift is tested first and wins when both keys are held. It gives an axis along y and toggles
  // word 0; Ctrl gives one along x and toggles word 1. One minus the word swaps 0 and 1, and a
  // missing file reads as 0.
  if ((flags & kFlagShift) != 0) {
    b.y += 1;
    record.SetWord(0, static_cast<int16_t>(1 - record.Word(0)));
  } else if ((flags & kFlagCtrl) != 0) {
    b.x += 1;
    record.SetWord(2, static_cast<int16_t>(1 - record.Word(2)));
  } else {
    // Without a modifier there is no axis: the shape is drawn back as it was.
    flip = false;
  }
  if (m_port != nullptr) m_port->DrawFeedback(c, flip, p, b);
  record.Write(R::kFlipDragged);
  return Go(3);
}

StepAnswer CRecordBranchSteps::Step14302(CDesignController& c, CGeoRef* refs) {
  if (refs == nullptr) return Alt();
  const int n = CGeometryEngine::GetComponentCount(refs[0]);
  if (n - 2 < 1) return Alt();
  int32_t point = 0, entry = -1;
  // The last two components are not examined: with five, only 1 to 3 are. The loop stops at the
  // first numbered point.
  for (int i = 1; i <= n - 2; ++i) {
    const CGeoRef part = g_geometry.GetComponents(refs[0], static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    CPatternData* pattern = nullptr;
    int32_t element = 0;
    // A picked element's tag is its element id, which has a piece part; a numbered
    // point's is its number.
    const int32_t number = g_geometry.GetTagPoint(part, &pattern, &element);
    if (number > 0 && GetElementIdPiece(number) == 0) {
      point = number;
      entry = m_port != nullptr ? m_port->FindGradePoint(c, number) : -1;
      break;
    }
  }
  if (point <= 0) return Alt();
  CParRecord record(20);
  record.SetInt(8, point);
  // The entry may be -1 when the point has no grading rule or there is no port; the record is
  // still written and the script goes on.
  record.SetInt(12, entry);
  float length = 20.0f;
  int32_t bits = 0;
  // The leading block holds one int, so the float travels in it as its bit pattern, not as a
  // converted number.
  std::memcpy(&bits, &length, 4);
  record.Write(R::kMovePointInfo, bits);
  return Next();
}

StepAnswer CRecordBranchSteps::Step14820(CDesignController& c, CGeoRef* refs) {
  FPoint p;
  if (refs != nullptr && CGeometryEngine::GetComponentCount(refs[0]) > 0) {
    CExpansion x;
    g_geometry.Expand(g_geometry.GetComponents(refs[0], 1, 1), x);
    if (x.points != nullptr) p = FPoint{x.points[0], x.points[1]};
  }
  const std::vector<SpecialTextEntry> entries = m_port != nullptr ? m_port->SpecialTexts(c) : std::vector<SpecialTextEntry>{};
  const int chosen = NearestSpecialEntry(entries, p);
  std::vector<uint8_t> texts(160, 0);
  int32_t number = 0;
  if (chosen >= 0) {
    const SpecialTextEntry& e = entries[static_cast<size_t>(chosen)];
    // The two 80-byte texts lie side by side, so one copy fills both records of the file.
    std::memcpy(texts.data(), e.texts, 160);
    number = e.number;
  }
  // The number is stored as two words, low half first: 70000 becomes 4464 and 1.
  int16_t halves[2] = {static_cast<int16_t>(number & 0xFFFF), static_cast<int16_t>((number >> 16) & 0xFFFF)};
  // The file is written even when no entry was near, with empty texts and number 0, so the texts
  // of an earlier pick do not remain.
  ReadWriteParFile(0, CParRecord::PathOf(14820).c_str(), nullptr, 0, texts.data(), 80, 2, halves, 2);
  return number > 0 ? Next() : Alt();
}

StepAnswer CRecordBranchSteps::Step16085(CDesignController& c, int16_t /*sub*/) {
  CParRecord record(108);
  // The passes are kept in the file numbered 16091, apart from the 16085 record that sub-action 1
  // branches on.
  if (!record.Read(16091)) return Alt();
  CCommandScript* s = c.GetCurrentScript();
  if (s == nullptr) return Alt();
  CGeoRef* picked = s->m_pickedFirst;
  // The new picks in slots 3 and 4 join the collections in 7 and 8. This has to come before those
  // slots are emptied below, or the picks would be lost.
  picked[7] = g_geometry.MakeComposite(picked[7], &picked[3], 1);
  picked[8] = g_geometry.MakeComposite(picked[8], &picked[4], 1);
  g_stepStack.UpdateStepRecords(&c, picked[7], 3);
  g_stepStack.UpdateStepRecords(&c, picked[8], 4);
  picked[3] = CGeoRef{};
  picked[4] = CGeoRef{};
  const int n = CGeometryEngine::GetComponentCount(picked[8]);
  // The component count of slot 8 serves as the pass number. Outside 1 to 5 the file stays as it
  // was.
  if (FillPassRecord(record, n, CGeometryEngine::GetComponentCount(picked[7]))) record.Write(16091);
  picked[5] = CGeoRef{};
  g_stepStack.UpdateStepRecords(&c, picked[5], 5);
  // The fifth pass is still recorded above; the alternative step then ends the repetition, as the
  // record has no sixth slot.
  return n >= 5 ? Alt() : Next();
}

// ---- curve library placement

std::string LibraryLengthText(float centimetres) {
  char label[128] = {};
  g_textTable.Query(1, 10041, label);
  char length[kLengthTextSize] = {};
  g_unitSetting.FormatDisplayLength(&centimetres, length);
  return std::string("[") + label + ":" + length + "]";
}

namespace {

// The curve file the library dialog's record names, read into the set; false when
// the record is missing or the dialog was cancelled. An unreadable curve file leaves
// the set empty (nothing is placed then): the steps do not test it.
bool ReadLibraryCurve(int32_t fileNumber, int type, CCurveSet& set) {
  // The record is a 256-byte file name followed by the exit word.
  CParRecord record(258);
  if (!record.Read(fileNumber) || record.Word(256) != kAnswerOk) return false;
  char name[257] = {};
  std::memcpy(name, record.Bytes().data(), 256);
  set.ReadCurveFile(name, type);
  return true;
}

}  // namespace

std::vector<FPoint> PlaceAtReference(const CCurveFamily& family, FPoint at) {
  // Halving rounds down, so five curves give index 2 and so do four.
  const size_t middle = static_cast<size_t>(family.count / 2);
  if (family.count < 1 || family.points < 2 || middle >= family.curves.size()) return {};
  std::vector<FPoint> points = family.curves[middle];
  if (points.size() < static_cast<size_t>(family.points)) return {};
  // The curve is cut to its point count and given one more cell, which the last line fills. The
  // caller therefore passes the size less one as the number of points.
  points.resize(static_cast<size_t>(family.points) + 1);
  const float dx = at.x - family.reference.x, dy = at.y - family.reference.y;
  for (size_t i = 0; i < static_cast<size_t>(family.points); ++i) points[i] = {points[i].x + dx, points[i].y + dy};
  points.back() = FPoint{};  // a whole curve
  return points;
}

StepAnswer CCurveLibrarySteps::Board(CDesignController& c, int16_t sub) {
  CCommandScript* s = c.GetCurrentScript();
  if (s == nullptr || m_port == nullptr) return Next();
  if (sub == 2) {
    CCurveSet set;
    if (!ReadLibraryCurve(10606, kCurveFileCrb, set)) return Alt();
    const FPoint at = m_port->ViewCentre(c);
    const std::vector<FPoint> placed = PlaceAtReference(set.Stored(), at);
    // An empty family ends here with the stored shape and the cursor unchanged.
    if (placed.empty()) return Next();
    s->SetShape(kGeomSmoothCurve, static_cast<int16_t>(placed.size() - 1), placed.data());
    m_port->MoveCursorTo(c, at);
    m_port->DrawStoredCurve(c, false);
    return Next();
  }
  if (sub == 3) {
    m_port->DrawStoredCurve(c, true);
    return Next();
  }
  // Sub-action 4: the rubber band starts at the centre of the stored curve's box.
  int16_t kind = 0, count = 0;
  FPoint* stored = nullptr;
  // A return of 0 means the copy succeeded. The buffer belongs to this method and is released
  // below whether or not a band was started.
  if (s->CopyStoredCurve(0, &kind, &count, &stored) == 0 && count > 0) {
    CBoundBox box;
    UpdatePointBounds(2, stored, count, &box);
    FPoint centre;
    box.GetCenter(&centre);
    m_port->StartRubberBand(c, centre, kRubberBandCurve);
    m_port->MoveCursorTo(c, centre);
  }
  FreeMem(stored);
  return Next();
}

StepAnswer CCurveLibrarySteps::RunStep(CDesignController& c, uint16_t action, int16_t sub, CGeoRef* refs) {
  if (action == 10606) {
    if (sub >= 2 && sub <= 4) return Board(c, sub);
    if (sub != 1 && sub != 5) return Unchanged();
    const bool show = sub == 1;
    // The bar is touched only when its state differs, which spares the frame a needless layout.
    if (m_port != nullptr && m_port->LibraryToolBarVisible() != show) m_port->SetLibraryToolBarVisible(show);
    return Next();
  }
  if (action != 10605) return Unchanged();
  CCurveSet set;
  if (!ReadLibraryCurve(10605, kCurveFileCrv, set)) return Alt();
  FPoint ends[2];
  for (int i = 0; i < 2; ++i) {
    if (refs == nullptr) return Alt();
    // Components 1 and 2 of the second reference must both be points; anything else takes the
    // alternative step before the curve is fitted.
    const CGeoRef part = g_geometry.GetComponents(refs[1], static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 1));
    if (part.GetKind() != kGeomPoint) return Alt();
    CExpansion x;
    g_geometry.Expand(part, x);
    ends[i] = x.First();
  }
  set.FitToPoints(ends[0], ends[1]);
  const CCurveFamily& fitted = set.Fitted();
  float length = 0;
  if (fitted.count > 0 && static_cast<size_t>(fitted.count / 2) < fitted.curves.size()) {
    const std::vector<FPoint>& curve = fitted.curves[static_cast<size_t>(fitted.count / 2)];
    int n = fitted.points;
    // The length stays 0 when the fit gave no usable middle curve, and the status line then shows
    // that zero.
    if (n > 0 && static_cast<size_t>(n) <= curve.size()) CalcSmoothCurveLength(curve.data(), &n, &length);
  }
  if (m_port != nullptr) m_port->ShowStatus(LibraryLengthText(length).c_str());
  return Next();
}
