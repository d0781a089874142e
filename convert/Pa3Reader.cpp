/*
 * Builds a pattern from a .pa3 file and adds value columns and a size table from the .pxy and .siz
 * files beside it. Read drives the work: the file pair is opened first because it supplies the
 * size names, BuildPieces makes a piece for each named size slot and fills it, and the grading
 * rules and tables follow. Those later steps use the m_slotPieces, m_sizeCount and m_longestName
 * that BuildPieces leaves behind, so their order matters. A step that fails ends in Fail, which
 * records the error and empties the pattern.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/ElementKinds.h"
#include "base/FileBytes.h"
#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "convert/Pa3File.h"
#include "convert/PaInfoBlock.h"
#include "convert/PaOutline.h"
#include "convert/PaPieceBuild.h"
#include "convert/PaReader.h"
#include "convert/PaText.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"

namespace {

constexpr int16_t kGrainLineKind = 4;
// Line kinds 10 to 13 mark the parts of a drawn notch. Taking 9 off gives the shape number stored
// in the mark record, so kind 10 is shape 1 and kind 13 is shape 4.
constexpr int16_t kFirstNotchKind = 10;
constexpr int16_t kLastNotchKind = 13;
constexpr size_t kMaxPa3Text = 128;
constexpr size_t kMaxRuleText = 79;
// A tenth of a millimetre: line ends closer than this on both axes count as joined.
constexpr float kJoinTolerance = 0.01f;
constexpr float kMarkVectorLength = 2.0f;
constexpr int kSizeNameBytes = 20;
constexpr float kVariableZero = 0.001f;

// A field beyond the end of the block gives zero, so a short or empty attribute block reads as one
// with no line kind, notch number or style.
int16_t AttrI16(const std::vector<uint8_t>& a, size_t at) {
  return at + 2 <= a.size() ? RecI16(a.data(), at) : int16_t{0};
}
float AttrF32(const std::vector<uint8_t>& a, size_t at) { return at + 4 <= a.size() ? RecF32(a.data(), at) : 0.0f; }

// Gives the words as bytes in memory order, because text and mark data mix 16-bit and 32-bit
// fields at byte offsets: byte 28 is the start of word 7.
std::vector<uint8_t> WordBytes(const CPa3Element& e) {
  std::vector<uint8_t> b(e.words.size() * 4);
  if (!b.empty()) std::memcpy(b.data(), e.words.data(), b.size());
  return b;
}

bool Coincide(float ax, float ay, float bx, float by) {
  return std::fabs(ax - bx) < kJoinTolerance && std::fabs(ay - by) < kJoinTolerance;
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains `from` cannot loop
  // without end.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// Cuts from the last comma, closing bracket included, and puts the bracket back: "f(a,b,c)"
// becomes "f(a,b)". Text without a comma comes back unchanged.
std::string DropLastArgument(const std::string& text) {
  const size_t comma = text.rfind(',');
  return comma == std::string::npos ? text : text.substr(0, comma) + ")";
}

// *exists says whether the file could be opened, which lets a caller tell an absent file from one
// that fails while being read.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out, bool* exists) {
  std::ifstream in(path, std::ios::binary);
  *exists = static_cast<bool>(in);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Takes off the last four characters whatever they are, so the path should end in a dot and three
// letters: "coat.pa1" with ".pxy" gives "coat.pxy".
std::string Companion(const char* path, const char* ext) {
  std::string p(path);
  return (p.size() >= 4 ? p.substr(0, p.size() - 4) : p) + ext;
}

}  // namespace

// Translates a rule code and its text to the stored form and returns the stored code. A code of
// zero or below gives 0 with the text unchanged; a positive code that is neither 14 nor in the
// table is returned as it came. Code 14 splits into 16 or 17, the numbers that codes 12 and 13 map
// to.
int16_t RewritePa3Rule(int16_t code, const std::string& text, const std::function<bool(int)>& variableNonZero,
                       std::string* out) {
  static const int16_t kTable[][2] = {{3, 6},   {5, 9},   {6, 10},  {7, 11},  {8, 12},  {9, 13},  {10, 14},
                                      {11, 15}, {12, 16}, {13, 17}, {15, 19}, {16, 20}, {17, 22}, {33, 8},
                                      {34, 23}, {70, 3},  {71, 44}, {72, 25}, {73, 30}, {74, 29}, {75, 28},
                                      {76, 27}, {77, 26}};
  *out = text;
  if (code <= 0) return 0;
  if (code == 14) {
    const size_t d = text.find('D');
    if (d != std::string::npos) {
      const size_t comma = text.find(',', d);
      // The number between the D and the next comma is the variable: 5 in "vec(1,D5,2)".
      const int variable = std::atoi(text.substr(d + 1, comma == std::string::npos ? std::string::npos : comma - d - 1).c_str());
      if (variableNonZero && variableNonZero(variable)) {
        // What follows the variable is dropped: "vec(1,D5,2)" becomes "vex(1,D5)". The replacement
        // is as long as "vec", so the position d found in text still holds in *out.
        ReplaceAll(*out, "vec", "vex");
        const size_t cut = out->find(',', d);
        if (cut != std::string::npos) *out = out->substr(0, cut) + ")";
        return 16;
      }
      // A variable that is zero, or that cannot be tested, is taken out with its comma:
      // "vec(1,D5,2)" becomes "vey(1,2)".
      ReplaceAll(*out, "vec", "vey");
      const size_t end = out->find(',', d);
      out->erase(d, end == std::string::npos ? std::string::npos : end - d + 1);
      return 17;
    }
    // Without a D the last two arguments decide, compared as text. "vec(1,0,3)" has a zero before
    // a last argument other than "0", so the zero goes and "vey(1,3)" remains. "vec(1,2,0)" loses
    // its last argument instead and becomes "vex(1,2)".
    const size_t last = text.rfind(',');
    const std::string lastArg = last == std::string::npos ? "" : text.substr(last + 1, text.size() - last - 2);
    if (lastArg != "0" && last != std::string::npos) {
      const size_t before = text.rfind(',', last - 1);
      if (before != std::string::npos && text.substr(before + 1, last - before - 1) == "0") {
        out->erase(before, last - before);
        ReplaceAll(*out, "vec", "vey");
        return 17;
      }
    }
    *out = DropLastArgument(text);
    ReplaceAll(*out, "vec", "vex");
    return 16;
  }
  int16_t stored = code;
  // Rows are compared with the incoming code, not with the result so far, so mappings do not
  // chain: 3 becomes 6 and stays 6, although 6 itself maps to 10.
  for (const auto& row : kTable) {
    if (row[0] == code) stored = row[1];
  }
  // These edits also go by the incoming code: code 12 is stored as 16 but does not get the edit
  // for code 16.
  if (code == 13 || code == 33) *out = DropLastArgument(text);
  if (code == 16) ReplaceAll(*out, "rot", "art");
  if (code == 17) ReplaceAll(*out, "int", "epi");
  return stored;
}

bool CPa3Reader::Fail(const CReadError& error) {
  m_readError = error;
  if (m_data != nullptr) m_data->Clear();
  return false;
}

// Keeps the pointer in m_data for the later steps and for FinishPieces and AttachMarks, so the
// pattern must outlive those calls. A null pattern returns false with no error recorded.
bool CPa3Reader::Read(const char* path, uint32_t background, CPatternData* data) {
  m_options = ReadFileOptions();
  m_readError = CReadError{};
  if (data == nullptr) return false;
  m_data = data;
  CPatternModel model;
  StartPaPattern(*data, model);
  if (OpenPaPairOf(*this, path) != kOk) return Fail(Error());
  FillPaInfoBlock(GetHeaderRecord(), data->GetDesignInfo());
  char pa3Path[kPathBufferSize] = {};
  BuildFilePath(path, "", ".pa3", pa3Path);
  CPa3File file;
  if (file.Load(pa3Path) != 0) {
    CReadError error = file.Error();
    // Load can fail without a read error, as when the file cannot be opened. One is filled in
    // then, so that the failure carries a reason.
    if (error.Ok()) {
      error.kind = ReadErrorKind::kTruncated;
      error.field = "the .pa3 file cannot be read";
    }
    return Fail(error);
  }
  BuildPieces(file, background, model);
  // Pieces come from the named size slots, so a .pa3 file without pieces does not by itself end
  // here.
  if (data->GetPieceTable().GetPieceCount() == 0) return Fail(NoSizeError());
  if (!ReadValueColumns(Companion(path, ".pxy"))) return Fail(m_readError);
  AddGradingRules(file);
  if (!ReadSizeTable(Companion(path, ".siz"))) return Fail(m_readError);
  RunPaFinishingPass(*data, m_options[FileOptionsBlock::kPa3NoOutlines] != 0, true);
  return true;
}

void CPa3Reader::FinishPieces() {
  if (m_data != nullptr) RunPaOutlinePass(*m_data, true);
}

void CPa3Reader::AttachMarks() {
  if (m_data != nullptr) RunPaMarkAttachment(*m_data);
}

// The file is optional: one that cannot be opened or is empty adds no columns and counts as
// success. Otherwise it holds a count and then rows of kPaSizeSlots floats.
bool CPa3Reader::ReadValueColumns(const std::string& path) {
  std::vector<uint8_t> bytes;
  bool exists = false;
  if (!ReadFile(path, bytes, &exists)) {
    if (!exists) return true;
    m_readError.kind = ReadErrorKind::kDamaged;
    m_readError.field = "the .pxy file cannot be read";
    return false;
  }
  if (bytes.empty()) return true;
  CByteReader in(bytes);
  int16_t rows = 0;
  if (!in.ReadI16(rows, "value column count")) return m_readError = in.Error(), false;
  // A first count of zero or below is followed by a second i16 that holds the real count: the
  // words 0 and 5 announce five rows. A second count of zero is accepted and adds nothing.
  if (rows <= 0 && !in.ReadI16(rows, "second value column count")) return m_readError = in.Error(), false;
  if (rows < 0) {
    m_readError.kind = ReadErrorKind::kOutOfRange;
    m_readError.field = "value column count";
    m_readError.offset = 2;
    m_readError.needed = static_cast<uint64_t>(static_cast<int64_t>(rows));
    return false;
  }
  if (!in.CheckCount(rows, INT16_MAX, kPaSizeSlots * 4, "value columns")) return m_readError = in.Error(), false;
  for (int r = 0; r < rows; ++r) {
    float values[kPaSizeSlots] = {};
    std::vector<float> kept;
    // Values of unnamed slots are read as well, to stay in step with the file, and then dropped.
    // With names in slots 0 and 2 alone, kept holds those two values side by side.
    for (int j = 0; j < kPaSizeSlots; ++j) {
      if (!in.ReadF32(values[j], "value column")) return m_readError = in.Error(), false;
      if (GetSizeNameLength(j) > 0) kept.push_back(values[j]);
    }
    m_data->GetGrading().AddPieceValueColumn(static_cast<int>(kept.size()), kept.data());
  }
  return true;
}

// Matches rule i + 1 to the base-size point that carries number i + 1, then looks up that point's
// coordinates in the current piece. Each rule word adds one grade point, 0 when no point is found,
// so the grade points stay in step with the rule numbers.
void CPa3Reader::AddGradingRules(const CPa3File& file) {
  CPatternData& data = *m_data;
  const int32_t current = data.GetPieceTable().GetCurrentPiece();
  CIntArray pieces;
  pieces.Add(current);
  // True when the variable exceeds 0.001 either way in at least one size. The sizes run from 1 to
  // the m_sizeCount that BuildPieces counted.
  auto nonZero = [&](int variable) {
    for (int j = 1; j <= m_sizeCount; ++j)
      if (std::fabs(data.GetTableValue(2, variable, j)) > kVariableZero) return true;
    return false;
  };
  for (size_t i = 0; i < file.ruleWords.size(); ++i) {
    const int32_t word = file.ruleWords[i];
    // The upper half is the piece number and the lower half the code: 0x00020005 is piece 2 with
    // code 5.
    const auto pieceNumber = static_cast<int16_t>(static_cast<uint32_t>(word) >> 16);
    const auto code = static_cast<int16_t>(word & 0xFFFF);
    const CPa3Piece* piece = nullptr;
    for (const auto& p : file.pieces) {
      // With base size 43, a rule for piece 2 takes the piece whose key is 43002, and the first
      // match wins.
      if (p && p->KeySize() == file.baseSize && p->KeyPiece() == pieceNumber) {
        piece = p.get();
        break;
      }
    }
    const CPa3Point* point = nullptr;
    if (piece != nullptr) {
      for (const CPa3Point* q : piece->points) {
        if (q != nullptr && q->number == static_cast<int16_t>(i + 1)) {
          point = q;
          break;
        }
      }
    }
    const int32_t id = point != nullptr ? data.GetPoints().FindPointAt(current, point->x, point->y) : 0;
    if (id <= 0) {
      data.GetGrading().AddGradePoint(0);
      continue;
    }
    data.GetGrading().AddGradePoint(id);
    if (code <= 0) continue;
    // A rule word without its text gets an empty one.
    const std::string text = i < file.ruleTexts.size() ? file.ruleTexts[i] : std::string();
    std::string rewritten;
    const int16_t stored = RewritePa3Rule(code, text, nonZero, &rewritten);
    rewritten = PaCutText(rewritten.data(), rewritten.size(), kMaxRuleText);
    data.GetGrading().SetGradeRules(static_cast<int>(i + 1), 0, pieces, stored, rewritten.c_str(), 0);
  }
}

// The file holds a count, that many names of 20 bytes, then kPaSizeSlots floats per name. Names
// become columns and sizes become rows. A count of zero or below still resets the table, which
// then has size rows and no columns.
bool CPa3Reader::ReadSizeTable(const std::string& path) {
  std::vector<uint8_t> bytes;
  bool exists = false;
  // A ".siz" that is missing, empty or cannot be opened is left out.
  if (!ReadFile(path, bytes, &exists) || bytes.empty()) return true;
  CByteReader in(bytes);
  int16_t n = 0;
  if (!in.ReadI16(n, "size table count")) return m_readError = in.Error(), false;
  std::vector<std::string> names;
  std::vector<float> values;
  if (n >= 1) {
    // The entry size covers name and values together, so the count is checked for both parts
    // before values is sized by it.
    if (!in.CheckCount(n, INT16_MAX, kSizeNameBytes + kPaSizeSlots * 4, "size table entries"))
      return m_readError = in.Error(), false;
    for (int c = 0; c < n; ++c) {
      // The extra byte stays zero and ends a name that fills all 20 bytes.
      char name[kSizeNameBytes + 1] = {};
      if (!in.ReadBytes(name, kSizeNameBytes, "size table name")) return m_readError = in.Error(), false;
      names.emplace_back(name);
    }
    values.resize(static_cast<size_t>(n) * kPaSizeSlots);
    for (float& v : values)
      if (!in.ReadF32(v, "size table value")) return m_readError = in.Error(), false;
  }
  size_t longest = 0;
  for (const std::string& s : names) longest = std::max(longest, s.size());
  CLabeledTable& table = m_data->GetSizeTable();
  table.Reset(m_sizeCount, static_cast<int>(names.size()), m_longestName, static_cast<int>(longest));
  for (int j = 0; j < kPaSizeSlots; ++j) {
    if (m_slotPieces[j] != 0) table.AppendRow(GetSizeNameLength(j), std::string(GetSizeName(j), static_cast<size_t>(GetSizeNameLength(j))).c_str());
  }
  for (const std::string& s : names) table.AppendColumn(static_cast<int>(s.size()), s.c_str());
  int row = 0;
  for (int j = 0; j < kPaSizeSlots; ++j) {
    // Rows number the slots that have a piece, from 1: with pieces in slots 0 and 3, slot 3 fills
    // row 2. The values keep a place for each slot, so column c starts at c * kPaSizeSlots.
    if (m_slotPieces[j] == 0) continue;
    ++row;
    for (size_t c = 0; c < names.size(); ++c)
      table.SetCell(row, static_cast<int>(c + 1), values[c * kPaSizeSlots + static_cast<size_t>(j)]);
  }
  return true;
}

// Works out the mark point *p and the direction point *q from the parts of one notch. It returns
// false when a part is lacking or the lines do not join as the kind demands, and *p and *q are not
// to be used then.
bool CPa3Reader::NotchMarkPoints(const CNotchDrawing& d, FPoint* p, FPoint* q) {
  auto start = [&](int k) { return FPoint{d.parts[k][0], d.parts[k][1]}; };
  auto end = [&](int k) { return FPoint{d.parts[k][2], d.parts[k][3]}; };
  auto mid = [](FPoint a, FPoint b) { return FPoint{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
  auto same = [](FPoint a, FPoint b) { return Coincide(a.x, a.y, b.x, b.y); };
  const int kind = d.shape + 9;
  if (kind == 10) {
    if (d.partCount != 2) return false;
    // Part 1 holds a single point and part 0 the line. The line end farther from the point becomes
    // *p: with point (0,0) and line (0,1) to (0,3), *p is (0,3) and *q is (0,1).
    const FPoint c = start(1);
    const float ds = std::hypot(start(0).x - c.x, start(0).y - c.y), de = std::hypot(end(0).x - c.x, end(0).y - c.y);
    *p = de > ds ? end(0) : start(0);
    *q = de > ds ? start(0) : end(0);
    return true;
  }
  if (kind == 11 || kind == 12) {
    if (d.partCount != 2) return false;
    const FPoint s1 = start(0), e1 = end(0), s2 = start(1), e2 = end(1);
    if (kind == 11) {
      // One line ends at the middle of the other. For (0,0)-(2,0) and (1,0)-(1,1), m1 is (1,0), so
      // *q is (1,0) and *p is (1,1). The four tests let either line be the stem, drawn in either
      // direction.
      const FPoint m1 = mid(s1, e1), m2 = mid(s2, e2);
      if (same(m1, s2)) return *p = e2, *q = s2, true;
      if (same(m1, e2)) return *p = s2, *q = e2, true;
      if (same(m2, s1)) return *p = e1, *q = s1, true;
      if (same(m2, e1)) return *p = s1, *q = e1, true;
      return false;
    }
    // The shared end becomes *q, and *p lies midway between the other two. Lines (0,0)-(1,2) and
    // (1,2)-(2,0) give *q (1,2) and *p (1,0).
    if (same(s1, s2)) return *p = mid(e2, e1), *q = s1, true;
    if (same(s1, e2)) return *p = mid(s2, e1), *q = s1, true;
    if (same(e1, s2)) return *p = mid(e2, s1), *q = e1, true;
    if (same(e1, e2)) return *p = mid(s2, s1), *q = e1, true;
    return false;
  }
  if (kind == 13) {
    // Three lines: the mark point midway between the two free ends, the direction
    // point midway between the two joints.
    if (d.partCount != 3) return false;
    FPoint ends[6];
    for (int k = 0; k < 3; ++k) {
      ends[2 * k] = start(k);
      ends[2 * k + 1] = end(k);
    }
    std::vector<FPoint> free, joints;
    // An end that meets no other line is free; the rest are joints, entered once though two lines
    // supply them. Lines (0,0)-(0,1), (0,1)-(1,1) and (1,1)-(1,0) have free ends (0,0) and (1,0),
    // so *p is (0.5,0) and *q is (0.5,1). A closed triangle has no free end and is refused below.
    for (int i = 0; i < 6; ++i) {
      int count = 0;
      for (int j = 0; j < 6; ++j)
        if (j / 2 != i / 2 && same(ends[i], ends[j])) ++count;
      if (count == 0) {
        free.push_back(ends[i]);
      } else if (std::none_of(joints.begin(), joints.end(), [&](FPoint f) { return same(f, ends[i]); })) {
        joints.push_back(ends[i]);
      }
    }
    if (free.size() != 2 || joints.size() != 2) return false;
    *p = mid(free[0], free[1]);
    *q = mid(joints[0], joints[1]);
    return true;
  }
  return false;
}

// Clears the pattern and builds it anew. Elements of a file piece go to the piece of their size
// under a garment number, while notch lines are held back in m_notches and become marks once the
// file piece is through.
void CPa3Reader::BuildPieces(const CPa3File& file, uint32_t background, CPatternModel& model) {
  if (model.GetPatternData() == nullptr) return;
  m_data = model.GetPatternData();
  CPatternData& data = *m_data;
  data.Clear();
  data.SetAutoAttach(m_options[FileOptionsBlock::kPa3NoIntersections] == 1 ? 0 : 1);
  CPaPieceBuild build(model, background);
  m_sizeCount = 0;
  m_longestName = 0;
  std::fill(std::begin(m_slotPieces), std::end(m_slotPieces), 0);
  for (int slot = 0; slot < kPaSizeSlots; ++slot) {
    const int length = GetSizeNameLength(slot);
    // An unnamed slot keeps 0 in m_slotPieces, which the later loops take to mean that it has no
    // piece.
    if (length < 1 || GetSizeName(slot)[0] == 0) continue;
    m_longestName = std::max(m_longestName, length);
    m_slotPieces[slot] = build.AddSizePiece(GetSizeName(slot), length, GetSizeColor(slot));
    ++m_sizeCount;
  }
  const int base = GetBaseSizeNumber() & 0xFFFF;
  // Size numbers count from 1 and wrap round the slots: 1 and kPaSizeSlots + 1 both mean slot 0.
  // When the base slot has no piece, piece 1 becomes the current one.
  const int32_t baseId = base >= 1 ? m_slotPieces[(base - 1) % kPaSizeSlots] : 0;
  const int32_t current = baseId >= 1 ? baseId : 1;
  data.GetPieceTable().SetCurrentPiece(current);
  data.SetMasterPiece(current);
  data.GetPieceTable().SetSizeRange(0, 0);
  data.GetPieceTable().SetPieceFilter(0);

  // The first pass takes the pieces of the file's base size and the second the others, so the base
  // size is in place before other sizes are added.
  for (int pass = 1; pass <= 2; ++pass) {
    if (pass == 2 && m_options[FileOptionsBlock::kPa3BaseSizeOnly] == 1) break;
    for (const auto& piece : file.pieces) {
      if (!piece || (pass == 1) != (piece->size == file.baseSize)) continue;
      if (piece->size < 1 || piece->size > 199) continue;
      const int32_t sizePiece = m_slotPieces[(piece->size - 1) % kPaSizeSlots];
      if (sizePiece == 0) continue;  // a size without a name has no piece
      // Key 43002 gives garment 3; adding one keeps piece 0 above zero.
      const int32_t garment = piece->KeyPiece() + 1;
      // Notch numbers are matched within one file piece. Without this, lines of a later piece
      // would join a notch of the one before.
      m_notches.clear();
      for (const auto& element : piece->elements) {
        if (!element) continue;
        const CPa3Element& e = *element;
        const std::vector<uint8_t>& a = e.attributes.bytes;
        const int16_t attrType = AttrI16(a, 2);
        const int16_t lineKind = AttrI16(a, 24);
        const CPaStyleWords style{AttrI16(a, 6), AttrI16(a, 8), AttrI16(a, 10)};
        // Such a line becomes a grain candidate instead of a shape. Other element types with this
        // line kind go on and are drawn.
        if (e.type == kGeomLine && attrType == kGeomLine && lineKind == kGrainLineKind) {
          const float line[4] = {e.Float(0), e.Float(1), e.Float(2), e.Float(3)};
          build.AddGrainCandidate(sizePiece, garment, line, style, true);
          continue;
        }
        if (lineKind >= kFirstNotchKind && lineKind <= kLastNotchKind) {
          const int16_t number = AttrI16(a, 26);
          auto it = std::find_if(m_notches.begin(), m_notches.end(), [&](const CNotchDrawing& d) { return d.number == number; });
          const float line[4] = {e.Float(0), e.Float(1), e.Float(2), e.Float(3)};
          if (it == m_notches.end()) {
            if (attrType != kGeomLine && attrType != kGeomArc) continue;
            CNotchDrawing d;
            d.number = number;
            d.garment = garment;
            d.sizePiece = sizePiece;
            d.shape = static_cast<int16_t>(lineKind - 9);
            d.partCount = 1;
            if (attrType == kGeomLine) std::copy(line, line + 4, d.parts[0]);
            else d.parts[1][0] = e.Float(0), d.parts[1][1] = e.Float(1);
            m_notches.push_back(d);
          } else if (attrType == kGeomLine) {
            // Kind 13 takes three lines and the other kinds two; further ones are ignored. Kind 10
            // puts its line in part 0 even when the arc came first, because the arc's point sits
            // in part 1.
            const int most = lineKind == 13 ? 3 : 2;
            if (it->partCount < most) {
              std::copy(line, line + 4, it->parts[lineKind == 10 ? 0 : it->partCount]);
              ++it->partCount;
            }
          } else if (attrType == kGeomArc && lineKind == 10 && it->partCount == 1) {
            it->parts[1][0] = e.Float(0);
            it->parts[1][1] = e.Float(1);
            it->partCount = 2;
          }
          continue;
        }
        const std::vector<uint8_t> d = WordBytes(e);
        if (e.type == kGeomPieceInfo) {
          CPaPieceAttributes attributes;
          if (ParsePieceAttributes(d.data(), d.size(), &attributes))
            build.AddPieceAttributes(sizePiece, garment, attributes, style, true);
          continue;
        }
        CShape shape;
        shape.m_colour = build.ColourOf(AttrI16(a, 4));
        shape.m_lineStyle = style.lineStyle;
        shape.m_markKind = style.markKind;
        shape.m_penWidth = style.third;
        std::vector<float> v(e.words.size());
        for (size_t i = 0; i < v.size(); ++i) v[i] = e.Float(i);
        // SetGeometry gives 0 on success. Starting from 1 drops an element whose type is not
        // handled or whose data is too short.
        int16_t made = 1;
        const int16_t count = e.count;
        switch (e.type) {
          case kGeomPoint:
            if (style.markKind > 10) shape.m_markSize = AttrF32(a, 24);
            if (v.size() >= 2) made = shape.SetGeometry(kGeomPoint, v.data(), nullptr);
            break;
          case kGeomLine:
          case kGeomArc:
          case kGeomSmoothCurve:
          case kGeomPolyline: {
            // The floats each type must have: with a count of 3, a smooth curve needs 3 * 2 + 2 =
            // 8 and a polyline 6. The test below also turns away negative counts and an empty
            // polyline.
            const size_t need = e.type == kGeomLine ? 4 : e.type == kGeomArc ? 5
                                : e.type == kGeomSmoothCurve ? static_cast<size_t>(count) * 2 + 2
                                                             : static_cast<size_t>(count) * 2;
            const int16_t n = e.type == kGeomLine ? int16_t{2} : e.type == kGeomArc ? int16_t{1} : count;
            if (count >= 0 && v.size() >= need && need > 0) made = shape.SetGeometry(e.type, v.data(), &n);
            break;
          }
          case kGeomText: {
            // The characters start at byte 46. A shorter block is dropped, which also keeps
            // d.size() - 46 from wrapping round.
            if (d.size() < 46) break;
            uint8_t text[TextRec::kSize] = {};
            RecSetI16(text, TextRec::kSetMarker, 1);
            RecSetI16(text, TextRec::kQuarterTurn, RecI16(d.data(), 36));
            RecSetI16(text, TextRec::kHAlign, RecI16(d.data(), 40));
            RecSetI16(text, TextRec::kVAlign, RecI16(d.data(), 42));
            RecSetF32(text, TextRec::kAngle2, RecF32(d.data(), 28));
            RecSetF32(text, TextRec::kHeight, RecF32(d.data(), 8));
            const int16_t length = RecI16(d.data(), 44);
            // Takes the smallest of the stored length, the bytes present and 128. A stored 200 in
            // 148 bytes of data gives 102; a negative length gives none.
            const size_t n = std::min({length < 0 ? size_t{0} : static_cast<size_t>(length), d.size() - 46, kMaxPa3Text});
            const std::string t = PaCutText(reinterpret_cast<const char*>(d.data() + 46), n, kMaxPa3Text);
            std::memcpy(text + TextRec::kText, t.data(), t.size());
            made = shape.SetGeometry(kGeomText, v.data(), text);
            break;
          }
          case kGeomTwoArmMark: {
            if (d.size() < 32) break;
            uint8_t mark[Mark37Rec::kSize] = {};
            const int16_t kind = RecI16(d.data(), 20);
            RecSetI16(mark, Mark37Rec::kSetMarker, 1);
            RecSetI16(mark, Mark37Rec::kArm1, static_cast<int16_t>(kind - 9));
            RecSetI16(mark, Mark37Rec::kArm2, -1);
            RecSetI16(mark, Mark37Rec::kMode, 1);
            RecSetF32(mark, Mark37Rec::kAnchor, v[0]);
            RecSetF32(mark, Mark37Rec::kAnchor + 4, v[1]);
            RecSetF32(mark, Mark37Rec::kV1, v[2] - v[0]);
            RecSetF32(mark, Mark37Rec::kV1 + 4, v[3] - v[1]);
            RecSetF32(mark, Mark37Rec::kLength1, RecF32(d.data(), 24));
            // Kind 10 stores this value as an i16 in tenths, so 5 gives 0.5; other kinds have a
            // float at byte 28.
            RecSetF32(mark, 48, kind == 10 ? RecI16(d.data(), 22) * 0.1f : RecF32(d.data(), 28));
            RecSetI16(mark, Mark37Rec::kSide, 1);
            made = shape.SetGeometry(kGeomTwoArmMark, v.data(), mark);
            break;
          }
          default:
            break;
        }
        if (made == 0) build.AddElement(sizePiece, garment, shape);
      }
      for (const CNotchDrawing& n : m_notches) {
        FPoint p, q;
        if (!NotchMarkPoints(n, &p, &q)) continue;
        float vx = q.x - p.x, vy = q.y - p.y;
        const float length = std::hypot(vx, vy);
        // Brings the direction to length 2: (0,5) is multiplied by 0.4 and becomes (0,2). Points
        // that coincide keep a zero vector, which avoids dividing by zero.
        if (length > 0) {
          vx *= kMarkVectorLength / length;
          vy *= kMarkVectorLength / length;
        }
        uint8_t mark[Mark37Rec::kSize] = {};
        RecSetI16(mark, Mark37Rec::kSetMarker, 1);
        RecSetI16(mark, Mark37Rec::kArm1, n.shape);
        RecSetI16(mark, Mark37Rec::kArm2, -1);
        RecSetI16(mark, Mark37Rec::kMode, 1);
        RecSetF32(mark, Mark37Rec::kAnchor, p.x);
        RecSetF32(mark, Mark37Rec::kAnchor + 4, p.y);
        RecSetF32(mark, Mark37Rec::kV1, vx);
        RecSetF32(mark, Mark37Rec::kV1 + 4, vy);
        RecSetF32(mark, Mark37Rec::kLength1, 1.0f);
        RecSetF32(mark, 48, 0.5f);
        RecSetI16(mark, Mark37Rec::kSide, 1);
        RecSetI16(mark, Mark37Rec::kEnd, 1);
        CShape shape;
        shape.m_colour = -1;
        const float at[2] = {p.x, p.y};
        if (shape.SetGeometry(kGeomTwoArmMark, at, mark) == 0) build.AddElement(n.sizePiece, n.garment, shape);
      }
      // Runs after each file piece that was taken, not once per pass; pieces skipped above do not
      // reach it.
      build.EndPass();
    }
  }
  build.FillMaterialList();
}
